// The wardrobe panel in Chromium through the bench: unlock rules on the skins grid, import of a
// good and of bad PNG files, rename and delete on the tile, Vestir with locked items, saved looks,
// and a screenshot of each tab. The skin and wardrobe commands answer from the bench's script
// with the replies the launcher gives.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { montar } = require('./bancada.js');
const { png } = require('./png.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const ASSETS = path.resolve(__dirname, '../../web/assets');
const bytesDe = (arquivo) => [...fs.readFileSync(path.join(ASSETS, arquivo))];
const PADRAO = bytesDe('skins/padrao.png');
const SAFIRA = bytesDe('skins/safira.png');
const ID_A = '0123456789abcdef';
const ID_B = 'fedcba9876543210';

const catalogoGR = (itens, extra = {}) => ({ capa: '', asas: '', atualizado: 1700000000000, itens, ...extra });
const item = (id, tipo, nome) => ({ id, nome: nome || id, tipo, imagem: false });

// Opens the wardrobe the way the Modules screen does. roteiro overrides the default replies.
async function abrir({ jogador = { nick: 'Corvo', cargo: 'jogador', vip: null, rank_numero: 0 }, roteiro = {} } = {}) {
  const p = await b.pagina({
    roteiro: {
      listar_skins: { json: [] }, skin_atual: { bytes: [] }, ler_guarda_roupa: { json: null },
          ler_visuais: { json: [] },
      imagem_item: { bytes: [] }, salvar_skin: { json: null }, vestir: { json: null }, ...roteiro,
    },
  });
  await p.evaluate((j) => {
    QUORVEL_APP.estado.jogador = j;
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
  }, jogador);
  await p.click('[data-abrir="skins"]');
  await p.waitForFunction(() => document.querySelectorAll('#grade-capas .ladrilho-skin').length > 1);
  return p;
}

const invocacoes = async (comando) => (await b.registro()).invocacoes.filter((i) => i.comando === comando).map((i) =>
    i.corpo);
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
    [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto)
  .catch(async () => assert.fail('aviso esperado: ' + texto + '; na tela: '
      + await p.$$eval('.aviso-flutuante', (a) => a.map((x) => x.textContent))));
const ladrilhos = (p, grade) => p.$$eval(`#${grade} .ladrilho-skin`, (ts) => ts.map((t) => ({
  id: t.dataset.id, nome: t.querySelector('.ls-nome').textContent, tag: (t.querySelector('.ls-tag') || {}).textContent,
  bloqueada: t.classList.contains('bloqueada'), sel: t.getAttribute('aria-selected') === 'true',
})));
const tile = (p, grade, id) => p.locator(`#${grade} .ladrilho-skin[data-id="${id}"]`);
const escolherArquivo = (p, nome, buffer, mimeType = 'image/png') =>
    p.setInputFiles('#arq-skin', { name: nome, mimeType, buffer });

test('unlock rules on the skins grid, first matching rule wins', async () => {
  const T = { INICIAL: 'padrao', RANK: 'veterano', SAFIRA: 'safira', AMETISTA: ['mago-ametista', 'arqueira-ametista'],
      TOPAZIO: 'rei-topazio' };
  const casos = [
    { nome: 'sem nada', jogador: {}, livres: [T.INICIAL], fundador: false },
    { nome: 'plano 3', jogador: { vip: 'ametista' }, livres: [T.INICIAL, T.SAFIRA, ...T.AMETISTA], fundador: false },
    { nome: 'plano 4 e rank 15', jogador: { vip: 'TOPAZIO', rank_numero: 15 },
        livres: [T.INICIAL, T.RANK, T.SAFIRA, ...T.AMETISTA, T.TOPAZIO], fundador: false },
    { nome: 'rank 14', jogador: { rank_numero: 14 }, livres: [T.INICIAL], fundador: false },
    { nome: 'cargo Admin', jogador: { cargo: 'Admin' }, todasMenosFundador: true, fundador: false },
    { nome: 'fundador', jogador: { fundador: true }, livres: [T.INICIAL, 'fundador'], fundador: true },
    { nome: 'item do servidor', jogador: {}, itens: [item('skin_sombra', 2), item('skin_veterano', 0)],
        livres: [T.INICIAL, 'sombra'], fundador: false },
  ];
  for (const c of casos) {
    const p = await abrir({ jogador: { nick: 'X', cargo: 'jogador', ...c.jogador },
      roteiro: { ler_guarda_roupa: { json: catalogoGR(c.itens || []) } } });
    const ts = (await ladrilhos(p, 'grade-skin')).filter((t) => t.id);
    assert.equal(ts.some((t) => t.id === 'fundador'), c.fundador, c.nome);
    const livres = ts.filter((t) => !t.bloqueada).map((t) => t.id);
    const esperadas = c.todasMenosFundador ? ts.map((t) => t.id) : c.livres;
    assert.deepEqual(livres.sort(), [...esperadas].sort(), c.nome);
    for (const t of ts) assert.equal(t.tag.startsWith('🔒 '), t.bloqueada, c.nome + ' ' + t.id);
    await p.close();
  }
});

test('importing a good PNG adds its tile; the same bytes again, a wrong size, type or weight add nothing', async () => {
  const p = await abrir({ roteiro: { importar_skin: { json: { skin: { id: ID_A, nome: 'Minha Skin' },
      ja_existia: false } } } });
  const boa = png(64, 64);
  await escolherArquivo(p, 'Minha Skin.PNG', boa);
  await esperarAviso(p, 'Skin importada. Clique em “Vestir” para aplicar.');
  const [pedido] = await invocacoes('importar_skin');
  assert.deepEqual(pedido, { png: [...boa], nome: 'Minha Skin' });
  let ts = await ladrilhos(p, 'grade-skin');
  assert.deepEqual(ts.filter((t) => t.tag === 'SUA').map((t) => [t.id, t.nome, t.sel]),
      [['importada-' + ID_A, 'Minha Skin', true]]);
  assert.equal(ts[0].tag, '1 de 12');
  assert.equal(await p.textContent('#gr-nome'), 'Minha Skin');
  assert.equal(await p.isDisabled('#bt-renomear-skin'), false);

  await b.roteiro({ importar_skin: { json: { skin: { id: ID_A, nome: 'Minha Skin' }, ja_existia: true } } });
  await escolherArquivo(p, 'outra.png', boa);
  await esperarAviso(p, 'Essa skin já está na sua lista: “Minha Skin”.');
  ts = await ladrilhos(p, 'grade-skin');
  assert.equal(ts.filter((t) => t.tag === 'SUA').length, 1);

  const ruins = [
    ['alta.png', png(64, 48), 'image/png', 'Tamanho 64x48 não serve. Skin é 64x32 (clássica) ou 64x64.'],
    ['foto.jpg', png(64, 64), 'image/jpeg', 'A skin precisa ser um PNG.'],
    ['pesada.png', png(64, 64, { tamanho: 12 * 1024 + 1 }), 'image/png',
        'PNG grande demais (máximo 12 KB). Skin de verdade tem alguns KB.'],
    ['lixo.png', Buffer.alloc(300, 7), 'image/png', 'Não consegui abrir esse PNG.'],
  ];
  for (const [nome, buf, tipo, aviso] of ruins) {
    await escolherArquivo(p, nome, buf, tipo);
    await esperarAviso(p, aviso);
  }
  assert.equal((await invocacoes('importar_skin')).length, 2, 'nenhum arquivo ruim chegou ao launcher');
  await b.capturar(p, 'guarda-roupa-skins');
  await p.close();
});

test('twelve imported skins: the import tile refuses without opening the picker', async () => {
  const lista = Array.from({ length: 12 }, (_, i) => ({ id: i.toString(16).repeat(16), nome: 'Skin ' + (i + 1) }));
  const p = await abrir({ roteiro: { listar_skins: { json: lista }, skin_importada: { bytes: PADRAO } } });
  await p.waitForFunction(() => document.querySelectorAll('#grade-skin .importada').length === 12);
  assert.equal((await ladrilhos(p, 'grade-skin'))[0].tag, '12 de 12');
  // Every picker the page opens is counted. A picker opened after the click, by a control of the
  // case's own, reaches the test after any the click opened, however long that took.
  const seletores = [];
  p.on('filechooser', (f) => seletores.push(f.element().evaluate((e) => e.id || e.className)));
  await p.click('#grade-skin .importar');
  await esperarAviso(p, 'Você já tem 12 skins importadas. Exclua uma (no ×) antes de importar outra.');
  await p.evaluate(() => {
    const marco = document.createElement('input');
    marco.type = 'file';
    marco.id = 'marco';
    marco.style.cssText = 'position:fixed;left:0;top:0;width:40px;height:20px;z-index:99999';
    document.body.append(marco);
  });
  await Promise.all([p.waitForEvent('filechooser'), p.click('#marco')]);
  assert.deepEqual(await Promise.all(seletores), ['marco']);
  await p.evaluate(() => document.getElementById('marco').remove());
  // A second sign-in repaints the account photo in place of the old canvas.
  await p.evaluate(() => { QUORVEL_APP.irPara('entrar'); QUORVEL_APP.abrirAplicativo(); });
  await p.waitForFunction(() => document.getElementById('conta-cabeca').style.width === '56px');
  assert.equal(await p.locator('.perfil-conta canvas').count(), 1);
  await p.close();
});

test('rename and delete inline on the tile', async () => {
  const p = await abrir({ roteiro: {
    listar_skins: { json: [{ id: ID_A, nome: 'Antiga' }, { id: ID_B, nome: 'Vestida' }] },
        skin_importada: { bytes: PADRAO },
    renomear_skin: { json: { id: ID_A, nome: 'Nova' } }, excluir_skin: { json: false },
  } });
  await p.waitForFunction(() => document.querySelectorAll('#grade-skin .importada').length === 2);
  const renomear = async (texto, tecla = 'Enter') => {
    await tile(p, 'grade-skin', 'importada-' + ID_A).locator('.ls-nome').click();
    await p.fill('.ls-renomear', texto);
    await p.press('.ls-renomear', tecla);
  };
  await renomear('   ');
  await esperarAviso(p, 'O nome da skin precisa ter de 1 a 24 caracteres.');
  await renomear('Antiga');
  await renomear('Outra', 'Escape');
  await b.calma(p);
  assert.deepEqual(await invocacoes('renomear_skin'), []);
  // 24 characters outside the basic plane fit; the count is in characters, not code units.
  await renomear('🐦'.repeat(30));
  await p.waitForFunction(() => !document.querySelector('.ls-renomear'));
  // Both renames get the scripted 'Nova': the second is read once its own reply is drawn.
  await b.respondidas(p);
  await renomear('  Nova \t nome ');
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'renomear_skin').length === 2);
  await b.respondidas(p);
  assert.equal(await p.textContent('#grade-skin .importada .ls-nome'), 'Nova');
  assert.deepEqual(await invocacoes('renomear_skin'), [{ id: ID_A, nome: '🐦'.repeat(24) },
      { id: ID_A, nome: 'Nova nome' }]);
  assert.equal(await p.textContent('#gr-nome'), 'Nova');

  // Delete: the confirmation covers the tile; Cancelar closes it, Excluir deletes.
  const t = tile(p, 'grade-skin', 'importada-' + ID_A);
  await t.locator('.ls-excluir').click();
  assert.equal(await t.locator('.ls-confirmar span').textContent(), 'Excluir esta skin?');
  assert.equal(await p.evaluate(() => document.activeElement.textContent), 'Cancelar');
  await b.capturar(p, 'guarda-roupa-excluir');
  await t.locator('.ls-nao').click();
  assert.equal(await t.locator('.ls-confirmar').count(), 0);
  await t.locator('.ls-excluir').click();
  await t.locator('.ls-sim').click();
  await esperarAviso(p, '“Nova” foi excluída.');
  assert.deepEqual(await invocacoes('excluir_skin'), [{ id: ID_A }]);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.skin.id), 'padrao', 'a selecionada saiu: volta a Padrão');

  // The worn one: padrao is written again.
  await b.roteiro({ excluir_skin: { json: true } });
  const v = tile(p, 'grade-skin', 'importada-' + ID_B);
  await v.locator('.ls-excluir').click();
  await v.locator('.ls-sim').click();
  await esperarAviso(p,
      'A skin excluída era a que você vestia: voltou para a Padrão. Com o jogo aberto troca na hora; senão, quando ' +
          'você entrar.');
  assert.deepEqual(await invocacoes('salvar_skin'), [{ png: PADRAO }]);
  assert.equal(await p.locator('#grade-skin .importada').count(), 0);
  await p.close();
});

