// The texture-pack panel of the Modules screen, opened through the panels' script (guarda.js).
(function () {
  'use strict';

  const { $, el, botao, chamar, aviso, objeto } = window.QUORVEL;

  const MAX_PACOTE = 400 * 1024 * 1024;
  const ICONE_PADRAO = 'assets/icone-textura.svg';
  const PADRAO = Object.freeze({ padrao: true, arquivo: '', nome: 'Padrão do jogo', descricao: 'As texturas normais do Minecraft 1.5.2.' });
  const TXT_SEM_PACOTES = 'Nenhum pacote ainda. Clique em “Importar pacote” e escolha o .zip que você baixou (de qualquer versão).';
  const TXT_COLOCADO = 'Esse pacote foi colocado direto na pasta e precisa ser convertido para a 1.5.2.';

  // `icones` maps a pack's file name to its icon's object address; they are released when the
  // panel leaves, and `geracao` changes then so a reply that lands later is released too.
  const tx = { lista: { ativo: '', pacotes: [] }, icones: new Map(), apagando: null, geracao: 0 };
  let vezTexturas = 0;

  const aspas = (nome) => '“' + nome + '”';

  function tamanhoMb(bytes) {
    const n = Number(bytes) || 0;
    if (n >= 1048576) return (n / 1048576).toFixed(1).replace('.', ',') + ' MB';
    return Math.max(1, Math.round(n / 1024)) + ' KB';
  }

  function soltarIcones() {
    tx.geracao++;
    for (const url of tx.icones.values()) URL.revokeObjectURL(url);
    tx.icones.clear();
  }

  async function iconeTextura(img, p) {
    if (!p.tem_icone) {
      img.src = ICONE_PADRAO;
      return;
    }
    const guardado = tx.icones.get(p.arquivo);
    if (guardado) {
      img.src = guardado;
      return;
    }
    const geracao = tx.geracao;
    let bytes = null;
    try {
      bytes = await chamar('icone_textura', { arquivo: p.arquivo });
    } catch {
      bytes = null;
    }
    if (!bytes || bytes.byteLength <= 8) {
      img.src = ICONE_PADRAO;
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    if (geracao !== tx.geracao) {
      URL.revokeObjectURL(url);
      return;
    }
    // Two cards of one pack asking at once keep the first address.
    const antes = tx.icones.get(p.arquivo);
    if (antes) URL.revokeObjectURL(url);
    else tx.icones.set(p.arquivo, url);
    img.src = antes || url;
  }

  function chipsDe(p) {
    if (p.padrao) return ['Original da 1.5.2'];
    const chips = [];
    if (p.resolucao) chips.push(p.resolucao + 'x');
    if (p.origem === '1.5') chips.push('Feito para 1.5');
    else if (p.origem && !p.precisa_converter) chips.push('Convertido de ' + p.origem);
    else if (p.origem) chips.push('Da ' + p.origem);
    if (!p.precisa_converter && !p.problema && p.porcento) chips.push(p.porcento + '% dos blocos e itens');
    chips.push(tamanhoMb(p.tamanho));
    return chips;
  }

  async function converterTextura(b, p) {
    b.disabled = true;
    b.textContent = 'Convertendo…';
    let r;
    try {
      r = objeto(await chamar('converter_textura', { arquivo: p.arquivo }));
    } catch (e) {
      b.disabled = false;
      b.textContent = 'Converter';
      aviso(e);
      return;
    }
    aviso(aspas(r.nome) + ' convertido: ' + r.porcento + '% dos blocos e itens.');
    montarTexturas();
  }

  async function usarTextura(p) {
    let r;
    try {
      r = await chamar('usar_textura', { arquivo: p.padrao ? '' : p.arquivo });
    } catch (e) {
      aviso(e);
      return;
    }
    const sujeito = p.padrao ? 'Texturas originais' : aspas(p.nome);
    aviso(sujeito + (r === true ? ' vai valer quando você abrir o jogo.' : ' entra no jogo em alguns segundos.'));
    montarTexturas();
  }

  async function apagarTextura(b, p) {
    if (tx.apagando !== p.arquivo) {
      tx.apagando = p.arquivo;
      b.textContent = 'Confirmar?';
      return;
    }
    tx.apagando = null;
    try {
      await chamar('apagar_textura', { arquivo: p.arquivo });
    } catch (e) {
      aviso(e);
      return;
    }
    aviso(aspas(p.nome) + ' apagado.');
    montarTexturas();
  }

  function cartaoTextura(p, ativo) {
    const c = el('div', 'cartao-textura' + (ativo ? ' ativo' : ''));
    c.dataset.arquivo = p.arquivo;
    const img = el('img', 'icone');
    img.alt = '';
    img.draggable = false;
    if (p.padrao) img.src = ICONE_PADRAO;
    else iconeTextura(img, p);
    const textos = el('div', 'textos');
    textos.append(el('div', 'nome', p.nome));
    if (p.descricao) textos.append(el('div', 'descricao', p.descricao));
    const chips = el('div', 'chips');
    for (const t of chipsDe(p)) chips.append(el('span', 'chip-gr', t));
    c.append(img, textos, chips);
    if (p.problema) c.append(el('div', 'problema', p.problema));
    else if (p.precisa_converter) c.append(el('div', 'problema', TXT_COLOCADO));
    const acoes = el('div', 'acoes');
    if (p.precisa_converter && !p.problema) {
      acoes.append(botao('btn preto peq', 'Converter', (e) => converterTextura(e.currentTarget, p)));
    } else if (!p.problema) {
      const b = botao(ativo ? 'btn fio peq' : 'btn preto peq', ativo ? 'Em uso' : 'Usar', () => usarTextura(p));
      b.disabled = ativo;
      acoes.append(b);
    }
    if (!p.padrao) {
      const b = botao('btn fio peq apagar', tx.apagando === p.arquivo ? 'Confirmar?' : 'Apagar', (e) => apagarTextura(e.currentTarget, p));
      acoes.append(b);
    }
    c.append(acoes);
    return c;
  }

  async function montarTexturas() {
    const vez = ++vezTexturas;
    let r;
    try {
      r = await chamar('listar_texturas');
    } catch (e) {
      if (vez === vezTexturas) aviso(e);
      return;
    }
    if (vez !== vezTexturas) return;
    const o = objeto(r);
    tx.lista = { ativo: typeof o.ativo === 'string' ? o.ativo : '', pacotes: Array.isArray(o.pacotes) ? o.pacotes : [] };
    const grade = $('grade-texturas');
    const pacotes = tx.lista.pacotes.map(objeto);
    grade.replaceChildren(cartaoTextura(PADRAO, tx.lista.ativo === ''),
      ...pacotes.map((p) => cartaoTextura(p, p.arquivo === tx.lista.ativo)));
    if (!pacotes.length) grade.append(el('div', 'vazio', TXT_SEM_PACOTES));
    $('conta-texturas').textContent = pacotes.length === 1 ? '1 pacote' : pacotes.length + ' pacotes';
  }

  // The pack goes as the raw request body, through the shell's invoke itself: a JSON array
  // of 400 MB of numbers would not fit.
  function enviarPacote(nome, bytes) {
    const casca = window.__CASCA__;
    if (!casca) return Promise.reject('sem ponte com o launcher');
    return casca.invocar('importar_textura', {}, { cabecalhos: { 'x-nome': encodeURIComponent(nome) }, corpo: bytes });
  }

  // One import at a time, each holding its whole pack: packs dropped or chosen meanwhile wait
  // here, as files not yet read, and go one after another.
  const fila = [];
  let importando = false;

  function pintarImportar() {
    const b = $('btn-importar-textura');
    b.disabled = importando;
    b.textContent = !importando ? 'Importar pacote' : fila.length ? 'Importando… (' + fila.length + ' na fila)' : 'Importando…';
  }

  async function importarUm(arquivo) {
    try {
      const r = objeto(await enviarPacote(arquivo.name, await arquivo.arrayBuffer()));
      aviso(r.origem === '1.5' ? aspas(r.nome) + ' importado.'
        : aspas(r.nome) + ' convertido de ' + r.origem + ': ' + r.porcento + '% dos blocos e itens. Clique em Usar.');
      montarTexturas();
    } catch (e) {
      aviso(e);
    }
  }

  async function importarTextura(arquivo) {
    if (!arquivo) return;
    if (!/\.zip$/i.test(arquivo.name)) {
      aviso('O pacote precisa ser um arquivo .zip.');
      return;
    }
    if (arquivo.size > MAX_PACOTE) {
      aviso('O pacote passa de 400 MB.');
      return;
    }
    fila.push(arquivo);
    if (importando) {
      pintarImportar();
      return;
    }
    importando = true;
    while (fila.length) {
      const proximo = fila.shift();
      pintarImportar();
      await importarUm(proximo);
    }
    importando = false;
    pintarImportar();
  }

  function ligarTexturas() {
    const painel = document.querySelector('[data-mod="texturas"]');
    const entrada = $('arq-textura');
    const zona = $('soltar-textura');
    if (!painel || !entrada || !zona) return;
    const escolher = () => entrada.click();
    $('btn-importar-textura').addEventListener('click', escolher);
    zona.addEventListener('click', (e) => { e.preventDefault(); escolher(); });
    entrada.addEventListener('change', () => {
      const arquivo = entrada.files && entrada.files[0];
      entrada.value = '';
      importarTextura(arquivo);
    });
    for (const tipo of ['dragenter', 'dragover']) {
      painel.addEventListener(tipo, (e) => { e.preventDefault(); zona.classList.add('sobre'); });
    }
    painel.addEventListener('dragleave', (e) => { e.preventDefault(); zona.classList.remove('sobre'); });
    painel.addEventListener('drop', (e) => {
      e.preventDefault();
      zona.classList.remove('sobre');
      const arquivos = e.dataTransfer && e.dataTransfer.files;
      importarTextura(arquivos && arquivos[0]);
    });
    $('btn-pasta-texturas').addEventListener('click', () => { chamar('abrir_texturas').catch(aviso); });
  }

  ligarTexturas();

  window.QUORVEL_TEXTURAS = { montar: montarTexturas, soltar: soltarIcones };
})();
