// Friends tab, its screen: the friend list's rows, the players on the server and the chat. Loaded
// when the tab is first shown; the list, the poll and the count on the rail are amigos.js, whose
// state this draws.
(function () {
  'use strict';

  const ONLINE_MS = 20000;
  const ACEITAR_ONLINE_MS = 300;
  const QUIETO_MS = 1000;
  const PAGINA = 50;
  const NICK = /^[A-Za-z0-9_]{3,16}$/;
  const { texto, mesmoNick, lst, textoDeErro } = window.QUORVEL_AMIGOS;

  const PRESENCA = { jogo: 'Jogando agora', launcher: 'No launcher', site: 'No site' };

  // Elements built by hand: every text from the API goes in as text, never as markup.
  const { $, el, botao } = window.QUORVEL;
  // A row's action: its click stays off the row under it.
  const botaoAcao = (classe, texto, acao) => botao('am-acao' + (classe ? ' ' + classe : ''), texto,
      (ev) => { ev.stopPropagation(); acao(); });
  // A row action that posts: one request per press while it is on its way, and none after it
  // was done (the row is redrawn by the reload that follows). `acao` resolves truthy when done.
  const botaoPost = (classe, texto, acao) => {
    const b = botaoAcao(classe, texto, async () => {
      if (b.disabled) return;
      b.disabled = true;
      const feito = await acao();
      if (!feito) b.disabled = false;
    });
    return b;
  };
  const chave = (nick) => texto(nick).toLowerCase();
  const https = (u) => typeof u === 'string' && /^https:\/\/[^\s"'<>]+$/i.test(u);

  // Built once: a formatter per call costs more than the row it formats.
  const DIA_MES = new Intl.DateTimeFormat('pt-BR', { day: '2-digit', month: '2-digit' });
  const HORA = new Intl.DateTimeFormat('pt-BR', { hour: '2-digit', minute: '2-digit' });

  function haQuanto(iso, agora) {
    const t = Date.parse(iso);
    if (!Number.isFinite(t)) return '';
    const s = Math.max(0, Math.floor((agora - t) / 1000));
    if (s < 60) return 'agora';
    if (s < 3600) return 'há ' + Math.floor(s / 60) + ' min';
    if (s < 86400) return 'há ' + Math.floor(s / 3600) + ' h';
    return DIA_MES.format(t);
  }
  const hora = (iso) => {
    const t = Date.parse(iso);
    return Number.isFinite(t) ? HORA.format(t) : '';
  };
  function presenca(j) {
    if (PRESENCA[j.onde]) return PRESENCA[j.onde];
    const visto = haQuanto(j.visto_em, Date.now());
    return visto ? 'Visto ' + visto : 'Offline';
  }

  // The launcher fetches the pictures from the API host (the web view opens no TLS connection of its
  // own); each address is asked for once and its blob shared by every row, a failed one asked again.
  // The blobs outlive the rows: rows drawn again (the tab's return, a reload) take them, and one is
  // let go only once no list the tab holds has its address.
  const fotos = new Map();
  function foto(url) {
    let f = fotos.get(url);
    if (!f) {
      f = window.QUORVEL.chamar('foto_amigo', { url }).then((b) => {
        // Let go while on its way: no address is made that nothing would revoke.
        if (fotos.get(url) !== f) return null;
        if (b instanceof ArrayBuffer && b.byteLength) return window.QUORVEL.enderecoDeFoto(b);
        fotos.delete(url);
        return null;
      }, () => {
        if (fotos.get(url) === f) fotos.delete(url);
        return null;
      });
      fotos.set(url, f);
    }
    return f;
  }
  function soltarFotosExceto(urls) {
    for (const [url, f] of fotos) {
      if (urls.has(url)) continue;
      fotos.delete(url);
      f.then((u) => { if (u) URL.revokeObjectURL(u); });
    }
  }
  function carregarFoto(img, url) {
    foto(url).then((u) => {
      if (u) img.src = u;
      else img.dispatchEvent(new Event('error'));
    });
  }

  // Pictures wait until the tab is first shown: a list drawn at sign-in for a hidden tab loads none.
  let fotosLiberadas = false;
  function liberarFotos() {
    if (fotosLiberadas) return;
    fotosLiberadas = true;
    for (const img of document.querySelectorAll('.am-av img[data-src]')) {
      carregarFoto(img, img.dataset.src);
      delete img.dataset.src;
    }
  }

  function avatar(j, onde) {
    const caixa = el('span', 'am-av');
    const letra = texto(j.nick).slice(0, 1).toUpperCase();
    if (https(j.avatar)) {
      const img = el('img');
      img.alt = '';
      img.draggable = false;
      // A picture that does not load leaves the letter.
      img.addEventListener('error', () => { img.replaceWith(document.createTextNode(letra)); });
      if (fotosLiberadas) carregarFoto(img, j.avatar);
      else img.dataset.src = j.avatar;
      caixa.appendChild(img);
    } else {
      caixa.textContent = letra;
    }
    const ponto = el('i', 'am-ponto');
    ponto.dataset.onde = PRESENCA[onde] ? onde : 'nenhum';
    caixa.appendChild(ponto);
    return caixa;
  }
  function nickComVip(j) {
    const n = el('b', 'am-nick', texto(j.nick));
    const plano = texto(j.vip).toLowerCase();
    if (/^[a-z]+$/.test(plano)) {
      const img = el('img', 'am-vip');
      img.src = 'assets/vip-icone-' + plano + '.png';
      img.alt = img.title = 'VIP ' + plano.toUpperCase();
      n.appendChild(img);
    }
    return n;
  }

  // Made from the hub's core; `amigos` is the part that runs from the sign-in: its state `s` and
  // the functions that reach it.
  function criar({ amigos: lista, abrirNoSite }) {
    const nucleo = lista.paraATela();
    const { s, pedir, aviso, avisoDaAcao, carregarLista, marcarLida, repintar, abrirDenuncia } = nucleo;
    let sub = 'amigos';
    // What the tab drew is let go while another tab shows (rows, bubbles) and drawn again from
    // this state at its return; the drafts, the open conversation, the pictures and where each
    // list was scrolled stay. naTela holds the open conversation's messages in their order on
    // screen, dica the hint shown when it has none.
    let solta = false;
    let naTela = [];
    let dica = null;
    const rolagens = new Map();
    // The conversation's newest message is at its end: a view left there comes back there, with
    // what landed meanwhile; one scrolled up comes back where it was.
    let conversaNoFim = true;
    // Bumped at each opening and closing of a conversation: an answer asked for an earlier one
    // (the same friend opened again included) is dropped.
    let vez = 0;

    function grupo(titulo, itens, linha) {
      if (!itens.length) return null;
      const g = el('div', 'am-grupo');
      g.appendChild(el('h4', 'am-titulo', titulo + ' · ' + itens.length));
      for (const j of itens) g.appendChild(linha(j));
      return g;
    }
    function linhaBase(j, onde, sub1, acoes) {
      const l = el('div', 'am-linha');
      l.appendChild(avatar(j, onde));
      const meio = el('span', 'am-meio');
      meio.appendChild(nickComVip(j));
      if (sub1) meio.appendChild(sub1);
      l.appendChild(meio);
      if (acoes && acoes.length) {
        const a = el('span', 'am-acoes');
        for (const b of acoes) a.appendChild(b);
        l.appendChild(a);
      }
      return l;
    }
    function linhaAmigo(j) {
      const l = linhaBase(j, j.onde, null);
      const b = el('button', 'am-linha am-amigo');
      b.type = 'button';
      b.dataset.nick = texto(j.nick);
      while (l.firstChild) b.appendChild(l.firstChild);
      const p = el('small', 'am-presenca', presenca(j));
      if (PRESENCA[j.onde]) p.dataset.onde = j.onde;
      b.querySelector('.am-meio').appendChild(p);
      if (Number.isInteger(j.nao_lidas) && j.nao_lidas > 0) b.appendChild(el('b', 'am-nao-lidas', String(j.nao_lidas)));
      if (s.conversa && mesmoNick(s.conversa.nick, j.nick)) b.classList.add('aberta');
      b.addEventListener('click', () => abrirConversa(j));
      return b;
    }
    async function acao(caminho, corpo, bom) {
      const k = caminho + ' ' + chave(corpo && corpo.nick);
      const emCurso = s.emCurso;
      if (emCurso.has(k)) return null;
      emCurso.add(k);
      const r = await pedir('POST', caminho, corpo).finally(() => emCurso.delete(k));
      if (!r) return null;
      if (!r.ok) { aviso(textoDeErro(r)); return null; }
      if (bom) aviso(bom, true);
      return r;
    }

    // The pictures of every list the tab holds and of the open conversation's header.
    function podarFotos() {
      const r = s.lista || {};
      const jogadores = ['pedidos_conversa', 'recebidos', 'amigos', 'conversas', 'conversas_enviadas', 'enviados']
        .flatMap((k) => lst(r, k)).concat(s.online || [], s.conversa ? [s.conversa] : []);
      soltarFotosExceto(new Set(jogadores.map((j) => j.avatar).filter(https)));
    }

    function desenharLista() {
      const caixa = $('am-lista');
      if (!caixa) return;
      podarFotos();
      caixa.textContent = '';
      const r = s.lista;
      if (!r || solta) {
        repintar();
        return seguirConversa(r);
      }
      const amigos = lst(r, 'amigos');
      const conversas = lst(r, 'conversas');
      const pedidosConversa = lst(r, 'pedidos_conversa');
      const recebidos = lst(r, 'recebidos');
      const responder = (caminho, j, aceitar, bom) => botaoPost(aceitar ? 'verm' : '', aceitar ? 'Aceitar' : 'Recusar',
        async () => {
          const r = await acao(caminho, { nick: j.nick, aceitar }, aceitar ? bom : null);
          if (r) carregarLista();
          return r;
        });
      const partes = [
        grupo('Pedidos de mensagem', pedidosConversa, (j) => {
          const frase = el('small', 'am-primeira', '“' + (texto(j.primeira) || '...') + '”');
          frase.addEventListener('click', () => abrirConversa(j));
          return linhaBase(j, null, frase, [responder('/amigos/conversa/responder', j, true, null),
            responder('/amigos/conversa/responder', j, false)]);
        }),
        grupo('Pedidos', recebidos, (j) => linhaBase(j, null, el('small', 'am-presenca', 'quer ser seu amigo'),
          [responder('/amigos/responder', j, true, 'Agora vocês são amigos.'),
              responder('/amigos/responder', j, false)])),
      ];
      if (!amigos.length && !recebidos.length && !conversas.length && !pedidosConversa.length) {
        const v = el('div', 'am-caixa-vazia');
        v.appendChild(el('b', null, 'Nenhum amigo ainda'));
        v.appendChild(el('p', null,
            'Adicione pelo nick aqui em cima. Quando ele aceitar, vocês conversam por aqui, pelo site e veem quando ' +
                'o outro está jogando.'));
        partes.push(v);
      }
      const enviadas = lst(r, 'conversas_enviadas');
      partes.push(
        grupo('Online', amigos.filter((j) => PRESENCA[j.onde]), linhaAmigo),
        grupo('Offline', amigos.filter((j) => !PRESENCA[j.onde]), linhaAmigo),
        grupo('Conversas', [...conversas, ...enviadas], (j) => {
          const b = linhaAmigo(j);
          if (enviadas.includes(j)) b.querySelector('.am-presenca').textContent = 'esperando ' + texto(j.nick)
              + ' aceitar';
          return b;
        }),
        grupo('Pedidos enviados', lst(r, 'enviados'), (j) =>
            linhaBase(j, null, el('small', 'am-presenca', 'esperando resposta'),
          [botaoPost('', 'Cancelar', async () => {
            const r = await acao('/amigos/remover', { nick: j.nick });
            if (r) carregarLista();
            return r;
          })])),
        grupo('Bloqueados', (Array.isArray(r.bloqueados) ? r.bloqueados : [])
          .map((x) => (typeof x === 'string' ? { nick: x } : x)).filter((x) => x && typeof x.nick === 'string'),
        (j) => {
          const l = el('div', 'am-linha am-bloq');
          l.appendChild(el('b', 'am-nick', j.nick));
          l.appendChild(botaoPost('', 'Desbloquear', async () => {
            const r = await acao('/amigos/bloquear', { nick: j.nick, desbloquear: true });
            if (r) carregarLista();
            return r;
          }));
          return l;
        }));
      for (const p of partes) if (p) caixa.appendChild(p);
      repintar();
      seguirConversa(r);
    }
    // The open conversation's header follows the list's newest presence.
    function seguirConversa(r) {
      if (!s.conversa || !r) return;
      const atual = [...lst(r, 'amigos'), ...lst(r, 'conversas')].find((j) => mesmoNick(j.nick, s.conversa.nick));
      if (atual) s.conversa = Object.assign({}, s.conversa, atual);
      desenharTopo();
    }

    // ---- players on the server ----

    async function carregarOnline() {
      const r = await pedir('GET', '/amigos/online');
      if (!r) return;
      if (!r.ok) return aviso(textoDeErro(r));
      s.online = lst(r, 'jogadores');
      desenharOnline();
    }
    function relacaoOnline(j) {
      if (j.amizade === 'amigos') return 'seu amigo';
      if (j.conversa === 'pedido_recebido') return 'quer conversar com você';
      if (j.amizade === 'pedido_recebido') return 'pediu sua amizade';
      if (j.conversa === 'pedido_enviado') return 'esperando ele aceitar a conversa';
      if (j.amizade === 'pedido_enviado') return 'pedido de amizade enviado';
      if (j.conversa === 'aceita') return 'vocês já conversam';
      return 'jogando agora';
    }
    function desenharOnline() {
      const caixa = $('am-online-lista');
      const selo = $('am-cont-online');
      const todos = s.online || [];
      podarFotos();
      selo.textContent = String(todos.length);
      selo.hidden = !s.online;
      caixa.textContent = '';
      if (!s.online || solta) return;
      if (!todos.length) {
        const v = el('div', 'am-caixa-vazia');
        v.appendChild(el('b', null, 'Ninguém jogando agora'));
        v.appendChild(el('p', null,
            'Quando alguém entrar no servidor, aparece aqui. Dá para mandar mensagem e pedir amizade direto.'));
        return caixa.appendChild(v);
      }
      const filtro = $('am-filtro').value.trim().toLowerCase();
      const lista = todos.filter((j) => texto(j.nick).toLowerCase().includes(filtro));
      if (!lista.length) return caixa.appendChild(el('p', 'am-nada', 'Ninguém com esse nick no servidor agora.'));
      const g = grupo('No servidor agora', lista, (j) => {
        const acoes = [botaoAcao('', 'Mensagem', () => abrirConversa(j))];
        if (j.amizade === 'pedido_recebido') {
          acoes.push(botaoPost('verm', 'Aceitar', async () => {
            const r = await acao('/amigos/responder', { nick: j.nick, aceitar: true }, 'Agora vocês são amigos.');
            if (r) {
              carregarLista();
              setTimeout(carregarOnline, ACEITAR_ONLINE_MS);
            }
            return r;
          }));
        } else if (!j.amizade) {
          acoes.push(botaoPost('verm', 'Adicionar', () => pedirAmizade(j.nick, true)));
        }
        return linhaBase(j, 'jogo', el('small', 'am-presenca', relacaoOnline(j)), acoes);
      });
      caixa.appendChild(g);
    }
    // From the online list or the relation strip.
    async function pedirAmizade(nick, comNick) {
      const r = await acao('/amigos/pedir', { nick });
      if (!r) return r;
      aviso(r.situacao === 'amigos' ? 'Agora vocês são amigos.'
        : comNick ? 'Pedido de amizade enviado para ' + nick + '.' : 'Pedido de amizade enviado.', true);
      carregarLista();
      if (comNick) carregarOnline();
      else if (s.conversa && mesmoNick(s.conversa.nick, nick)) recarregarRelacao();
      return r;
    }

    function trocarSub(qual) {
      sub = qual;
      for (const b of document.querySelectorAll('.am-sub')) b.setAttribute('aria-selected',
          String(b.dataset.sub === qual));
      $('am-form-add').hidden = $('am-lista').hidden = qual === 'servidor';
      $('am-online').hidden = qual !== 'servidor';
      if (qual === 'servidor') carregarOnline();
    }

    // ---- conversation ----

    function fecharConversa() {
      desistir();
      vez++;
      s.conversa = null;
      s.antes = null;
      s.relacao = null;
      s.vistos = new Set();
      $('am-chat').hidden = true;
      $('am-vazio').hidden = false;
      limparBolhas();
    }
    function limparBolhas() {
      naTela = [];
      dica = null;
      conversaNoFim = true;
      $('am-bolhas').textContent = '';
    }

    function amigoDaConversa() {
      return !!(s.relacao && s.relacao.amizade === 'amigos');
    }

    function desenharTopo() {
      const j = s.conversa;
      const topo = $('am-chat-topo');
      topo.textContent = '';
      if (solta) return;
      topo.appendChild(avatar(j, j.onde));
      const meio = el('span', 'am-meio');
      const nick = nickComVip(j);
      nick.title = 'Clique para denunciar ' + texto(j.nick);
      nick.addEventListener('click', denunciar);
      meio.appendChild(nick);
      const p = el('small', 'am-presenca', presenca(j));
      if (PRESENCA[j.onde]) p.dataset.onde = j.onde;
      meio.appendChild(p);
      topo.appendChild(meio);
      const acoes = el('span', 'am-acoes');
      if (NICK.test(texto(j.nick))) {
        acoes.appendChild(botaoAcao('', 'Ver perfil ↗', () => {
          abrirNoSite('/jogador/' + j.nick);
        }));
      }
      // Asked on the page, then posted; the conversation closes once the server agreed.
      const confirmado = (pergunta, rotulo, caminho) => botaoPost('', rotulo, async () => {
        if (!(await confirmar(pergunta, rotulo))) return null;
        const r = await acao(caminho, { nick: j.nick });
        if (r) { fecharConversa(); carregarLista(); }
        return r;
      });
      if (amigoDaConversa()) {
        acoes.appendChild(confirmado('Remover ' + j.nick + ' dos seus amigos?', 'Remover', '/amigos/remover'));
      }
      const bloquear = 'Bloquear ' + j.nick + '? Ele sai dos seus amigos e não consegue mais te adicionar.';
      acoes.appendChild(confirmado(bloquear, 'Bloquear', '/amigos/bloquear'));
      acoes.appendChild(botaoAcao('', 'Denunciar', denunciar));
      topo.appendChild(acoes);
    }
    // The page's own question under the header: resolves true on its button, false on
    // "Cancelar", Escape, another question or the conversation closing.
    let pergunta = null;
    function desistir() {
      if (!pergunta) return;
      const p = pergunta;
      pergunta = null;
      p.caixa.remove();
      p.responder(false);
    }
    function confirmar(texto, rotulo) {
      desistir();
      return new Promise((responder) => {
        const caixa = el('div', 'am-confirmar');
        caixa.setAttribute('role', 'alertdialog');
        caixa.appendChild(el('span', 'am-confirmar-texto', texto));
        const fim = (sim) => {
          if (!pergunta || pergunta.caixa !== caixa) return;
          pergunta = null;
          caixa.remove();
          responder(sim);
        };
        const sim = botao('am-acao verm', rotulo, () => fim(true));
        const nao = botao('am-acao', 'Cancelar', () => fim(false));
        caixa.append(sim, nao);
        caixa.addEventListener('keydown', (ev) => {
          if (ev.key !== 'Escape') return;
          ev.preventDefault();
          fim(false);
        });
        pergunta = { caixa, responder };
        $('am-chat-topo').after(caixa);
        nao.focus();
      });
    }

    function denunciar() {
      if (s.conversa) abrirDenuncia(s.conversa.nick, { conversa: true });
    }

    function desenharFaixa() {
      const faixa = $('am-faixa');
      faixa.textContent = '';
      const rel = s.relacao || {};
      faixa.hidden = !s.conversa || amigoDaConversa();
      if (faixa.hidden) return;
      const nick = texto(s.conversa.nick);
      const frases = {
        pedido_recebido: nick + ' quer conversar com você. Aceite para responder, ou recuse.',
        pedido_enviado: 'Pedido de conversa enviado. ' + nick
            + ' precisa aceitar (dá para mandar até 3 mensagens antes).',
        recusada: nick + ' recusou a conversa.',
        aceita: 'Vocês não são amigos, mas a conversa está aberta.',
      };
      faixa.appendChild(el('span', 'am-faixa-texto', frases[rel.conversa]
          || 'Vocês não são amigos. A primeira mensagem vai como pedido de conversa.'));
      if (rel.conversa === 'pedido_recebido') {
        for (const aceitar of [true, false]) {
          faixa.appendChild(botaoPost(aceitar ? 'verm' : '', aceitar ? 'Aceitar' : 'Recusar', async () => {
            const r = await acao('/amigos/conversa/responder', { nick, aceitar },
                aceitar ? 'Conversa aceita. Agora vocês podem conversar.' : null);
            if (!r) return r;
            if (aceitar) recarregarRelacao(); else fecharConversa();
            carregarLista();
            return r;
          }));
        }
      }
      if (rel.amizade === 'pedido_recebido') {
        faixa.appendChild(botaoPost('verm', 'Aceitar amizade', async () => {
          const r = await acao('/amigos/responder', { nick, aceitar: true }, 'Agora vocês são amigos.');
          if (r) { recarregarRelacao(); carregarLista(); }
          return r;
        }));
      } else if (rel.amizade === 'pedido_enviado') {
        faixa.appendChild(el('small', 'am-faixa-nota', 'Pedido de amizade enviado'));
      } else {
        faixa.appendChild(botaoPost(rel.conversa === 'pedido_recebido' ? 'fio' : 'verm', 'Adicionar amigo',
          () => pedirAmizade(nick, false)));
      }
    }

    function bolha(m) {
      const b = el('div', 'am-bolha' + (m.minha === true ? ' minha' : ''));
      b.appendChild(el('span', 'am-bolha-texto', texto(m.texto)));
      b.appendChild(el('time', 'am-bolha-hora', hora(m.em)));
      return b;
    }
    // Messages already drawn (by id) are skipped: the poll also reports the ones sent here.
    function adicionar(mensagens, noTopo) {
      const caixa = $('am-bolhas');
      const novas = mensagens.filter((m) => m && typeof m === 'object'
          && !(Number.isInteger(m.id) && s.vistos.has(m.id)));
      for (const m of novas) if (Number.isInteger(m.id)) s.vistos.add(m.id);
      if (!novas.length) return;
      naTela = noTopo ? novas.concat(naTela) : naTela.concat(novas);
      dica = null;
      if (solta) return;
      const frag = document.createDocumentFragment();
      for (const m of novas) frag.appendChild(bolha(m));
      const oi = caixa.querySelector('.am-oi');
      if (oi) oi.remove();
      if (noTopo) caixa.insertBefore(frag, caixa.firstChild);
      else {
        caixa.appendChild(frag);
        const rolo = $('am-msgs');
        rolo.scrollTop = rolo.scrollHeight;
      }
    }
    function mostrarDica(nick) {
      dica = 'Diga oi para ' + nick + '. As mensagens ficam guardadas por 90 dias.';
      if (!solta) $('am-bolhas').appendChild(el('p', 'am-oi', dica));
    }
    function redesenharBolhas() {
      const caixa = $('am-bolhas');
      caixa.textContent = '';
      if (dica) caixa.appendChild(el('p', 'am-oi', dica));
      const frag = document.createDocumentFragment();
      for (const m of naTela) frag.appendChild(bolha(m));
      caixa.appendChild(frag);
    }

    function lerRelacao(r) {
      if (r.relacao && typeof r.relacao === 'object') return { amizade: r.relacao.amizade || null,
          conversa: r.relacao.conversa || null };
      return { amizade: r.amigos === true ? 'amigos' : null, conversa: null };
    }

    async function abrirConversa(j) {
      const nick = texto(j.nick);
      if (!nick) return;
      if (!s.conversa || !mesmoNick(s.conversa.nick, nick)) desistir();
      const minha = ++vez;
      s.conversa = Object.assign({}, j);
      mostrarRascunho();
      s.antes = null;
      s.relacao = null;
      s.vistos = new Set();
      $('am-vazio').hidden = true;
      $('am-chat').hidden = false;
      desenharTopo();
      limparBolhas();
      $('am-anteriores').hidden = true;
      $('am-faixa').hidden = true;
      const r = await pedir('GET', '/amigos/conversa?nick=' + encodeURIComponent(nick));
      // A reply for a conversation the player already left is dropped.
      if (!r || minha !== vez) return;
      if (!r.ok) return aviso(textoDeErro(r));
      usarConversa(r, nick, true);
      $('am-texto').focus();
    }
    // A conversation's newest page: the relation, the messages not on screen, and the mark of
    // read. `inteira`: the page starts the view (the hint when empty, the paging from it).
    function usarConversa(r, nick, inteira) {
      s.relacao = lerRelacao(r);
      desenharFaixa();
      desenharTopo();
      const msgs = lst(r, 'mensagens');
      if (inteira && !msgs.length) mostrarDica(nick);
      adicionar(msgs, false);
      if (inteira) paginar(msgs);
      zerarNaoLidas(nick);
    }
    // The tab shown again with a conversation open: what came while it was hidden is drawn and
    // marked read. A message without an id cannot be told from one on screen, and a full page
    // holding none of them may leave a gap before them: then the conversation is drawn anew.
    async function atualizarConversa() {
      if (!s.conversa) return;
      const minha = vez;
      const nick = s.conversa.nick;
      const r = await pedir('GET', '/amigos/conversa?nick=' + encodeURIComponent(nick));
      if (!r || minha !== vez) return;
      if (!r.ok) return aviso(textoDeErro(r));
      const msgs = lst(r, 'mensagens');
      const deNovo = !msgs.every((m) => Number.isInteger(m.id))
          || (msgs.length === PAGINA && !msgs.some((m) => s.vistos.has(m.id)));
      if (deNovo) {
        limparBolhas();
        s.vistos = new Set();
      }
      usarConversa(r, nick, deNovo);
    }
    function paginar(msgs) {
      const cheia = msgs.length === PAGINA && Number.isInteger(msgs[0].id);
      s.antes = cheia ? msgs[0].id : null;
      $('am-anteriores').hidden = !cheia;
    }
    // In place: redrawing a long list at every opening would cost more than the conversation.
    function zerarNaoLidas(nick) {
      marcarLida(nick);
      if (!s.lista) return;
      for (const j of [...lst(s.lista, 'amigos'), ...lst(s.lista, 'conversas')]) if (mesmoNick(j.nick,
          nick)) j.nao_lidas = 0;
      for (const b of document.querySelectorAll('#am-lista .am-amigo')) {
        const esta = mesmoNick(b.dataset.nick, nick);
        b.classList.toggle('aberta', esta);
        const selo = esta && b.querySelector('.am-nao-lidas');
        if (selo) selo.remove();
      }
      repintar();
    }
    async function anteriores() {
      if (!s.conversa || s.antes === null) return;
      const minha = vez;
      const nick = s.conversa.nick;
      const r = await pedir('GET', '/amigos/conversa?nick=' + encodeURIComponent(nick) + '&antes='
          + encodeURIComponent(s.antes));
      if (!r || minha !== vez) return;
      if (!r.ok) return aviso(textoDeErro(r));
      const msgs = lst(r, 'mensagens');
      adicionar(msgs, true);
      paginar(msgs);
    }
    async function recarregarRelacao() {
      if (!s.conversa) return;
      const nick = s.conversa.nick;
      const r = await pedir('GET', '/amigos/conversa?nick=' + encodeURIComponent(nick));
      if (!r || !r.ok || !s.conversa || s.conversa.nick !== nick) return;
      s.relacao = lerRelacao(r);
      desenharFaixa();
      desenharTopo();
    }

    // The box shows the open conversation's own draft, held while its message is on its way.
    function mostrarRascunho() {
      const caixa = $('am-texto');
      const k = chave(s.conversa && s.conversa.nick);
      caixa.value = s.rascunhos.get(k) || '';
      const ocupada = s.enviando.has(k);
      caixa.disabled = ocupada;
      $('am-form-msg').querySelector('button[type="submit"]').disabled = ocupada;
      contar();
    }
    function guardarRascunho() {
      if (!s.conversa) return;
      const k = chave(s.conversa.nick);
      const t = $('am-texto').value;
      if (t) s.rascunhos.set(k, t);
      else s.rascunhos.delete(k);
      contar();
    }
    const aberta = (k) => !!s.conversa && chave(s.conversa.nick) === k;

    // One message per conversation on its way: Enter and the button alike wait for its answer.
    async function enviar() {
      if (!s.conversa) return;
      const nick = s.conversa.nick;
      const k = chave(nick);
      if (s.enviando.has(k)) return;
      guardarRascunho();
      const t = (s.rascunhos.get(k) || '').trim();
      if (!t) return;
      const { rascunhos, enviando } = s;
      const recebido = s.relacao && s.relacao.conversa === 'pedido_recebido';
      enviando.add(k);
      mostrarRascunho();
      const r = await pedir('POST', '/amigos/enviar', { nick, texto: t });
      enviando.delete(k);
      // Another account signed in meanwhile: nothing of this one is left to touch.
      if (!r) return;
      if (r.ok) rascunhos.delete(k);
      if (aberta(k)) mostrarRascunho();
      if (!r.ok) {
        // The text stays in its own conversation, and the notice says whose it is, on the tab
        // the player is on.
        avisoDaAcao('A mensagem para ' + nick + ' não foi enviada. ' + textoDeErro(r));
        if (aberta(k)) $('am-texto').focus();
        return;
      }
      if (!aberta(k)) return;
      if (r.mensagem && typeof r.mensagem === 'object') adicionar([r.mensagem], false);
      if (r.situacao === 'pedido' || recebido) { recarregarRelacao(); carregarLista(); }
      $('am-texto').focus();
    }
    function contar() { $('am-contador').textContent = $('am-texto').value.length + '/500'; }

    // A message of the conversation on screen is added and the conversation marked read: gives
    // what resolves once it is (null for a message already shown); false for any other message.
    function naConversa(m) {
      if (!s.conversa || !nucleo.visivel() || !mesmoNick(m.de, s.conversa.nick)) return false;
      if (Number.isInteger(m.id) && s.vistos.has(m.id)) return null;
      adicionar([m], false);
      const nick = s.conversa.nick;
      return pedir('GET', '/amigos/conversa?nick=' + encodeURIComponent(nick) + '&antes=1')
        .then((x) => { if (x) marcarLida(nick); });
    }

    function ligar() {
      // One request while it is on its way; the second click of a double click that lands
      // after the answer finds the field emptied and says nothing over the success.
      let adicionando = false;
      let adicionadoEm = -Infinity;
      $('am-form-add').addEventListener('submit', async (ev) => {
        ev.preventDefault();
        if (adicionando) return;
        const campo = $('am-nick');
        const nick = campo.value.trim();
        if (!nick && Date.now() - adicionadoEm < QUIETO_MS) return;
        if (!NICK.test(nick)) return aviso('Digite um nick de 3 a 16 caracteres.');
        const botaoAdd = $('am-form-add').querySelector('button[type="submit"]');
        adicionando = botaoAdd.disabled = true;
        const r = await acao('/amigos/pedir', { nick });
        adicionando = botaoAdd.disabled = false;
        if (!r) return;
        adicionadoEm = Date.now();
        if (campo.value.trim() === nick) campo.value = '';
        aviso(r.situacao === 'amigos' ? 'Ele já tinha te adicionado: agora vocês são amigos.'
            : 'Pedido enviado para ' + nick + '.', true);
        carregarLista();
      });
      $('am-form-msg').addEventListener('submit', (ev) => { ev.preventDefault(); enviar(); });
      $('am-texto').addEventListener('keydown', (ev) => {
        if (ev.key === 'Enter' && !ev.shiftKey && !ev.isComposing) { ev.preventDefault(); enviar(); }
      });
      $('am-texto').addEventListener('input', guardarRascunho);
      $('am-anteriores').addEventListener('click', anteriores);
      for (const b of document.querySelectorAll('.am-sub')) {
        b.addEventListener('click', () => trocarSub(b.dataset.sub));
      }
      $('am-filtro').addEventListener('input', desenharOnline);
      // Read as the player scrolls: a hidden tab's lists no longer tell where they were.
      for (const id of ['am-lista', 'am-online-lista', 'am-msgs']) {
        const e = $(id);
        e.addEventListener('scroll', () => { if (!solta) rolagens.set(id, e.scrollTop); }, { passive: true });
      }
      const msgs = $('am-msgs');
      msgs.addEventListener('scroll', () => {
        if (!solta) conversaNoFim = msgs.scrollHeight - msgs.scrollTop - msgs.clientHeight <= 2;
      }, { passive: true });
      setInterval(() => {
        if (nucleo.visivel() && sub === 'servidor' && document.visibilityState === 'visible') carregarOnline();
      }, ONLINE_MS);
    }

    // Another account signed in: nothing of the previous one stays on screen.
    function esquecer() {
      fecharConversa();
      mostrarRascunho();
      desenharLista();
      desenharOnline();
    }

    function esconder() {
      if (solta) return;
      solta = true;
      for (const id of ['am-lista', 'am-online-lista', 'am-bolhas', 'am-chat-topo']) $(id).textContent = '';
    }

    function mostrar() {
      if (solta) {
        solta = false;
        desenharLista();
        desenharOnline();
        redesenharBolhas();
        for (const [id, y] of rolagens) $(id).scrollTop = y;
        const msgs = $('am-msgs');
        if (conversaNoFim) msgs.scrollTop = msgs.scrollHeight;
      }
      liberarFotos();
      atualizarConversa();
      if (s.lista) carregarLista();
      if (sub === 'servidor') carregarOnline();
    }

    ligar();
    const tela = { desenharLista, naConversa, esquecer, mostrar, esconder };
    lista.ligarTela(tela);
    return tela;
  }

  window.QUORVEL_AMIGOS_TELA = { criar };
})();
