// The launcher's self-update on the page: the update stage and its timing, the install
// progress, the full-window overlay of the top-bar button, and the 2-minute watch.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const NOVA = { versao: '1.20.1', atual: '1.20.0', notas: 'Correções e melhorias.' };
const ETAPA = { width: 300, height: 340 };
const APP = { width: 1140, height: 740 };

async function relogioParado(p) {
  await p.clock.install({ time: 0 });
  await p.clock.pauseAt(10_000);
}

const invocacoes = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome);

const soltar = (comando, resposta) => b.soltarAoChegar(comando, resposta);

// Emits a progress event and waits until the page's own listeners have had it.
async function progresso(p, payload) {
  const antes = await p.evaluate(() => window.__progressos || 0);
  await b.emitir('atualizacao-progresso', payload);
  await p.waitForFunction((n) => (window.__progressos || 0) > n, antes);
}

// Captures once the bar's width transition (0.25 s) has settled: a finished transition leaves
// the document's animations.
async function capturarAssentado(p, nome) {
  await p.waitForFunction(() => !document.getAnimations().some((a) => a instanceof CSSTransition));
  await b.capturar(p, nome);
}

async function contarProgressos(p) {
  await p.evaluate(() => window.__CASCA__.ouvir('atualizacao-progresso', () => {
    window.__progressos = (window.__progressos || 0) + 1;
  }));
}

const etapa = (p) => p.evaluate(() => QUORVEL_APP.estado.etapa);

function leitura(ids) {
  return (p) => p.evaluate((i) => {
    const barra = document.getElementById(i.barra);
    return {
      titulo: document.getElementById(i.titulo).textContent,
      sub: document.getElementById(i.sub).textContent,
      barra: barra.classList.contains('indeterminado') ? 'indeterminada' : barra.firstElementChild.style.width,
    };
  }, ids);
}
const naEtapa = leitura({ titulo: 'atual-titulo', sub: 'atual-sub', barra: 'atual-prog' });
const naTela = leitura({ titulo: 'ta-titulo', sub: 'ta-sub', barra: 'ta-prog' });

const ultimoAviso = (p) => p.evaluate(() => {
  const a = document.querySelector('.aviso-flutuante');
  return a ? a.textContent : null;
});

// The page on a stopped clock at its update stage, before the check starts.
async function paginaNaEtapa(roteiro) {
  const p = await b.pagina({ tamanho: ETAPA, antes: relogioParado, semEsperar: true, roteiro });
  await contarProgressos(p);
  return p;
}

// The application stage, signed in, with the start-up's check and splash behind it.
// The replies in roteiro hold from then on.
async function paginaNoApp(roteiro) {
  const p = await b.pagina({ tamanho: APP, antes: relogioParado, semEsperar: true });
  await contarProgressos(p);
  await b.passarDaAtualizacao(p);
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Ana', rank: 'ferro', progresso: 10 };
    QUORVEL_APP.abrirAplicativo();
  });
  await b.roteiro(roteiro);
  return p;
}

