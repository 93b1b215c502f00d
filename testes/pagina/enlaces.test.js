// Links, the bridge wrapper's byte replies, escaping and the style rules the frame relies on.
'use strict';
const { test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const SITE = 'https://quorvel.com.br';

test('abrirNoSite accepts only plain site paths with a short query', async () => {
  const p = await b.pagina();
  const casos = [
    ['/criar-conta', true],
    ['/painel/perfil', true],
    ['/loja/vips?plano=3&ref=launcher.v1', true],
    ['/a_b-c?x=' + 'a'.repeat(598), true],
    ['/a_b-c?x=' + 'a'.repeat(599), false],
    ['/', true],
    ['', false],
    ['criar-conta', false],
    ['/com espaco', false],
    ['/painel//perfil', false],
    ['//evil.example/x', false],
    ['/painel?', false],
    ['/painel?a=1?b=2', false],
    ['/painel?a=<b>', false],
    ['/painel#topo', false],
    ['/p\u00e1gina', false],
    [null, false],
  ];
  const obtidos = await p.evaluate((cs) => Promise.all(cs.map(([c]) => QUORVEL_APP.abrirNoSite(c))), casos);
  assert.deepEqual(obtidos, casos.map((c) => c[1]));
  const reg = await b.esperarRegistro((r) => r.abertos.length === casos.filter((c) => c[1]).length);
  // Each open is its own request, so they may land in any order.
  assert.deepEqual(reg.abertos.sort(), casos.filter((c) => c[1]).map((c) => SITE + c[0]).sort());
  await p.close();
});

test('abrirNoNavegador opens only the site origin with a clean path', async () => {
  const p = await b.pagina();
  const casos = [
    [SITE, true],
    [SITE + '/', true],
    [SITE + '/comunidade/anuncios?pagina=2#x', true],
    [SITE + '/a"b', false],
    [SITE + "/a'b", false],
    [SITE + '/a b', false],
    [SITE + '/a<b', false],
    [SITE + '/a\\b', false],
    [SITE + '.evil.example/', false],
    ['http://quorvel.com.br/', false],
    ['https://api.quorvel.com.br/', false],
    ['https://example.com/', false],
    ['javascript:alert(1)', false],
  ];
  const obtidos = await p.evaluate((cs) => Promise.all(cs.map(([u]) => QUORVEL_APP.abrirNoNavegador(u))), casos);
  assert.deepEqual(obtidos, casos.map((c) => c[1]));
  const reg = await b.esperarRegistro((r) => r.abertos.length === 3);
  assert.deepEqual(reg.abertos.sort(), casos.filter((c) => c[1]).map((c) => c[0]).sort());
  await p.close();
});

test('an address the desktop does not open answers false and tells the address; one off the site says nothing',
    async () => {
  const p = await b.pagina({ roteiro: { 'casca/abridor/open': {
      rejeitar: 'nenhum aplicativo abre endereços https' } } });
  await p.evaluate(() => {
    window.avisos = [];
    new MutationObserver((ms) => { for (const m of ms) for (const n of m.addedNodes)
      if (n.classList && n.classList.contains('aviso-flutuante')) window.avisos.push(n.textContent); })
      .observe(document.body, { childList: true });
  });
  assert.deepEqual(await p.evaluate(() => Promise.all([QUORVEL_APP.abrirNoNavegador('https://example.com/'),
    QUORVEL_APP.abrirNoSite('/painel//x')])), [false, false]);
  assert.deepEqual(await p.evaluate(() => QUORVEL_APP.abrirNoSite('/painel/seguranca')), false);
  await b.calma(p);
  assert.deepEqual(await p.evaluate(() => window.avisos),
    ['Não consegui abrir o site no navegador. Digite este endereço nele: ' + SITE + '/painel/seguranca']);
  const reg = await b.registro();
  assert.deepEqual(reg.abertos, []);
  await p.close();
});

test('the sign-in links open their site paths and "#" anchors never navigate', async () => {
  const p = await b.pagina();
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await p.click('a[data-site="/criar-conta"]');
  await b.esperarRegistro((r) => r.abertos.length === 1);
  await p.click('a[data-site="/esqueci-senha"]');
  const reg = await b.esperarRegistro((r) => r.abertos.length === 2);
  assert.deepEqual(reg.abertos, [SITE + '/criar-conta', SITE + '/esqueci-senha']);
  assert.equal(new URL(p.url()).hash, '');
  await p.close();
});

test('chamar turns byte replies of the byte commands into ArrayBuffers and leaves the rest', async () => {
  const p = await b.pagina({
    roteiro: {
      skin_atual: { bytes: [137, 80, 78, 71] },
      ler_print: { json: [1, 2, 255] },
      imagem_item: { json: { nao: 'bytes' } },
      listar_prints: { json: [1, 2, 3] },
      salvar_preferencias: { rejeitar: 'memoria_mb: de 1024 a 4096' },
    },
  });
  const r = await p.evaluate(async () => {
    const como = (v) => (v instanceof ArrayBuffer ? ['bytes', [...new Uint8Array(v)]] : ['json', v]);
    const { chamar } = QUORVEL_APP;
    return {
      skin: como(await chamar('skin_atual')),
      print: como(await chamar('ler_print', { nome: 'a.png' })),
      item: como(await chamar('imagem_item', { id: 'x' })),
      lista: como(await chamar('listar_prints')),
      rejeicao: await chamar('salvar_preferencias', { mudanca: {} }).then(() => 'resolveu', (e) => e),
    };
  });
  assert.deepEqual(r, {
    skin: ['bytes', [137, 80, 78, 71]],
    print: ['bytes', [1, 2, 255]],
    item: ['json', { nao: 'bytes' }],
    lista: ['json', [1, 2, 3]],
    rejeicao: 'memoria_mb: de 1024 a 4096',
  });
  const corpos = (await b.registro()).invocacoes.filter((i) => i.comando === 'listar_prints'
      || i.comando === 'ler_print');
  assert.deepEqual(corpos.map((i) => i.corpo), [{ nome: 'a.png' }, {}]);
  await p.close();
});

test('native events reach page listeners until they stop listening', async () => {
  const p = await b.pagina();
  await p.evaluate(async () => {
    window.recebidos = [];
    window.parar = await QUORVEL_APP.ouvir('instalacao', (e) => window.recebidos.push(e));
  });
  await b.emitir('instalacao', { feitos: 1, total: 2 });
  await b.emitir('jogo-fechou', 0);
  await p.waitForFunction(() => window.recebidos.length === 1);
  await p.evaluate(() => window.parar());
  await b.emitir('instalacao', { feitos: 2, total: 2 });
  await b.emitir('marco', null);
  await p.evaluate(() => QUORVEL_APP.ouvir('marco', () => { window.fim = true; }));
  await b.emitir('marco', null);
  await p.waitForFunction(() => window.fim === true);
  assert.deepEqual(await p.evaluate(() => window.recebidos),
      [{ event: 'instalacao', payload: { feitos: 1, total: 2 } }]);
  await p.close();
});

test('esc and placaVip', async () => {
  const p = await b.pagina();
  const r = await p.evaluate(() => ({
    esc: [QUORVEL.esc(`<a href="x">'&'</a>`), QUORVEL.esc(null), QUORVEL.esc(undefined), QUORVEL.esc(0)],
    vip: ['Safira', 'VIP-2 "x" <b>', '', null, '123 !', 'ouro'].map((v) => QUORVEL.placaVip(v)),
  }));
  assert.deepEqual(r.esc, ['&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;', '', '', '0']);
  assert.deepEqual(r.vip, [
    '<span class="pl-vip safira" title="VIP SAFIRA">SAFIRA</span>',
    '<span class="pl-vip vipxb" title="VIP VIPXB">VIPXB</span>',
    '', '', '',
    '<span class="pl-vip ouro" title="VIP OURO">OURO</span>',
  ]);
  await p.close();
});

test('hidden always wins, reduced motion stops transitions, window buttons stay clickable over drag strips',
    async () => {
  const p = await b.pagina();
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'a' };
    QUORVEL_APP.abrirAplicativo();
    // A later rule that sets a display mode must not reveal a hidden screen or stage.
    const s = document.createElement('style');
    s.textContent = '.tela, .vista { display: flex; }';
    document.head.appendChild(s);
  });
  const mostrados = await p.evaluate(() => [...document.querySelectorAll('.vista, .tela')]
    .filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id || e.dataset.tela));
  assert.deepEqual(mostrados, ['v-app', 'jogar']);

  const noTopo = await p.evaluate(() =>
      [...document.querySelectorAll('#v-app .ctrl button, #bt-procurar-atual')].map((el) => {
    const q = el.getBoundingClientRect();
    return document.elementFromPoint(q.left + q.width / 2, q.top + q.height / 2).closest('button') === el;
  }));
  assert.deepEqual(noTopo, [true, true, true, true]);

  const duracao = () => p.$eval('.trilho', (t) => getComputedStyle(t).transitionDuration);
  assert.match(await duracao(), /0\.2s/);
  await p.emulateMedia({ reducedMotion: 'reduce' });
  assert.match(await duracao(), /^0s(, 0s)*$/);
  await p.close();
});

