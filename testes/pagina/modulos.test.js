// The JOGAR button and the game's end, the Modules screen with its HUD and Macros panels,
// presets, and the client-module settings read and saved through the real dispatcher.
'use strict';
const { montar, test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const IDS = ['armadura', 'pocoes', 'keystrokes', 'cps', 'fps', 'ping', 'sprint', 'tremor', 'coords', 'bussola', 'zoom',
  'brilho', 'sem_nevoa', 'sem_chuva', 'fov_fixo', 'sprint_auto', 'agachar', 'andar_auto', 'animacoes', 'desfoque',
      'mipmap',
  'luz_dinamica', 'ceu', 'agua_limpa', 'itens_deitados', 'grama', 'cor', 'vinheta', 'contorno', 'placar_limpo',
      'chat_compacto',
  'combo', 'alcance', 'saturacao', 'contador_itens', 'cor_dano', 'freelook', 'nomes', 'dicas_rolagem', 'mouse_bruto',
      'mira',
  'capa_fisica', 'folhas', 'particulas', 'sem_particulas', 'avisos', 'mencao', 'cabecas_chat', 'arrastar_shift',
  'andar_inventario', 'fps_suave', 'lagometro', 'itens_rapidos', 'sombras', 'anim_agua', 'anim_lava', 'anim_fogo',
      'anim_portal'];
const DESLIGADOS = ['coords', 'sem_chuva', 'fov_fixo', 'saturacao', 'mouse_bruto', 'mira', 'sem_particulas',
    'fps_suave',
  'lagometro', 'itens_rapidos'];
const PADRAO = Object.fromEntries(IDS.map((id) => [id, !DESLIGADOS.includes(id)]));

// The server is open and the player stays signed in unless a test says otherwise.
const ROTEIRO = {
  estado_servidor: { json: { aberto: true, online: 12, tps: 20 } },
  medir_servidor: { json: { alcancado: false } },
  eu: { json: { nick: 'Corvo' } },
  sessao_ativa: { json: true },
};

const esperarContagem = (nome, n) => b.esperarRegistro((r) =>
    r.invocacoes.filter((i) => i.comando === nome).length === n);
const comandos = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome);
const salvos = async () => (await comandos('salvar_config_jogo')).map((i) => i.corpo.config);
const avisos = (p) => p.$$eval('.aviso-flutuante', (as) => as.map((a) => a.textContent));
const texto = (p, sel) => p.$eval(sel, (e) => e.textContent);
const arquivoConfig = () => path.join(b.raiz, 'quorvel', 'config.properties');
const chave = (id) => `#lista-macros .mod-linha[data-id="${id}"] .chave`;

// The record shows a save as it arrives; the file is written a moment later.
async function arquivoQuando(cond) {
  let t;
  await esperarAte(`${arquivoConfig()} com ${cond}`, () => {
    t = fs.existsSync(arquivoConfig()) ? fs.readFileSync(arquivoConfig(), 'utf8') : '';
    return cond(t);
  });
  return t;
}

// Polls from here: with the page's clock stopped its own animation frames never come.
function esperarNaPagina(p, fn, arg, oQue) {
  return esperarAte(oQue || String(fn), () => p.evaluate(fn, arg));
}
const esperarAviso = async (p, t) => {
  await esperarNaPagina(p, (x) => document.querySelector('.aviso-flutuante')?.textContent === x, t,
    'o aviso "' + t + '"; na tela: ' + JSON.stringify(await avisos(p)));
};

// Stopped timers: they move only when a test runs them.
async function relogioParado(p) {
  await p.clock.install({ time: 0 });
  await p.clock.pauseAt(10_000);
}

async function pagina(opcoes = {}) {
  const parado = opcoes.relogio;
  const p = await b.pagina(Object.assign({}, opcoes, {
    roteiro: Object.assign({}, ROTEIRO, opcoes.roteiro),
    antes: parado ? relogioParado : opcoes.antes,
    semEsperar: parado || opcoes.semEsperar,
  }));
  if (parado) {
    await b.passarDaAtualizacao(p);
    await esperarNaPagina(p, () => QUORVEL_APP.estado.etapa === 'splash');
  }
  return p;
}

// Signs in on the page and waits for the first settings load; a fresh data root has no
// settings, so that load ends in the first save.
async function mostrarApp(p, { semConfig = true } = {}) {
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
  });
  if (semConfig) await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_config_jogo'));
  else await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'ler_config_jogo'));
}

async function abrirPainel(p, nome) {
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await p.click(`[data-abrir="${nome}"]`);
  // The showing of the tab reads the settings again: that read is in the record and answered
  // before a test counts what comes after.
  await b.calma(p);
  await b.respondidas(p);
}

const botaoJogar = (p) => p.evaluate(() => {
  const bt = document.getElementById('btn-jogar');
  return {
    rotulo: bt.querySelector('.btn-jogar-rot').textContent,
    travado: bt.disabled,
    icone: getComputedStyle(bt.querySelector('svg')).display !== 'none',
    selo: !document.getElementById('selo-desatualizado').hidden,
  };
});

// Repaints through the refresh of the application stage, which redraws the rail.
async function pintarCom(p, mudanca) {
  await p.evaluate((m) => {
    Object.assign(QUORVEL_APP.estado, { jogando: false, servidorAberto: true, alerta: false }, m);
    QUORVEL_APP.abrirAplicativo();
  }, mudanca);
  return botaoJogar(p);
}

const NOVA = { versao: '1.21.0', atual: '1.20.0', notas: null };
const ROTEIRO_ATUALIZACAO = { verificar_atualizacao: { json: NOVA }, instalar_atualizacao: { rejeitar: 'sem rede' } };

// Leaves an update pending. The page's own check finds it at start-up (before the splash) and
// its install fails; in a build without the self-update, stand-ins under the same names take its place.
async function comAtualizacaoPendente(p) {
  if ((await comandos('verificar_atualizacao')).length) return;
  await p.evaluate((nova) => {
    window.atualizacaoPendente = nova;
    window.forcarAtualizacao = () => QUORVEL_APP.chamar('instalar_atualizacao').catch(() => {});
  }, NOVA);
}

