// The store's catalogue, asked for from the application's mount and at each showing of the
// store, at most once a minute counted from the request's start. The showcase's scripts load at
// the store's first opening (aba-loja.js): the replies that came before wait here for it, and it
// says whether each is taken; a refused one lets the next showing ask again.
// A section of the page: its factory makes it from the hub's core (app.js).
(function () {
  'use strict';

  const INTERVALO_MS = 60000;

  function criarCatalogo({ chamar, estado }) {
    // The showcase's use of a reply (false: refused), once its scripts ran.
    let usar = null;
    // Replies that came before it, oldest first.
    const guardadas = [];

    function receber(r) {
      if (!usar) guardadas.push(r);
      else if (!usar(r)) estado.catalogoEm = undefined;
    }

    function carregar() {
      const agora = Date.now();
      if (estado.catalogoEm !== undefined && agora - estado.catalogoEm < INTERVALO_MS) return Promise.resolve();
      estado.catalogoEm = agora;
      return chamar('catalogo_loja').then(receber, () => { estado.catalogoEm = undefined; });
    }

    // The showcase takes the replies kept for it, in order, then each one as it comes.
    function entregarA(fn) {
      usar = fn;
      const feitas = guardadas.splice(0);
      if (feitas.length && !feitas.map((r) => usar(r)).at(-1)) estado.catalogoEm = undefined;
    }

    return { carregar, entregarA };
  }

  window.QUORVEL_CATALOGO = { criar: criarCatalogo };
})();
