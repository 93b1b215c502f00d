// Drawing helpers shared by every screen: window buttons, the side rail, plates, and the small
// DOM helpers the screens' scripts share.
(function () {
  'use strict';

  function esc(t) {
    if (t === null || t === undefined) return '';
    return String(t).replace(/[&<>"']/g, (c) => ({
      '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;',
    })[c]);
  }

  const svg = (corpo, caixa) =>
    `<svg viewBox="${caixa || '0 0 16 16'}" aria-hidden="true" focusable="false">${corpo}</svg>`;
  const traco = 'fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"';

  const ICONES_JANELA = {
    min: svg(`<path d="M4 8.5h8" ${traco}/>`),
    max: svg(`<rect x="4" y="4" width="8" height="8" rx="2" ${traco}/>`),
    fechar: svg(`<path d="M4.5 4.5l7 7M11.5 4.5l-7 7" ${traco}/>`),
    atualizar: svg(`<path d="M12.5 8a4.5 4.5 0 1 1-1.3-3.2M12.5 3v2.4h-2.4" ${traco}/>`),
  };
  const ROTULOS_JANELA = { min: 'min', max: 'max', fechar: 'fechar', atualizar: 'Verificar atualizações' };

  // Replaces every [data-ctrl] placeholder inside raiz with its group of window buttons.
  function montarControles(raiz) {
    if (!raiz) return;
    for (const lugar of raiz.querySelectorAll('div[data-ctrl]')) {
      const grupo = document.createElement('div');
      grupo.className = 'ctrl' + (lugar.getAttribute('data-sobre-arte') === '1' ? ' sobre-arte' : '');
      for (const chave of lugar.getAttribute('data-ctrl').split(',').map((s) => s.trim())) {
        if (!ICONES_JANELA[chave]) continue;
        const b = document.createElement('button');
        b.type = 'button';
        b.className = chave;
        b.setAttribute('aria-label', ROTULOS_JANELA[chave]);
        if (chave === 'atualizar') b.title = ROTULOS_JANELA[chave];
        b.innerHTML = ICONES_JANELA[chave];
        grupo.appendChild(b);
      }
      lugar.replaceWith(grupo);
    }
  }

  const ICONE_RECOLHER = svg(`<path d="M10 4L6 8l4 4" ${traco}/>`);
  const ICONE_SETA = svg(`<path d="M4.5 6.5L8 10l3.5-3.5" ${traco}/>`);
  const ICONE_OK = svg(`<path d="M4 8.3l2.6 2.5L12 5.3" ${traco}/>`);
  const ICONE_ALERTA = svg(`<path d="M8 4v5M8 11.6v.1" ${traco}/>`);
  const ICONE_JOGAR = svg('<path d="M4.5 2.8l9 5.2-9 5.2z" fill="currentColor"/>');

  // The plan plate: only the letters a-z of the plan name survive, so the class is safe.
  function placaVip(plano) {
    const letras = String(plano === null || plano === undefined ? '' : plano).toLowerCase().replace(/[^a-z]/g, '');
    if (!letras) return '';
    const alto = letras.toUpperCase();
    return `<span class="pl-vip ${letras}" title="VIP ${alto}">${alto}</span>`;
  }

  function porcento(v) {
    const n = Math.trunc(Number(v));
    return Number.isFinite(n) ? Math.min(100, Math.max(0, n)) : 0;
  }

  // The rail's HTML. o: {aba, alerta, nick, rank, vip, proximo_rank, progresso, conferidos, total}; its
  // items are the screens of QUORVEL_TELAS that have a name, in the table's order.
  function trilho(o) {
    o = o || {};
    const nav = window.QUORVEL_TELAS.filter((t) => t.nome).map((t) =>
      `<a href="#" class="tr-item${o.aba === t.aba ? ' ativo' : ''}" data-aba="${t.aba}">${t.icone}<span ` +
          `class="tr-rot">${t.nome}</span>` +
      (t.contador ? `<b id="${t.contador}" class="${t.contador}" hidden></b>` : '') + '</a>').join('');
    const pct = porcento(o.progresso);
    const proximo = o.proximo_rank ? esc(o.proximo_rank) : 'o próximo rank';
    const rank = o.rank ? esc(String(o.rank).toUpperCase()) : 'SEM RANK';
    const total = o.total || 214;
    const cliente = o.alerta
      ? `<div class="tr-cliente alerta"><span class="tr-cl-marca">${ICONE_ALERTA}</span><span class="tr-cl-txt">` +
          `<b>Verificação pendente</b><small>Arquivos faltando. Clique em REPARAR</small></span></div>`
      : `<div class="tr-cliente"><span class="tr-cl-marca">${ICONE_OK}</span><span class="tr-cl-txt"><b>Cliente ` +
          `verificado</b><small>${esc(total)} arquivos conferem</small></span></div>`;
    return `<div class="tr-marca">` +
        `<img class="tr-logo" src="assets/logo-quorvel.png" alt="Quorvel" draggable="false">` +
        `<img class="tr-escudo" src="assets/escudo.png" alt="Quorvel" draggable="false">` +
        `<button type="button" id="tr-recolher" class="tr-recolher" aria-label="Recolher o menu" title="Recolher o ` +
            `menu">${ICONE_RECOLHER}</button>` +
      `</div>` +
      `<nav class="tr-nav">${nav}</nav>` +
      `<div class="tr-baixo">` +
        `<div class="tr-jogador">` +
          `<button type="button" id="tr-cartao" class="tr-cartao" aria-expanded="false" aria-controls="tr-painel">` +
            `<canvas id="tr-cabeca" class="tr-cabeca" width="34" height="34" data-skin-cabeca></canvas>` +
            `<span class="tr-dados"><span class="tr-linha"><span ` +
                `class="tr-nick">${o.nick ? esc(o.nick) : 'Jogador'}</span><span ` +
                `class="tr-seta">${ICONE_SETA}</span></span>` +
            `<span class="tr-placas"><span class="pl-rank">${rank}</span>${placaVip(o.vip)}</span></span>` +
          `</button>` +
          `<div id="tr-painel" class="tr-painel" hidden>` +
            `<div class="tr-prog-topo"><span>Para ${proximo}</span><b>${pct}%</b></div>` +
            `<div class="tr-prog"><i style="width:${pct}%"></i></div>` +
            `<hr class="tr-sep">` +
            `<button type="button" class="tr-menu" data-acao="conta">Conta</button>` +
            `<button type="button" class="tr-menu tr-sair" data-acao="sair">Sair</button>` +
          `</div>` +
        `</div>` +
        cliente +
        `<button type="button" id="btn-jogar" class="btn-jogar"${o.alerta ? ' disabled' : ''}>${ICONE_JOGAR}<span ` +
            `class="btn-jogar-rot">JOGAR</span></button>` +
      `</div>`;
  }

  // ---- news list and sign-in art ----

  // Types by the first rule the tag matches (case-insensitive); colours live in the sheet.
  const ICONES_NOVIDADE = {
    atualizacao: svg(`<path d="M12.5 8a4.5 4.5 0 1 1-1.3-3.2M12.5 3v2.4h-2.4" ${traco}/>`),
    evento: svg(`<path d="M8 2.5l1.7 3.5 3.8.5-2.8 2.6.7 3.8L8 11.1l-3.4 1.8.7-3.8-2.8-2.6 3.8-.5z" ${traco}/>`),
    manutencao: svg(`<path d="M10.2 2.8a3 3 0 0 0-3.6 3.9L2.8 10.5a1.2 1.2 0 0 0 1.7 1.7l3.8-3.8a3 3 0 0 0 ` +
        `3.9-3.6l-1.8 1.8-1.6-.4-.4-1.6z" ${traco}/>`),
    promocao: svg(`<path d="M2.8 8.6V3.3a.5.5 0 0 1 .5-.5h5.3l4.6 4.6a1 1 0 0 1 0 1.4l-3.9 3.9a1 1 0 0 1-1.4 0z" ` +
        `${traco}/><circle cx="5.6" cy="5.6" r=".9" fill="currentColor"/>`),
    anuncio: svg(`<path d="M2.8 6.5v3h2.4l4.3 2.8V3.7L5.2 6.5zM11.5 6a2.6 2.6 0 0 1 0 4" ${traco}/>`),
    noticia: svg(`<path d="M4 2.5h5.5l2.5 2.5v8.5H4zM6 7.5h4M6 10h4M6 5h2" ${traco}/>`),
  };
  const TIPOS_NOVIDADE = [
    [['atualiza'], 'atualizacao', '#16935A', '#E5F6EE'],
    [['evento'], 'evento', '#C2121B', '#FDECEC'],
    [['manuten'], 'manutencao', '#B7791F', '#FFF4DE'],
    [['promo'], 'promocao', '#7446E0', '#F1EBFF'],
    [['anuncio', 'anúncio', 'aviso'], 'anuncio', '#111112', '#EDEDEF'],
  ];

  function tipoNovidade(etiqueta) {
    const t = String(etiqueta === null || etiqueta === undefined ? '' : etiqueta).toLowerCase();
    const achado = TIPOS_NOVIDADE.find(([partes]) => partes.some((p) => t.includes(p)));
    const [, tipo, cor, fundo] = achado || [null, 'noticia', '#2F55E0', '#EAF0FF'];
    return { tipo, cor, fundo, icone: ICONES_NOVIDADE[tipo] };
  }

  const plural = (n, um, varios) => n + ' ' + (n === 1 ? um : varios);

  // "3 reações · 1 comentário"; a zero part is left out, both zero give "".
  function linhaDeContagens(reacoes, comentarios) {
    const r = Number(reacoes) || 0;
    const c = Number(comentarios) || 0;
    const partes = [];
    if (r > 0) partes.push(plural(r, 'reação', 'reações'));
    if (c > 0) partes.push(plural(c, 'comentário', 'comentários'));
    return partes.join(' · ');
  }

  const ICONE_IR = svg(`<path d="M6 3.5L10.5 8 6 12.5" ${traco}/>`);

  // One row per item, in order; every text from the API is escaped. Rows carry their index
  // in data-i so the caller wires each to its address.
  function montarNovidades(lista) {
    return (Array.isArray(lista) ? lista : []).map((n, i) => {
      n = n || {};
      const t = tipoNovidade(n.etiqueta);
      const figura = n.banner
        ? `<img class="nov-img" src="${esc(n.banner)}" alt="" draggable="false">`
        : `<span class="nov-img nov-icone">${t.icone}</span>`;
      const contagens = linhaDeContagens(n.reacoes, n.comentarios);
      return `<a href="#" class="nov-linha nov-${t.tipo}" data-i="${i}" title="Abre a notícia no site oficial">` +
        `<span class="nov-data">${esc(String(n.data || '').toUpperCase())}</span>` +
        figura +
        `<span class="nov-texto"><b class="nov-titulo">${esc(n.titulo)}</b>` +
        (contagens ? `<small class="nov-contagem">${esc(contagens)}</small>` : '') + `</span>` +
        `<span class="nov-tag">${esc(n.etiqueta)}</span>` +
        `<span class="nov-seta">${ICONE_IR}</span></a>`;
    }).join('');
  }

  const ARTES = [
    ['assets/arte-tesouro.jpg', 'O tesouro do Quorvel', '50%'],
    ['assets/arte-taverna.jpg', 'Korrin na taverna', '42%'],
    ['assets/arte-mesa.jpg', 'Negócio fechado na mesa de ouro', '42%'],
    ['assets/arte-arena.jpg', 'Combate na arena', '32%'],
    ['assets/arte-cidade.jpg', 'A cidade em chamas', '42%'],
    ['assets/arte-mina.jpg', 'A mina iluminada', '45%'],
  ];
  let arteEscolhida = null;

  // The sign-in art: chosen once per page load, placed under the veil. It may be placed while the
  // stage is still hidden; the promise settles once the picture is decoded, so the stage's first
  // frame draws it without waiting for its bytes or its decoding.
  function montarArte() {
    const painel = document.getElementById('entrar-arte');
    if (!painel) return Promise.resolve();
    if (!arteEscolhida) arteEscolhida = ARTES[Math.floor(Math.random() * ARTES.length)];
    let img = painel.querySelector('img.arte');
    if (!img) {
      const [src, alt, foco] = arteEscolhida;
      img = document.createElement('img');
      img.className = 'arte';
      img.src = src;
      img.alt = alt;
      img.draggable = false;
      img.style.objectPosition = foco + ' 50%';
      painel.insertBefore(img, painel.firstChild);
    }
    return img.decode().catch(() => {});
  }

  // Loads every face the page declares, a handful of small files of its own. A hidden stage's text
  // is not laid out, so its faces would only start loading when it shows, and they block text;
  // reading which faces it uses would cost a style resolution per element of a hidden stage.
  function carregarFaces() {
    return Promise.allSettled([...document.fonts].map((f) => f.load()));
  }

  // ---- small DOM helpers of the screens ----

  const $ = (id) => document.getElementById(id);

  // Texts always go in as text, never as markup; no text (undefined or null) leaves it empty.
  function el(tag, classe, texto) {
    const e = document.createElement(tag);
    if (classe) e.className = classe;
    if (texto !== undefined && texto !== null) e.textContent = String(texto);
    return e;
  }

  function botao(classe, texto, aoClicar) {
    const b = el('button', classe, texto);
    b.type = 'button';
    if (aoClicar) b.addEventListener('click', aoClicar);
    return b;
  }

  // The hub's bridge and notice, looked up at each call: this script loads before the hub's.
  const chamar = (comando, args, opcoes) => window.QUORVEL_APP.chamar(comando, args, opcoes);
  const aviso = (texto, opcoes) => window.QUORVEL_APP.aviso(texto, opcoes);
  const objeto = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : {});

  // Calls obj[nome] when that screen has been built; otherwise nothing happens.
  function seHouver(obj, nome, ...args) {
    if (obj && typeof obj[nome] === 'function') return obj[nome](...args);
    return undefined;
  }

  function definirTexto(id, texto) {
    const e = $(id);
    if (e) e.textContent = texto;
  }

  // Wires a control once; a control already wired is left alone.
  function ligarUmaVez(e, fn, evento = 'click') {
    if (!e || e.dataset.ligado) return;
    e.dataset.ligado = '1';
    e.addEventListener(evento, fn);
  }

  const textoDeRejeicao = (e) => (typeof e === 'string' ? e : String((e && e.message) || e));

  // The JOGAR button's label, kept apart from its icon.
  function rotularJogar(texto) {
    const b = $('btn-jogar');
    if (!b) return;
    const rot = b.querySelector('.btn-jogar-rot');
    (rot || b).textContent = texto;
  }

  // A picture the launcher fetched from the API host (PNG, JPEG or SVG, by the reply's type),
  // behind a blob address of its own type: the engine draws an SVG only when the type says so.
  const ASSINATURAS_DE_FOTO = [[[0x89, 0x50, 0x4e, 0x47], 'image/png'], [[0xff, 0xd8, 0xff], 'image/jpeg']];
  function enderecoDeFoto(b) {
    const u = new Uint8Array(b, 0, Math.min(b.byteLength, 4));
    const achada = ASSINATURAS_DE_FOTO.find(([a]) => a.every((x, i) => u[i] === x));
    return URL.createObjectURL(new Blob([b], { type: achada ? achada[1] : 'image/svg+xml' }));
  }

  window.QUORVEL = {
    esc, svg, traco, montarControles, trilho, placaVip, montarNovidades, tipoNovidade, montarArte, carregarFaces,
    $, el, botao, chamar, aviso, objeto, seHouver, definirTexto, ligarUmaVez, textoDeRejeicao, rotularJogar,
    enderecoDeFoto,
  };
})();
