// Store cart, in page memory only: at most 20 different items, 1 to 10 of each. The pill at
// the bottom right opens the side panel; "Finalizar no site" hands the site's cart address
// to the hub's opener and takes out what it sent once the browser opened it.
(function () {
  'use strict';

  const MAX_ITENS = 20;
  const MAX_QTD = 10;
  const CODIGO = /^[a-z0-9_]{1,40}$/;
  const esc = (t) => window.QUORVEL.esc(t);

  let itens = [];  // {codigo, nome, preco (centavos), qtd, icone}
  let tela = null;
  let aoFinalizar = null;
  let aberto = false;
  let finalizando = false;  // an address is with the browser; its answer has not come
  // The account the cart was filled by: another one signed in finds it empty.
  let dono = null;
  // The hub's notice of an address the browser could not open, and the cart's path in it.
  let avisoDoSite = null;
  let avisado = null;

  const nickDaConta = () => {
    const app = window.QUORVEL_APP;
    const j = app && app.jogador;
    return j && typeof j.nick === 'string' ? j.nick : null;
  };
  // What the cart holds is the signed-in account's, or it is dropped before anything reads it.
  function daConta() {
    if (!itens.length || dono === nickDaConta()) return;
    itens = [];
    pintar();
  }

  function paraReais(centavos) {
    const c = Math.max(0, Math.round(Number(centavos) || 0));
    const inteiro = String(Math.floor(c / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
    return inteiro + ',' + String(c % 100).padStart(2, '0');
  }

  const total = () => itens.reduce((s, i) => s + i.preco * i.qtd, 0);
  const contagem = () => itens.reduce((s, i) => s + i.qtd, 0);

  function adicionar(codigo, nome, centavos, icone) {
    if (typeof codigo !== 'string' || !CODIGO.test(codigo) || !(Number(centavos) > 0)) return false;
    daConta();
    if (!itens.length) dono = nickDaConta();
    const ja = itens.find((i) => i.codigo === codigo);
    if (ja) {
      if (ja.qtd >= MAX_QTD) return false;
      ja.qtd++;
    } else {
      if (itens.length >= MAX_ITENS) return false;
      itens.push({ codigo, nome: String(nome || codigo), preco: Number(centavos), qtd: 1, icone: String(icone || '') });
    }
    pintar();
    return true;
  }

  function mudar(codigo, passo) {
    daConta();
    const i = itens.find((x) => x.codigo === codigo);
    if (!i) return;
    i.qtd = Math.min(MAX_QTD, i.qtd + passo);
    if (i.qtd <= 0) itens = itens.filter((x) => x !== i);
    pintar();
  }

  // Every item takes the catalogue's name and price; items it no longer has leave the cart.
  function conferir(achar) {
    itens = itens.filter((i) => {
      const p = achar(i.codigo);
      if (!p) return false;
      i.nome = p.nome;
      i.preco = p.centavos;
      return true;
    });
    pintar();
  }

  function limpar() {
    itens = [];
    pintar();
  }

  const $ = (sel) => (tela ? tela.querySelector(sel) : null);

  function linha(i) {
    return `<li class="car-item" data-codigo="${esc(i.codigo)}">` +
      `<span class="car-arte">${i.icone ? `<img src="${esc(i.icone)}" alt="" draggable="false">` : ''}</span>` +
      `<span class="car-dados"><b class="car-nome" title="${esc(i.nome)}">${esc(i.nome)}</b>` +
      `<small>R$ ${paraReais(i.preco)} cada</small></span>` +
      `<span class="car-passo"><button type="button" data-passo="-1" aria-label="Menos um">−</button>` +
      `<span class="car-qtd">${i.qtd}</span><button type="button" data-passo="1" aria-label="Mais ` +
          `um"${i.qtd >= MAX_QTD ? ' disabled' : ''}>+</button></span>` +
      `<b class="car-linha-total">R$ ${paraReais(i.preco * i.qtd)}</b></li>`;
  }

  function pintar() {
    if (!tela) return;
    const n = contagem();
    $('#carrinho-valor').textContent = n ? 'R$ ' + paraReais(total()) : 'vazio';
    const selo = $('#carrinho-conta');
    selo.textContent = String(n);
    selo.classList.toggle('vazio', n === 0);
    $('#carrinho-pilula').classList.toggle('aberto', aberto);
    $('#carrinho-pilula').setAttribute('aria-expanded', String(aberto));
    $('#carrinho-veu').hidden = !aberto;
    $('#carrinho-painel').hidden = !aberto;
    $('#carrinho-lista').innerHTML = itens.map(linha).join('');
    $('#carrinho-vazio').hidden = itens.length > 0;
    $('#carrinho-total').textContent = 'R$ ' + paraReais(total());
    $('#carrinho-finalizar').disabled = itens.length === 0 || finalizando;
    seguirAviso();
  }

  function abrir(sim) {
    daConta();
    aberto = sim;
    pintar();
  }

  // The units sent leave the lines they were sent from; a line emptied meanwhile and filled
  // again is a new line and keeps what it holds, as does what was added on top.
  function tirar(enviados) {
    for (const e of enviados) {
      if (itens.includes(e.linha)) e.linha.qtd -= e.qtd;
    }
    itens = itens.filter((i) => i.qtd > 0);
  }

  // The site takes at most this much after "?" (the opener refuses more).
  const MAX_CONSULTA = 600;
  const GRANDE_DEMAIS = 'O carrinho ficou grande demais para o site. Tire alguns itens e finalize de novo.';
  const consultaDe = (lista) => 'carrinho=' + lista.map((i) => i.codigo + '.' + i.qtd).join(',');

  // The notice of an address to type shows the cart as it is: a cart changed since is told
  // again with its own address, and one emptied, too big for the site or sent since takes it away.
  function avisoDoCarrinho() {
    if (avisoDoSite && !avisoDoSite.aberto) {
      avisoDoSite = null;
      avisado = null;
    }
    return avisoDoSite;
  }
  function fecharAviso() {
    const h = avisoDoSite;
    avisoDoSite = null;
    avisado = null;
    if (h) h.fechar();
  }
  function seguirAviso() {
    const h = avisoDoCarrinho();
    if (!h) return;
    const consulta = consultaDe(itens);
    const agora = itens.length && consulta.length <= MAX_CONSULTA ? '/loja?' + consulta : null;
    if (agora === avisado) return;
    if (!agora) {
      fecharAviso();
      return;
    }
    h.mudar(h.texto.slice(0, -avisado.length) + agora, { longeDe: $('#carrinho-pilula') });
    avisado = agora;
  }

  function finalizar() {
    daConta();
    if (!itens.length || finalizando) return;
    const enviados = itens.map((i) => ({ linha: i, qtd: i.qtd }));
    const consulta = consultaDe(itens);
    if (consulta.length > MAX_CONSULTA) {
      abrir(false);
      window.QUORVEL_APP.aviso(GRANDE_DEMAIS);
      return;
    }
    const caminho = '/loja?' + consulta;
    const n = contagem();
    const texto = n + (n === 1 ? ' item' : ' itens') + ' · R$ ' + paraReais(total()) +
      '. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.';
    finalizando = true;
    abrir(false);
    // Not opened: the hub may tell the address to type, in a notice the cart then keeps up to date.
    const avisou = (h) => {
      avisoDoSite = h;
      avisado = caminho;
    };
    const aberto = aoFinalizar ? aoFinalizar(caminho, { avisado: avisou }) : false;
    Promise.resolve(aberto).catch(() => false).then((abriu) => {
      finalizando = false;
      if (abriu === true) {
        fecharAviso();
        tirar(enviados);
        window.QUORVEL_APP.aviso(texto);
      }
      pintar();
    });
  }

  // tela: the store tab holding the cart's markup; fim(caminho, {avisado}) opens the site and
  // resolves true once it did, or hands avisado the notice of the address to type.
  function montar(t, fim) {
    tela = t;
    aoFinalizar = fim;
    $('#carrinho-pilula').addEventListener('click', () => abrir(!aberto));
    $('#carrinho-veu').addEventListener('click', () => abrir(false));
    $('#carrinho-fechar').addEventListener('click', () => abrir(false));
    $('#carrinho-finalizar').addEventListener('click', finalizar);
    $('#carrinho-esvaziar').addEventListener('click', limpar);
    // Escape closes the open panel, as its "✕" does; the key is taken so nothing else closes too.
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || !aberto || e.defaultPrevented || !$('#carrinho-painel').getClientRects().length) return;
      e.preventDefault();
      abrir(false);
    });
    // Each time the application stage shows: the cart of another account goes.
    window.QUORVEL_APP.aoEntrarNaConta(daConta);
    $('#carrinho-lista').addEventListener('click', (e) => {
      const b = e.target instanceof Element ? e.target.closest('button[data-passo]') : null;
      if (!b) return;
      mudar(b.closest('.car-item').dataset.codigo, Number(b.dataset.passo));
    });
    pintar();
  }

  window.QUORVEL_CARRINHO = {
    montar,
    adicionar,
    conferir,
    limpar,
    total,
    contagem,
    paraReais,
    get itens() { return itens.map((i) => ({ ...i })); },
  };
})();