test('Vestir refuses a locked skin or item before any command; a free set is written together', async () => {
  const p = await abrir({ roteiro: { ler_guarda_roupa: {
      json: catalogoGR([item('capa-inverno', 0, 'Capa <b>Inverno</b>'),
      item('extra-1', 1, 'Asas <i>Extra</i>')]) } } });
  // A locked skin.
  await tile(p, 'grade-skin', 'rei-topazio').click();
  assert.match(await p.textContent('#gr-desc'), / Bloqueada: plano Topázio\. Dá para provar, mas não vestir\.$/);
  await p.click('#bt-vestir');
  await esperarAviso(p, 'Essa skin ainda está bloqueada. plano Topázio.');
  // A locked cape goes on the figure's back but is not worn.
  await tile(p, 'grade-skin', 'padrao').click();
  await p.click('#gr-abas [data-aba="capas"]');
  await tile(p, 'grade-capas', 'capa-tempestade').click();
  await p.click('#bt-vestir');
  await esperarAviso(p, 'Capa Tempestade ainda está bloqueado. sai na Mystery Box.');
  assert.deepEqual(await invocacoes('vestir'), []);
  assert.deepEqual(await invocacoes('salvar_skin'), []);

  // Free: the server's names show as text; the extra item joins its grid with its tag.
  const capas = await ladrilhos(p, 'grade-capas');
  assert.deepEqual(capas.slice(0, 2).map((c) => [c.id, c.nome, c.bloqueada]),
      [['', 'Nenhuma capa', false], ['capa-inverno', 'Capa do Inverno', false]]);
  assert.equal(await p.textContent('#n-capas'), '1');
  await tile(p, 'grade-capas', 'capa-inverno').click();
  await p.click('#gr-abas [data-aba="asas"]');
  const asas = await ladrilhos(p, 'grade-asas');
  assert.deepEqual(asas.find((a) => a.id === 'extra-1'),
      { id: 'extra-1', nome: 'Asas <i>Extra</i>', tag: 'ASAS', bloqueada: false, sel: false });
  await tile(p, 'grade-asas', 'extra-1').click();
  await p.click('#bt-vestir');
  await esperarAviso(p,
      'Vestido: skin Padrão, capa Capa <b>Inverno</b>, asas Asas <i>Extra</i>. Com o jogo aberto troca na hora; ' +
          'senão, quando você entrar.');
  assert.deepEqual(await invocacoes('vestir'), [{ capa: 'capa-inverno', asas: 'extra-1' }]);
  assert.deepEqual(await invocacoes('salvar_skin'), [{ png: PADRAO }]);
  assert.equal((await ladrilhos(p, 'grade-asas')).find((a) => a.id === 'extra-1').tag, 'VESTINDO');
  await b.capturar(p, 'guarda-roupa-asas');
  await p.click('#gr-abas [data-aba="capas"]');
  await b.capturar(p, 'guarda-roupa-capas');
  await p.close();
});