test('the JOGAR button reads the page state, first rule first', async () => {
  const p = await pagina();
  await mostrarApp(p);
  const casos = [
    ['ready', {}, 'JOGAR', false, true],
    ['the game is running', { jogando: true }, 'JOGO ABERTO', true, false],
    ['the network is closed', { servidorAberto: false }, 'MANUTENÇÃO', true, false],
    ['the client needs repair', { alerta: true }, 'REPARAR', false, false],
    ['running wins over closed and repair', { jogando: true, servidorAberto: false, alerta: true }, 'JOGO ABERTO',
        true, false],
    ['closed wins over repair', { servidorAberto: false, alerta: true }, 'MANUTENÇÃO', true, false],
  ];
  for (const [nome, mudanca, rotulo, travado, icone] of casos) {
    assert.deepEqual(await pintarCom(p, mudanca), { rotulo, travado, icone, selo: false }, nome);
  }
  // In the collapsed rail the icon stays, whatever the label.
  await p.click('#tr-recolher');
  assert.equal((await pintarCom(p, { jogando: true })).icone, true);
  await p.close();
});

test('with an update pending the button reads ATUALIZAR, shows the badge and installs instead of launching',
    async () => {
  const p = await pagina({ roteiro: ROTEIRO_ATUALIZACAO });
  await comAtualizacaoPendente(p);
  await mostrarApp(p);
  const casos = [
    ['pending', {}, 'ATUALIZAR', false],
    ['pending wins over closed and repair', { servidorAberto: false, alerta: true }, 'ATUALIZAR', false],
    ['a running game wins over pending', { jogando: true }, 'JOGO ABERTO', true],
  ];
  for (const [nome, mudanca, rotulo, travado] of casos) {
    assert.deepEqual(await pintarCom(p, mudanca), { rotulo, travado, icone: false, selo: true }, nome);
  }
  await pintarCom(p, { alerta: true });
  const antes = (await comandos('instalar_atualizacao')).length;
  await p.click('#btn-jogar');
  await esperarContagem('instalar_atualizacao', antes + 1);
  await b.calma(p);
  assert.deepEqual(await comandos('iniciar_jogo'), []);
  // The repair is not started either: the only install call is the splash's held one.
  assert.equal((await comandos('preparar_cliente')).length, 1);
  await p.close();
});

test('a click launches with the chosen memory, shows INICIANDO… meanwhile and acts on the reply', async () => {
  const linhas = [];
  const p = await pagina({ roteiro: { iniciar_jogo: { segurar: true } },
      antes: (pg) => pg.on('console', (m) => linhas.push(m.text())) });
  await mostrarApp(p);
  await p.evaluate(() => { QUORVEL_APP.estado.memoria = 3072; });
  await pintarCom(p, {});
  await p.click('#btn-jogar');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'iniciar_jogo'));
  assert.deepEqual((await comandos('iniciar_jogo')).map((i) => i.corpo), [{ memoriaMb: 3072 }]);
  assert.deepEqual(await botaoJogar(p), { rotulo: 'INICIANDO…', travado: true, icone: false, selo: false });
  // A repaint from elsewhere during the call keeps the button locked.
  await p.evaluate(() => QUORVEL_APP.abrirAplicativo());
  assert.deepEqual((await botaoJogar(p)).rotulo, 'INICIANDO…');

  await b.soltar('iniciar_jogo', { json: { ok: true, mensagem: 'Abrindo o jogo.',
      comando_seguro: 'java -Xmx3072M -jar x', jvm: true, atualizar: false } });
  await p.waitForFunction(() => QUORVEL_APP.jogando === true);
  assert.deepEqual(await botaoJogar(p), { rotulo: 'JOGO ABERTO', travado: true, icone: false, selo: false });
  assert.ok(linhas.includes('[quorvel] comando: java -Xmx3072M -jar x'), linhas.join('\n'));
  assert.deepEqual(await avisos(p), []);
  assert.deepEqual(await comandos('sessao_ativa'), []);
  await p.close();
});

test('launch replies: refusals, an outdated launcher, a missing reply and a rejected call', async () => {
  const casos = [
    { nome: 'refused, session ended', resposta: { json: { ok: false,
        mensagem: 'Entre na sua conta de novo para jogar.', comando_seguro: '', jvm: false, atualizar: false } },
      ativa: false, avisos: ['Entre na sua conta de novo para jogar.'], sessao: 1, etapa: 'entrar' },
    { nome: 'refused, session alive', resposta: { json: { ok: false, mensagem: 'O servidor não respondeu.',
        comando_seguro: '', jvm: false, atualizar: false } },
      ativa: true, avisos: ['O servidor não respondeu.'], sessao: 1, etapa: 'app' },
    { nome: 'outdated launcher', resposta: { json: { ok: false, mensagem: 'Launcher desatualizado.',
        comando_seguro: '', jvm: false, atualizar: true } },
      ativa: false,
          avisos: ['Saiu uma versão nova do launcher. Use o botão de atualizar, no topo, ou feche e abra o launcher.'],
          sessao: 0, etapa: 'app' },
    { nome: 'no reply', resposta: { json: null }, ativa: false, avisos: [], sessao: 0, etapa: 'app' },
    { nome: 'rejected call', resposta: { rejeitar: 'memoriaMb: esperado um inteiro' }, ativa: false,
      avisos: ['memoriaMb: esperado um inteiro'], sessao: 0, etapa: 'app' },
  ];
  for (const c of casos) {
    const p = await pagina({ roteiro: { iniciar_jogo: c.resposta, sessao_ativa: { json: c.ativa },
        verificar_atualizacao: { json: null } } });
    await mostrarApp(p);
    await pintarCom(p, {});
    await p.click('#btn-jogar');
    await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'iniciar_jogo'));
    await p.waitForFunction(() => document.querySelector('#btn-jogar .btn-jogar-rot').textContent !== 'INICIANDO…');
    if (c.sessao) await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'sessao_ativa'));
    if (c.etapa === 'entrar') await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'entrar');
    if (c.avisos.length) await esperarAviso(p, c.avisos[0]);
    await b.respondidas(p);
    assert.deepEqual(await avisos(p), c.avisos, c.nome);
    assert.equal((await comandos('sessao_ativa')).length, c.sessao, c.nome);
    assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), c.etapa, c.nome);
    assert.deepEqual(await botaoJogar(p), { rotulo: 'JOGAR', travado: false, icone: true, selo: false }, c.nome);
    await p.close();
  }
});

test('a client file gone: the notice says so, the rail stops claiming a verified client, JOGAR repairs', async () => {
  const mensagem = 'Sumiu um arquivo do cliente instalado (cliente.jar). ' +
    'Clique em REPARAR para conferir o cliente de novo.';
  const p = await pagina({ roteiro: {
    iniciar_jogo: { json: { ok: false, mensagem, comando_seguro: '', jvm: false, atualizar: false, reparar: true } },
  } });
  await mostrarApp(p);
  await pintarCom(p, {});
  const caixa = () => texto(p, '#trilho .tr-cliente');
  assert.match(await caixa(), /^Cliente verificado/);
  await p.click('#btn-jogar');
  await esperarAviso(p, mensagem);
  await b.respondidas(p);
  assert.equal(await caixa(), 'Verificação pendenteArquivos faltando. Clique em REPARAR');
  assert.deepEqual(await botaoJogar(p), { rotulo: 'REPARAR', travado: false, icone: false, selo: false });
  await b.capturar(p, 'jogar-arquivo-do-cliente-sumiu');
  await p.click('#btn-jogar');
  await esperarContagem('preparar_cliente', 2);
  await b.calma(p);
  assert.equal((await comandos('iniciar_jogo')).length, 1);
  await p.close();
});

