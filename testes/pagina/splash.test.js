// The splash stage: its look, install progress, the outcome texts and waits, the repair, and the
// sign-in made ready behind it.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

async function relogioParado(p) {
  // The pause lies well after the install, so a slow machine never finds it already past.
  await p.clock.install({ time: 0 });
  await p.clock.pauseAt(10_000);
}

const soltarInstalacao = (resposta) => b.soltarAoChegar('preparar_cliente', resposta);

const chamadasDeInstalar = async () => (await b.registro()).invocacoes.filter((i) =>
    i.comando === 'preparar_cliente').length;

// Emits a progress event and waits until the page's own listener has it, so whatever the page
// does with it has happened.
async function emitirInstalacao(p, payload) {
  const antes = await p.evaluate(() => window.__recebidos || 0);
  await b.emitir('instalacao', payload);
  await p.waitForFunction((n) => (window.__recebidos || 0) > n, antes);
}

async function contarRecebidos(p) {
  await p.evaluate(() => window.__CASCA__.ouvir('instalacao',
      () => { window.__recebidos = (window.__recebidos || 0) + 1; }));
}

const splash = (p) => p.evaluate(() => ({
  barra: document.getElementById('barra-prog').style.width,
  txt: document.getElementById('splash-txt').textContent,
  num: document.getElementById('splash-num').textContent,
  conferidos: QUORVEL_APP.estado.conferidos,
  total: QUORVEL_APP.estado.total,
}));

// The page on a stopped clock, moved on to the splash with its install call held.
async function paginaNoSplash() {
  const p = await b.pagina({ tamanho: { width: 460, height: 300 }, antes: relogioParado, semEsperar: true });
  await contarRecebidos(p);
  await b.passarDaAtualizacao(p);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'preparar_cliente'));
  return p;
}

test('the splash has its look and starting texts', async () => {
  const p = await paginaNoSplash();
  const olhar = await p.evaluate(() => {
    const s = (sel) => getComputedStyle(document.querySelector(sel));
    const splash = s('.splash');
    return {
      inicio: [document.getElementById('splash-txt').textContent, document.getElementById('splash-num').textContent],
      arrastar: document.querySelector('.splash').hasAttribute('data-casca-arrastar'),
      frame: [splash.justifyContent, splash.padding, splash.rowGap, splash.color, splash.backgroundPosition],
      marca: [document.querySelector('.korrin-marca').getAttribute('aria-label'), s('.korrin-marca b').fontSize,
        s('.korrin-marca b').color, s('.korrin-marca span').fontSize, s('.korrin-marca span').color],
      barra: [s('.barra').height, s('.barra').backgroundColor,
          document.getElementById('barra-prog').getBoundingClientRect().width],
      est: [s('.est').fontSize, s('.est').color, s('.splash-num').fontVariantNumeric],
    };
  });
  assert.deepEqual(olhar, {
    inicio: ['Conferindo arquivos do cliente', ''],
    arrastar: true,
    frame: ['flex-end', '0px 30px 22px', '12px', 'rgb(250, 250, 250)', '50% 34%'],
    marca: ['Korrin Anti-Cheat', '40px', 'rgb(255, 255, 255)', '13px', 'rgb(255, 59, 66)'],
    barra: ['3px', 'rgba(255, 255, 255, 0.18)', 0],
    est: ['12px', 'rgb(156, 156, 160)', 'tabular-nums'],
  });
  await p.close();
});

