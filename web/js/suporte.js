// The support tab: the player's tickets, the report dialog, the choice between the tickets and
// the staff desk (equipe.js), and the pieces both views share. Every request goes through the
// native `suporte` and `suporte_anexo` commands; the page never holds the token.
(function () {
  'use strict';

  const { $, el, botao } = window.QUORVEL;

  // ---- texts ----

  const ERROS = {
    sessao_expirada: 'A sua sessão terminou. Saia e entre de novo.',
    sem_conexao: 'Sem conexão com o servidor. Confira a internet.',
    muitas_tentativas: 'Muitas tentativas seguidas. Espere alguns minutos.',
    anexo_invalido: 'Uma das fotos não pôde ser usada. Tire ela e envie de novo.',
    foto_invalida: 'Essa imagem não abriu. Use JPG, PNG, WebP ou GIF.',
    tipo_de_foto_invalido: 'Use uma imagem JPG, PNG, WebP ou GIF.',
    corpo_grande_demais: 'A foto ficou grande demais. Tente um print menor.',
    verificador_ocupado: 'Muitas fotos sendo enviadas agora. Tente de novo em alguns segundos.',
    ticket_nao_encontrado: 'Esse ticket não existe.',
    jogador_nao_encontrado: 'Não achamos esse jogador.',
    denuncia_propria: 'Você não pode denunciar a sua própria conta.',
    denuncia_repetida: 'Você já tem uma denúncia aberta contra esse jogador. A equipe vai analisar.',
    denuncia_motivo_invalido: 'Escolha o motivo.',
    denuncia_descricao_invalida: 'Conte o que aconteceu em 10 a 1000 caracteres.',
    erro_interno: 'Algo deu errado. Tente de novo em instantes.',
    conta_nao_verificada: 'Sua conta não foi verificada. Confirme o seu e-mail para abrir um ticket.',
    ticket_assunto_invalido: 'Escolha o assunto.',
    ticket_titulo_invalido: 'Escreva um título de 5 a 80 caracteres.',
    ticket_texto_invalido: 'Escreva a mensagem (de 2 a 2000 caracteres).',
    tickets_demais: 'Você já tem 3 tickets abertos. Espere a equipe responder ou feche um deles.',
    ticket_fechado: 'Esse ticket está fechado. Se precisar, abra outro.',
    ticket_com_outro: 'Esse ticket foi assumido por outra pessoa da equipe e só ela vê a conversa.',
    ticket_ja_assumido: 'Esse ticket já foi assumido por outra pessoa da equipe.',
    ticket_nao_assumido: 'Esse ticket não está com você.',
    ticket_aberto: 'Esse ticket já está aberto.',
    sem_permissao: 'Sem permissão para isso. Entre de novo no launcher com o código do app.',
    caminho_invalido: 'Essa ação não existe no launcher.',
  };
  const textoErro = (c) => (Object.prototype.hasOwnProperty.call(ERROS, c) ? ERROS[c] : ERROS.erro_interno);
  const erroDe = (r) => textoErro(r && r.erro);
  const ESPERE_FOTOS = 'Espere as fotos terminarem de subir.';

  const dois = (n) => String(n).padStart(2, '0');
  function dataHora(iso) {
    const d = new Date(iso);
    if (isNaN(d)) return '';
    return dois(d.getDate()) + '/' + dois(d.getMonth() + 1) + ' ' + dois(d.getHours()) + ':' + dois(d.getMinutes());
  }
  function ha(iso) {
    const s = (Date.now() - new Date(iso).getTime()) / 1000;
    if (!(s >= 60)) return 'agora';
    if (s < 3600) return 'há ' + Math.floor(s / 60) + ' min';
    if (s < 86400) return 'há ' + Math.floor(s / 3600) + ' h';
    const d = Math.floor(s / 86400);
    return d === 1 ? 'há 1 dia' : 'há ' + d + ' dias';
  }

  // ---- badges (texts always as text, never as markup) ----

  const SITUACAO = { aberto: ['ESPERANDO A EQUIPE', 'ESPERANDO'], respondido: ['RESPONDIDO', 'RESPONDIDO'],
      fechado: ['FECHADO', 'FECHADO'] };
  function chipSituacao(situacao, curto) {
    const s = SITUACAO[situacao];
    const c = el('span', 'sup-chip ch-' + (s ? situacao : 'outro'), s ? s[curto ? 1 : 0] : situacao);
    return c;
  }
  const ORIGEM = { discord: 'Discord', site: 'Site', launcher: 'Launcher' };
  function seloOrigem(origem) {
    const t = ORIGEM[origem];
    if (!t) return null;
    const e = el('span', 'sup-origem or-' + origem, t);
    e.title = origem === 'site' ? 'Aberto no site' : 'Aberto pelo ' + t;
    return e;
  }
  function seloCom(nick) {
    const e = el('span', 'sup-com', 'com ' + nick);
    e.title = 'Assumido por ' + nick + ', da equipe';
    return e;
  }
  const enderecoSeguro = (u) => {
    try { return typeof u === 'string' && new URL(u).protocol === 'https:'; } catch (e) { return false; }
  };
  const texto = (v) => (typeof v === 'string' ? v : '');
  const noFim = (caixa) => caixa.scrollHeight - caixa.scrollTop - caixa.clientHeight <= 40;

  // ---- ticket photos ----

  // The launcher fetches each photo from the API host (`foto_suporte`), so the web view opens no
  // TLS connection of its own. A conversation box keeps one blob address per photo it shows,
  // shared by its thumbnails and the viewer; once a photo is no longer in the box (another
  // ticket drawn, the box emptied) its address is revoked, and an answer that comes after that
  // makes none.
  const fotosDasCaixas = new WeakMap();
  // A box emptied while its tab is away keeps its photos' addresses for the return.
  const guardadas = new WeakSet();
  function fotosDaCaixa(caixa) {
    let fotos = fotosDasCaixas.get(caixa);
    if (!fotos) {
      fotos = new Map();
      fotosDasCaixas.set(caixa, fotos);
      new MutationObserver(() => {
        if (guardadas.has(caixa)) return;
        const vistas = new Set(Array.from(caixa.querySelectorAll('.sb-foto'), (b) => b.dataset.foto));
        for (const [url, f] of fotos) {
          if (vistas.has(url)) continue;
          fotos.delete(url);
          if (f.endereco) URL.revokeObjectURL(f.endereco);
        }
      }).observe(caixa, { childList: true, subtree: true });
    }
    return fotos;
  }
  // A promise of the blob address of `url` in `caixa`, or of null when the photo did not come
  // (an expired link is an HTTP error): asked for once while the box shows it.
  function fotoNaCaixa(caixa, url) {
    const fotos = fotosDaCaixa(caixa);
    let f = fotos.get(url);
    if (!f) {
      f = { endereco: null };
      f.pronta = window.QUORVEL.chamar('foto_suporte', { url }).then((b) => {
        if (fotos.get(url) !== f || !(b instanceof ArrayBuffer) || !b.byteLength) return null;
        f.endereco = window.QUORVEL.enderecoDeFoto(b);
        return f.endereco;
      }, () => null);
      fotos.set(url, f);
    }
    return f.pronta;
  }

  // ---- photo viewer ----

  // Wired on the page's one viewer element; gives the function that opens a picture in it: only
  // a blob address the page made, never an address the web view would fetch itself.
  function criarVidro() {
    const v = $('foto-vidro');
    let focoAntes = null;
    function fechar() {
      if (!v || v.hidden) return;
      v.hidden = true;
      v.replaceChildren();
      if (focoAntes && focoAntes.focus) focoAntes.focus();
    }
    if (v) {
      v.addEventListener('click', (e) => { if (e.target.tagName !== 'IMG') fechar(); });
      v.addEventListener('contextmenu', (e) => { if (e.target.tagName === 'IMG') e.preventDefault(); });
      // The key is taken, so the notice or dialog under the picture stays.
      document.addEventListener('keydown', (e) => {
        if (e.key !== 'Escape' || e.defaultPrevented || v.hidden) return;
        e.preventDefault();
        fechar();
      });
    }
    return function abrirFoto(endereco) {
      if (!v || typeof endereco !== 'string' || !endereco.startsWith('blob:')) return;
      focoAntes = document.activeElement;
      const img = el('img', 'fv-foto');
      img.src = endereco;
      img.alt = '';
      const x = botao('fv-fechar', '×', (e) => { e.stopPropagation(); fechar(); });
      x.setAttribute('aria-label', 'Fechar');
      v.replaceChildren(img, x);
      v.hidden = false;
      x.focus();
    };
  }

  // ---- conversation renderer ----

  // Photos open with `abrirFoto`, the viewer's.
  function desenharConversa(caixa, mensagens, daEquipe, abrirFoto) {
    const bolhas = (Array.isArray(mensagens) ? mensagens : []).map((m) => bolhaDe(caixa, m, daEquipe, abrirFoto));
    caixa.replaceChildren(...bolhas);
  }
  function bolhaDe(caixa, m, daEquipe, abrirFoto) {
    const autor = texto(m.autor);
    const auto = !m.minha && autor.startsWith('Korrin');
    const b = el('div', 'sup-bolha' + (m.minha ? ' minha' : '') + (auto ? ' auto' : m.da_staff ? ' staff' : ''));
    const cab = el('div', 'sb-cab');
    if (auto) cab.append(el('b', '', 'Korrin'), el('span', 'sb-chip auto', 'mensagem automática'));
    else if (m.da_staff && !daEquipe) cab.append(el('b', '', 'Equipe Quorvel'), el('span', 'sb-chip verm', autor));
    else if (m.da_staff) cab.append(el('b', '', autor), el('span', 'sb-chip verm', 'equipe'));
    else cab.append(el('b', '', autor));
    if (m.pelo_discord) cab.append(el('span', 'sup-origem or-discord', 'Discord'));
    cab.append(el('span', 'sb-hora', dataHora(m.criada_em)));
    b.append(cab, el('div', 'sb-texto', texto(m.texto)));
    const fotos = (Array.isArray(m.fotos) ? m.fotos : []).filter(enderecoSeguro);
    if (fotos.length) {
      const linha = el('div', 'sb-fotos');
      fotos.forEach((url, i) => {
        const bt = el('button', 'sb-foto');
        bt.type = 'button';
        bt.title = 'Ver a foto ' + (i + 1);
        bt.dataset.foto = url;
        const img = el('img');
        img.alt = '';
        const venceu = () => {
          bt.classList.add('venceu');
          bt.title = 'O link da foto venceu: abra o ticket de novo';
        };
        img.addEventListener('error', venceu);
        const pronta = fotoNaCaixa(caixa, url);
        pronta.then((endereco) => { if (endereco) img.src = endereco; else venceu(); });
        bt.append(img);
        // A click before the photo came opens it once it is here, while its conversation still shows.
        bt.addEventListener('click', () => pronta.then((endereco) => {
          if (endereco && bt.isConnected) abrirFoto(endereco);
        }));
        linha.append(bt);
      });
      b.append(linha);
    }
    return b;
  }

  // ---- photo picker ----

  const TIPOS = ['image/jpeg', 'image/png', 'image/webp', 'image/gif'];
  const MAX_ARQUIVO = 25 * 1024 * 1024;
  const LADO = 1600;

  // Longer side at most 1600 px, on white, as JPEG 0.88.
  async function reduzir(arquivo) {
    let img;
    try { img = await createImageBitmap(arquivo); } catch (e) { return null; }
    const f = Math.min(1, LADO / Math.max(img.width, img.height));
    const c = document.createElement('canvas');
    c.width = Math.max(1, Math.round(img.width * f));
    c.height = Math.max(1, Math.round(img.height * f));
    const g = c.getContext('2d');
    g.fillStyle = '#FFFFFF';
    g.fillRect(0, 0, c.width, c.height);
    g.drawImage(img, 0, 0, c.width, c.height);
    if (img.close) img.close();
    const blob = await new Promise((ok) => c.toBlob(ok, 'image/jpeg', 0.88));
    return blob ? new Uint8Array(await blob.arrayBuffer()) : null;
  }

  // The picker of each box, by its root, so a view can drop the photos of a draft it discards.
  const seletores = new WeakMap();
  const nickDe = (app) => texto((app.jogador || {}).nick);

  // `app` is the hub, looked up at each upload and notice.
  function criarSeletor(raiz, app) {
    const fotos = [];
    const entrada = el('input');
    entrada.type = 'file';
    entrada.accept = TIPOS.join(',');
    entrada.multiple = true;
    entrada.hidden = true;
    const botao = el('button', 'sup-anexar');
    botao.type = 'button';
    botao.append(el('span', 'sa-mais', '+'), document.createTextNode('Anexar print'));
    const fila = el('div', 'sup-miniaturas');
    raiz.replaceChildren(entrada, botao, fila);
    botao.addEventListener('click', () => entrada.click());

    function pintar() {
      botao.hidden = fotos.length >= 3;
      fila.replaceChildren(...fotos.map((f) => {
        const m = el('div', 'sup-mini' + (f.enviando ? ' enviando' : ''));
        const img = el('img');
        img.alt = '';
        img.src = f.previa;
        m.append(img);
        if (f.enviando) m.append(el('span', 'sm-marca', 'enviando'));
        const x = el('button', 'sm-tirar', '×');
        x.type = 'button';
        x.title = 'Tirar esta foto';
        x.addEventListener('click', () => tirar(f));
        m.append(x);
        return m;
      }));
    }
    // A photo taken out is gone for good: its upload, if still running, ends unheard.
    function descartar(f) { f.fora = true; URL.revokeObjectURL(f.previa); }
    function tirar(f) {
      const i = fotos.indexOf(f);
      if (i >= 0) fotos.splice(i, 1);
      descartar(f);
      pintar();
    }
    async function subir(f, arquivo) {
      const quem = nickDe(app);
      const bytes = await reduzir(arquivo);
      let r;
      if (!bytes) r = { ok: false, erro: 'foto_invalida' };
      else r = await app.chamar('suporte_anexo', { bytes: Array.from(bytes), tipo: 'image/jpeg' }).catch(() => null);
      // The photo may have been taken out (or the form emptied) while it uploaded; one put
      // away with its ticket's draft still takes its file name.
      if (f.fora) return;
      // Another account signed in meanwhile: its box is not told of this one's photo.
      if (quem !== nickDe(app)) { tirar(f); return; }
      if (r && r.ok === true && typeof r.arquivo === 'string') {
        f.arquivo = r.arquivo;
        f.enviando = false;
        pintar();
      } else {
        tirar(f);
        app.aviso(erroDe(r));
      }
    }
    entrada.addEventListener('change', () => {
      const escolhidos = Array.from(entrada.files || []).slice(0, Math.max(0, 3 - fotos.length));
      entrada.value = '';
      for (const arquivo of escolhidos) {
        if (!TIPOS.includes(arquivo.type)) { app.aviso(textoErro('tipo_de_foto_invalido')); continue; }
        if (arquivo.size > MAX_ARQUIVO) { app.aviso(textoErro('corpo_grande_demais')); continue; }
        const f = { previa: URL.createObjectURL(arquivo), enviando: true, arquivo: null, fora: false };
        fotos.push(f);
        subir(f, arquivo);
      }
      pintar();
    });
    pintar();
    const api = {
      lista: () => fotos.filter((f) => f.arquivo).map((f) => f.arquivo),
      prontas: () => fotos.filter((f) => f.arquivo),
      enviando: () => fotos.some((f) => f.enviando),
      limpar: () => { fotos.splice(0).forEach(descartar); pintar(); },
      // The photos leave the box without being dropped, to come back with `repor`.
      tomar: () => { const t = fotos.splice(0); pintar(); return t; },
      repor: (lista) => { fotos.splice(0, fotos.length, ...lista.filter((f) => !f.fora)); pintar(); },
      tirarEstas: (lista) => { for (const f of lista) { const i = fotos.indexOf(f); if (i >= 0) fotos.splice(i, 1);
          descartar(f); } pintar(); },
    };
    seletores.set(raiz, api);
    return api;
  }

  // ---- two-click button ----

  // The second click counts only once the confirmation has been on screen for a moment
  // (`pronto`): the two clicks of a double click cannot arm and confirm at once.
  const PAUSA_DA_CONFIRMACAO = 500;
  function cliqueDuplo(botao, rotulo, acao) {
    let armado = null;
    let pronto = null;
    const desarmar = () => {
      clearTimeout(armado);
      clearTimeout(pronto);
      armado = null;
      botao.textContent = rotulo;
      botao.classList.remove('armado', 'pronto');
    };
    botao.addEventListener('click', () => {
      if (!armado) {
        botao.textContent = 'Clique de novo para fechar';
        botao.classList.add('armado');
        armado = setTimeout(desarmar, 3500);
        pronto = setTimeout(() => botao.classList.add('pronto'), PAUSA_DA_CONFIRMACAO);
        return;
      }
      if (!botao.classList.contains('pronto')) return;
      desarmar();
      acao();
    });
    return desarmar;
  }

  // One row of the player's list or of the staff queue.
  function linhaDeTicket(t, titulo, curto, linha, aberto, abrir) {
    const li = el('li', 'sup-linha' + (t.id === aberto ? ' ativo' : ''));
    li.dataset.id = String(t.id);
    const l1 = el('div', 'sl-l1');
    l1.append(el('span', 'sl-titulo', titulo), chipSituacao(t.situacao, curto));
    const l2 = el('div', 'sl-l2');
    l2.append(linha);
    const o = seloOrigem(t.origem);
    if (o) l2.append(o);
    if (t.situacao !== 'fechado' && texto(t.responsavel)) l2.append(seloCom(t.responsavel));
    li.append(l1, l2);
    li.addEventListener('click', () => abrir(t.id, false));
    return li;
  }

  // The answer box of a view: each ticket keeps its draft (text and photos) while another one
  // is shown, so a reply still on its way, or one that failed, finds its draft with its ticket.
  function criarRascunhos(caixa, fotos) {
    const guardados = new Map();
    let dono = null;
    return {
      // The box now shows ticket `id`'s draft; the one it held goes back to its ticket.
      mostrar(id) {
        if (dono === id) return;
        const postas = fotos.tomar();
        if (dono !== null && (caixa.value || postas.length)) guardados.set(dono, { valor: caixa.value, fotos: postas });
        else fotos.tirarEstas(postas);
        const r = guardados.get(id);
        guardados.delete(id);
        dono = id;
        caixa.value = r ? r.valor : '';
        fotos.repor(r ? r.fotos : []);
      },
      // A reply is in: only the text and photos it carried leave the draft, wherever it is, so
      // what was typed or added meanwhile stays. Text changed in the part sent stays whole.
      enviado(id, valor, enviadas) {
        fotos.tirarEstas(enviadas);
        const resto = (atual) => (atual === valor ? '' : atual.startsWith(valor) ? atual.slice(valor.length) : atual);
        if (dono === id) { caixa.value = resto(caixa.value); return; }
        const r = guardados.get(id);
        if (!r) return;
        r.valor = resto(r.valor);
        r.fotos = r.fotos.filter((f) => !f.fora);
        if (!r.valor && !r.fotos.length) guardados.delete(id);
      },
      esquecer() {
        for (const r of guardados.values()) fotos.tirarEstas(r.fotos);
        guardados.clear();
        dono = null;
        caixa.value = '';
        fotos.limpar();
      },
    };
  }

  // ---- the tab: the player's tickets, the report dialog and the view chosen ----

  // Made from the hub's core `app` (chamar, aviso, abrirNoSite, jogador), read at each use.
  function criar(app) {
    const pedir = (metodo, caminho, corpo) =>
      app.chamar('suporte', { metodo, caminho, corpo: corpo === undefined ? null : corpo })
        .then((r) => r || { ok: false, erro: 'erro_interno' }, () => ({ ok: false, erro: 'erro_interno' }));
    const aviso = (t) => app.aviso(t);
    const jogador = () => app.jogador || null;
    const admin = () => String((jogador() || {}).cargo || '').toLowerCase() === 'admin';
    // Taken when a request starts; false once another account signed in, so what it answers is
    // dropped without a word instead of reaching the next player.
    const daConta = () => {
      const g = geracao;
      const nick = nickDe(app);
      return () => g === geracao && nick === nickDe(app);
    };
    const abrirFoto = criarVidro();

    // criando: "Abrir ticket" is on its way, so no list refresh enables the form again.
    // vez: bumped each time another ticket opens, so a reply sent from one opening knows whether
    // that opening is still on screen.
    // listada: the list on screen came from an answer, so a quiet refresh that fails keeps it.
    const tk = { lista: [], aberto: null, vez: 0, assuntos: false, verificada: true, carregado: null, criando: false,
      pedidoDaLista: 0, listada: false };
    let geracao = 0;
    let fotosNovo = null;
    let fotosResp = null;
    let rascunhosResp = null;
    let desarmarFechar = () => {};
    // Away from the tab the ticket rows and the open conversation of each view are let go, and
    // drawn again at the return from what they last showed, where the conversation was scrolled;
    // the drafts and the photos being attached stay.
    let solta = false;
    const rolagem = { sup: 0, eq: 0 };
    // Whether each conversation was at its end when last read: left there, it comes back at its
    // end, with what landed meanwhile in sight.
    const noFimDaVista = { sup: true, eq: true };
    // Read as the player scrolls and after each drawing: a hidden tab's box no longer tells where
    // it was.
    function lerRolagem(v) {
      const conversa = $(v + '-conversa');
      if (solta || !conversa.clientHeight) return;
      rolagem[v] = conversa.scrollTop;
      noFimDaVista[v] = noFim(conversa);
    }

    function pintarLista() {
      if (solta) return;
      const ul = $('sup-lista');
      if (!tk.lista.length) { ul.replaceChildren(el('li', 'sup-vazio',
          'Nenhum ticket ainda. Quando precisar da equipe, abra um ao lado.')); return; }
      ul.replaceChildren(...tk.lista.map((t) => {
        const linha = el('span', '', '#' + t.id + ' · ' + texto(t.assunto_nome) + ' · ' + ha(t.atualizado_em));
        return linhaDeTicket(t, texto(t.titulo), false, linha, tk.aberto, abrirTicket);
      }));
    }

    function travarForm() {
      $('sup-form').classList.toggle('travado', !tk.verificada);
      for (const c of $('sup-form').querySelectorAll('input, select, textarea, button')) c.disabled = !tk.verificada
          || tk.criando;
    }

    async function carregarLista(quieto) {
      const g = geracao;
      const n = ++tk.pedidoDaLista;
      const r = await pedir('GET', '/suporte/tickets');
      if (g !== geracao || n !== tk.pedidoDaLista) return r;
      if (!r.ok) {
        if (!quieto || !tk.listada) {
          tk.listada = false;
          $('sup-lista').replaceChildren(el('li', 'sup-vazio erro', erroDe(r)));
        }
        return r;
      }
      tk.listada = true;
      tk.lista = Array.isArray(r.tickets) ? r.tickets : [];
      tk.verificada = r.verificada !== false;
      if (!tk.assuntos && r.assuntos && typeof r.assuntos === 'object') {
        tk.assuntos = true;
        const menu = $('sup-assunto');
        for (const [chave, nome] of Object.entries(r.assuntos)) {
          const o = el('option', '', texto(nome));
          o.value = chave;
          menu.append(o);
        }
      }
      $('sup-nao-verificada').hidden = tk.verificada;
      travarForm();
      pintarLista();
      return r;
    }

    function mostrarForm() {
      tk.aberto = null;
      // The conversation is closed: its photos' addresses are let go.
      mostradoNaVista.sup = null;
      $('sup-conversa').replaceChildren();
      $('sup-form').hidden = false;
      $('sup-aberto').hidden = true;
      pintarLista();
    }

    // The last request of each view's ticket, and the ticket whose conversation it shows: only
    // the answer to the newest request is drawn, so a slow older refresh never brings back a
    // conversation without what was sent since.
    const pedidoDaVista = { sup: 0, eq: 0 };
    const mostradoNaVista = { sup: null, eq: null };
    const ticketNaVista = { sup: null, eq: null };
    const mensagensNaVista = { sup: null, eq: null };
    // The next drawing of the view keeps the reader where they were (a return to the tab).
    const manterRolagem = { sup: false, eq: false };

    // A small line under the header: the quiet refresh failed and the view is as it was.
    function notaDeFalha(v, t) {
      let nota = $(v + '-nota-falha');
      if (!nota && !t) return;
      if (!nota) {
        nota = el('p', 'sup-nota-falha');
        nota.id = v + '-nota-falha';
        $(v + '-tk-linha').after(nota);
      }
      nota.textContent = t || '';
      nota.hidden = !t;
    }

    // A ticket closed while its answer box held a draft keeps the box, read-only, so the text
    // can still be read and copied; "Descartar" lets it go.
    function caixaDeFechado(v, fechado) {
      const resposta = $(v + '-resposta');
      const caixa = $(v + '-resp-texto');
      const guardada = fechado && (caixa.value.trim() !== '' || !!resposta.querySelector('.sup-mini'));
      resposta.classList.toggle('fechada', guardada);
      caixa.readOnly = guardada;
      let nota = resposta.querySelector('.sup-resp-fechada');
      if (guardada && !nota) {
        nota = el('p', 'sup-resp-fechada',
          'Ticket fechado: esta resposta não foi enviada. O texto fica aqui para você copiar. ');
        nota.append(botao('sup-descartar', 'Descartar', () => {
          caixa.value = '';
          const fotos = seletores.get(resposta.querySelector('.sup-fotos'));
          if (fotos) fotos.limpar();
          caixaDeFechado(v, false);
          resposta.hidden = true;
        }));
        resposta.prepend(nota);
      }
      if (nota) nota.hidden = !guardada;
      resposta.hidden = fechado && !guardada;
    }

    // Opening a ticket in either view (ids prefixed "sup" or "eq"): "Carregando...", late answers
    // dropped (undefined), an error in the header (null), the conversation left where the reader
    // is on a quiet refresh when scrolled up more than 40 px. Only the first load of a ticket
    // shows its error in place of the conversation: a reload of the ticket on screen that fails
    // (the timer, a tab shown again, after a reply or an action) leaves the conversation, the
    // answer box and its focus as they are, under a small note.
    async function carregarTicket(v, id, quieto, abertoAgora, daEquipe) {
      const g = geracao;
      const n = ++pedidoDaVista[v];
      const conversa = $(v + '-conversa');
      if (!quieto && mostradoNaVista[v] !== id) {
        mostradoNaVista[v] = null;
        notaDeFalha(v, '');
        $(v + '-tk-titulo').textContent = 'Carregando...';
        $(v + '-tk-linha').textContent = '';
        $(v + '-tk-selos').replaceChildren();
        conversa.replaceChildren();
        caixaDeFechado(v, false);
      }
      const r = await pedir('GET', '/suporte/ticket?id=' + Number(id));
      if (g !== geracao || abertoAgora() !== id || n !== pedidoDaVista[v]) return undefined;
      if (!r.ok || !r.ticket) {
        if (mostradoNaVista[v] === id) {
          notaDeFalha(v, 'Conversa não atualizada: ' + erroDe(r));
          return undefined;
        }
        mostradoNaVista[v] = null;
        if (daEquipe) {
          $(v + '-tk-titulo').textContent = '';
          conversa.replaceChildren(el('p', 'sup-vazio erro', erroDe(r)));
        } else {
          $(v + '-tk-titulo').textContent = erroDe(r);
          conversa.replaceChildren();
        }
        $(v + '-resposta').hidden = true;
        return null;
      }
      const t = r.ticket;
      mostradoNaVista[v] = id;
      ticketNaVista[v] = t;
      mensagensNaVista[v] = r.mensagens;
      notaDeFalha(v, '');
      pintarSelos(v, t, daEquipe);
      if (!solta) {
        const ficar = (quieto || manterRolagem[v]) && !noFim(conversa);
        manterRolagem[v] = false;
        const topo = conversa.scrollTop;
        desenharConversa(conversa, r.mensagens, daEquipe, abrirFoto);
        conversa.scrollTop = ficar ? topo : conversa.scrollHeight;
        lerRolagem(v);
      }
      caixaDeFechado(v, t.situacao === 'fechado');
      return t;
    }
    function pintarSelos(v, t, daEquipe) {
      $(v + '-tk-selos').replaceChildren(...[seloOrigem(t.origem), chipSituacao(t.situacao, daEquipe)].filter(Boolean));
    }

    // A reply that went shows at once in the conversation of its ticket, so a reload that fails
    // after it does not leave the player thinking it was lost. It joins what the view draws
    // again from, so a return to the tab while reloads fail still shows it.
    function respostaQueFoi(v, id, valor, daEquipe) {
      if (mostradoNaVista[v] !== id) return;
      const m = { autor: nickDe(app), minha: true, da_staff: daEquipe, criada_em: new Date().toISOString(),
        texto: valor, fotos: [] };
      mensagensNaVista[v] = [...(Array.isArray(mensagensNaVista[v]) ? mensagensNaVista[v] : []), m];
      if (solta) return;
      const conversa = $(v + '-conversa');
      conversa.append(bolhaDe(conversa, m, daEquipe, abrirFoto));
      conversa.scrollTop = conversa.scrollHeight;
      lerRolagem(v);
    }

    // What a request that went did to the ticket on screen (closed, taken, handed back,
    // reopened) shows at once, before any reload, so one that fails does not show the ticket as
    // it was; undefined when another ticket is shown.
    function mudadoNaVista(v, id, daEquipe, mudanca) {
      if (mostradoNaVista[v] !== id || !ticketNaVista[v]) return undefined;
      const t = { ...ticketNaVista[v], ...mudanca };
      ticketNaVista[v] = t;
      pintarSelos(v, t, daEquipe);
      caixaDeFechado(v, t.situacao === 'fechado');
      return t;
    }
    const fechadoNaVista = (v, id, daEquipe) => mudadoNaVista(v, id, daEquipe, { situacao: 'fechado' });

    async function abrirTicket(id, quieto) {
      if (tk.aberto !== id) { tk.vez++; desarmarFechar(); }
      rascunhosResp.mostrar(id);
      pintarResponder($('sup-responder'), id);
      tk.aberto = id;
      $('sup-form').hidden = true;
      $('sup-aberto').hidden = false;
      if (!quieto) pintarLista();
      const t = await carregarTicket('sup', id, quieto, () => tk.aberto, false);
      if (t !== undefined) pintarCabecalho(t);
    }

    // The header of the open ticket (null: it did not load).
    function pintarCabecalho(t) {
      const fechado = !!t && t.situacao === 'fechado';
      if (fechado) desarmarFechar();
      $('sup-fechar').hidden = !t || fechado;
      $('sup-fechado-nota').hidden = !fechado;
      if (!t) return;
      $('sup-tk-titulo').textContent = texto(t.titulo);
      let linha = '#' + t.id + ' · ' + texto(t.assunto_nome) + ' · aberto em ' + dataHora(t.criado_em);
      if (!fechado) linha += texto(t.responsavel) ? ' · assumido por ' + t.responsavel + ', da equipe'
          : ' · esperando alguém da equipe assumir';
      $('sup-tk-linha').textContent = linha;
    }

    function limparForm() {
      $('sup-assunto').value = '';
      $('sup-titulo').value = '';
      $('sup-mensagem').value = '';
      fotosNovo.limpar();
    }

    async function abrirNovo() {
      const assunto = $('sup-assunto').value;
      const titulo = $('sup-titulo').value.trim();
      const msg = $('sup-mensagem').value.trim();
      let falta = null;
      if (!tk.verificada) falta = textoErro('conta_nao_verificada');
      else if (!assunto) falta = textoErro('ticket_assunto_invalido');
      else if (titulo.length < 5) falta = textoErro('ticket_titulo_invalido');
      else if (msg.length < 2) falta = textoErro('ticket_texto_invalido');
      else if (fotosNovo.enviando()) falta = ESPERE_FOTOS;
      if (falta) { aviso(falta); return; }
      const desta = daConta();
      tk.criando = true;
      travarForm();
      const r = await pedir('POST', '/suporte/ticket/criar',
          { assunto, titulo, texto: msg, anexos: fotosNovo.lista() });
      tk.criando = false;
      travarForm();
      if (!desta()) return;
      if (!r.ok) { aviso(erroDe(r)); return; }
      limparForm();
      aviso('Ticket #' + r.id + ' aberto. A equipe responde por aqui, pelo site e pelo Discord.');
      await carregarLista();
      abrirTicket(r.id, false);
    }

    // The tickets whose reply is on its way, by the "Responder" of their view: that button is
    // disabled only while such a ticket is shown.
    const respondendo = new Map();
    function pintarResponder(botao, id) {
      const indo = respondendo.get(botao);
      botao.disabled = !!indo && indo.has(id);
    }

    // `abertura` tells which ticket, and which opening of it, is on screen; `visao` is the view
    // ({v, daEquipe, listas, abrir, pintar}: its prefix, whether it is the desk, its list reload,
    // its ticket opening and its header). Once the reply is in, it shows in the conversation and
    // that opening is reloaded; after the reader moved on, only the lists are. A failure leaves
    // the draft with its ticket and, when another one is shown, says which; a refusal because
    // the ticket was closed meanwhile shows it closed at once while it is on screen.
    async function responder(caixa, fotos, rascunhos, botao, abertura, visao) {
      const valor = caixa.value;
      const t = valor.trim();
      if (t.length < 2) { aviso(textoErro('ticket_texto_invalido')); return; }
      if (fotos.enviando()) { aviso(ESPERE_FOTOS); return; }
      if (caixa.readOnly) return;
      const daqui = abertura();
      if (!respondendo.has(botao)) respondendo.set(botao, new Set());
      const indo = respondendo.get(botao);
      if (indo.has(daqui.id)) return;
      const enviadas = fotos.prontas();
      const desta = daConta();
      indo.add(daqui.id);
      pintarResponder(botao, daqui.id);
      const r = await pedir('POST', '/suporte/ticket/responder',
          { id: daqui.id, texto: t, anexos: enviadas.map((f) => f.arquivo) });
      indo.delete(daqui.id);
      const agora = abertura();
      pintarResponder(botao, agora.id);
      if (!desta()) return;
      const mesmaAbertura = agora.id === daqui.id && agora.vez === daqui.vez;
      if (!r.ok) {
        aviso(agora.id === daqui.id ? erroDe(r) : 'Não consegui enviar a resposta do ticket #' + daqui.id + ': '
            + erroDe(r));
        if (r.erro !== 'ticket_fechado' || !mesmaAbertura) return;
        const fechado = fechadoNaVista(visao.v, daqui.id, visao.daEquipe);
        if (fechado) visao.pintar(fechado);
        visao.listas();
        visao.abrir(daqui.id, true);
        return;
      }
      rascunhos.enviado(daqui.id, valor, enviadas);
      visao.listas();
      if (mesmaAbertura) {
        respostaQueFoi(visao.v, daqui.id, t, visao.daEquipe);
        visao.abrir(daqui.id, false);
      } else if (abertura().id === daqui.id) {
        visao.abrir(daqui.id, true);
      }
    }

    function ligarTickets() {
      fotosNovo = criarSeletor($('sup-fotos-novo'), app);
      fotosResp = criarSeletor($('sup-fotos-resp'), app);
      rascunhosResp = criarRascunhos($('sup-resp-texto'), fotosResp);
      for (const v of ['sup', 'eq']) {
        $(v + '-conversa').addEventListener('scroll', () => lerRolagem(v), { passive: true });
      }
      // Back to the form as it was left: only "Limpar" or a ticket opened empties it.
      $('sup-novo').addEventListener('click', mostrarForm);
      $('sup-limpar').addEventListener('click', limparForm);
      $('sup-abrir').addEventListener('click', abrirNovo);
      $('sup-painel-site').addEventListener('click', () => app.abrirNoSite('/painel'));
      $('sup-responder').addEventListener('click', () => {
        responder($('sup-resp-texto'), fotosResp, rascunhosResp, $('sup-responder'),
            () => ({ id: tk.aberto, vez: tk.vez }),
            { v: 'sup', daEquipe: false, listas: () => carregarLista(), abrir: abrirTicket, pintar: pintarCabecalho });
      });
      desarmarFechar = cliqueDuplo($('sup-fechar'), 'Fechar o ticket', async () => {
        const id = tk.aberto;
        const desta = daConta();
        const r = await pedir('POST', '/suporte/ticket/fechar', { id });
        if (!desta()) return;
        if (!r.ok) { aviso(erroDe(r)); return; }
        const t = tk.aberto === id ? fechadoNaVista('sup', id, false) : undefined;
        if (t) pintarCabecalho(t);
        carregarLista();
        if (tk.aberto === id) abrirTicket(id, false);
      });
    }

    // ---- report dialog ----

    // Each reported nick keeps its draft (reason, text, box, photos) until it is sent or
    // "Cancelar" clears it: Escape or a click on the veil only put it away. A report still on its
    // way keeps its button disabled; its failure reaches the player in the dialog when it shows
    // that report, else as a notice naming the nick.
    const dn = { nick: '', conversa: false, motivo: null, fotos: null, foco: null, ligada: false, conta: null,
      guardados: new Map(), enviando: new Set() };
    function fecharDenuncia() {
      const j = $('jan-denuncia');
      if (j.hidden) return;
      j.hidden = true;
      if (dn.foco && dn.foco.focus) dn.foco.focus();
    }
    function erroDenuncia(t) { const e = $('jd-erro'); e.textContent = t || ''; e.hidden = !t; }
    function pintarMotivo() {
      for (const o of document.querySelectorAll('#jan-denuncia .jd-motivo')) {
        o.setAttribute('aria-pressed', String(o.dataset.motivo === dn.motivo));
      }
    }
    // The dialog's fields as draft `r` (null: empty).
    function porNaDenuncia(r) {
      dn.motivo = r ? r.motivo : null;
      $('jd-texto').value = r ? r.texto : '';
      $('jd-conversa').checked = r ? r.marcada : true;
      dn.fotos.repor(r ? r.fotos : []);
      pintarMotivo();
    }
    // Takes the dialog's draft out of its fields, into the drafts when it holds anything.
    function guardarDenuncia() {
      const r = { motivo: dn.motivo, texto: $('jd-texto').value, marcada: $('jd-conversa').checked,
        fotos: dn.fotos.tomar() };
      if (r.motivo || r.texto || r.fotos.length) dn.guardados.set(dn.nick, r);
      porNaDenuncia(null);
    }
    function esquecerDenuncias() {
      fecharDenuncia();
      for (const r of dn.guardados.values()) dn.fotos.tirarEstas(r.fotos);
      dn.guardados.clear();
      dn.enviando.clear();
      dn.fotos.limpar();
      porNaDenuncia(null);
      dn.nick = '';
    }
    // A report is in: what it carried leaves its draft, wherever the draft is now.
    function denunciaEnviada(nick, descricao, enviadas) {
      if (nick === dn.nick) {
        dn.fotos.tirarEstas(enviadas);
        if ($('jd-texto').value.trim() === descricao) porNaDenuncia(null);
        return;
      }
      const r = dn.guardados.get(nick);
      if (!r) return;
      dn.fotos.tirarEstas(enviadas);
      r.fotos = r.fotos.filter((f) => !f.fora);
      if (r.texto.trim() === descricao) Object.assign(r, { texto: '', motivo: null });
      if (!r.texto && !r.fotos.length) dn.guardados.delete(nick);
    }
    function ligarDenuncia() {
      if (dn.ligada) return;
      dn.ligada = true;
      dn.fotos = criarSeletor($('jd-fotos'), app);
      const j = $('jan-denuncia');
      j.addEventListener('click', (e) => { if (e.target === j) fecharDenuncia(); });
      // Under an open picture, Escape is the picture's; taken here, it closes nothing else.
      document.addEventListener('keydown', (e) => {
        if (e.key !== 'Escape' || e.defaultPrevented || j.hidden || !$('foto-vidro').hidden) return;
        e.preventDefault();
        fecharDenuncia();
      });
      $('jd-cancelar').addEventListener('click', () => {
        dn.fotos.limpar();
        porNaDenuncia(null);
        erroDenuncia('');
        fecharDenuncia();
      });
      for (const c of j.querySelectorAll('.jd-motivo')) {
        c.addEventListener('click', () => { dn.motivo = c.dataset.motivo; pintarMotivo(); });
      }
      $('jd-enviar').addEventListener('click', async () => {
        const descricao = $('jd-texto').value.trim();
        if (!dn.motivo) return erroDenuncia(textoErro('denuncia_motivo_invalido'));
        if (descricao.length < 10
            || descricao.length > 1000) return erroDenuncia(textoErro('denuncia_descricao_invalida'));
        if (dn.fotos.enviando()) return erroDenuncia(ESPERE_FOTOS);
        erroDenuncia('');
        const nick = dn.nick;
        const enviadas = dn.fotos.prontas();
        const desta = daConta();
        const bt = $('jd-enviar');
        bt.disabled = true;
        dn.enviando.add(nick);
        const r = await pedir('POST', '/suporte/denunciar', { nick, motivo: dn.motivo, descricao,
          anexos: enviadas.map((f) => f.arquivo), com_conversa: dn.conversa && $('jd-conversa').checked });
        if (!desta()) return;
        dn.enviando.delete(nick);
        const aqui = nick === dn.nick && !$('jan-denuncia').hidden;
        if (nick === dn.nick) bt.disabled = false;
        if (!r.ok) {
          if (aqui) erroDenuncia(erroDe(r));
          else aviso('Não consegui enviar a denúncia contra ' + nick + ': ' + erroDe(r));
          return;
        }
        denunciaEnviada(nick, descricao, enviadas);
        if (aqui) fecharDenuncia();
        aviso('Denúncia #' + r.id + ' enviada para a equipe. Obrigado por ajudar.');
      });
    }
    function abrirDenuncia(nick, opcoes) {
      ligarDenuncia();
      const quem = nickDe(app);
      if (dn.conta !== quem) { esquecerDenuncias(); dn.conta = quem; }
      const alvo = texto(nick);
      if (alvo !== dn.nick) {
        guardarDenuncia();
        dn.nick = alvo;
        const r = dn.guardados.get(alvo);
        dn.guardados.delete(alvo);
        porNaDenuncia(r || null);
      }
      dn.conversa = !!(opcoes && opcoes.conversa);
      dn.foco = document.activeElement;
      $('jd-nick').textContent = dn.nick;
      $('jd-conversa-linha').hidden = !dn.conversa;
      $('jd-enviar').disabled = dn.enviando.has(alvo);
      erroDenuncia('');
      $('jan-denuncia').hidden = false;
      setTimeout(() => { const p = document.querySelector('#jan-denuncia .jd-motivo'); if (p) p.focus(); }, 30);
    }

    // ---- mounting, refresh and account switch ----

    let vista = null;
    // True once the view was picked on the tabs bar: the staff flag no longer moves it.
    let vistaAMao = false;
    let ligado = false;
    let conta;

    // Until the first list says which view is this account's, the tab shows its frame with a
    // word instead of staying empty.
    function carregandoAba(sim) {
      let c = $('sup-carregando');
      if (!c && !sim) return;
      if (!c) {
        c = el('div', 'sup-col sup-carregando', 'Carregando…');
        c.id = 'sup-carregando';
        $('sup-abas').after(c);
      }
      c.hidden = !sim;
      if (sim) { $('sup-tickets').hidden = true; $('sup-equipe').hidden = true; }
    }

    function mostrarVista(v) {
      carregandoAba(false);
      vista = v;
      $('sup-tickets').hidden = v !== 'tickets';
      $('sup-equipe').hidden = v !== 'equipe';
      for (const b of document.querySelectorAll('#sup-abas .sub')) b.setAttribute('aria-selected',
          String(b.dataset.vista === v));
    }

    // A different account must not see the previous one's tickets, queue or drafts.
    function esquecerConta() {
      geracao++;
      tk.lista = [];
      tk.aberto = null;
      tk.verificada = true;
      tk.assuntos = false;
      tk.listada = false;
      const menu = $('sup-assunto');
      menu.replaceChildren(menu.options[0]);
      limparForm();
      rascunhosResp.esquecer();
      $('sup-lista').replaceChildren();
      $('sup-conversa').replaceChildren();
      for (const v of ['sup', 'eq']) { mostradoNaVista[v] = null; notaDeFalha(v, ''); caixaDeFechado(v, false); }
      mostrarForm();
      mesa.esquecer();
      vista = null;
      vistaAMao = false;
    }

    async function primeiraCarga() {
      const g = geracao;
      carregandoAba(true);
      const [teste, r] = await Promise.all([
        app.chamar('versao_de_teste').catch(() => false),
        carregarLista(),
      ]);
      if (g !== geracao) return;
      $('sup-abas').hidden = teste !== true;
      if (r && r.ok && r.equipe === true) {
        mostrarVista('equipe');
        mesa.abrir(r.equipe_liberada === true);
      } else {
        mostrarVista('tickets');
      }
    }

    // Every list reply says again who is staff: a first list that failed decides nothing for good.
    function atualizar(quieto) {
      const g = geracao;
      if (vista === 'equipe') {
        // The list reply also says whether the desk is still unlocked here.
        pedir('GET', '/suporte/tickets').then((r) => {
          if (g !== geracao || vista !== 'equipe') return;
          if (r.ok && r.equipe !== true && !vistaAMao) { mostrarVista('tickets'); atualizar(quieto); return; }
          mesa.atualizar(r, quieto);
        });
        return;
      }
      carregarLista(quieto).then((r) => {
        if (g !== geracao || vista !== 'tickets' || vistaAMao || !r.ok || r.equipe !== true) return;
        mostrarVista('equipe');
        mesa.abrir(r.equipe_liberada === true);
      });
      if (tk.aberto !== null) abrirTicket(tk.aberto, quieto);
    }

    function visivel() {
      const s = document.querySelector('.tela[data-tela="suporte"]');
      const v = $('v-app');
      return !!s && !s.hidden && (!v || !v.hidden) && document.visibilityState !== 'hidden';
    }

    function montarTickets() {
      if (!ligado) {
        ligado = true;
        ligarTickets();
        mesa.ligar();
        for (const b of document.querySelectorAll('#sup-abas .sub')) {
          b.addEventListener('click', () => { vistaAMao = true; mostrarVista(b.dataset.vista); atualizar(false); });
        }
        setInterval(() => { if (vista && visivel()) atualizar(true); }, 30000);
      }
      if (solta) voltar();
      const nick = texto((jogador() || {}).nick);
      if (conta !== undefined && nick !== conta) esquecerConta();
      const primeira = conta === undefined || vista === null;
      conta = nick;
      if (primeira) primeiraCarga();
      else atualizar(false);
    }

    function esconder() {
      if (solta || !ligado) return;
      solta = true;
      $('sup-lista').replaceChildren();
      for (const v of ['sup', 'eq']) {
        guardadas.add($(v + '-conversa'));
        $(v + '-conversa').replaceChildren();
      }
      mesa.esconder();
    }
    function voltar() {
      solta = false;
      pintarLista();
      mesa.voltar();
      for (const [v, aberto] of [['sup', tk.aberto], ['eq', mesa.aberto()]]) {
        const conversa = $(v + '-conversa');
        if (aberto !== null && mostradoNaVista[v] === aberto) {
          desenharConversa(conversa, mensagensNaVista[v], v === 'eq', abrirFoto);
          conversa.scrollTop = noFimDaVista[v] ? conversa.scrollHeight : rolagem[v];
          manterRolagem[v] = true;
        }
        guardadas.delete(conversa);
      }
    }

    const mesa = window.QUORVEL_EQUIPE.criar({ app, pedir, aviso, jogador, admin, geracao: () => geracao, daConta,
      carregarTicket, responder, pintarResponder, mudadoNaVista });
    return { montarTickets, esconder, abrirDenuncia, abrirFoto };
  }

  window.QUORVEL_SUPORTE = {
    criar,
    // Shared with the staff desk.
    criarSeletor, criarRascunhos, linhaDeTicket, ha, dataHora, texto, erroDe,
  };
})();
