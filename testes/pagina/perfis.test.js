// The profiles panel through the real dispatcher: the five built-in profiles and what marks one
// in use, the apply notices, the save-as form, deleting, and the Desempenho block.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

// The built-in profiles as the agent must receive them: all 40 settings of the base, each
// profile's changes over it, and its five game options.
const mods = (lista, v) => Object.fromEntries(lista.split(' ').map((m) => ['modulo.' + m, v]));
const BASE = {
  ...mods('desfoque luz_dinamica ceu agua_limpa itens_deitados grama cor folhas capa_fisica mipmap nomes sem_nevoa ' +
    'animacoes vinheta contorno combo alcance contador_itens avisos sombras anim_agua anim_lava anim_fogo anim_portal',
        '1'),
  ...mods('sem_chuva particulas sem_particulas mira fps_suave lagometro itens_rapidos', '0'),
  'video.antialias': '4', 'video.anisotropico': '0', 'cor.intensidade': '1', 'particulas.tamanho': '2',
  'npcs.distancia': '32', 'hologramas.distancia': '48', 'entidades.distancia': '64', 'blocos.distancia': '48',
      'nomes.distancia': '0',
};
const opcoes = (fancyGraphics, viewDistance, ao, clouds, particles) =>
    ({ ao, clouds, fancyGraphics, particles, viewDistance });
const PRONTOS = [
  { nome: 'Recomendado', mudancas: {}, opcoes: opcoes('true', '1', '2', 'true', '0') },
  { nome: 'Bonito', mudancas: { 'video.antialias': '8', 'video.anisotropico': '4', 'cor.intensidade': '2',
      'modulo.particulas': '1',
    'npcs.distancia': '64', 'hologramas.distancia': '64', 'entidades.distancia': '96', 'blocos.distancia': '64' },
  opcoes: opcoes('true', '0', '2', 'true', '0') },
  { nome: 'PvP', mudancas: { ...mods('desfoque luz_dinamica ceu folhas capa_fisica sombras', '0'),
    ...mods('sem_chuva mira particulas itens_rapidos', '1'), 'particulas.tamanho': '1', 'video.antialias': '2',
    'npcs.distancia': '24', 'hologramas.distancia': '32' }, opcoes: opcoes('false', '1', '1', 'false', '1') },
  { nome: 'PC fraco',
      mudancas: { ...mods('desfoque luz_dinamica ceu agua_limpa itens_deitados grama cor folhas capa_fisica ' +
    'mipmap sombras anim_agua anim_lava anim_fogo anim_portal', '0'),
        ...mods('sem_chuva sem_particulas itens_rapidos', '1'),
    'video.antialias': '0', 'npcs.distancia': '16', 'hologramas.distancia': '24', 'entidades.distancia': '32',
        'blocos.distancia': '24' },
  opcoes: opcoes('false', '1', '0', 'false', '2') },
  { nome: 'Clássico',
      mudancas: { ...mods('desfoque luz_dinamica ceu agua_limpa itens_deitados grama cor folhas capa_fisica ' +
    'mipmap nomes sem_nevoa vinheta contorno', '0'), 'video.antialias': '0' },
        opcoes: opcoes('true', '1', '1', 'true', '0') },
].map((p) => ({ ...p, valores: { ...BASE, ...p.mudancas } }));
const SUFIXO = ' Os módulos já trocaram; distância e gráficos entram quando o jogo abrir de novo.';
const SEM_PERFIS = 'Nenhum perfil seu ainda. Deixe o jogo do seu jeito (aqui ou no Shift direito dentro do jogo) e ' +
    'clique em “Salvar o atual como perfil”.';

const agente = (arquivo) => path.join(b.raiz, 'quorvel', arquivo);
function escrever(arquivo, texto) {
  fs.mkdirSync(path.dirname(arquivo), { recursive: true });
  fs.writeFileSync(arquivo, texto);
}
const propriedades = (v) => Object.entries(v).map(([k, x]) => k + '=' + x).join('\n') + '\n';
function lerPares(arquivo, sep) {
  const pares = {};
  for (const l of fs.readFileSync(arquivo, 'utf8').split('\n')) {
    const i = l.indexOf(sep);
    if (i > 0 && l[0] !== '#') pares[l.slice(0, i)] = l.slice(i + 1);
  }
  return pares;
}
const proprio = (nome, valores = {}, op = {}) => ({ nome, valores, opcoes: op });
const gravarMeus = (lista) => escrever(agente('perfis.json'), JSON.stringify(lista));
const lerMeus = () => JSON.parse(fs.readFileSync(agente('perfis.json'), 'utf8'));

