// The store tab through the real dispatcher: the catalogue's timing on a fake clock, the four
// categories with and without a catalogue, the cart's limits and notices, "Finalizar no site",
// the address notice that follows the cart, the cart of another account, the price format and
// what the tab lets go of while hidden; screenshots of every view.
'use strict';
const { test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');
const { CATALOGO } = require('../rede-falsa/rotas-loja.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const SITE = 'https://quorvel.com.br';
const MAXIMO = 'No máximo 10 de cada item por compra.';
const GRANDE_DEMAIS = 'O carrinho ficou grande demais para o site. Tire alguns itens e finalize de novo.';
const ABRIR = 'casca/abridor/open';
const FEITO = 'A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.';

// The fake network's catalogue as the native side answers it.
const produtos = (lista) => lista.map((p) => ({ produto: p.produto, categoria: p.categoria, nome: p.nome,
  descricao: p.descricao || null, centavos: Math.round(p.preco * 100) }));
const CATALOGO_OK = { ok: true, aberta: true, produtos: produtos(CATALOGO.produtos) };

async function abrir(catalogo = CATALOGO_OK, opcoes = {}) {
  const p = await b.pagina({ ...opcoes, roteiro: { catalogo_loja: { json: catalogo } } });
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
  });
  // The mount asks for the catalogue; its reply comes before the store's scripts are there.
  await b.esperarRegistro((r) => pedidosDeCatalogo(r) === 1);
  await b.respondidas(p);
  await p.evaluate(() => QUORVEL_APP.trocarAba('loja'));
  // The tab shows once its scripts ran and took the reply that came before them.
  await p.waitForSelector('#v-app .tela[data-tela="loja"]:not([hidden])');
  // Until the catalogue's reply is drawn the cards show the built-in prices.
  await b.respondidas(p);
  return p;
}
const pedidosDeCatalogo = (r) => r.invocacoes.filter((i) => i.comando === 'catalogo_loja').length;
const categoria = async (p, id) => {
  await p.click(`.loja-cat-cartao[data-categoria="${id}"]`);
  await p.waitForSelector('#loja-categoria:not([hidden])');
};
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
  [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);
const carrinho = (p) => p.evaluate(() => ({ itens: QUORVEL_CARRINHO.itens.map((i) => [i.codigo, i.qtd, i.preco]),
  total: QUORVEL_CARRINHO.total(), contagem: QUORVEL_CARRINHO.contagem() }));
// Screenshots once every picture on the page has loaded.
async function capturar(p, nome) {
  await p.waitForFunction(() => [...document.images].every((i) => i.complete));
  await b.capturar(p, nome);
}
const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));

test('the catalogue is asked at the mount and then at most once a minute from the request; a refusal asks again',
    async () => {
  const p = await abrir({ ok: false, erro: 'sem_conexao' });
  // The mount's reply was refused: the store's first showing asks again.
  const ate = (n) => b.esperarRegistro((r) => pedidosDeCatalogo(r) === n);
  await ate(2);
  // The refusal keeps the fallback showcase.
  await categoria(p, 'creditos');
  assert.equal(await p.textContent('.loja-banner'),
    'Sem conexão com a loja: os preços podem estar desatualizados. A compra é sempre no site, com PIX ou cartão.');
  assert.equal((await textos(p, '.loja-item .li-preco s')).length, 6);
  await capturar(p, 'loja-creditos-sem-catalogo');

  const trocar = () => p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('loja'); });
  await p.waitForFunction(() => QUORVEL_APP.estado.catalogoEm === undefined);
  await trocar();
  await ate(3);
  await p.waitForFunction(() => QUORVEL_APP.estado.catalogoEm === undefined);
  await b.roteiro({ catalogo_loja: { json: CATALOGO_OK } });
  await trocar();
  await ate(4);
  // The open category is redrawn in place with the catalogue.
  await p.waitForFunction(() => document.querySelector('.loja-banner').textContent.startsWith('Monte o carrinho'));
  assert.equal(await p.textContent('#loja-titulo'), 'Créditos');
  const inicio = await p.evaluate(() => QUORVEL_APP.estado.catalogoEm);
  // From here only fake time passes: on a loaded machine real time would add to it. The pause
  // point is ahead of the flowing clock (a point it already passed cannot be paused at).
  await p.clock.pauseAt(inicio + 30000);
  await p.clock.fastForward(29000);
  await trocar();
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.catalogoEm), inicio);
  await p.clock.fastForward(1000);
  await trocar();
  await ate(5);
  assert.ok(await p.evaluate(() => QUORVEL_APP.estado.catalogoEm) >= inicio + 60000);
  assert.equal(pedidosDeCatalogo(await b.registro()), 5);
  await p.close();
});

