#!/usr/bin/env node
// The prints panel with 300 screenshots in headless Chromium through quorvel-bancada: the time
// from abriu('prints') until every thumbnail in the visible part of the grid has decoded, and
// beside it, in the same browser and run, a plain static page holding the same 300 files as
// <img> tags in a grid of the same size, timed from navigation start to the same point.
//   node bench/prints/painel.js [largura altura]      (default 854 480, the game's window)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { chromium } = require('playwright-core');
const { png } = require('../../testes/pagina/png.js');

const raiz = path.resolve(__dirname, '../..');
const BANCADA = process.env.QUORVEL_BANCADA || path.join(raiz, 'build/testes/bancada/quorvel-bancada');
const LARGURA = Number(process.argv[2] || 854);
const ALTURA = Number(process.argv[3] || 480);
const N = 300;
const VARIANTES = 12;
const TELA = { width: 1140, height: 740 };

// Runs inside the page: with `abrir`, opens the prints panel first and counts from there, else
// from navigation start; resolves once every thumbnail that shows in the grid has decoded.
async function medir({ seletor, abrir }) {
  const t0 = abrir ? performance.now() : 0;
  if (abrir) {
    await QUORVEL_APP.carregarPaineis();
    QUORVEL_GR.abriu('prints');
  }
  for (;;) {
    await new Promise((ok) => requestAnimationFrame(ok));
    const g = document.querySelector(seletor);
    if (!g) continue;
    const caixa = g.getBoundingClientRect();
    const imgs = [...g.querySelectorAll('img')].filter((i) => {
      const r = i.getBoundingClientRect();
      return r.bottom > caixa.top && r.top < caixa.bottom;
    });
    if (!imgs.length || !imgs.every((i) => i.complete && i.naturalWidth > 0)) continue;
    await Promise.all(imgs.map((i) => i.decode().catch(() => {})));
    return { ms: performance.now() - t0, visiveis: imgs.length, itens: g.children.length };
  }
}