test('a click with the client needing repair repairs and launches nothing', async () => {
  const p = await pagina();
  await mostrarApp(p);
  await pintarCom(p, { alerta: true });
  await p.click('#btn-jogar');
  await esperarContagem('preparar_cliente', 2);
  assert.equal((await botaoJogar(p)).rotulo, 'REPARANDO…');
  await b.calma(p);
  assert.deepEqual(await comandos('iniciar_jogo'), []);
  await p.close();
});

test('jogo-fechou clears the running game, brings back the Play tab and tells only of real errors', async () => {
  const casos = [
    { nome: 'exit 0', payload: 0, avisos: [] },
    { nome: 'waiting failed', payload: null, avisos: [] },
    { nome: 'exit 1', payload: 1,
        avisos: ['O jogo fechou com erro (código 1). Se repetir, abra um ticket no Suporte.'] },
    { nome: 'not signed in', payload: 1, semJogador: true, etapa: 'splash',
      avisos: ['O jogo fechou com erro (código 1). Se repetir, abra um ticket no Suporte.'] },
    { nome: 'update pending', payload: 0, roteiro: ROTEIRO_ATUALIZACAO, pendente: true,
      avisos: ['Saiu a versão 1.21.0 do launcher. Clique em ATUALIZAR quando quiser jogar de novo.'] },
  ];
  for (const c of casos) {
    const p = await pagina({ roteiro: c.roteiro });
    if (c.pendente) await comAtualizacaoPendente(p);
    await mostrarApp(p);
    await p.evaluate((semJogador) => {
      QUORVEL_APP.trocarAba('modulos');
      QUORVEL_APP.irPara('splash');
      if (semJogador) QUORVEL_APP.estado.jogador = null;
      QUORVEL_APP.estado.jogando = true;
    }, !!c.semJogador);
    await b.calma(p);
    const eu = (await comandos('eu')).length;
    const status = (await comandos('estado_servidor')).length;
    await b.emitir('jogo-fechou', c.payload);
    await p.waitForFunction(() => QUORVEL_APP.estado.jogando === false);
    assert.deepEqual(await avisos(p), c.avisos, c.nome);
    const etapa = c.etapa || 'app';
    assert.deepEqual(await p.evaluate(() => [QUORVEL_APP.estado.etapa, QUORVEL_APP.estado.aba]),
      [etapa, etapa === 'app' ? 'jogar' : 'modulos'], c.nome);
    // The player is refreshed (when signed in), the server status asked again, the button repainted.
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'estado_servidor').length > status);
    if (!c.semJogador) await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'eu').length > eu);
    assert.equal((await botaoJogar(p)).rotulo, c.pendente ? 'ATUALIZAR' : 'JOGAR', c.nome);
    await p.close();
  }
});

test('the Modules panels\' scripts load at the first showing of the tab; a card clicked while they load opens its ' +
    'panel, which works', async () => {
  let chegou, soltar;
  const chegada = new Promise((ok) => { chegou = ok; });
  const solta = new Promise((ok) => { soltar = ok; });
  const p = await pagina({ antes: (pg) => pg.route('**/js/guarda.js', async (rota) => {
    chegou();
    await solta;
    await rota.continue().catch(() => {});
  }) });
  await mostrarApp(p);
  const carregados = () => p.evaluate(() => [...document.scripts].map((s) => s.getAttribute('src'))
    .filter((s) => /prints|texturas|guarda/.test(s || '')));
  assert.deepEqual(await carregados(), []);
  assert.equal(await p.evaluate(() => typeof window.QUORVEL_GR), 'undefined');

  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await chegada;
  const prints = (await b.registro()).invocacoes.filter((i) => i.comando === 'listar_prints').length;
  await p.click('[data-abrir="prints"]');
  // Held: the grid stays and the panel waits for its scripts.
  assert.equal(await p.isHidden('[data-tela="modulos"] [data-mod="prints"]'), true);
  assert.equal(await p.isVisible('[data-tela="modulos"] [data-mod="escolha"]'), true);
  soltar();
  await p.waitForSelector('[data-tela="modulos"] [data-mod="prints"]:not([hidden])');
  assert.deepEqual(await carregados(), ['js/prints.js', 'js/texturas.js', 'js/guarda-roupa.js', 'js/guarda.js']);
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'listar_prints').length > prints);
  await p.waitForFunction(() => /^\d+ prints?$/.test(document.getElementById('conta-prints').textContent));
  // Back and into another panel: no second load.
  await p.click('[data-tela="modulos"] [data-mod="prints"] [data-voltar]');
  await p.click('[data-abrir="perfis"]');
  await p.waitForSelector('[data-tela="modulos"] [data-mod="perfis"]:not([hidden])');
  assert.equal((await carregados()).length, 4);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('the Modules grid opens each panel in place and every panel goes back to the grid', async () => {
  const p = await pagina();
  await mostrarApp(p);
  await p.evaluate(async () => {
    window.abertos = [];
    await QUORVEL_APP.carregarPaineis();
    QUORVEL_GR.abriu = (nome) => window.abertos.push(nome);
    QUORVEL_APP.trocarAba('modulos');
  });
  const cartoes = await p.$$eval('[data-mod="escolha"] .mod-cartao', (cs) => cs.map((c) => [
    c.dataset.abrir, c.querySelector('.mc-titulo').textContent, c.querySelector('.mc-texto').textContent,
    c.querySelector('.mc-pe').textContent,
  ]));
  assert.deepEqual(cartoes, [
    ['macros', 'HUD', 'Ligue, desligue e veja onde cada módulo aparece. Importe o preset de outra pessoa.',
        '48 de 58 ligadosAbrir →'],
    ['comandos', 'Macros', 'Uma tecla, um comando: F6 manda /bau no chat, sem abrir o chat no meio do PvP.',
        'nenhum macroAbrir →'],
    ['skins', 'Guarda-Roupa', 'Skin, capa e asas num provador 3D. Escolha, vista e salve visuais.',
        'Skins, capas e asasAbrir →'],
    ['perfis', 'Perfis',
        'Recomendado, Bonito, PvP, PC fraco ou Clássico: troca tudo com um clique. Salve o seu também.',
        '5 prontosAbrir →'],
    ['prints', 'Prints', 'Os prints do F2: ver grande, copiar para o Discord e abrir a pasta.',
        'Aperte F2 no jogoAbrir →'],
    ['texturas', 'Texturas', 'Pacotes de qualquer versão: o launcher converte para a 1.5.2.', 'Qualquer versãoAbrir →'],
  ]);
  // Three columns, two rows.
  const posicoes = await p.$$eval('.mod-cartao', (cs) =>
      cs.map((c) => { const r = c.getBoundingClientRect(); return [Math.round(r.top), Math.round(r.left)]; }));
  assert.equal(new Set(posicoes.map(([t]) => t)).size, 2);
  assert.equal(new Set(posicoes.map(([, l]) => l)).size, 3);
  await b.capturar(p, 'modulos-grade');

  const mostrados = () => p.$$eval('.tela[data-tela="modulos"] [data-mod]',
      (els) => els.filter((e) => !e.hidden).map((e) => e.dataset.mod));
  for (const nome of ['macros', 'comandos', 'skins', 'perfis', 'prints', 'texturas']) {
    await p.click(`[data-abrir="${nome}"]`);
    assert.deepEqual(await mostrados(), [nome], nome);
    assert.equal(await texto(p, `[data-mod="${nome}"] [data-voltar]`), '← Voltar');
    await p.click(`[data-mod="${nome}"] [data-voltar]`);
    assert.deepEqual(await mostrados(), ['escolha'], nome);
  }
  assert.deepEqual(await p.evaluate(() => window.abertos),
      ['macros', 'escolha', 'comandos', 'escolha', 'skins', 'escolha',
    'perfis', 'escolha', 'prints', 'escolha', 'texturas', 'escolha']);
  await p.close();
});

