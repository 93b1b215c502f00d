// The screenshots panel of the Modules screen, opened through the panels' script (guarda.js).
(function () {
  'use strict';

  const { $, el, chamar, aviso } = window.QUORVEL;

  const TXT_SEM_PRINTS = 'Nenhum print ainda. No jogo, aperte F2: o print vai para a pasta screenshots e aparece aqui.';
  const TXT_COPIADA = 'Imagem copiada. Cole no Discord ou no WhatsApp com Ctrl+V.';

  // The panel's record. `promessas` caches each screenshot's object address by name (as the
  // promise of it, so the thumbnail and the large image read the bytes once); `geracao`
  // changes whenever the addresses are released, so a reply that lands later is released too.
  const prints = { lista: [], promessas: new Map(), enderecos: new Map(), sel: null, observador: null, geracao: 0 };
  let vezPrints = 0;

  function urlPrint(nome) {
    let p = prints.promessas.get(nome);
    if (p) return p;
    const geracao = prints.geracao;
    p = chamar('ler_print', { nome }).then((bytes) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      if (geracao !== prints.geracao) {
        URL.revokeObjectURL(url);
        throw new Error('painel fechado');
      }
      prints.enderecos.set(nome, url);
      return url;
    });
    prints.promessas.set(nome, p);
    // A failed read may be tried again on the next request.
    p.catch(() => { if (prints.promessas.get(nome) === p) prints.promessas.delete(nome); });
    return p;
  }

  function soltarUrls() {
    prints.geracao++;
    for (const url of prints.enderecos.values()) URL.revokeObjectURL(url);
    prints.enderecos.clear();
    prints.promessas.clear();
    if (prints.observador) {
      prints.observador.disconnect();
      prints.observador = null;
    }
  }

  const dois = (n) => String(n).padStart(2, '0');
  function dataPrint(info) {
    const d = new Date(Number(info && info.data) || 0);
    return dois(d.getDate()) + '/' + dois(d.getMonth() + 1) + '/' + String(d.getFullYear()).padStart(4, '0') + ' ' +
      dois(d.getHours()) + ':' + dois(d.getMinutes());
  }

  function mostrarPrint(info) {
    prints.sel = info || null;
    for (const b of document.querySelectorAll('#grade-prints .miniatura-print')) {
      b.setAttribute('aria-selected', info && b.dataset.nome === info.nome ? 'true' : 'false');
    }
    $('btn-copiar-print').disabled = !info;
    $('btn-mostrar-print').disabled = !info;
    const grande = $('print-grande');
    grande.removeAttribute('src');
    if (!info) {
      grande.alt = '';
      $('print-data').textContent = 'Nenhum print';
      $('print-nome').textContent = 'Aperte F2 no jogo';
      $('print-desc').textContent = 'Os prints ficam na pasta screenshots do jogo e aparecem aqui.';
      return;
    }
    grande.alt = info.nome;
    $('print-data').textContent = dataPrint(info);
    $('print-nome').textContent = info.nome.replace(/\.png$/i, '');
    $('print-desc').textContent = Math.round((Number(info.tamanho) || 0) / 1024) +
      ' KB · clique duas vezes na miniatura para ver em tela cheia.';
    urlPrint(info.nome).then((url) => {
      if (prints.sel === info) grande.src = url;
    }, (e) => {
      if (prints.sel === info && typeof e === 'string') aviso(e);
    });
  }

  function fecharLupa() {
    const lupa = $('lupa-print');
    if (lupa) lupa.remove();
    document.removeEventListener('keydown', escFechaLupa);
  }

  // The key is taken, so a notice under the overlay stays.
  function escFechaLupa(e) {
    if (e.key !== 'Escape' || e.defaultPrevented) return;
    e.preventDefault();
    fecharLupa();
  }

  function ampliar(info) {
    if (!info) return;
    fecharLupa();
    const lupa = el('div', 'lupa-print');
    lupa.id = 'lupa-print';
    const img = el('img');
    img.alt = info.nome;
    lupa.append(img, el('span', 'lupa-dica', 'Clique ou Esc para fechar'));
    lupa.addEventListener('click', fecharLupa);
    document.addEventListener('keydown', escFechaLupa);
    document.body.append(lupa);
    urlPrint(info.nome).then((url) => { img.src = url; }, () => {});
  }

  // The web view's clipboard first; the launcher's own copy when it is missing or refuses.
  // The clipboard write starts inside the click, with the bytes still on their way, so the
  // web view keeps the click's permission.
  async function copiarPrint() {
    const info = prints.sel;
    if (!info) return;
    let copiado = false;
    if (typeof window.ClipboardItem === 'function' && navigator.clipboard
        && typeof navigator.clipboard.write === 'function') {
      try {
        const png = chamar('ler_print', { nome: info.nome }).then((bytes) => new Blob([bytes], { type: 'image/png' }));
        await navigator.clipboard.write([new window.ClipboardItem({ 'image/png': png })]);
        copiado = true;
      } catch {
        // falls back to the launcher's copy without a message
      }
    }
    try {
      if (!copiado) await chamar('copiar_print', { nome: info.nome });
      aviso(TXT_COPIADA);
    } catch (e) {
      aviso(e);
    }
  }

  function abrirPasta(nome) {
    chamar('abrir_prints', nome === undefined ? {} : { nome }).catch(aviso);
  }

  function carregarMiniatura(b) {
    const img = b.querySelector('img');
    urlPrint(b.dataset.nome).then((url) => { if (img.isConnected) img.src = url; }, () => {});
  }

  function miniaturaDe(alvo) {
    const b = alvo instanceof Element ? alvo.closest('.miniatura-print') : null;
    return b ? prints.lista[Number(b.dataset.i)] : undefined;
  }

  let printsLigados = false;
  function ligarPrints() {
    if (printsLigados) return;
    printsLigados = true;
    const grade = $('grade-prints');
    grade.addEventListener('click', (e) => { const info = miniaturaDe(e.target); if (info) mostrarPrint(info); });
    grade.addEventListener('dblclick', (e) => { const info = miniaturaDe(e.target); if (info) ampliar(info); });
    $('btn-copiar-print').addEventListener('click', copiarPrint);
    $('btn-mostrar-print').addEventListener('click', () => { if (prints.sel) abrirPasta(prints.sel.nome); });
    $('btn-pasta-prints').addEventListener('click', () => abrirPasta());
    $('print-grande').addEventListener('click', () => ampliar(prints.sel));
  }

  async function montarPrints() {
    ligarPrints();
    const vez = ++vezPrints;
    let lista = [];
    try {
      const r = await chamar('listar_prints');
      if (Array.isArray(r)) lista = r;
    } catch (e) {
      aviso(e);
    }
    if (vez !== vezPrints) return;
    prints.lista = lista;
    $('conta-prints').textContent = lista.length === 1 ? '1 print' : lista.length + ' prints';
    const grade = $('grade-prints');
    grade.replaceChildren();
    if (prints.observador) prints.observador.disconnect();
    const observador = new IntersectionObserver((entradas) => {
      for (const e of entradas) {
        if (!e.isIntersecting) continue;
        observador.unobserve(e.target);
        carregarMiniatura(e.target);
      }
    }, { root: grade, rootMargin: '200px' });
    prints.observador = observador;
    if (!lista.length) {
      grade.append(el('div', 'vazio-lista', TXT_SEM_PRINTS));
      mostrarPrint(null);
      return;
    }
    grade.append(...lista.map((info, i) => {
      const b = el('button', 'miniatura-print');
      b.type = 'button';
      b.dataset.i = String(i);
      b.dataset.nome = info.nome;
      b.title = info.nome;
      const img = el('img');
      img.alt = '';
      img.decoding = 'async';
      img.draggable = false;
      b.append(img, el('span', 'mp-data', dataPrint(info)));
      return b;
    }));
    for (const b of grade.children) observador.observe(b);
    const antes = prints.sel && lista.find((i) => i.nome === prints.sel.nome);
    mostrarPrint(antes || lista[0]);
  }

  window.QUORVEL_PRINTS = { montar: montarPrints, soltar: soltarUrls };
})();
