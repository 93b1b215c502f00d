// The self-update.
// A section of the page: criarAtualizacao makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function criarAtualizacao({ chamar, ouvir, estado, aviso, irPara, pintarBotaoJogar }) {
    // The last release found and not installed (read by the Play button and the top-bar badge),
    // an install under way, a manual check under way.
    let atualizacaoPendente = null;
    let atualizando = false;
    let verificandoManual = false;
    let vigiaAtualizacoes = 0;
    // A release found while the splash installs the client waits for the splash to hand over.
    let seguradaNoSplash = false;

    const MINIMO_ETAPA_ATUALIZACAO_MS = 900;
    const DESISTENCIA_ATUALIZACAO_MS = 1400;
    const VIGIA_ATUALIZACAO_MS = 2 * 60 * 1000;
    const MIB = 1048576;


    // Title, subtitle and bar of one update view; a null text stays, a null pct moves the bar
    // back and forth.
    function pintarAtualizacao(ids, titulo, sub, pct) {
      if (titulo !== null) $(ids.titulo).textContent = titulo;
      if (sub !== null) $(ids.sub).textContent = sub;
      const barra = $(ids.barra);
      barra.classList.toggle('indeterminado', pct === null);
      barra.firstElementChild.style.width = pct === null ? '' : pct + '%';
    }
    const ETAPA = { titulo: 'atual-titulo', sub: 'atual-sub', barra: 'atual-prog' };
    const SOBREPOSTA = { titulo: 'ta-titulo', sub: 'ta-sub', barra: 'ta-prog' };

    function textoAtualizacao(titulo, sub, pct) {
      pintarAtualizacao(ETAPA, titulo, sub, pct);
    }

    // "3.2 de 18.7 MB" and its percentage, or only the megabytes and a moving bar without a total.
    function progressoEmMb(p) {
      const baixado = Number(p && p.baixado) || 0;
      const total = p && p.total ? Number(p.total) : 0;
      const texto = (baixado / MIB).toFixed(1) + (total ? ' de ' + (total / MIB).toFixed(1) : '') + ' MB';
      return { texto, pct: total ? Math.round((baixado / total) * 100) : null };
    }

    function repintarJogar() {
      const selo = $('selo-desatualizado');
      if (selo) selo.hidden = !atualizacaoPendente;
      pintarBotaoJogar();
    }

    // Listens to the download's progress, then asks for the install; calls falhou on rejection
    // once the listener is gone. The process ends when the install succeeds.
    function baixarEInstalar(aoProgresso, falhou) {
      let parar = null;
      ouvir('atualizacao-progresso', (ev) => aoProgresso(ev && ev.payload))
        .then((f) => { parar = f; }, nada)
        .then(() => chamar('instalar_atualizacao'))
        .then(nada, (erro) => {
          if (parar) parar();
          falhou(erro);
        });
    }

    function instalarAtualizacao(nova, aoFalhar) {
      textoAtualizacao('Baixando a versão ' + nova.versao, 'Começando', 0);
      baixarEInstalar((p) => {
        const mb = progressoEmMb(p);
        textoAtualizacao(null, mb.texto, mb.pct);
      }, () => {
        textoAtualizacao('Não deu para atualizar agora', 'Seguindo com a versão atual', 100);
        setTimeout(aoFalhar, DESISTENCIA_ATUALIZACAO_MS);
      });
    }

    // The update stage at start: continuar lets the start go on to the splash.
    function procurarAtualizacao(continuar) {
      const inicio = Date.now();
      const depoisDoMinimo = () => setTimeout(continuar,
          Math.max(0, MINIMO_ETAPA_ATUALIZACAO_MS - (Date.now() - inicio)));
      textoAtualizacao('Verificando atualizações', 'Só um instante', null);
      chamar('verificar_atualizacao').then((nova) => {
        if (!nova) {
          textoAtualizacao('Tudo atualizado', 'Abrindo o Korrin Anti-Cheat', 100);
          depoisDoMinimo();
          return;
        }
        atualizacaoPendente = nova;
        atualizando = true;
        instalarAtualizacao(nova, () => {
          atualizando = false;
          continuar();
        });
      }, () => {
        textoAtualizacao('Sem resposta do servidor', 'Seguindo assim mesmo', 100);
        depoisDoMinimo();
      });
    }

    // Install now, or as soon as the game closes or the running install ends.
    function forcarAtualizacao(nova) {
      atualizacaoPendente = nova;
      repintarJogar();
      if (estado.jogando || atualizando) return;
      atualizando = true;
      irPara('atualizacao');
      instalarAtualizacao(nova, () => {
        atualizando = false;
        irPara(estado.jogador ? 'app' : 'entrar');
        repintarJogar();
        aviso('Não deu para atualizar o launcher. Clique em ATUALIZAR para tentar de novo.');
      });
    }

    // Hold it for the player; the notice only for a release not already pending.
    function guardarAtualizacao(nova) {
      if (!atualizacaoPendente || atualizacaoPendente.versao !== nova.versao) {
        aviso('Saiu a versão ' + nova.versao + ' do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
      }
      atualizacaoPendente = nova;
      repintarJogar();
    }

    // Resolves to the release found, or null (none, no answer, or an install under way).
    function conferirAtualizacao(forcar) {
      if (atualizando) return Promise.resolve(null);
      return chamar('verificar_atualizacao').then((nova) => {
        if (!nova) return null;
        if (estado.etapa === 'splash') {
          atualizacaoPendente = nova;
          seguradaNoSplash = true;
          repintarJogar();
        } else if (!forcar && estado.etapa === 'app' && estado.jogador) guardarAtualizacao(nova);
        else forcarAtualizacao(nova);
        return nova;
      }, () => null);
    }

    // The splash's hand-over: installs a release held during the splash; true when it did.
    function assumirDoSplash() {
      if (!seguradaNoSplash) return false;
      seguradaNoSplash = false;
      if (!atualizacaoPendente || atualizando || estado.jogando) return false;
      forcarAtualizacao(atualizacaoPendente);
      return true;
    }

    function vigiarAtualizacoes() {
      if (!vigiaAtualizacoes) vigiaAtualizacoes = setInterval(() => { conferirAtualizacao(false); },
          VIGIA_ATUALIZACAO_MS);
    }

    function instalarComTelaCheia(nova) {
      atualizando = true;
      const tela = $('tela-atualizando');
      tela.hidden = false;
      pintarAtualizacao(SOBREPOSTA, 'Baixando a versão ' + nova.versao, 'Começando', 0);
      baixarEInstalar((p) => {
        if (p && p.total && p.baixado >= p.total) {
          pintarAtualizacao(SOBREPOSTA, 'Instalando a versão ' + nova.versao, 'O launcher fecha e abre sozinho', null);
          return;
        }
        const mb = progressoEmMb(p);
        pintarAtualizacao(SOBREPOSTA, null, mb.texto, mb.pct);
      }, () => {
        tela.hidden = true;
        atualizando = false;
        repintarJogar();
        aviso('Não deu para atualizar agora (internet ou o “Sim” do Windows). Tente de novo pelo botão de atualizar.');
      });
    }

    // The top-bar button and the window control atualizar.
    function verificarAtualizacaoManual() {
      if (verificandoManual) return;
      if (atualizando) {
        aviso('A atualização já está em andamento.');
        return;
      }
      if (estado.jogando) {
        aviso('Feche o jogo antes de atualizar o launcher.');
        return;
      }
      verificandoManual = true;
      const bt = $('bt-procurar-atual');
      if (bt) {
        bt.disabled = true;
        bt.classList.add('verificando');
      }
      const conferir = () => chamar('verificar_atualizacao', { manual: true }).then((nova) => {
        if (!nova) {
          aviso('Você já está na versão mais recente.');
          return;
        }
        atualizacaoPendente = nova;
        repintarJogar();
        instalarComTelaCheia(nova);
      }, () => {
        aviso('Não consegui conferir as atualizações agora. Confira a sua internet e tente de novo.');
      });
      chamar('jogo_aberto').then((aberto) => aberto === true, () => false).then((aberto) => {
        if (!aberto) return conferir();
        estado.jogando = true;
        repintarJogar();
        aviso('Feche o jogo antes de atualizar o launcher.');
        return undefined;
      }).then(() => {
        verificandoManual = false;
        if (bt) {
          bt.disabled = false;
          bt.classList.remove('verificando');
        }
      });
    }

    return {
      procurar: procurarAtualizacao,
      conferir: conferirAtualizacao,
      forcar: forcarAtualizacao,
      verificarManual: verificarAtualizacaoManual,
      vigiar: vigiarAtualizacoes,
      assumirDoSplash,
      pendente: () => atualizacaoPendente,
      emAndamento: () => atualizando,
    };
  }

  window.QUORVEL_ATUALIZACAO = { criar: criarAtualizacao };
})();