test('progress events drive the bar, the text and the count; late ones are not shown', async () => {
  const p = await paginaNoSplash();
  const passos = [
    [{ etapa: 'Buscando a versão 1.5.2', feitos: 0, total: 0, baixado_mb: 0 },
      { barra: '0%', txt: 'Buscando a versão 1.5.2', num: '', conferidos: 0, total: 214 }],
    [{ etapa: '', feitos: 96, total: 950, baixado_mb: 0 },
      { barra: '10%', txt: 'Conferindo arquivos do cliente', num: '96/950', conferidos: 96, total: 950 }],
    [{ etapa: 'Baixando arquivos', feitos: 475, total: 950, baixado_mb: 0.05 },
      { barra: '50%', txt: 'Baixando arquivos', num: '475/950', conferidos: 475, total: 950 }],
    [{ etapa: 'Baixando arquivos', feitos: 617, total: 950, baixado_mb: 12.46 },
      { barra: '65%', txt: 'Baixando arquivos', num: '12.5 MB · 617/950', conferidos: 617, total: 950 }],
  ];
  for (const [payload, esperado] of passos) {
    await emitirInstalacao(p, payload);
    assert.deepEqual(await splash(p), esperado, JSON.stringify(payload));
  }
  await b.capturar(p, 'splash-baixando');

  await soltarInstalacao({ json: { ok: true, erro: null, baixados: 12, total: 950, java_proprio: true } });
  await p.waitForFunction(() => document.getElementById('splash-txt').textContent === 'Cliente instalado');
  await emitirInstalacao(p, { etapa: 'atrasado', feitos: 3, total: 950, baixado_mb: 1 });
  assert.deepEqual(await splash(p), { barra: '100%', txt: 'Cliente instalado', num: '950/950', conferidos: 950,
      total: 950 });
  await p.close();
});

test('the outcome sets its text, the client state and the wait before the sign-in', async () => {
  const casos = [
    { nome: 'instalado', resposta: { json: { ok: true, erro: null, baixados: 37, total: 950, java_proprio: true } },
      txt: 'Cliente instalado', num: '950/950', alerta: false, erro: null, total: 950, espera: 420 },
    { nome: 'verificado', resposta: { json: { ok: true, erro: null, baixados: 0, total: 950, java_proprio: false } },
      txt: 'Cliente verificado', num: '950/950', alerta: false, erro: null, total: 950, espera: 420 },
    { nome: 'falhou', resposta: { json: { ok: false, erro: 'falhou o download de client.jar', baixados: 0, total: 0,
        java_proprio: false } },
      txt: 'Não consegui baixar o cliente', num: '96/950', alerta: true, erro: 'falhou o download de client.jar',
          total: 950, espera: 1600 },
    { nome: 'sem resposta', resposta: { json: null },
      txt: 'Não consegui baixar o cliente', num: '96/950', alerta: true, erro: 'sem resposta', total: 950,
          espera: 1600 },
  ];
  for (const c of casos) {
    const p = await paginaNoSplash();
    await emitirInstalacao(p, { etapa: '', feitos: 96, total: 950, baixado_mb: 0 });
    await soltarInstalacao(c.resposta);
    await p.waitForFunction((t) => document.getElementById('splash-txt').textContent === t, c.txt);
    const agora = await p.evaluate(() => ({
      barra: document.getElementById('barra-prog').style.width,
      num: document.getElementById('splash-num').textContent,
      alerta: QUORVEL_APP.estado.alerta,
      erro: QUORVEL_APP.estado.erroCliente,
      total: QUORVEL_APP.estado.total,
    }));
    assert.deepEqual(agora, { barra: '100%', num: c.num, alerta: c.alerta, erro: c.erro, total: c.total }, c.nome);
    if (c.nome === 'falhou') await b.capturar(p, 'splash-falhou');
    await p.clock.runFor(c.espera - 1);
    assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'splash', c.nome);
    await p.clock.runFor(1);
    assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'entrar', c.nome);
    assert.equal(await chamadasDeInstalar(), 1, c.nome);
    await p.close();
  }
});