// Opens the panel the way the Modules screen does, and records every bridge call and settings
// reload on the page side, in order. `dados` writes files into the emptied data root before the
// page loads.
async function abrir(opcoes = {}) {
  const p = await b.pagina({ ...opcoes, antes: () => { if (opcoes.dados) opcoes.dados(); } });
  await p.evaluate(async () => {
    window.chamadas = [];
    window.recargas = 0;
    const original = QUORVEL_APP.chamar;
    QUORVEL_APP.chamar = (c, a) => { window.chamadas.push([c, a]); return original(c, a); };
    QUORVEL_APP.recarregarConfig = () => { window.recargas++; };
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
    await QUORVEL_APP.carregarPaineis();
    for (const el of document.querySelectorAll('[data-tela="modulos"] [data-mod]')) {
      el.hidden = el.dataset.mod !== 'perfis';
    }
    return QUORVEL_GR.abriu('perfis');
  });
  return p;
}

const chamadas = (p, comando) => p.evaluate((c) => window.chamadas.filter(([n]) => n === c).map(([, a]) => a), comando);
const avisos = (p) => p.$$eval('.aviso-flutuante', (as) => as.map((a) => a.textContent));
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
    [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);

// Every card of both grids: name, text, in use, button labels.
const cartoes = (p, grade) => p.$$eval(`#${grade} .cartao-perfil`, (cs) => cs.map((c) => ({
  nome: c.querySelector('.cp-nome').textContent,
  desc: c.querySelector('.cp-desc').textContent,
  ativo: c.classList.contains('ativo'),
  botoes: [...c.querySelectorAll('button')].map((x) => x.textContent).join(' | '),
})));
const emUso = async (p) => ({
  cabecalho: await p.textContent('#perfil-ativo'),
  prontos: (await cartoes(p, 'grade-perfis')).filter((c) => c.ativo).map((c) => c.nome),
  meus: (await cartoes(p, 'meus-perfis')).filter((c) => c.ativo).map((c) => c.nome),
});
const cartao = (p, grade, nome) => p.locator(`#${grade} .cartao-perfil`)
    .filter({ has: p.locator('.cp-nome', { hasText: new RegExp('^' + nome + '$') }) });

