// The staff desk of the support tab: the queue with its filters, search and pages, the
// counters, the open ticket with its actions and answer box, and the prepared answers drawer.
// It uses the pieces the support tab shares and is made by that tab, once.
(function () {
  'use strict';

  const { $, el } = window.QUORVEL;
  const { ha, dataHora, texto, erroDe, linhaDeTicket, criarSeletor, criarRascunhos } = window.QUORVEL_SUPORTE;

  const FILTROS = [
    ['Esperando', 'abertos'], ['Meus', 'meus'], ['Respondidos', 'respondidos'],
    ['Fechados', 'fechados'], ['Todos', 'todos'], ['Com outros', 'com_outros'],
  ];
  const CATEGORIA_DO_ASSUNTO = { conta: 'conta', launcher: 'conta', compra: 'compra', denuncia: 'denuncia',
      punicao: 'punicao', bug: 'bug' };
  const cont = (n) => (n > 99 ? '99+' : String(n));
  function pintarContador(e, n) { e.textContent = n > 0 ? cont(n) : ''; e.hidden = !(n > 0); }

  // Prepared answers: categories in file order, unknown ones gathered under "outros".
  function lerRespostas(dados) {
    const respostas = dados && Array.isArray(dados.respostas)
        ? dados.respostas.filter((r) => r && typeof r.texto === 'string') : [];
    let categorias = dados && Array.isArray(dados.categorias)
      ? dados.categorias.filter((c) => c && typeof c.id === 'string'
          && typeof c.nome === 'string').map((c) => ({ id: c.id, nome: c.nome }))
      : [];
    if (!categorias.length) categorias = [{ id: 'padrao', nome: 'Respostas padrões' }];
    const ids = new Set(categorias.map((c) => c.id));
    let outros = false;
    const lidas = respostas.map((r) => {
      let c = typeof r.categoria === 'string' ? r.categoria : '';
      if (!ids.has(c)) { c = 'outros'; outros = true; }
      return { id: texto(r.id), categoria: c, titulo: texto(r.titulo), texto: r.texto };
    });
    if (outros && !ids.has('outros')) categorias.push({ id: 'outros', nome: 'Outros assuntos' });
    return { categorias, respostas: lidas };
  }
  // `suporte` is what the tab shares with the desk: the hub, its requests and notices, the
  // signed-in member, the account generation, the ticket opening and answering of both views,
  // the state of their "Responder" and a ticket shown changed at once.
  function criar({ app, pedir, aviso, jogador, admin, geracao, daConta, carregarTicket, responder, pintarResponder,
    mudadoNaVista }) {
    // listada: the queue on screen came from an answer, so a quiet refresh that fails keeps it.
    const eq = { listada: false, filtro: 'abertos', pagina: 1, nick: '', aberto: null, liberada: false, respostas: null,
      pasta: null, resposta: null, gavetaAberta: false, assunto: undefined, dono: undefined, fotos: null,
          rascunhos: null, espera: null, vez: 0 };
    // Away from the tab the queue's rows are let go and drawn again at the return from the last
    // answer drawn, where the list was scrolled; filters, search and drafts stay.
    let solta = false;
    let filaNaVista = null;
    let rolagem = 0;

    async function carregarResumo() {
      const g = geracao();
      const r = await pedir('GET', '/moderacao/tickets/resumo');
      if (g !== geracao() || !r.ok || !r.tickets) return;
      const n = (v) => (Number.isInteger(v) && v > 0 ? v : 0);
      pintarContador($('eq-cont-abertos'), n(r.tickets.abertos));
      pintarContador($('eq-cont-meus'), n(r.tickets.meus));
      pintarContador($('sup-cont-equipe'), n(r.tickets.abertos));
    }

    function caminhoDaFila() {
      return '/moderacao/tickets?filtro=' + eq.filtro + '&pagina=' + eq.pagina
          + (eq.nick ? '&nick=' + encodeURIComponent(eq.nick) : '');
    }

    // The path holds the filter, page and search: an answer for another one is stale.
    async function carregarFila(quieto) {
      const g = geracao();
      const caminho = caminhoDaFila();
      const r = await pedir('GET', caminho);
      if (g !== geracao() || caminho !== caminhoDaFila()) return;
      if (!r.ok) { erroNaFila(r, quieto); return; }
      eq.listada = true;
      filaNaVista = r;
      if (!solta) pintarFila(r);
    }

    function pintarFila(r) {
      const ul = $('eq-lista');
      const paginas = $('eq-paginas');
      const lista = Array.isArray(r.tickets) ? r.tickets : [];
      if (!lista.length) ul.replaceChildren(el('li', 'sup-vazio',
          eq.filtro === 'abertos' ? 'Nenhum ticket esperando. Tudo em dia.' : 'Nenhum ticket aqui.'));
      else ul.replaceChildren(...lista.map((t) => {
        const linha = el('span');
        linha.append(el('b', '', texto(t.dono)), document.createTextNode(' · ' + texto(t.assunto_nome) + ' · '
            + ha(t.atualizado_em)));
        return linhaDeTicket(t, '#' + t.id + ' ' + texto(t.titulo), true, linha, eq.aberto, abrirNaMesa);
      }));
      // A page size of 0 or none draws no page buttons instead of dividing by it.
      const total = Number.isInteger(r.total) && r.total > 0 ? r.total : 0;
      const por = Number.isInteger(r.por_pagina) && r.por_pagina > 0 ? r.por_pagina : 0;
      const n = por ? Math.min(30, Math.ceil(total / por)) : 0;
      const botoes = [];
      if (n > 1) {
        for (let i = 1; i <= n; i++) {
          const b = el('button', 'eq-pag' + (i === eq.pagina ? ' atual' : ''), String(i));
          b.type = 'button';
          b.addEventListener('click', () => { eq.pagina = i; carregarFila(); });
          botoes.push(b);
        }
      }
      paginas.replaceChildren(...botoes);
    }

    function erroNaFila(r, quieto) {
      if (quieto && eq.listada) return;
      eq.listada = false;
      filaNaVista = r;
      if (solta) return;
      pintarErroNaFila(r);
    }
    function pintarErroNaFila(r) {
      $('eq-lista').replaceChildren(el('li', 'sup-vazio erro', erroDe(r)));
      $('eq-paginas').replaceChildren();
    }

    function recarregarMesa(quieto) { carregarFila(quieto); carregarResumo(); }

    function pintarFiltros() {
      for (const b of $('eq-filtros').querySelectorAll('.eq-filtro')) {
        b.setAttribute('aria-pressed', String(b.dataset.filtro === eq.filtro));
        if (b.dataset.filtro === 'com_outros') b.hidden = !admin();
      }
    }

    // What each action that went did to its ticket, shown before the reload that follows it, so
    // one that fails does not leave the ticket on screen as it was.
    const EFEITOS = {
      '/moderacao/ticket/assumir': () => ({ responsavel: texto((jogador() || {}).nick) || null, assumido: true,
        assumido_por_mim: true }),
      '/moderacao/ticket/liberar': () => ({ responsavel: null, assumido: false, assumido_por_mim: false }),
      '/moderacao/ticket/reabrir': () => ({ situacao: 'aberto' }),
      '/suporte/ticket/fechar': () => ({ situacao: 'fechado' }),
    };
    async function acaoNaMesa(botao, caminho, id) {
      const desta = daConta();
      botao.disabled = true;
      const r = await pedir('POST', caminho, { id });
      botao.disabled = false;
      if (!desta()) return;
      if (!r.ok) { aviso(erroDe(r)); return; }
      if (eq.aberto === id) {
        const t = mudadoNaVista('eq', id, true, EFEITOS[caminho]());
        if (t) pintarNaMesa(t);
        abrirNaMesa(id, false);
      }
      recarregarMesa();
    }

    async function abrirNaMesa(id, quieto) {
      // A draft and its photos belong to the ticket they were written for.
      const outro = eq.aberto !== id;
      if (outro) eq.vez++;
      eq.rascunhos.mostrar(id);
      pintarResponder($('eq-responder'), id);
      eq.aberto = id;
      $('eq-boas-vindas').hidden = true;
      $('eq-aberto').hidden = false;
      if (!quieto) {
        for (const li of $('eq-lista').querySelectorAll('.sup-linha')) li.classList.toggle('ativo',
            li.dataset.id === String(id));
      }
      // The actions of the ticket on screen stay while it reloads.
      if (outro) $('eq-acoes').replaceChildren();
      const t = await carregarTicket('eq', id, quieto, () => eq.aberto, true);
      if (t !== undefined) pintarNaMesa(t);
    }

    // The header and actions of the open ticket (null: it did not load).
    function pintarNaMesa(t) {
      if (!t) { $('eq-acoes').replaceChildren(); return; }
      const fechado = t.situacao === 'fechado';
      const resp = texto(t.responsavel);
      $('eq-tk-titulo').textContent = '#' + t.id + ' ' + texto(t.titulo);
      $('eq-tk-linha').textContent = 'De ' + texto(t.dono) + ' · ' + texto(t.assunto_nome) + ' · aberto em '
          + dataHora(t.criado_em) +
        (resp ? ' · com ' + resp : ' · ninguém assumiu');
      const acoes = [];
      const acao = (rotulo, caminho, classe) => {
        const b = el('button', 'btn peq ' + (classe || 'fio'), rotulo);
        b.type = 'button';
        b.addEventListener('click', () => acaoNaMesa(b, caminho, t.id));
        acoes.push(b);
      };
      const assumido = t.assumido === true || !!resp;
      if (!fechado && !assumido) acao('Assumir', '/moderacao/ticket/assumir', 'preto');
      if (!fechado && assumido && t.assumido_por_mim === true) acao('Devolver para a fila',
          '/moderacao/ticket/liberar');
      if (!fechado && assumido && t.assumido_por_mim !== true && admin()) acao('Tirar de ' + resp + ' e devolver',
          '/moderacao/ticket/liberar');
      if (!fechado) acao('Fechar o ticket', '/suporte/ticket/fechar');
      if (fechado) acao('Reabrir', '/moderacao/ticket/reabrir');
      $('eq-acoes').replaceChildren(...acoes);
      const assunto = texto(t.assunto);
      const dono = texto(t.dono);
      if (assunto !== eq.assunto || dono !== eq.dono) {
        eq.assunto = assunto;
        eq.dono = dono;
        eq.pasta = null;
        eq.resposta = null;
        pintarGaveta();
      }
    }

    const preencher = (t) => t.split('{nick}').join(eq.dono || 'soldado')
      .split('{staff}').join(texto((jogador() || {}).nick) || 'Equipe Quorvel');

    function pintarGaveta() {
      const g = $('eq-gaveta');
      const dados = eq.respostas || { categorias: [], respostas: [] };
      $('eq-gaveta-conta').textContent = String(dados.respostas.length);
      g.classList.toggle('aberta', eq.gavetaAberta);
      $('eq-gaveta-topo').setAttribute('aria-expanded', String(eq.gavetaAberta));
      const corpo = $('eq-gaveta-corpo');
      corpo.hidden = !eq.gavetaAberta;
      const sugerida = CATEGORIA_DO_ASSUNTO[eq.assunto];
      const pastas = [];
      for (const c of dados.categorias) {
        const desta = dados.respostas.filter((r) => r.categoria === c.id);
        if (!desta.length) continue;
        const p = el('div', 'eq-pasta' + (eq.pasta === c.id ? ' aberta' : ''));
        p.dataset.categoria = c.id;
        const cab = el('button', 'ep-cab');
        cab.type = 'button';
        cab.append(el('span', 'ep-nome', c.nome), el('span', 'ep-conta', String(desta.length)));
        if (c.id === sugerida) cab.append(el('span', 'ep-deste', 'deste ticket'));
        cab.addEventListener('click', () => { eq.pasta = eq.pasta === c.id ? null : c.id; eq.resposta = null;
            pintarGaveta(); });
        p.append(cab);
        if (eq.pasta === c.id) {
          for (const r of desta) {
            const item = el('div', 'ep-resposta' + (eq.resposta === r.id ? ' aberta' : ''));
            item.dataset.resposta = r.id;
            const tt = el('button', 'er-titulo', r.titulo);
            tt.type = 'button';
            tt.addEventListener('click', () => { eq.resposta = eq.resposta === r.id ? null : r.id; pintarGaveta(); });
            item.append(tt);
            if (eq.resposta === r.id) {
              const txt = preencher(r.texto);
              const usar = el('button', 'btn peq preto', 'Usar');
              usar.type = 'button';
              usar.addEventListener('click', () => {
                const caixa = $('eq-resp-texto');
                const antes = caixa.value.replace(/\s+$/, '');
                caixa.value = antes ? antes + '\n\n' + txt : txt;
                caixa.focus();
              });
              const copiar = el('button', 'btn peq fio', 'Copiar');
              copiar.type = 'button';
              copiar.addEventListener('click', () => {
                const feito = () => { copiar.textContent = 'Copiado';
                    setTimeout(() => { copiar.textContent = 'Copiar'; }, 1400); };
                if (navigator.clipboard) navigator.clipboard.writeText(txt).then(feito, () => {});
              });
              const botoes = el('div', 'er-botoes');
              botoes.append(usar, copiar);
              item.append(el('div', 'er-texto', txt), botoes);
            }
            p.append(item);
          }
        }
        pastas.push(p);
      }
      $('eq-pastas').replaceChildren(...pastas);
    }

    function ligarMesa() {
      fotosEquipe();
      const filtros = $('eq-filtros');
      for (const [rotulo, filtro] of FILTROS) {
        const b = el('button', 'eq-filtro', rotulo);
        b.type = 'button';
        b.dataset.filtro = filtro;
        if (filtro === 'abertos') { const c = el('span', 'eq-cont'); c.id = 'eq-cont-abertos'; c.hidden = true;
            b.append(c); }
        if (filtro === 'meus') { const c = el('span', 'eq-cont'); c.id = 'eq-cont-meus'; c.hidden = true; b.append(c); }
        if (filtro === 'com_outros') b.title = 'Só o admin: tickets assumidos por outra pessoa da equipe';
        b.addEventListener('click', () => { eq.filtro = filtro; eq.pagina = 1; pintarFiltros(); carregarFila(); });
        filtros.append(b);
      }
      $('eq-busca').addEventListener('input', () => {
        clearTimeout(eq.espera);
        eq.espera = setTimeout(() => {
          const t = $('eq-busca').value.trim();
          eq.nick = /^[A-Za-z0-9_]{3,16}$/.test(t) ? t : '';
          eq.pagina = 1;
          carregarFila();
        }, 350);
      });
      // Read as the reader scrolls: a hidden tab's list no longer tells where it was.
      $('eq-lista').addEventListener('scroll', () => { if (!solta) rolagem = $('eq-lista').scrollTop; },
        { passive: true });
      $('eq-site').addEventListener('click', () => app.abrirNoSite('/moderacao'));
      $('eq-gaveta-topo').addEventListener('click', () => { eq.gavetaAberta = !eq.gavetaAberta; pintarGaveta(); });
      $('eq-responder').addEventListener('click', () => {
        responder($('eq-resp-texto'), eq.fotos, eq.rascunhos, $('eq-responder'), () => ({ id: eq.aberto, vez: eq.vez }),
          { v: 'eq', daEquipe: true, listas: () => recarregarMesa(), abrir: abrirNaMesa, pintar: pintarNaMesa });
      });
      fetch('assets/respostas-prontas.json').then((r) => (r.ok ? r.json() : null)).then((d) => {
        if (d) { eq.respostas = lerRespostas(d); pintarGaveta(); }
      }, () => {});
      pintarGaveta();
    }
    function fotosEquipe() { eq.fotos = criarSeletor($('eq-fotos'), app);
        eq.rascunhos = criarRascunhos($('eq-resp-texto'), eq.fotos); }

    function abrirMesa(liberada) {
      eq.liberada = liberada;
      $('eq-trava').hidden = liberada;
      $('eq-mesa').hidden = !liberada;
      if (!liberada) return;
      pintarFiltros();
      recarregarMesa();
      if (eq.aberto !== null) abrirNaMesa(eq.aberto, true);
    }

    // A different account must not see the previous one's queue or drafts.
    function esquecer() {
      filaNaVista = null;
      rolagem = 0;
      Object.assign(eq, { listada: false, filtro: 'abertos', pagina: 1, nick: '', aberto: null, liberada: false,
        pasta: null, resposta: null,
        assunto: undefined, dono: undefined });
      clearTimeout(eq.espera);
      $('eq-busca').value = '';
      $('eq-lista').replaceChildren();
      $('eq-paginas').replaceChildren();
      $('eq-conversa').replaceChildren();
      eq.rascunhos.esquecer();
      $('eq-aberto').hidden = true;
      $('eq-boas-vindas').hidden = false;
      for (const c of ['eq-cont-abertos', 'eq-cont-meus', 'sup-cont-equipe']) pintarContador($(c), 0);
      pintarGaveta();
    }

    // The refresh of the desk from a ticket list reply, which also says whether the desk is
    // still unlocked here.
    function atualizar(r, quieto) {
      if (!r.ok) {
        // The open ticket is still followed: its own answer says whether it is up to date.
        erroNaFila(r, quieto);
        if (eq.liberada && eq.aberto !== null) abrirNaMesa(eq.aberto, quieto);
        return;
      }
      if ((r.equipe_liberada === true) !== eq.liberada) abrirMesa(r.equipe_liberada === true);
      else if (eq.liberada) { recarregarMesa(quieto); if (eq.aberto !== null) abrirNaMesa(eq.aberto, quieto); }
    }

    function esconder() {
      if (solta) return;
      solta = true;
      $('eq-lista').replaceChildren();
      $('eq-paginas').replaceChildren();
    }
    function voltar() {
      if (!solta) return;
      solta = false;
      if (filaNaVista) {
        if (filaNaVista.ok) pintarFila(filaNaVista);
        else pintarErroNaFila(filaNaVista);
      }
      $('eq-lista').scrollTop = rolagem;
    }

    return { ligar: ligarMesa, abrir: abrirMesa, atualizar, esquecer, esconder, voltar,
      aberto: () => eq.aberto };
  }

  window.QUORVEL_EQUIPE = { criar };
})();
