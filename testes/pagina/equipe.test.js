// The staff desk against the fake network: the lock, the filters for a moderator and an admin
// (the role in any case), the counters, the nick search's 350 ms debounce, the page buttons
// (none for a page size of 0 or none), the actions (shown as they went when the reload after
// them fails), and the prepared answers with and without the owner's nick, the open drawer at
// the smallest window, and what another tab lets go of and the return draws again; screenshots
// of the lock, the queue and the drawer.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');
const { entrarNoSuporte, pedidosDeSuporte, segurar, contarRespostas } = require('./contas.js');
const { png } = require('./png.js');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

const BRUNO = ['bruno@quorvel.test', 'senha-do-bruno', '123456'];
const ELISA = ['elisa@quorvel.test', 'senha-da-elisa'];
async function naMesa(conta, antes) {
  await b.rede.controle('limpar');
  if (antes) await antes();
  const p = await entrarNoSuporte(b, ...conta);
  await p.waitForSelector('#sup-equipe:not([hidden])');
  return p;
}
const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent));
const visiveis = (p, sel) => p.$$eval(sel, (els) => els.filter((e) => !e.hidden).map((e) => e.firstChild.textContent));
const filas = async () => (await pedidosDeSuporte(b)).map((x) => x.rota).filter((r) =>
    r.startsWith('GET /moderacao/tickets?'));
const esperarFilas = (n) => b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'suporte' &&
  i.corpo.caminho.startsWith('/moderacao/tickets?')).length === n);
const abrir = async (p, id) => {
  await p.click(`#eq-lista .sup-linha[data-id="${id}"]`);
  await p.waitForFunction((i) => document.getElementById('eq-tk-titulo').textContent.startsWith('#' + i + ' '), id);
};

test('without equipe_liberada only the lock shows and nothing of the desk is asked', async () => {
  const p = await naMesa(ELISA, () => b.rede.controle('suporte', { equipe_liberada: false }));
  await p.waitForSelector('#eq-trava:not([hidden])');
  assert.equal(await p.isVisible('#eq-mesa'), false);
  assert.equal(await p.textContent('#eq-trava h3'), 'Falta o código do app neste computador');
  await b.calma(p);
  assert.deepEqual((await pedidosDeSuporte(b)).filter((x) => x.rota.includes('/moderacao/')), []);
  await b.capturar(p, 'equipe-trava');
  await p.close();
});

test('filters and actions: "Com outros" and taking from another member only for an admin, in any case', async () => {
  // Bruno, a moderator: five filters, the waiting count, and his own ticket can be handed back.
  const p = await naMesa(BRUNO);
  await p.waitForSelector('#eq-lista .sup-linha');
  assert.deepEqual(await visiveis(p, '#eq-filtros .eq-filtro'),
      ['Esperando', 'Meus', 'Respondidos', 'Fechados', 'Todos']);
  await p.waitForFunction(() => document.getElementById('eq-cont-abertos').textContent === '1');
  assert.deepEqual(await filas(), ['GET /moderacao/tickets?filtro=abertos&pagina=1']);
  await abrir(p, 1002);
  assert.deepEqual(await textos(p, '#eq-acoes button'), ['Assumir', 'Fechar o ticket']);
  await p.click('#eq-acoes button:text("Assumir")');
  await p.waitForFunction(() => [...document.querySelectorAll('#eq-acoes button')].map((x) =>
      x.textContent).join() === 'Devolver para a fila,Fechar o ticket');
  // Bruno now holds #1001 and #1002; nothing waits, so that badge hides.
  await p.waitForFunction(() => document.getElementById('eq-cont-meus').textContent === '2' &&
    document.getElementById('eq-cont-abertos').hidden);
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForFunction(() => document.querySelectorAll('#eq-lista .sup-linha').length === 3);
  await b.capturar(p, 'equipe-fila');
  await p.close();

  // Elisa's role written in capitals is still the admin's.
  const q = await naMesa(ELISA, () => b.rede.controle('jogador', { email: 'elisa@quorvel.test',
    jogador: { id: 105, nick: 'Elisa', email: 'elisa@quorvel.test', cargo: 'ADMIN' } }));
  await q.waitForSelector('.eq-filtro[data-filtro="com_outros"]:not([hidden])');
  assert.equal(await q.getAttribute('.eq-filtro[data-filtro="com_outros"]', 'title'),
      'Só o admin: tickets assumidos por outra pessoa da equipe');
  await q.click('.eq-filtro[data-filtro="todos"]');
  await q.waitForSelector('#eq-lista .sup-linha[data-id="1001"]');
  await abrir(q, 1001);
  assert.deepEqual(await textos(q, '#eq-acoes button'), ['Tirar de Bruno e devolver', 'Fechar o ticket']);
  await abrir(q, 1003);
  assert.deepEqual(await textos(q, '#eq-acoes button'), ['Reabrir']);
  assert.equal(await q.isVisible('#eq-resposta'), false);
  await q.close();
});