test('the four categories with the catalogue and without it', async () => {
  const p = await abrir();
  assert.deepEqual(await textos(p, '.loja-cat-cartao .lcc-topo b'), ['VIPs', 'Créditos', 'Boosters', 'Extras']);
  await capturar(p, 'loja-grade');

  await categoria(p, 'vips');
  assert.deepEqual(await textos(p, '.loja-planos .lp-nome'),
      ['VIP Esmeralda', 'VIP Safira', 'VIP Ametista', 'VIP Topázio']);
  assert.equal(await p.textContent('.loja-plano.recomendado .pilula-rec'), 'Recomendado');
  assert.equal(await p.textContent('.loja-plano.recomendado .lp-nome'), 'VIP Ametista');
  assert.equal(await p.textContent('.loja-pacote h3'), 'VIP Ametista');
  assert.equal(await p.textContent('.loja-plano.largo .lp-nome'), 'VIP Turquesa');
  assert.equal(await p.textContent('.loja-pacote .pac-preco'), 'R$ 49,90');
  assert.equal(await p.$$eval('.loja-tabela tbody tr', (r) => r.length), 35);
  assert.equal(await p.$$eval('.loja-tabela thead th', (r) => r.length), 6);
  await capturar(p, 'loja-vips');
  // A plan card replaces the package and is marked pressed.
  await p.click('.loja-plano.largo');
  assert.equal(await p.textContent('.loja-pacote h3'), 'VIP Turquesa');
  assert.deepEqual(await textos(p, '.loja-pacote h4'), ['Na ativação', 'Benefícios', 'Kit diário, a cada 24 h']);
  assert.equal(await p.getAttribute('.loja-plano.largo', 'aria-pressed'), 'true');
  await p.evaluate(() => document.querySelector('#loja-pacote').scrollIntoView());
  await capturar(p, 'loja-vips-pacote');
  await p.evaluate(() => document.querySelector('.loja-tabela').scrollIntoView());
  await capturar(p, 'loja-vips-tabela');

  await p.click('#loja-voltar');
  await categoria(p, 'creditos');
  assert.deepEqual(await textos(p, '.loja-item .li-preco b'),
    ['R$ 4,90', 'R$ 9,90', 'R$ 19,90', 'R$ 37,90', 'R$ 69,90', 'R$ 1.849,90']);
  assert.deepEqual(await p.$$eval('.loja-item .li-arte img', (is) => is.map((i) => i.getAttribute('src'))),
    [1, 2, 3, 4, 5, 6].map((k) => `assets/creditos-${k}.png`));
  await capturar(p, 'loja-creditos');

  await p.click('#loja-voltar');
  await categoria(p, 'boosters');
  assert.equal(await p.$$eval('.loja-item', (r) => r.length), 6);
  assert.deepEqual(await textos(p, '.loja-item button:disabled'), ['Indisponível']);
  await capturar(p, 'loja-boosters');

  await p.click('#loja-voltar');
  await categoria(p, 'extras');
  assert.deepEqual(await textos(p, '.loja-item button'), Array(6).fill('Em breve'));
  assert.ok((await p.textContent('.loja-banner')).startsWith('Os extras entram à venda'));
  await capturar(p, 'loja-extras');
  await p.close();
});

