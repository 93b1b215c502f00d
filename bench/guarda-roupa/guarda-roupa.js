#!/usr/bin/env node
// The wardrobe page in headless Chromium through quorvel-bancada: the time from the application
// mount to the skins grid with every head drawn (12 imported skins beside the full catalogue),
// and the fitting room's frame cost while it turns by itself (skin, animated cape and wings),
// beside an empty animation frame as the reference.
//   node bench/guarda-roupa/guarda-roupa.js [seconds of turning] [rounds of the grid]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { estatistica, abrirBancada } = require('../pagina.js');

const raiz = path.resolve(__dirname, '../..');
const SEGUNDOS = Number(process.argv[2] || 5);
const VOLTAS = Number(process.argv[3] || 10);
const assets = (a) => [...fs.readFileSync(path.join(raiz, 'web/assets', a))];

async function main() {
  const lista = Array.from({ length: 12 }, (_, i) => ({ id: i.toString(16).repeat(16), nome: 'Skin ' + (i + 1) }));
  const itens = ['capa-brasa', 'capa-inverno', 'asas-fenix'].map((id) =>
      ({ id, nome: id, tipo: id.startsWith('asas') ? 1 : 0, imagem: false }));
  const roteiro = {
    preparar_cliente: { segurar: true }, verificar_atualizacao: { json: null },
    listar_skins: { json: lista }, skin_importada: { bytes: assets('skins/safira.png') }, skin_atual: { bytes: [] },
    ler_guarda_roupa: { json: { capa: 'capa-brasa', asas: 'asas-fenix', atualizado: 1, itens } },
        ler_visuais: { json: [] },
    imagem_item: { bytes: [] },
  };
  const { base, contexto, paginaNaAba, fechar } = await abrirBancada(roteiro);

  // The grid: a fresh page each round, timed from the mount to the last imported head drawn.
  const grade = [];
  for (let i = 0; i < VOLTAS; i++) {
    const p = await contexto.newPage();
    await p.goto(base + '/');
    await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
    grade.push(await p.evaluate(() => new Promise((ok) => {
      const t0 = performance.now();
      QUORVEL_APP.estado.jogador = { nick: 'Banco', cargo: 'jogador' };
      QUORVEL_APP.abrirAplicativo();
      const pronto = () => {
        const cs = [...document.querySelectorAll('#grade-skin canvas[data-url]')];
        if (cs.length === 22 && cs.every((c) => c.style.width === '40px')) ok(performance.now() - t0);
        else requestAnimationFrame(pronto);
      };
      pronto();
    })));
    await p.close();
  }

  // The fitting room: each frame's callback timed while it turns, then an empty frame loop.
  const p = await paginaNaAba('modulos');
  await p.click('[data-abrir="skins"]');
  await p.waitForFunction(() => document.querySelectorAll('#grade-capas .ladrilho-skin').length > 1);
  const quadros = await p.evaluate((segundos) => new Promise((ok) => {
    const original = window.requestAnimationFrame.bind(window);
    const custo = [], intervalo = [];
    let antes = 0;
    window.requestAnimationFrame = (fn) => original((t) => {
      const a = performance.now();
      fn(t);
      custo.push(performance.now() - a);
      if (antes) intervalo.push(t - antes);
      antes = t;
    });
    QUORVEL_GR.acordar();
    setTimeout(() => {
      window.requestAnimationFrame = original;
      const vazio = [];
      let ultimo = 0;
      const fim = performance.now() + segundos * 1000;
      const laco = (t) => {
        const a = performance.now();
        if (ultimo) vazio.push(t - ultimo);
        ultimo = t;
        if (a < fim) original(laco);
        else ok({ custo, intervalo, vazio });
      };
      original(laco);
    }, 2600 + segundos * 1000);
  }), SEGUNDOS);

  const linha = (nome, v) =>
      console.log(`${nome.padEnd(58)} n=${String(v.n).padStart(4)}  mediana ${v.mediana.toFixed(2)} ms  p95 ` +
          `${v.p95.toFixed(2)} ms`);
  linha('grade: montagem até a última cabeça (12 importadas + catálogo)', estatistica(grade));
  linha('provador: pintura de um quadro (skin, capa animada, asas)', estatistica(quadros.custo));
  linha('provador: intervalo entre quadros', estatistica(quadros.intervalo));
  linha('referência: intervalo de um quadro vazio', estatistica(quadros.vazio));
  await fechar();
}

main().catch((e) => { console.error(e); process.exit(1); });