test('each built-in profile sends its 40 settings and game options, and afterwards is the only one in use',
    async () => {
  const p = await abrir();
  const inicio = await cartoes(p, 'grade-perfis');
  assert.deepEqual(inicio.map((c) => [c.nome, c.ativo, c.botoes]), PRONTOS.map((x) => [x.nome, false, 'Usar']));
  assert.deepEqual(await emUso(p), { cabecalho: '', prontos: [], meus: [] });
  assert.equal(await p.textContent('#meus-perfis'), SEM_PERFIS);
  await b.capturar(p, 'perfis-inicio');

  for (const [i, x] of PRONTOS.entries()) {
    await cartao(p, 'grade-perfis', x.nome).locator('button').click();
    await esperarAviso(p, 'Perfil “' + x.nome + '” aplicado.');
    await p.waitForFunction((n) => [...document.querySelectorAll('#grade-perfis .ativo .cp-nome')].map((e) =>
        e.textContent).join() === n, x.nome);
    const enviado = (await chamadas(p, 'aplicar_perfil')).at(-1).perfil;
    assert.equal(Object.keys(enviado.valores).length, 40, x.nome);
    assert.deepEqual(enviado, { nome: x.nome, valores: x.valores, opcoes: x.opcoes }, x.nome);
    // The file also holds the module settings the Modules screen saved at mount.
    const arquivo = lerPares(agente('config.properties'), '=');
    assert.deepEqual(Object.fromEntries(Object.keys(x.valores).map((k) => [k, arquivo[k]])), x.valores, x.nome);
    const jogo = lerPares(path.join(b.raiz, 'options.txt'), ':');
    assert.deepEqual(jogo, x.opcoes, x.nome);
    assert.deepEqual(await emUso(p), { cabecalho: 'Em uso: ' + x.nome, prontos: [x.nome], meus: [] }, x.nome);
    assert.deepEqual((await cartoes(p, 'grade-perfis')).map((c) => c.botoes),
        PRONTOS.map((y) => (y === x ? 'Em uso' : 'Usar')));
    assert.equal(await p.evaluate(() => window.recargas), i + 1, x.nome);
    // The panel is rebuilt from the native side after every apply.
    assert.equal((await chamadas(p, 'perfil_atual')).length, i + 2, x.nome);
  }
  // "Em uso" applies again.
  await cartao(p, 'grade-perfis', 'Clássico').locator('button').click();
  await p.waitForFunction(() => window.chamadas.filter(([n]) => n === 'aplicar_perfil').length === 6);
  await b.capturar(p, 'perfis-em-uso');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a profile is in use only when every one of its settings is in the file with the same text', async () => {
  const rec = PRONTOS[0].valores;
  const { 'video.anisotropico': _, ...semAniso } = rec;
  const pvp = PRONTOS[2].valores;
  const casos = [
    { nome: 'file without video.anisotropico', config: propriedades(semAniso),
        esperado: { cabecalho: '', prontos: [], meus: [] } },
    { nome: 'one value differs', config: propriedades({ ...rec, 'npcs.distancia': '33' }),
        esperado: { cabecalho: '', prontos: [], meus: [] } },
    { nome: 'comments, blanks and keys of no profile do not matter',
      config: '# escrito pelo agente\n' + propriedades({ 'modulo.fps': '1', 'mira.cor': 'FF0000' })
          + propriedades(rec).replace('npcs.distancia=32', 'npcs.distancia = 32 '),
      esperado: { cabecalho: 'Em uso: Recomendado', prontos: ['Recomendado'], meus: [] } },
    { nome: 'an own profile equal to a built-in: the built-in names the header',
      config: propriedades(pvp), meus: [proprio('Meu PvP', pvp)],
      esperado: { cabecalho: 'Em uso: PvP', prontos: ['PvP'], meus: ['Meu PvP'] } },
    { nome: 'own profiles only: the first in use names the header; one without settings never matches',
      config: propriedades({ 'modulo.mira': '1', 'npcs.distancia': '16' }),
      meus: [proprio('Vazio'), proprio('Outro', { 'modulo.mira': '0' }), proprio('Mira', { 'modulo.mira': '1' }),
          proprio('Mira e NPCs', { 'modulo.mira': '1', 'npcs.distancia': '16' })],
      esperado: { cabecalho: 'Em uso: Mira', prontos: [], meus: ['Mira', 'Mira e NPCs'] } },
    { nome: 'a module missing from the file never matches', config: '',
        meus: [proprio('Sem chuva', { 'modulo.sem_chuva': '0' })],
      esperado: { cabecalho: '', prontos: [], meus: [] } },
  ];
  for (const c of casos) {
    // The Modules screen saves its settings 300 ms after it mounts, which fills in the modules a
    // case leaves out; held, so each case reads the file it wrote.
    const q = await abrir({ roteiro: { salvar_config_jogo: { segurar: true } }, dados: () => {
      escrever(agente('config.properties'), c.config);
      if (c.meus) gravarMeus(c.meus);
    } });
    assert.deepEqual(await emUso(q), c.esperado, c.nome);
    if (c.meus) {
      assert.deepEqual((await cartoes(q, 'meus-perfis')).map((x) => [x.nome, x.desc]),
        c.meus.map((m) => [m.nome, Object.keys(m.valores).length + ' ajustes salvos por você.']), c.nome);
      assert.deepEqual((await cartoes(q, 'meus-perfis')).map((x) => x.botoes),
          c.meus.map((m) => (c.esperado.meus.includes(m.nome) ? 'Em uso | Apagar' : 'Usar | Apagar')), c.nome);
    }
    await q.close();
  }
});