const ABRIR = 'casca/abridor/open';
// The support tab's own requests answer at once, with no network.
const SEM_SUPORTE = { suporte: { json: { ok: false, erro: 'sem_conexao' } } };
// Every control that hands the site an address: on the sign-in stage, the account tab and the
// support tab (its button shows only for an account not yet verified).
const CONTROLES_DO_SITE = [
  { nome: '"Esqueci a senha"', etapa: 'entrar', seletor: 'a[data-site="/esqueci-senha"]', caminho: '/esqueci-senha' },
  { nome: '"Criar no site"', etapa: 'entrar', seletor: 'a[data-site="/criar-conta"]', caminho: '/criar-conta' },
  { nome: '"Editar no site"', aba: 'conta', seletor: '#bt-editar-perfil', caminho: '/painel/perfil' },
  { nome: '"Senha e sessões"', aba: 'conta', seletor: '#bt-conta-seguranca', caminho: '/painel/seguranca' },
  { nome: '"Computadores autorizados"', aba: 'conta', seletor: '#bt-conta-pcs', caminho: '/painel' },
  { nome: '"Abrir o painel no site"', aba: 'suporte', seletor: '#sup-painel-site', caminho: '/painel' },
];
async function irAoControle(p, c) {
  if (c.etapa) await p.evaluate((e) => QUORVEL_APP.irPara(e), c.etapa);
  else await p.evaluate((aba) => {
    if (!QUORVEL_APP.estado.appMontado) {
      QUORVEL_APP.estado.jogador = { nick: 'Corvo', id: 7 };
      QUORVEL_APP.abrirAplicativo();
    }
    QUORVEL_APP.trocarAba(aba);
  }, c.aba);
  // The support tab shows once its scripts ran; its button does nothing before.
  if (c.aba) await p.waitForFunction((aba) => QUORVEL_APP.estado.aba === aba, c.aba);
}

