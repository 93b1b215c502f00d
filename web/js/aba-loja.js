// The store tab: the showcase (loja.js) and the cart (carrinho.js) are scripts of their own;
// this section mounts them, takes the catalogue's replies (kept from the sign-in by catalogo.js)
// and opens the categories.
// A section of the page: its factory makes it from the hub's core (app.js).
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);

  function criarLoja({ estado, aviso, abrirNoSite, catalogo }) {
    const loja = () => window.QUORVEL_LOJA;
    const carrinho = () => window.QUORVEL_CARRINHO;

    // Away from the store its cards and the open category are let go, their pictures with them,
    // and drawn again at the return where the category was scrolled.
    let solta = false;
    let rolagem = 0;

    function desenharCategoria(manterRolagem) {
      if (solta) return;
      const corpo = $('loja-corpo');
      const rolagem = corpo.scrollTop;
      corpo.innerHTML = loja().conteudoCategoria(estado.categoria);
      if (manterRolagem) corpo.scrollTop = rolagem;
    }

    function abrirCategoria(id, manterPlano) {
      if (!loja().categorias.some((c) => c.id === id)) return;
      if (!manterPlano) loja().planoInicial();
      estado.categoria = id;
      $('loja-inicio').hidden = true;
      $('loja-categoria').hidden = false;
      $('loja-titulo').textContent = loja().nomeDe(id);
      desenharCategoria(false);
      $('loja-corpo').scrollTop = 0;
    }

    function voltar() {
      estado.categoria = null;
      $('loja-categoria').hidden = true;
      $('loja-inicio').hidden = false;
    }

    // A catalogue reply: false when it is refused (the showcase keeps what it had); otherwise the
    // cart takes its prices and an open category is redrawn in place.
    function usarCatalogo(r) {
      if (!loja().usarCatalogo(r)) return false;
      carrinho().conferir((codigo) => loja().produto(codigo));
      if (estado.categoria) desenharCategoria(true);
      return true;
    }

    const carregarCatalogo = () => catalogo.carregar();

    function clicar(e) {
      const alvo = e.target instanceof Element ? e.target : null;
      const plano = alvo && alvo.closest('button.loja-plano[data-plano]');
      if (plano) {
        loja().escolherPlano(plano.dataset.plano);
        for (const b of $('loja-corpo').querySelectorAll('button.loja-plano')) {
          b.setAttribute('aria-pressed', String(b.dataset.plano === plano.dataset.plano));
        }
        $('loja-pacote').innerHTML = loja().pacoteDe(plano.dataset.plano);
        return;
      }
      const b = alvo && alvo.closest('button[data-acao]');
      if (!b) return;
      if (b.dataset.acao === 'adicionar') {
        const d = b.dataset;
        if (carrinho().adicionar(d.codigo, d.nome, Number(d.centavos), d.icone)) aviso('“' + d.nome
            + '” foi para o carrinho.');
        else aviso('No máximo 10 de cada item por compra.');
      } else if (b.dataset.acao === 'site') {
        abrirNoSite(b.dataset.pagina).then((abriu) => {
          if (abriu) aviso('A loja abriu no seu navegador. O pagamento é no site, com PIX ou cartão.');
        });
      }
    }

    function montar() {
      $('loja-grade').innerHTML = loja().montarGrade();
      $('loja-grade').addEventListener('click', (e) => {
        const c = e.target instanceof Element ? e.target.closest('[data-categoria]') : null;
        if (c) abrirCategoria(c.dataset.categoria);
      });
      $('loja-voltar').addEventListener('click', voltar);
      $('loja-corpo').addEventListener('click', clicar);
      // Read as the player scrolls: a hidden tab's box no longer tells where it was.
      $('loja-corpo').addEventListener('scroll', () => { if (!solta) rolagem = $('loja-corpo').scrollTop; },
        { passive: true });
      carrinho().montar(document.querySelector('[data-tela="loja"]'), abrirNoSite);
      catalogo.entregarA(usarCatalogo);
    }

    function esconder() {
      if (solta) return;
      solta = true;
      $('loja-grade').replaceChildren();
      $('loja-corpo').replaceChildren();
    }
    function mostrar() {
      if (!solta) return;
      solta = false;
      $('loja-grade').innerHTML = loja().montarGrade();
      if (!estado.categoria) return;
      desenharCategoria(false);
      $('loja-corpo').scrollTop = rolagem;
    }

    return { montar, carregarCatalogo, abrirCategoria, esconder, mostrar };
  }

  window.QUORVEL_ABA_LOJA = { criar: criarLoja };
})();