test('another tab lets go of the cards and the open category; the return draws them again with the plan and the ' +
    'scroll', async () => {
  const p = await abrir();
  await categoria(p, 'vips');
  await p.click('.loja-plano.largo');
  // The tab keeps the scroll its scroll events report, and the page fires them at its next frame,
  // which a loaded machine can leave for after the next step: the case goes on once it has.
  await p.evaluate(() => new Promise((ok) => {
    const corpo = document.getElementById('loja-corpo');
    corpo.addEventListener('scroll', ok, { once: true });
    corpo.scrollTop = 400;
  }));
  await p.waitForFunction(() => document.getElementById('loja-corpo').scrollTop === 400);
  const vista = () => p.evaluate(() => ({ corpo: document.getElementById('loja-corpo').innerHTML,
    grade: document.getElementById('loja-grade').innerHTML, rolagem: document.getElementById('loja-corpo').scrollTop,
    titulo: document.getElementById('loja-titulo').textContent }));
  const antes = await vista();
  for (let volta = 0; volta < 2; volta++) {
    await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
    await b.respondidas(p);
    assert.equal(await p.$$eval('[data-tela="loja"] #loja-grade *, [data-tela="loja"] #loja-corpo *',
      (l) => l.length), 0);
    await p.evaluate(() => QUORVEL_APP.trocarAba('loja'));
    await b.respondidas(p);
    assert.deepEqual(await vista(), antes);
  }
  assert.equal(await p.textContent('.loja-pacote h3'), 'VIP Turquesa');
  // Back to the cards: they work as before.
  await p.click('#loja-voltar');
  await categoria(p, 'creditos');
  assert.equal(await p.$$eval('.loja-item', (r) => r.length), 6);
  await p.close();
});

test('without a catalogue: fallback prices, "Preço em breve" and purchases on the site', async () => {
  const p = await abrir({ ok: false, erro: 'erro_interno' });
  await categoria(p, 'boosters');
  assert.deepEqual(await textos(p, '.loja-item .li-selo'), Array(6).fill('-30%'));
  assert.equal(await p.textContent('.loja-item .li-preco'), 'R$ 4,99R$ 3,49');
  await capturar(p, 'loja-boosters-sem-catalogo');
  await p.click('.loja-item button[data-acao="site"]');
  await esperarAviso(p, 'A loja abriu no seu navegador. O pagamento é no site, com PIX ou cartão.');
  await b.esperarRegistro((r) => r.abertos.includes(SITE + '/loja/boosters'));
  await p.click('#loja-voltar');
  await categoria(p, 'vips');
  assert.deepEqual(await textos(p, '.loja-plano .lp-preco'), Array(5).fill('Preço em breve'));
  assert.equal(await p.textContent('.loja-pacote button'), 'Comprar no site ↗');
  await capturar(p, 'loja-vips-sem-catalogo');
  // A catalogue whose shop is closed says so.
  await b.roteiro({ catalogo_loja: { json: { ...CATALOGO_OK, aberta: false } } });
  await p.evaluate(() => QUORVEL_APP.carregarCatalogo());
  await p.waitForFunction(() => document.querySelector('.loja-banner')
      .textContent.startsWith('A loja do site ainda não'));
  await p.close();
});