test('the nick search waits 350 ms of quiet; two letters clear it', async () => {
  const p = await naMesa(ELISA);
  await esperarFilas(1);
  const agora = await p.evaluate(() => Date.now());
  await p.clock.pauseAt(agora + 1000);
  await p.fill('#eq-busca', 'Ca');
  await p.fill('#eq-busca', 'Cai');
  await p.clock.runFor(349);
  await b.calma(p);
  assert.equal((await filas()).length, 1);
  await p.clock.runFor(1);
  await esperarFilas(2);
  await p.fill('#eq-busca', ' C_ ');
  await p.clock.runFor(350);
  await esperarFilas(3);
  assert.deepEqual((await filas()).slice(1), ['GET /moderacao/tickets?filtro=abertos&pagina=1&nick=Cai',
    'GET /moderacao/tickets?filtro=abertos&pagina=1']);
  await p.close();
});

// One case per row: each signs in through the fake network, and a loaded machine makes that the
// slow part, so each row has its own bound.
const PAGINAS = [
  [{ total: 95, por_pagina: 20 }, 5],
  [{ total: 1000, por_pagina: 10 }, 30],
  [{ total: 10, por_pagina: 10 }, 0],
  [{ total: 95, por_pagina: 0 }, 0],
  [{ total: 95 }, 0],
];
for (const [resposta, botoes] of PAGINAS) {
  test(`page buttons: total over page size rounded up, at most 30, none for one page or a page size of 0 or none: ` +
      `${JSON.stringify(resposta)}`, async () => {
    const p = await naMesa(ELISA, () => b.rede.controle('falha', { caminho: '/moderacao/tickets', vezes: 0,
      corpo: { ok: true, tickets: [], ...resposta } }));
    await p.waitForSelector('#eq-lista .sup-vazio');
    assert.equal(await p.textContent('#eq-lista .sup-vazio'), 'Nenhum ticket esperando. Tudo em dia.');
    assert.equal(await p.$$eval('#eq-paginas .eq-pag', (x) => x.length), botoes, JSON.stringify(resposta));
    if (botoes === 5) {
      assert.deepEqual(await textos(p, '#eq-paginas .eq-pag.atual'), ['1']);
      await p.click('#eq-paginas .eq-pag:text-is("3")');
      await esperarFilas(2);
      assert.equal((await filas())[1], 'GET /moderacao/tickets?filtro=abertos&pagina=3');
    }
    assert.deepEqual(b.errosDaPagina, []);
    await p.close();
  });
}

test('prepared answers: the suggested folder, {nick} and {staff} filled, Usar twice appends with a blank line',
    async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await abrir(p, 1002);
  assert.equal(await p.textContent('#eq-gaveta-conta'), '18');
  await p.click('#eq-gaveta-topo');
  assert.deepEqual(await textos(p, '.eq-pasta .ep-nome'), ['Respostas padrões', 'Conta e launcher', 'Compras e VIP',
    'Denúncias', 'Punição e recurso', 'Bugs']);
  assert.deepEqual(await p.$$eval('.eq-pasta', (x) => x.filter((e) => e.querySelector('.ep-deste')).map((e) =>
      e.dataset.categoria)), ['bug']);
  await p.click('.eq-pasta[data-categoria="padrao"] .ep-cab');
  await p.click('.ep-resposta[data-resposta="encerrar"] .er-titulo');
  const texto = await p.textContent('.ep-resposta.aberta .er-texto');
  assert.ok(texto.startsWith('Pronto, Caio!') && texto.endsWith('\n\nElisa'), texto);
  await p.fill('#eq-resp-texto', 'Oi.  \n');
  await p.click('.ep-resposta.aberta button:text("Usar")');
  await p.click('.ep-resposta.aberta button:text("Usar")');
  assert.equal(await p.inputValue('#eq-resp-texto'), 'Oi.\n\n' + texto + '\n\n' + texto);
  assert.equal(await p.evaluate(() => document.activeElement.id), 'eq-resp-texto');
  await b.capturar(p, 'equipe-respostas');
  // One folder at a time: opening another closes the first.
  await p.click('.eq-pasta[data-categoria="bug"] .ep-cab');
  assert.deepEqual(await p.$$eval('.eq-pasta.aberta', (x) => x.map((e) => e.dataset.categoria)), ['bug']);
  await p.close();

  // A ticket without an owner's nick reads "soldado".
  const q = await naMesa(ELISA, () => b.rede.controle('falha',
      { caminho: '/suporte/ticket', vezes: 0, corpo: { ok: true,
    ticket: { id: 1002, titulo: 'Sem dono', situacao: 'aberto', assunto: 'bug', assunto_nome: 'Bug no jogo',
        criado_em: '2024-07-03T08:00:00Z',
      origem: 'site', responsavel: null, assumido: false, assumido_por_mim: false }, mensagens: [] } }));
  await q.waitForSelector('#eq-lista .sup-linha');
  await abrir(q, 1002);
  await q.click('#eq-gaveta-topo');
  await q.click('.eq-pasta[data-categoria="bug"] .ep-cab');
  await q.click('.ep-resposta[data-resposta="bug-recebido"] .er-titulo');
  assert.ok((await q.textContent('.ep-resposta.aberta .er-texto')).startsWith('Valeu, soldado!'));
  await q.close();
});