test('before the agent wrote the catalogue the capes tab shows the note and every row locked', async () => {
  const p = await abrir({ roteiro: { ler_guarda_roupa: { json: null } } });
  await p.click('#gr-abas [data-aba="capas"]');
  assert.equal(await p.isVisible('#nota-gr'), true);
  assert.match(await p.textContent('#nota-gr'), /^Entre no servidor uma vez pelo launcher/);
  const capas = (await ladrilhos(p, 'grade-capas')).slice(1);
  assert.equal(capas.length, 8);
  assert.ok(capas.every((c) => c.bloqueada));
  assert.equal(await p.textContent('#n-capas'), '');
  await p.click('#gr-abas [data-aba="skins"]');
  assert.equal(await p.isVisible('#nota-gr'), false);
  await p.close();
});

test('saved looks: a look is worn in one click; saving replaces by name ignoring case, at most 12', async () => {
  const looks = [{ nome: 'PvP', skin: 'assets/skins/safira.png', capa: 'capa-inverno', asas: '' }];
  const p = await abrir({
    jogador: { nick: 'X', cargo: 'jogador', vip: 'SAFIRA', rank_numero: 0 },
    roteiro: { ler_visuais: { segurar: true }, ler_guarda_roupa: {
        json: catalogoGR([item('capa-inverno', 0, 'Capa do Inverno')]) } },
  });
  // The looks may come after the grids: the count follows them.
  await b.soltarAoChegar('ler_visuais', { json: looks });
  await p.waitForFunction(() => document.getElementById('n-visuais').textContent === '1');
  await p.click('#gr-abas [data-aba="visuais"]');
  assert.equal(await p.textContent('.cartao-visual .cv-linha'), 'Capa do Inverno · sem asas');
  await b.capturar(p, 'guarda-roupa-visuais');
  await p.click('.cartao-visual >> text=Vestir');
  await esperarAviso(p,
      'Vestido: skin Lâmina Safira, capa Capa do Inverno, sem asas. Com o jogo aberto troca na hora; senão, quando ' +
          'você entrar.');
  assert.deepEqual(await invocacoes('salvar_skin'), [{ png: SAFIRA }]);
  assert.deepEqual(await invocacoes('vestir'), [{ capa: 'capa-inverno', asas: '' }]);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.skin.id), 'safira');

  // "pvp" replaces "PvP" and goes first.
  await b.roteiro({ salvar_visuais: { json: [{ nome: 'pvp', skin: 'assets/skins/safira.png', capa: 'capa-inverno',
      asas: '' }] } });
  await p.click('#bt-salvar-visual');
  await p.fill('.gr-linha-nome input', 'pvp');
  await p.press('.gr-linha-nome input', 'Enter');
  await esperarAviso(p, 'Visual “pvp” salvo.');
  assert.deepEqual(await invocacoes('salvar_visuais'),
      [{ visuais: [{ nome: 'pvp', skin: 'assets/skins/safira.png', capa: 'capa-inverno', asas: '' }] }]);

  await p.close();

  // Twelve stored: refused, even under an existing name.
  const doze = Array.from({ length: 12 }, (_, i) => ({ nome: 'V' + i, skin: '', capa: '', asas: '' }));
  const q = await abrir({ roteiro: { ler_visuais: { json: doze } } });
  await q.waitForFunction(() => document.getElementById('n-visuais').textContent === '12');
  await q.click('#bt-salvar-visual');
  await q.fill('.gr-linha-nome input', 'V3');
  await q.press('.gr-linha-nome input', 'Enter');
  await esperarAviso(q, 'Já tem 12 visuais salvos. Apague um antes.');
  assert.deepEqual(await invocacoes('salvar_visuais'), []);
  await q.close();
});

