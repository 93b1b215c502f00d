// This PC's preferences.
// A section of the page: criarPreferencias makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { ligarUmaVez } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);

  function criarPreferencias({ chamar, estado, aviso, preferencias }) {
    const CHAVES_ANTIGAS = ['quorvel.memoriaMb', 'quorvel.email', 'quorvel.trilhoRecolhido', 'quorvel.nickTeste'];
    const MEMORIA_PADRAO = 2048;

    function lerAntigo(chave) {
      try {
        return window.localStorage.getItem(chave);
      } catch {
        return null;
      }
    }

    function apagarAntigos() {
      for (const chave of CHAVES_ANTIGAS) {
        try {
          window.localStorage.removeItem(chave);
        } catch {
          // storage may be unavailable; the flag on disk already stops a second move
        }
      }
    }

    const vazio = (r) => !r || typeof r !== 'object' || Object.keys(r).length === 0;

    // Other sections hold the same object, so it is refilled in place.
    function trocarPreferencias(novas) {
      for (const k of Object.keys(preferencias)) delete preferencias[k];
      Object.assign(preferencias, novas);
    }

    const semValor = (v) => v === null || v === undefined || v === 0 || v === '';

    function mudancaDosAntigos() {
      const mudanca = { migrado_do_navegador: true };
      const memoria = Number.parseInt(lerAntigo('quorvel.memoriaMb'), 10);
      if (memoria >= 1024 && memoria <= 4096 && semValor(preferencias.memoria_mb)) mudanca.memoria_mb = memoria;
      const email = lerAntigo('quorvel.email');
      if (email && email.indexOf('@') !== 0 && semValor(preferencias.email)) {
        mudanca.email = email.trim();
        mudanca.lembrar_email = true;
      }
      const trilho = lerAntigo('quorvel.trilhoRecolhido');
      if (trilho !== null && (preferencias.trilho_recolhido === undefined || preferencias.trilho_recolhido === null)) {
        mudanca.trilho_recolhido = trilho === '1';
      }
      return mudanca;
    }

    async function carregarPreferencias() {
      let r;
      try {
        r = await chamar('ler_preferencias');
      } catch (e) {
        console.warn('preferências:', e);
        return preferencias;
      }
      trocarPreferencias(vazio(r) ? {} : r);
      if (preferencias.migrado_do_navegador === true) return preferencias;
      try {
        r = await chamar('salvar_preferencias', { mudanca: mudancaDosAntigos() });
      } catch (e) {
        // The legacy keys stay, so the move runs again at the next start.
        console.warn('preferências:', e);
        return preferencias;
      }
      if (!vazio(r)) trocarPreferencias(r);
      apagarAntigos();
      return preferencias;
    }

    async function gravarPreferencias(mudanca) {
      Object.assign(preferencias, mudanca);
      try {
        const r = await chamar('salvar_preferencias', { mudanca });
        if (!vazio(r)) trocarPreferencias(r);
      } catch (e) {
        console.warn('preferências:', e);
      }
      return preferencias;
    }

    function lerMemoria() {
      const v = Number(preferencias.memoria_mb);
      return Number.isInteger(v) && v >= 1024 && v <= 4096 ? v : MEMORIA_PADRAO;
    }

    function gravarMemoria(v) {
      return gravarPreferencias({ memoria_mb: v });
    }

    function ligarMemoria() {
      const sel = $('sel-memoria');
      if (!sel) return;
      ligarUmaVez(sel, () => {
        const v = Number.parseInt(sel.value, 10);
        estado.memoria = Number.isInteger(v) ? v : MEMORIA_PADRAO;
        gravarMemoria(estado.memoria);
        const opcao = sel.options[sel.selectedIndex];
        aviso('Memória do jogo: ' + (opcao ? opcao.text : sel.value) + '. Vale na próxima vez que abrir o jogo.');
      }, 'change');
      sel.value = String(estado.memoria);
    }

    return { carregar: carregarPreferencias, gravar: gravarPreferencias, lerMemoria, gravarMemoria, ligarMemoria };
  }

  window.QUORVEL_PREFERENCIAS = { criar: criarPreferencias };
})();