test('the cart: 10 of each, 20 different items, the steppers and its notices', async () => {
  const p = await abrir();
  await categoria(p, 'vips');
  for (let i = 1; i <= 10; i++) {
    await p.click('.loja-pacote button[data-acao="adicionar"]');
    await esperarAviso(p, '“VIP Ametista” foi para o carrinho.');
  }
  assert.deepEqual((await carrinho(p)).itens, [['vip_ametista', 10, 4990]]);
  await p.click('.loja-pacote button[data-acao="adicionar"]');
  await esperarAviso(p, MAXIMO);
  assert.equal((await carrinho(p)).contagem, 10);
  // Nineteen more different items fill the cart; the twenty-first is refused the same way.
  assert.deepEqual(await p.evaluate(() => Array.from({ length: 19 },
      (_, i) => QUORVEL_CARRINHO.adicionar('item_' + i, 'Item ' + i, 100, ''))),
    Array(19).fill(true));
  await p.click('#loja-voltar');
  await categoria(p, 'creditos');
  await p.click('.loja-item button[data-acao="adicionar"]');
  await esperarAviso(p, MAXIMO);
  assert.equal((await carrinho(p)).itens.length, 20);
  assert.deepEqual(await p.evaluate(() => [QUORVEL_CARRINHO.adicionar('Maiuscula', 'x', 1, ''),
    QUORVEL_CARRINHO.adicionar('a'.repeat(41), 'x', 1, ''), QUORVEL_CARRINHO.adicionar('zero', 'x', 0, '')]),
        [false, false, false]);

  // The panel: steppers, "+" disabled at 10, "−" to 0 removes the item.
  await p.evaluate(() => { QUORVEL_CARRINHO.limpar(); QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990,
      'assets/plano-ametista.png'); });
  assert.equal(await p.textContent('#carrinho-conta'), '1');
  await p.click('#carrinho-pilula');
  await p.waitForSelector('#carrinho-painel:not([hidden])');
  for (let i = 0; i < 9; i++) await p.click('.car-item [data-passo="1"]');
  assert.equal(await p.isDisabled('.car-item [data-passo="1"]'), true);
  assert.equal(await p.textContent('#carrinho-total'), 'R$ 499,00');
  assert.equal(await p.textContent('.car-item small'), 'R$ 49,90 cada');
  await capturar(p, 'loja-carrinho');
  for (let i = 0; i < 10; i++) await p.click('.car-item [data-passo="-1"]');
  assert.equal((await carrinho(p)).itens.length, 0);
  assert.equal(await p.isVisible('#carrinho-vazio'), true);
  assert.equal(await p.isDisabled('#carrinho-finalizar'), true);
  await capturar(p, 'loja-carrinho-vazio');
  await p.click('#carrinho-veu', { position: { x: 40, y: 300 } });
  assert.equal(await p.isHidden('#carrinho-painel'), true);
  assert.equal(await p.textContent('#carrinho-valor'), 'vazio');
  await p.close();
});

test('"Finalizar no site" opens the site cart and empties it; a path over the limit keeps the items', async () => {
  const p = await abrir();
  await categoria(p, 'vips');
  await p.click('.loja-pacote button[data-acao="adicionar"]');
  await p.click('.loja-pacote button[data-acao="adicionar"]');
  await p.click('#loja-voltar');
  await categoria(p, 'creditos');
  await p.click('.loja-item button[data-acao="adicionar"]');
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p,
      '3 itens · R$ 104,70. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.');
  await b.esperarRegistro((r) => r.abertos.includes(SITE + '/loja?carrinho=vip_ametista.2,creditos_500.1'));
  assert.equal((await carrinho(p)).itens.length, 0);
  assert.equal(await p.isHidden('#carrinho-painel'), true);

  // Twenty items of 40-character codes make a query far over 600 characters.
  await p.evaluate(() => { for (let i = 0; i < 20; i++) QUORVEL_CARRINHO.adicionar(String(i).padStart(2, '0')
      + 'x'.repeat(38), 'Longo', 100, ''); });
  const abertos = (await b.registro()).abertos.length;
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p, GRANDE_DEMAIS);
  assert.equal(await p.isHidden('#carrinho-painel'), true);
  assert.equal((await carrinho(p)).itens.length, 20);
  // One item opens: the earlier refusal made no request of its own.
  await p.evaluate(() => { QUORVEL_CARRINHO.limpar(); QUORVEL_CARRINHO.adicionar('booster_xp_1h', 'XP', 349, ''); });
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p,
      '1 item · R$ 3,49. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.');
  const r = await b.esperarRegistro((x) => x.abertos.length === abertos + 1);
  assert.equal(r.abertos.at(-1), SITE + '/loja?carrinho=booster_xp_1h.1');
  await p.close();
});

