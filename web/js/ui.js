// Drawing helpers shared by every screen: window buttons, the side rail, plates.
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

  const ICONES_ABA = {
    jogar: svg(`<path d="M5 3.5l7.5 4.5L5 12.5z" ${traco}/>`),
    modulos: svg(`<rect x="2.5" y="2.5" width="4.5" height="4.5" rx="1.2" ${traco}/><rect x="9" y="2.5" width="4.5" height="4.5" rx="1.2" ${traco}/><rect x="2.5" y="9" width="4.5" height="4.5" rx="1.2" ${traco}/><rect x="9" y="9" width="4.5" height="4.5" rx="1.2" ${traco}/>`),
    loja: svg(`<path d="M3 5.5h10l-.8 7.5H3.8zM5.8 5.5V4.5a2.2 2.2 0 0 1 4.4 0v1" ${traco}/>`),
    amigos: svg(`<circle cx="6" cy="5.5" r="2.3" ${traco}/><path d="M2 13c.4-2.3 2-3.6 4-3.6s3.6 1.3 4 3.6M10.5 3.4a2.2 2.2 0 0 1 0 4.2M12 9.6c1.2.5 1.9 1.7 2.1 3.4" ${traco}/>`),
    suporte: svg(`<path d="M2.5 4.5a2 2 0 0 1 2-2h7a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2H7l-3 2.2V11.5h.5a2 2 0 0 1-2-2z" ${traco}/>`),
  };
  const ABAS = [['jogar', 'Jogar'], ['modulos', 'Módulos'], ['loja', 'Loja'], ['amigos', 'Amigos'], ['suporte', 'Suporte']];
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

  // The rail's HTML. o: {aba, alerta, nick, rank, vip, proximo_rank, progresso, conferidos, total}.
  function trilho(o) {
    o = o || {};
    const nav = ABAS.map(([chave, nome]) =>
      `<a href="#" class="tr-item${o.aba === chave ? ' ativo' : ''}" data-aba="${chave}">${ICONES_ABA[chave]}<span class="tr-rot">${nome}</span>` +
      (chave === 'amigos' ? '<b id="am-cont-nav" class="am-cont-nav" hidden></b>' : '') + '</a>').join('');
    const pct = porcento(o.progresso);
    const proximo = o.proximo_rank ? esc(o.proximo_rank) : 'o próximo rank';
    const rank = o.rank ? esc(String(o.rank).toUpperCase()) : 'SEM RANK';
    const total = o.total || 214;
    const cliente = o.alerta
      ? `<div class="tr-cliente alerta"><span class="tr-cl-marca">${ICONE_ALERTA}</span><span class="tr-cl-txt"><b>Verificação pendente</b><small>Arquivos faltando. Clique em REPARAR</small></span></div>`
      : `<div class="tr-cliente"><span class="tr-cl-marca">${ICONE_OK}</span><span class="tr-cl-txt"><b>Cliente verificado</b><small>${esc(total)} arquivos conferem</small></span></div>`;
    return `<div class="tr-marca">` +
        `<img class="tr-logo" src="assets/logo-quorvel.png" alt="Quorvel" draggable="false">` +
        `<img class="tr-escudo" src="assets/escudo.png" alt="Quorvel" draggable="false">` +
        `<button type="button" id="tr-recolher" class="tr-recolher" aria-label="Recolher o menu" title="Recolher o menu">${ICONE_RECOLHER}</button>` +
      `</div>` +
      `<nav class="tr-nav">${nav}</nav>` +
      `<div class="tr-baixo">` +
        `<div class="tr-jogador">` +
          `<button type="button" id="tr-cartao" class="tr-cartao" aria-expanded="false" aria-controls="tr-painel">` +
            `<canvas id="tr-cabeca" class="tr-cabeca" width="34" height="34"></canvas>` +
            `<span class="tr-dados"><span class="tr-linha"><span class="tr-nick">${o.nick ? esc(o.nick) : 'Jogador'}</span><span class="tr-seta">${ICONE_SETA}</span></span>` +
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
        `<button type="button" id="bt-jogar" class="bt-jogar"${o.alerta ? ' disabled' : ''}>${ICONE_JOGAR}<span class="bt-jogar-rot">JOGAR</span></button>` +
      `</div>`;
  }

  window.QUORVEL = { esc, montarControles, trilho, placaVip };
})();