test('the HUD panel lists the 58 modules, previews the ones on and follows the selection', async () => {
  const p = await pagina();
  await mostrarApp(p);
  await abrirPainel(p, 'macros');
  const linhas = await p.$$eval('#lista-macros .mod-linha',
      (ls) => ls.map((l) => [l.dataset.id, l.classList.contains('ligado'),
    l.querySelector('.chave').getAttribute('aria-checked') === 'true', !!l.title]));
  assert.deepEqual(linhas, IDS.map((id) => [id, PADRAO[id], PADRAO[id], true]));
  assert.equal(await texto(p, '#conta-macros'), '48 de 58 ligados');
  // The first module is selected; the preview shows every module that is on and has a text.
  assert.deepEqual(await p.$$eval('#lista-macros .mod-linha.sel', (ls) => ls.map((l) => l.dataset.id)), ['armadura']);
  const previa = () => p.$$eval('#tela-jogo .hud-txt',
      (ts) => ts.map((t) => (t.classList.contains('sel') ? '*' : '') + t.textContent));
  assert.deepEqual(await previa(), ['*87%  64%  91%  40%', 'Forca II 2:14', '[W] [A][S][D]  ESQ DIR', 'CPS 11 | 2',
      '248 FPS',
    'Ping 38 ms', 'Correndo', 'Direcao: Norte (N)', 'Quase quebrando! Espada']);
  const lugar = await p.$eval('#tela-jogo .hud-txt', (t) => [t.style.top, t.style.right]);
  assert.deepEqual(lugar, ['30%', '3%']);
  await b.capturar(p, 'modulos-hud');

  const casos = [
    ['zoom', 'Zoom', 'C'], ['brilho', 'Brilho máximo', 'G'], ['agachar', 'Agachar fixo', 'V'],
    ['andar_auto', 'Andar automático', 'B'], ['freelook', 'Freelook', 'R'], ['coords', 'Coordenadas', '—'],
  ];
  for (const [id, nome, tecla] of casos) {
    await p.click(`#lista-macros .mod-linha[data-id="${id}"] .ml-txt`);
    assert.deepEqual([await texto(p, '#prev-nome'), await texto(p, '#prev-tecla')], [nome, tecla], id);
    assert.equal(await p.evaluate(() => QUORVEL_APP.estado.macro), id);
  }
  // Switching coords on counts it, draws its text outlined, and saves.
  await p.click(chave('coords'));
  assert.equal(await texto(p, '#conta-macros'), '49 de 58 ligados');
  assert.equal(await texto(p, '#pe-macros'), '49 de 58 ligados');
  assert.ok((await previa()).includes('*X -412  Y 64  Z 1180'));
  await esperarContagem('salvar_config_jogo', 2);
  assert.equal((await salvos())[1].modulos.coords, true);
  // The selection survives switching tabs.
  await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('modulos'); });
  assert.deepEqual(await p.$$eval('#lista-macros .mod-linha.sel', (ls) => ls.map((l) => l.dataset.id)), ['coords']);
  await p.close();
});

test('a burst of switch clicks within 300 ms gives one save with the final state', async () => {
  const casos = [
    { nome: 'the same switch twice', cliques: ['fps', 'fps'], mudado: {} },
    { nome: 'two switches', cliques: ['fps', 'coords'], mudado: { fps: false, coords: true } },
    { nome: 'three clicks, one undone', cliques: ['sombras', 'mira', 'sombras'], mudado: { mira: true } },
  ];
  for (const c of casos) {
    const p = await pagina({ relogio: true });
    await mostrarApp(p);
    await abrirPainel(p, 'macros');
    for (const id of c.cliques) {
      await p.click(chave(id));
      await p.clock.runFor(100);
    }
    // 300 ms after the last click, not before.
    await p.clock.runFor(199);
    await b.calma(p);
    assert.equal((await salvos()).length, 1, c.nome);
    await p.clock.runFor(1);
    await esperarContagem('salvar_config_jogo', 2);
    await p.clock.runFor(1000);
    await b.calma(p);
    const todos = await salvos();
    assert.equal(todos.length, 2, c.nome);
    assert.deepEqual(todos[1].modulos, Object.assign({}, PADRAO, { autoclick: false }, c.mudado), c.nome);
    await p.close();
  }
});

