// The screenshots panel through the real dispatcher: the listing and its count, lazy
// thumbnails, the selection and the full view, copying, the folder buttons, and the release of
// every object address when the player leaves the panel.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { montar } = require('./bancada.js');
const { png } = require('./png.js');
const { abrirPainel, painel } = require('./paineis.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const TXT_VAZIO = 'Nenhum print ainda. No jogo, aperte F2: o print vai para a pasta screenshots e aparece aqui.';
const TXT_COPIADA = 'Imagem copiada. Cole no Discord ou no WhatsApp com Ctrl+V.';
const DICA_KB = ' KB · clique duas vezes na miniatura para ver em tela cheia.';

const pasta = () => path.join(b.raiz, 'screenshots');
// Each print: {nome, quando (a Date), tamanho (bytes, optional)}; the image is 320 × 180.
function semear(prints) {
  if (!prints.length) return;
  fs.mkdirSync(pasta(), { recursive: true });
  for (const [i, x] of prints.entries()) {
    const f = path.join(pasta(), x.nome);
    fs.writeFileSync(f, png(320, 180, { cor: [(i * 37) % 256, 90, 160], tamanho: x.tamanho }));
    fs.utimesSync(f, x.quando, x.quando);
  }
}
// n prints one minute apart, the first the oldest.
const serie = (n, inicio = new Date(2024, 0, 1, 10, 0)) =>
  Array.from({ length: n }, (_, i) => ({ nome: `2024-01-01_${String(i).padStart(3, '0')}.png`,
      quando: new Date(+inicio + i * 60000) }));
const dois = (n) => String(n).padStart(2, '0');
const data = (d) =>
    `${dois(d.getDate())}/${dois(d.getMonth() + 1)}/${d.getFullYear()} ${dois(d.getHours())}:${dois(d.getMinutes())}`;

const abrir = (opcoes) => abrirPainel(b, 'prints', opcoes);

const lidos = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'ler_print').map((i) =>
    i.corpo.nome);
const avisos = (p) => p.$$eval('.aviso-flutuante', (as) => as.map((a) => a.textContent));
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
    [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);
const lado = (p) => p.evaluate(() => ({
  data: document.getElementById('print-data').textContent,
  nome: document.getElementById('print-nome').textContent,
  desc: document.getElementById('print-desc').textContent,
  imagem: document.getElementById('print-grande').getAttribute('src') !== null,
  botoes: ['btn-copiar-print', 'btn-mostrar-print'].map((id) => document.getElementById(id).disabled),
}));
const selecionados = (p) => p.$$eval('#grade-prints .miniatura-print[aria-selected="true"]',
    (bs) => bs.map((x) => x.dataset.nome));

test('the count, the listing newest first and the side column', async () => {
  const quando = new Date(2024, 2, 5, 7, 9, 30);
  const casos = [
    { nome: 'no folder', prints: [], conta: '0 prints' },
    { nome: 'an empty folder', prints: [], pasta: true, conta: '0 prints' },
    { nome: 'one, upper-case extension, 1.5 KiB rounds up',
        prints: [{ nome: 'Arena final.PNG', quando, tamanho: 1536 }], conta: '1 print',
      lado: { data: '05/03/2024 07:09', nome: 'Arena final', desc: '2' + DICA_KB } },
    { nome: 'two at the same time: descending names; just under 1.5 KiB rounds down',
      prints: [{ nome: 'a.png', quando, tamanho: 4096 }, { nome: 'b.png', quando, tamanho: 1535 }], conta: '2 prints',
      lado: { data: '05/03/2024 07:09', nome: 'b', desc: '1' + DICA_KB } },
    { nome: 'three, newest first', prints: serie(3), conta: '3 prints' },
  ];
  for (const c of casos) {
    const p = await abrir({
      dados: () => {
        if (c.pasta) fs.mkdirSync(pasta(), { recursive: true });
        semear(c.prints);
      },
    });
    assert.equal(await p.textContent('#conta-prints'), c.conta, c.nome);
    const esperado = [...c.prints].sort((x, y) => y.quando - x.quando || (x.nome < y.nome ? 1 : -1));
    assert.deepEqual(await p.$$eval('#grade-prints .miniatura-print',
        (bs) => bs.map((x) => [x.dataset.nome, x.querySelector('.mp-data').textContent])),
      esperado.map((x) => [x.nome, data(x.quando)]), c.nome);
    if (!c.prints.length) {
      assert.equal(await p.textContent('#grade-prints'), TXT_VAZIO, c.nome);
      assert.deepEqual(await lado(p), { data: 'Nenhum print', nome: 'Aperte F2 no jogo',
          desc: 'Os prints ficam na pasta screenshots do jogo e aparecem aqui.',
        imagem: false, botoes: [true, true] }, c.nome);
      if (c.pasta) await b.capturar(p, 'prints-vazio');
    } else {
      assert.deepEqual(await selecionados(p), [esperado[0].nome], c.nome);
      await p.waitForFunction(() => document.getElementById('print-grande').naturalWidth === 320);
      const l = await lado(p);
      if (c.lado) assert.deepEqual(l, { ...c.lado, imagem: true, botoes: [false, false] }, c.nome);
      else assert.deepEqual(l.botoes, [false, false], c.nome);
    }
    assert.equal(fs.existsSync(pasta()), !!(c.pasta || c.prints.length), c.nome + ': listing creates no folder');
    await p.close();
  }
});

