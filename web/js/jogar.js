// The Play tab.
// A section of the page: criarAbaJogar makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const QUORVEL = window.QUORVEL;
  const { esc, ligarUmaVez } = QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function criarAbaJogar({ chamar, estado, abrirNoSite, abrirNoNavegador, pintarBotaoJogar }) {
    const INTERVALO_SERVIDOR_MS = 15000;
    let intervaloServidor = 0;

    function pintarValor(id, valor, unidade) {
      const el = $(id);
      if (!el) return;
      el.classList.remove('indisponivel');
      el.textContent = String(valor);
      if (unidade) {
        const u = document.createElement('small');
        u.textContent = unidade;
        el.append(' ', u);
      }
    }

    function pintarIndisponivel(id, texto) {
      const el = $(id);
      if (!el) return;
      el.textContent = texto;
      el.classList.add('indisponivel');
    }

    function atualizarServidor() {
      const neutro = () => null;
      return Promise.all([chamar('estado_servidor').catch(neutro),
          chamar('medir_servidor').catch(neutro)]).then(([st, m]) => {
        m = m || {};
        // A status that could not be read is no maintenance: the tiles go unknown and JOGAR
        // keeps the last state known (open when none was).
        const conhecido = !!st && typeof st.aberto === 'boolean' && st.conhecido !== false;
        if (conhecido) estado.servidorAberto = st.aberto;
        if (!conhecido) pintarIndisponivel('v-tps', '—');
        else if (st.aberto) pintarValor('v-tps', (Number(st.tps) || 0).toFixed(1), '/ 20');
        else pintarIndisponivel('v-tps', 'Manutenção');
        if (m.alcancado === true && m.maximo > 0) pintarValor('v-online', Number(m.online) || 0);
        else if (conhecido) pintarValor('v-online', Number(st.online) || 0);
        else pintarIndisponivel('v-online', '—');
        if (m.alcancado === true) pintarValor('v-ping', Number(m.ping) || 0, 'ms');
        else pintarIndisponivel('v-ping', '—');
        pintarBotaoJogar();
      });
    }

    // Longer than 110 characters (code points): the first 107, without the last partial word, and "...".
    function cortarResumo(texto) {
      const letras = Array.from(String(texto || ''));
      if (letras.length <= 110) return letras.join('');
      let corte = letras.slice(0, 107).join('');
      if (!/\s/.test(letras[107])) {
        const espaco = corte.search(/\s\S*$/);
        if (espaco > 0) corte = corte.slice(0, espaco);
      }
      return corte.trimEnd() + '...';
    }

    function pintarBanner(lista) {
      const item = lista.find((n) => n && n.banner);
      const banner = $('banner-nov');
      if (!item || !banner) return;
      banner.classList.add('com-foto');
      banner.innerHTML =
        `<img class="ban-foto" src="${esc(item.banner)}" alt="" draggable="false"><span class="ban-veu"></span>` +
        `<span class="ban-texto"><span class="ban-tag">${esc(item.etiqueta || 'NOVIDADE')}</span>` +
        `<b class="ban-titulo">${esc(item.titulo)}</b><span ` +
            `class="ban-resumo">${esc(cortarResumo(item.resumo))}</span></span>`;
      banner.dataset.url = item.url || '';
    }

    function pintarNovidades(lista) {
      const el = $('lista-nov');
      if (!el) return;
      el.innerHTML = QUORVEL.montarNovidades(lista);
      for (const a of el.querySelectorAll('.nov-linha')) {
        a.addEventListener('click', (e) => {
          e.preventDefault();
          const n = lista[Number(a.dataset.i)];
          if (n) abrirNoNavegador(n.url);
        });
      }
      pintarBanner(lista);
    }

    function carregarJogar() {
      atualizarServidor();
      if (!intervaloServidor) {
        intervaloServidor = setInterval(() => {
          if (!document.hidden && estado.etapa === 'app' && estado.aba === 'jogar'
              && !estado.jogando) atualizarServidor();
        }, INTERVALO_SERVIDOR_MS);
      }
      ligarUmaVez($('ver-todas-nov'), (e) => {
        e.preventDefault();
        abrirNoSite('/comunidade/anuncios');
      });
      ligarUmaVez($('banner-nov'), (e) => {
        e.preventDefault();
        const url = $('banner-nov').dataset.url;
        if (url) abrirNoNavegador(url);
      });
      chamar('novidades').then((lista) => {
        if (!Array.isArray(lista) || !lista.length) return;
        estado.novidades = lista;
        pintarNovidades(lista);
      }, nada);
    }

    return { carregar: carregarJogar, atualizarServidor };
  }

  window.QUORVEL_JOGAR = { criar: criarAbaJogar };
})();
