// The heads of the worn skin on the rail and the account screen, drawn from the sign-in; the
// skins grid of the wardrobe (grade-skins.js) loads with the Modules panels.
// A section of the page: criarCabecas makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { el, seHouver } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function desenharCabeca(tela, url, altura) {
    tela.dataset.url = url;
    return window.QUORVEL_SKINS.desenhar(tela, url, 'cabeca', altura).catch(nada);
  }

  function criarCabecas(nucleo) {
    const { chamar, estado, preferencias, gravarPreferencias } = nucleo;
    const SK = window.QUORVEL_SKINS;

    // Set once the worn skin was first read: the rail drawn at the mount waits for it instead of
    // showing the default skin's head in its place.
    let vestidaLida = false;

    async function carregarSkinVestida() {
      let b;
      try {
        b = await chamar('skin_atual');
      } catch {
        return;
      } finally {
        vestidaLida = true;
      }
      if (!(b instanceof ArrayBuffer) || b.byteLength <= 24) return;
      estado.skinVestida = { url: SK.blobDeBytes(b) };
      pintarAvatares();
    }

    function vestiu(skin) {
      if (!skin || !skin.url) return;
      estado.skinVestida = { url: skin.url };
      if (skin.id && !skin.id.startsWith('visual-') && preferencias.skin_escolhida !== skin.id) {
        gravarPreferencias({ skin_escolhida: skin.id });
      }
      pintarAvatares();
    }

    const urlVestida = () => (estado.skinVestida && estado.skinVestida.url) || SK.catalogo[0].url;

    // The rail is rebuilt whole (a new player, the client's check): its new canvas is drawn again.
    function pintarTrilho() {
      if (!vestidaLida && !estado.skinVestida) return;
      const url = urlVestida();
      for (const c of document.querySelectorAll('#trilho canvas[data-skin-cabeca]')) desenharCabeca(c, url, 26);
    }

    function pintarAvatares() {
      const url = urlVestida();
      for (const c of document.querySelectorAll('canvas[data-skin-cabeca]')) desenharCabeca(c, url, 26);
      // A fresh canvas each time, in place of the one drawn before.
      const antiga = $('conta-cabeca');
      if (antiga) {
        const nova = el('canvas', antiga.className);
        nova.id = antiga.id;
        antiga.replaceWith(nova);
        desenharCabeca(nova, url, 56);
      }
    }

    // Once a frame at most: the fitting room wakes, and the grid (once loaded) and heads redraw.
    let redesenhoPedido = false;
    function redesenharVisiveis() {
      if (redesenhoPedido) return;
      redesenhoPedido = true;
      requestAnimationFrame(() => {
        redesenhoPedido = false;
        seHouver(window.QUORVEL_GR, 'acordar');
        if (nucleo.gradeDeSkins) nucleo.gradeDeSkins.redesenhar();
        pintarAvatares();
      });
    }

    return { carregarSkinVestida, vestiu, pintarAvatares, pintarTrilho, redesenharVisiveis };
  }

  window.QUORVEL_CABECAS = { criar: criarCabecas, desenharCabeca };
})();