test('thumbnails load only within 200 px of the grid, each file read once per visit', async () => {
  const todos = serie(90).reverse();
  const p = await abrir({ dados: () => semear(todos) });
  // Once the first screenful has decoded, nothing else may be on its way.
  await p.waitForFunction(() => {
    const imgs = [...document.querySelectorAll('#grade-prints img')];
    return imgs.slice(0, 9).every((i) => i.complete && i.naturalWidth === 320);
  });
  // Every thumbnail in the band below the grid has its address too; then no other read is sent.
  await p.waitForFunction(() => {
    const g = document.getElementById('grade-prints').getBoundingClientRect();
    return [...document.querySelectorAll('#grade-prints .miniatura-print')]
      .every((x) => x.getBoundingClientRect().top >= g.bottom + 198 || x.querySelector('img').getAttribute('src'));
  });
  await b.calma(p);
  const faixas = await p.evaluate(() => {
    const g = document.getElementById('grade-prints').getBoundingClientRect();
    return [...document.querySelectorAll('#grade-prints .miniatura-print')].map((x) => {
      const r = x.getBoundingClientRect();
      return { nome: x.dataset.nome, perto: r.top < g.bottom + 198, longe: r.top > g.bottom + 202,
          src: !!x.querySelector('img').getAttribute('src') };
    });
  });
  const lidosAgora = await lidos();
  const perto = faixas.filter((f) => f.perto).map((f) => f.nome);
  const longe = faixas.filter((f) => f.longe).map((f) => f.nome);
  assert.ok(perto.length >= 9 && longe.length > 40, `perto ${perto.length}, longe ${longe.length}`);
  assert.deepEqual(perto.filter((n) => !lidosAgora.includes(n)), [], 'near the visible area: read');
  assert.deepEqual(longe.filter((n) => lidosAgora.includes(n)), [], 'far below: not read');
  assert.deepEqual(faixas.filter((f) => f.perto && !f.src), []);
  // The selected (newest) print shares its thumbnail's address: one read for both.
  assert.equal(await p.evaluate(() => document.getElementById('print-grande')
      .src === document.querySelector('#grade-prints img').src), true);
  await b.capturar(p, 'prints-grade');

  // Scrolling to the end reads the oldest ones, and nothing twice.
  await p.$eval('#grade-prints', (g) => { g.scrollTop = g.scrollHeight; });
  await p.waitForFunction((n) => document.querySelector(`#grade-prints [data-nome="${n}"] img`).naturalWidth === 320,
      todos.at(-1).nome);
  await b.calma(p);
  const depois = await lidos();
  assert.equal(new Set(depois).size, depois.length, 'each file read at most once');
  assert.ok(depois.includes(todos.at(-1).nome));
  await p.close();
});

