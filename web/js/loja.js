// Store showcase: the four categories, the plans with their packages and comparison table,
// credits, boosters and extras. Prices, names and codes come from the catalogue when there is
// one; the rest of the showcase is carried here. Every text from the catalogue is escaped
// before it joins the markup.
(function () {
  'use strict';

  const esc = (t) => window.QUORVEL.esc(t);
  const CODIGO = /^[a-z0-9_]{1,40}$/;

  const categorias = [
    { id: 'vips', titulo: 'VIPs', icone: 'escudo', pagina: '/loja/vips', catalogo: 'vip',
      descricao: 'Kit diário, tag no chat e vantagens no servidor.', imagem: 'assets/cat-vips.png' },
    { id: 'creditos', titulo: 'Créditos', icone: 'moeda', pagina: '/loja/creditos', catalogo: 'creditos',
      descricao: 'A moeda da rede para capas, asas e itens.', imagem: 'assets/cat-creditos.png' },
    { id: 'boosters', titulo: 'Boosters', icone: 'frasco', pagina: '/loja/boosters', catalogo: 'booster',
      descricao: 'XP, moedas e sorte em dobro por um tempo.', imagem: 'assets/cat-boosters.png' },
    { id: 'extras', titulo: 'Extras', icone: 'estrela', pagina: '/loja/extras', catalogo: 'extra',
      descricao: 'Tags, cores e mimos que chegam em breve.', imagem: 'assets/cat-extras.png' },
  ];

  const ICONES = {
    escudo: '<path d="M8 1.8l5 2v4c0 3.2-2.2 5.4-5 6.4-2.8-1-5-3.2-5-6.4v-4z" fill="none" stroke="currentColor" ' +
        'stroke-width="1.6" stroke-linejoin="round"/>',
    moeda: '<circle cx="8" cy="8" r="5.8" fill="none" stroke="currentColor" stroke-width="1.6"/><path d="M8 5v6M6.4 ' +
        '6.4h2.4a1.2 1.2 0 0 1 0 2.4H7.2a1.2 1.2 0 0 0 0 2.4h2.4" fill="none" stroke="currentColor" ' +
        'stroke-width="1.3" stroke-linecap="round"/>',
    frasco: '<path d="M6 2h4M6.6 2v4L3 12.6A1 1 0 0 0 3.9 14h8.2a1 1 0 0 0 .9-1.4L9.4 6V2" fill="none" ' +
        'stroke="currentColor" stroke-width="1.6" stroke-linejoin="round"/>',
    estrela: '<path d="M8 1.8l1.9 3.9 4.2.6-3 3 .7 4.2L8 11.5l-3.8 2 .7-4.2-3-3 4.2-.6z" fill="none" ' +
        'stroke="currentColor" stroke-width="1.5" stroke-linejoin="round"/>',
  };
  const icone = (nome) => `<svg viewBox="0 0 16 16" aria-hidden="true">${ICONES[nome] || ''}</svg>`;

  // ---- the shop's content ----

  const PLANOS = [
    { id: 'esmeralda', codigo: 'vip_esmeralda', nome: 'VIP Esmeralda', cor: '#15803D',
        imagem: 'assets/plano-esmeralda.png',
      resumo: 'O começo: tag verde, kit diário e fila preferencial.', comando: '/kit esmeralda',
      ativacao: ['Tag [Esmeralda] no chat', 'Fila preferencial ao entrar', '2 homes extras'],
      kit: ['Espada de ferro (Afiação II)', '16 maçãs douradas', '32 flechas'] },
    { id: 'safira', codigo: 'vip_safira', nome: 'VIP Safira', cor: '#1E6FD9', imagem: 'assets/plano-safira.png',
      resumo: 'Mais kit, mais homes e o /craft em qualquer lugar.', comando: '/kit safira',
      ativacao: ['Tag [Safira] no chat', '/craft em qualquer lugar', '4 homes extras', '500 créditos de boas-vindas'],
      kit: ['Espada de diamante (Afiação II)', 'Armadura de ferro (Proteção II)', '32 maçãs douradas'] },
    { id: 'ametista', codigo: 'vip_ametista', nome: 'VIP Ametista', cor: '#7A3BC4', imagem: 'assets/plano-ametista.png',
      resumo: 'O mais escolhido: kit de diamante e /reparar diário.', comando: '/kit ametista',
      ativacao: ['Tag [Ametista] no chat', '/reparar uma vez por dia', '6 homes extras',
          '1.200 créditos de boas-vindas'],
      kit: ['Armadura de diamante (Proteção II)', 'Espada de diamante (Afiação III)', '64 maçãs douradas',
          '2 poções de força'] },
    { id: 'topazio', codigo: 'vip_topazio', nome: 'VIP Topázio', cor: '#B8860B', corNome: '#8A6612',
        imagem: 'assets/plano-topazio.png',
      resumo: 'Kit completo, /voar no lobby e cor no nick.', comando: '/kit topazio',
      ativacao: ['Tag [Topázio] no chat', 'Nick colorido', '/voar no lobby', '10 homes extras',
          '2.500 créditos de boas-vindas'],
      kit: ['Armadura de diamante (Proteção III)', 'Espada de diamante (Afiação IV)', 'Arco (Força III)',
          '2 maçãs encantadas'] },
    { id: 'turquesa', codigo: 'vip_turquesa', nome: 'VIP Turquesa', cor: '#0F766E', imagem: 'assets/plano-turquesa.png',
      resumo: 'O plano especial: tudo do Topázio e vantagens só dele.', comando: '/kit turquesa',
      ativacao: ['Tag [Turquesa] animada no chat', 'Tudo do VIP Topázio', '5.000 créditos de boas-vindas'],
      kit: ['Armadura de diamante (Proteção IV)', 'Espada de diamante (Afiação V)', '4 maçãs encantadas',
          'Pérolas do fim'],
      beneficios: ['Capa exclusiva', 'Entrada em servidor cheio', 'Sala de eventos da equipe',
          'Nick em destaque no /top', 'Suporte com prioridade'] },
  ];
  const RECOMENDADO = 'ametista';

  const COMO_FUNCIONA = [
    ['30 dias corridos', 'O plano vale 30 dias a partir da compra, jogando ou não.'],
    ['Chega sozinho', 'Pago no site, o VIP entra na conta em poucos minutos, até com o jogo aberto.'],
    ['Kit a cada 24 h', 'Digite o comando do kit no jogo: ele volta a ficar disponível um dia depois.'],
    ['Troque quando quiser', 'Comprar um plano maior soma os dias que faltavam do plano atual.'],
  ];

  // [perk, cells for the five plans]: text, true (a check) or null (—).
  const COMPARACAO = [
    ['Tag no chat', ['Esmeralda', 'Safira', 'Ametista', 'Topázio', 'Turquesa']],
    ['Fila preferencial', [true, true, true, true, true]],
    ['Homes extras', ['2', '4', '6', '10', '15']],
    ['Créditos de boas-vindas', [null, '500', '1.200', '2.500', '5.000']],
    ['Kit diário', [true, true, true, true, true]],
    ['Maçãs douradas no kit', ['16', '32', '64', '64', '64']],
    ['Maçãs encantadas no kit', [null, null, null, '2', '4']],
    ['Armadura no kit', [null, 'Ferro', 'Diamante', 'Diamante', 'Diamante']],
    ['Proteção da armadura', [null, 'II', 'II', 'III', 'IV']],
    ['Espada no kit', ['Ferro', 'Diamante', 'Diamante', 'Diamante', 'Diamante']],
    ['Afiação da espada', ['II', 'II', 'III', 'IV', 'V']],
    ['Arco no kit', [null, null, null, true, true]],
    ['Poções no kit', [null, null, '2', '4', '6']],
    ['/craft', [null, true, true, true, true]],
    ['/reparar diário', [null, null, true, true, true]],
    ['/voar no lobby', [null, null, null, true, true]],
    ['/chapeu', [null, null, true, true, true]],
    ['/lixeira', [null, true, true, true, true]],
    ['/enderchest', [null, null, true, true, true]],
    ['Nick colorido', [null, null, null, true, true]],
    ['Tag animada', [null, null, null, null, true]],
    ['Capa exclusiva', [null, null, null, null, true]],
    ['Entrar com servidor cheio', [null, null, null, null, true]],
    ['Sala de eventos da equipe', [null, null, null, null, true]],
    ['Destaque no /top', [null, null, null, null, true]],
    ['Suporte com prioridade', [null, null, null, null, true]],
    ['Desconto em boosters', [null, '5%', '10%', '15%', '20%']],
    ['Baús de clã', ['1', '1', '2', '3', '4']],
    ['Limite de leilões', ['3', '5', '8', '12', '20']],
    ['Espera do /tpa', ['20 s', '15 s', '10 s', '5 s', '3 s']],
    ['Mensagens no chat global', ['A cada 5 s', 'A cada 4 s', 'A cada 3 s', 'A cada 2 s', 'A cada 1 s']],
    ['Kits de evento', [null, null, true, true, true]],
    ['Partículas no lobby', [null, null, null, true, true]],
    ['Pets no lobby', [null, null, null, true, true]],
    ['Cargo no Discord', [true, true, true, true, true]],
  ];

  // Credits: the number ending the product code picks the art.
  const ARTE_CREDITOS = [[500, 1], [1200, 2], [2500, 3], [5000, 4], [10000, 5], [25000, 6]];
  const DESCRICAO_CREDITOS = 'Créditos caem na conta na hora e não vencem.';
  const CREDITOS_RESERVA = [
    { nome: '500 créditos', de: 690, por: 490, qtd: 500 },
    { nome: '1.200 créditos', de: 1390, por: 990, qtd: 1200 },
    { nome: '2.500 créditos', de: 2790, por: 1990, qtd: 2500 },
    { nome: '5.000 créditos', de: 5390, por: 3790, qtd: 5000 },
    { nome: '10.000 créditos', de: 9990, por: 6990, qtd: 10000 },
    { nome: '25.000 créditos', de: 24990, por: 17490, qtd: 25000 },
  ];

  const BOOSTERS = [
    { codigo: 'booster_xp_1h', nome: 'XP em dobro · 1 h', frase: 'Todo XP de luta e de missão vale dois.', de: 499,
        por: 349, imagem: 'assets/booster-1.png' },
    { codigo: 'booster_xp_24h', nome: 'XP em dobro · 24 h', frase: 'Um dia inteiro subindo de rank mais rápido.',
        de: 1999, por: 1399, imagem: 'assets/booster-2.png' },
    { codigo: 'booster_moedas_1h', nome: 'Moedas em dobro · 1 h',
        frase: 'Dobra as moedas de cada abate e cada vitória.', de: 499, por: 349, imagem: 'assets/booster-3.png' },
    { codigo: 'booster_moedas_24h', nome: 'Moedas em dobro · 24 h', frase: 'Moedas em dobro do começo ao fim do dia.',
        de: 1999, por: 1399, imagem: 'assets/booster-4.png' },
    { codigo: 'booster_sorte_1h', nome: 'Sorte na mina · 1 h', frase: 'Mais minérios raros em cada bloco quebrado.',
        de: 699, por: 489, imagem: 'assets/booster-5.png' },
    { codigo: 'booster_rede_1h', nome: 'Booster da rede · 1 h',
        frase: 'XP em dobro para todo mundo online, com seu nome no chat.', de: 1499, por: 1049,
        imagem: 'assets/booster-6.png' },
  ];

  const EXTRAS = [
    { nome: 'Tag personalizada', frase: 'Escreva a sua própria tag no chat.', imagem: 'assets/extra-1.png' },
    { nome: 'Cor no nick', frase: 'Escolha a cor do seu nick no tab e no chat.', imagem: 'assets/extra-2.png' },
    { nome: 'Pet companheiro', frase: 'Um bichinho que te segue pelo lobby.', imagem: 'assets/extra-3.png' },
    { nome: 'Rastro de partículas', frase: 'Deixe um rastro por onde passa no lobby.', imagem: 'assets/extra-4.png' },
    { nome: 'Troca de nick', frase: 'Mude o nick da conta mantendo tudo o que é seu.', imagem: 'assets/extra-5.png' },
    { nome: 'Baú extra', frase: 'Mais 27 espaços no seu baú pessoal.', imagem: 'assets/extra-6.png' },
  ];

  const BANNER = {
    extras: 'Os extras entram à venda quando o jogo puder entregar cada um sozinho, e até lá eles aparecem aqui ' +
        'como Em breve.',
    sem: 'Sem conexão com a loja: os preços podem estar desatualizados. A compra é sempre no site, com PIX ou cartão.',
    fechada: 'A loja do site ainda não está recebendo pagamentos. A compra é no site, com PIX ou cartão.',
    aberta: 'Monte o carrinho aqui e clique em Finalizar no site: a loja abre no navegador com tudo já no carrinho, ' +
        'e o pagamento é com PIX ou cartão.',
  };
  const NOTA_PLANOS = 'Os planos não renovam sozinhos: quando acabar, é só comprar de novo. Dúvidas sobre ' +
      'pagamento, abra um ticket no Suporte.';

  // ---- the catalogue ----

  let catalogo = null;  // {aberta, mapa: Map(code -> product), lista}
  let planoSelecionado = RECOMENDADO;

  function usarCatalogo(r) {
    if (!r || r.ok !== true || !Array.isArray(r.produtos)) return false;
    const mapa = new Map();
    const lista = [];
    for (const p of r.produtos) {
      if (!p || typeof p.produto !== 'string' || !(typeof p.centavos === 'number' && p.centavos > 0)) continue;
      mapa.set(p.produto, p);
      lista.push(p);
    }
    catalogo = { aberta: r.aberta === true, mapa, lista };
    return true;
  }
  const temCatalogo = () => catalogo !== null;
  const produto = (codigo) => (catalogo && catalogo.mapa.get(codigo)) || null;
  const categoria = (id) => categorias.find((c) => c.id === id) || null;
  const nomeDe = (id) => (categoria(id) ? categoria(id).titulo : '');
  const pagina = (id) => (categoria(id) ? categoria(id).pagina : '/loja');
  const reais = (c) => 'R$ ' + window.QUORVEL_CARRINHO.paraReais(c);

  // ---- markup ----

  function montarGrade() {
    return categorias.map((c) =>
      `<button type="button" class="loja-cat-cartao" data-categoria="${c.id}">` +
        `<span class="lcc-arte"><img src="${c.imagem}" alt="" draggable="false"></span>` +
        `<span class="lcc-topo"><span class="lcc-icone">${icone(c.icone)}</span><b>${esc(c.titulo)}</b></span>` +
        `<span class="lcc-texto">${esc(c.descricao)}</span><span class="lcc-pe">Ver →</span></button>`).join('');
  }

  // The purchase button of a product: into the cart when the catalogue has it, else the site.
  function botaoCompra(codigo, nomeReserva, imagem, idCategoria, classe) {
    const p = produto(codigo);
    if (p && CODIGO.test(p.produto)) {
      return `<button type="button" class="btn peq ${classe || ''}" data-acao="adicionar" ` +
          `data-codigo="${esc(p.produto)}" ` +
        `data-nome="${esc(p.nome)}" data-centavos="${p.centavos}" data-icone="${esc(imagem || '')}">+ Adicionar ao ` +
            `carrinho</button>`;
    }
    return `<button type="button" class="btn peq fio ${classe || ''}" data-acao="site" ` +
        `data-pagina="${esc(pagina(idCategoria))}">Comprar no site ↗</button>`;
  }

  const precoDoPlano = (plano) => {
    const p = produto(plano.codigo);
    return p ? reais(p.centavos) : 'Preço em breve';
  };

  function listaDe(titulo, itens) {
    if (!itens || !itens.length) return '';
    return `<div class="pac-lista"><h4>${esc(titulo)}</h4>` +
        `<ul>${itens.map((i) => `<li>${esc(i)}</li>`).join('')}</ul></div>`;
  }

  function pacoteDe(plano) {
    const p = typeof plano === 'string' ? PLANOS.find((x) => x.id === plano) : plano;
    if (!p) return '';
    return `<section class="loja-pacote" data-plano="${p.id}" style="--cor-plano:${p.cor}">` +
      `<div class="pac-topo"><img src="${p.imagem}" alt="" draggable="false"><div class="pac-nome"><h3 ` +
          `style="color:${p.corNome || p.cor}">${esc(p.nome)}</h3>` +
      `<code class="pac-comando">${esc(p.comando)}</code></div>` +
      `<span class="pac-preco">${esc(precoDoPlano(p))}</span>${botaoCompra(p.codigo, p.nome, p.imagem, 'vips')}</div>` +
      `<div class="pac-listas">${listaDe('Na ativação', p.ativacao)}${listaDe('Benefícios', p.beneficios)}` +
      `${listaDe('Kit diário, a cada 24 h', p.kit)}</div></section>`;
  }

  function cartaoPlano(p) {
    const rec = p.id === RECOMENDADO;
    return `<button type="button" class="loja-plano${rec ? ' recomendado' : ''}" data-plano="${p.id}" ` +
      `aria-pressed="${p.id === planoSelecionado}" style="--cor-plano:${p.cor}">` +
      (rec ? '<span class="pilula-rec">Recomendado</span>' : '') +
      `<img src="${p.imagem}" alt="" draggable="false"><b class="lp-nome" ` +
          `style="color:${p.corNome || p.cor}">${esc(p.nome)}</b>` +
      `<span class="lp-resumo">${esc(p.resumo)}</span><span class="lp-preco">${esc(precoDoPlano(p))}</span>` +
      `<span class="lp-ver">Ver o pacote →</span></button>`;
  }

  function cartaoLargo(p) {
    return `<button type="button" class="loja-plano largo" data-plano="${p.id}" ` +
        `aria-pressed="${p.id === planoSelecionado}" ` +
      `style="--cor-plano:${p.cor}"><img src="${p.imagem}" alt="" draggable="false">` +
      `<span class="lpl-texto"><b class="lp-nome" style="color:${p.cor}">${esc(p.nome)}</b><span ` +
          `class="lp-resumo">${esc(p.resumo)}</span>` +
      `<span class="lpl-marcas">${p.beneficios.map((b) => `<i>${esc(b)}</i>`).join('')}</span></span>` +
      `<span class="lp-preco">${esc(precoDoPlano(p))}</span><span class="lp-ver">Ver o pacote →</span></button>`;
  }

  function celula(v) {
    if (v === true) return '<td class="sim" aria-label="sim">✓</td>';
    if (v === null || v === undefined || v === '') return '<td class="nao">—</td>';
    return `<td>${esc(v)}</td>`;
  }

  function conteudoVips() {
    const selecionado = PLANOS.find((p) => p.id === planoSelecionado) || PLANOS[2];
    return `<div class="loja-planos">${PLANOS.slice(0, 4).map(cartaoPlano).join('')}</div>` +
      cartaoLargo(PLANOS[4]) +
      `<div id="loja-pacote">${pacoteDe(selecionado)}</div>` +
      `<h3 class="loja-secao">Como funciona</h3><div class="loja-como">` +
      COMO_FUNCIONA.map(([t, f]) => `<div><b>${esc(t)}</b><p>${esc(f)}</p></div>`).join('') + '</div>' +
      `<h3 class="loja-secao">O que cada plano dá</h3><div class="loja-tabela"><table><thead><tr><th>Vantagem</th>` +
      PLANOS.map((p) => `<th style="color:${p.corNome || p.cor}">${esc(p.nome.replace('VIP ', ''))}</th>`).join('') +
      `</tr></thead>` +
          `<tbody>${COMPARACAO.map(([nome, cels]) =>
            `<tr><th>${esc(nome)}</th>${cels.map(celula).join('')}</tr>`).join('')}` +
      `</tbody></table></div><p class="loja-nota">${esc(NOTA_PLANOS)}</p>`;
  }

  function cartaoItem({ nome, frase, imagem, preco, botao, selo }) {
    return `<article class="loja-item">` +
      `<div class="li-arte">${imagem ? `<img src="${esc(imagem)}" alt="" draggable="false">`
        : '<span class="sem-imagem">sem imagem</span>'}` +
      `${selo ? `<span class="li-selo">${selo}</span>` : ''}</div>` +
      `<b class="li-nome">${esc(nome)}</b><p class="li-frase">${esc(frase || '')}</p>` +
      `<div class="li-preco">${preco || ''}</div>${botao}</article>`;
  }

  function arteDeCreditos(codigo) {
    const m = /(\d+)$/.exec(codigo || '');
    const n = m ? Number(m[1]) : 0;
    let k = 1;
    for (const [qtd, arte] of ARTE_CREDITOS) if (n >= qtd) k = arte;
    return `assets/creditos-${k}.png`;
  }

  function conteudoCreditos() {
    let cartoes;
    if (catalogo) {
      cartoes = catalogo.lista.filter((p) => p.categoria === 'creditos').map((p) => {
        const imagem = arteDeCreditos(p.produto);
        return cartaoItem({ nome: p.nome, frase: DESCRICAO_CREDITOS, imagem, preco: `<b>${esc(reais(p.centavos))}</b>`,
          botao: botaoCompra(p.produto, p.nome, imagem, 'creditos') });
      });
    } else {
      cartoes = CREDITOS_RESERVA.map((c) => cartaoItem({ nome: c.nome, frase: DESCRICAO_CREDITOS,
        imagem: arteDeCreditos(String(c.qtd)), preco: `<s>${reais(c.de)}</s><b>${reais(c.por)}</b>`,
        botao: botaoCompra('', c.nome, '', 'creditos') }));
    }
    if (!cartoes.length) return '<p class="loja-vazia">Os pacotes de créditos voltam em breve.</p>';
    return `<div class="loja-itens">${cartoes.join('')}</div>`;
  }

  function conteudoBoosters() {
    return `<div class="loja-itens">${BOOSTERS.map((b) => {
      if (!catalogo) {
        return cartaoItem({ ...b, preco: `<s>${reais(b.de)}</s><b>${reais(b.por)}</b>`, selo: '-30%',
          botao: botaoCompra('', b.nome, b.imagem, 'boosters') });
      }
      const p = produto(b.codigo);
      if (!p) {
        return cartaoItem({
          ...b, preco: '', botao: '<button type="button" class="btn peq fio" disabled>Indisponível</button>',
        });
      }
      // The card's own name: only the price comes from the catalogue.
      return cartaoItem({
        ...b, preco: `<b>${esc(reais(p.centavos))}</b>`, botao: botaoCompra(b.codigo, p.nome, b.imagem, 'boosters'),
      });
    }).join('')}</div>`;
  }

  function conteudoExtras() {
    return `<div class="loja-itens">${EXTRAS.map((x) => cartaoItem({ ...x, preco: '',
      botao: '<button type="button" class="btn peq fio" disabled>Em breve</button>' })).join('')}</div>`;
  }

  function banner(id) {
    if (id === 'extras') return BANNER.extras;
    if (!catalogo) return BANNER.sem;
    return catalogo.aberta ? BANNER.aberta : BANNER.fechada;
  }

  const CONTEUDOS = { vips: conteudoVips, creditos: conteudoCreditos, boosters: conteudoBoosters,
      extras: conteudoExtras };

  function conteudoCategoria(id) {
    const f = CONTEUDOS[id];
    if (!f) return '';
    return `<p class="loja-banner">${esc(banner(id))}</p>` + f();
  }

  window.QUORVEL_LOJA = {
    categorias,
    planos: PLANOS,
    montarGrade,
    conteudoCategoria,
    pacoteDe,
    usarCatalogo,
    temCatalogo,
    produto,
    nomeDe,
    pagina,
    get planoSelecionado() { return planoSelecionado; },
    escolherPlano(id) { if (PLANOS.some((p) => p.id === id)) planoSelecionado = id; },
    planoInicial() { planoSelecionado = RECOMENDADO; },
  };
})();