test('the update stage has its look', async () => {
  const p = await paginaNaEtapa({ verificar_atualizacao: { segurar: true } });
  await p.clock.runFor(200);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'verificar_atualizacao'));
  const olhar = await p.evaluate(() => {
    const s = (sel) => getComputedStyle(document.querySelector(sel));
    const v = s('#v-atualizacao');
    const corvo = document.querySelector('.atual-corvo');
    return {
      vista: [v.flexDirection, v.rowGap, v.padding, v.color, v.backgroundImage,
        document.getElementById('v-atualizacao').hasAttribute('data-casca-arrastar')],
      corvo: [corvo.getAttribute('src'), corvo.offsetWidth, corvo.offsetHeight,
        s('.atual-corvo').objectFit, s('.atual-corvo').animationDuration,
            s('.atual-corvo').filter.startsWith('drop-shadow')],
      titulo: [s('#atual-titulo').fontSize, s('#atual-titulo').fontWeight],
      sub: [s('#atual-sub').fontSize, s('#atual-sub').color, s('#atual-sub').fontVariantNumeric],
      barra: [s('#atual-prog').height, s('#atual-prog').backgroundColor,
          document.getElementById('atual-prog').getBoundingClientRect().width,
        s('#atual-prog i').backgroundImage, s('#atual-prog i').animationDuration,
        Math.round(document.querySelector('#atual-prog i').getBoundingClientRect().width)],
    };
  });
  assert.deepEqual(olhar, {
    vista: ['column', '14px', '20px 28px 26px', 'rgb(255, 255, 255)',
      'radial-gradient(circle at 50% 0px, rgba(224, 27, 34, 0.22), rgba(224, 27, 34, 0) 60%), ' +
          'linear-gradient(rgb(18, 18, 21), rgb(8, 8, 10))', true],
    corvo: ['assets/corvo-atualizacao.png', 168, 168, 'contain', '2.4s', true],
    titulo: ['14.5px', '700'],
    sub: ['12px', 'rgb(154, 154, 162)', 'tabular-nums'],
    // Indeterminate: a 38 % fill travelling every 1.1 s across the 244 px bar.
    barra: ['3px', 'rgba(255, 255, 255, 0.12)', 244, 'linear-gradient(90deg, rgb(194, 18, 27), rgb(255, 77, 85))',
        '1.1s', 93],
  });
  assert.deepEqual(await naEtapa(p), { titulo: 'Verificando atualizações', sub: 'Só um instante',
      barra: 'indeterminada' });
  await b.capturar(p, 'atualizacao-verificando');
  await soltar('verificar_atualizacao', { json: null });
  await p.close();
});

// The faces block text while they load: the stage shows once they are there, not before with
// its bold title missing, and a face that never comes keeps the page hidden 2 s at most.
test('the update stage appears with its faces, or after 2 s without them', async () => {
  for (const vem of [true, false]) {
    let chegou, soltar;
    const chegada = new Promise((ok) => { chegou = ok; });
    const solta = new Promise((ok) => { soltar = ok; });
    const p = await b.pagina({ tamanho: ETAPA, semEsperar: true, carga: 'domcontentloaded', antes: async (p) => {
      await relogioParado(p);
      await p.route('**/fonts/archivo-700.woff2', async (rota) => {
        chegou();
        await solta;
        await rota.continue().catch(() => {});
      });
    } });
    await chegada;
    const visivel = () => p.evaluate(() => getComputedStyle(document.getElementById('v-atualizacao'))
        .visibility === 'visible');
    // While the face is held the stage is laid out but drawn as nothing.
    assert.equal(await visivel(), false, vem ? 'a face segurada' : 'a face que não vem');
    if (vem) {
      soltar();
      await p.waitForFunction(() => getComputedStyle(document.getElementById('v-atualizacao'))
          .visibility === 'visible');
      assert.equal(await p.evaluate(() => document.fonts.check('700 14.5px Archivo')), true);
    } else {
      await p.clock.runFor(1999);
      assert.equal(await visivel(), false, 'mostrada antes dos 2 s');
      await p.clock.runFor(1);
      await p.waitForFunction(() => getComputedStyle(document.getElementById('v-atualizacao'))
          .visibility === 'visible');
      soltar();
    }
    await p.close();
  }
});