test('the apply notice tells when the game options wait for the next launch; a refusal shows its text', async () => {
  const soModulos = proprio('Só módulos', { 'modulo.mira': '1' });
  const casos = [
    { nome: 'game running, profile with game options', cartao: ['grade-perfis', 'Bonito'], resposta: { json: false },
      aviso: 'Perfil “Bonito” aplicado.' + SUFIXO },
    { nome: 'game closed', cartao: ['grade-perfis', 'Bonito'], resposta: { json: true },
        aviso: 'Perfil “Bonito” aplicado.' },
    { nome: 'game running, own profile without game options', cartao: ['meus-perfis', 'Só módulos'],
        resposta: { json: false },
      aviso: 'Perfil “Só módulos” aplicado.', enviado: { nome: 'Só módulos', valores: { 'modulo.mira': '1' },
          opcoes: {} } },
    { nome: 'refused', cartao: ['grade-perfis', 'PvP'], resposta: { rejeitar: 'Sem espaço no disco.' },
        aviso: 'Sem espaço no disco.', falhou: true },
  ];
  for (const c of casos) {
    const p = await abrir({ dados: () => gravarMeus([soModulos]), roteiro: { aplicar_perfil: c.resposta } });
    await cartao(p, ...c.cartao).locator('button', { hasText: 'Usar' }).click();
    await esperarAviso(p, c.aviso);
    assert.deepEqual(await avisos(p), [c.aviso], c.nome);
    if (c.enviado) assert.deepEqual((await chamadas(p, 'aplicar_perfil'))[0].perfil, c.enviado, c.nome);
    assert.equal(await p.evaluate(() => window.recargas), c.falhou ? 0 : 1, c.nome);
    assert.equal((await chamadas(p, 'perfil_atual')).length, c.falhou ? 1 : 2, c.nome);
    await p.close();
  }
});

test('the save-as form: one at a time, blank names refocus, the 10-profile cap, a case-insensitive replace',
    async () => {
  const dez = Array.from({ length: 10 }, (_, i) => proprio('Perfil ' + (i + 1), { 'npcs.distancia': String(100 + i) }));
  const nove = [...dez.slice(0, 4), proprio('PvP', { 'modulo.mira': '1' }, { fancyGraphics: 'false' }),
      ...dez.slice(5, 9)];
  const atual = { 'modulo.mira': '1', 'npcs.distancia': '24', 'video.antialias': '2' };

  // The form: replaced when opened again, field focused, removed by Cancelar.
  let p = await abrir();
  await p.click('#btn-salvar-perfil');
  await p.fill('.linha-nome input', 'rascunho');
  await p.click('#btn-salvar-perfil');
  assert.deepEqual(await p.$$eval('.linha-nome', (fs) => fs.map((f) => {
    const i = f.querySelector('input');
    return [i.value, i.maxLength, i.placeholder, document.activeElement === i,
        f.parentElement.contains(document.getElementById('btn-salvar-perfil')),
      [...f.querySelectorAll('button')].map((x) => x.textContent + ':' + x.className)];
  })), [['', 24, 'Nome do perfil', true, true, ['Salvar:btn preto peq', 'Cancelar:btn fio peq']]]);
  await b.capturar(p, 'perfis-salvar');
  await p.click('.linha-nome button:text("Cancelar")');
  assert.equal(await p.$('.linha-nome'), null);

  // A blank name puts the focus back and asks nothing of the launcher.
  await p.click('#btn-salvar-perfil');
  await p.fill('.linha-nome input', '   ');
  await p.evaluate(() => document.activeElement.blur());
  await p.click('.linha-nome button:text("Salvar")');
  assert.deepEqual(await p.evaluate(() => [document.activeElement === document.querySelector('.linha-nome input'),
      !!document.querySelector('.linha-nome')]), [true, true]);
  assert.equal((await chamadas(p, 'perfil_atual')).length, 1);
  assert.deepEqual(await avisos(p), []);
  await p.close();

  const casos = [
    { nome: '10 profiles, a new name', meus: dez, digitado: 'Novo', aviso: 'Já tem 10 perfis. Apague um antes.',
        arquivo: dez },
    { nome: '10 profiles, the name of one of them', meus: dez, digitado: 'perfil 3',
        aviso: 'Já tem 10 perfis. Apague um antes.', arquivo: dez },
    { nome: '9 profiles, replacing "PvP" by " pvp "', meus: nove, digitado: ' pvp ', aviso: 'Perfil “pvp” salvo.',
      arquivo: [proprio('pvp', atual), ...nove.filter((x) => x.nome !== 'PvP')] },
    { nome: 'no profiles yet', meus: [], digitado: 'Meu', aviso: 'Perfil “Meu” salvo.',
        arquivo: [proprio('Meu', atual)] },
    { nome: 'the store refuses', meus: nove, digitado: 'Novo', aviso: 'Permissão negada', arquivo: nove,
        roteiro: { salvar_perfis: { rejeitar: 'Permissão negada' } } },
  ];
  for (const c of casos) {
    p = await abrir({
      dados: () => {
        gravarMeus(c.meus);
        escrever(agente('config.properties'), propriedades(atual));
      },
      roteiro: c.roteiro,
    });
    await p.click('#btn-salvar-perfil');
    await p.fill('.linha-nome input', c.digitado);
    await p.press('.linha-nome input', 'Enter');
    await esperarAviso(p, c.aviso);
    const salvo = c.aviso.startsWith('Perfil');
    if (salvo) await p.waitForFunction((n) => document.querySelector('#meus-perfis .cp-nome')?.textContent === n,
        c.arquivo[0].nome);
    assert.deepEqual(lerMeus(), c.arquivo, c.nome);
    assert.equal(!!(await p.$('.linha-nome')), !salvo, c.nome);
    assert.equal((await chamadas(p, 'perfil_atual')).length, c.meus.length === 10 ? 1 : salvo ? 3 : 2, c.nome);
    if (salvo) {
      assert.deepEqual((await chamadas(p, 'salvar_perfis'))[0], { perfis: c.arquivo }, c.nome);
      assert.deepEqual((await cartoes(p, 'meus-perfis')).map((x) => [x.nome, x.ativo]),
          c.arquivo.map((x, i) => [x.nome, i === 0]), c.nome);
      assert.equal(await p.textContent('#perfil-ativo'), 'Em uso: ' + c.arquivo[0].nome, c.nome);
    }
    assert.deepEqual(await avisos(p), [c.aviso], c.nome);
    await p.close();
  }
});

