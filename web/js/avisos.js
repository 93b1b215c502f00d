// The page's notices: one ordinary notice at a time and the fixed ones that stay until closed,
// each placed where it covers nothing it must keep off.
(function () {
  'use strict';

  const AVISO_MS = 4600;
  // The narrowest a notice is made to fit in a free column.
  const LARGURA_ESTREITA = 270;
  // What a click acts on, whatever its tag: the form controls and links, and what the page made
  // a control by its role, a place in the tab order or data-controle. What the style sheets show
  // with the hand (a row that selects) counts too; see controlesNaTela.
  const CONTROLES = 'a, button, input, select, textarea, summary, [tabindex]:not([tabindex="-1"]), ' +
    '[contenteditable]:not([contenteditable="false"]), [role="button"], [role="link"], [role="switch"], ' +
    '[role="tab"], [role="option"], [role="checkbox"], [role="radio"], [role="menuitem"], [data-controle]';

  // One ordinary notice at a time: a new one removes the one on screen at once. With {fixo:
  // true} it stays until the player closes it ("✕" or Escape) and its text can be selected and
  // copied (an address to type), so later notices go beside it and it keeps off every control
  // it would cover, placed again whenever the view under it changes; with {longeDe: element} a
  // notice keeps off that element (the control it came from). No notice covers a box marked
  // data-sem-aviso (where the player is typing); a box clicked that is no control element (the
  // print preview) is marked data-controle so fixed notices keep off it too. It gives the
  // notice's handle: `texto`, `aberto` (still on screen), `mudar(texto, opcoes)` (it says
  // something else, as a new notice in its place) and `fechar()`.
  function criarAviso() {
    let avisoNaTela = null;
    let avisoTimer = 0;
    // Fixed notices, oldest first, each with the control it came from.
    const fixos = [];
    let observador = null;
    let quadro = 0;

    function tirar(d) {
      d.remove();
      if (avisoNaTela === d) avisoNaTela = null;
      const i = fixos.findIndex((f) => f.d === d);
      if (i >= 0) fixos.splice(i, 1);
      if (!fixos.length && observador) {
        observador.disconnect();
        observador = null;
        window.removeEventListener('resize', replanejar);
        document.removeEventListener('scroll', replanejar, true);
      }
    }

    const caixaDe = (e) => (e instanceof Element && e.isConnected ? e.getBoundingClientRect() : null);
    const cobre = (a, o) => !!o && o.width > 0 && o.height > 0 &&
      a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
    // A control's box as far as it shows: what its scrolling boxes clip away is not covered.
    // `cortes` keeps each ancestor's clip for one placing.
    function caixaVisivel(e, cortes) {
      const r = caixaDe(e);
      if (!r) return null;
      let [esq, topo, dir, baixo] = [r.left, r.top, r.right, r.bottom];
      for (let p = e.parentElement; p && p !== document.body; p = p.parentElement) {
        let c = cortes.get(p);
        if (c === undefined) {
          const st = getComputedStyle(p);
          c = st.overflowX !== 'visible' || st.overflowY !== 'visible' ? p.getBoundingClientRect() : null;
          cortes.set(p, c);
        }
        if (!c) continue;
        esq = Math.max(esq, c.left);
        topo = Math.max(topo, c.top);
        dir = Math.min(dir, c.right);
        baixo = Math.min(baixo, c.bottom);
      }
      if (dir <= esq || baixo <= topo) return null;
      return { left: esq, top: topo, right: dir, bottom: baixo, width: dir - esq, height: baixo - topo };
    }
    // The shown elements a click acts on, outside the notice `d`: those of CONTROLES and those
    // drawn with the hand cursor. Subtrees that are not rendered (another tab, a hidden panel)
    // are skipped whole.
    function controlesNaTela(d) {
      const achados = [];
      const andar = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT, {
        acceptNode: (e) => (e === d || e.hidden || !e.getClientRects().length ? NodeFilter.FILTER_REJECT
          : NodeFilter.FILTER_ACCEPT),
      });
      for (let e = andar.nextNode(); e; e = andar.nextNode()) {
        if (e.matches(CONTROLES) || getComputedStyle(e).cursor === 'pointer') achados.push(e);
      }
      return achados;
    }
    // A fixed notice keeps off the other fixed ones only: the ordinary notice, gone in a few
    // seconds, gives way to it instead of pushing it onto the controls.
    const outros = (d, fixo) => [...fixos.map((f) => f.d), fixo ? null : avisoNaTela]
      .filter((x) => x && x !== d && x.isConnected);
    let origemDoAviso = null;

    // The first place that covers nothing it must keep off: its own place at the bottom, above
    // or below the control it came from or another notice, the top of the window.
    // With `manter`, a notice whose place still covers nothing stays where it is.
    function posicionar(d, origem, fixo, manter) {
      const o = caixaDe(origem);
      const vizinhos = outros(d, fixo).map(caixaDe);
      const zonas = [...document.querySelectorAll('[data-sem-aviso]')].map(caixaDe);
      const cortes = new Map();
      const controles = fixo ? controlesNaTela(d).map((e) => caixaVisivel(e, cortes)) : [];
      const folga = 8;
      const alturas = [{ bottom: '', top: '' }];
      for (const r of [o, ...vizinhos, ...zonas]) {
        if (!r || !r.width) continue;
        alturas.push({ bottom: (window.innerHeight - r.top + folga) + 'px', top: 'auto' });
        alturas.push({ bottom: 'auto', top: (r.bottom + folga) + 'px' });
      }
      // Then a quarter and half-way down, where a side column may be free, and the top.
      for (const parte of [0.25, 0.5]) {
        alturas.push({ bottom: 'auto', top: Math.round(window.innerHeight * parte) + 'px' });
      }
      alturas.push({ bottom: 'auto', top: '18px' });
      const cabe = (todos) => {
        const a = d.getBoundingClientRect();
        return a.top >= 0 && a.bottom <= window.innerHeight && !cobre(a, o) && !vizinhos.some((v) => cobre(a, v)) &&
          (!todos || (!zonas.some((z) => cobre(a, z)) && !controles.some((c) => cobre(a, c))));
      };
      if (manter && cabe(true)) return;
      // Each height centred, then against the right edge, then the left one, as wide as centred,
      // then narrower there (its text takes more lines), to fit in a pane or a column that is free.
      const centro = { left: '', right: '', transform: '', width: '' };
      Object.assign(d.style, centro);
      const largura = d.getBoundingClientRect().width;
      const larguras = [largura, window.innerWidth * 0.36, LARGURA_ESTREITA].map((w) => Math.min(largura, w));
      const lados = [centro];
      for (const w of new Set(larguras)) {
        lados.push({ left: 'auto', right: '18px', transform: 'none', width: w + 'px' },
          { left: '18px', right: 'auto', transform: 'none', width: w + 'px' });
      }
      const lugares = alturas.flatMap((h) => lados.map((l) => Object.assign({}, h, l)));
      for (const todos of [true, false]) {
        for (const l of lugares) {
          Object.assign(d.style, l);
          if (cabe(todos)) return;
        }
      }
      Object.assign(d.style, lugares[0]);
    }

    // Once per frame at most, after the view changed: each fixed notice finds its place again.
    function replanejar() {
      if (quadro) return;
      quadro = requestAnimationFrame(() => {
        quadro = 0;
        for (const f of fixos) posicionar(f.d, f.origem, true, true);
        if (avisoNaTela) posicionar(avisoNaTela, origemDoAviso, false, true);
      });
    }
    function vigiar() {
      if (observador) return;
      observador = new MutationObserver((ms) => {
        if (ms.some((m) => !fixos.some((f) => f.d.contains(m.target)))) replanejar();
      });
      observador.observe(document.body, { childList: true, subtree: true, attributes: true,
        attributeFilter: ['hidden', 'class'] });
      window.addEventListener('resize', replanejar);
      // A list scrolled under it is a new view too.
      document.addEventListener('scroll', replanejar, true);
    }

    // Escape closes the newest fixed notice, unless something on the page already took the key.
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented || !fixos.length) return;
      e.preventDefault();
      tirar(fixos[fixos.length - 1].d);
    });

    function mostrar(texto, opcoes) {
      const fixo = !!(opcoes && opcoes.fixo);
      const t = texto === null || texto === undefined ? '' : String(texto);
      if (fixo) {
        // The same address told again replaces its own notice, not another one.
        for (const f of fixos.filter((x) => x.texto === t)) tirar(f.d);
      } else if (avisoNaTela) {
        clearTimeout(avisoTimer);
        tirar(avisoNaTela);
      }
      const d = document.createElement('div');
      d.className = 'aviso-flutuante' + (fixo ? ' aviso-fixo' : '');
      d.setAttribute('role', 'status');
      d.textContent = t;
      const origem = opcoes && opcoes.longeDe;
      if (fixo) {
        // Its sign is drawn by the style sheet, so the notice's text stays what it says.
        const fechar = document.createElement('button');
        fechar.type = 'button';
        fechar.className = 'aviso-fechar';
        fechar.setAttribute('aria-label', 'Fechar aviso');
        fechar.addEventListener('click', () => tirar(d));
        d.appendChild(fechar);
      }
      document.body.appendChild(d);
      if (fixo) {
        fixos.push({ d, origem, texto: t });
        vigiar();
      } else {
        avisoNaTela = d;
        origemDoAviso = origem;
        avisoTimer = setTimeout(() => tirar(d), AVISO_MS);
      }
      posicionar(d, origem, fixo);
      // The ordinary notice on screen moves off a fixed one that took its place.
      if (fixo && avisoNaTela) posicionar(avisoNaTela, origemDoAviso, false, true);
      return { d, texto: t };
    }

    // The handle of a notice: saying it again shows a new one in its place, with the options
    // given then (longeDe: the control it now keeps off).
    return function aviso(texto, opcoes) {
      let atual = mostrar(texto, opcoes);
      return {
        get texto() { return atual.texto; },
        get aberto() { return atual.d.isConnected; },
        mudar(novo, mais) {
          if (!atual.d.isConnected) return;
          tirar(atual.d);
          atual = mostrar(novo, Object.assign({}, opcoes, mais));
        },
        fechar() { if (atual.d.isConnected) tirar(atual.d); },
      };
    };
  }
  window.QUORVEL_AVISOS = { criar: criarAviso, avisoMs: AVISO_MS };
})();