test('a look keeps its row until the save answers: one save at a time, a refusal keeps the name', async () => {
  const p = await abrir({ roteiro: { salvar_visuais: { segurar: true } } });
  await p.click('#bt-salvar-visual');
  await p.fill('.gr-linha-nome input', 'Meu PvP');
  await p.press('.gr-linha-nome input', 'Enter');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_visuais'));
  await p.press('.gr-linha-nome input', 'Enter');
  await p.click('.gr-linha-nome button[type="submit"]', { force: true });
  await b.calma(p);
  assert.equal((await invocacoes('salvar_visuais')).length, 1, 'one save while one is on its way');
  assert.equal(await p.inputValue('.gr-linha-nome input'), 'Meu PvP');

  await b.soltar('salvar_visuais', { rejeitar: 'Sem espaço no disco' });
  await esperarAviso(p, 'Sem espaço no disco');
  assert.deepEqual(await p.evaluate(() => {
    const c = document.querySelector('.gr-linha-nome input');
    const salvar = document.querySelector('.gr-linha-nome button[type="submit"]');
    return [c.value, document.activeElement === c, salvar.disabled];
  }), ['Meu PvP', true, false]);

  await b.roteiro({ salvar_visuais: { json: [{ nome: 'Meu PvP', skin: '', capa: '', asas: '' }] } });
  await p.press('.gr-linha-nome input', 'Enter');
  await esperarAviso(p, 'Visual “Meu PvP” salvo.');
  assert.equal(await p.$$eval('.gr-linha-nome', (f) => f.length), 0);
  assert.equal((await invocacoes('salvar_visuais')).length, 2);
  await p.close();
});

