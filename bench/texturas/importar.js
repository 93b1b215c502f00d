#!/usr/bin/env node
// Importing a pack of about 400 MB through the bridge: headless Chromium sends it as the raw
// body of importar_textura to quorvel-bancada (the real dispatcher converts and saves it),
// next to `cp` of the same file into the same data root.
//   node bench/texturas/importar.js [MB]
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const crypto = require('node:crypto');
const { spawn, execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { zip } = require('../../testes/pagina/zip.js');

const raiz = path.resolve(__dirname, '../..');
const MB = Number(process.argv[2] || 400);
const BANCADA = process.env.QUORVEL_BANCADA || path.join(raiz, 'build/testes/bancada/quorvel-bancada');

async function main() {
  const web = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-tex-'));
  const dados = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-dados-'));
  // A 1.5.2 pack of MB entries of 1,000,000 random bytes: the converter copies them as found.
  const entradas = [['pack.txt', 'Banco de 400 MB\n']];
  for (let i = 0; i < MB; i++) entradas.push([`textures/blocks/b${i}.png`, crypto.randomBytes(1000000)]);
  const arquivo = path.join(web, 'grande.zip');
  fs.writeFileSync(arquivo, zip(entradas));
  const tamanho = fs.statSync(arquivo).size;
  console.log(`pacote: ${(tamanho / 1e6).toFixed(1)} MB`);

  const proc = spawn(BANCADA, ['--referencia', web], { stdio: ['ignore', 'pipe', 'inherit'],
      env: { ...process.env, XDG_DATA_HOME: dados } });
  const porta = await new Promise((ok) => proc.stdout.on('data',
      (b) => { const m = /porta (\d+)/.exec(String(b)); if (m) ok(m[1]); }));
  const base = `http://127.0.0.1:${porta}`;
  await fetch(base + '/__bancada/roteiro', { method: 'POST',
      body: JSON.stringify({ verificar_atualizacao: { json: null }, preparar_cliente: { segurar: true } }) });
  const nav = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'] });
  const p = await (await nav.newContext()).newPage();
  await p.goto(base + '/');
  const voltas = [];
  for (let i = 0; i < 3; i++) {
    const r = await p.evaluate(async () => {
      const bytes = await (await fetch('/__referencia/grande.zip', { cache: 'no-store' })).arrayBuffer();
      const a = performance.now();
      const pacote = await window.__CASCA__.invocar('importar_textura', {},
          { cabecalhos: { 'x-nome': 'Grande.zip' }, corpo: bytes });
      return { ms: performance.now() - a, arquivo: pacote.arquivo };
    });
    voltas.push(r.ms);
    console.log(`importar_textura pela ponte: ${(r.ms / 1000).toFixed(2)} s, ` +
        `${(tamanho / 1e6 / (r.ms / 1000)).toFixed(0)} MB/s (${r.arquivo})`);
  }
  const pasta = path.join(dados, '.quorvel', 'texturepacks');
  for (let i = 0; i < 3; i++) {
    const a = process.hrtime.bigint();
    execFileSync('cp', [arquivo, path.join(pasta, `copia-${i}.zip`)]);
    const s = Number(process.hrtime.bigint() - a) / 1e9;
    console.log(`cp do mesmo arquivo: ${s.toFixed(2)} s, ${(tamanho / 1e6 / s).toFixed(0)} MB/s`);
  }
  await nav.close();
  proc.kill();
  fs.rmSync(web, { recursive: true, force: true });
  fs.rmSync(dados, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