test('a first start saves the page defaults at once; saved settings fill the page and stay in the file', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  const [primeiro] = await salvos();
  assert.deepEqual(primeiro, {
    modulos: Object.assign({}, PADRAO, { autoclick: false }), macros: [],
    autoclick: { tecla: 'MOUSE4', botao: 'esq', intervalo: 100 },
    zoom_tecla: 'C', brilho_tecla: 'G', agachar_tecla: 'V', andar_tecla: 'B',
  });
  const linhas = (await arquivoQuando((t) => t.includes('modulo.'))).split('\n');
  assert.equal(linhas.filter((l) => l.startsWith('modulo.')).length, 59);
  for (const l of ['modulo.coords=0', 'modulo.autoclick=0', 'modulo.fps=1',
      'zoom.tecla=C']) assert.ok(linhas.includes(l), l);
  await p.close();

  // A file written by the agent: fps off, one of its own modules, no line for armadura.
  fs.writeFileSync(arquivoConfig(), [
    'modulo.fps=0', 'modulo.capas=1', 'modulo.autoclick=1', 'modulo.coords=true',
    'macro.1.tecla=F6', 'macro.1.comando=/bau', 'macro.2.tecla=NUMPAD3', 'macro.2.comando=/spawn',
    'autoclick.tecla=MOUSE5', 'autoclick.botao=dir', 'autoclick.intervalo=150',
    'zoom.tecla=Z', 'brilho.tecla=F9', 'agachar.tecla=NUMPAD0', 'andar.tecla=X', '',
  ].join('\n'));
  const q = await pagina({ relogio: true, manterDados: true });
  await mostrarApp(q, { semConfig: false });
  await abrirPainel(q, 'comandos');
  await esperarNaPagina(q, () => document.querySelectorAll('#lista-comandos .cmd-linha').length === 2);
  const tela = await q.evaluate(() => ({
    macros: [...document.querySelectorAll('#lista-comandos .cmd-linha')].map((l) =>
        [l.querySelector('select').value, l.querySelector('input').value]),
    teclas: ['tecla-agachar', 'tecla-andar', 'tecla-zoom', 'tecla-brilho', 'ac-tecla', 'ac-botao',
        'ac-intervalo'].map((id) => document.getElementById(id).value),
    rotulo: document.getElementById('ac-por-segundo').textContent,
    autoclick: document.getElementById('ac-ligar').getAttribute('aria-pressed'),
    desligado: document.getElementById('bloco-autoclick').classList.contains('desligado'),
    conta: document.getElementById('conta-comandos').textContent,
    pe: document.getElementById('pe-comandos').textContent,
    agachar: document.querySelector('#tecla-agachar option:checked').textContent,
  }));
  assert.deepEqual(tela, {
    macros: [['F6', '/bau'], ['NUMPAD3', '/spawn']],
    teclas: ['NUMPAD0', 'X', 'Z', 'F9', 'MOUSE5', 'dir', '150'],
    rotulo: '6,7 por segundo', autoclick: 'true', desligado: false, conta: '2 de 20', pe: '2 macros', agachar: 'Num 0',
  });
  const ligados = await q.$$eval('#lista-macros .mod-linha',
      (ls) => Object.fromEntries(ls.map((l) => [l.dataset.id, l.classList.contains('ligado')])));
  assert.deepEqual(ligados, Object.assign({}, PADRAO, { fps: false, coords: true }));
  await b.calma(q);
  assert.deepEqual(await salvos(), [], 'a file with modules is not saved back at load');

  // The next save sends only the page's modules: the agent's own one never leaves.
  await q.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await q.click('[data-mod="comandos"] [data-voltar]');
  await q.click('[data-abrir="macros"]');
  await q.click(chave('sombras'));
  await q.clock.runFor(300);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_config_jogo'));
  const [enviado] = await salvos();
  assert.equal('capas' in enviado.modulos, false);
  assert.deepEqual(enviado.modulos, Object.assign({}, PADRAO,
      { fps: false, coords: true, sombras: false, autoclick: true }));
  assert.deepEqual(enviado.macros, [{ tecla: 'F6', comando: '/bau' }, { tecla: 'NUMPAD3', comando: '/spawn' }]);
  await q.close();
});

test('reloads never lose a change: a pending save goes out first, a stale reply is dropped', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'macros');
  await p.click(chave('fps'));
  const antes = (await b.registro()).invocacoes.length;
  // The window regains focus before the 300 ms are up.
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  await b.esperarRegistro((r) => r.invocacoes.slice(antes).some((i) => i.comando === 'ler_config_jogo'));
  const depois = (await b.registro()).invocacoes.slice(antes).map((i) => i.comando);
  assert.deepEqual(depois.slice(0, 2), ['salvar_config_jogo', 'ler_config_jogo']);
  assert.equal((await salvos()).at(-1).modulos.fps, false);
  await b.respondidas(p);
  assert.equal(await p.$eval(chave('fps'), (c) => c.getAttribute('aria-checked')), 'false');

  // A change made while a read is on its way wins over that read's older reply.
  await b.roteiro({ ler_config_jogo: { segurar: true } });
  const leituras = (await comandos('ler_config_jogo')).length;
  const gravacoes = (await salvos()).length;
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await esperarContagem('ler_config_jogo', leituras + 1);
  await p.click(chave('sombras'));
  await b.soltar('ler_config_jogo', { json: { modulos: Object.assign({}, PADRAO, { autoclick: false }), macros: [],
    autoclick: { tecla: 'MOUSE4', botao: 'esq', intervalo: 100 }, zoom_tecla: 'C', brilho_tecla: 'G',
        agachar_tecla: 'V', andar_tecla: 'B' } });
  await b.respondidas(p);
  assert.equal(await p.$eval(chave('sombras'), (c) => c.getAttribute('aria-checked')), 'false');
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', gravacoes + 1);
  const { modulos } = (await salvos()).at(-1);
  assert.deepEqual([modulos.sombras, modulos.fps], [false, false]);
  await p.close();
});

