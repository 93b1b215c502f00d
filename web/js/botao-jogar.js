// The Play button.
// A section of the page: criarBotaoJogar makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { textoDeRejeicao, rotularJogar } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function criarBotaoJogar({ chamar, ouvir, estado, aviso, atualizacao, cliente, irPara, trocarAba, conferirSessao,
    sessaoTerminou, atualizarServidor }) {
    let iniciandoJogo = false;
    let ouvindoFimDoJogo = false;

    function pintarBotaoJogar() {
      const nova = atualizacao.pendente();
      const selo = $('selo-desatualizado');
      if (selo) selo.hidden = !nova;
      const b = $('btn-jogar');
      if (!b || cliente.reparando()) return;
      let rotulo = 'JOGAR';
      let travado = false;
      if (estado.jogando) [rotulo, travado] = ['JOGO ABERTO', true];
      // While the launch call runs nothing else may start: no second launch, no update install.
      else if (iniciandoJogo) [rotulo, travado] = ['INICIANDO…', true];
      else if (nova) rotulo = 'ATUALIZAR';
      else if (!estado.servidorAberto) [rotulo, travado] = ['MANUTENÇÃO', true];
      else if (estado.alerta) rotulo = 'REPARAR';
      b.disabled = travado;
      b.classList.toggle('sem-icone', rotulo !== 'JOGAR');
      rotularJogar(rotulo);
    }

    async function aposRecusaPorVersao(r) {
      aviso(r.mensagem);
      let nova = null;
      try {
        nova = await atualizacao.conferir(true);
      } catch {
        nova = null;
      }
      if (!nova) aviso('Saiu uma versão nova do launcher. Use o botão de atualizar, no topo, ou feche e abra o ' +
          'launcher.');
    }

    async function iniciarJogo() {
      const nova = atualizacao.pendente();
      if (nova) {
        atualizacao.forcar(nova);
        return;
      }
      if (estado.alerta) {
        cliente.reparar();
        return;
      }
      if (estado.jogando || !estado.servidorAberto || iniciandoJogo) return;
      iniciandoJogo = true;
      pintarBotaoJogar();
      let r;
      try {
        r = await chamar('iniciar_jogo', { memoriaMb: estado.memoria });
      } catch (e) {
        // A refused call must not leave the button on INICIANDO… for good.
        iniciandoJogo = false;
        pintarBotaoJogar();
        aviso(textoDeRejeicao(e));
        return;
      }
      iniciandoJogo = false;
      estado.jogando = !!(r && r.jvm === true);
      pintarBotaoJogar();
      if (!r || typeof r !== 'object') return;
      if (r.atualizar === true) {
        await aposRecusaPorVersao(r);
        return;
      }
      if (r.ok === false) {
        if (r.reparar === true) cliente.faltamArquivos();
        aviso(r.mensagem);
        chamar('sessao_ativa').then((ativa) => {
          if (ativa === false) sessaoTerminou();
        }, nada);
      }
      if (r.comando_seguro) console.log('[quorvel] comando:', r.comando_seguro);
    }

    function fimDoJogo(codigo) {
      estado.jogando = false;
      if (estado.jogador && !atualizacao.emAndamento()) {
        if (estado.etapa !== 'app') irPara('app');
        trocarAba('jogar');
      }
      conferirSessao();
      const nova = atualizacao.pendente();
      if (nova) aviso('Saiu a versão ' + nova.versao
          + ' do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
      else atualizacao.conferir(false).catch(nada);
      pintarBotaoJogar();
      atualizarServidor();
      if (typeof codigo === 'number' && codigo !== 0) {
        aviso('O jogo fechou com erro (código ' + codigo + '). Se repetir, abra um ticket no Suporte.');
      }
    }

    function ouvirFimDoJogo() {
      if (ouvindoFimDoJogo) return;
      ouvindoFimDoJogo = true;
      ouvir('jogo-fechou', (ev) => fimDoJogo(ev ? ev.payload : null)).catch(nada);
    }

    return { pintar: pintarBotaoJogar, iniciar: iniciarJogo, ouvirFim: ouvirFimDoJogo };
  }

  window.QUORVEL_BOTAO_JOGAR = { criar: criarBotaoJogar };
})();