test('"Enviar outra skin" wears the import at once; a cancelled pick clears the flag', async () => {
  const p = await abrir({ roteiro: { importar_skin: { json: { skin: { id: ID_A, nome: 'nova' },
      ja_existia: false } } } });
  const boa = png(64, 32);
  // Cancelled: the next import from the tile is not worn.
  const [cancelado] = await Promise.all([p.waitForEvent('filechooser'), p.click('#bt-enviar-skin')]);
  await p.evaluate(() => document.getElementById('arq-skin').dispatchEvent(new Event('cancel')));
  void cancelado;
  await escolherArquivo(p, 'nova.png', boa);
  await esperarAviso(p, 'Skin importada. Clique em “Vestir” para aplicar.');
  assert.deepEqual(await invocacoes('salvar_skin'), []);
  // Started by the button: worn with the current cape and wings.
  const [escolha] = await Promise.all([p.waitForEvent('filechooser'), p.click('#bt-enviar-skin')]);
  await escolha.setFiles({ name: 'nova.png', mimeType: 'image/png', buffer: boa });
  await esperarAviso(p,
      'Vestido: skin nova, sem capa, sem asas. Com o jogo aberto troca na hora; senão, quando você entrar.');
  assert.deepEqual(await invocacoes('salvar_skin'), [{ png: [...boa] }]);
  await p.close();
});