test('an answer from the desk is sent, empties the box and reloads the queue and counters', async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await abrir(p, 1002);
  await p.fill('#eq-resp-texto', ' x ');
  await p.click('#eq-responder');
  await p.waitForFunction(() => [...document.querySelectorAll('.aviso-flutuante')].some((a) =>
      a.textContent === 'Escreva a mensagem (de 2 a 2000 caracteres).'));
  await p.fill('#eq-resp-texto', 'Estamos vendo.');
  await p.click('#eq-responder');
  await p.waitForFunction(() => [...document.querySelectorAll('#eq-conversa .sup-bolha.staff .sb-chip')].some((c) =>
      c.textContent === 'equipe'));
  assert.equal(await p.inputValue('#eq-resp-texto'), '');
  await esperarFilas(2);
  await p.close();
});

// Actions that went while the reload of their ticket fails, one after another: the ticket shows
// what each did, under the note, instead of what it was before. Elisa, an admin, may also take
// a ticket from Bruno. `linha` is the end of the header line, `chip` the situation.
const ACOES_QUE_FORAM = [
  { id: 1002, botao: 'Assumir', linha: 'com Elisa', chip: 'ESPERANDO', acoes: ['Devolver para a fila',
    'Fechar o ticket'] },
  { id: 1002, botao: 'Devolver para a fila', linha: 'ninguém assumiu', chip: 'ESPERANDO', acoes: ['Assumir',
    'Fechar o ticket'] },
  { id: 1001, botao: 'Tirar de Bruno e devolver', linha: 'ninguém assumiu', chip: 'RESPONDIDO', acoes: ['Assumir',
    'Fechar o ticket'] },
  { id: 1003, botao: 'Reabrir', linha: 'com Bruno', chip: 'ESPERANDO', acoes: ['Tirar de Bruno e devolver',
    'Fechar o ticket'] },
];
test('an action that went, whose reload fails, shows the ticket as the action left it', async () => {
  const p = await naMesa(ELISA);
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForSelector('#eq-lista .sup-linha[data-id="1003"]');
  await contarRespostas(p);
  const recargas = (i) => p.evaluate((k) => window.respondidas['/suporte/ticket?id=' + k] || 0, i);
  for (const a of ACOES_QUE_FORAM) {
    if (!(await p.textContent('#eq-tk-titulo')).startsWith('#' + a.id + ' ')) await abrir(p, a.id);
    await b.respondidas(p);
    const antes = await recargas(a.id);
    await b.rede.controle('falha', { metodo: 'GET', caminho: '/suporte/ticket', status: 503,
      corpo: { ok: false, erro: 'sem_conexao' } });
    await p.click(`#eq-acoes button:text-is("${a.botao}")`);
    await p.waitForFunction(([i, n]) => window.respondidas['/suporte/ticket?id=' + i] === n, [a.id, antes + 1]);
    await b.respondidas(p);
    assert.deepEqual(await p.evaluate(() => ({
      linha: document.getElementById('eq-tk-linha').textContent.split(' · ').pop(),
      chip: document.querySelector('#eq-tk-selos .sup-chip').textContent,
      acoes: [...document.querySelectorAll('#eq-acoes button')].map((x) => x.textContent),
      resposta: !document.getElementById('eq-resposta').hidden,
      nota: document.getElementById('eq-nota-falha').textContent })),
    { linha: a.linha, chip: a.chip, acoes: a.acoes, resposta: true,
      nota: 'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.' }, a.botao);
    if (a.botao === 'Assumir') await b.capturar(p, 'equipe-assumir-recarga-falhou');
  }
  await p.close();
});

