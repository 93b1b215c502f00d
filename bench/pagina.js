// Shared by the page benchmarks: quorvel-bancada with a script of replies, and a headless
// Chromium that reaches 127.0.0.1 only.
'use strict';
const path = require('node:path');
const { spawn } = require('node:child_process');
const { chromium } = require('playwright-core');

const BANCADA = process.env.QUORVEL_BANCADA || path.resolve(__dirname, '../build/testes/bancada/quorvel-bancada');

const estatistica = (t) => {
  const s = [...t].sort((a, b) => a - b);
  return { n: s.length, mediana: s[Math.floor(s.length / 2)], p95: s[Math.floor(s.length * 0.95)] };
};

async function abrirBancada(roteiro) {
  const proc = spawn(BANCADA, [], { stdio: ['ignore', 'pipe', 'inherit'] });
  const porta = await new Promise((ok) => proc.stdout.on('data',
      (b) => { const m = /porta (\d+)/.exec(String(b)); if (m) ok(m[1]); }));
  const base = `http://127.0.0.1:${porta}`;
  await fetch(base + '/__bancada/roteiro', { method: 'POST', body: JSON.stringify(roteiro) });
  const nav = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update',
      '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'] });
  const contexto = await nav.newContext({ viewport: { width: 1140, height: 740 } });
  // A fresh page signed in as a test player on tab `aba`.
  async function paginaNaAba(aba) {
    const p = await contexto.newPage();
    await p.goto(base + '/');
    await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
    await p.evaluate((a) => {
      QUORVEL_APP.estado.jogador = { nick: 'Banco', cargo: 'jogador' };
      QUORVEL_APP.abrirAplicativo();
      QUORVEL_APP.trocarAba(a);
    }, aba);
    // A tab whose scripts load later shows once they ran.
    await p.waitForSelector(`#v-app .tela[data-tela="${aba}"]:not([hidden])`);
    return p;
  }
  return { base, contexto, paginaNaAba, async fechar() { await nav.close(); proc.kill(); } };
}

module.exports = { estatistica, abrirBancada };
