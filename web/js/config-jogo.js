// The client-module settings as the page holds them, read at the application's mount and at
// every window focus and saved a moment after each change. The Modules screen (modulos.js, with
// the module list of macros.js) loads at its first opening and draws them; until then the states
// read stay here. A file with no modules yet (a first start) gets the list's defaults written,
// so the list is loaded for that.
(function () {
  'use strict';

  const { textoDeRejeicao } = window.QUORVEL;

  // The key names of every key menu, in the game's own names.
  const TECLAS = [
    ...Array.from({ length: 12 }, (_, i) => 'F' + (i + 1)),
    ...'0123456789'.split(''),
    ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split(''),
    ...Array.from({ length: 10 }, (_, i) => 'NUMPAD' + i),
  ];
  const SALVAR_MS = 300;
  const TECLAS_PADRAO = { zoomTecla: 'C', brilhoTecla: 'G', agacharTecla: 'V', andarTecla: 'B' };

  function comandoValido(m) {
    return !!m && TECLAS.includes(m.tecla) && /^\/\S/.test(String(m.comando === undefined
        || m.comando === null ? '' : m.comando).trim());
  }

  function criarConfig(nucleo) {
    const { chamar, estado, aviso } = nucleo;
    // The Modules screen once its scripts ran, null until then.
    const tela = () => nucleo.telaModulos;
    const lista = () => (window.QUORVEL_MACROS
        && Array.isArray(window.QUORVEL_MACROS.lista) ? window.QUORVEL_MACROS.lista : null);

    let salvarTimer = 0;
    // Bumped by every change of the settings on the page; a reload that started before the
    // latest change would bring back older values, so its reply is dropped.
    let edicoes = 0;
    // Set while the page holds changes that the last save could not write.
    let salvarFalhou = false;
    // The module states of the last file read, for the list when it loads.
    let doArquivo = {};

    function aplicarNaLista() {
      for (const m of lista() || []) {
        if (Object.prototype.hasOwnProperty.call(doArquivo, m.id)) m.on = doArquivo[m.id] === true;
      }
    }

    function configDaPagina() {
      const modulos = {};
      for (const m of lista() || []) modulos[m.id] = m.on === true;
      modulos.autoclick = estado.autoclick.ligado === true;
      const ac = estado.autoclick;
      return {
        modulos,
        macros: estado.comandos.filter(comandoValido).map((m) => ({ tecla: m.tecla, comando: m.comando })),
        autoclick: { tecla: ac.tecla, botao: ac.botao, intervalo: ac.intervalo },
        zoom_tecla: estado.zoomTecla,
        brilho_tecla: estado.brilhoTecla,
        agachar_tecla: estado.agacharTecla,
        andar_tecla: estado.andarTecla,
      };
    }

    // The interval field's text at the latest change, which the save of that change carries
    // (null before any change).
    let campoNaMudanca = null;
    const textoDoCampo = () => {
      const campo = document.getElementById('ac-intervalo');
      return campo ? campo.value : '';
    };

    // The interval takes what was written (a typed value is capped), unless the player changed
    // anything after this save went out, or the field no longer holds what it held at the change
    // the save carries: a save of another setting never rewrites a value being typed.
    function intervaloSalvo(salvo, enviadoEm, campoEnviado) {
      const v = salvo && salvo.autoclick && salvo.autoclick.intervalo;
      if (!Number.isInteger(v) || v < 1 || edicoes !== enviadoEm || textoDoCampo() !== campoEnviado) return;
      estado.autoclick.intervalo = v;
      if (tela()) tela().mostrarIntervalo(v);
    }

    function enviar() {
      clearTimeout(salvarTimer);
      salvarTimer = 0;
      const enviadoEm = edicoes;
      const campoEnviado = campoNaMudanca;
      return chamar('salvar_config_jogo', { config: configDaPagina() })
        .then((salvo) => { salvarFalhou = false; intervaloSalvo(salvo, enviadoEm, campoEnviado); }, (e) => {
          salvarFalhou = true;
          aviso('Não consegui salvar os módulos: ' + textoDeRejeicao(e));
        })
        .then(() => { if (tela()) tela().contarComandos(); });
    }

    // The field is read here, at the change, not when the timer fires: what the player types in
    // it meanwhile is not the change being saved.
    function salvar() {
      edicoes += 1;
      campoNaMudanca = textoDoCampo();
      clearTimeout(salvarTimer);
      salvarTimer = setTimeout(enviar, SALVAR_MS);
    }

    const mesmoMacro = (pagina, arquivo) => pagina.tecla === arquivo.tecla && pagina.comando.trim() === arquivo.comando;

    // Rows the player has not finished (no valid command yet) are never written, so the file
    // cannot hold them: they stay, after the file's macros. When the file holds what the page
    // saved, the rows on screen stay as they are (null), and so do the field and caret in use.
    function comandosDoArquivo(macros) {
      const lidos = (Array.isArray(macros) ? macros : [])
        .filter((m) => m && typeof m === 'object')
        .map((m) => ({ tecla: String(m.tecla || ''), comando: String(m.comando || '') }));
      const validos = estado.comandos.filter(comandoValido);
      if (validos.length === lidos.length && validos.every((m, i) => mesmoMacro(m, lidos[i]))) return null;
      return [...lidos, ...estado.comandos.filter((m) => !comandoValido(m))];
    }

    // True when the file holds no module yet.
    function aplicar(c) {
      const modulos = c.modulos && typeof c.modulos === 'object' ? c.modulos : {};
      doArquivo = modulos;
      aplicarNaLista();
      const comandos = comandosDoArquivo(c.macros);
      if (comandos) estado.comandos = comandos;
      const ac = c.autoclick && typeof c.autoclick === 'object' ? c.autoclick : {};
      const intervalo = Number(ac.intervalo) || 100;
      const mesmoIntervalo = intervalo === estado.autoclick.intervalo;
      estado.autoclick.tecla = ac.tecla || 'MOUSE4';
      estado.autoclick.botao = ac.botao || 'esq';
      estado.autoclick.intervalo = intervalo;
      estado.autoclick.ligado = modulos.autoclick === true;
      estado.zoomTecla = c.zoom_tecla || TECLAS_PADRAO.zoomTecla;
      estado.brilhoTecla = c.brilho_tecla || TECLAS_PADRAO.brilhoTecla;
      estado.agacharTecla = c.agachar_tecla || TECLAS_PADRAO.agacharTecla;
      estado.andarTecla = c.andar_tecla || TECLAS_PADRAO.andarTecla;
      if (tela()) tela().pintar(mesmoIntervalo, !!comandos);
      return Object.keys(modulos).length === 0;
    }

    // A save still waiting for its timer goes out first, so the reload never brings back the
    // file as it was before the player's last change; after a failed save the page keeps its
    // edits and tries that save again instead of reading the older file.
    async function carregar() {
      if (salvarTimer || salvarFalhou) await enviar();
      if (salvarFalhou) return;
      const pedidoEm = edicoes;
      let c;
      try {
        c = await chamar('ler_config_jogo');
      } catch {
        return;
      }
      if (!c || typeof c !== 'object' || edicoes !== pedidoEm) return;
      if (!aplicar(c)) return;
      // The defaults to write are the list's.
      if (!lista()) {
        try {
          await nucleo.carregarModulos();
        } catch {
          return;
        }
      }
      await enviar();
    }

    return { carregar, salvar, aplicarNaLista };
  }

  window.QUORVEL_CONFIG_JOGO = { criar: criarConfig, TECLAS, comandoValido };
})();
