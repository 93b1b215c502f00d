// Skin catalogue, unlock rules, the import check, skin bytes and the 2-D head renderer.
(function () {
  'use strict';

  const MAX_SKINS = 12;
  const NOME_SKIN_MAX = 24;
  const LIMITE_PNG = 12 * 1024;

  const NIVEL_VIP = Object.freeze({ ESMERALDA: 1, SAFIRA: 2, AMETISTA: 3, TOPAZIO: 4 });
  const CARGOS_TUDO = Object.freeze(['dono', 'admin', 'administrador', 'desenvolvedor', 'dev']);

  const linha = (id, nome, tr, desc, extra) => Object.freeze({ id, nome, tr, desc, url: 'assets/skins/' + id + '.png',
      catalogo: true, ...extra });

  const CATALOGO = Object.freeze([
    linha('padrao', 'Padrão', 'INICIAL', 'A skin de entrada do Quorvel.'),
    linha('fundador', 'Corvo Fundador', 'FUNDADOR', 'O manto negro de quem abriu o servidor.',
      { so: 'fundador', como: 'só para os fundadores do Quorvel.' }),
    linha('campeao-sky', 'Campeão do Sky', 'SKYWARS', 'Armadura de quem caiu por último das ilhas.',
      { como: 'vença uma temporada de SkyWars.' }),
    linha('guardiao-inverno', 'Guardião do Inverno', 'EVENTO', 'Casaco de gelo do evento de fim de ano.',
      { como: 'saiu no evento de inverno.' }),
    linha('cavaleiro-rubro', 'Cavaleiro Rubro', 'LOJA', 'Placas vermelhas e elmo fechado.',
      { como: 'compre na Loja do site.' }),
    linha('sombra', 'Sombra', 'LOJA', 'Capuz e faixa de ninja para o PvP.',
      { como: 'compre na Loja do site.' }),
    linha('veterano', 'Veterano', 'RANK XV', 'Cicatrizes de quem subiu quinze ranks.',
      { marca: 15, como: 'chegue ao rank XV.' }),
    linha('safira', 'Lâmina Safira', 'SAFIRA', 'Azul de quem apoia o servidor.',
      { vip: 'SAFIRA', como: 'plano Safira ou maior.' }),
    linha('mago-ametista', 'Mago Ametista', 'AMETISTA', 'Túnica roxa com runas que brilham.',
      { vip: 'AMETISTA', como: 'plano Ametista ou maior.' }),
    linha('arqueira-ametista', 'Arqueira Ametista', 'AMETISTA', 'Capuz roxo e aljava nas costas.',
      { vip: 'AMETISTA', como: 'plano Ametista ou maior.' }),
    linha('rei-topazio', 'Rei Topázio', 'TOPÁZIO', 'Coroa e manto dourados.',
      { vip: 'TOPAZIO', como: 'plano Topázio.' }),
  ]);

  const nivel = (v) => NIVEL_VIP[String(v || '').toUpperCase()] || 0;
  const jogadorDe = (j) => (j && typeof j === 'object' ? j : {});

  function visivel(skin, jogador) {
    return !(skin && skin.so === 'fundador') || jogadorDe(jogador).fundador === true;
  }

  // First rule that applies wins; the order matters (a founders-only row ignores staff roles).
  function liberada(skin, jogador, itens) {
    if (!skin) return false;
    if (!skin.catalogo || skin.tr === 'INICIAL') return true;
    if (skin.so === 'fundador') return visivel(skin, jogador);
    const j = jogadorDe(jogador);
    if (CARGOS_TUDO.includes(String(j.cargo || '').toLowerCase())) return true;
    if ((Array.isArray(itens) ? itens : []).some((i) => i && i.tipo === 2 && i.id === 'skin_' + skin.id)) return true;
    if (skin.vip && nivel(j.vip) >= nivel(skin.vip)) return true;
    if (skin.marca && Number(j.rank_numero) >= skin.marca) return true;
    return false;
  }

  // ---- images and bytes ----

  // Loaded images by address, shared with the fitting room and filled by the import check.
  const imagens = new Map();
  // Bytes behind blob addresses made by the page.
  const bytesDeBlob = new Map();

  function carregarImagem(url) {
    let p = imagens.get(url);
    if (p) return p;
    p = new Promise((ok, falha) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => falha('não consegui ler a skin: ' + url);
      img.src = url;
    });
    imagens.set(url, p);
    // A failed load may be tried again later.
    p.catch(() => { if (imagens.get(url) === p) imagens.delete(url); });
    return p;
  }

  function guardarBytes(url, bytes) {
    bytesDeBlob.set(url, bytes instanceof ArrayBuffer ? bytes : new Uint8Array(bytes).buffer);
  }

  function blobDeBytes(bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    guardarBytes(url, bytes);
    return url;
  }

  // An address the page no longer uses: its bytes and loaded image go with it.
  function soltar(url) {
    URL.revokeObjectURL(url);
    bytesDeBlob.delete(url);
    imagens.delete(url);
  }

  const PREFIXO_DADOS = 'data:image/png;base64,';

  async function bytes(url) {
    if (!url) throw new Error('sem skin');
    if (bytesDeBlob.has(url)) return bytesDeBlob.get(url);
    if (url.startsWith(PREFIXO_DADOS)) {
      const bin = atob(url.slice(PREFIXO_DADOS.length));
      const b = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; i++) b[i] = bin.charCodeAt(i);
      return b.buffer;
    }
    const r = await fetch(url);
    if (!r.ok) throw new Error('não consegui ler a skin: ' + url);
    return r.arrayBuffer();
  }

  function base64(buf) {
    const b = new Uint8Array(buf);
    let s = '';
    for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    return btoa(s);
  }

  // Built-in paths and data addresses stay as they are; a blob address becomes its bytes.
  async function dataUrl(url) {
    if (!url) return '';
    if (url.startsWith('assets/skins/') || url.startsWith(PREFIXO_DADOS)) return url;
    try {
      return PREFIXO_DADOS + base64(await bytes(url));
    } catch {
      return '';
    }
  }

  // ---- import check ----

  const letras = (t) => Array.from(String(t));

  async function importar(arquivo) {
    if (!arquivo) throw 'nenhum arquivo escolhido';
    if (arquivo.type !== 'image/png') throw 'A skin precisa ser um PNG.';
    if (arquivo.size > LIMITE_PNG) throw 'PNG grande demais (máximo 12 KB). Skin de verdade tem alguns KB.';
    const dados = await arquivo.arrayBuffer();
    const url = blobDeBytes(dados);
    let img;
    try {
      img = await carregarImagem(url);
    } catch {
      soltar(url);
      throw 'Não consegui abrir esse PNG.';
    }
    const largura = img.naturalWidth, altura = img.naturalHeight;
    if (largura !== 64 || (altura !== 32 && altura !== 64)) {
      soltar(url);
      throw 'Tamanho ' + largura + 'x' + altura + ' não serve. Skin é 64x32 (clássica) ou 64x64.';
    }
    return { url, largura, altura, moderna: altura === largura,
        nome: String(arquivo.name || '').replace(/\.png$/i, ''), bytes: dados };
  }

  // ---- head ----

  async function desenhar(tela, url, modo, altura) {
    const img = await carregarImagem(url);
    if (modo !== 'cabeca') return;
    const escala = Math.max(1, Math.floor(altura / 8));
    const r = window.devicePixelRatio || 1;
    const lado = 8 * escala;
    const px = Math.round(lado * r);
    if (tela.width !== px) tela.width = px;
    if (tela.height !== px) tela.height = px;
    tela.style.width = lado + 'px';
    tela.style.height = lado + 'px';
    const ctx = tela.getContext('2d');
    ctx.setTransform(r, 0, 0, r, 0, 0);
    ctx.imageSmoothingEnabled = false;
    ctx.clearRect(0, 0, lado, lado);
    const k = img.naturalWidth / 64;
    ctx.drawImage(img, 8 * k, 8 * k, 8 * k, 8 * k, 0, 0, lado, lado);
    ctx.drawImage(img, 40 * k, 8 * k, 8 * k, 8 * k, 0, 0, lado, lado);
  }

  window.QUORVEL_SKINS = {
    MAX_SKINS, NOME_SKIN_MAX, NIVEL_VIP,
    catalogo: CATALOGO,
    cargosTudo: CARGOS_TUDO,
    visivel, liberada, importar,
    bytes, dataUrl, guardarBytes, blobDeBytes, soltar, carregarImagem, desenhar,
    letras,
  };
})();