test('macros: invalid ones stay on the page with a red border and are not sent; at most 20; new keys from F5',
    async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  assert.equal(await texto(p, '#lista-comandos'), 'Nenhum macro ainda. Clique em “Novo macro”.');
  assert.deepEqual([await texto(p, '#conta-comandos'), await texto(p, '#pe-comandos')], ['0 de 20', 'nenhum macro']);

  await p.click('#bt-novo-macro');
  // The caret waits right after the slash of the new row.
  assert.deepEqual(await p.evaluate(() => {
    const c = document.activeElement;
    return [c.value, c.selectionStart, c.selectionEnd, c.maxLength, c.placeholder, c.spellcheck];
  }), ['/', 1, 1, 100, '/bau', false]);
  await p.click('#bt-novo-macro');
  await p.click('#bt-novo-macro');
  const campos = '#lista-comandos .cmd-linha input';
  const casos = [['/bau', true], ['/ bau', false], ['  /spawn  ', true]];
  for (const [i, [comando]] of casos.entries()) await p.locator(campos).nth(i).fill(comando);
  assert.deepEqual(await p.$$eval(campos, (cs) => cs.map((c) => !c.classList.contains('invalido'))),
      casos.map(([, v]) => v));
  assert.deepEqual([await texto(p, '#conta-comandos'), await texto(p, '#pe-comandos')], ['2 de 20', '2 macros']);
  await p.click('.previa-comandos h3');
  await b.capturar(p, 'modulos-macros');
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', 2);
  assert.deepEqual((await salvos())[1].macros, [{ tecla: 'F5', comando: '/bau' },
      { tecla: 'F7', comando: '  /spawn  ' }]);
  const arquivo = await arquivoQuando((t) => t.includes('macro.1.'));
  assert.match(arquivo, /^macro\.1\.comando=\/bau$/m);
  assert.match(arquivo, /^macro\.2\.tecla=F7$/m);
  assert.doesNotMatch(arquivo, /macro\.3/);

  // A changed key saves; removing a macro frees its key for the next one.
  await p.locator('#lista-comandos .cmd-linha select').nth(0).selectOption('NUMPAD9');
  await p.click('#lista-comandos .cmd-linha:nth-child(3) .cmd-apagar');
  assert.equal(await p.$eval('#lista-comandos .cmd-linha:nth-child(1) .cmd-apagar', (b) => b.title),
      'Apagar este macro');
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', 3);
  assert.deepEqual((await salvos())[2].macros, [{ tecla: 'NUMPAD9', comando: '/bau' }]);
  assert.deepEqual([await texto(p, '#conta-comandos'), await texto(p, '#pe-comandos')], ['1 de 20', '1 macro']);

  // Keys F5 to F12 in order, the first one free; all taken gives F6; the 21st is refused.
  for (let i = 0; i < 18; i += 1) await p.click('#bt-novo-macro');
  const teclas = await p.$$eval('#lista-comandos .cmd-linha select', (ss) => ss.map((s) => s.value));
  assert.deepEqual(teclas.slice(0, 11), ['NUMPAD9', 'F6', 'F5', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12', 'F6', 'F6']);
  assert.equal(teclas.length, 20);
  await p.click('#bt-novo-macro');
  assert.deepEqual(await avisos(p), ['O máximo é 20 macros.']);
  assert.equal(await p.$$eval('#lista-comandos .cmd-linha', (ls) => ls.length), 20);
  await p.close();
});

// Rows still being written are not in the file; no reload may take them off the screen.
test('unfinished macro rows survive every reload until deleted, after a changed file\'s macros', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  const campos = '#lista-comandos .cmd-linha input';
  const linhas = () => p.$$eval('#lista-comandos .cmd-linha', (ls) =>
    ls.map((l) => l.querySelector('select').value + ' ' + l.querySelector('input').value));
  for (const [i, [tecla, comando]] of [['F5', '/home'], ['F9', '/'], ['F6', 'spawn']].entries()) {
    await p.click('#bt-novo-macro');
    await p.locator('#lista-comandos .cmd-linha select').nth(i).selectOption(tecla);
    await p.locator(campos).nth(i).fill(comando);
  }
  // An interval field left empty shows the interval that holds.
  await p.clock.runFor(300);
  await b.respondidas(p);
  await p.fill('#ac-intervalo', '');
  await p.focus(campos + ' >> nth=2');
  await p.keyboard.press('End');
  const recargas = [
    ['window focus', () => p.evaluate(() => window.dispatchEvent(new Event('focus')))],
    ['Modules tab shown', () => p.evaluate(() => QUORVEL_APP.trocarAba('modulos'))],
  ];
  for (const [como, recarregar] of recargas) {
    const leituras = (await comandos('ler_config_jogo')).length;
    await recarregar();
    await esperarContagem('ler_config_jogo', leituras + 1);
    await b.respondidas(p);
    assert.deepEqual(await linhas(), ['F5 /home', 'F9 /', 'F6 spawn'], como);
    assert.equal(await p.inputValue('#ac-intervalo'), '100', como);
  }
  assert.deepEqual((await salvos()).at(-1).macros, [{ tecla: 'F5', comando: '/home' }]);
  // The field being typed in keeps the focus and the caret: the next keys land in it.
  await p.keyboard.type('x');
  assert.equal(await p.inputValue(campos + ' >> nth=2'), 'spawnx');

  // A profile rewrote the file: its macros come in, the unfinished rows stay after them.
  await p.clock.runFor(300);
  await b.respondidas(p);
  const arquivo = await arquivoQuando((t) => t.includes('macro.1.'));
  fs.writeFileSync(arquivoConfig(), arquivo.replace(/^macro\.1\.tecla=.*$/m, 'macro.1.tecla=F8')
    .replace(/^macro\.1\.comando=.*$/m, 'macro.1.comando=/bau'));
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await esperarNaPagina(p, () => document.querySelector('#lista-comandos select').value === 'F8');
  assert.deepEqual(await linhas(), ['F8 /bau', 'F9 /', 'F6 spawnx']);
  assert.equal(await texto(p, '#conta-comandos'), '1 de 20');

  // Deleted, a row is gone for good.
  await p.click('#lista-comandos .cmd-linha:nth-child(3) .cmd-apagar');
  await p.clock.runFor(300);
  await b.respondidas(p);
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  await b.respondidas(p);
  assert.deepEqual(await linhas(), ['F8 /bau', 'F9 /']);
  await p.close();
});

