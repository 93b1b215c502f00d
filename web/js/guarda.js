// Wardrobe, texture-pack, profiles and screenshots panels of the Modules screen.
(function () {
  'use strict';

  const app = () => window.QUORVEL_APP;
  const chamar = (comando, args) => app().chamar(comando, args);
  const aviso = (texto) => app().aviso(texto);
  const $ = (id) => document.getElementById(id);

  // The Modules screen's settings reload; absent until that screen is built.
  function recarregarConfig() {
    const a = app();
    if (a && typeof a.recarregarConfig === 'function') a.recarregarConfig();
  }

  const { el, botao } = window.QUORVEL;

  const objeto = (v) => (v && typeof v === 'object' && !Array.isArray(v) ? v : {});

  // ---- option profiles ----

  const MAX_PERFIS = 10;

  const LIGADOS = ['desfoque', 'luz_dinamica', 'ceu', 'agua_limpa', 'itens_deitados', 'grama', 'cor', 'folhas',
    'capa_fisica', 'mipmap', 'nomes', 'sem_nevoa', 'animacoes', 'vinheta', 'contorno', 'combo', 'alcance',
    'contador_itens', 'avisos', 'sombras', 'anim_agua', 'anim_lava', 'anim_fogo', 'anim_portal'];
  const DESLIGADOS = ['sem_chuva', 'particulas', 'sem_particulas', 'mira', 'fps_suave', 'lagometro', 'itens_rapidos'];

  const modulos = (ids, valor) => Object.fromEntries(ids.map((id) => ['modulo.' + id, valor]));

  // Every built-in profile lays its changes over all of these, so switching profiles leaves
  // nothing of the previous one behind and each can be recognised in the file.
  const BASE_PERFIL = Object.freeze({
    ...modulos(LIGADOS, '1'),
    ...modulos(DESLIGADOS, '0'),
    'video.antialias': '4',
    'video.anisotropico': '0',
    'cor.intensidade': '1',
    'particulas.tamanho': '2',
    'npcs.distancia': '32',
    'hologramas.distancia': '48',
    'entidades.distancia': '64',
    'blocos.distancia': '48',
    'nomes.distancia': '0',
  });

  function pronto(nome, desc, chips, mudancas, [fancyGraphics, viewDistance, ao, clouds, particles]) {
    return Object.freeze({
      nome, desc, chips,
      valores: Object.freeze({ ...BASE_PERFIL, ...mudancas }),
      opcoes: Object.freeze({ fancyGraphics, viewDistance, ao, clouds, particles }),
    });
  }

  const PERFIS = Object.freeze([
    pronto('Recomendado', 'O equilíbrio para a maioria dos PCs: visual caprichado, FPS alto e o spawn inteiro na tela.',
      ['Antialiasing 4x', 'Luz e céu', 'Equilibrado'], {}, ['true', '1', '2', 'true', '0']),
    pronto('Bonito', 'Tudo no máximo: antialiasing 8x, cores fortes, filtro no chão de longe e tudo visível mais longe.',
      ['Antialiasing 8x', 'Distância longe', 'Cores fortes'], {
        'video.antialias': '8', 'video.anisotropico': '4', 'cor.intensidade': '2', 'modulo.particulas': '1',
        'npcs.distancia': '64', 'hologramas.distancia': '64', 'entidades.distancia': '96', 'blocos.distancia': '64',
      }, ['true', '0', '2', 'true', '0']),
    pronto('PvP', 'Tela limpa para lutar: sem chuva, folhas e sombras, mira própria, partículas menores e FPS no máximo.',
      ['Mira e combo', 'Sem chuva', 'Partículas 75%'], {
        ...modulos(['desfoque', 'luz_dinamica', 'ceu', 'folhas', 'capa_fisica', 'sombras'], '0'),
        ...modulos(['sem_chuva', 'mira', 'particulas', 'itens_rapidos'], '1'),
        'particulas.tamanho': '1', 'video.antialias': '2', 'npcs.distancia': '24', 'hologramas.distancia': '32',
      }, ['false', '1', '1', 'false', '1']),
    pronto('PC fraco', 'O mais leve possível: sem efeitos nem animações, gráficos rápidos e NPCs só de perto.',
      ['Sem efeitos', 'Gráficos rápidos', 'NPCs de perto'], {
        ...modulos(['desfoque', 'luz_dinamica', 'ceu', 'agua_limpa', 'itens_deitados', 'grama', 'cor', 'folhas',
          'capa_fisica', 'mipmap', 'sombras', 'anim_agua', 'anim_lava', 'anim_fogo', 'anim_portal'], '0'),
        ...modulos(['sem_chuva', 'sem_particulas', 'itens_rapidos'], '1'),
        'video.antialias': '0', 'npcs.distancia': '16', 'hologramas.distancia': '24', 'entidades.distancia': '32',
        'blocos.distancia': '24',
      }, ['false', '1', '0', 'false', '2']),
    pronto('Clássico', 'O Minecraft como ele é: sem os efeitos de visual do QuorvelCliente, só o HUD e as melhorias de FPS.',
      ['Visual original', 'HUD ligado'], {
        ...modulos(['desfoque', 'luz_dinamica', 'ceu', 'agua_limpa', 'itens_deitados', 'grama', 'cor', 'folhas',
          'capa_fisica', 'mipmap', 'nomes', 'sem_nevoa', 'vinheta', 'contorno'], '0'),
        'video.antialias': '0',
      }, ['true', '1', '1', 'true', '0']),
  ]);

  const blocos = (...ns) => ns.map((n) => [String(n), n + ' blocos']);
  const DESEMPENHO = Object.freeze([
    { chave: 'npcs.distancia', nome: 'NPCs', padrao: '32', opcoes: [...blocos(16, 24, 32, 48, 64), ['0', 'Sem limite']],
      dica: 'NPCs do servidor (loja, banco, missões, hall). É o que mais pesa no spawn.' },
    { chave: 'hologramas.distancia', nome: 'Textos flutuantes', padrao: '48', opcoes: blocos(16, 24, 32, 48, 64),
      dica: 'Hologramas e os textos em cima dos NPCs.' },
    { chave: 'entidades.distancia', nome: 'Mobs e itens', padrao: '64',
      opcoes: [...blocos(16, 24, 32, 48, 64, 96), ['0', 'Sem limite']], dica: 'Jogadores sempre aparecem.' },
    { chave: 'blocos.distancia', nome: 'Baús e placas', padrao: '48',
      opcoes: [...blocos(16, 24, 32, 48, 64, 96), ['0', 'Sem limite']],
      dica: 'Baús, placas, cabeças e outros blocos especiais.' },
    { chave: 'nomes.distancia', nome: 'Nomes', padrao: '0', opcoes: [...blocos(8, 16, 24, 32, 48), ['0', 'Padrão (64)']],
      dica: 'O nome em cima de jogadores e mobs.' },
    { chave: 'video.anisotropico', nome: 'Filtro anisotrópico', padrao: '0',
      opcoes: [['0', 'Desligado'], ['2', '2x'], ['4', '4x'], ['8', '8x'], ['16', '16x']],
      dica: 'Chão longe mais nítido visto de lado. Precisa da Textura nítida de longe. Vale ao reabrir o jogo.' },
  ]);

  const SUFIXO_PENDENTE = ' Os módulos já trocaram; distância e gráficos entram quando o jogo abrir de novo.';
  const TXT_SEM_PERFIS = 'Nenhum perfil seu ainda. Deixe o jogo do seu jeito (aqui ou no Shift direito dentro do jogo) ' +
    'e clique em “Salvar o atual como perfil”.';

  let meus = [];
  let atual = null;
  // Only the newest montarPerfis paints; an older reply arriving late is dropped.
  let vezPerfis = 0;

  function combina(p) {
    if (!atual) return false;
    const valores = Object.entries(objeto(p.valores));
    const agora = objeto(atual.valores);
    return valores.length > 0 && valores.every(([k, v]) => Object.hasOwn(agora, k) && agora[k] === v);
  }

  async function montarPerfis() {
    const vez = ++vezPerfis;
    let falha = null;
    const pedir = (comando) => chamar(comando).catch((e) => { falha = falha || e; return null; });
    const [a, m] = await Promise.all([pedir('perfil_atual'), pedir('ler_perfis')]);
    if (vez !== vezPerfis) return;
    atual = a && typeof a === 'object' ? { nome: a.nome || '', valores: objeto(a.valores), opcoes: objeto(a.opcoes) }
      : { nome: '', valores: {}, opcoes: {} };
    meus = Array.isArray(m) ? m : [];
    pintarPerfis();
    pintarDesempenho();
    if (falha) aviso(falha);
  }

  function cartaoPerfil(p, proprio) {
    const emUso = combina(p);
    const c = el('div', 'cartao-perfil' + (emUso ? ' ativo' : ''));
    c.append(el('h3', 'cp-nome', p.nome));
    c.append(el('p', 'cp-desc', proprio ? Object.keys(objeto(p.valores)).length + ' ajustes salvos por você.' : p.desc));
    if (!proprio) {
      const chips = el('div', 'cp-chips');
      for (const t of p.chips) chips.append(el('span', 'cp-chip', t));
      c.append(chips);
    }
    const acoes = el('div', 'cp-acoes');
    acoes.append(botao(emUso ? 'btn fio peq' : 'btn preto peq', emUso ? 'Em uso' : 'Usar', () => aplicar(p)));
    if (proprio) acoes.append(botao('btn fio peq', 'Apagar', () => apagarPerfil(p)));
    c.append(acoes);
    return c;
  }

  function pintarPerfis() {
    const prontos = $('grade-perfis');
    const seus = $('meus-perfis');
    if (!prontos || !seus) return;
    prontos.replaceChildren(...PERFIS.map((p) => cartaoPerfil(p, false)));
    if (meus.length) seus.replaceChildren(...meus.map((p) => cartaoPerfil(p, true)));
    else seus.replaceChildren(el('div', 'vazio-lista', TXT_SEM_PERFIS));
    const pronto = PERFIS.filter(combina).pop();
    const emUso = pronto || meus.find(combina);
    $('perfil-ativo').textContent = emUso ? 'Em uso: ' + emUso.nome : '';
  }

  async function aplicar(p) {
    const perfil = { nome: p.nome, valores: objeto(p.valores), opcoes: objeto(p.opcoes) };
    let r;
    try {
      r = await chamar('aplicar_perfil', { perfil });
    } catch (e) {
      aviso(e);
      return;
    }
    recarregarConfig();
    const pendente = r === false && Object.keys(perfil.opcoes).length > 0;
    aviso('Perfil “' + p.nome + '” aplicado.' + (pendente ? SUFIXO_PENDENTE : ''));
    montarPerfis();
  }

  async function apagarPerfil(p) {
    meus = meus.filter((x) => x !== p);
    try {
      const r = await chamar('salvar_perfis', { perfis: meus });
      meus = Array.isArray(r) ? r : [];
      pintarPerfis();
    } catch {
      // Nothing to tell: the card stays until the panel opens again.
    }
  }

  function salvarPerfil() {
    for (const f of document.querySelectorAll('.linha-nome')) f.remove();
    const form = el('form', 'linha-nome');
    form.noValidate = true;
    const campo = el('input', 'ctrl-campo');
    campo.type = 'text';
    campo.maxLength = 24;
    campo.placeholder = 'Nome do perfil';
    campo.spellcheck = false;
    const salvar = el('button', 'btn preto peq', 'Salvar');
    salvar.type = 'submit';
    form.append(campo, salvar, botao('btn fio peq', 'Cancelar', () => form.remove()));
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      gravarPerfil(form, campo);
    });
    $('btn-salvar-perfil').parentElement.append(form);
    campo.focus();
  }

  async function gravarPerfil(form, campo) {
    const nome = campo.value.trim();
    if (!nome) {
      campo.focus();
      return;
    }
    if (meus.length >= MAX_PERFIS) {
      aviso('Já tem 10 perfis. Apague um antes.');
      return;
    }
    try {
      const a = objeto(await chamar('perfil_atual'));
      const chave = nome.toLowerCase();
      const lista = [{ nome, valores: objeto(a.valores), opcoes: objeto(a.opcoes) },
        ...meus.filter((x) => String(x.nome).toLowerCase() !== chave)];
      const r = await chamar('salvar_perfis', { perfis: lista });
      meus = Array.isArray(r) ? r : [];
    } catch (e) {
      aviso(e);
      return;
    }
    form.remove();
    montarPerfis();
    aviso('Perfil “' + nome + '” salvo.');
  }

  function pintarDesempenho() {
    const bloco = $('desempenho-opcoes');
    if (!bloco) return;
    const valores = objeto(atual && atual.valores);
    bloco.replaceChildren(...DESEMPENHO.map((d) => {
      const linha = el('label', 'linha-desempenho');
      linha.title = d.dica;
      const sel = el('select', 'ctrl-campo');
      for (const [v, t] of d.opcoes) sel.append(new Option(t, v));
      const quero = Object.hasOwn(valores, d.chave) ? valores[d.chave] : d.padrao;
      sel.selectedIndex = Math.max(0, d.opcoes.findIndex(([v]) => v === quero));
      let antes = sel.value;
      sel.addEventListener('change', async () => {
        const v = sel.value;
        const texto = sel.options[sel.selectedIndex].text;
        try {
          await chamar('aplicar_perfil', { perfil: { nome: 'Desempenho', valores: { [d.chave]: v }, opcoes: {} } });
        } catch (e) {
          // The select goes back to what the file still holds.
          sel.value = antes;
          aviso(e);
          return;
        }
        antes = v;
        recarregarConfig();
        if (atual) atual.valores[d.chave] = v;
        pintarPerfis();
        aviso(d.nome + ': ' + texto + '.');
      });
      linha.append(el('span', 'ld-nome', d.nome), sel);
      return linha;
    }));
  }

  let perfisLigados = false;
  function ligarPerfis() {
    if (perfisLigados) return;
    perfisLigados = true;
    $('btn-salvar-perfil').addEventListener('click', salvarPerfil);
  }

  // ---- screenshots ----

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

  function escFechaLupa(e) {
    if (e.key === 'Escape') fecharLupa();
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
    if (typeof window.ClipboardItem === 'function' && navigator.clipboard && typeof navigator.clipboard.write === 'function') {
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

  // ---- wardrobe: capes, wings, wearing and saved looks ----

  const MAX_VISUAIS = 12;
  const LIMITE_SKIN_VISUAL = 20000;
  const TIPO_CAPA = 0;
  const TIPO_ASAS = 1;

  const item = (id, tipo, nome, tr, como, extra) => Object.freeze({ id, tipo, nome, tr, como, ...extra });
  const CATALOGO_ITENS = Object.freeze([
    item('capa-fundador', TIPO_CAPA, 'Capa do Fundador', 'FUNDADOR', 'só para os fundadores do Quorvel.', { so: 'fundador' }),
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
    [TIPO_CAPA]: { chave: 'capa', grade: 'grade-capas', conta: 'n-capas', nenhum: 'Nenhuma capa', tag: 'CAPA', sem: 'Sem capa',
      desc: 'Capa. Clique em Vestir para usar no servidor.', faltando: 'sem capa' },
    [TIPO_ASAS]: { chave: 'asas', grade: 'grade-asas', conta: 'n-asas', nenhum: 'Sem asas', tag: 'ASAS', sem: 'Sem asas',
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
      if (b instanceof ArrayBuffer && b.byteLength > 8) return URL.createObjectURL(new Blob([b], { type: 'image/png' }));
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
    const [capa, asas] = await Promise.all([gr.sel.capa ? imagemItem(gr.sel.capa) : null, gr.sel.asas ? imagemItem(gr.sel.asas) : null]);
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
      d.append(el('span', 'ls-nome', i.nome), el('span', 'ls-tag', gr.g[t.chave] === i.id ? 'VESTINDO' : i.tr || t.tag));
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
    else if (linha && !linha.livre) desc = 'Bloqueada: ' + (linha.como || 'ainda não é sua') + ' Dá para provar aqui, mas não para vestir.';
    else desc = t.desc;
    $('gr-desc').textContent = desc;
    vestirProvador();
    if (id && provador()) provador().costas();
  }

  function trocarAbaGR(aba) {
    gr.aba = aba;
    for (const b of document.querySelectorAll('#gr-abas [data-aba]')) b.setAttribute('aria-selected', b.dataset.aba === aba ? 'true' : 'false');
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
        skinUrl ? skinsDoApp().bytes(skinUrl).then((b) => chamar('salvar_skin', { png: Array.from(new Uint8Array(b)) })) : null,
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
    form.addEventListener('submit', async (e) => {
      e.preventDefault();
      const nome = campo.value.trim();
      if (!nome) {
        campo.focus();
        return;
      }
      form.remove();
      if (gr.visuais.length >= MAX_VISUAIS) {
        aviso('Já tem 12 visuais salvos. Apague um antes.');
        return;
      }
      let skinDados = gr.skinUrl ? await skinsDoApp().dataUrl(gr.skinUrl) : '';
      if (skinDados.length > LIMITE_SKIN_VISUAL) skinDados = '';
      const chave = nome.toLowerCase();
      const lista = [{ nome, skin: skinDados, capa: gr.sel.capa, asas: gr.sel.asas },
        ...gr.visuais.filter((v) => String(v.nome).toLowerCase() !== chave)];
      try {
        await gravarVisuais(lista);
      } catch (err) {
        aviso(typeof err === 'string' ? err : String((err && err.message) || err));
        return;
      }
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
      a.selecionarSkin(linha || { id: 'visual-' + v.nome, nome: v.nome, tr: 'SALVA', url: v.skin, desc: 'Skin do visual “' + v.nome + '”.' });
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
        (v.capa ? nomeDoItem(v.capa, TIPO_CAPA) : 'sem capa') + ' · ' + (v.asas ? nomeDoItem(v.asas, TIPO_ASAS) : 'sem asas')));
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
    for (const b of document.querySelectorAll('#gr-abas [data-aba]')) b.addEventListener('click', () => trocarAbaGR(b.dataset.aba));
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

  // ---- texture packs ----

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
    const b = $('btn-importar-textura');
    b.disabled = true;
    b.textContent = 'Importando…';
    try {
      const r = objeto(await enviarPacote(arquivo.name, await arquivo.arrayBuffer()));
      aviso(r.origem === '1.5' ? aspas(r.nome) + ' importado.'
        : aspas(r.nome) + ' convertido de ' + r.origem + ': ' + r.porcento + '% dos blocos e itens. Clique em Usar.');
      montarTexturas();
    } catch (e) {
      aviso(e);
    } finally {
      b.disabled = false;
      b.textContent = 'Importar pacote';
    }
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

  // ---- panels ----

  // What opening each panel builds; the wardrobe ("skins") and texture-pack ("texturas")
  // panels add their entries here when they are built.
  const AO_ABRIR = { perfis: () => { ligarPerfis(); return montarPerfis(); }, prints: montarPrints };
  AO_ABRIR.skins = abrirGuardaRoupa;

  // Called by the Modules screen whenever one of its panels opens ("escolha" is the grid).
  function abriu(painel) {
    if (painel !== 'prints') soltarUrls();
    if (painel === 'texturas') return montarTexturas(); else soltarIcones();
    const montar = AO_ABRIR[painel];
    return montar ? montar() : undefined;
  }

  ligarTexturas();
  window.QUORVEL_GR = { abriu };
  Object.assign(window.QUORVEL_GR, guardaRoupa);
})();