test('nothing new or no answer: the stage stays at least 900 ms from the check, then the splash', async () => {
  const casos = [
    { nome: 'nada novo', resposta: { json: null }, texto: { titulo: 'Tudo atualizado',
        sub: 'Abrindo o Korrin Anti-Cheat', barra: '100%' } },
    { nome: 'sem resposta', resposta: { rejeitar: 'sem_resposta' },
        texto: { titulo: 'Sem resposta do servidor', sub: 'Seguindo assim mesmo', barra: '100%' } },
  ];
  for (const c of casos) {
    for (const atraso of [0, 1000]) {
      const p = await paginaNaEtapa({ verificar_atualizacao: { segurar: true } });
      await p.clock.runFor(200);
      await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'verificar_atualizacao'));
      assert.deepEqual((await invocacoes('verificar_atualizacao')).map((i) => i.corpo), [{}]);
      await p.clock.runFor(atraso);
      await soltar('verificar_atualizacao', c.resposta);
      await p.waitForFunction((t) => document.getElementById('atual-titulo').textContent === t, c.texto.titulo);
      assert.deepEqual(await naEtapa(p), c.texto, c.nome);
      // A slow answer has used up the minimum already.
      const resta = Math.max(0, 900 - atraso);
      if (resta > 0) {
        await p.clock.runFor(resta - 1);
        assert.equal(await etapa(p), 'atualizacao', `${c.nome}, ${atraso} ms`);
      }
      await p.clock.runFor(1);
      await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
      // The splash's install request reaches the bench's log a little after the stage changes.
      await b.esperarRegistro((r) => r.invocacoes.some((x) => x.comando === 'preparar_cliente'));
      await b.calma(p);
      assert.equal((await invocacoes('instalar_atualizacao')).length, 0, c.nome);
      await p.close();
    }
  }
});

test('a release found at start is installed with its progress; a failed install gives up after 1400 ms', async () => {
  const p = await paginaNaEtapa({ verificar_atualizacao: { json: NOVA }, instalar_atualizacao: { segurar: true } });
  await p.clock.runFor(200);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'instalar_atualizacao'));
  assert.deepEqual((await invocacoes('instalar_atualizacao')).map((i) => i.corpo), [{}]);
  assert.deepEqual(await naEtapa(p), { titulo: 'Baixando a versão 1.20.1', sub: 'Começando', barra: '0%' });

  const passos = [
    [{ baixado: 3355443, total: 19608371 }, { sub: '3.2 de 18.7 MB', barra: '17%' }],
    [{ baixado: 19608371, total: 19608371 }, { sub: '18.7 de 18.7 MB', barra: '100%' }],
    // Without an announced length: the megabytes only, and a moving bar.
    [{ baixado: 1048576, total: null }, { sub: '1.0 MB', barra: 'indeterminada' }],
    [{ baixado: 104858, total: 0 }, { sub: '0.1 MB', barra: 'indeterminada' }],
    [{ baixado: 7864320, total: 15728640 }, { sub: '7.5 de 15.0 MB', barra: '50%' }],
  ];
  for (const [payload, esperado] of passos) {
    await progresso(p, payload);
    assert.deepEqual(await naEtapa(p), { titulo: 'Baixando a versão 1.20.1', ...esperado }, JSON.stringify(payload));
  }
  await capturarAssentado(p, 'atualizacao-baixando');

  await soltar('instalar_atualizacao', { rejeitar: 'o download da atualização falhou: HTTP 503' });
  await p.waitForFunction(() => document.getElementById('atual-titulo').textContent === 'Não deu para atualizar agora');
  assert.deepEqual(await naEtapa(p), { titulo: 'Não deu para atualizar agora', sub: 'Seguindo com a versão atual',
      barra: '100%' });
  // The listener is gone: later progress no longer moves the stage.
  await progresso(p, { baixado: 1048576, total: 2097152 });
  assert.equal((await naEtapa(p)).sub, 'Seguindo com a versão atual');
  await p.clock.runFor(1399);
  assert.equal(await etapa(p), 'atualizacao');
  await p.clock.runFor(1);
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  await p.close();
});