test('a double click on any site control opens its address once; a second later it opens again', async () => {
  const p = await b.pagina({ roteiro: { [ABRIR]: { segurar: true }, ...SEM_SUPORTE } });
  for (const c of CONTROLES_DO_SITE) {
    await irAoControle(p, c);
    const antes = await b.segurados();
    // Two clicks in one task: the first opening is certainly still pending at the second.
    await p.$eval(c.seletor, (e) => { e.click(); e.click(); });
    await b.calma(p);
    assert.equal(await b.segurados(), antes + 1, c.nome);
    // Let through to the bench's opener, which records the address.
    assert.equal(await b.soltar(ABRIR, { repassar: true }), 1, c.nome);
    await b.respondidas(p);
    // The second click of a slower double click lands after the opening: still ignored.
    await p.$eval(c.seletor, (e) => e.click());
    await b.calma(p);
    assert.equal(await b.segurados(), antes, c.nome);
    await p.clock.fastForward(1000);
    await p.$eval(c.seletor, (e) => e.click());
    await b.soltarAoChegar(ABRIR, { repassar: true });
    await b.respondidas(p);
    await p.clock.fastForward(1000);
  }
  await b.respondidas(p);
  const reg = await b.registro();
  assert.deepEqual(reg.abertos, CONTROLES_DO_SITE.flatMap((c) => [SITE + c.caminho, SITE + c.caminho]));
  await p.close();
});

test('with no browser the address stays on screen until closed, can be selected and keeps clear of its control',
    async () => {
  const p = await b.pagina({ roteiro: { [ABRIR]: { rejeitar: 'nenhum aplicativo abre endereços https' },
      ...SEM_SUPORTE } });
  for (const c of CONTROLES_DO_SITE.filter((x) => x.seletor !== '#sup-painel-site')) {
    await irAoControle(p, c);
    const texto = 'Não consegui abrir o site no navegador. Digite este endereço nele: ' + SITE + c.caminho;
    await p.click(c.seletor);
    await p.waitForFunction((t) => [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t),
        texto);
    // Long after an ordinary notice would have gone.
    await p.clock.runFor(60000);
    const aviso = await p.evaluate((sel) => {
      const a = document.querySelector('.aviso-flutuante');
      const r = a.getBoundingClientRect();
      const cobre = (o) => o.width > 0 && r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom;
      const estilo = getComputedStyle(a);
      return { texto: a.textContent, selecao: estilo.userSelect || estilo.webkitUserSelect,
          ponteiro: estilo.pointerEvents,
        cobre: cobre(document.querySelector(sel).getBoundingClientRect()),
        outros: [...document.querySelectorAll('a, button, input')].filter((e) => !a.contains(e)
            && cobre(e.getBoundingClientRect()))
          .map((e) => e.id || e.textContent),
        dentro: r.top >= 0 && r.bottom <= innerHeight };
    }, c.seletor);
    assert.deepEqual(aviso, { texto, selecao: 'text', ponteiro: 'auto', cobre: false, outros: [], dentro: true },
        c.nome);
    // A real selection of the notice gives the address whole.
    const selecionado = await p.evaluate(() => {
      const r = document.createRange();
      r.selectNodeContents(document.querySelector('.aviso-flutuante'));
      getSelection().removeAllRanges();
      getSelection().addRange(r);
      return getSelection().toString();
    });
    assert.ok(selecionado.includes(SITE + c.caminho), c.nome + ': ' + selecionado);
    if (c.caminho === '/criar-conta') await b.capturar(p, 'entrada-endereco-para-digitar');
    await p.click('.aviso-flutuante .aviso-fechar');
    assert.equal(await p.$$eval('.aviso-flutuante', (a) => a.length), 0, c.nome);
  }
  await p.close();
});