test('Apagar stores the rest at once, and a refused store shows nothing', async () => {
  const tres = [proprio('A', { 'modulo.mira': '1' }), proprio('B', { 'modulo.mira': '0' }),
      proprio('C', { 'modulo.fps': '1' })];
  const casos = [
    { nome: 'the middle one', apagar: ['B'], resta: ['A', 'C'] },
    { nome: 'all three, one after the other', apagar: ['C', 'A', 'B'], resta: [] },
    { nome: 'refused', apagar: ['A'], resta: ['A', 'B', 'C'],
        roteiro: { salvar_perfis: { rejeitar: 'Permissão negada' } } },
  ];
  for (const c of casos) {
    const p = await abrir({ dados: () => gravarMeus(tres), roteiro: c.roteiro });
    for (const [i, nome] of c.apagar.entries()) {
      await cartao(p, 'meus-perfis', nome).locator('button', { hasText: 'Apagar' }).click();
      if (!c.roteiro) await p.waitForFunction((n) => document.querySelectorAll('#meus-perfis .cartao-perfil')
          .length === n, 2 - i);
    }
    const enviados = (await chamadas(p, 'salvar_perfis')).map((a) => a.perfis.map((x) => x.nome));
    if (c.roteiro) {
      await b.esperarRegistro((r) => r.invocacoes.some((x) => x.comando === 'salvar_perfis'));
      assert.deepEqual(enviados, [['B', 'C']], c.nome);
      assert.deepEqual(lerMeus().map((x) => x.nome), c.resta, c.nome);
      // The refusal, had it come, is handled by now.
      await b.respondidas(p);
      assert.deepEqual(await avisos(p), [], c.nome);
    } else {
      assert.deepEqual(enviados.at(-1), c.resta, c.nome);
      assert.deepEqual(lerMeus().map((x) => x.nome), c.resta, c.nome);
      assert.deepEqual((await cartoes(p, 'meus-perfis')).map((x) => x.nome), c.resta, c.nome);
      if (!c.resta.length) assert.equal(await p.textContent('#meus-perfis'), SEM_PERFIS, c.nome);
    }
    await p.close();
  }
});