test('"Finalizar no site" empties the cart only once the browser opened: refused, it keeps the cart; answered late, ' +
    'it keeps what came meanwhile', async () => {
  const ABRIR = 'casca/abridor/open';
  const p = await abrir();
  await b.roteiro({ [ABRIR]: { rejeitar: 'nenhum aplicativo abre endereços https' } });
  await p.evaluate(() => {
    QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990, '');
    QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990, '');
    QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
  });
  const antes = await carrinho(p);
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p, 'Não consegui abrir o site no navegador. Digite este endereço nele: ' +
    SITE + '/loja?carrinho=vip_ametista.2,creditos_500.1');
  assert.deepEqual(await carrinho(p), antes);
  assert.equal(await p.isHidden('#carrinho-painel'), true);
  assert.equal(await p.isDisabled('#carrinho-finalizar'), false);
  assert.deepEqual((await b.registro()).abertos, []);

  // Held by the desktop: the button waits, the player goes on adding; the answer takes out
  // only what was sent.
  await b.roteiro({ [ABRIR]: { segurar: true } });
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await p.click('#carrinho-pilula');
  assert.equal(await p.isDisabled('#carrinho-finalizar'), true);
  await p.evaluate(() => {
    QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
    QUORVEL_CARRINHO.adicionar('booster_xp_1h', 'XP', 349, '');
  });
  await b.soltarAoChegar(ABRIR, { json: null });
  await esperarAviso(p,
      '3 itens · R$ 104,70. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.');
  assert.deepEqual((await carrinho(p)).itens, [['creditos_500', 1, 490], ['booster_xp_1h', 1, 349]]);
  assert.equal(await p.isDisabled('#carrinho-finalizar'), false);
  await capturar(p, 'loja-carrinho-depois-do-site');
  await p.close();
});

test('the notice of the address to type follows the cart: a changed cart is told with its address, an emptied one ' +
    'or one sent since takes the notice away', async () => {
  const p = await abrir();
  await b.roteiro({ [ABRIR]: { rejeitar: 'nenhum aplicativo abre endereços https' } });
  await p.evaluate(() => {
    QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990, '');
    QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
  });
  const NAO_ABRIU = 'Não consegui abrir o site no navegador. Digite este endereço nele: ' + SITE;
  const fixos = () => textos(p, '.aviso-fixo');
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p, NAO_ABRIU + '/loja?carrinho=vip_ametista.1,creditos_500.1');
  const CASOS = [
    ['a third item', () => QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, ''),
      [NAO_ABRIU + '/loja?carrinho=vip_ametista.1,creditos_500.2']],
    ['a line taken out', () => QUORVEL_CARRINHO.conferir((c) => (c === 'creditos_500'
        ? { nome: '500 créditos', centavos: 490 } : null)), [NAO_ABRIU + '/loja?carrinho=creditos_500.2']],
    ['"Esvaziar carrinho"', () => document.getElementById('carrinho-esvaziar').click(), []],
  ];
  for (const [nome, mudar, esperado] of CASOS) {
    await p.evaluate(`(${mudar})()`);
    assert.deepEqual(await fixos(), esperado, nome);
  }

  // A finalize that opens takes away the address of the one that did not.
  await p.evaluate(() => QUORVEL_CARRINHO.adicionar('booster_xp_1h', 'XP', 349, ''));
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p, NAO_ABRIU + '/loja?carrinho=booster_xp_1h.1');
  await b.roteiro({ [ABRIR]: null });
  await p.evaluate(() => QUORVEL_CARRINHO.adicionar('booster_xp_1h', 'XP', 349, ''));
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAviso(p, '2 itens · R$ 6,98. ' + FEITO);
  assert.deepEqual(await fixos(), []);
  await p.close();
});