test('a staff member whose first list failed gets the desk at the next refresh', async () => {
  await b.rede.controle('limpar');
  await b.rede.controle('falha', { caminho: '/suporte/tickets', status: 500,
      corpo: { ok: false, erro: 'erro_interno' } });
  const q = await entrarNoSuporte(b, ...ELISA);
  await q.waitForSelector('#sup-lista .sup-vazio.erro');
  assert.equal(await q.isVisible('#sup-equipe'), false);
  await q.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
  await q.waitForSelector('#sup-equipe:not([hidden])');
  await q.waitForSelector('#eq-lista .sup-linha');
  assert.equal(await q.isVisible('#sup-tickets'), false);
  await q.close();
});

test('a queue answer for a filter left behind is dropped', async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await segurar(p, 'filtro=meus');
  await p.click('.eq-filtro[data-filtro="meus"]');
  await p.waitForFunction(() => window.presos.length === 1);
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForFunction(() => document.querySelectorAll('#eq-lista .sup-linha').length === 3);
  await p.evaluate(() => window.soltar());
  await p.waitForFunction(() => window.respondidas['/moderacao/tickets?filtro=meus&pagina=1'] === 1);
  assert.equal(await p.$$eval('#eq-lista .sup-linha', (x) => x.length), 3);
  assert.equal(await p.getAttribute('.eq-filtro[data-filtro="todos"]', 'aria-pressed'), 'true');
  await p.close();
});

test('opening another ticket empties the answer box and its photos', async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForSelector('#eq-lista .sup-linha[data-id="1001"]');
  await abrir(p, 1002);
  await p.fill('#eq-resp-texto', 'Resposta para o 1002');
  await p.setInputFiles('#eq-fotos input[type=file]', { name: 'a.png', mimeType: 'image/png', buffer: png(40, 30) });
  await p.waitForSelector('#eq-fotos .sup-mini');
  // A quiet refresh of the same ticket keeps the draft.
  await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
  await esperarFilas(3);
  assert.equal(await p.inputValue('#eq-resp-texto'), 'Resposta para o 1002');
  await abrir(p, 1001);
  assert.equal(await p.inputValue('#eq-resp-texto'), '');
  assert.equal(await p.$$eval('#eq-fotos .sup-mini', (x) => x.length), 0);
  await p.close();
});

test('errors: opening a ticket shows it in the conversation area, a failed refresh in the list', async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await b.rede.controle('falha', { caminho: '/suporte/ticket', status: 404,
      corpo: { ok: false, erro: 'ticket_nao_encontrado' } });
  await p.click('#eq-lista .sup-linha[data-id="1002"]');
  await p.waitForFunction(() => document.getElementById('eq-conversa').textContent === 'Esse ticket não existe.');
  assert.equal(await p.textContent('#eq-tk-titulo'), '');
  assert.equal(await p.isVisible('#eq-resposta'), false);
  await b.capturar(p, 'equipe-erro-ticket');

  await b.rede.controle('falha', { caminho: '/suporte/tickets', status: 500,
      corpo: { ok: false, erro: 'erro_interno' } });
  await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
  await p.waitForFunction(() => document.querySelector('#eq-lista .sup-vazio.erro') &&
    document.querySelector('#eq-lista .sup-vazio.erro').textContent === 'Algo deu errado. Tente de novo em instantes.');
  assert.equal(await p.isVisible('#sup-equipe'), true);
  await b.capturar(p, 'equipe-erro-lista');
  await p.close();
});

// The desk at the window's smallest size with the drawer open on its longest folder and an
// answer open in it: the conversation keeps room to be read and "Responder" shows without a
// scroll of the column.
test('at 1000×680 the open drawer leaves room for the conversation and "Responder" in view', async () => {
  const p = await naMesa(ELISA);
  await p.setViewportSize({ width: 1000, height: 680 });
  await p.waitForSelector('#eq-lista .sup-linha');
  await abrir(p, 1002);
  await p.click('#eq-gaveta-topo');
  await p.click('.eq-pasta[data-categoria="padrao"] .ep-cab');
  await p.click('.ep-resposta[data-resposta="encerrar"] .er-titulo');
  const medidas = await p.evaluate(() => {
    const col = document.getElementById('eq-aberto').closest('.sup-col');
    const c = col.getBoundingClientRect();
    const r = document.getElementById('eq-responder').getBoundingClientRect();
    const altura = (id) => Math.round(document.getElementById(id).getBoundingClientRect().height);
    return { conversa: altura('eq-conversa'), gaveta: altura('eq-pastas'),
      rolagem: col.scrollHeight - col.clientHeight, responder: r.top >= c.top && r.bottom <= c.bottom
        && r.bottom <= innerHeight };
  });
  await b.capturar(p, 'equipe-gaveta-1000x680');
  // The drawer scrolls in what is left, still a few answers high.
  assert.ok(medidas.conversa >= 200 && medidas.gaveta >= 72, JSON.stringify(medidas));
  assert.deepEqual([medidas.rolagem, medidas.responder], [0, true], JSON.stringify(medidas));
  await p.close();
});

