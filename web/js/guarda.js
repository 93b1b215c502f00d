// The option profiles panel of the Modules screen, and the opening of every panel (the
// screenshots, texture-pack and wardrobe panels are scripts of their own).
(function () {
  'use strict';

  const app = () => window.QUORVEL_APP;
  const { $, el, botao, chamar, aviso, objeto } = window.QUORVEL;

  // The Modules screen's settings reload; absent until that screen is built.
  function recarregarConfig() {
    const a = app();
    if (a && typeof a.recarregarConfig === 'function') a.recarregarConfig();
  }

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
    pronto('Bonito',
        'Tudo no máximo: antialiasing 8x, cores fortes, filtro no chão de longe e tudo visível mais longe.',
      ['Antialiasing 8x', 'Distância longe', 'Cores fortes'], {
        'video.antialias': '8', 'video.anisotropico': '4', 'cor.intensidade': '2', 'modulo.particulas': '1',
        'npcs.distancia': '64', 'hologramas.distancia': '64', 'entidades.distancia': '96', 'blocos.distancia': '64',
      }, ['true', '0', '2', 'true', '0']),
    pronto('PvP',
        'Tela limpa para lutar: sem chuva, folhas e sombras, mira própria, partículas menores e FPS no máximo.',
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
    pronto('Clássico',
        'O Minecraft como ele é: sem os efeitos de visual do QuorvelCliente, só o HUD e as melhorias de FPS.',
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
    { chave: 'nomes.distancia', nome: 'Nomes', padrao: '0',
        opcoes: [...blocos(8, 16, 24, 32, 48), ['0', 'Padrão (64)']],
      dica: 'O nome em cima de jogadores e mobs.' },
    { chave: 'video.anisotropico', nome: 'Filtro anisotrópico', padrao: '0',
      opcoes: [['0', 'Desligado'], ['2', '2x'], ['4', '4x'], ['8', '8x'], ['16', '16x']],
      dica: 'Chão longe mais nítido visto de lado. Precisa da Textura nítida de longe. Vale ao reabrir o jogo.' },
  ]);

  const SUFIXO_PENDENTE = ' Os módulos já trocaram; distância e gráficos entram quando o jogo abrir de novo.';
  const TXT_SEM_PERFIS = 'Nenhum perfil seu ainda. Deixe o jogo do seu jeito (aqui ou no Shift direito dentro do ' +
      'jogo) ' +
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
    c.append(el('p', 'cp-desc', proprio ? Object.keys(objeto(p.valores)).length + ' ajustes salvos por você.'
        : p.desc));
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

  // ---- panels ----

  // What opening each panel builds; the texture-pack panel ("texturas") is built at every
  // opening and lets its icons go when another panel opens.
  const { QUORVEL_PRINTS: prints, QUORVEL_TEXTURAS: texturas } = window;
  const { abrir: abrirGuardaRoupa, ...guardaRoupa } = window.QUORVEL_GUARDA_ROUPA;
  const AO_ABRIR = { perfis: () => { ligarPerfis(); return montarPerfis(); }, prints: prints.montar };
  AO_ABRIR.skins = abrirGuardaRoupa;

  // Called by the Modules screen whenever one of its panels opens ("escolha" is the grid).
  function abriu(painel) {
    if (painel !== 'prints') prints.soltar();
    if (painel === 'texturas') return texturas.montar(); else texturas.soltar();
    const montar = AO_ABRIR[painel];
    return montar ? montar() : undefined;
  }

  window.QUORVEL_GR = { abriu };
  Object.assign(window.QUORVEL_GR, guardaRoupa);
})();