test('the stored imported skin is selected again once the imported skins are known; the start writes no choice',
    async () => {
  const p = await b.pagina({ roteiro: {
    ler_preferencias: { json: { versao: 1, migrado_do_navegador: true, memoria_mb: 3072,
        skin_escolhida: 'importada-' + ID_B } },
    listar_skins: { json: [{ id: ID_A, nome: 'Outra' }, { id: ID_B, nome: 'Escolhida' }] },
        skin_importada: { bytes: SAFIRA },
    skin_atual: { bytes: [] }, ler_guarda_roupa: { json: null }, ler_visuais: { json: [] },
        salvar_preferencias: { json: null },
  } });
  // The stored preferences are in before the application mounts.
  await p.waitForFunction(() => QUORVEL_APP.estado.memoria === 3072);
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo', cargo: 'jogador', vip: null, rank_numero: 0 };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
  });
  await p.click('[data-abrir="skins"]');
  await p.waitForFunction(() => document.querySelectorAll('#grade-skin .importada').length === 2);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.skin.id), 'importada-' + ID_B);
  assert.deepEqual((await ladrilhos(p, 'grade-skin')).filter((t) => t.sel).map((t) => t.id), ['importada-' + ID_B]);
  await b.calma(p);
  assert.deepEqual(await invocacoes('salvar_preferencias'), []);
  // The player's own choice is written.
  await tile(p, 'grade-skin', 'importada-' + ID_A).click();
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'));
  assert.deepEqual(await invocacoes('salvar_preferencias'), [{ mudanca: { skin_escolhida: 'importada-' + ID_A } }]);
  await p.close();
});