test('Desempenho shows each setting from the file, applies a change on its own and tells it', async () => {
  const blocos = (...ns) => ns.map((n) => n + ' blocos');
  const LINHAS = [
    ['NPCs', 'NPCs do servidor (loja, banco, missões, hall). É o que mais pesa no spawn.',
        [...blocos(16, 24, 32, 48, 64), 'Sem limite']],
    ['Textos flutuantes', 'Hologramas e os textos em cima dos NPCs.', blocos(16, 24, 32, 48, 64)],
    ['Mobs e itens', 'Jogadores sempre aparecem.', [...blocos(16, 24, 32, 48, 64, 96), 'Sem limite']],
    ['Baús e placas', 'Baús, placas, cabeças e outros blocos especiais.',
        [...blocos(16, 24, 32, 48, 64, 96), 'Sem limite']],
    ['Nomes', 'O nome em cima de jogadores e mobs.', [...blocos(8, 16, 24, 32, 48), 'Padrão (64)']],
    ['Filtro anisotrópico',
        'Chão longe mais nítido visto de lado. Precisa da Textura nítida de longe. Vale ao reabrir o jogo.',
        ['Desligado', '2x', '4x', '8x', '16x']],
  ];
  const linhas = (p) => p.$$eval('#desempenho-opcoes .linha-desempenho', (ls) => ls.map((l) => {
    const s = l.querySelector('select');
    return [l.querySelector('.ld-nome').textContent, l.title, s.value, [...s.options].map((o) => o.text)];
  }));
  const valores = (p) => p.$$eval('#desempenho-opcoes select', (ss) => ss.map((s) => s.value));

  // Present values, defaults for absent keys, the first option for a value no option has (the
  // empty value included).
  let p = await abrir({
    dados: () => escrever(agente('config.properties'),
        propriedades({ ...PRONTOS[0].valores, 'npcs.distancia': '64', 'entidades.distancia': '7',
        'video.anisotropico': '16', 'nomes.distancia': '' })
      .replace(/^hologramas\.distancia=.*\n/m, '').replace(/^blocos\.distancia=.*\n/m, '')),
  });
  assert.deepEqual(await linhas(p), LINHAS.map(([n, dica, ops], i) =>
      [n, dica, ['64', '48', '16', '48', '8', '16'][i], ops]));
  const s = await p.evaluate(() => {
    const l = document.querySelector('.linha-desempenho');
    const sel = getComputedStyle(l.querySelector('select'));
    return [l.tagName, getComputedStyle(l).borderRadius, sel.width, sel.height, sel.fontSize];
  });
  assert.deepEqual(s, ['LABEL', '10px', '128px', '30px', '12px']);

  // One change: only that key goes out, the file takes it, the notice names it.
  await p.selectOption('#desempenho-opcoes .linha-desempenho:nth-child(1) select', '0');
  await esperarAviso(p, 'NPCs: Sem limite.');
  assert.deepEqual(await chamadas(p, 'aplicar_perfil'),
      [{ perfil: { nome: 'Desempenho', valores: { 'npcs.distancia': '0' }, opcoes: {} } }]);
  assert.equal(lerPares(agente('config.properties'), '=')['npcs.distancia'], '0');
  assert.equal(await p.evaluate(() => window.recargas), 1);
  await p.close();

  // The cards follow the change without asking the launcher again.
  p = await abrir();
  await cartao(p, 'grade-perfis', 'Recomendado').locator('button').click();
  await p.waitForFunction(() => document.querySelector('#grade-perfis .ativo'));
  await p.waitForFunction(() => window.chamadas.filter(([n]) => n === 'ler_perfis').length === 2);
  await p.waitForFunction(() => document.querySelectorAll('#desempenho-opcoes select').length === 6);
  assert.deepEqual(await valores(p), ['32', '48', '64', '48', '0', '0']);
  await p.selectOption('#desempenho-opcoes .linha-desempenho:nth-child(6) select', '8');
  await esperarAviso(p, 'Filtro anisotrópico: 8x.');
  assert.deepEqual(await emUso(p), { cabecalho: '', prontos: [], meus: [] });
  await p.selectOption('#desempenho-opcoes .linha-desempenho:nth-child(6) select', '0');
  await esperarAviso(p, 'Filtro anisotrópico: Desligado.');
  assert.deepEqual(await emUso(p), { cabecalho: 'Em uso: Recomendado', prontos: ['Recomendado'], meus: [] });
  assert.equal((await chamadas(p, 'perfil_atual')).length, 2);
  await p.$eval('.perfis-coluna', (c) => { c.scrollTop = c.scrollHeight; });
  await b.capturar(p, 'perfis-desempenho');
  await p.close();

  // A refusal shows its text and the select goes back to the value still in force.
  p = await abrir({ roteiro: { aplicar_perfil: { rejeitar: 'Permissão negada' } } });
  await p.selectOption('#desempenho-opcoes .linha-desempenho:nth-child(2) select', '16');
  await esperarAviso(p, 'Permissão negada');
  assert.deepEqual(await valores(p), ['32', '48', '64', '48', '0', '0']);
  assert.equal(await p.evaluate(() => window.recargas), 0);
  const arquivo = fs.existsSync(agente('config.properties')) ? lerPares(agente('config.properties'), '=') : {};
  assert.equal(arquivo['hologramas.distancia'], undefined);
  await p.close();
});

