// The page frame: start-up, stages, notices, window buttons, the application mount.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const TAMANHOS = {
  atualizacao: { width: 300, height: 340 },
  splash: { width: 460, height: 300 },
  entrar: { width: 1140, height: 740 },
  app: { width: 1140, height: 740 },
};

const visiveis = (p) => p.$$eval('.vista', (vs) => vs.filter((v) => !v.hidden
    && getComputedStyle(v).display !== 'none').map((v) => v.id));
const comandos = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome);
const JOGADOR = { nick: 'Corvo_<b>x</b>', rank: 'mestre', vip: 'Safira', proximo_rank: 'Lenda', progresso: 64 };

// Fake timers, stopped before the page loads: they move only when a test runs them.
async function relogioParado(p) {
  // The pause lies well after the install, so a slow machine never finds it already past.
  await p.clock.install({ time: 0 });
  await p.clock.pauseAt(10_000);
}

async function mostrarApp(p) {
  await p.evaluate((j) => {
    QUORVEL_APP.estado.jogador = j;
    QUORVEL_APP.abrirAplicativo();
  }, JOGADOR);
}

test('start-up shows the update stage, then goes on to the splash once the update check finds nothing', async () => {
  // Time stands still at load, so the update stage can be looked at before the start goes on.
  const p = await b.pagina({ tamanho: TAMANHOS.atualizacao, antes: relogioParado, semEsperar: true });
  assert.deepEqual(await visiveis(p), ['v-atualizacao']);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'atualizacao');
  await b.capturar(p, 'etapa-atualizacao');
  await p.clock.runFor(199);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'atualizacao');
  await b.calma(p);
  assert.equal((await comandos('verificar_atualizacao')).length, 0);
  await p.clock.runFor(1);
  // The check starts 200 ms after load; with nothing new the stage still stays 900 ms.
  await p.waitForFunction(() => document.getElementById('atual-titulo').textContent === 'Tudo atualizado');
  await p.clock.runFor(899);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'atualizacao');
  await p.clock.runFor(1);
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  await p.setViewportSize(TAMANHOS.splash);
  assert.deepEqual(await visiveis(p), ['v-splash']);
  await b.capturar(p, 'etapa-splash');

  // The splash's redimensionar is sent as the page switches to it.
  await b.respondidas(p);
  const reg = await b.registro();
  const etapas = reg.invocacoes.filter((i) => i.comando === 'redimensionar').map((i) => i.corpo.etapa);
  assert.deepEqual(etapas, ['atualizacao', 'splash']);
  for (const c of ['modo_simulado', 'jogo_aberto']) assert.ok(reg.invocacoes.some((i) => i.comando === c), c);
  // The real dispatcher answers modo_simulado with false and sizes the window per stage:
  // the update stage already has its size, the splash gets 460 x 300, centred.
  await p.waitForFunction(() => QUORVEL_APP.estado.simulado === false);
  const tamanhos = (await b.registro()).janela_nativa.filter((o) => o.op === 'definir_tamanho'
      || o.op === 'centralizar');
  assert.deepEqual(tamanhos, [{ op: 'definir_tamanho', args: [460, 300] }, { op: 'centralizar', args: null }]);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('start-up stores the replies of modo_simulado and jogo_aberto and labels the version', async () => {
  const p = await b.pagina({ roteiro: { modo_simulado: { json: false }, jogo_aberto: { json: true } } });
  await p.waitForFunction(() => QUORVEL_APP.estado.jogando === true && QUORVEL_APP.estado.simulado === false);
  await p.waitForFunction(() => document.getElementById('versao').textContent === 'launcher 1.20.0 · cliente 1.5.2');
  await mostrarApp(p);
  assert.deepEqual(await p.$eval('#versao-app', (e) => [e.textContent, e.title]), ['v1.20.0', 'Launcher 1.20.0']);
  await p.close();
});

test('a local port another program held at start is told once, in a notice that stays until closed', async () => {
  const p = await b.pagina({ roteiro: { porta_local_ocupada: { json: 47820 } } });
  await p.waitForFunction(() => !!document.querySelector('.aviso-fixo'));
  assert.deepEqual(await p.$$eval('.aviso-flutuante', (as) => as.map((a) => a.textContent)),
    ['A porta local 47820 está ocupada por outro programa. O launcher abriu sem ela.']);
  await p.close();
  // The launcher holds its port: the real dispatcher answers null and nothing is said.
  const q = await b.pagina();
  await b.respondidas(q);
  assert.ok((await comandos('porta_local_ocupada')).length > 0);
  assert.equal(await q.$('.aviso-flutuante'), null);
  await q.close();
});