test('selecting, the full view, and the selection across openings', async () => {
  const todos = serie(6).reverse();
  const p = await abrir({ dados: () => semear(todos) });
  await p.click(`#grade-prints [data-nome="${todos[2].nome}"]`);
  assert.deepEqual(await selecionados(p), [todos[2].nome]);
  await p.waitForFunction((n) => document.getElementById('print-grande')
      .src === document.querySelector(`#grade-prints [data-nome="${n}"] img`).src, todos[2].nome);
  assert.deepEqual(await lado(p), { data: data(todos[2].quando), nome: todos[2].nome.slice(0, -4),
      desc: Math.round(fs.statSync(path.join(pasta(), todos[2].nome)).size / 1024) + DICA_KB,
    imagem: true, botoes: [false, false] });

  // Double click, then a click on the large image: the overlay; a click or Escape closes it.
  const lupa = () => p.evaluate(() => {
    const l = document.getElementById('lupa-print');
    if (!l) return null;
    const s = getComputedStyle(l);
    const img = l.querySelector('img');
    return { alt: img.alt, carregada: img.naturalWidth, dica: l.textContent, fundo: s.backgroundColor,
        posicao: s.position, cobre: l.getBoundingClientRect().width === innerWidth };
  });
  await p.dblclick(`#grade-prints [data-nome="${todos[4].nome}"]`);
  await p.waitForFunction(() => document.querySelector('#lupa-print img').naturalWidth > 0);
  assert.deepEqual(await lupa(), { alt: todos[4].nome, carregada: 320, dica: 'Clique ou Esc para fechar',
      fundo: 'rgba(10, 10, 10, 0.88)', posicao: 'fixed', cobre: true });
  await b.capturar(p, 'prints-tela-cheia');
  await p.mouse.click(30, 30);
  assert.equal(await lupa(), null);
  await p.click('#print-grande');
  await p.waitForFunction(() => document.querySelector('#lupa-print img').naturalWidth > 0);
  assert.equal((await lupa()).alt, todos[4].nome);
  await p.keyboard.press('Escape');
  assert.equal(await lupa(), null);

  // Back to the choice and in again: the same print stays selected while it exists.
  await painel(p, 'escolha');
  await painel(p, 'prints');
  assert.deepEqual(await selecionados(p), [todos[4].nome]);
  // The visit's own reads first: one still on its way would find the file gone and say so.
  await b.respondidas(p);
  fs.rmSync(path.join(pasta(), todos[4].nome));
  await painel(p, 'escolha');
  await painel(p, 'prints');
  assert.deepEqual(await selecionados(p), [todos[0].nome]);
  assert.equal(await p.textContent('#conta-prints'), '5 prints');
  assert.deepEqual(await avisos(p), []);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('copying: the web view clipboard first, the launcher copy when it is missing or refuses', async () => {
  const [um] = serie(1);
  const recusar = (pg) => pg.addInitScript(() => { navigator.clipboard.write = () =>
      Promise.reject(new DOMException('recusado', 'NotAllowedError')); });
  const semItens = (pg) => pg.addInitScript(() => { delete window.ClipboardItem; });
  const casos = [
    { nome: 'web clipboard', web: true, copiarPrint: 0, aviso: TXT_COPIADA },
    { nome: 'web clipboard refuses', antes: recusar, copiarPrint: 1, aviso: TXT_COPIADA },
    { nome: 'no clipboard items', antes: semItens, copiarPrint: 1, leituras: 1, aviso: TXT_COPIADA },
    { nome: 'the launcher copy fails', antes: semItens, copiarPrint: 1, leituras: 1,
        aviso: 'Não consegui copiar a imagem.',
      roteiro: { copiar_print: { rejeitar: 'Não consegui copiar a imagem.' } } },
  ];
  for (const c of casos) {
    const p = await abrir({ dados: () => semear([um]), antes: c.antes,
        roteiro: { copiar_print: { json: null }, ...c.roteiro } });
    if (c.web) await p.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: b.base });
    await p.waitForFunction(() => document.getElementById('print-grande').naturalWidth === 320);
    await p.click('#btn-copiar-print');
    await esperarAviso(p, c.aviso);
    // A refused web copy still sent its read, which may reach the bench after the notice.
    await b.calma(p);
    const r = await b.registro();
    const copias = r.invocacoes.filter((i) => i.comando === 'copiar_print');
    assert.deepEqual(copias.map((i) => i.corpo), Array(c.copiarPrint).fill({ nome: um.nome }), c.nome);
    // The thumbnail and the large image share one read; the web copy reads the file again.
    assert.equal((await lidos()).length, c.leituras || 2, c.nome);
    assert.deepEqual(await avisos(p), [c.aviso], c.nome);
    if (c.web) {
      const colado = await p.evaluate(async () => {
        const [item] = await navigator.clipboard.read();
        const img = await createImageBitmap(await item.getType('image/png'));
        return [item.types, img.width, img.height];
      });
      assert.deepEqual(colado, [['image/png'], 320, 180], c.nome);
    }
    await p.close();
  }
});

