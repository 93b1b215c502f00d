// The Modules screen, its HUD panel and the macros, loaded at the screen's first opening; the
// settings they show are read and saved by config-jogo.js.
// A section of the page: criarModulos makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { $, el, botao, seHouver, definirTexto, textoDeRejeicao } = window.QUORVEL;

  const { TECLAS, comandoValido } = window.QUORVEL_CONFIG_JOGO;

  function criarModulos({ estado, aviso, redesenharSkins, carregarPaineis, salvarConfigJogo, configJogo }) {
    const TECLAS_MOUSE = [['MOUSE4', 'Mouse 4'], ['MOUSE5', 'Mouse 5'], ['MOUSE3', 'Roda']];
    const TECLAS_NOVO_MACRO = ['F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12'];
    const MAX_COMANDOS = 20;
    // The game's own range for the auto-click interval.
    const INTERVALO_MINIMO = 1;
    const INTERVALO_MAXIMO = 10000;
    // Width of the screen the HUD preview's texts are laid out on (.hud-camada).
    const LARGURA_DA_CAMADA_HUD = 300;

    const modulosDaLista = () => (window.QUORVEL_MACROS
        && Array.isArray(window.QUORVEL_MACROS.lista) ? window.QUORVEL_MACROS.lista : []);

    // -- Modules screen --

    const telaModulos = () => document.querySelector('#v-app .tela[data-tela="modulos"]');

    // A panel shows once its scripts are there, so no click on it goes to a control not yet wired;
    // of the panels asked for meanwhile, the last one opens.
    let pedido = null;
    function abrirPainelModulo(nome) {
      const tela = telaModulos();
      if (!tela) return;
      pedido = nome;
      const abrir = () => {
        if (pedido !== nome) return;
        for (const painel of tela.querySelectorAll('[data-mod]')) painel.hidden = painel.dataset.mod !== nome;
        seHouver(window.QUORVEL_GR, 'abriu', nome);
        redesenharSkins();
      };
      if (window.QUORVEL_GR) abrir();
      else carregarPaineis().then(abrir, () => aviso('Não consegui abrir este painel. Tente de novo.'));
    }

    const nomeDaTecla = (t) => (t.startsWith('NUMPAD') ? 'Num ' + t.slice(6) : t);

    function preencherTeclas(sel, extras) {
      sel.replaceChildren();
      for (const [valor, texto] of [...(extras || []), ...TECLAS.map((t) => [t, nomeDaTecla(t)])]) {
        sel.add(new Option(texto, valor));
      }
    }

    // Panels that later work rebuilds keep working: one listener on the screen finds the
    // card or back button that was clicked.
    function ligarModulos() {
      const tela = telaModulos();
      if (!tela || tela.dataset.ligado) return;
      tela.dataset.ligado = '1';
      tela.addEventListener('click', (e) => {
        const alvo = e.target instanceof Element ? e.target.closest('[data-abrir], [data-voltar]') : null;
        if (!alvo || !tela.contains(alvo)) return;
        abrirPainelModulo(alvo.hasAttribute('data-voltar') ? 'escolha' : alvo.dataset.abrir);
      });

      const arquivo = $('arquivo-preset');
      $('bt-importar-preset').addEventListener('click', () => arquivo.click());
      arquivo.addEventListener('change', () => escolheuPreset(arquivo));

      for (const sel of tela.querySelectorAll('select[data-estado]')) {
        preencherTeclas(sel);
        sel.addEventListener('change', () => {
          estado[sel.dataset.estado] = sel.value;
          salvarConfigJogo();
        });
      }
      preencherTeclas($('ac-tecla'), TECLAS_MOUSE);
      $('ac-ligar').addEventListener('click', () => {
        estado.autoclick.ligado = !estado.autoclick.ligado;
        pintarAutoClick();
        salvarConfigJogo();
      });
      $('ac-tecla').addEventListener('change', (e) => {
        estado.autoclick.tecla = e.target.value;
        salvarConfigJogo();
      });
      $('ac-botao').addEventListener('change', (e) => {
        estado.autoclick.botao = e.target.value;
        salvarConfigJogo();
      });
      // The game applies the interval at once, so only a whole value goes: the field is read
      // when the player commits it (Enter, the arrows) or leaves it, never while typing.
      const campoIntervalo = $('ac-intervalo');
      campoIntervalo.addEventListener('change', aplicarIntervalo);
      campoIntervalo.addEventListener('keydown', (e) => { if (e.key === 'Enter') aplicarIntervalo(); });
      campoIntervalo.addEventListener('blur', () => {
        // Left empty, or with no number in it, the field shows the interval that holds.
        if (!aplicarIntervalo()) pintarAutoClick();
      });
      $('bt-novo-macro').addEventListener('click', novoMacro);
      // The preview follows the window's size, and its panel being shown.
      new ResizeObserver(escalarTelaJogo).observe($('tela-jogo'));
      pintarAutoClick();
      pintarTeclasDosModulos();
    }

    // -- HUD panel --

    function montarMacros() {
      const lista = $('lista-macros');
      if (!lista) return;
      const linhas = modulosDaLista().map((m) => {
        const linha = el('div', 'mod-linha' + (m.on ? ' ligado' : '') + (m.id === estado.macro ? ' sel' : ''));
        linha.dataset.id = m.id;
        linha.title = m.desc;
        const txt = el('span', 'ml-txt');
        txt.append(el('b', null, m.nome), el('small', null, m.d));
        const chave = botao('chave', null, () => {
          m.on = !m.on;
          linha.classList.toggle('ligado', m.on);
          chave.setAttribute('aria-checked', m.on ? 'true' : 'false');
          contarMacros();
          salvarConfigJogo();
        });
        chave.setAttribute('role', 'switch');
        chave.setAttribute('aria-checked', m.on ? 'true' : 'false');
        chave.setAttribute('aria-label', m.nome);
        linha.append(txt, chave);
        linha.addEventListener('click', () => selecionarMacro(m.id));
        return linha;
      });
      lista.replaceChildren(...linhas);
      contarMacros();
      selecionarMacro(estado.macro);
    }

    function selecionarMacro(id) {
      const m = modulosDaLista().find((x) => x.id === id);
      if (!m) return;
      estado.macro = id;
      for (const l of document.querySelectorAll('#lista-macros .mod-linha')) l.classList.toggle('sel',
          l.dataset.id === id);
      definirTexto('prev-nome', m.nome);
      definirTexto('prev-desc', m.desc);
      definirTexto('prev-tecla', m.tecla || '—');
      pintarTelaJogo();
    }

    function contarMacros() {
      const lista = modulosDaLista();
      const texto = lista.filter((m) => m.on).length + ' de ' + lista.length + ' ligados';
      definirTexto('conta-macros', texto);
      definirTexto('pe-macros', texto);
    }

    function pintarTelaJogo() {
      const tela = $('tela-jogo');
      if (!tela) return;
      const textos = modulosDaLista().filter((m) => m.on && m.hud).map((m) => {
        const s = el('span', 'hud-txt' + (m.id === estado.macro ? ' sel' : ''), m.hud.texto);
        s.style.cssText = m.hud.estilo;
        return s;
      });
      const camada = el('div', 'hud-camada');
      camada.append(...textos);
      tela.replaceChildren(camada);
      escalarTelaJogo();
    }

    function escalarTelaJogo() {
      const tela = $('tela-jogo');
      const camada = tela && tela.firstElementChild;
      if (camada) camada.style.transform = 'scale(' + tela.clientWidth / LARGURA_DA_CAMADA_HUD + ')';
    }

    function falhaDoPreset(e) {
      aviso(textoDeRejeicao(e));
    }

    async function escolheuPreset(campo) {
      const arquivo = campo.files && campo.files[0];
      // Cleared at once, so choosing the same file again fires another change.
      campo.value = '';
      if (!arquivo || !window.QUORVEL_MACROS || typeof window.QUORVEL_MACROS.importarPreset !== 'function') return;
      let r;
      try {
        r = await window.QUORVEL_MACROS.importarPreset(arquivo);
      } catch (e) {
        falhaDoPreset(e);
        return;
      }
      montarMacros();
      salvarConfigJogo();
      aviso('Preset “' + r.nome + '” aplicado: ' + r.aplicados + ' módulos.' +
        (r.ignorados ? ' ' + r.ignorados + ' módulo(s) do preset não existem aqui.' : ''));
    }

    // -- Macros panel --

    function rotuloIntervalo(ms) {
      const c = 1000 / Math.max(1, ms);
      return (c >= 10 ? String(Math.round(c)) : c.toFixed(1).replace('.', ',')) + ' por segundo';
    }

    // Clamped as the game clamps it; false when the field holds no whole number (the last
    // valid interval stays). A value written differently from the one kept is saved again, so
    // the field shows what the save wrote once it answers.
    function aplicarIntervalo() {
      const campo = $('ac-intervalo');
      const t = campo.value.trim();
      const n = t === '' ? NaN : Number(t);
      if (!Number.isInteger(n)) return false;
      const v = Math.min(INTERVALO_MAXIMO, Math.max(INTERVALO_MINIMO, n));
      if (v === estado.autoclick.intervalo && t === String(v)) return true;
      estado.autoclick.intervalo = v;
      $('ac-por-segundo').textContent = rotuloIntervalo(v);
      salvarConfigJogo();
      return true;
    }

    // manterIntervalo leaves the interval field as the player left it (a value being typed).
    function pintarAutoClick(manterIntervalo) {
      const bloco = $('bloco-autoclick');
      if (!bloco) return;
      const ac = estado.autoclick;
      bloco.classList.toggle('desligado', !ac.ligado);
      $('ac-ligar').setAttribute('aria-pressed', ac.ligado ? 'true' : 'false');
      $('ac-tecla').value = ac.tecla;
      $('ac-botao').value = ac.botao;
      if (manterIntervalo) return;
      $('ac-intervalo').value = String(ac.intervalo);
      $('ac-por-segundo').textContent = rotuloIntervalo(ac.intervalo);
    }

    function pintarTeclasDosModulos() {
      for (const sel of document.querySelectorAll('#v-app select[data-estado]')) sel.value = estado[sel.dataset.estado];
    }

    function montarComandos() {
      const lista = $('lista-comandos');
      if (!lista) return;
      if (!estado.comandos.length) {
        lista.replaceChildren(el('p', 'cmd-vazio', 'Nenhum macro ainda. Clique em “Novo macro”.'));
        contarComandos();
        return;
      }
      const linhas = estado.comandos.map((m) => {
        const linha = el('div', 'cmd-linha');
        const sel = el('select', 'ctrl-campo');
        sel.setAttribute('aria-label', 'Tecla do macro');
        preencherTeclas(sel);
        sel.value = m.tecla;
        const campo = el('input', 'ctrl-campo');
        campo.type = 'text';
        campo.maxLength = 100;
        campo.placeholder = '/bau';
        campo.spellcheck = false;
        campo.setAttribute('aria-label', 'Comando do macro');
        campo.value = m.comando;
        const marcar = () => campo.classList.toggle('invalido', !comandoValido(m));
        marcar();
        sel.addEventListener('change', () => {
          m.tecla = sel.value;
          marcar();
          contarComandos();
          salvarConfigJogo();
        });
        campo.addEventListener('input', () => {
          m.comando = campo.value;
          marcar();
          contarComandos();
          salvarConfigJogo();
        });
        const apagar = botao('cmd-apagar', '×', () => {
          estado.comandos = estado.comandos.filter((x) => x !== m);
          montarComandos();
          salvarConfigJogo();
        });
        apagar.title = 'Apagar este macro';
        apagar.setAttribute('aria-label', 'Apagar este macro');
        linha.append(sel, campo, apagar);
        return linha;
      });
      lista.replaceChildren(...linhas);
      contarComandos();
    }

    function contarComandos() {
      const v = estado.comandos.filter(comandoValido).length;
      definirTexto('conta-comandos', v + ' de ' + MAX_COMANDOS);
      let pe = v + ' macros';
      if (v === 0) pe = 'nenhum macro';
      else if (v === 1) pe = '1 macro';
      definirTexto('pe-comandos', pe);
    }

    function novoMacro() {
      if (estado.comandos.length >= MAX_COMANDOS) {
        aviso('O máximo é ' + MAX_COMANDOS + ' macros.');
        return;
      }
      const usadas = new Set(estado.comandos.map((m) => m.tecla));
      estado.comandos.push({ tecla: TECLAS_NOVO_MACRO.find((t) => !usadas.has(t)) || 'F6', comando: '/' });
      montarComandos();
      const campos = document.querySelectorAll('#lista-comandos .cmd-linha input');
      const campo = campos[campos.length - 1];
      if (campo) {
        campo.focus();
        campo.setSelectionRange(1, 1);
      }
    }

    // What the settings read show: the interval field stays as the player left it when the
    // interval did not change, and the macro rows are rebuilt only when the file brought others.
    function pintar(manterIntervalo, comandosNovos) {
      pintarAutoClick(manterIntervalo);
      pintarTeclasDosModulos();
      montarMacros();
      if (comandosNovos) montarComandos();
      else contarComandos();
    }

    function mostrarIntervalo(v) {
      $('ac-intervalo').value = String(v);
      $('ac-por-segundo').textContent = rotuloIntervalo(v);
    }

    // Made at the screen's first opening: the list takes the states read meanwhile, and the
    // screen is wired and drawn from the settings the page holds.
    const lista = modulosDaLista();
    if (!estado.macro && lista.length) estado.macro = lista[0].id;
    configJogo.aplicarNaLista();
    ligarModulos();
    montarMacros();
    montarComandos();

    return { pintar, mostrarIntervalo, contarComandos };
  }

  window.QUORVEL_MODULOS = { criar: criarModulos };
})();