test('irPara shows exactly one view and asks for the stage size, never showing its rejection', async () => {
  const p = await b.pagina();
  await b.roteiro({ redimensionar: { rejeitar: 'etapa desconhecida: x' } });
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  for (const etapa of ['entrar', 'app', 'atualizacao', 'splash', 'entrar']) {
    const antes = (await comandos('redimensionar')).length;
    await p.evaluate((e) => QUORVEL_APP.irPara(e), etapa);
    assert.deepEqual(await visiveis(p), ['v-' + etapa], etapa);
    assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), etapa);
    // The bridge request reaches the bench's log a little after irPara returns, and may pass the
    // one before it on the way.
    await b.calma(p);
    assert.ok((await comandos('redimensionar')).slice(antes).some((c) => c.corpo.etapa === etapa), etapa);
  }
  // Every rejection handled.
  await b.respondidas(p);
  assert.equal(await p.$('.aviso-flutuante'), null);
  await p.close();
});

test('the sign-in stage focuses the password when the e-mail is already there, else the e-mail', async () => {
  const p = await b.pagina();
  for (const [email, foco] of [['', 'email'], ['ana@exemplo.com.br', 'senha']]) {
    await p.evaluate((v) => {
      document.getElementById('email').value = v;
      document.activeElement.blur();
      QUORVEL_APP.irPara('entrar');
    }, email);
    await p.waitForFunction((id) => document.activeElement && document.activeElement.id === id, foco);
  }
  await p.setViewportSize(TAMANHOS.entrar);
  await b.capturar(p, 'etapa-entrar');
  await p.close();
});

test('aviso shows one notice at a time, with its look, for 4600 ms', async () => {
  const p = await b.pagina({ antes: relogioParado, semEsperar: true });
  await p.evaluate(() => { QUORVEL_APP.aviso('primeiro'); });
  await p.clock.runFor(3000);
  await p.evaluate(() => { QUORVEL_APP.aviso('segundo <b>não é markup</b>'); });
  const avisos = await p.$$eval('.aviso-flutuante', (as) => as.map((a) => [a.textContent, a.children.length]));
  assert.deepEqual(avisos, [['segundo <b>não é markup</b>', 0]]);

  const estilo = await p.$eval('.aviso-flutuante', (a) => {
    const s = getComputedStyle(a);
    return {
      position: s.position, bottom: s.bottom, background: s.backgroundColor, color: s.color,
      padding: s.padding, radius: s.borderRadius, fonte: s.fontSize, z: s.zIndex, alinhamento: s.textAlign,
      maxima: s.maxWidth, centro: Math.round(a.getBoundingClientRect().left + a.getBoundingClientRect().width / 2),
    };
  });
  assert.deepEqual(estilo, {
    position: 'fixed', bottom: '18px', background: 'rgb(16, 16, 16)', color: 'rgb(255, 255, 255)',
    padding: '10px 16px', radius: '8px', fonte: '12.5px', z: '99', alinhamento: 'center',
    maxima: `${0.74 * 1140}px`, centro: 570,
  });

  // The first notice's timer must not cut the second one short.
  await p.clock.runFor(4599);
  assert.equal(await p.$$eval('.aviso-flutuante', (as) => as.length), 1);
  await p.clock.runFor(1);
  assert.equal(await p.$$eval('.aviso-flutuante', (as) => as.length), 0);
  await p.close();
});

test('window buttons call their commands and a rejection shows its text unchanged', async () => {
  const p = await b.pagina({
    roteiro: { minimizar: { json: null }, alternar_maximizada: { json: null },
        esconder_janela: { rejeitar: 'janela <i>sumiu</i> & foi' } },
  });
  await mostrarApp(p);
  const casos = [
    ['#v-app', 'min', 'minimizar'], ['#v-app', 'max', 'alternar_maximizada'], ['#v-app', 'fechar', 'esconder_janela'],
    ['#v-entrar', 'min', 'minimizar'], ['#v-entrar', 'fechar', 'esconder_janela'],
  ];
  for (const [raiz, botao, comando] of casos) {
    if (raiz === '#v-entrar') await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
    const antes = (await comandos(comando)).length;
    await p.click(`${raiz} .ctrl button.${botao}`);
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === comando).length === antes + 1);
  }
  await p.waitForSelector('.aviso-flutuante');
  assert.equal(await p.$eval('.aviso-flutuante', (a) => a.textContent), 'janela <i>sumiu</i> & foi');
  // The groups: the sign-in one over the art with two buttons, the application one with three.
  assert.deepEqual(await p.$$eval('.ctrl', (gs) => gs.map((g) =>
      [g.className, [...g.children].map((c) => c.className + ':' + c.getAttribute('aria-label'))])), [
    ['ctrl sobre-arte', ['min:min', 'fechar:fechar']],
    ['ctrl', ['min:min', 'max:max', 'fechar:fechar']],
  ]);
  await p.close();
});