test('auto-click and module keys: menus, the switch, the interval and its label', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  const menus = await p.evaluate(() => ['tecla-zoom', 'ac-tecla'].map((id) =>
      [...document.getElementById(id).options].map((o) => o.value + '=' + o.text)));
  assert.equal(menus[0].length, 58);
  assert.deepEqual([menus[0][0], menus[0][11], menus[0][12], menus[0][22], menus[0][47], menus[0][48], menus[0][57]],
    ['F1=F1', 'F12=F12', '0=0', 'A=A', 'Z=Z', 'NUMPAD0=Num 0', 'NUMPAD9=Num 9']);
  assert.deepEqual(menus[1].slice(0, 4), ['MOUSE4=Mouse 4', 'MOUSE5=Mouse 5', 'MOUSE3=Roda', 'F1=F1']);
  assert.equal(menus[1].length, 61);
  assert.equal(await p.$eval('#ac-ligar', (b) => b.getAttribute('aria-label')), 'Ligar o auto click');
  assert.equal(await p.$eval('#bloco-autoclick .ac-campos', (e) => getComputedStyle(e).opacity), '0.45');

  const nSalvos = async () => (await salvos()).length;
  const esperarSalvo = async (n) => { await p.clock.runFor(300); await esperarContagem('salvar_config_jogo', n); };
  await p.click('#ac-ligar');
  await p.selectOption('#ac-tecla', 'MOUSE3');
  await p.selectOption('#ac-botao', 'dir');
  await p.selectOption('#tecla-zoom', 'NUMPAD4');
  await p.selectOption('#tecla-andar', 'F12');
  await esperarSalvo(2);
  let ultimo = (await salvos()).at(-1);
  assert.deepEqual([ultimo.modulos.autoclick, ultimo.autoclick, ultimo.zoom_tecla, ultimo.andar_tecla,
      ultimo.brilho_tecla],
    [true, { tecla: 'MOUSE3', botao: 'dir', intervalo: 100 }, 'NUMPAD4', 'F12', 'G']);
  assert.equal(await p.$eval('#bloco-autoclick', (e) => e.classList.contains('desligado')), false);
  assert.equal(await p.$eval('#ac-ligar', (b) => b.getAttribute('aria-pressed')), 'true');

  const rotulos = [['100', '10 por segundo'], ['150', '6,7 por segundo'], ['99', '10 por segundo'],
      ['101', '9,9 por segundo'],
    ['1', '1000 por segundo'], ['10000', '0,1 por segundo'], ['25000', '0,1 por segundo']];
  for (const [valor, rotulo] of rotulos) {
    await p.fill('#ac-intervalo', valor);
    await p.press('#ac-intervalo', 'Enter');
    assert.equal(await texto(p, '#ac-por-segundo'), rotulo, valor);
  }
  await esperarSalvo(3);
  assert.equal((await salvos()).at(-1).autoclick.intervalo, 10000);
  // Typing in progress sends nothing.
  for (const valor of ['', '0', '-5']) await p.fill('#ac-intervalo', valor);
  await p.clock.runFor(1000);
  await b.calma(p);
  assert.equal(await nSalvos(), 3);
  assert.equal(await texto(p, '#ac-por-segundo'), '0,1 por segundo');
  ultimo = await arquivoQuando((t) => t.includes('autoclick.intervalo=10000'));
  assert.match(ultimo, /^autoclick\.intervalo=10000$/m);
  assert.match(ultimo, /^modulo\.autoclick=1$/m);
  await p.close();
});

test('a capped interval shows the value saved once the save answers, unless the player typed again meanwhile',
    async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  await b.respondidas(p);
  await b.roteiro({ salvar_config_jogo: { segurar: true } });
  let n = (await salvos()).length;
  const digitarESalvar = async (valor) => {
    await p.fill('#ac-intervalo', valor);
    await p.press('#ac-intervalo', 'Enter');
    await p.clock.runFor(300);
    await esperarContagem('salvar_config_jogo', ++n);
  };
  const soltarSalvo = async () => {
    assert.equal(await b.soltar('salvar_config_jogo', { repassar: true }), 1);
    await b.respondidas(p);
  };
  await digitarESalvar('99999');
  // Until the launcher answers, the field keeps what was typed.
  assert.equal(await p.inputValue('#ac-intervalo'), '99999');
  await soltarSalvo();
  assert.equal(await p.inputValue('#ac-intervalo'), '10000');
  assert.equal(await texto(p, '#ac-por-segundo'), '0,1 por segundo');

  // Typing in the field, or another change, after the save went out wins over its answer.
  await digitarESalvar('30000');
  await p.fill('#ac-intervalo', '');
  await soltarSalvo();
  assert.equal(await p.inputValue('#ac-intervalo'), '');
  await digitarESalvar('30000');
  await p.selectOption('#ac-botao', 'dir');
  await soltarSalvo();
  assert.equal(await p.inputValue('#ac-intervalo'), '30000');
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', ++n);
  await soltarSalvo();
  assert.equal(await p.inputValue('#ac-intervalo'), '10000');
  const ultimo = (await salvos()).at(-1);
  assert.deepEqual([ultimo.autoclick.intervalo, ultimo.autoclick.botao], [10000, 'dir']);
  await p.close();
});

// The macro's save fires after the player went on into the interval field: its answer leaves
// what is being typed there, and the interval typed goes whole when the field is left.
test('a save of another setting that lands while the interval is typed leaves the field as typed', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  let n = (await salvos()).length;
  const salvou = async () => {
    await p.clock.runFor(300);
    await esperarContagem('salvar_config_jogo', ++n);
    await b.respondidas(p);
  };
  await p.fill('#ac-intervalo', '3');
  await p.press('#ac-intervalo', 'Enter');
  await salvou();
  assert.equal(await p.inputValue('#ac-intervalo'), '3');

  await p.click('#bt-novo-macro');
  await p.keyboard.type('warp');
  await p.click('#ac-intervalo');
  await p.keyboard.press('Control+A');
  await p.keyboard.type('4');
  await salvou();
  assert.deepEqual([(await salvos()).at(-1).macros, (await salvos()).at(-1).autoclick.intervalo],
    [[{ tecla: 'F5', comando: '/warp' }], 3]);
  assert.equal(await p.inputValue('#ac-intervalo'), '4');
  await p.keyboard.type('00');
  await p.keyboard.press('Tab');
  await salvou();
  assert.equal((await salvos()).at(-1).autoclick.intervalo, 400);
  assert.deepEqual([await p.inputValue('#ac-intervalo'), await texto(p, '#ac-por-segundo')],
    ['400', '2,5 por segundo']);
  await p.close();
});

// The game applies the interval live: a number being typed must never reach the file.
test('the interval goes only once whole, clamped as the game does; an empty field keeps the last one', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'comandos');
  await p.clock.runFor(300);
  await b.respondidas(p);
  const antes = (await salvos()).length;
  const intervalos = async () => (await salvos()).slice(antes).map((c) => c.autoclick.intervalo);
  const passar = async (ms) => { await p.clock.runFor(ms); await b.calma(p); };
  await p.click('#ac-intervalo', { clickCount: 3 });
  for (const k of ['1', '5', '0', 'Backspace', 'Backspace', 'Backspace']) {
    await p.keyboard.press(k);
    await passar(450);
  }
  // A reload while the field is still being typed in leaves it as typed.
  await p.keyboard.type('15');
  await p.evaluate(() => window.dispatchEvent(new Event('focus')));
  await passar(450);
  assert.equal(await p.inputValue('#ac-intervalo'), '15');
  for (let i = 0; i < 2; i++) await p.keyboard.press('Backspace');
  await p.click('#bloco-autoclick .bl-txt');
  await passar(450);
  assert.deepEqual(await intervalos(), []);
  assert.deepEqual([await p.inputValue('#ac-intervalo'), await texto(p, '#ac-por-segundo')],
    ['100', '10 por segundo']);

  // Whole values go when the field is left or Enter is pressed, clamped to 1..10000.
  const casos = [['150', 'Tab', 150, '150'], ['0', 'Enter', 1, '1'], ['25000', 'Tab', 10000, '10000'],
    ['-3', 'Enter', 1, '1']];
  for (const [i, [valor, tecla, gravado, mostrado]] of casos.entries()) {
    await p.click('#ac-intervalo', { clickCount: 3 });
    await p.keyboard.type(valor);
    await passar(450);
    await p.keyboard.press(tecla);
    await p.clock.runFor(300);
    await esperarContagem('salvar_config_jogo', antes + i + 1);
    await b.respondidas(p);
    assert.equal((await intervalos()).at(-1), gravado, valor);
    assert.equal(await p.inputValue('#ac-intervalo'), mostrado, valor);
  }
  assert.deepEqual(await intervalos(), [150, 1, 10000, 1]);
  assert.match(await arquivoQuando((t) => t.includes('autoclick.intervalo=1\n')), /^autoclick\.intervalo=1$/m);
  await p.close();
});