test('another tab lets go of the queue rows and the conversation; the return draws them again where the reader was, ' +
    'with the draft, the filter and the photos', async () => {
  const p = await naMesa(ELISA);
  await p.evaluate(async () => {
    for (let i = 1; i <= 12; i++) {
      await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/responder',
        corpo: { id: 1002, texto: 'Mais um detalhe, o ' + i + '.\nCom uma segunda linha.' } });
    }
  });
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForFunction(() => document.querySelectorAll('#eq-lista .sup-linha').length === 3);
  await abrir(p, 1002);
  await p.waitForFunction(() => document.querySelectorAll('#eq-conversa .sb-texto').length === 14 &&
    [...document.querySelectorAll('#eq-conversa .sb-foto img')].every((i) => i.src.startsWith('blob:')));
  await p.fill('#eq-resp-texto', 'rascunho da equipe');
  await p.evaluate(() => { document.getElementById('eq-conversa').scrollTop = 120; });
  await p.waitForFunction(() => document.getElementById('eq-conversa').scrollTop === 120);
  await b.respondidas(p);
  const vista = () => p.evaluate(() => ({ linhas: [...document.querySelectorAll('#eq-lista .sup-linha')]
    .map((l) => l.dataset.id + (l.classList.contains('ativo') ? '*' : '')),
    bolhas: [...document.querySelectorAll('#eq-conversa .sb-texto')].map((e) => e.textContent),
    fotos: [...document.querySelectorAll('#eq-conversa .sb-foto img')].map((i) => i.src),
    rolagem: document.getElementById('eq-conversa').scrollTop, rascunho: document.getElementById('eq-resp-texto').value,
    filtro: document.querySelector('.eq-filtro[aria-pressed="true"]').dataset.filtro,
    titulo: document.getElementById('eq-tk-titulo').textContent }));
  const antes = await vista();
  assert.equal(antes.fotos.length, 2);
  const fotosPedidas = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_suporte').length;
  const pedidas = await fotosPedidas();
  for (let volta = 0; volta < 2; volta++) {
    const n = (await b.registro()).invocacoes.filter((i) => i.comando === 'suporte' &&
      i.corpo.caminho.startsWith('/moderacao/tickets?')).length;
    await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
    await b.respondidas(p);
    assert.deepEqual(await p.evaluate(() => ({ nos: document.querySelectorAll('#eq-lista *, #eq-conversa *').length,
      rascunho: document.getElementById('eq-resp-texto').value,
      // The open ticket's photos keep their addresses while it stays open.
      vivas: [...document.querySelectorAll('#eq-conversa img')].length })),
      { nos: 0, rascunho: 'rascunho da equipe', vivas: 0 });
    await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
    // Drawn at once from what it showed, then reloaded in place.
    assert.deepEqual(await vista(), antes);
    await esperarFilas(n + 1);
    await b.respondidas(p);
    assert.deepEqual(await vista(), antes);
    assert.equal(await fotosPedidas(), pedidas);
    assert.ok(await p.evaluate((u) => fetch(u).then(() => true, () => false), antes.fotos[0]));
  }
  await p.close();
});

test('a queue answer that lands while another tab shows is drawn at the return, not over a newer one',
  async () => {
  const p = await naMesa(ELISA);
  await p.waitForSelector('#eq-lista .sup-linha');
  await segurar(p, 'filtro=todos');
  await p.click('.eq-filtro[data-filtro="todos"]');
  await p.waitForFunction(() => window.presos.length === 1);
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await p.evaluate(() => window.soltar());
  await p.waitForFunction(() => window.respondidas['/moderacao/tickets?filtro=todos&pagina=1'] === 1);
  assert.equal(await p.$$eval('#eq-lista *', (x) => x.length), 0);
  await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
  assert.equal(await p.$$eval('#eq-lista .sup-linha', (x) => x.length), 3);
  await p.close();
});
