// The texture-pack panel of the Modules screen, opened through the panels' script (guarda.js).
(function () {
  'use strict';

  const { $, el, botao, chamar, aviso, objeto, textoDeRejeicao } = window.QUORVEL;

  const MAX_PACOTE = 400 * 1024 * 1024;
  const ICONE_PADRAO = 'assets/icone-textura.svg';
  const PADRAO = Object.freeze({ padrao: true, arquivo: '', nome: 'Padrão do jogo',
      descricao: 'As texturas normais do Minecraft 1.5.2.' });
  const TXT_SEM_PACOTES = 'Nenhum pacote ainda. Clique em “Importar pacote” e escolha o .zip que você baixou (de ' +
      'qualquer versão).';
  const TXT_COLOCADO = 'Esse pacote foi colocado direto na pasta e precisa ser convertido para a 1.5.2.';

  // `icones` maps a pack's file name to its icon's object address; they are released when the
  // panel leaves, and `geracao` changes then so a reply that lands later is released too.
  // `apagando`: the pack whose "Confirmar?" is on screen, on button `armado`; `apagandoDesde`:
  // when it was armed. A second click counts only once "Confirmar?" has been on screen for a
  // moment, so a double click cannot delete at once; it lapses as the ticket's "Fechar" does.
  const tx = { lista: { ativo: '', pacotes: [] }, icones: new Map(), apagando: null, armado: null, apagandoDesde: 0,
    lapso: 0, geracao: 0 };
  const PAUSA_DA_CONFIRMACAO = 500;
  const LAPSO_DA_CONFIRMACAO = 3500;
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

  function desarmarApagar() {
    clearTimeout(tx.lapso);
    tx.lapso = 0;
    if (tx.armado) tx.armado.textContent = 'Apagar';
    tx.armado = null;
    tx.apagando = null;
  }

  async function apagarTextura(e, p) {
    // The later presses of a double click land on whatever the grid moved under the pointer
    // meanwhile: they neither arm nor confirm.
    if (e.detail > 1) return;
    const b = e.currentTarget;
    if (tx.apagando !== p.arquivo || tx.armado !== b) {
      desarmarApagar();
      tx.apagando = p.arquivo;
      tx.armado = b;
      tx.apagandoDesde = Date.now();
      tx.lapso = setTimeout(desarmarApagar, LAPSO_DA_CONFIRMACAO);
      b.textContent = 'Confirmar?';
      return;
    }
    if (Date.now() - tx.apagandoDesde < PAUSA_DA_CONFIRMACAO) return;
    desarmarApagar();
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
      acoes.append(botao('btn fio peq apagar', 'Apagar', (e) => apagarTextura(e, p)));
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
    tx.lista = { ativo: typeof o.ativo === 'string' ? o.ativo : '',
        pacotes: Array.isArray(o.pacotes) ? o.pacotes : [] };
    const grade = $('grade-texturas');
    const pacotes = tx.lista.pacotes.map(objeto);
    // A new grid puts other cards where the armed one was: nothing stays armed.
    desarmarApagar();
    grade.replaceChildren(cartaoTextura(PADRAO, tx.lista.ativo === ''),
      ...pacotes.map((p) => cartaoTextura(p, p.arquivo === tx.lista.ativo)));
    if (!pacotes.length) grade.append(el('div', 'vazio', TXT_SEM_PACOTES));
    $('conta-texturas').textContent = pacotes.length === 1 ? '1 pacote' : pacotes.length + ' pacotes';
  }

  // The pack goes as the raw request body: a JSON array of 400 MB of numbers would not fit.
  function enviarPacote(nome, bytes) {
    return chamar('importar_textura', {}, { cabecalhos: { 'x-nome': encodeURIComponent(nome) }, corpo: bytes });
  }

  // One import at a time, each holding its whole pack: packs dropped or chosen meanwhile wait
  // here, as files not yet read, and go one after another.
  const fila = [];
  let importando = false;
  // The packs of this run of the queue that did not go in, each {nome, motivo}: a run of more
  // than one pack ends with one notice that names them, once the last result had its time, so
  // a refusal in the middle is not lost under the next pack's notice.
  let recusas = [];
  let naRodada = 0;
  let resumoTimer = 0;

  function pintarImportar() {
    const b = $('btn-importar-textura');
    b.disabled = importando;
    b.textContent = !importando ? 'Importar pacote' : fila.length ? 'Importando… (' + fila.length + ' na fila)'
        : 'Importando…';
  }

  function recusar(nome, motivo, calado) {
    recusas.push({ nome, motivo });
    if (!calado) aviso(motivo);
  }

  function resumo() {
    const itens = recusas.map((r) => aspas(r.nome) + ': ' + r.motivo);
    return (recusas.length === 1 ? 'Não entrou ' : 'Não entraram ' + recusas.length + ' pacotes: ') + itens.join(' ');
  }

  // A new run before the summary showed takes its refusals along.
  function fecharRodada(semEspera) {
    if (!recusas.length || naRodada < 2) {
      recusas = [];
      naRodada = 0;
      return;
    }
    const mostrar = () => {
      resumoTimer = 0;
      window.QUORVEL_APP.aviso(resumo(), { fixo: true });
      recusas = [];
      naRodada = 0;
    };
    if (semEspera) mostrar();
    else resumoTimer = setTimeout(mostrar, window.QUORVEL_APP.avisoMs);
  }

  async function importarUm(arquivo) {
    let bytes;
    try {
      bytes = await arquivo.arrayBuffer();
    } catch {
      // Gone or moved since it was chosen: the browser's own text would be in English.
      recusar(arquivo.name, 'Não consegui ler o pacote ' + aspas(arquivo.name)
          + '. Confira se ele ainda está na pasta e tente de novo.');
      return;
    }
    try {
      const r = objeto(await enviarPacote(arquivo.name, bytes));
      aviso(r.origem === '1.5' ? aspas(r.nome) + ' importado.'
        : aspas(r.nome) + ' convertido de ' + r.origem + ': ' + r.porcento + '% dos blocos e itens. Clique em Usar.');
      montarTexturas();
    } catch (e) {
      recusar(arquivo.name, textoDeRejeicao(e));
    }
  }

  // Refused at once (no call) when it is not a .zip or passes 400 MB; `calado` leaves the
  // notice to the run's summary (several packs dropped together).
  function conferirPacote(arquivo, calado) {
    if (!/\.zip$/i.test(arquivo.name)) recusar(arquivo.name, 'O pacote precisa ser um arquivo .zip.', calado);
    else if (arquivo.size > MAX_PACOTE) recusar(arquivo.name, 'O pacote passa de 400 MB.', calado);
    else return true;
    return false;
  }

  async function importarTexturas(arquivos) {
    const lista = [...arquivos].filter(Boolean);
    if (!lista.length) return;
    clearTimeout(resumoTimer);
    resumoTimer = 0;
    naRodada += lista.length;
    const calado = lista.length > 1 || importando;
    for (const arquivo of lista) if (conferirPacote(arquivo, calado)) fila.push(arquivo);
    if (importando) {
      pintarImportar();
      return;
    }
    if (!fila.length) {
      fecharRodada(true);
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
    fecharRodada();
  }

  const importarTextura = (arquivo) => importarTexturas([arquivo]);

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
      // Every pack dropped goes into the queue, not only the first.
      importarTexturas((e.dataTransfer && e.dataTransfer.files) || []);
    });
    $('btn-pasta-texturas').addEventListener('click', () => { chamar('abrir_texturas').catch(aviso); });
  }

  ligarTexturas();

  window.QUORVEL_TEXTURAS = { montar: montarTexturas, soltar: soltarIcones };
})();
