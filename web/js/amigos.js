// Friends tab, the part that runs from the sign-in: the friend list, its count on the rail, the
// notices of new messages and the long poll. The tab's own screen (rows, the chat, the players on
// the server) is amigos-tela.js, loaded when the tab is first shown; it draws from this state.
(function () {
  'use strict';

  const RETENTAR_MS = 5000;
  // A server that answers the poll at once must not make the loop spin.
  const INTERVALO_MINIMO_MS = 1000;
  const AVISO_MS = 6000;
  const ERROS = {
    jogador_nao_encontrado: 'Não existe jogador com esse nick.',
    voce_mesmo: 'Esse é você.',
    ja_sao_amigos: 'Vocês já são amigos.',
    pedido_ja_feito: 'Você já mandou um pedido para ele.',
    bloqueado: 'Não dá para adicionar esse jogador.',
    limite_de_amigos: 'Você chegou ao limite de 200 amigos.',
    limite_de_amigos_do_outro: 'Esse jogador chegou ao limite de amigos.',
    pedidos_demais: 'Muitos pedidos esperando resposta. Aguarde alguns aceitarem.',
    sem_pedido: 'Esse pedido não existe mais.',
    nao_sao_amigos: 'Vocês não são mais amigos.',
    mensagem_invalida: 'Escreva a mensagem (até 500 caracteres).',
    muitas_tentativas: 'Calma: muitas mensagens seguidas. Espere alguns segundos.',
    conversa_vazia: 'Ele ainda não mandou nada para denunciar.',
    denuncia_repetida: 'Você já denunciou esse jogador. A equipe vai analisar.',
    sessao_expirada: 'A sua sessão terminou. Feche e entre de novo no launcher.',
    sem_conexao: 'Sem conexão com o Quorvel.',
    erro_interno: 'Algo deu errado. Tente de novo.',
    aguardando_resposta: 'Você já mandou 3 mensagens. Espere ele aceitar a conversa.',
    conversa_recusada: 'Ele recusou a conversa. Dá para pedir de novo em 7 dias.',
  };
  // Own entries only: a code such as "constructor" is not a message.
  const textoDeErro = (r) => (r && Object.prototype.hasOwnProperty.call(ERROS, r.erro) ? ERROS[r.erro]
      : ERROS.erro_interno);

  const { $ } = window.QUORVEL;
  const texto = (v) => (typeof v === 'string' ? v : '');
  const mesmoNick = (a, b) => texto(a).toLowerCase() === texto(b).toLowerCase();
  const lst = (r, k) => (Array.isArray(r[k]) ? r[k].filter((x) => x && typeof x === 'object') : []);

  // Made from the hub's core; its `abrirDenuncia`(nick, opcoes) opens the support tab's report dialog.
  function criar(nucleo) {
    const { abrirDenuncia } = nucleo;
    // listas counts the list requests sent, listaDesenhada is the one on screen; lidas maps a
    // nick marked read to the count of list requests sent until that mark was answered.
    const vazio = () => ({
      lista: null, versao: -1, desde: null, conversa: null, antes: null, relacao: null, vistos: new Set(),
      online: null, listas: 0, listaDesenhada: 0, lidas: new Map(),
      // Each conversation's unsent text and the conversations whose message is on its way (by
      // lower-case nick); the posts on their way (path and nick), so none goes twice.
      rascunhos: new Map(), enviando: new Set(), emCurso: new Set(),
    });
    // One object for the page's life: another account refills it in place.
    const s = vazio();
    let chamarNativo = null;
    let visivel = false;
    let conta = null;
    // Bumped when another account signs in: replies of the previous one are dropped.
    let geracao = 0;
    let escutaDe = null;
    let avisoTempo = null;
    // The tab's screen, once its script ran.
    let tela = null;

    function pedir(metodo, caminho, corpo) {
      const g = geracao;
      const p = chamarNativo ? chamarNativo('amigos', { metodo, caminho, corpo: corpo === undefined ? null : corpo })
        : Promise.reject(new Error('sem chamar'));
      return p.then((r) => (r && typeof r === 'object' ? r : { ok: false, erro: 'erro_interno' }),
        () => ({ ok: false, erro: 'erro_interno' })).then((r) => (g === geracao ? r : null));
    }
    const esperar = (ms) => new Promise((ok) => setTimeout(ok, ms));

    function aviso(mensagem, bom) {
      const a = $('am-aviso');
      if (!a) return;
      a.textContent = mensagem;
      a.classList.toggle('bom', !!bom);
      a.hidden = false;
      clearTimeout(avisoTempo);
      avisoTempo = setTimeout(() => { a.hidden = true; }, AVISO_MS);
    }
    // What the player did and could not be done: with the tab hidden its notice line is not
    // seen, so the page's floating notice says it on the tab the player is on.
    function avisoDaAcao(mensagem) {
      if (visivel) aviso(mensagem);
      else window.QUORVEL.aviso(mensagem);
    }

    // ---- friend list ----

    // A list asked before a conversation was marked read may have been made before the mark, so
    // it still counts what the player read: those counts stay at 0 until a list asked after it.
    async function carregarLista() {
      const vez = ++s.listas;
      const r = await pedir('GET', '/amigos');
      if (!r || vez < s.listaDesenhada) return;
      if (!r.ok) return aviso(textoDeErro(r));
      s.listaDesenhada = vez;
      for (const [nick, ate] of s.lidas) if (vez > ate) s.lidas.delete(nick);
      for (const j of [...lst(r, 'amigos'), ...lst(r, 'conversas')]) if (s.lidas.has(texto(j.nick)
          .toLowerCase())) j.nao_lidas = 0;
      s.lista = r;
      if (Number.isInteger(r.versao)) s.versao = r.versao;
      if (tela) tela.desenharLista();
      else repintar();
    }
    function marcarLida(nick) { s.lidas.set(texto(nick).toLowerCase(), s.listas); }

    function pendentes() {
      const r = s.lista;
      if (!r) return 0;
      const naoLidas = [...lst(r, 'amigos'), ...lst(r, 'conversas')]
        .reduce((t, j) => t + (Number.isInteger(j.nao_lidas) && j.nao_lidas > 0 ? j.nao_lidas : 0), 0);
      return naoLidas + lst(r, 'recebidos').length + lst(r, 'pedidos_conversa').length;
    }
    function repintar() {
      const c = $('am-cont-nav');
      if (!c) return;
      const n = pendentes();
      c.textContent = n > 99 ? '99+' : String(n);
      c.hidden = n === 0;
    }
    // ---- live updates ----

    async function escutar() {
      if (escutaDe === geracao) return;
      const g = geracao;
      escutaDe = g;
      let primeira = true;
      while (g === geracao) {
        const inicio = Date.now();
        const q = s.desde === null ? '' : '?desde=' + encodeURIComponent(s.desde) + '&versao='
            + encodeURIComponent(s.versao);
        const r = await pedir('GET', '/amigos/escutar' + q);
        if (!r) break;
        if (!r.ok) {
          if (r.erro === 'sessao_expirada') break;
          await esperar(RETENTAR_MS);
          continue;
        }
        if (r.desde !== undefined && r.desde !== null) s.desde = r.desde;
        const msgs = lst(r, 'mensagens');
        // The list is asked for once the open conversation is marked read, or it still counts it.
        let lidas = null;
        for (const m of msgs) {
          const lida = tela ? tela.naConversa(m) : false;
          if (lida) lidas = lida;
          else if (lida === false && m.minha !== true) aviso('Nova mensagem de ' + texto(m.de), true);
        }
        const mudou = Number.isInteger(r.versao) && r.versao !== s.versao;
        if (primeira || mudou || msgs.length) {
          if (Number.isInteger(r.versao)) s.versao = r.versao;
          if (lidas) lidas.then(() => { if (g === geracao) carregarLista(); });
          else carregarLista();
        }
        primeira = false;
        const passou = Date.now() - inicio;
        if (passou < INTERVALO_MINIMO_MS) await esperar(INTERVALO_MINIMO_MS - passou);
      }
      if (escutaDe === g) escutaDe = null;
    }

    // ---- mount and visibility ----

    function nickDaConta() {
      const j = nucleo.jogador;
      return j && typeof j.nick === 'string' ? j.nick : null;
    }
    function montar(chamar) {
      chamarNativo = chamar;
      const nick = nickDaConta();
      if (conta !== null && nick !== conta) {
        // Another account: nothing of the previous one stays on screen or in the cursor.
        geracao++;
        Object.assign(s, vazio());
        if (tela) tela.esquecer();
        $('am-aviso').hidden = true;
      }
      conta = nick;
      carregarLista();
      escutar();
    }

    function mostrar(sim) {
      visivel = !!sim;
      if (!tela) return;
      if (visivel) tela.mostrar();
      else tela.esconder();
    }

    // What the tab's screen is drawn from, and the screen once its script ran: it draws what is
    // already here.
    const paraATela = () => ({ s, pedir, aviso, avisoDaAcao, carregarLista, marcarLida, repintar, abrirDenuncia,
      visivel: () => visivel });
    function ligarTela(t) {
      tela = t;
      tela.desenharLista();
    }

    return { montar, visivel: mostrar, repintar, paraATela, ligarTela };
  }

  // Shared with the tab's screen.
  window.QUORVEL_AMIGOS = { criar, texto, mesmoNick, lst, textoDeErro };
})();