test('the cart is the account\'s: another account signing in finds it empty, the same one signing in again keeps it',
    async () => {
  for (const [quem, esperado] of [['Corvo', { itens: 2, pilula: 'R$ 54,80', selo: '2', finalizar: true }],
    ['Elisa', { itens: 0, pilula: 'vazio', selo: '0', finalizar: false }]]) {
    const p = await abrir();
    await p.evaluate(() => {
      QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990, '');
      QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
      QUORVEL_APP.irPara('entrar');
    });
    // The session ended; the next sign-in mounts the application again and shows Jogar.
    await p.evaluate((nick) => {
      QUORVEL_APP.estado.jogador = { nick };
      QUORVEL_APP.abrirAplicativo();
      QUORVEL_APP.trocarAba('loja');
    }, quem);
    await p.waitForSelector('#v-app .tela[data-tela="loja"]:not([hidden])');
    const visto = await p.evaluate(() => ({ itens: QUORVEL_CARRINHO.itens.length,
      pilula: document.getElementById('carrinho-valor').textContent,
      selo: document.getElementById('carrinho-conta').textContent,
      finalizar: !document.getElementById('carrinho-finalizar').disabled }));
    assert.deepEqual(visto, esperado, quem);
    if (quem === 'Elisa') await capturar(p, 'loja-carrinho-de-outra-conta');
    await p.close();
  }
});

test('a new catalogue updates the cart: products that left go, prices follow', async () => {
  const p = await abrir();
  await p.evaluate(() => {
    QUORVEL_CARRINHO.adicionar('vip_safira', 'VIP Safira', 3490, '');
    QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
    QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
  });
  assert.equal((await carrinho(p)).total, 3490 + 980);
  const novo = { ok: true, aberta: true, produtos: CATALOGO_OK.produtos.filter((x) => x.produto !== 'vip_safira')
    .map((x) => (x.produto === 'creditos_500' ? { ...x, centavos: 590, nome: '500 créditos+' } : x)) };
  await b.roteiro({ catalogo_loja: { json: novo } });
  await p.clock.fastForward(60000);
  await p.evaluate(() => QUORVEL_APP.trocarAba('loja'));
  await p.waitForFunction(() => QUORVEL_CARRINHO.itens.length === 1);
  assert.deepEqual(await carrinho(p), { itens: [['creditos_500', 2, 590]], total: 1180, contagem: 2 });
  assert.equal(await p.textContent('#carrinho-valor'), 'R$ 11,80');
  await p.close();
});

