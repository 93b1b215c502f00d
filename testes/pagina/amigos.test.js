// The friends tab through the real dispatcher and the fake network: the long poll's sequence on
// a fake clock, stale conversation replies, duplicate messages, an account switch, the add form,
// the list's groups, the open conversation on the tab's return, what the tab lets go of while
// hidden and draws again (its pictures kept while the list has them, the conversation's end),
// and a send failing on another tab; screenshots of the list, a conversation and the server list.
'use strict';
const { montar, test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

const escutas = async () => (await b.registro()).invocacoes
  .filter((i) => i.comando === 'amigos' && i.corpo.caminho.startsWith('/amigos/escutar')).map((i) => i.corpo.caminho);
const listas = async () => (await b.registro()).invocacoes
  .filter((i) => i.comando === 'amigos' && i.corpo.caminho === '/amigos').length;
const esperarEscutas = (n) => b.esperarRegistro((r) => r.invocacoes
  .filter((i) => i.comando === 'amigos' && i.corpo.caminho.startsWith('/amigos/escutar')).length === n);
const esperarListas = (n) => b.esperarRegistro((r) => r.invocacoes
  .filter((i) => i.comando === 'amigos' && i.corpo.caminho === '/amigos').length >= n);
const entrar = (p) => p.evaluate(async () => {
  const r = await QUORVEL_APP.chamar('entrar', { email: 'ana@quorvel.test', senha: 'senha-da-ana' });
  QUORVEL_APP.estado.jogador = r.jogador;
  QUORVEL_APP.abrirAplicativo();
  QUORVEL_APP.trocarAba('amigos');
});
const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));
async function capturar(p, nome) {
  await p.waitForFunction(() => [...document.images].every((i) => i.complete));
  await b.capturar(p, nome);
}

// A fresh world, the poll answering at once when escutarMs is 0, signed in as Ana on the tab.
async function abrir({ escutarMs = 25000, parar = false } = {}) {
  await b.rede.controle('limpar');
  await b.rede.controle('amigos', { escutar_ms: escutarMs });
  const p = await b.pagina();
  if (parar) await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  await entrar(p);
  await p.waitForSelector('#am-lista .am-grupo');
  // The tab shows once its screen's script ran, and asks for the list's pictures then: every one
  // asked and at the bench before a case counts its own.
  await p.waitForFunction(() => !document.querySelector('#am-lista .am-av img[data-src]'));
  await b.calma(p);
  return p;
}

test('the poll asks first without a query, then with desde and versao, waits 1 s between instant answers, retries ' +
    'after 5 s and stops on sessao_expirada', async () => {
  const p = await abrir({ escutarMs: 0, parar: true });
  // Later polls go through a wrapper that notes the page's clock at each one.
  await p.evaluate(() => {
    window.escutasEm = [];
    window.respondidas = 0;
    QUORVEL_APP.amigos.montar((c, a) => {
      if (!a.caminho.startsWith('/amigos/escutar')) return QUORVEL_APP.chamar(c, a);
      window.escutasEm.push(Date.now());
      return QUORVEL_APP.chamar(c, a).then((r) => { window.respondidas++; return r; });
    });
  });
  const notadas = () => p.evaluate(() => window.escutasEm.length);
  // Steps the stopped clock until the n-th noted poll; gives the fake time since the one before.
  async function ate(n) {
    for (let i = 0; i < 400 && await notadas() < n; i++) await p.clock.runFor(100);
    // A fault is set only once this poll's answer is in.
    await p.waitForFunction((k) => window.respondidas >= k, n);
    const t = await p.evaluate(() => window.escutasEm);
    assert.equal(t.length, n);
    return n > 1 ? t[n - 1] - t[n - 2] : null;
  }
  await ate(1);
  const [primeira, segunda] = await escutas();
  assert.equal(primeira, '/amigos/escutar');
  assert.equal(segunda, '/amigos/escutar?desde=0&versao=1');
  assert.ok(await ate(2) >= 1000);
  await b.rede.controle('falha', { caminho: '/amigos/escutar', status: 500,
      corpo: { ok: false, erro: 'erro_interno' } });
  assert.ok(await ate(3) >= 1000);
  // The error: the next poll comes 5 s later.
  const espera = await ate(4);
  assert.ok(espera >= 5000 && espera < 6000, String(espera));

  // The session ends: the loop stops until the next sign-in.
  await b.rede.controle('falha', { caminho: '/amigos/escutar', status: 401,
      corpo: { ok: false, erro: 'sessao_expirada' } });
  await ate(5);
  for (let i = 0; i < 30; i++) await p.clock.runFor(1000);
  assert.equal(await notadas(), 5);
  const antes = (await escutas()).length;
  await entrar(p);
  await esperarEscutas(antes + 1);
  // The same account keeps its cursor.
  assert.match((await escutas())[antes], /^\/amigos\/escutar\?desde=\d+&versao=\d+$/);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('the list groups, the pending count on the rail, presence and the add form', async () => {
  const p = await abrir();
  assert.deepEqual(await textos(p, '#am-lista .am-titulo'),
    ['Pedidos de mensagem · 1', 'Pedidos · 1', 'Online · 2', 'Offline · 1', 'Conversas · 1', 'Pedidos enviados · 1',
        'Bloqueados · 1']);
  // Caio's 2 unread, Fabi's request, Hugo's message request.
  assert.equal(await p.textContent('#am-cont-nav'), '4');
  assert.deepEqual(await textos(p, '#am-lista .am-amigo .am-presenca'),
      ['Jogando agora', 'No site', 'Visto ' + await p.evaluate(() =>
    new Date('2024-07-01T10:00:00Z').toLocaleDateString('pt-BR', { day: '2-digit', month: '2-digit' })),
        'esperando Iris aceitar']);
  assert.equal(await p.getAttribute('.am-amigo[data-nick="Caio"] .am-vip', 'alt'), 'VIP TOPAZIO');
  await capturar(p, 'amigos-lista');

  for (const [nick, aviso] of [['ab', 'Digite um nick de 3 a 16 caracteres.'],
      ['com-hifen', 'Digite um nick de 3 a 16 caracteres.'],
    [' Fabi ', 'Ele já tinha te adicionado: agora vocês são amigos.'], ['Lara_9', 'Pedido enviado para Lara_9.']]) {
    await p.fill('#am-nick', nick);
    await p.click('#am-form-add button');
    await p.waitForFunction((t) => document.getElementById('am-aviso').textContent === t, aviso);
  }
  const pedidos = (await b.registro()).invocacoes.filter((i) => i.corpo
      && i.corpo.caminho === '/amigos/pedir').map((i) => i.corpo.corpo.nick);
  assert.deepEqual(pedidos, ['Fabi', 'Lara_9']);
  await p.waitForFunction(() => [...document.querySelectorAll('#am-lista .am-titulo')].some((t) =>
      t.textContent === 'Pedidos enviados · 2'));
  // The notice goes after 6 s.
  await p.clock.fastForward(6000);
  await p.waitForSelector('#am-aviso', { state: 'hidden' });

  await p.click('.am-sub[data-sub="servidor"]');
  await p.waitForSelector('#am-online-lista .am-linha');
  assert.deepEqual(await textos(p, '#am-online-lista .am-presenca'),
      ['seu amigo', 'pediu sua amizade', 'jogando agora', 'quer conversar com você']);
  assert.equal(await p.textContent('#am-cont-online'), '4');
  await capturar(p, 'amigos-servidor');
  await p.fill('#am-filtro', 'zz');
  assert.equal(await p.textContent('#am-online-lista'), 'Ninguém com esse nick no servidor agora.');
  await p.close();
});

test('a conversation: texts stay text, sending adds one bubble even when the poll reports it too, a known id is not ' +
    'drawn twice', async () => {
  const p = await abrir();
  await esperarEscutas(2);
  await p.click('.am-amigo[data-nick="Caio"]');
  await p.waitForSelector('.am-bolha');
  assert.equal(await p.textContent('#am-cont-nav'), '2');
  const texto = '<b>oi</b>\n  segunda linha';
  await p.fill('#am-texto', texto);
  assert.equal(await p.textContent('#am-contador'), texto.length + '/500');
  await p.press('#am-texto', 'Enter');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 2);
  // The poll reports the message just sent and asks again.
  await esperarEscutas(3);
  await b.rede.controle('amigos', { mensagem: { id: 1, de: 'Caio', texto: 'bora?' } });
  await b.rede.controle('amigos', { mensagem: { de: 'Caio', texto: 'nova' } });
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 3);
  assert.deepEqual(await textos(p, '.am-bolha-texto'), ['bora?', texto.trim(), 'nova']);
  assert.equal(await p.$eval('.am-bolha.minha .am-bolha-texto', (e) => e.innerHTML),
      '&lt;b&gt;oi&lt;/b&gt;\n  segunda linha');
  assert.equal(await p.$eval('.am-bolha-texto', (e) => getComputedStyle(e).whiteSpace), 'pre-wrap');
  // The new message was marked read.
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.corpo
      && i.corpo.caminho === '/amigos/conversa?nick=Caio&antes=1'));
  assert.equal(await p.textContent('#am-texto'), '');
  await capturar(p, 'amigos-conversa');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a conversation reply that comes after the player moved to another friend is dropped', async () => {
  const p = await abrir();
  // Caio's reply is held by a wrapper around the page's own chamar.
  await p.evaluate(() => {
    window.soltarCaio = [];
    QUORVEL_APP.amigos.montar((c, a) => (a.caminho === '/amigos/conversa?nick=Caio'
      ? new Promise((ok) => window.soltarCaio.push(() => QUORVEL_APP.chamar(c, a).then(ok)))
          : QUORVEL_APP.chamar(c, a)));
  });
  await p.click('.am-amigo[data-nick="Caio"]');
  await p.click('.am-amigo[data-nick="Duda"]');
  await p.waitForSelector('.am-oi');
  await p.evaluate(async () => {
    await Promise.all(window.soltarCaio.map((f) => f()));
    await QUORVEL_APP.chamar('amigos', { metodo: 'GET', caminho: '/amigos' });
  });
  assert.equal(await p.textContent('.am-oi'), 'Diga oi para Duda. As mensagens ficam guardadas por 90 dias.');
  assert.equal(await p.$$eval('.am-bolha', (l) => l.length), 0);
  assert.equal(await p.textContent('#am-chat-topo .am-nick'), 'Duda');
  await p.close();
});