test('an import the list already holds releases the checked file: its address no longer gives bytes or an image',
    async () => {
  const p = await abrir({ roteiro: {
    listar_skins: { json: [{ id: ID_A, nome: 'Minha Skin' }] }, skin_importada: { bytes: PADRAO },
    importar_skin: { json: { skin: { id: ID_A, nome: 'Minha Skin' }, ja_existia: true } },
  } });
  await p.waitForFunction(() => document.querySelectorAll('#grade-skin .importada').length === 1);
  await p.evaluate(() => {
    window.enderecos = [];
    const criar = URL.createObjectURL;
    URL.createObjectURL = (o) => { const u = criar(o); window.enderecos.push(u); return u; };
  });
  await escolherArquivo(p, 'de novo.png', png(64, 64));
  await esperarAviso(p, 'Essa skin já está na sua lista: “Minha Skin”.');
  const restos = await p.evaluate(async () => {
    const [url] = window.enderecos;
    const falha = (pr) => pr.then(() => 'resolveu', () => 'recusou');
    return [window.enderecos.length, await falha(QUORVEL_SKINS.bytes(url)),
        await falha(QUORVEL_SKINS.carregarImagem(url))];
  });
  assert.deepEqual(restos, [1, 'recusou', 'recusou']);
  assert.equal(await p.locator('#grade-skin .importada').count(), 1);
  await p.close();
});

test('the fitting room wears the latest choice when an earlier cape image comes last', async () => {
  // The fitting room notes every cape it is given: its script comes with the Modules panels, whose
  // skins grid makes the fitting room as it is made, so the note is set as the script publishes it.
  const antes = (pg) => pg.addInitScript(() => {
    window.capas = [];
    Object.defineProperty(window, 'QUORVEL_PROVADOR', { configurable: true, set(v) {
      const criar = v.criar;
      v.criar = (tela) => {
        const prov = criar(tela);
        const capa = prov.capa;
        prov.capa = (url) => { window.capas.push(url); return capa(url); };
        return prov;
      };
      Object.defineProperty(window, 'QUORVEL_PROVADOR', { value: v, writable: true, configurable: true });
    } });
  });
  const p = await b.pagina({ antes, roteiro: {
    listar_skins: { json: [] }, skin_atual: { bytes: [] }, ler_visuais: { json: [] }, imagem_item: { bytes: [] },
    ler_guarda_roupa: { json: catalogoGR([item('capa-inverno', 0), item('capa-torneio', 0)]) },
  } });
  // The Inverno image waits for the test.
  await p.evaluate(async () => {
    window.soltarInverno = null;
    const chamar = QUORVEL_APP.chamar;
    QUORVEL_APP.chamar = (c, a) => (c === 'imagem_item' && a.id === 'capa-inverno'
      ? new Promise((ok) => { window.soltarInverno = ok; }).then(() => chamar(c, a)) : chamar(c, a));
    QUORVEL_APP.estado.jogador = { nick: 'Corvo', cargo: 'jogador', vip: null, rank_numero: 0 };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
  });
  await p.click('[data-abrir="skins"]');
  await p.click('#gr-abas [data-aba="capas"]');
  await tile(p, 'grade-capas', 'capa-inverno').click();
  await tile(p, 'grade-capas', 'capa-torneio').click();
  await p.waitForFunction(() => String(window.capas.at(-1)).endsWith('capa-torneio.png'));
  await p.evaluate(() => window.soltarInverno());
  // The Inverno miniature is drawn from the same image, a task after the choice's answer.
  await p.waitForFunction(() => {
    const c = document.querySelector('#grade-capas .ladrilho-skin[data-id="capa-inverno"] canvas');
    return c.getContext('2d').getImageData(0, 0, c.width, c.height).data.some((v) => v !== 0);
  });
  assert.ok(String(await p.evaluate(() => window.capas.at(-1))).endsWith('capa-torneio.png'),
      await p.evaluate(() => window.capas.join()));
  assert.deepEqual(await p.$$eval('#gr-vestindo .gr-chip b', (bs) => bs.map((x) => x.textContent)),
      ['Padrão', 'capa-torneio', 'nenhuma']);
  await p.close();
});

test('the fitting room column has a left border only', async () => {
  const p = await abrir();
  const bordas = await p.$eval('.previa-skin', (e) => {
    const s = getComputedStyle(e);
    return [s.borderTopWidth, s.borderRightWidth, s.borderBottomWidth, s.borderLeftWidth];
  });
  assert.deepEqual(bordas, ['0px', '0px', '0px', '1px']);
  await b.capturar(p, 'guarda-roupa-coluna');
  await p.close();
});