test('the top bar: its look, the manual check outcomes, and one check at a time', async () => {
  const p = await paginaNoApp({ jogo_aberto: { json: false }, verificar_atualizacao: { segurar: true } });
  const olhar = await p.evaluate(() => {
    const s = (sel) => getComputedStyle(document.querySelector(sel));
    const barra = s('#barra-atual');
    const bt = s('#bt-procurar-atual');
    return {
      barra: [barra.position, barra.top, barra.right, barra.columnGap, barra.display],
      versao: [s('#versao-app').fontSize, s('#versao-app').color, s('#versao-app').fontVariantNumeric],
      botao: [document.getElementById('bt-procurar-atual').textContent, bt.height, bt.borderTopWidth, bt.borderTopColor,
        bt.borderTopLeftRadius, bt.backgroundColor, bt.fontSize, bt.fontWeight],
      selo: document.getElementById('selo-desatualizado').hidden,
    };
  });
  assert.deepEqual(olhar, {
    barra: ['absolute', '8px', '126px', '8px', 'flex'],
    versao: ['11px', 'rgb(100, 100, 106)', 'tabular-nums'],
    botao: ['Procurar atualizações', '28px', '1px', 'rgb(227, 227, 229)', '7px', 'rgb(255, 255, 255)', '11.5px', '700'],
    selo: true,
  });

  const casos = [
    { resposta: { json: null }, aviso: 'Você já está na versão mais recente.' },
    { resposta: { rejeitar: 'sem_resposta' },
        aviso: 'Não consegui conferir as atualizações agora. Confira a sua internet e tente de novo.' },
  ];
  for (const c of casos) {
    await b.pedir('/__bancada/limpar', {});
    await b.roteiro({ jogo_aberto: { json: false }, verificar_atualizacao: { segurar: true } });
    await p.click('#bt-procurar-atual');
    await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'verificar_atualizacao'));
    const ocupado = await p.$eval('#bt-procurar-atual',
        (e) => [e.disabled, getComputedStyle(e).cursor, getComputedStyle(e).opacity,
      getComputedStyle(e.querySelector('svg')).animationName,
          getComputedStyle(e.querySelector('svg')).animationDuration]);
    assert.deepEqual(ocupado, [true, 'progress', '0.75', 'gira', '0.9s']);
    // A second ask while one runs does nothing (the button is disabled; the window control too).
    await p.evaluate(() => document.getElementById('bt-procurar-atual').dispatchEvent(new Event('click')));
    await soltar('verificar_atualizacao', c.resposta);
    await p.waitForFunction((t) => (document.querySelector('.aviso-flutuante') || {}).textContent === t, c.aviso);
    assert.deepEqual((await invocacoes('verificar_atualizacao')).map((i) => i.corpo), [{ manual: true }]);
    assert.equal((await invocacoes('jogo_aberto')).length, 1);
    assert.deepEqual(await p.$eval('#bt-procurar-atual', (e) => [e.disabled, e.classList.contains('verificando')]),
        [false, false]);
    assert.equal(await p.$eval('#tela-atualizando', (e) => e.hidden), true);
  }

  // The game is open: no check, and the Play state learns it.
  await b.pedir('/__bancada/limpar', {});
  await b.roteiro({ jogo_aberto: { json: true }, verificar_atualizacao: { json: NOVA } });
  await p.click('#bt-procurar-atual');
  await p.waitForFunction(() => QUORVEL_APP.estado.jogando === true);
  assert.equal(await ultimoAviso(p), 'Feche o jogo antes de atualizar o launcher.');
  assert.equal((await invocacoes('verificar_atualizacao')).length, 0);
  // While it runs the button does not even ask.
  await p.evaluate(() => document.querySelector('.aviso-flutuante').remove());
  await p.click('#bt-procurar-atual');
  await p.waitForFunction(() => !!document.querySelector('.aviso-flutuante'));
  assert.equal(await ultimoAviso(p), 'Feche o jogo antes de atualizar o launcher.');
  assert.equal((await invocacoes('jogo_aberto')).length, 1);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a release from the top bar installs under the full-window overlay; a failure keeps it pending', async () => {
  const p = await paginaNoApp({ jogo_aberto: { json: false }, verificar_atualizacao: { json: NOVA },
      instalar_atualizacao: { segurar: true } });
  await p.click('#bt-procurar-atual');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'instalar_atualizacao'));
  await p.waitForFunction(() => !document.getElementById('tela-atualizando').hidden);
  assert.deepEqual(await naTela(p), { titulo: 'Baixando a versão 1.20.1', sub: 'Começando', barra: '0%' });
  assert.equal(await p.$eval('#selo-desatualizado', (e) => e.hidden), false);

  const olhar = await p.evaluate(() => {
    const el = document.getElementById('tela-atualizando');
    const s = (sel) => getComputedStyle(document.querySelector(sel));
    const t = s('#tela-atualizando');
    const q = el.getBoundingClientRect();
    const coluna = document.querySelector('.ta-coluna');
    return {
      tela: [t.position, q.width, q.height, t.zIndex, t.cursor, t.backgroundImage.includes('splash-korrin.jpg'),
          t.backgroundPosition,
        t.backgroundSize, getComputedStyle(el, '::before').opacity, el.getAttribute('role'),
            el.getAttribute('aria-live'),
        el.hasAttribute('data-casca-arrastar')],
      // The overlay covers the window: the element at its centre is inside it.
      cobre: el.contains(document.elementFromPoint(570, 370)),
      coluna: [s('.ta-coluna').rowGap, coluna.getBoundingClientRect().width],
      marca: [document.querySelector('#tela-atualizando .korrin-marca b').textContent,
          s('#tela-atualizando .korrin-marca b').fontSize,
        document.querySelector('#tela-atualizando .korrin-marca span').textContent],
      textos: [s('#ta-titulo').fontSize, s('#ta-sub').fontSize, s('.ta-nota').fontSize, s('.ta-nota').color,
        document.querySelector('.ta-nota').textContent],
    };
  });
  assert.deepEqual(olhar, {
    tela: ['fixed', 1140, 740, '200', 'progress', true, '50% 34%', 'cover', '0.45', 'status', 'polite', true],
    cobre: true,
    coluna: ['16px', 420],
    marca: ['KORRIN', '44px', 'ATUALIZANDO O LAUNCHER'],
    textos: ['15px', '12.5px', '11.5px', 'rgb(140, 140, 147)',
        'Não feche o launcher: no fim ele fecha e abre sozinho, já na versão nova.'],
  });

  await progresso(p, { baixado: 3355443, total: 19608371 });
  assert.deepEqual(await naTela(p), { titulo: 'Baixando a versão 1.20.1', sub: '3.2 de 18.7 MB', barra: '17%' });
  await capturarAssentado(p, 'atualizacao-tela-cheia');
  await progresso(p, { baixado: 2097152, total: null });
  assert.deepEqual(await naTela(p), { titulo: 'Baixando a versão 1.20.1', sub: '2.0 MB', barra: 'indeterminada' });
  await progresso(p, { baixado: 19608371, total: 19608371 });
  assert.deepEqual(await naTela(p), { titulo: 'Instalando a versão 1.20.1', sub: 'O launcher fecha e abre sozinho',
      barra: 'indeterminada' });
  await b.capturar(p, 'atualizacao-tela-cheia-instalando');

  // Another ask while it installs only says so.
  await p.evaluate(() => document.getElementById('bt-procurar-atual').click());
  assert.equal(await ultimoAviso(p), 'A atualização já está em andamento.');
  assert.equal((await invocacoes('verificar_atualizacao')).filter((i) => i.corpo.manual).length, 1);

  await soltar('instalar_atualizacao', { rejeitar: 'assinatura não confere' });
  await p.waitForFunction(() => document.getElementById('tela-atualizando').hidden);
  assert.equal(await ultimoAviso(p),
      'Não deu para atualizar agora (internet ou o “Sim” do Windows). Tente de novo pelo botão de atualizar.');
  assert.equal(await etapa(p), 'app');
  assert.equal(await p.$eval('#selo-desatualizado', (e) => e.hidden), false);
  // Nothing is under way any more: a new ask checks again.
  await b.roteiro({ verificar_atualizacao: { json: null } });
  await p.click('#bt-procurar-atual');
  await p.waitForFunction(() => (document.querySelector('.aviso-flutuante')
      || {}).textContent === 'Você já está na versão mais recente.');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('the 2-minute watch holds a release for the signed-in player, its notice once per version', async () => {
  const p = await paginaNoApp({ verificar_atualizacao: { json: NOVA } });
  await b.calma(p);
  const antes = (await invocacoes('verificar_atualizacao')).length;
  // The watch started with the page; the start-up's check and stage took 1.1 s of it.
  await p.clock.runFor(120_000 - 1_100 - 1);
  await b.calma(p);
  assert.equal((await invocacoes('verificar_atualizacao')).length, antes);
  await p.clock.runFor(1);
  await p.waitForFunction(() => !document.getElementById('selo-desatualizado').hidden);
  assert.equal(await ultimoAviso(p),
      'Saiu a versão 1.20.1 do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
  assert.equal(await etapa(p), 'app');
  await b.capturar(p, 'atualizacao-pendente');

  const vigia = async (resposta, aviso) => {
    await p.clock.runFor(5_000);  // the notice on screen goes
    await b.roteiro({ verificar_atualizacao: { json: resposta } });
    const n = (await invocacoes('verificar_atualizacao')).length;
    await p.clock.runFor(115_000);
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'verificar_atualizacao').length > n);
    await b.respondidas(p);
    await p.waitForFunction((t) => ((document.querySelector('.aviso-flutuante') || {}).textContent || null) === t,
        aviso);
  };
  // The same release again says nothing; another version does.
  await vigia(NOVA, null);
  await vigia({ ...NOVA, versao: '1.20.2' },
      'Saiu a versão 1.20.2 do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
  assert.equal((await invocacoes('instalar_atualizacao')).length, 0);
  assert.equal(await p.$eval('#selo-desatualizado', (e) => e.hidden), false);
  await p.close();
});

