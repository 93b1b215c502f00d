'use strict';
// Every stage and panel as the real window draws it (each screenshot is kept), and what the
// engine decides there: the lock picture, images from the API origin,
// the folder-open notice and field widths.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const v = require('./vista.js');

describe('telas da janela real', () => {
  let s, rede;
  const opcoes = {
    // The agent's wardrobe files, as a game session left them: locked skins, capes and wings.
    dados: (raiz) => {
      const g = process.env.QUORVEL_GUARDA_ROUPA;
      if (g && fs.existsSync(g)) fs.cpSync(path.join(g, 'quorvel'), path.join(raiz, 'quorvel'), { recursive: true });
    },
    // No file manager on this bus and no program for folders: xdg-mime names none, and an
    // xdg-open that runs leaves a mark.
    ajustar: (config, env) => {
      const bin = path.join(env.HOME, 'bin');
      fs.mkdirSync(bin);
      fs.writeFileSync(path.join(bin, 'xdg-mime'), '#!/bin/sh\nexit 0\n', { mode: 0o755 });
      fs.writeFileSync(path.join(bin, 'xdg-open'),
          `#!/bin/sh\necho "$@" >> '${path.join(env.HOME, 'xdg-open.txt')}'\n`, { mode: 0o755 });
      env.PATH = `${bin}:${env.PATH}`;
    },
  };
  v.launcherDoBloco({ before, after }, { opcoes, inicio: INICIO, fim: CASO }, (sessao, r) => { s = sessao; rede = r; });

  // Behind the splash the sign-in takes no focus; once it shows, a character typed before the
  // page places the focus (the switch's timers are held here) lands in the field it starts in.
  it('a entrada não pega o foco atrás do splash e guarda o que se digita ao aparecer', INICIO, async () => {
    await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
    await s.executar(`QUORVEL_APP.irPara('splash');`);
    await s.esperarNaPagina('a etapa splash', `!document.getElementById('v-splash').hidden && innerWidth === 460`);
    assert.deepEqual(await s.executar(`document.activeElement.blur();
      document.getElementById('email').value = 'ana@quorvel.test';
      for (const id of ['email', 'senha', 'bt-entrar']) document.getElementById(id).focus();
      const i = document.querySelector('#entrar-arte img.arte');
      return [document.activeElement === document.body, i.complete && i.naturalWidth > 0];`), [true, true]);
    assert.equal(await s.executar(`const original = window.setTimeout;
      window.__presos = [];
      window.setTimeout = (f) => { window.__presos.push(() => f()); return 0; };
      try { QUORVEL_APP.irPara('entrar'); } finally { window.setTimeout = original; }
      return window.__presos.length > 0 && document.activeElement === document.body;`), true);
    await s.esperarNaPagina('a janela da entrada', `innerWidth === 1140 && innerHeight === 740`);
    await s.teclar('ab1');
    const campo = `[document.activeElement.id, document.getElementById('senha').value]`;
    assert.deepEqual(await s.executar(`return ${campo};`), ['senha', 'ab1']);
    assert.deepEqual(await s.executar(`window.__presos.splice(0).forEach((f) => f()); return ${campo};`),
        ['senha', 'ab1']);
    await s.capturar('janela-etapa-entrar');
    await s.executar(`document.getElementById('senha').value = '';`);
  });

  it('etapas antes da entrada', INICIO, async () => {
    // The launcher's own start goes through these stages on its timers; driven before it ends,
    // a stage it moves on to later would hide the one being measured.
    await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
    for (const etapa of ['atualizacao', 'splash']) {
      await s.executar(`QUORVEL_APP.irPara(arguments[0]);`, etapa);
      await s.esperarNaPagina(`a etapa ${etapa}`, `!document.getElementById('v-${etapa}').hidden && innerWidth > 0`);
      await s.capturar(`janela-etapa-${etapa}`);
    }
    // The stages were shown once the faces had loaded, and the update stage's bold title is drawn.
    await s.executar(`QUORVEL_APP.irPara('atualizacao');`);
    await s.esperarNaPagina('a etapa atualizacao',
        `!document.getElementById('v-atualizacao').hidden && innerWidth > 0`);
    assert.deepEqual(await s.executar(`return [document.documentElement.className,
      document.fonts.check('700 14.5px Archivo'),
      getComputedStyle(document.getElementById('v-atualizacao')).visibility];`), ['', true, 'visible']);
    const titulo = await v.espacosDoTexto(s, 'janela-etapa-atualizacao-titulo', '#atual-titulo');
    assert.ok(titulo.tinta > titulo.largura / 2, `título com ${titulo.tinta} de ${titulo.largura} colunas desenhadas`);
    await s.executar(`QUORVEL_APP.irPara('entrar');`);
    await v.entrar(s);
  });

  it('telas do aplicativo', CASO, async () => {
    for (const aba of ['jogar', 'modulos', 'loja', 'amigos', 'suporte', 'conta']) {
      await s.executar(`QUORVEL_APP.trocarAba(arguments[0]);`, aba);
      await s.esperarNaPagina(`a tela ${aba}`, `!document.querySelector('#v-app .tela[data-tela="${aba}"]').hidden`);
      await s.capturar(`janela-tela-${aba}`);
    }
    for (const painel of ['macros', 'comandos', 'skins', 'perfis', 'prints', 'texturas']) {
      await v.abrirModulo(s, painel);
      await s.capturar(`janela-painel-${painel}`);
    }
  });

  // The engine lays small bold text on whole pixels, where the face's narrow space shrank to
  // nothing after an "r": each space must stay wider than any gap between two letters.
  it('as palavras do texto pequeno em negrito ficam separadas', CASO, async () => {
    await s.executar(`QUORVEL_APP.trocarAba('jogar');`);
    const medidas = { '#bt-procurar-atual': await v.espacosDoTexto(s, 'janela-espacos-topo', '#bt-procurar-atual'),
      '#ver-todas-nov': await v.espacosDoTexto(s, 'janela-espacos-novidades', '#ver-todas-nov') };
    await v.abrirModulo(s, 'prints');
    medidas['#btn-pasta-prints'] = await v.espacosDoTexto(s, 'janela-espacos-prints', '#btn-pasta-prints');
    for (const [css, m] of Object.entries(medidas)) {
      assert.equal(m.palavras.length, m.espacos, `${css}: ${JSON.stringify(m)}`);
      for (const w of m.palavras) assert.ok(w >= 2 && w > m.letras, `${css}: ${JSON.stringify(m)}`);
    }
  });

  it('o avatar vindo da API é desenhado', CASO, async () => {
    await s.executar(`QUORVEL_APP.trocarAba('amigos');`);
    const css = '#am-lista .am-av img';
    await s.esperarNaPagina('um avatar carregado',
        `(() => { const i = document.querySelector('${css}'); return i && i.complete && i.naturalWidth > 0; })()`);
    const r = await s.executar(`const r = document.querySelector('${css}').getBoundingClientRect(); return [r.left, ` +
        `r.top + r.height / 2];`);
    const img = v.lerPng(fs.readFileSync(await s.capturar('janela-amigos-avatar')));
    // The fake avatar's grey, not the letter box's black.
    assert.deepEqual(img.px(Math.round(r[0]) + 4, Math.round(r[1])), [42, 42, 42]);
    // Fetched by the launcher and handed over as a blob: the web view made no TLS connection for it.
    assert.match(await s.executar(`return document.querySelector('${css}').src;`), /^blob:/);
    const agentes = fs.readFileSync(rede.estado.pedidos, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l))
      .filter((q) => q.caminho.startsWith('/avatar/')).map((q) => q.cabecalhos['user-agent'] || '');
    assert.ok(agentes.length > 0 && agentes.every((a) => !/AppleWebKit/.test(a)), JSON.stringify(agentes));
  });

  // The lock is the page's own picture: white on the dark badge, whatever fonts there are.
  it('o cadeado das peças trancadas aparece', CASO, async () => {
    await v.abrirModulo(s, 'skins');
    await s.clicar('#gr-abas [data-aba="capas"]');
    const css = '#grade-capas .gr-cadeado';
    await s.esperarNaPagina('uma capa trancada', `!!document.querySelector('${css}')`);
    const [r, g, b] = await v.corNoMeio(s, 'janela-cadeado', css);
    assert.ok(r > 200 && g > 200 && b > 200, `meio do cadeado ${[r, g, b]}`);
    await s.clicar('#gr-abas [data-aba="skins"]');
  });

  it('o campo do nome do visual tem largura para o nome', CASO, async () => {
    await v.abrirModulo(s, 'skins');
    await s.clicar('#bt-salvar-visual');
    const w = await s.esperarNaPagina('o campo do nome',
        `(() => { const c = document.querySelector('.gr-linha-nome .ctrl-campo'); return c && ` +
            `c.getBoundingClientRect().width; })()`);
    await s.digitar('.gr-linha-nome .ctrl-campo', 'Visual de PvP');
    await s.capturar('janela-salvar-visual');
    assert.ok(w >= 120, `campo com ${w} px`);
  });

  // At the window's default size and at its smallest, the cards' texts and the module keys'
  // names are drawn whole: nothing is cut by an ellipsis or by the box around it.
  it('os textos da tela de módulos cabem inteiros no tamanho padrão e no menor', CASO, async () => {
    await v.emCadaTamanho(s, async (nome) => {
      await v.abrirModulo(s, 'comandos');
      await s.clicar('[data-tela="modulos"] [data-mod="comandos"] [data-voltar]');
      await s.esperarNaPagina('a escolha de módulos', `!document.querySelector('[data-mod="escolha"]').hidden`);
      await s.capturar(`janela-modulos-${nome}`);
      assert.deepEqual(await v.textosCortados(s, '.mod-cartao .mc-texto', '.mod-cartao'), [], nome);
      await v.abrirModulo(s, 'comandos');
      await s.capturar(`janela-painel-comandos-${nome}`);
      assert.deepEqual(await v.textosCortados(s, '.bl-teclas .rot', 'label'), [], nome);
      assert.deepEqual(await v.textosCortados(s, '.bloco-autoclick .rot, #ac-por-segundo', '.bloco-mod'), [], nome);
    });
  });

  it('"Abrir pasta" sem gerenciador de arquivos dá o aviso e não abre outro programa', CASO, async () => {
    await v.abrirModulo(s, 'prints');
    const avisos = await v.avisoDe(s, () => s.clicar('#btn-pasta-prints'),
        'Não consegui abrir a pasta: não há um gerenciador de arquivos instalado.');
    const texto = avisos[avisos.length - 1];
    await s.capturar('janela-abrir-pasta');
    assert.equal(texto, 'Não consegui abrir a pasta: não há um gerenciador de arquivos instalado.');
    assert.ok(!fs.existsSync(path.join(s.env.HOME, 'xdg-open.txt')), 'o xdg-open rodou');
  });
});