test('the folder buttons open the folder or the selected print; a refusal shows its text', async () => {
  const todos = serie(2).reverse();
  const casos = [
    { nome: 'Abrir pasta', botao: '#btn-pasta-prints', corpo: {} },
    { nome: 'Mostrar na pasta', botao: '#btn-mostrar-print', corpo: { nome: todos[0].nome } },
    { nome: 'refused', botao: '#btn-pasta-prints', corpo: {},
        resposta: { rejeitar: 'Não achei um gerenciador de arquivos.' },
        aviso: 'Não achei um gerenciador de arquivos.' },
  ];
  for (const c of casos) {
    const p = await abrir({ dados: () => semear(todos), roteiro: { abrir_prints: c.resposta || { json: null } } });
    await p.click(c.botao);
    const r = await b.esperarRegistro((x) => x.invocacoes.some((i) => i.comando === 'abrir_prints'));
    assert.deepEqual(r.invocacoes.filter((i) => i.comando === 'abrir_prints').map((i) => i.corpo), [c.corpo], c.nome);
    if (c.aviso) await esperarAviso(p, c.aviso);
    else await b.respondidas(p);
    assert.deepEqual(await avisos(p), c.aviso ? [c.aviso] : [], c.nome);
    await p.close();
  }
});

test('leaving the panel releases every object address, also of reads that land afterwards', async () => {
  const todos = serie(5).reverse();
  const p = await abrir({ dados: () => semear(todos) });
  await p.waitForFunction(() => [...document.querySelectorAll('#grade-prints img')].every((i) =>
      i.naturalWidth === 320));
  const urls = () => p.evaluate(() => window.urls);
  let u = await urls();
  assert.equal(u.criadas.length, 5);
  assert.deepEqual(u.soltas, []);

  // Back to the choice: all released, and a released address no longer reads.
  await painel(p, 'escolha');
  u = await urls();
  assert.deepEqual([...u.soltas].sort(), [...u.criadas].sort());
  assert.equal(await p.evaluate((x) => fetch(x).then(() => 'lida', () => 'solta'), u.criadas[0]), 'solta');

  // A new visit reads each file again, once.
  await painel(p, 'prints');
  await p.waitForFunction(() => window.urls.criadas.length === 10);
  const nomes = await lidos();
  assert.deepEqual(todos.map((x) => nomes.filter((n) => n === x.nome).length), [2, 2, 2, 2, 2]);

  // Replies held until another panel has opened are released as they arrive. Three prints
  // only: held calls keep their connections, and the browser opens six per host (the event
  // stream and the held install take two).
  for (const x of todos.slice(3)) fs.rmSync(path.join(pasta(), x.nome));
  await b.roteiro({ ler_print: { segurar: true } });
  await painel(p, 'perfis');
  await painel(p, 'escolha');
  await painel(p, 'prints');
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'ler_print').length === 13);
  await painel(p, 'perfis');
  assert.equal(await b.soltar('ler_print', { json: [...png(8, 8)] }), 3);
  await p.waitForFunction(() => window.urls.criadas.length === 13 && window.urls.soltas.length === 13);
  u = await urls();
  assert.deepEqual([...u.soltas].sort(), [...u.criadas].sort());
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});