test('a release found away from the application stage installs at once, unless the game runs', async () => {
  const p = await paginaNaEtapa({ verificar_atualizacao: { json: null }, instalar_atualizacao: { segurar: true } });
  await b.passarDaAtualizacao(p);
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await b.roteiro({ verificar_atualizacao: { json: NOVA } });
  await p.clock.runFor(120_000 - 1_100);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'instalar_atualizacao'));
  assert.equal(await etapa(p), 'atualizacao');
  assert.deepEqual(await naEtapa(p), { titulo: 'Baixando a versão 1.20.1', sub: 'Começando', barra: '0%' });
  await soltar('instalar_atualizacao', { rejeitar: 'HTTP 503' });
  await p.waitForFunction(() => document.getElementById('atual-titulo').textContent === 'Não deu para atualizar agora');
  await p.clock.runFor(1400);
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'entrar');
  assert.equal(await ultimoAviso(p), 'Não deu para atualizar o launcher. Clique em ATUALIZAR para tentar de novo.');

  // While the game runs the release waits: nothing is installed, the stage stays.
  await p.evaluate(() => { QUORVEL_APP.estado.jogando = true; });
  const n = (await invocacoes('instalar_atualizacao')).length;
  const m = (await invocacoes('verificar_atualizacao')).length;
  await p.clock.runFor(120_000);
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'verificar_atualizacao').length > m);
  // Its reply handled, and whatever that reply would start sent.
  await b.respondidas(p);
  await p.clock.runFor(100);
  await b.calma(p);
  assert.equal(await etapa(p), 'entrar');
  assert.equal((await invocacoes('instalar_atualizacao')).length, n);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});