test('another account signing in drops the previous one: list, conversation and poll cursor', async () => {
  const p = await abrir();
  await esperarEscutas(2);
  await p.click('.am-amigo[data-nick="Caio"]');
  await p.waitForSelector('.am-bolha');
  const pedidos = (await escutas()).length;
  await b.rede.controle('falha', { caminho: '/amigos', atraso_ms: 800, vezes: 2 });
  await p.evaluate(() => { QUORVEL_APP.estado.jogador = { nick: 'Outra' }; QUORVEL_APP.abrirAplicativo();
      QUORVEL_APP.trocarAba('amigos'); });
  // Before the new list comes, nothing of the previous account stays.
  assert.equal(await p.$$eval('#am-lista > *', (l) => l.length), 0);
  assert.equal(await p.isHidden('#am-chat'), true);
  assert.equal(await p.isHidden('#am-cont-nav'), true);
  await esperarEscutas(pedidos + 1);
  assert.equal((await escutas())[pedidos], '/amigos/escutar');
  await p.waitForSelector('#am-lista .am-grupo');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('scripted replies: 99+ on the rail, avatars only from HTTPS and as properties, the cursor URI-encoded, paging ' +
    'at 50', async () => {
  const p = await abrir();
  // Only an https address is asked of the launcher, which answers nothing for one the fake API
  // does not serve: the row keeps its letter.
  const foto = 'https://api.quorvel.test/a.png';
  const pedidasDeFoto = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_amigo')
    .map((i) => i.corpo.url);
  const antes = (await pedidasDeFoto()).length;
  await p.evaluate((foto) => {
    const amigos = [
      { nick: 'Seguro', avatar: foto, onde: 'jogo', nao_lidas: 120 },
      { nick: 'Claro', avatar: 'http://api.quorvel.test/a.png' },
      { nick: 'Marca', avatar: 'https://x.test/a.png" onerror="window.marcou=1' },
    ];
    const msgs = (de, n) => Array.from({ length: n }, (_, i) =>
        ({ id: de + i, texto: 'm' + (de + i), em: '2024-07-05T18:00:00Z', minha: false }));
    window.escutasRoteiro = [];
    // Another account, so the stand-in also gets a poll of its own.
    QUORVEL_APP.estado.jogador = { nick: 'Roteiro' };
    QUORVEL_APP.amigos.montar((c, a) => {
      if (a.caminho === '/amigos') return Promise.resolve({ ok: true, versao: 4, amigos });
      if (a.caminho.includes('&antes=')) return Promise.resolve({ ok: true, mensagens: msgs(11, 49), amigos: true });
      if (a.caminho.startsWith('/amigos/conversa')) return Promise.resolve({ ok: true, mensagens: msgs(60, 50),
          amigos: true });
      window.escutasRoteiro.push(a.caminho);
      return window.escutasRoteiro.length === 1 ? Promise.resolve({ ok: true, desde: 'a&b=c d', versao: 4,
          mensagens: [] }) : new Promise(() => {});
    });
  }, foto);
  await p.waitForSelector('.am-amigo[data-nick="Marca"]');
  assert.equal(await p.textContent('#am-cont-nav'), '99+');
  await p.waitForFunction(() => !document.querySelector('#am-lista .am-av img'));
  assert.deepEqual([...new Set((await pedidasDeFoto()).slice(antes))], [foto]);
  assert.deepEqual(await p.$$eval('#am-lista .am-av', (l) => l.map((a) => a.textContent)), ['S', 'C', 'M']);
  await p.clock.fastForward(1000);
  await p.waitForFunction(() => window.escutasRoteiro.length === 2);
  assert.deepEqual(await p.evaluate(() => window.escutasRoteiro),
      ['/amigos/escutar', '/amigos/escutar?desde=a%26b%3Dc%20d&versao=4']);

  await p.click('.am-amigo[data-nick="Seguro"]');
  await p.waitForSelector('#am-anteriores:not([hidden])');
  await p.click('#am-anteriores');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 99);
  assert.equal(await p.isHidden('#am-anteriores'), true);
  assert.deepEqual((await textos(p, '.am-bolha-texto')).slice(0, 2), ['m11', 'm12']);
  assert.equal(await p.evaluate(() => window.marcou), undefined);
  await p.close();
});

test('a message request opens with its relation strip; a message while the tab is hidden is a green notice and ' +
    'stays unread', async () => {
  const p = await abrir();
  await p.click('.am-primeira');
  await p.waitForSelector('#am-faixa:not([hidden])');
  assert.equal(await p.textContent('.am-faixa-texto'),
      'Hugo quer conversar com você. Aceite para responder, ou recuse.');
  assert.deepEqual(await textos(p, '#am-faixa .am-acao'), ['Aceitar', 'Recusar', 'Adicionar amigo']);
  await capturar(p, 'amigos-pedido-de-conversa');

  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await esperarEscutas(2);
  await b.rede.controle('amigos', { mensagem: { de: 'Hugo', texto: 'oi' } });
  await p.waitForFunction(() => document.getElementById('am-aviso').textContent === 'Nova mensagem de Hugo');
  assert.equal(await p.$eval('#am-aviso', (e) => e.classList.contains('bom')), true);
  assert.equal(await p.$$eval('.am-bolha', (l) => l.length), 0);
  await b.calma(p);
  assert.equal((await b.registro()).invocacoes.some((i) => i.corpo && /antes=1$/.test(i.corpo.caminho || '')), false);
  await p.close();
});

// A stand-in for the native calls of another account (so it polls on its own), answering from
// the page: `respostas(caminho, n)` gives the reply to a path, n counting the polls for the poll
// and the calls of that path for the others; every path asked is noted in order in
// window.pedidos, and a held reply's answer as "<path> respondido".
async function comRoteiro(p, respostas) {
  const instalar = (responder) => {
    window.pedidos = [];
    const vezes = new Map();
    QUORVEL_APP.estado.jogador = { nick: 'Roteiro' + Math.random().toString(36).slice(2, 8) };
    QUORVEL_APP.amigos.montar((c, a) => {
      const chave = a.caminho.startsWith('/amigos/escutar') ? 'escutar' : a.caminho;
      const n = (vezes.get(chave) || 0) + 1;
      vezes.set(chave, n);
      window.pedidos.push(a.caminho);
      return Promise.resolve(responder(a.caminho, n)).then((r) => {
        if (r && r.segurado) window.pedidos.push(a.caminho + ' respondido');
        return r;
      });
    });
  };
  // As source: a function cannot cross into the page as an argument.
  await p.evaluate(`(${instalar})(${respostas})`);
}
const pedidosDe = (p, caminho) => p.evaluate((c) => window.pedidos.filter((x) => x === c).length, caminho);

test('a message read in the open conversation: the list is asked once the mark-read is answered', async () => {
  const p = await abrir();
  await comRoteiro(p, (caminho, n) => {
    const lida = window.pedidos.includes('/amigos/conversa?nick=Caio&antes=1 respondido');
    if (caminho === '/amigos') return { ok: true, versao: 4,
        amigos: [{ nick: 'Caio', onde: 'jogo', nao_lidas: lida ? 0 : 1 }] };
    if (caminho === '/amigos/conversa?nick=Caio') return { ok: true, mensagens: [], amigos: true };
    if (caminho.endsWith('&antes=1')) return new Promise((ok) =>
        { window.marcarLida = () => ok({ ok: true, mensagens: [], amigos: true, segurado: true }); });
    if (n === 1) return { ok: true, desde: 1, versao: 4, mensagens: [] };
    if (n === 2) return { ok: true, desde: 2, versao: 4,
        mensagens: [{ id: 7, de: 'Caio', texto: 'oi de novo', em: '2024-07-05T18:00:00Z' }] };
    return new Promise(() => {});
  });
  await p.waitForSelector('.am-amigo[data-nick="Caio"] .am-nao-lidas');
  await p.click('.am-amigo[data-nick="Caio"]');
  await p.waitForSelector('.am-oi');
  await p.clock.fastForward(1000);
  await p.waitForFunction(() => [...document.querySelectorAll('.am-bolha-texto')].some((e) =>
      e.textContent === 'oi de novo'));
  const listas = await pedidosDe(p, '/amigos');
  // The poll goes on 1 s later on the page's clock, which flows with real time: it is left out.
  assert.equal(await p.evaluate(() => window.pedidos.filter((x) => !x.startsWith('/amigos/escutar')).at(-1)),
      '/amigos/conversa?nick=Caio&antes=1', 'nada depois da marca de lida');
  await p.evaluate(() => window.marcarLida());
  await p.waitForFunction((n) => window.pedidos.filter((x) => x === '/amigos').length > n, listas);
  await p.waitForFunction(() => document.querySelector('.am-amigo[data-nick="Caio"]') &&
    !document.querySelector('.am-amigo[data-nick="Caio"] .am-nao-lidas'));
  assert.equal(await p.evaluate(() => window.pedidos.indexOf('/amigos/conversa?nick=Caio&antes=1 respondido') <
    window.pedidos.lastIndexOf('/amigos')), true);
  await p.close();
});

// The bench holds the list reloads (the poll goes on). The page's own calls then go through a
// wrapper that counts the list answers it got, window.listas; the wrapper's mount asks a list.
let seguradosAntes = 0;
async function segurarListas() {
  seguradosAntes = await b.segurados();
  await b.roteiro({ amigos: { segurar: true, caminho: '/amigos' } });
}
const esperarSegurada = () => esperarAte('uma lista segurada na bancada',
    async () => (await b.segurados()) === seguradosAntes + 1);
const contarListas = (p) => p.evaluate(() => {
  window.listas = 0;
  const contar = () => { window.listas++; };
  QUORVEL_APP.amigos.montar((c, a) => {
    const r = QUORVEL_APP.chamar(c, a);
    if (a.caminho === '/amigos') r.then(contar, contar);
    return r;
  });
});
const listasRespondidas = (p, n) => p.waitForFunction((k) => window.listas === k, n);

test('a list made before the open conversation was marked read keeps its count at 0; a list asked after counts again',
    async () => {
  const p = await abrir();
  // The mount's list and the first poll's are in before the bench holds the next ones.
  await esperarListas(2);
  await p.waitForSelector('.am-amigo[data-nick="Caio"] .am-nao-lidas');
  // The list as the server makes it before Caio's messages are read.
  const antes = await p.evaluate(() => QUORVEL_APP.chamar('amigos', { metodo: 'GET', caminho: '/amigos' }));
  assert.equal(antes.amigos.find((j) => j.nick === 'Caio').nao_lidas, 2);
  await segurarListas();
  await contarListas(p);
  await esperarSegurada();
  // The player opens Caio's conversation while that list is on its way.
  await p.click('.am-amigo[data-nick="Caio"]');
  await p.waitForSelector('.am-bolha');
  assert.equal(await p.textContent('#am-cont-nav'), '2');
  assert.equal(await b.soltar('amigos', { json: antes }), 1);
  await listasRespondidas(p, 1);
  assert.equal(await p.$$eval('.am-amigo[data-nick="Caio"] .am-nao-lidas', (l) => l.length), 0);
  assert.equal(await p.textContent('#am-cont-nav'), '2');
  assert.equal(await p.$eval('.am-amigo[data-nick="Caio"]', (e) => e.classList.contains('aberta')), true);
  await b.capturar(p, 'amigos-lida-com-lista-atrasada');

  // A list asked once the mark was answered (here for another friend's message) is the server's
  // word again.
  const depois = { ...antes, amigos: antes.amigos.map((j) => (j.nick === 'Caio' ? { ...j, nao_lidas: 1 } : j)) };
  await b.rede.controle('amigos', { mensagem: { de: 'Duda', texto: 'oi' } });
  await esperarSegurada();
  assert.equal(await b.soltar('amigos', { json: depois }), 1);
  await listasRespondidas(p, 2);
  assert.equal(await p.textContent('.am-amigo[data-nick="Caio"] .am-nao-lidas'), '1');
  assert.equal(await p.textContent('#am-cont-nav'), '3');
  await p.close();
});

test('a list answer older than the one on screen is dropped', async () => {
  const p = await abrir();
  await esperarListas(2);
  const lista = await p.evaluate(() => QUORVEL_APP.chamar('amigos', { metodo: 'GET', caminho: '/amigos' }));
  await segurarListas();
  await contarListas(p);
  await esperarSegurada();
  // A newer list, not held, is drawn first; the held older one lands after it.
  await b.roteiro({ amigos: null });
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await listasRespondidas(p, 1);
  assert.equal(await b.soltar('amigos', { json: { ...lista, amigos: [] } }), 1);
  await listasRespondidas(p, 2);
  assert.deepEqual((await textos(p, '#am-lista .am-titulo')).slice(2, 4), ['Online · 2', 'Offline · 1']);
  await p.close();
});

test('a poll reply without versao reloads the list only with its first answer or a message', async () => {
  const p = await abrir();
  await comRoteiro(p, (caminho, n) => {
    if (caminho === '/amigos') return { ok: true, amigos: [{ nick: 'Caio', onde: 'jogo' }] };
    return n <= 4 ? { ok: true, desde: n, mensagens: [] } : new Promise(() => {});
  });
  for (let i = 0; i < 4; i++) await p.clock.fastForward(1000);
  await p.waitForFunction(() => window.pedidos.filter((x) => x.startsWith('/amigos/escutar')).length === 5);
  // The mount's list and the first answer's.
  assert.equal(await pedidosDe(p, '/amigos'), 2);
  await p.close();
});

test('an error code is looked up among the known ones only', async () => {
  const p = await abrir();
  for (const [erro, texto] of [['constructor', 'Algo deu errado. Tente de novo.'],
      ['__proto__', 'Algo deu errado. Tente de novo.'],
    ['toString', 'Algo deu errado. Tente de novo.'], ['hasOwnProperty', 'Algo deu errado. Tente de novo.'],
        ['voce_mesmo', 'Esse é você.']]) {
    await p.evaluate((e) => {
      QUORVEL_APP.amigos.montar((c, a) => (a.caminho === '/amigos/pedir' ? Promise.resolve({ ok: false, erro: e })
          : QUORVEL_APP.chamar(c, a)));
    }, erro);
    await p.fill('#am-nick', 'Lara_9');
    await p.click('#am-form-add button');
    await p.waitForFunction((t) => document.getElementById('am-aviso').textContent === t
        && !document.getElementById('am-aviso').hidden, texto)
      .catch(async () => assert.fail(erro + ': ' + await p.textContent('#am-aviso')));
    await p.evaluate(() => { document.getElementById('am-aviso').textContent = ''; });
  }
  await p.close();
});

test('clearing the fake network answers the poll it holds, so the bench keeps no call of a closed page', async () => {
  // A poll that would otherwise hold for ten minutes, past the bench's own 30 s wait.
  const p = await abrir({ escutarMs: 600000 });
  await esperarAte('a escuta com desde na rede falsa', async () =>
    (await b.rede.pedidos()).some((x) => x.caminho.startsWith('/amigos/escutar?desde=')));
  await p.close();
  assert.ok(await b.rede.controle('limpar'));
  assert.deepEqual(await b.pedir('/__bancada/encerrar', {}), { em_andamento: 0 });
});

const posts = async (caminho) => (await b.registro()).invocacoes
  .filter((i) => i.comando === 'amigos' && i.corpo.caminho === caminho).map((i) => i.corpo.corpo);
const avisoDaLista = (p, texto) => p.waitForFunction((t) => {
  const a = document.getElementById('am-aviso');
  return !a.hidden && a.textContent === t;
}, texto).catch(async (e) => assert.fail(`${e.message}: "${await p.textContent('#am-aviso')}"`));
async function abrirCom(p, nick) {
  await p.click(`.am-amigo[data-nick="${nick}"]`);
  await p.waitForFunction((n) => document.querySelector('#am-chat-topo .am-nick')?.textContent === n &&
    !!document.querySelector('.am-bolha, .am-oi'), nick);
}
// Scrolls the element `id` to `y` (its end when null) as the player does: resolves once the scroll
// event is in, so the tab's own listener has read it (a tab left before the next frame never would).
const rolar = (p, id, y) => p.$eval('#' + id, (e, y) => new Promise((ok) => {
  e.addEventListener('scroll', ok, { once: true });
  e.scrollTop = y === null ? e.scrollHeight : y;
}), y);
// Holds the bench's answers to one friends path until the test lets them go.
async function segurarCaminho(caminho) {
  const antes = await b.segurados();
  await b.roteiro({ amigos: { segurar: true, caminho } });
  return (n = 1) => esperarAte(`${n} pedido(s) ${caminho} segurado(s)`,
    async () => (await b.segurados()) === antes + n);
}

test('each conversation keeps its own draft; a failed send stays in its own conversation, named', async () => {
  const p = await abrir();
  await abrirCom(p, 'Caio');
  await p.fill('#am-texto', 'mensagem para o Caio');
  await abrirCom(p, 'Duda');
  assert.equal(await p.inputValue('#am-texto'), '');
  assert.equal(await p.textContent('#am-contador'), '0/500');
  await p.fill('#am-texto', 'rascunho da Duda');
  await abrirCom(p, 'Caio');
  assert.equal(await p.inputValue('#am-texto'), 'mensagem para o Caio');
  assert.equal(await p.textContent('#am-contador'), '20/500');

  // Sent to Caio and held; the player moves to Duda before it fails.
  const segurado = await segurarCaminho('/amigos/enviar');
  await p.press('#am-texto', 'Enter');
  await segurado();
  await abrirCom(p, 'Duda');
  assert.deepEqual([await p.inputValue('#am-texto'), await p.isEnabled('#am-texto')], ['rascunho da Duda', true]);
  assert.equal(await b.soltar('amigos', { json: { ok: false, erro: 'sem_conexao' } }), 1);
  await avisoDaLista(p, 'A mensagem para Caio não foi enviada. Sem conexão com o Quorvel.');
  assert.equal(await p.inputValue('#am-texto'), 'rascunho da Duda');
  await b.roteiro({ amigos: null });

  // Back with Caio the text waits in his box, and Enter sends it to him.
  await abrirCom(p, 'Caio');
  assert.deepEqual([await p.inputValue('#am-texto'), await p.isEnabled('#am-texto')], ['mensagem para o Caio', true]);
  await p.press('#am-texto', 'Enter');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha.minha').length === 1);
  // The feed may draw the message before the send's own answer clears the field.
  await b.respondidas(p);
  assert.equal(await p.inputValue('#am-texto'), '');
  assert.deepEqual((await posts('/amigos/enviar')).map((c) => c.nick + ': ' + c.texto),
    ['Caio: mensagem para o Caio', 'Caio: mensagem para o Caio']);
  await abrirCom(p, 'Duda');
  assert.equal(await p.inputValue('#am-texto'), 'rascunho da Duda');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a send that fails while the friends tab is hidden says so in a floating notice naming the friend; the text ' +
    'waits in his box', async () => {
  const p = await abrir();
  await abrirCom(p, 'Caio');
  await p.fill('#am-texto', 'to chegando');
  const segurado = await segurarCaminho('/amigos/enviar');
  await p.press('#am-texto', 'Enter');
  await segurado();
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  assert.equal(await b.soltar('amigos', { json: { ok: false, erro: 'sem_conexao' } }), 1);
  await b.roteiro({ amigos: null });
  const texto = 'A mensagem para Caio não foi enviada. Sem conexão com o Quorvel.';
  await p.waitForFunction((t) => [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t
      && a.getClientRects().length), texto);
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await b.respondidas(p);
  assert.deepEqual([await p.inputValue('#am-texto'), await p.$$eval('.am-bolha.minha', (l) => l.length)],
    ['to chegando', 0]);
  await p.close();
});

test('the conversation left open takes what came while the tab was hidden and is marked read; a late answer leaves ' +
    'the friend opened since', async () => {
  const p = await abrir();
  const NOVA = 'to na arena, vem';
  await comRoteiro(p, (caminho, n) => {
    const BORA = { id: 1, texto: 'bora?', em: '2024-07-05T18:00:00Z', minha: false };
    const NOVA = { id: 8, texto: 'to na arena, vem', em: '2024-07-05T18:05:00Z', minha: false };
    const lidas = window.pedidos.filter((x) => x === '/amigos/conversa?nick=Caio').length;
    if (caminho === '/amigos') return { ok: true, versao: 4, amigos: [{ nick: 'Caio', onde: 'jogo',
        nao_lidas: lidas === 1 && window.chegou ? 1 : 0 }, { nick: 'Duda', onde: 'site' }] };
    if (caminho === '/amigos/conversa?nick=Caio') {
      const r = { ok: true, mensagens: window.chegou ? [BORA, NOVA] : [BORA], amigos: true };
      return window.segurarCaio ? new Promise((ok) => { window.soltarCaio = () => ok(r); }) : r;
    }
    if (caminho === '/amigos/conversa?nick=Duda') return { ok: true, mensagens: [], amigos: true };
    if (n === 1) return { ok: true, desde: 1, versao: 4, mensagens: [] };
    if (n === 2) return new Promise((ok) => { window.chegar = () => { window.chegou = true;
      ok({ ok: true, desde: 2, versao: 4, mensagens: [{ ...NOVA, de: 'Caio' }] }); }; });
    return new Promise(() => {});
  });
  await abrirCom(p, 'Caio');
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await p.clock.fastForward(1000);
  await p.waitForFunction(() => typeof window.chegar === 'function');
  await p.evaluate(() => window.chegar());
  // Away from the tab the message counts on the rail and nothing of the tab is drawn.
  await p.waitForFunction(() => document.getElementById('am-cont-nav').textContent === '1');
  assert.deepEqual([await p.$$eval('#am-lista > *', (l) => l.length), await textos(p, '.am-bolha-texto')], [0, []]);

  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await p.waitForFunction((t) => [...document.querySelectorAll('.am-bolha-texto')].some((e) => e.textContent === t),
    NOVA);
  await b.respondidas(p);
  assert.deepEqual(await textos(p, '.am-bolha-texto'), ['bora?', NOVA]);
  assert.equal(await p.$$eval('.am-amigo[data-nick="Caio"] .am-nao-lidas', (l) => l.length), 0);
  assert.equal(await p.isHidden('#am-cont-nav'), true);

  // Hidden and shown again, the reload is held; the player opens Duda before it answers.
  await p.evaluate(() => {
    window.segurarCaio = true;
    QUORVEL_APP.trocarAba('jogar');
    QUORVEL_APP.trocarAba('amigos');
  });
  await p.waitForFunction(() => typeof window.soltarCaio === 'function');
  await abrirCom(p, 'Duda');
  await p.evaluate(() => window.soltarCaio());
  await b.respondidas(p);
  assert.deepEqual([await p.textContent('#am-chat-topo .am-nick'), await p.$$eval('.am-bolha', (l) => l.length),
    await p.textContent('.am-oi')], ['Duda', 0, 'Diga oi para Duda. As mensagens ficam guardadas por 90 dias.']);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a message goes once while it is on its way, whatever keys and clicks follow', async () => {
  const p = await abrir();
  await abrirCom(p, 'Caio');
  const enviarBotao = '#am-form-msg button[type="submit"]';
  const GESTOS = [
    ['Enter e um clique em "Enviar"', async () => {
      await p.press('#am-texto', 'Enter');
      await p.click(enviarBotao, { force: true });
    }],
    ['clique duplo em "Enviar"', () => p.dblclick(enviarBotao)],
  ];
  for (const [i, [nome, gesto]] of GESTOS.entries()) {
    await p.fill('#am-texto', 'oi ' + i);
    const segurado = await segurarCaminho('/amigos/enviar');
    await gesto();
    await segurado();
    await b.calma(p);
    assert.equal((await posts('/amigos/enviar')).length, i + 1, nome);
    assert.equal(await b.soltar('amigos', { repassar: true }), 1, nome);
    await p.waitForFunction((n) => document.querySelectorAll('.am-bolha.minha').length === n, i + 1);
    await b.roteiro({ amigos: null });
    // Answered, the emptied box sends nothing more.
    await p.click(enviarBotao);
    await b.calma(p);
    assert.equal((await posts('/amigos/enviar')).length, i + 1, nome);
  }
  assert.deepEqual((await posts('/amigos/enviar')).map((c) => c.texto), ['oi 0', 'oi 1']);
  await p.close();
});

test('a friends action that posts goes once on a double click; the add form says nothing over success', async () => {
  const p = await abrir({ parar: true });
  const linha = (nick, botao) => p.locator('div.am-linha', { hasText: nick })
    .getByRole('button', { name: botao, exact: true });
  const ACOES = [
    { nome: 'Adicionar pelo nick', caminho: '/amigos/pedir', antes: () => p.fill('#am-nick', 'Lara_9'),
      alvo: () => p.locator('#am-form-add button'), aviso: 'Pedido enviado para Lara_9.' },
    { nome: 'Aceitar o pedido de Fabi', caminho: '/amigos/responder', alvo: () => linha('Fabi', 'Aceitar') },
    { nome: 'Cancelar o pedido a Gabi', caminho: '/amigos/remover', alvo: () => linha('Gabi', 'Cancelar') },
    { nome: 'Desbloquear Joca', caminho: '/amigos/bloquear', alvo: () => linha('Joca', 'Desbloquear') },
    { nome: 'Adicionar amigo na faixa de Hugo', caminho: '/amigos/pedir',
      antes: async () => { await p.click('.am-primeira'); await p.waitForSelector('#am-faixa:not([hidden])'); },
      alvo: () => p.locator('#am-faixa').getByRole('button', { name: 'Adicionar amigo' }) },
    { nome: 'Aceitar a conversa de Hugo', caminho: '/amigos/conversa/responder', alvo: () => linha('Hugo', 'Aceitar') },
    { nome: 'Adicionar Kiko no servidor', caminho: '/amigos/pedir',
      antes: async () => {
        await p.click('.am-sub[data-sub="servidor"]');
        await p.waitForSelector('#am-online-lista .am-linha');
      },
      alvo: () => p.locator('#am-online-lista div.am-linha', { hasText: 'Kiko' })
        .getByRole('button', { name: 'Adicionar' }) },
  ];
  for (const a of ACOES) {
    if (a.antes) await a.antes();
    const antes = (await posts(a.caminho)).length;
    const segurado = await segurarCaminho(a.caminho);
    await a.alvo().dblclick();
    await segurado();
    await b.calma(p);
    assert.equal((await posts(a.caminho)).length, antes + 1, a.nome);
    assert.equal(await b.soltar('amigos', { repassar: true }), 1, a.nome);
    await b.roteiro({ amigos: null });
    await b.respondidas(p);
    await b.calma(p);
    assert.equal((await posts(a.caminho)).length, antes + 1, a.nome);
  }

  // The answer lands between the two clicks of a double click: the emptied field's second
  // click says nothing over the success; later, an empty field is told again.
  await p.click('.am-sub[data-sub="amigos"]');
  await p.fill('#am-nick', 'Nina_2');
  await p.click('#am-form-add button');
  await avisoDaLista(p, 'Pedido enviado para Nina_2.');
  await p.click('#am-form-add button');
  await b.calma(p);
  assert.equal(await p.textContent('#am-aviso'), 'Pedido enviado para Nina_2.');
  await p.clock.runFor(1000);
  await p.click('#am-form-add button');
  await avisoDaLista(p, 'Digite um nick de 3 a 16 caracteres.');
  assert.deepEqual((await posts('/amigos/pedir')).map((c) => c.nick), ['Lara_9', 'Hugo', 'Kiko', 'Nina_2']);
  await p.close();
});

test('removing and blocking ask on the page, in Portuguese; "Cancelar" and Escape send nothing', async () => {
  const p = await abrir();
  const dialogos = [];
  p.on('dialog', (d) => { dialogos.push(d.message()); d.dismiss().catch(() => {}); });
  const CASOS = [
    ['Caio', 'Remover', 'Remover Caio dos seus amigos?', '/amigos/remover'],
    ['Duda', 'Bloquear', 'Bloquear Duda? Ele sai dos seus amigos e não consegue mais te adicionar.',
      '/amigos/bloquear'],
  ];
  for (const [nick, rotulo, pergunta, caminho] of CASOS) {
    await abrirCom(p, nick);
    const botao = p.locator('#am-chat-topo').getByRole('button', { name: rotulo, exact: true });
    for (const desistir of [() => p.click('.am-confirmar .am-acao:not(.verm)'), () => p.keyboard.press('Escape')]) {
      await botao.click();
      await p.waitForSelector('.am-confirmar');
      assert.equal(await p.textContent('.am-confirmar-texto'), pergunta);
      assert.deepEqual(await textos(p, '.am-confirmar button'), [rotulo, 'Cancelar']);
      await desistir();
      await p.waitForSelector('.am-confirmar', { state: 'detached' });
    }
    await b.calma(p);
    assert.deepEqual(await posts(caminho), [], rotulo);
    await botao.click();
    if (nick === 'Caio') await b.capturar(p, 'amigos-confirmar-remover');
    await p.click('.am-confirmar .am-acao.verm');
    await p.waitForSelector('#am-chat', { state: 'hidden' });
    assert.deepEqual(await posts(caminho), [{ nick }], rotulo);
  }
  assert.deepEqual(dialogos, []);
  await p.close();
});

test('another tab lets go of the rows and bubbles, not of the pictures; the return draws them again where they ' +
    'were, with the draft, the older pages and what came meanwhile, and asks for no picture again', async () => {
  await b.rede.controle('limpar');
  await b.rede.controle('amigos', { povoar: { amigos: 40, mensagens: 60 } });
  const p = await b.pagina();
  await p.evaluate(() => {
    const [criar, revogar] = [URL.createObjectURL, URL.revokeObjectURL];
    window.blobs = { feitos: [], soltos: [] };
    URL.createObjectURL = (o) => { const u = criar(o); window.blobs.feitos.push(u); return u; };
    URL.revokeObjectURL = (u) => { window.blobs.soltos.push(u); revogar(u); };
  });
  await entrar(p);
  await p.waitForSelector('#am-lista .am-grupo');
  await abrirCom(p, 'Caio');
  await p.click('#am-anteriores');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 61);
  await p.waitForFunction(() => [...document.querySelectorAll('.am-av img')].every((i) => i.complete
      && i.src.startsWith('blob:')));
  await p.fill('#am-texto', 'rascunho para o Caio');
  await rolar(p, 'am-msgs', 300);
  await rolar(p, 'am-lista', 200);
  const vista = () => p.evaluate(() => ({ bolhas: [...document.querySelectorAll('.am-bolha')].map((e) => e.textContent),
    rolagens: ['am-msgs', 'am-lista'].map((id) => document.getElementById(id).scrollTop),
    topo: document.querySelector('#am-chat-topo .am-nick')?.textContent,
    texto: document.getElementById('am-texto').value,
    anteriores: document.getElementById('am-anteriores').hidden }));
  const antes = await vista();
  assert.ok(antes.rolagens.every((y) => y > 0), JSON.stringify(antes.rolagens));
  await b.respondidas(p);

  const fora = async (texto) => {
    const fotos = await p.$$eval('.am-av img', (l) => l.map((i) => i.src));
    assert.ok(fotos.length > 40, String(fotos.length));
    await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
    await b.respondidas(p);
    const l = await p.evaluate((f) => ({ nos: document.querySelectorAll('#am-lista *, #am-online-lista *, ' +
        '#am-bolhas *, #am-chat-topo *').length,
      fotos: document.querySelectorAll('[data-tela="amigos"] img[src^="blob:"]').length,
      soltas: f.filter((u) => window.blobs.soltos.includes(u)),
      texto: document.getElementById('am-texto').value }), fotos);
    assert.deepEqual(l, { nos: 0, fotos: 0, soltas: [], texto });
    return fotos;
  };
  const pedidasDeFoto = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_amigo').length;
  const pedidas = await pedidasDeFoto();
  const fotos = await fora('rascunho para o Caio');
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await b.respondidas(p);
  assert.deepEqual(await vista(), antes);
  await p.waitForFunction(() => [...document.querySelectorAll('.am-av img')].every((i) => i.complete
      && i.src.startsWith('blob:')) && document.querySelectorAll('.am-av img').length > 40);
  // The same blobs, and not one more request: the list the return reloads has the same pictures.
  assert.deepEqual(await p.$$eval('.am-av img', (l) => l.map((i) => i.src)), fotos);
  assert.equal(await pedidasDeFoto(), pedidas);

  // A message that came while away and a send answered while away are drawn at the return.
  await p.press('#am-texto', 'Enter');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 62
      && document.getElementById('am-texto').value === '' && !document.getElementById('am-texto').disabled);
  await b.respondidas(p);
  const segurado = await segurarCaminho('/amigos/enviar');
  await p.fill('#am-texto', 'outra');
  await p.press('#am-texto', 'Enter');
  await segurado();
  await fora('outra');
  await b.rede.controle('amigos', { povoar: { mensagens: 1 } });
  assert.equal(await b.soltar('amigos', { repassar: true }), 1);
  await b.roteiro({ amigos: null });
  await b.respondidas(p);
  assert.equal(await p.$$eval('.am-bolha', (l) => l.length), 0);
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await p.waitForFunction((n) => document.querySelectorAll('.am-bolha').length === n, 64);
  const depois = await vista();
  assert.deepEqual(depois.bolhas.slice(0, 61), antes.bolhas);
  assert.deepEqual(depois.bolhas.slice(61).map((t) => t.replace(/\d\d:\d\d$/, '')),
    ['rascunho para o Caio', 'outra', 'mensagem 0\ncom uma segunda linha']);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a picture stays until the list no longer has it: a friend gone lets its blob go, shown or not, and a new one ' +
    'is asked for once', async () => {
  const p = await abrir();
  const carregadas = () => p.waitForFunction(() => [...document.querySelectorAll('#am-lista .am-av img')]
    .every((i) => i.complete && i.naturalWidth > 0 && i.src.startsWith('blob:')));
  await carregadas();
  await p.evaluate(() => {
    const revogar = URL.revokeObjectURL;
    window.soltos = [];
    URL.revokeObjectURL = (u) => { window.soltos.push(u); revogar(u); };
  });
  const fotoDe = (nick) => p.$eval(`#am-lista .am-amigo[data-nick="${nick}"] .am-av img`, (i) => i.src);
  const [caio, duda, enzo] = [await fotoDe('Caio'), await fotoDe('Duda'), await fotoDe('Enzo')];
  const pedidasDeFoto = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_amigo')
    .map((i) => i.corpo.url);
  const antes = (await pedidasDeFoto()).length;
  // The list's answers without `tirar` and with `novos`, whose pictures the fake API serves.
  const lista = (tirar, novos) => p.evaluate(([tirar, novos]) => QUORVEL_APP.amigos.montar((c, a) =>
    QUORVEL_APP.chamar(c, a).then((r) => {
      if (a.caminho !== '/amigos' || !r.ok) return r;
      const molde = r.amigos[0].avatar;
      r.amigos = r.amigos.filter((j) => !tirar.includes(j.nick))
        .concat(novos.map((nick) => ({ nick, avatar: molde.replace(/[^/]+\.svg$/, nick + '.svg') })));
      return r;
    })), [tirar, novos]);

  await lista(['Duda'], ['Novo']);
  await p.waitForSelector('.am-amigo[data-nick="Novo"] .am-av img');
  await b.respondidas(p);
  await carregadas();
  const novo = await fotoDe('Novo');
  assert.deepEqual(await p.evaluate(() => window.soltos), [duda]);
  assert.deepEqual((await pedidasDeFoto()).slice(antes).map((u) => u.replace(/^.*\//, '')), ['Novo.svg']);
  assert.equal(await fotoDe('Caio'), caio);

  // Hidden, the tab keeps the pictures of the list it holds, and the return asks for none.
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await lista(['Duda', 'Enzo'], ['Novo']);
  await b.respondidas(p);
  assert.deepEqual(await p.evaluate(() => window.soltos), [duda, enzo]);
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await b.respondidas(p);
  await carregadas();
  assert.deepEqual([await fotoDe('Caio'), await fotoDe('Novo')], [caio, novo]);
  assert.equal((await pedidasDeFoto()).length, antes + 1);
  assert.deepEqual(await p.evaluate(() => window.soltos), [duda, enzo]);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a send answered while another tab shows: the conversation left at its end comes back at its end, one ' +
    'scrolled up comes back where it was', async () => {
  await b.rede.controle('limpar');
  await b.rede.controle('amigos', { povoar: { mensagens: 40 } });
  const p = await b.pagina();
  await entrar(p);
  await p.waitForSelector('#am-lista .am-grupo');
  await abrirCom(p, 'Caio');
  await p.waitForFunction(() => document.querySelectorAll('.am-bolha').length === 41);
  for (const [texto, y] of [['no fim', null], ['rolada para cima', 150]]) {
    await rolar(p, 'am-msgs', 150);
    if (y === null) await rolar(p, 'am-msgs', null);
    const segurado = await segurarCaminho('/amigos/enviar');
    await p.fill('#am-texto', texto);
    await p.press('#am-texto', 'Enter');
    await segurado();
    await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
    assert.equal(await b.soltar('amigos', { repassar: true }), 1);
    await b.roteiro({ amigos: null });
    await b.respondidas(p);
    assert.equal(await p.inputValue('#am-texto'), '');
    await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
    const vista = await p.evaluate((t) => {
      const m = document.getElementById('am-msgs');
      const c = m.getBoundingClientRect();
      const bolha = [...document.querySelectorAll('.am-bolha.minha')]
        .find((e) => e.querySelector('.am-bolha-texto').textContent === t).getBoundingClientRect();
      return { y: m.scrollTop, noFim: m.scrollHeight - m.clientHeight - m.scrollTop < 1,
        aVista: bolha.top >= c.top && bolha.bottom <= c.bottom };
    }, texto);
    assert.deepEqual(vista, y === null ? { y: vista.y, noFim: true, aVista: true } : { y, noFim: false, aVista: false },
      texto);
    if (y === null) await b.capturar(p, 'amigos-volta-no-fim');
  }
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('the avatars wait for the friends tab to be shown and come through the launcher as blobs; the ordinary notice ' +
    'keeps off the chat box', async () => {
  await b.rede.controle('limpar');
  const p = await b.pagina();
  await p.evaluate(async () => {
    const r = await QUORVEL_APP.chamar('entrar', { email: 'ana@quorvel.test', senha: 'senha-da-ana' });
    QUORVEL_APP.estado.jogador = r.jogador;
    QUORVEL_APP.abrirAplicativo();
  });
  // The list comes at the sign-in, for the rail's count; the tab's rows and their pictures wait.
  await p.waitForSelector('#am-cont-nav:not([hidden])');
  assert.equal(await p.$$eval('#am-lista .am-av img', (l) => l.length), 0);
  const pedidas = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_amigo').length;
  assert.equal(await pedidas(), 0);
  await p.evaluate(() => QUORVEL_APP.trocarAba('amigos'));
  await p.waitForSelector('#am-lista .am-grupo');
  const n = await p.$$eval('#am-lista .am-av img', (l) => l.length);
  assert.ok(n >= 3, String(n));
  // Every picture decoded from a blob: address; the web view itself fetches none.
  await p.waitForFunction((k) => {
    const l = [...document.querySelectorAll('#am-lista .am-av img')];
    return l.length === k && l.every((i) => i.src.startsWith('blob:') && i.complete && i.naturalWidth > 0);
  }, n);
  // One request and one blob per address.
  assert.equal(await pedidas(), new Set(await p.$$eval('#am-lista .am-av img', (l) => l.map((i) => i.src))).size);

  await abrirCom(p, 'Caio');
  await p.evaluate(() => QUORVEL_APP.aviso('Um aviso qualquer enquanto a conversa está aberta.'));
  const caixa = (sel) => p.$eval(sel, (e) => {
    const r = e.getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  });
  const [a, c] = [await caixa('.aviso-flutuante'), await caixa('#am-form-msg')];
  assert.ok(a[2] <= c[0] || c[2] <= a[0] || a[3] <= c[1] || c[3] <= a[1], `o aviso ${a} cobre a caixa ${c}`);
  assert.ok(a[1] >= 0 && a[3] <= await p.evaluate(() => innerHeight), String(a));
  await b.capturar(p, 'amigos-aviso-longe-da-caixa');
  await p.close();
});