test('prices in reais, and catalogue texts shown as text', async () => {
  const p = await abrir({ ok: true, aberta: true, produtos: [
    { produto: 'creditos_500', categoria: 'creditos', nome: '<img src=x onerror=alert(1)>', descricao: null,
        centavos: 100000 },
    { produto: 'vip_safira', categoria: 'vip', nome: 'VIP "Safira"', descricao: null, centavos: 5 },
    { produto: 'sem_preco', categoria: 'creditos', nome: 'Zero', descricao: null, centavos: 0 },
  ] });
  assert.deepEqual(await p.evaluate(() => [100000, 5, 184990, 0, 99, 123456789].map(QUORVEL_CARRINHO.paraReais)),
    ['1.000,00', '0,05', '1.849,90', '0,00', '0,99', '1.234.567,89']);
  await categoria(p, 'creditos');
  assert.deepEqual(await textos(p, '.loja-item .li-nome'), ['<img src=x onerror=alert(1)>']);
  assert.equal(await p.$$eval('.loja-item .li-arte img', (is) => is.length), 1);
  assert.equal(await p.textContent('.loja-item .li-preco'), 'R$ 1.000,00');
  await p.click('.loja-item button[data-acao="adicionar"]');
  await esperarAviso(p, '“<img src=x onerror=alert(1)>” foi para o carrinho.');
  await p.click('#loja-voltar');
  await categoria(p, 'vips');
  assert.equal(await p.textContent('.loja-plano[data-plano="safira"] .lp-preco'), 'R$ 0,05');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a booster card keeps its own name and takes only its price from the catalogue; the cart names it as the ' +
    'catalogue does', async () => {
  const renomeado = CATALOGO_OK.produtos.map((x) => (x.produto === 'booster_xp_1h'
      ? { ...x, nome: 'Outro nome do catálogo', centavos: 299 } : x));
  const p = await abrir({ ...CATALOGO_OK, produtos: renomeado });
  await categoria(p, 'boosters');
  const cartao = p.locator('.loja-item').first();
  assert.equal(await cartao.locator('.li-nome').textContent(), 'XP em dobro · 1 h');
  assert.equal(await cartao.locator('.li-preco').textContent(), 'R$ 2,99');
  // The cart names it as the catalogue does, like every product.
  await cartao.locator('button[data-acao="adicionar"]').click();
  await esperarAviso(p, '“Outro nome do catálogo” foi para o carrinho.');
  assert.deepEqual((await carrinho(p)).itens, [['booster_xp_1h', 1, 299]]);
  await p.close();
});

test('a cart whose query is 600 characters opens; one of 601 tells the player and keeps its items', async () => {
  const p = await abrir();
  // Fourteen items of one unit: "carrinho=" and their codes, ".1" and commas make 50 + the codes' length.
  const codigos = (total) => Array.from({ length: 14 },
      (_, i) => String(i).padStart(2, '0') + 'x'.repeat(i < 13 ? 38 : total - 50 - 13 * 40 - 2));
  for (const [tamanho, abre] of [[600, true], [601, false]]) {
    const lista = codigos(tamanho);
    assert.equal(('carrinho=' + lista.map((c) => c + '.1').join(',')).length, tamanho);
    await p.evaluate((cs) => { QUORVEL_CARRINHO.limpar();
        for (const c of cs) QUORVEL_CARRINHO.adicionar(c, 'Longo', 100, ''); }, lista);
    const abertos = (await b.registro()).abertos.length;
    await p.click('#carrinho-pilula');
    await p.click('#carrinho-finalizar');
    if (abre) {
      await esperarAviso(p, '14 itens · R$ 14,00. ' + FEITO);
      const r = await b.esperarRegistro((x) => x.abertos.length === abertos + 1);
      assert.equal(r.abertos.at(-1), SITE + '/loja?carrinho=' + lista.map((c) => c + '.1').join(','));
      assert.equal((await carrinho(p)).itens.length, 0);
    } else {
      await esperarAviso(p, GRANDE_DEMAIS);
      await b.calma(p);
      assert.equal((await b.registro()).abertos.length, abertos);
      assert.deepEqual((await carrinho(p)).itens.map((i) => i[0]), lista);
      assert.equal(await p.isDisabled('#carrinho-finalizar'), false);
    }
  }
  await p.close();
});

test('while the browser opens, lines emptied and filled again keep their new units; only what was sent leaves',
    async () => {
  const linha = (codigo) => `.car-item[data-codigo="${codigo}"]`;
  const safira = (p) => p.evaluate(() => QUORVEL_CARRINHO.adicionar('vip_safira', 'VIP Safira', 3490, ''));
  const casos = [
    { nome: '"Esvaziar carrinho", then one added', fica: [['vip_safira', 1, 3490]],
      async mexer(p) { await p.click('#carrinho-esvaziar'); await safira(p); } },
    { nome: '"−" down to 0, then one added', fica: [['vip_safira', 1, 3490]],
      async mexer(p) { for (let i = 0; i < 3; i++) await p.click(`${linha('vip_safira')} [data-passo="-1"]`);
          await safira(p); } },
    { nome: '"+" twice on a line that was sent', fica: [['vip_safira', 2, 3490]],
      async mexer(p) { for (let i = 0; i < 2; i++) await p.click(`${linha('vip_safira')} [data-passo="1"]`); } },
    { nome: 'the other line emptied and filled again', fica: [['creditos_500', 1, 490]],
      async mexer(p) {
        await p.click(`${linha('creditos_500')} [data-passo="-1"]`);
        await p.evaluate(() => QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, ''));
      } },
  ];
  for (const c of casos) {
    const p = await abrir();
    await b.roteiro({ [ABRIR]: { segurar: true } });
    await p.evaluate(() => {
      for (let i = 0; i < 3; i++) QUORVEL_CARRINHO.adicionar('vip_safira', 'VIP Safira', 3490, '');
      QUORVEL_CARRINHO.adicionar('creditos_500', '500 créditos', 490, '');
    });
    await p.click('#carrinho-pilula');
    await p.click('#carrinho-finalizar');
    await p.click('#carrinho-pilula');
    await c.mexer(p);
    await b.soltarAoChegar(ABRIR, { repassar: true });
    await esperarAviso(p, '4 itens · R$ 109,60. ' + FEITO);
    assert.deepEqual((await b.registro()).abertos, [SITE + '/loja?carrinho=vip_safira.3,creditos_500.1'], c.nome);
    assert.deepEqual((await carrinho(p)).itens, c.fica, c.nome);
    await p.close();
  }
});