test('a second mount redraws the rail but wires no button twice', async () => {
  const p = await b.pagina({ roteiro: { minimizar: { json: null }, sair: { json: null } } });
  await mostrarApp(p);
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await mostrarApp(p);
  await p.evaluate(() => { QUORVEL_APP.trocarAba('loja'); });
  await mostrarApp(p);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.aba), 'jogar');
  await p.click('#v-app .ctrl button.min');
  await p.click('#tr-cartao');
  await p.click('#tr-painel [data-acao="sair"]');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'sair'));
  await b.calma(p);
  assert.equal((await comandos('minimizar')).length, 1);
  assert.equal((await comandos('sair')).length, 1);
  assert.deepEqual(await p.$$eval('#v-app .ctrl', (gs) => gs.length), 1);
  assert.deepEqual(await visiveis(p), ['v-app']);
  await p.close();
});

test('the rail shows the player escaped, the plates, the client box and switches tabs', async () => {
  const p = await b.pagina();
  await p.evaluate(() => { QUORVEL_APP.estado.alerta = true; });
  await mostrarApp(p);
  const trilho = await p.evaluate(() => ({
    nick: document.querySelector('.tr-nick').textContent,
    marcacao: document.querySelectorAll('.tr-nick *').length,
    rank: document.querySelector('.pl-rank').textContent,
    vip: [document.querySelector('.pl-vip').className, document.querySelector('.pl-vip').title,
        document.querySelector('.pl-vip').textContent],
    prog: document.querySelector('.tr-prog-topo').textContent,
    cliente: document.querySelector('.tr-cliente').textContent,
    // As the rail draws it; the painting that follows reads the server status too.
    jogarDesligado: /<button[^>]*id="btn-jogar"[^>]*disabled/.test(QUORVEL.trilho({ alerta: true })),
  }));
  assert.deepEqual(trilho, {
    nick: 'Corvo_<b>x</b>', marcacao: 0, rank: 'MESTRE', vip: ['pl-vip safira', 'VIP SAFIRA', 'SAFIRA'],
    prog: 'Para Lenda64%', cliente: 'Verificação pendenteArquivos faltando. Clique em REPARAR', jogarDesligado: true,
  });
  await p.click('#tr-cartao');
  await b.capturar(p, 'etapa-app');
  for (const aba of ['modulos', 'loja', 'amigos', 'suporte', 'jogar']) {
    await p.click(`#trilho .tr-item[data-aba="${aba}"]`);
    // A tab whose scripts load at its first showing shows once they ran.
    await p.waitForSelector(`#v-app .tela[data-tela="${aba}"]:not([hidden])`);
    const r = await p.evaluate(() => ({
      telas: [...document.querySelectorAll('.tela')].filter((t) => !t.hidden).map((t) => t.dataset.tela),
      ativos: [...document.querySelectorAll('.tr-item.ativo')].map((a) => a.dataset.aba),
      aba: QUORVEL_APP.estado.aba,
    }));
    assert.deepEqual(r, { telas: [aba], ativos: [aba], aba });
  }
  // The first press on a tab closed the player panel; opened again, Conta: its screen, no
  // active link, the panel closed.
  assert.equal(await p.isHidden('#tr-painel'), true);
  await p.click('#tr-cartao');
  await p.click('#tr-painel [data-acao="conta"]');
  assert.deepEqual(await p.evaluate(() => [
    QUORVEL_APP.estado.aba, document.querySelectorAll('.tr-item.ativo').length,
    document.getElementById('tr-painel').hidden, document.getElementById('tr-cartao').getAttribute('aria-expanded'),
  ]), ['conta', 0, true, 'false']);
  await p.close();
});

test('the collapse button toggles the rail and relabels itself', async () => {
  const p = await b.pagina();
  await mostrarApp(p);
  for (const [recolhido, rotulo] of [[true, 'Abrir o menu'], [false, 'Recolher o menu']]) {
    await p.click('#tr-recolher');
    assert.deepEqual(await p.evaluate(() => [
      document.getElementById('v-app').classList.contains('trilho-recolhido'),
      document.getElementById('tr-recolher').getAttribute('aria-label'), document.getElementById('tr-recolher').title,
    ]), [recolhido, rotulo, rotulo]);
  }
  await p.close();
});

test('through the real dispatcher, close only hides the window and max toggles', async () => {
  const p = await b.pagina();
  await mostrarApp(p);
  await p.click('#v-app .ctrl button.max');
  await b.esperarRegistro((r) => r.janela_nativa.some((o) => o.op === 'maximizar'));
  await p.click('#v-app .ctrl button.max');
  await b.esperarRegistro((r) => r.janela_nativa.some((o) => o.op === 'desmaximizar'));
  await p.click('#v-app .ctrl button.fechar');
  const reg = await b.esperarRegistro((r) => r.janela_nativa.some((o) => o.op === 'esconder'));
  assert.deepEqual(reg.janela_nativa.map((o) => o.op).filter((op) => /maximizar|esconder/.test(op)),
      ['maximizar', 'desmaximizar', 'esconder']);
  assert.deepEqual(reg.aplicacao, []);
  assert.equal(await p.$('.aviso-flutuante'), null);
  await p.close();
});
