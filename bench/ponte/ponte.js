#!/usr/bin/env node
// Bridge round trips through quorvel-bancada, measured in headless Chromium: a trivial command
// (modo_simulado, answered by the real dispatcher), a 1 MiB byte reply, and beside them a
// plain fetch of a static 1 MiB file from the same server as the reference.
//   node bench/ponte/ponte.js [voltas]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { chromium } = require('playwright-core');

const raiz = path.resolve(__dirname, '../..');
const BANCADA = process.env.QUORVEL_BANCADA || path.join(raiz, 'build/testes/bancada/quorvel-bancada');
const VOLTAS = Number(process.argv[2] || 300);
const MIB = 1 << 20;

async function main() {
  // One static file of 1 MiB, served by the bench under /__referencia/.
  const web = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-'));
  fs.writeFileSync(path.join(web, 'ref-1mib.bin'), Buffer.alloc(MIB, 113));

  const proc = spawn(BANCADA, ['--referencia', web], { stdio: ['ignore', 'pipe', 'inherit'] });
  const porta = await new Promise((ok) => proc.stdout.on('data',
      (b) => { const m = /porta (\d+)/.exec(String(b)); if (m) ok(m[1]); }));
  const base = `http://127.0.0.1:${porta}`;
  await fetch(base + '/__bancada/roteiro', { method: 'POST', body: JSON.stringify({ skin_atual: { bytes: MIB } }) });

  const nav = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'] });
  const p = await (await nav.newContext()).newPage();
  await p.goto(base + '/');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');

  const r = await p.evaluate(async (voltas) => {
    const medir = async (fn, n) => {
      for (let i = 0; i < 10; i++) await fn();
      const t = [];
      for (let i = 0; i < n; i++) { const a = performance.now(); await fn(); t.push(performance.now() - a); }
      t.sort((x, y) => x - y);
      return { n, mediana: t[Math.floor(n / 2)], p95: t[Math.floor(n * 0.95)] };
    };
    const { chamar } = QUORVEL_APP;
    return {
      'comando trivial (modo_simulado)': await medir(() => chamar('modo_simulado'), voltas),
      'resposta de 1 MiB em bytes (skin_atual)': await medir(async () => { const b = await chamar('skin_atual');
          if (b.byteLength !== 1048576) throw new Error('tamanho'); }, Math.ceil(voltas / 3)),
      'referência: fetch de arquivo estático de 1 MiB': await medir(async () =>
          { const b = await (await fetch('/__referencia/ref-1mib.bin', { cache: 'no-store' })).arrayBuffer();
          if (b.byteLength !== 1048576) throw new Error('tamanho'); }, Math.ceil(voltas / 3)),
    };
  }, VOLTAS);

  for (const [nome, v] of Object.entries(r)) {
    console.log(`${nome.padEnd(48)} n=${String(v.n).padStart(4)}  mediana ${v.mediana.toFixed(2)} ms  p95 ` +
        `${v.p95.toFixed(2)} ms`);
  }
  await nav.close();
  proc.kill();
  fs.rmSync(web, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