test('a double click on "Comprar no site" opens the category once and says so once', async () => {
  const p = await abrir({ ok: false, erro: 'erro_interno' });
  await categoria(p, 'boosters');
  await b.roteiro({ [ABRIR]: { segurar: true } });
  await p.evaluate(() => {
    window.avisos = [];
    new MutationObserver((ms) => { for (const m of ms) for (const n of m.addedNodes)
      if (n.classList && n.classList.contains('aviso-flutuante')) window.avisos.push(n.textContent); })
      .observe(document.body, { childList: true });
  });
  await p.dblclick('.loja-item button[data-acao="site"]');
  await b.calma(p);
  assert.equal(await b.soltar(ABRIR, { repassar: true }), 1);
  await esperarAviso(p, 'A loja abriu no seu navegador. O pagamento é no site, com PIX ou cartão.');
  await b.respondidas(p);
  assert.deepEqual(await p.evaluate(() => window.avisos),
      ['A loja abriu no seu navegador. O pagamento é no site, com PIX ou cartão.']);
  assert.deepEqual((await b.registro()).abertos, [SITE + '/loja/boosters']);
  await p.close();
});

test('Escape closes the cart panel; an opening never answered gives "Finalizar no site" back, cart kept', async () => {
  const ABRIR = 'casca/abridor/open';
  const p = await abrir();
  await p.evaluate(() => QUORVEL_CARRINHO.adicionar('vip_ametista', 'VIP Ametista', 4990, ''));
  const antes = await carrinho(p);
  await p.click('#carrinho-pilula');
  await p.waitForSelector('#carrinho-painel:not([hidden])');
  await p.keyboard.press('Escape');
  assert.equal(await p.isHidden('#carrinho-painel'), true);
  assert.equal(await p.getAttribute('#carrinho-pilula', 'aria-expanded'), 'false');

  await b.roteiro({ [ABRIR]: { segurar: true } });
  const segurados = await b.segurados();
  await p.click('#carrinho-pilula');
  await p.click('#carrinho-finalizar');
  await esperarAte('a abertura segurada', async () => (await b.segurados()) === segurados + 1);
  await p.click('#carrinho-pilula');
  assert.equal(await p.isDisabled('#carrinho-finalizar'), true);
  await p.clock.fastForward(10000);
  await esperarAviso(p, 'O navegador não respondeu. Se o site não abriu, digite este endereço nele: ' +
    SITE + '/loja?carrinho=vip_ametista.1');
  assert.equal(await p.isDisabled('#carrinho-finalizar'), false);
  assert.deepEqual(await carrinho(p), antes);
  await b.soltar(ABRIR, { json: null });
  await p.close();
});