test('a refused save tells the player and the next change tries again', async () => {
  const p = await pagina({ relogio: true, roteiro: { salvar_config_jogo: { rejeitar: 'Sem espaço no disco' } } });
  await mostrarApp(p);
  await esperarAviso(p, 'Não consegui salvar os módulos: Sem espaço no disco');
  await abrirPainel(p, 'macros');
  await p.click(chave('fps'));
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', 3);
  assert.equal((await salvos())[2].modulos.fps, false);
  // While saves fail, a reload tries the page's state again instead of reading the older file.
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await esperarContagem('salvar_config_jogo', 4);
  assert.equal((await comandos('ler_config_jogo')).length, 1);
  assert.equal(await p.$eval(chave('fps'), (x) => x.getAttribute('aria-checked')), 'false');
  // Once a save goes through, reloads read the file again.
  await b.roteiro({ salvar_config_jogo: { json: null } });
  await p.click(chave('sombras'));
  await p.clock.runFor(300);
  await esperarContagem('salvar_config_jogo', 5);
  await b.respondidas(p);
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await esperarContagem('ler_config_jogo', 2);
  // The switch already showed 'false': it is read once the reload's reply is drawn.
  await b.respondidas(p);
  assert.equal(await p.$eval(chave('fps'), (c) => c.getAttribute('aria-checked')), 'false');
  await p.close();
});

test('presets: bad files change nothing, a good one applies known modules and keys as plain text', async () => {
  const p = await pagina({ relogio: true });
  await mostrarApp(p);
  await abrirPainel(p, 'macros');
  assert.equal(await p.$eval('#arquivo-preset', (c) => c.accept), '.quorvel,.json,application/json');
  const json = (v) => Buffer.from(JSON.stringify(v));
  const preenchido = (n) => { const b = Buffer.alloc(n, 0x20); b.write('{"modulos":{"fps":false}}'); return b; };
  const ruins = [
    ['preset.txt', json({ modulos: { fps: false } }), 'Preset é um arquivo .quorvel.'],
    ['preset.quorvel.bak', json({ modulos: { fps: false } }), 'Preset é um arquivo .quorvel.'],
    ['grande.quorvel', preenchido(70 * 1024), 'Preset grande demais. Isso não é um preset.'],
    ['justo.quorvel', preenchido(64 * 1024 + 1), 'Preset grande demais. Isso não é um preset.'],
    ['quebrado.quorvel', Buffer.from('{"modulos": {'), 'Esse .quorvel está corrompido.'],
    ['vazio.json', Buffer.from(''), 'Esse .quorvel está corrompido.'],
    ['sem.quorvel', json({ nome: 'Sem' }), 'Esse .quorvel não tem lista de módulos.'],
    ['lista.quorvel', json({ modulos: ['fps'] }), 'Esse .quorvel não tem lista de módulos.'],
    ['nulo.json', json(null), 'Esse .quorvel não tem lista de módulos.'],
  ];
  const escolher = (name, buffer) => p.setInputFiles('#arquivo-preset', { name, mimeType: 'application/json', buffer });
  for (const [nome, conteudo, aviso] of ruins) {
    // On the stopped clock a notice stays up: the same text again must be this file's.
    await p.evaluate(() => document.querySelectorAll('.aviso-flutuante').forEach((a) => a.remove()));
    await escolher(nome, conteudo);
    await esperarAviso(p, aviso);
    assert.equal(await p.$eval('#arquivo-preset', (c) => c.value), '', nome);
  }
  await p.clock.runFor(1000);
  await b.calma(p);
  assert.equal((await salvos()).length, 1, 'a failed import saves nothing');
  assert.equal(await p.$eval(chave('fps'), (c) => c.getAttribute('aria-checked')), 'true');

  const bons = [
    { arquivo: 'de-ana.QUORVEL', conteudo: json({ nome: 'Do <b>Ana</b>', extra: 1, modulos: {
      fps: false, coords: true, zoom: { on: true, tecla: '<i>' }, brilho: { on: 0, tecla: 'LONGA' }, mira: 'sim',
      capas: true, inventado: { on: true } } }),
    aviso: 'Preset “Do <b>Ana</b>” aplicado: 5 módulos. 2 módulo(s) do preset não existem aqui.',
    mudado: { fps: false, coords: true, brilho: false }, teclas: { zoom: '<i>', brilho: 'G' } },
    // Exactly 64 KiB is still a preset; the name comes from the file.
    { arquivo: 'meu-pvp.json', conteudo: preenchido(64 * 1024), aviso: 'Preset “meu-pvp” aplicado: 1 módulos.',
      mudado: { fps: false, coords: true, brilho: false } },
  ];
  for (const c of bons) {
    await escolher(c.arquivo, c.conteudo);
    await esperarAviso(p, c.aviso);
    assert.equal(await p.$$eval('.aviso-flutuante *', (els) => els.length), 0, 'the preset name stays text');
    const n = (await salvos()).length;
    await p.clock.runFor(300);
    await esperarContagem('salvar_config_jogo', n + 1);
    assert.deepEqual((await salvos()).at(-1).modulos, Object.assign({}, PADRAO, { autoclick: false }, c.mudado),
        c.arquivo);
    for (const [id, tecla] of Object.entries(c.teclas || {})) {
      await p.click(`#lista-macros .mod-linha[data-id="${id}"] .ml-txt`);
      assert.equal(await texto(p, '#prev-tecla'), tecla, id);
      assert.equal(await p.$eval('#prev-tecla', (e) => e.children.length), 0, 'the key stays text');
    }
  }
  await p.close();
});
