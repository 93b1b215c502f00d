// The account tab.
// A section of the page: criarConta makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const QUORVEL = window.QUORVEL;
  const { esc, definirTexto, ligarUmaVez } = QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function criarConta({ chamar, estado, abrirNoSite, trocarAba, pintarAvatares }) {
    function preencherConta() {
      const j = estado.jogador;
      if (!j) return;
      definirTexto('conta-nick', j.nick || '');
      const placas = $('conta-placas');
      if (placas) {
        const rank = j.rank ? String(j.rank).toUpperCase() : 'SEM RANK';
        placas.innerHTML = `<span class="pl-rank">${esc(rank)}</span>` + QUORVEL.placaVip(j.vip);
      }
      definirTexto('conta-dias', j.vip ? j.vip_dias + ' dias restantes' : 'sem plano');
      definirTexto('conta-id', 'jogador #' + j.id + ' · desde ' + (j.desde || ''));
      pintarAvatares();
      chamar('impressao_dispositivo').then((d) => {
        if (!d) return;
        const curto = String(d.curto || '');
        definirTexto('conta-pc', (d.plataforma || '') + ' · ' + curto.slice(0, 4) + ' ' + curto.slice(4, 8));
      }, nada);
      ligarUmaVez($('bt-editar-perfil'), () => abrirNoSite('/painel/perfil'));
      ligarUmaVez($('bt-conta-seguranca'), () => abrirNoSite('/painel/seguranca'));
      ligarUmaVez($('bt-conta-pcs'), () => abrirNoSite('/painel'));
      ligarUmaVez($('bt-conta-tickets'), () => trocarAba('suporte'));
    }

    // The rail's player menu (Conta/Sair), drawn again with the rail: Escape closes it and takes
    // the key, so nothing under it closes too; a press anywhere outside it closes it as well.
    const menuAberto = () => {
      const painel = $('tr-painel');
      return painel && !painel.hidden && painel.getClientRects().length ? painel : null;
    };
    function fecharMenu(painel) {
      painel.hidden = true;
      const cartao = $('tr-cartao');
      if (!cartao) return;
      cartao.setAttribute('aria-expanded', 'false');
      if (painel.contains(document.activeElement)) cartao.focus();
    }
    document.addEventListener('keydown', (e) => {
      const painel = e.key === 'Escape' && !e.defaultPrevented && menuAberto();
      if (!painel) return;
      e.preventDefault();
      fecharMenu(painel);
    });
    document.addEventListener('pointerdown', (e) => {
      const painel = menuAberto();
      const alvo = e.target instanceof Element ? e.target : null;
      if (painel && !(alvo && alvo.closest('.tr-jogador'))) fecharMenu(painel);
    }, true);

    return { preencher: preencherConta };
  }

  window.QUORVEL_CONTA = { criar: criarConta };
})();