test('an opening the desktop never answers gives its control back with the address to type', async () => {
  const p = await b.pagina({ roteiro: { [ABRIR]: { segurar: true }, ...SEM_SUPORTE } });
  const c = CONTROLES_DO_SITE.find((x) => x.seletor === '#bt-editar-perfil');
  await irAoControle(p, c);
  const antes = await b.segurados();
  await p.click(c.seletor);
  await esperarAte('a abertura segurada', async () => (await b.segurados()) === antes + 1);
  const resultado = p.evaluate(() => QUORVEL_APP.abrirNoSite('/painel/seguranca'));
  await esperarAte('a segunda abertura segurada', async () => (await b.segurados()) === antes + 2);
  await p.clock.fastForward(10000);
  assert.equal(await resultado, false);
  const avisos = await p.$$eval('.aviso-fixo', (l) => l.map((a) => a.textContent));
  assert.deepEqual(avisos.sort(), ['/painel/perfil', '/painel/seguranca'].map((x) =>
    'O navegador não respondeu. Se o site não abriu, digite este endereço nele: ' + SITE + x));
  // The control works again.
  await p.click(c.seletor);
  await esperarAte('a nova abertura segurada', async () => (await b.segurados()) === antes + 3);
  await b.soltar(ABRIR, { json: null });
  await p.close();
});

test('a fixed notice stays beside later notices until "✕" or Escape, and moves off what comes under it', async () => {
  const p = await b.pagina();
  await irAoControle(p, { aba: 'jogar' });
  const avisos = () => p.$$eval('.aviso-flutuante', (l) => l.map((a) => {
    const r = a.getBoundingClientRect();
    const caixa = [r.left, r.top, r.right, r.bottom];
    return { texto: a.textContent, fixo: a.classList.contains('aviso-fixo'), caixa };
  }));
  const separados = (l) => l.every((a, i) => l.every((o, j) => i === j ||
    a.caixa[2] <= o.caixa[0] || o.caixa[2] <= a.caixa[0] || a.caixa[3] <= o.caixa[1] || o.caixa[3] <= a.caixa[1]));
  // Through the screens' helper, which hands its options on.
  await p.evaluate(() => {
    QUORVEL.aviso('Digite este endereço: um', { fixo: true });
    QUORVEL_APP.aviso('Primeiro');
    QUORVEL.aviso('Segundo');
  });
  let l = await avisos();
  assert.deepEqual(l.map((a) => [a.texto, a.fixo]), [['Digite este endereço: um', true], ['Segundo', false]]);
  assert.ok(separados(l), JSON.stringify(l));
  await p.clock.runFor(5000);
  assert.deepEqual((await avisos()).map((a) => a.texto), ['Digite este endereço: um']);

  await p.evaluate(() => QUORVEL.aviso('Digite este endereço: dois', { fixo: true }));
  l = await avisos();
  assert.equal(l.length, 2);
  assert.ok(separados(l), JSON.stringify(l));
  // A control drawn where the older one sits: it moves away at the next frame.
  await p.evaluate(() => {
    const a = document.querySelector('.aviso-fixo').getBoundingClientRect();
    const bt = document.createElement('button');
    bt.id = 'embaixo';
    bt.textContent = 'Desbloquear';
    bt.style.cssText = `position:fixed;left:${a.left}px;top:${a.top}px;width:${a.width}px;height:${a.height}px`;
    document.querySelector('#v-app .tela[data-tela="jogar"]').append(bt);
  });
  await p.clock.runFor(100);
  const livre = await p.evaluate(() => {
    const o = document.getElementById('embaixo').getBoundingClientRect();
    return [...document.querySelectorAll('.aviso-fixo')].every((d) => {
      const a = d.getBoundingClientRect();
      return a.right <= o.left || o.right <= a.left || a.bottom <= o.top || o.bottom <= a.top;
    });
  });
  assert.equal(livre, true);
  assert.ok(separados(await avisos()), JSON.stringify(await avisos()));
  await b.capturar(p, 'avisos-fixos-lado-a-lado');

  // Escape closes the newest, "✕" the other.
  await p.keyboard.press('Escape');
  assert.deepEqual((await avisos()).map((a) => a.texto), ['Digite este endereço: um']);
  await p.click('.aviso-fixo .aviso-fechar');
  assert.deepEqual(await avisos(), []);
  await p.close();
});