async function main() {
  const dados = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-bench-prints-'));
  const prints = path.join(dados, '.quorvel', 'screenshots');
  // The reference page and its images, served by the bench under /__referencia/.
  const web = path.join(dados, 'referencia');
  fs.mkdirSync(prints, { recursive: true });
  fs.mkdirSync(path.join(web, 'ref'), { recursive: true });

  const imagens = Array.from({ length: VARIANTES }, (_, i) =>
      png(LARGURA, ALTURA, { cor: [(i * 53) % 256, 90, 160], ruido: true }));
  const nomes = [];
  const inicio = Date.UTC(2024, 0, 1) / 1000;
  for (let i = 0; i < N; i++) {
    const nome = `2024-01-01_${String(i).padStart(3, '0')}.png`;
    const f = path.join(prints, nome);
    fs.writeFileSync(f, imagens[i % VARIANTES]);
    fs.utimesSync(f, inicio + i * 60, inicio + i * 60);
    fs.linkSync(f, path.join(web, 'ref', nome));
    nomes.push(nome);
  }
  // Newest first, as the panel lists them; the grid matches the panel's (columns of at least
  // 150 px, 10 px gaps, 16:9 cover thumbnails) and its size on this window.
  const celulas = nomes.slice().reverse().map((n) =>
      `<div class="m"><img src="ref/${n}" alt=""><span>01/01/2024</span></div>`).join('\n');
  fs.writeFileSync(path.join(web, 'ref.html'), `<!doctype html><meta charset="utf-8"><title>ref</title>
<style>
html, body { margin: 0; height: 100%; overflow: hidden; font: 11px sans-serif; }
#g { position: absolute; left: 283px; top: 110px; width: 500px; bottom: 20px; overflow-y: auto;
  display: grid; grid-template-columns: repeat(auto-fill, minmax(150px, 1fr)); gap: 10px; align-content: start; }
.m { display: flex; flex-direction: column; gap: 5px; padding: 5px; border: 1px solid #E3E3E5; border-radius: 9px; }
.m img { display: block; width: 100%; aspect-ratio: 16 / 9; object-fit: cover; border-radius: 5px; }
</style>
<div id="g">${celulas}</div>`);
  const megas = (imagens.reduce((s, b) => s + b.length, 0) / VARIANTES) * N / 1048576;

  const proc = spawn(BANCADA, ['--referencia', web], { stdio: ['ignore', 'pipe', 'inherit'],
      env: { ...process.env, XDG_DATA_HOME: dados } });
  const porta = await new Promise((ok) => proc.stdout.on('data',
      (b) => { const m = /porta (\d+)/.exec(String(b)); if (m) ok(m[1]); }));
  const base = `http://127.0.0.1:${porta}`;
  const pedir = (c, corpo) => fetch(base + c, { method: 'POST', body: JSON.stringify(corpo) }).then((r) => r.json());
  await pedir('/__bancada/roteiro', { preparar_cliente: { segurar: true } });

  const nav = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'] });

  // The panel.
  const p = await (await nav.newContext({ viewport: TELA })).newPage();
  await p.goto(base + '/');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
    for (const el of document.querySelectorAll('[data-tela="modulos"] [data-mod]')) {
      el.hidden = el.dataset.mod !== 'prints';
    }
  });
  const painel = await p.evaluate(medir, { seletor: '#grade-prints', abrir: true });
  const lidos = (await (await fetch(base + '/__bancada/registro')).json()).invocacoes.filter((i) =>
      i.comando === 'ler_print').length;
  // Where the first screen's time goes: the listing's round trip, one file's read through the
  // bridge, and decoding it (median of 5 each, the panel idle).
  const partes = await p.evaluate(async () => {
    const med = async (f) => {
      const v = [];
      for (let i = 0; i < 5; i++) { const t = performance.now(); await f(); v.push(performance.now() - t); }
      return v.sort((a, b) => a - b)[2];
    };
    const nome = (await QUORVEL_APP.chamar('listar_prints'))[0].nome;
    const bytes = await QUORVEL_APP.chamar('ler_print', { nome });
    return {
      listar: await med(() => QUORVEL_APP.chamar('listar_prints')),
      ler: await med(() => QUORVEL_APP.chamar('ler_print', { nome })),
      decodificar: await med(() => { const i = new Image();
          i.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' })); return i.decode(); }),
    };
  });

  // The static page.
  const q = await (await nav.newContext({ viewport: TELA })).newPage();
  await q.goto(base + '/__referencia/ref.html', { waitUntil: 'commit' });
  const ref = await q.evaluate(medir, { seletor: '#g', abrir: false });
  ref.carga = await q.evaluate(async () => {
    await new Promise((ok) => (document.readyState === 'complete' ? ok() : addEventListener('load', ok)));
    await new Promise((ok) => setTimeout(ok, 0));
    return performance.getEntriesByType('navigation')[0].loadEventStart;
  });

  console.log(`${N} prints de ${LARGURA}x${ALTURA} (${megas.toFixed(0)} MiB no total), janela ` +
      `${TELA.width}x${TELA.height}, uma rodada`);
  console.log(`painel de prints: abriu('prints') -> miniaturas visíveis decodificadas  ${painel.ms.toFixed(1)} ms` +
    `  (${painel.visiveis} visíveis de ${painel.itens}; ${lidos} arquivos lidos)`);
  console.log(`  partes: listar_prints ${partes.listar.toFixed(1)} ms, ler_print de um arquivo ` +
      `${partes.ler.toFixed(1)} ms, ` +
    `decodificar um ${partes.decodificar.toFixed(1)} ms`);
  console.log(`referência: página estática com ${N} <img> -> as visíveis decodificadas  ${ref.ms.toFixed(1)} ms` +
    `  (${ref.visiveis} visíveis; evento load, com as ${N} carregadas, em ${ref.carga.toFixed(1)} ms)`);

  await nav.close();
  proc.kill();
  fs.rmSync(dados, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