test('the repair shows its progress on the Play button and ends with its notice', async () => {
  const casos = [
    { resposta: { ok: true, erro: null, baixados: 3, total: 214, java_proprio: false },
      aviso: 'Cliente reparado. Pode jogar.', alerta: false, erro: null,
          cliente: 'Cliente verificado214 arquivos conferem' },
    { resposta: { ok: false, erro: 'sem espaço em disco', baixados: 0, total: 0, java_proprio: false },
      aviso: 'Ainda não deu: sem espaço em disco', alerta: true, erro: 'sem espaço em disco',
      cliente: 'Verificação pendenteArquivos faltando. Clique em REPARAR' },
  ];
  for (const c of casos) {
    const p = await b.pagina();
    await contarRecebidos(p);
    await soltarInstalacao({ json: { ok: true, erro: null, baixados: 0, total: 214, java_proprio: false } });
    await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'entrar');
    await p.evaluate(() => {
      QUORVEL_APP.estado.alerta = true;
      QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
      QUORVEL_APP.abrirAplicativo();
      QUORVEL_APP.repararCliente();
    });
    const botao = () => p.$eval('#btn-jogar', (e) => [e.disabled, e.textContent]);
    assert.deepEqual(await botao(), [true, 'REPARANDO…']);
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'preparar_cliente').length === 2);
    await emitirInstalacao(p, { etapa: 'Buscando a versão 1.5.2', feitos: 0, total: 0, baixado_mb: 0 });
    assert.deepEqual(await botao(), [true, 'REPARANDO…']);
    await emitirInstalacao(p, { etapa: 'Baixando arquivos', feitos: 71, total: 214, baixado_mb: 2 });
    assert.deepEqual(await botao(), [true, '33%']);

    await soltarInstalacao({ json: c.resposta });
    await p.waitForFunction((t) => [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t),
        c.aviso);
    const fim = await p.evaluate(() => ({
      alerta: QUORVEL_APP.estado.alerta,
      erro: QUORVEL_APP.estado.erroCliente,
      cliente: document.querySelector('.tr-cliente').textContent,
      avisos: document.querySelectorAll('.aviso-flutuante').length,
    }));
    assert.deepEqual(fim, { alerta: c.alerta, erro: c.erro, cliente: c.cliente, avisos: 1 });
    await p.close();
  }
});

// While the splash waits, the sign-in's art is decoded and its faces are loaded, yet the stage
// shows nothing and takes no focus until the splash ends; a character typed as it shows, before
// the page places the focus, lands in the field the sign-in starts in.
test('the sign-in is made ready behind the splash, hidden, and keeps a character typed as it shows', async () => {
  const casos = [
    { nome: 'e-mail lembrado', email: 'ana@quorvel.test', campo: 'senha' },
    { nome: 'sem e-mail', email: '', campo: 'email' },
  ];
  for (const c of casos) {
    const p = await paginaNoSplash();
    // A function, not a text: the page's policy allows no eval, and Playwright evaluates a text
    // again at each poll after the first.
    const pronta = (todas) => {
      const i = document.querySelector('#entrar-arte img.arte');
      const r = { arte: !!i && i.complete && i.naturalWidth > 0, faces: document.fonts.check('600 12.5px Archivo') };
      return todas ? Object.values(r).every(Boolean) : r;
    };
    await p.waitForFunction(pronta, true).catch(async (e) =>
      assert.fail(`${c.nome}: ${e.message}; ${JSON.stringify(await p.evaluate(pronta, false))}`));
    assert.deepEqual(await p.evaluate(pronta, false), { arte: true, faces: true }, c.nome);
    await p.evaluate((email) => { document.getElementById('email').value = email; }, c.email);
    const escondido = () => p.evaluate(() => {
      for (const id of ['email', 'senha', 'bt-entrar']) document.getElementById(id).focus();
      return { etapa: QUORVEL_APP.estado.etapa, hidden: document.getElementById('v-entrar').hidden,
        caixas: document.getElementById('v-entrar').getClientRects().length,
        foco: document.activeElement === document.body };
    });
    assert.deepEqual(await escondido(), { etapa: 'splash', hidden: true, caixas: 0, foco: true }, c.nome);
    await soltarInstalacao({ json: { ok: true, erro: null, baixados: 0, total: 950, java_proprio: false } });
    await p.waitForFunction(() => document.getElementById('splash-txt').textContent === 'Cliente verificado');
    await p.clock.runFor(419);
    assert.deepEqual(await escondido(), { etapa: 'splash', hidden: true, caixas: 0, foco: true }, c.nome);
    await p.clock.runFor(1);
    // The page's own focus is 60 ms away on the stopped clock.
    assert.deepEqual(await p.evaluate(() => [QUORVEL_APP.estado.etapa, document.activeElement === document.body]),
        ['entrar', true], c.nome);
    await p.keyboard.type('ab1');
    await p.clock.runFor(60);
    assert.deepEqual(await p.evaluate((id) => [document.activeElement.id, document.getElementById(id).value,
      document.getElementById(id === 'senha' ? 'email' : 'senha').value], c.campo),
        [c.campo, 'ab1', c.campo === 'senha' ? c.email : ''], c.nome);
    await p.close();
  }
});
