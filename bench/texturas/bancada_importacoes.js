#!/usr/bin/env node
// Pack imports sent one after another from headless Chromium to quorvel-bancada, the page
// tests' bench, and its peak memory (VmHWM) once every import has answered, beside the
// dispatcher's own bench (bench_importacoes_memoria, the same imports sent together) in the
// same run: what the page bench adds over the dispatcher is what it keeps of the bodies.
//   node bench/texturas/bancada_importacoes.js [MiB per body] [imports]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { spawn, spawnSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const raiz = path.resolve(__dirname, '../..');
const MIB = Number(process.argv[2] || 100);
const VEZES = Number(process.argv[3] || 20);
const BANCADA = process.env.QUORVEL_BANCADA || path.join(raiz, 'build/testes/bancada/quorvel-bancada');
const DESPACHO = process.env.QUORVEL_BENCH_IMPORTACOES
    || path.join(raiz, 'build/bench/texturas/bench_importacoes_memoria');

const mib = (pid, campo) => {
  const m = new RegExp(`^${campo}:\\s+(\\d+) kB`, 'm').exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
  return m ? Number(m[1]) / 1024 : 0;
};

async function bancada() {
  const web = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-bancada-'));
  const dados = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-dados-'));
  // Bytes that are no archive: each import is read whole and refused.
  fs.writeFileSync(path.join(web, 'corpo.bin'), crypto.randomBytes(MIB * 1024 * 1024));
  const proc = spawn(BANCADA, ['--referencia', web], { stdio: ['ignore', 'pipe', 'inherit'],
      env: { ...process.env, XDG_DATA_HOME: dados } });
  try {
    const porta = await new Promise((ok) => proc.stdout.on('data',
        (b) => { const m = /porta (\d+)/.exec(String(b)); if (m) ok(m[1]); }));
    const base = `http://127.0.0.1:${porta}`;
    await fetch(base + '/__bancada/roteiro', { method: 'POST',
        body: JSON.stringify({ verificar_atualizacao: { json: null }, preparar_cliente: { segurar: true } }) });
    const nav = await chromium.launch({ executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
        headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
          '--disable-component-update',
        '--disable-sync', '--disable-dev-shm-usage', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'] });
    try {
      const p = await (await nav.newContext()).newPage();
      await p.goto(base + '/');
      await p.evaluate(async () => { window.corpo = await (await fetch('/__referencia/corpo.bin',
          { cache: 'no-store' })).arrayBuffer(); });
      const antes = mib(proc.pid, 'VmRSS');
      const a = Date.now();
      const r = await p.evaluate(async (n) => {
        const fim = [];
        for (let i = 0; i < n; i++) {
          fim.push(await window.__CASCA__.invocar('importar_textura', {},
              { cabecalhos: { 'x-nome': `p${i}.zip` }, corpo: window.corpo })
            .then(() => 'importou', (e) => String(e)));
        }
        return fim;
      }, VEZES);
      const s = (Date.now() - a) / 1000;
      const registro = await (await fetch(base + '/__bancada/registro')).text();
      return { antes, pico: mib(proc.pid, 'VmHWM'), depois: mib(proc.pid, 'VmRSS'), s,
          recusas: r.filter((x) => x !== 'importou').length,
        registro: registro.length };
    } finally {
      await nav.close();
    }
  } finally {
    proc.kill();
    fs.rmSync(web, { recursive: true, force: true });
    fs.rmSync(dados, { recursive: true, force: true });
  }
}

async function main() {
  const b = await bancada();
  console.log(`quorvel-bancada: ${VEZES} importações de ${MIB} MiB, uma depois da outra: pico ${b.pico.toFixed(0)} ` +
      `MiB ` +
    `(${b.antes.toFixed(0)} MiB antes, ${b.depois.toFixed(0)} MiB depois), ${b.recusas} recusadas, ` +
        `${b.s.toFixed(1)} s; ` +
    `registro de ${(b.registro / 1024).toFixed(1)} KiB`);
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-despacho-'));
  const d = spawnSync(DESPACHO, [String(MIB), String(VEZES), pasta], { encoding: 'utf8' });
  fs.rmSync(pasta, { recursive: true, force: true });
  const pico = /pico da memória: (\d+) MiB/.exec(d.stdout || '');
  console.log(`despachante (bench_importacoes_memoria): ` +
      `${pico ? pico[1] + ' MiB de pico' : 'sem resultado: ' + d.stderr}`);
  if (pico) console.log(`razão bancada/despachante: ${(b.pico / Number(pico[1])).toFixed(2)}`);
}

main().catch((e) => { console.error(e); process.exit(1); });