test('the panel look: columns, cards, the card in use, section labels and the empty box', async () => {
  const p = await abrir({
    dados: () => escrever(agente('config.properties'), propriedades(PRONTOS[1].valores)),
  });
  const olhar = await p.evaluate(() => {
    const cs = (q) => getComputedStyle(document.querySelector(q));
    const ativo = cs('#grade-perfis .cartao-perfil.ativo');
    const outro = cs('#grade-perfis .cartao-perfil:not(.ativo)');
    const botoes = [...document.querySelectorAll('#grade-perfis .cartao-perfil:first-child button')].map((x) =>
        x.getBoundingClientRect().width);
    const card = document.querySelector('#grade-perfis .cartao-perfil').getBoundingClientRect().width;
    return {
      grade: [cs('#grade-perfis').columnGap, cs('#grade-perfis').gridTemplateColumns.split(' ').every((w) =>
          parseFloat(w) >= 210)],
      cartao: [outro.borderTopColor, outro.borderRadius, outro.paddingTop, outro.paddingLeft, outro.rowGap],
      ativo: [ativo.borderTopColor, ativo.boxShadow],
      nome: [cs('.cp-nome').fontFamily.startsWith('"Archivo Black"'), cs('.cp-nome').fontSize, cs('.cp-nome').color],
      desc: [cs('.cp-desc').fontSize, cs('.cp-desc').lineHeight, cs('.cp-desc').color],
      botao: Math.round(botoes[0]) === Math.round(card - 34),
      secao: [...document.querySelectorAll('.rot-secao')].map((e) =>
          [e.textContent, getComputedStyle(e).textTransform, getComputedStyle(e).letterSpacing,
          getComputedStyle(e).fontSize]),
      vazio: [cs('.vazio-lista').borderTopStyle, cs('.vazio-lista').borderTopColor, cs('.vazio-lista').borderRadius,
          cs('.vazio-lista').gridColumnEnd],
      lado: [...document.querySelectorAll('.previa-perfis > .rot, .previa-perfis > h3, .previa-perfis > p, ' +
          '#btn-salvar-perfil')].map((e) => e.textContent),
      topo: [...document.querySelectorAll('.painel-perfis .topo-mod > *')].map((e) => e.textContent),
    };
  });
  assert.deepEqual(olhar, {
    grade: ['12px', true],
    cartao: ['rgb(227, 227, 229)', '12px', '14px', '16px', '8px'],
    ativo: ['rgb(224, 27, 34)', 'rgb(224, 27, 34) 0px 0px 0px 1px inset'],
    nome: [true, '16px', 'rgb(16, 16, 16)'],
    desc: ['12.5px', '18.75px', 'rgb(100, 100, 106)'],
    botao: true,
    secao: [['Os seus', 'uppercase', '1.47px', '10.5px'], ['Desempenho (FPS)', 'uppercase', '1.47px', '10.5px']],
    vazio: ['dashed', 'rgb(203, 203, 206)', '10px', '-1'],
    lado: ['Como funciona', 'Um clique troca tudo',
      'O perfil liga e desliga os módulos de visual e ajusta antialiasing, cor, partículas, distância e qualidade ' +
          'gráfica. Macros, teclas e a posição do HUD ficam como estão.',
      'Os módulos mudam na hora, até com o jogo aberto. Distância e gráficos do Minecraft entram na próxima vez que ' +
          'o jogo abrir.',
      'Salvar o atual como perfil'],
    topo: ['← Voltar', 'Perfis', 'Em uso: Bonito'],
  });
  await p.close();
});
