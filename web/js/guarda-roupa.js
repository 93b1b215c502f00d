// The wardrobe panel: capes, wings, wearing and saved looks of the Modules screen, opened through the panels' script
// (guarda.js).
(function () {
  'use strict';

  const app = () => window.QUORVEL_APP;
  const { $, el, botao, chamar, aviso } = window.QUORVEL;

  const MAX_VISUAIS = 12;
  const LIMITE_SKIN_VISUAL = 20000;
  const TIPO_CAPA = 0;
  const TIPO_ASAS = 1;

  const item = (id, tipo, nome, tr, como, extra) => Object.freeze({ id, tipo, nome, tr, como, ...extra });
  const CATALOGO_ITENS = Object.freeze([
    item('capa-fundador', TIPO_CAPA, 'Capa do Fundador', 'FUNDADOR', 'só para os fundadores do Quorvel.',
        { so: 'fundador' }),
    item('capa-inverno', TIPO_CAPA, 'Capa do Inverno', 'EVENTO', 'saiu no evento de inverno.'),
    item('capa-torneio', TIPO_CAPA, 'Capa do Torneio', 'EVENTO', 'fique entre os oito do torneio de PvP.'),
    item('capa-colheita', TIPO_CAPA, 'Capa da Colheita', 'EVENTO', 'saiu no evento da colheita.'),
    item('capa-brasa', TIPO_CAPA, 'Capa Brasa', 'EVENTO', 'saiu no evento de aniversário.'),
    item('capa-aniversario', TIPO_CAPA, 'Capa do Aniversário', 'EVENTO', 'participe do aniversário do servidor.'),
    item('capa-tempestade', TIPO_CAPA, 'Capa Tempestade', 'MYSTERY BOX', 'sai na Mystery Box.'),
    item('capa-abismo', TIPO_CAPA, 'Capa do Abismo', 'MYSTERY BOX', 'sai na Mystery Box.'),
    item('asas-corvo', TIPO_ASAS, 'Asas de Corvo', 'MYSTERY BOX', 'sai na Mystery Box.', { dev: true }),
    item('asas-fenix', TIPO_ASAS, 'Asas de Fênix', 'MYSTERY BOX', 'sai na Mystery Box.', { dev: true }),
    item('asas-morcego', TIPO_ASAS, 'Asas de Morcego', 'MYSTERY BOX', 'sai na Mystery Box.', { dev: true }),
  ]);

  const TXT_NOTA = 'Entre no servidor uma vez pelo launcher para as suas capas e asas liberarem aqui. ' +
    'Elas saem nos eventos e na Mystery Box. A de Fundador é só dos fundadores.';
  const TXT_SEM_VISUAIS = 'Nenhum visual salvo. Escolha skin, capa e asas e clique em “Salvar visual”: ' +
    'depois é só um clique para vestir tudo de novo.';
  const SUFIXO_VESTIDO = ' Com o jogo aberto troca na hora; senão, quando você entrar.';

  const vazioGR = () => ({ capa: '', asas: '', atualizado: 0, itens: [] });
  const gr = {
    prov: null, g: vazioGR(), sel: { capa: '', asas: '' }, imgs: new Map(), visuais: [], aba: 'skins',
    skinUrl: '', skinNome: '', skinId: '', skinObj: null, carregado: false, vestirAoImportar: false, aberto: false,
  };
  const skinsDoApp = () => window.QUORVEL_SKINS;
  const TIPOS = {
    [TIPO_CAPA]: { chave: 'capa', grade: 'grade-capas', conta: 'n-capas', nenhum: 'Nenhuma capa', tag: 'CAPA',
        sem: 'Sem capa',
      desc: 'Capa. Clique em Vestir para usar no servidor.', faltando: 'sem capa' },
    [TIPO_ASAS]: { chave: 'asas', grade: 'grade-asas', conta: 'n-asas', nenhum: 'Sem asas', tag: 'ASAS',
        sem: 'Sem asas',
      desc: 'Asas. Clique em Vestir para usar no servidor.', faltando: 'sem asas' },
  };

  function provador() {
    if (!gr.prov) {
      const tela = $('provador');
      if (!tela) return null;
      gr.prov = window.QUORVEL_PROVADOR.criar(tela);
    }
    return gr.prov;
  }

  const itensDoCatalogo = () => gr.g.itens;
  const doCatalogo = (id, tipo) => gr.g.itens.find((i) => i.id === id && i.tipo === tipo);
  const ehEquipe = () => {
    const j = app().jogador;
    return !!j && skinsDoApp().cargosTudo.includes(String(j.cargo || '').toLowerCase());
  };

  function itemLiberado(it) {
    if (it.so === 'fundador') return !!app().jogador && app().jogador.fundador === true;
    if (doCatalogo(it.id, it.tipo)) return true;
    return !!it.dev && ehEquipe();
  }

  // The list's rows of that kind, then the player's items the list lacks.
  function itensDoTipo(tipo) {
    const t = TIPOS[tipo];
    const linhas = CATALOGO_ITENS.filter((i) => i.tipo === tipo);
    const extras = gr.g.itens.filter((i) => i.tipo === tipo && !linhas.some((l) => l.id === i.id))
      .map((i) => ({ id: i.id, tipo, nome: i.nome, tr: t.tag, como: '' }));
    return [...linhas, ...extras].map((i) => ({ ...i, livre: itemLiberado(i) }));
  }

  function nomeDoItem(id, tipo) {
    const c = doCatalogo(id, tipo);
    if (c) return c.nome;
    const l = CATALOGO_ITENS.find((i) => i.id === id && i.tipo === tipo);
    return l ? l.nome : id;
  }

  function imagemItem(id) {
    if (gr.imgs.has(id)) return Promise.resolve(gr.imgs.get(id));
    const pedido = chamar('imagem_item', { id }).then((b) => {
      if (b instanceof ArrayBuffer && b.byteLength > 8) return URL.createObjectURL(new Blob([b],
          { type: 'image/png' }));
      return null;
    }, () => null).then((url) => url || 'assets/capas/' + id + '.png').then((url) => new Promise((ok) => {
      const img = new Image();
      img.onload = () => ok(url);
      img.onerror = () => ok(null);
      img.src = url;
    }));
    gr.imgs.set(id, pedido);
    return pedido.then((url) => {
      gr.imgs.set(id, url);
      return url;
    });
  }

  // Images come in any order: only the answer for the latest choice dresses the figure.
  let vezProvador = 0;
  async function vestirProvador() {
    const vez = ++vezProvador;
    const p = provador();
    const [capa, asas] = await Promise.all([gr.sel.capa ? imagemItem(gr.sel.capa) : null,
        gr.sel.asas ? imagemItem(gr.sel.asas) : null]);
    if (vez !== vezProvador) return;
    if (p) {
      p.capa(capa);
      p.asas(asas);
    }
    pintarChips();
  }

  function pintarChips() {
    const chips = $('gr-vestindo');
    if (!chips) return;
    const chip = (rot, valor) => {
      const c = el('span', 'gr-chip', rot + ' ');
      c.append(el('b', '', valor));
      return c;
    };
    chips.replaceChildren(
      chip('Skin', gr.skinNome || '—'),
      chip('Capa', gr.sel.capa ? nomeDoItem(gr.sel.capa, TIPO_CAPA) : 'nenhuma'),
      chip('Asas', gr.sel.asas ? nomeDoItem(gr.sel.asas, TIPO_ASAS) : 'nenhuma'),
    );
  }

  function miniatura(id, tipo) {
    const c = el('canvas', 'gr-mini');
    c.width = tipo === TIPO_CAPA ? 30 : 64;
    c.height = tipo === TIPO_CAPA ? 48 : 32;
    imagemItem(id).then((url) => {
      if (!url) return;
      const img = new Image();
      img.onload = () => {
        const ctx = c.getContext('2d');
        ctx.imageSmoothingEnabled = false;
        if (tipo === TIPO_CAPA) {
          const k = img.naturalWidth / 64;
          ctx.drawImage(img, 1 * k, 1 * k, 10 * k, 16 * k, 0, 0, 30, 48);
        } else {
          ctx.save();
          ctx.translate(32, 0);
          ctx.scale(-1, 1);
          ctx.drawImage(img, 0, 0, 32, 32);
          ctx.restore();
          ctx.drawImage(img, 32, 0, 32, 32);
        }
      };
      img.src = url;
    });
    return c;
  }

  function montarItens(tipo) {
    const t = TIPOS[tipo];
    const grade = $(t.grade);
    if (!grade) return;
    const todos = itensDoTipo(tipo);
    const livres = todos.filter((i) => i.livre);
    $(t.conta).textContent = livres.length ? String(livres.length) : '';
    const nenhum = el('div', 'ladrilho-skin gr-nenhum');
    nenhum.tabIndex = 0;
    nenhum.setAttribute('role', 'option');
    nenhum.dataset.id = '';
    nenhum.append(el('span', 'gr-x', '×'), el('span', 'ls-nome', t.nenhum));
    nenhum.addEventListener('click', () => escolher(tipo, ''));
    const ladrilho = (i) => {
      const d = el('div', 'ladrilho-skin gr-item' + (i.livre ? '' : ' bloqueada'));
      d.tabIndex = 0;
      d.setAttribute('role', 'option');
      d.dataset.id = i.id;
      d.title = i.livre ? i.nome : i.nome + ': ' + (i.como || 'bloqueada');
      d.append(miniatura(i.id, tipo));
      if (!i.livre) d.append(el('span', 'gr-cadeado', '🔒'));
      d.append(el('span', 'ls-nome', i.nome), el('span', 'ls-tag',
          gr.g[t.chave] === i.id ? 'VESTINDO' : i.tr || t.tag));
      d.addEventListener('click', () => escolher(tipo, i.id));
      return d;
    };
    grade.replaceChildren(nenhum, ...livres.map(ladrilho), ...todos.filter((i) => !i.livre).map(ladrilho));
    marcarItens(tipo);
    pintarNota();
  }

  function marcarItens(tipo) {
    const t = TIPOS[tipo];
    for (const d of document.querySelectorAll('#' + t.grade + ' .ladrilho-skin')) {
      d.setAttribute('aria-selected', d.dataset.id === gr.sel[t.chave] ? 'true' : 'false');
    }
  }

  function montarGradesDeItens() {
    montarItens(TIPO_CAPA);
    montarItens(TIPO_ASAS);
  }

  function pintarNota() {
    const nota = $('nota-gr');
    if (!nota) return;
    nota.hidden = !((gr.aba === 'capas' || gr.aba === 'asas') && !gr.g.atualizado);
    nota.textContent = TXT_NOTA;
  }

  function escolher(tipo, id) {
    const t = TIPOS[tipo];
    gr.sel[t.chave] = id;
    marcarItens(tipo);
    const linha = id ? itensDoTipo(tipo).find((i) => i.id === id) : null;
    $('gr-nome').textContent = id ? nomeDoItem(id, tipo) : t.sem;
    let desc;
    if (!id) desc = 'Clique em Vestir para tirar no servidor.';
    else if (linha && !linha.livre) desc = 'Bloqueada: ' + (linha.como || 'ainda não é sua')
        + ' Dá para provar aqui, mas não para vestir.';
    else desc = t.desc;
    $('gr-desc').textContent = desc;
    vestirProvador();
    if (id && provador()) provador().costas();
  }

  function trocarAbaGR(aba) {
    gr.aba = aba;
    for (const b of document.querySelectorAll('#gr-abas [data-aba]')) b.setAttribute('aria-selected',
        b.dataset.aba === aba ? 'true' : 'false');
    for (const l of document.querySelectorAll('[data-mod="skins"] [data-lista]')) l.hidden = l.dataset.lista !== aba;
    if (aba === 'visuais') montarVisuais();
    pintarNota();
    if (gr.prov) gr.prov.acordar();
  }

  function skin(s) {
    if (!s) return;
    gr.skinUrl = s.url || '';
    gr.skinNome = s.nome || '';
    gr.skinId = s.id || '';
    gr.skinObj = s;
    const p = provador();
    if (p) p.skin(gr.skinUrl);
    pintarChips();
  }

  async function carregarGuardaRoupa() {
    let g;
    try {
      g = await chamar('ler_guarda_roupa');
    } catch {
      g = undefined;
    }
    if (g !== undefined) {
      g = g && typeof g === 'object' ? g : vazioGR();
      gr.g = { capa: String(g.capa || ''), asas: String(g.asas || ''), atualizado: Number(g.atualizado) || 0,
        itens: (Array.isArray(g.itens) ? g.itens : []).filter((i) => i && typeof i.id === 'string')
          .map((i) => ({ id: i.id, nome: String(i.nome || ''), tipo: Number(i.tipo), imagem: i.imagem === true })) };
    }
    if (!gr.carregado) gr.sel = { capa: gr.g.capa, asas: gr.g.asas };
    gr.carregado = true;
    if (gr.sel.capa && !doCatalogo(gr.sel.capa, TIPO_CAPA)) gr.sel.capa = '';
    if (gr.sel.asas && !doCatalogo(gr.sel.asas, TIPO_ASAS)) gr.sel.asas = '';
    montarGradesDeItens();
    await vestirProvador();
    app().atualizarSkins();
  }

  async function abrirGuardaRoupa() {
    ligarGuardaRoupa();
    gr.vestirAoImportar = false;
    if (!gr.aberto) {
      gr.aberto = true;
      let b = null;
      try {
        b = await chamar('skin_atual');
      } catch {
        b = null;
      }
      if (b instanceof ArrayBuffer && b.byteLength > 24) {
        const url = skinsDoApp().blobDeBytes(b);
        skin({ url, nome: 'Sua skin atual' });
        gr.skinObj = null;
        gr.skinId = '';
        $('gr-nome').textContent = 'Sua skin atual';
        $('gr-desc').textContent = 'A skin que está valendo agora. Escolha outra no catálogo ou importe um PNG.';
      } else if (!gr.skinUrl) {
        skin(app().skinAtual());
      }
    }
    await Promise.all([carregarGuardaRoupa(), carregarVisuais()]);
    if (provador()) provador().acordar();
  }

  async function vestir() {
    const a = app();
    if (gr.skinObj && !a.skinLiberada(gr.skinObj)) {
      aviso('Essa skin ainda está bloqueada. ' + (gr.skinObj.como || ''));
      return;
    }
    for (const tipo of [TIPO_CAPA, TIPO_ASAS]) {
      const id = gr.sel[TIPOS[tipo].chave];
      const linha = id && itensDoTipo(tipo).find((i) => i.id === id);
      if (linha && !linha.livre) {
        aviso((linha.nome || 'Esse item') + ' ainda está bloqueado. ' + (linha.como || ''));
        return;
      }
    }
    const bt = $('bt-vestir');
    bt.disabled = true;
    const skinUrl = gr.skinUrl;
    const skinObj = gr.skinObj;
    const sel = { ...gr.sel };
    try {
      await Promise.all([
        skinUrl ? skinsDoApp().bytes(skinUrl).then((b) =>
            chamar('salvar_skin', { png: Array.from(new Uint8Array(b)) })) : null,
        chamar('vestir', { capa: sel.capa, asas: sel.asas }),
      ]);
      const partes = [];
      if (gr.skinNome) partes.push('skin ' + gr.skinNome);
      partes.push(sel.capa ? 'capa ' + nomeDoItem(sel.capa, TIPO_CAPA) : 'sem capa');
      partes.push(sel.asas ? 'asas ' + nomeDoItem(sel.asas, TIPO_ASAS) : 'sem asas');
      if (skinUrl) a.vestiu(skinObj || { url: skinUrl, id: gr.skinId });
      aviso('Vestido: ' + partes.join(', ') + '.' + SUFIXO_VESTIDO);
      gr.g.capa = sel.capa;
      gr.g.asas = sel.asas;
      montarGradesDeItens();
    } catch (e) {
      aviso(typeof e === 'string' ? e : String((e && e.message) || e));
    } finally {
      bt.disabled = false;
    }
  }

  async function removerSkin() {
    const padrao = skinsDoApp().catalogo[0];
    try {
      const b = await skinsDoApp().bytes(padrao.url);
      await chamar('salvar_skin', { png: Array.from(new Uint8Array(b)) });
    } catch (e) {
      aviso(typeof e === 'string' ? e : String((e && e.message) || e));
      return;
    }
    app().selecionarSkin(padrao);
    app().vestiu(padrao);
    aviso('A skin excluída era a que você vestia: voltou para a Padrão.' + SUFIXO_VESTIDO);
  }

  function importou() {
    if (!gr.vestirAoImportar) return;
    gr.vestirAoImportar = false;
    vestir();
  }

  // -- saved looks --

  function pintarContaVisuais() {
    $('n-visuais').textContent = gr.visuais.length ? String(gr.visuais.length) : '';
  }

  async function carregarVisuais() {
    try {
      const r = await chamar('ler_visuais');
      gr.visuais = Array.isArray(r) ? r : [];
    } catch {
      return;
    }
    pintarContaVisuais();
    if (gr.aba === 'visuais') montarVisuais();
  }

  async function gravarVisuais(lista) {
    const r = await chamar('salvar_visuais', { visuais: lista });
    gr.visuais = Array.isArray(r) ? r : [];
    pintarContaVisuais();
    montarVisuais();
  }

  function letrasMax(campo, n) {
    campo.addEventListener('input', () => {
      const l = Array.from(campo.value);
      if (l.length > n) campo.value = l.slice(0, n).join('');
    });
  }

  function salvarVisual() {
    for (const f of document.querySelectorAll('.gr-linha-nome')) f.remove();
    const form = el('form', 'gr-linha-nome');
    form.noValidate = true;
    const campo = el('input', 'ctrl-campo');
    campo.type = 'text';
    campo.placeholder = 'Nome do visual (ex.: PvP)';
    campo.spellcheck = false;
    letrasMax(campo, 24);
    const salvar = el('button', 'btn preto peq', 'Salvar');
    salvar.type = 'submit';
    form.append(campo, salvar, botao('btn fio peq', 'Cancelar', () => form.remove()));
    // The row and its name stay until the save answers, so a refused save can be sent again;
    // one save at a time.
    form.addEventListener('submit', async (e) => {
      e.preventDefault();
      const nome = campo.value.trim();
      if (salvar.disabled) return;
      if (!nome) {
        campo.focus();
        return;
      }
      if (gr.visuais.length >= MAX_VISUAIS) {
        aviso('Já tem 12 visuais salvos. Apague um antes.');
        return;
      }
      salvar.disabled = true;
      const escolha = { capa: gr.sel.capa, asas: gr.sel.asas };
      let skinDados = gr.skinUrl ? await skinsDoApp().dataUrl(gr.skinUrl) : '';
      if (skinDados.length > LIMITE_SKIN_VISUAL) skinDados = '';
      const chave = nome.toLowerCase();
      const lista = [{ nome, skin: skinDados, ...escolha },
        ...gr.visuais.filter((v) => String(v.nome).toLowerCase() !== chave)];
      try {
        await gravarVisuais(lista);
      } catch (err) {
        salvar.disabled = false;
        aviso(typeof err === 'string' ? err : String((err && err.message) || err));
        if (form.isConnected) campo.focus();
        return;
      }
      form.remove();
      trocarAbaGR('visuais');
      aviso('Visual “' + nome + '” salvo.');
    });
    $('gr-botoes').after(form);
    campo.focus();
  }

  function usarVisual(v, depois) {
    const a = app();
    if (v.skin) {
      const linha = skinsDoApp().catalogo.find((s) => s.url === v.skin);
      a.selecionarSkin(linha || { id: 'visual-' + v.nome, nome: v.nome, tr: 'SALVA', url: v.skin,
          desc: 'Skin do visual “' + v.nome + '”.' });
    }
    gr.sel = { capa: String(v.capa || ''), asas: String(v.asas || '') };
    $('gr-nome').textContent = v.nome;
    $('gr-desc').textContent = 'Visual salvo. Clique em Vestir para usar no servidor.';
    vestirProvador();
    montarGradesDeItens();
    if (depois) vestir();
  }

  function montarVisuais() {
    const grade = $('grade-visuais');
    if (!grade) return;
    if (!gr.visuais.length) {
      grade.replaceChildren(el('div', 'vazio-lista', TXT_SEM_VISUAIS));
      return;
    }
    grade.replaceChildren(...gr.visuais.map((v) => {
      const c = el('div', 'cartao-visual');
      const cab = el('canvas', 'cv-cabeca');
      if (v.skin) skinsDoApp().desenhar(cab, v.skin, 'cabeca', 32).catch(() => {});
      const txt = el('span', 'cv-txt');
      txt.append(el('b', 'cv-nome', v.nome), el('small', 'cv-linha',
        (v.capa ? nomeDoItem(v.capa, TIPO_CAPA) : 'sem capa') + ' · '
            + (v.asas ? nomeDoItem(v.asas, TIPO_ASAS) : 'sem asas')));
      const x = botao('cv-apagar', '×', () => {
        gravarVisuais(gr.visuais.filter((y) => y !== v)).catch((e) => aviso(typeof e === 'string' ? e : String(e)));
      });
      x.setAttribute('aria-label', 'Apagar o visual ' + v.nome);
      c.append(cab, txt, botao('btn fio peq', 'Provar', () => usarVisual(v, false)),
        botao('btn preto peq', 'Vestir', () => usarVisual(v, true)), x);
      return c;
    }));
  }

  let guardaLigado = false;
  function ligarGuardaRoupa() {
    if (guardaLigado) return;
    guardaLigado = true;
    for (const b of document.querySelectorAll('#gr-abas [data-aba]')) b.addEventListener('click',
        () => trocarAbaGR(b.dataset.aba));
    $('bt-vestir').addEventListener('click', vestir);
    $('bt-salvar-visual').addEventListener('click', salvarVisual);
    $('bt-enviar-skin').addEventListener('click', () => {
      gr.vestirAoImportar = true;
      app().abrirSeletorDeSkin();
    });
  }

  const guardaRoupa = {
    skin, vestir, importou, removerSkin,
    // A cancelled or failed import must not wear the next one.
    naoImportou: () => { gr.vestirAoImportar = false; },
    itens: itensDoCatalogo,
    acordar: () => { if (gr.prov) gr.prov.acordar(); },
  };

  window.QUORVEL_GUARDA_ROUPA = { ...guardaRoupa, abrir: abrirGuardaRoupa };
})();
