// The texture-pack panel through the real dispatcher and a real data root: the list and its
// cards, import (a good pack, a wrong type, an oversized file, a drop), conversion of a pack
// placed by hand, selecting, deleting in two clicks, and the release of the icon addresses.
'use strict';
const { test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { montar } = require('./bancada.js');
const { png } = require('./png.js');
const { zip } = require('./zip.js');
const { abrirPainel, painel } = require('./paineis.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const pacotes = () => path.join(b.raiz, 'texturepacks');
const CABECALHO = '# Gerado pelo launcher (Texturas). O QuorvelCliente troca o pacote com o jogo aberto.\n';

// A pack of the newest naming: four textures the 1.5.2 tables know, a description and an icon.
function pacoteNovo(descricao = 'Feito na 1.21') {
  const t = 'assets/minecraft/textures/';
  return zip([
    ['pack.mcmeta', JSON.stringify({ pack: { pack_format: 34, description: descricao } })],
    ['pack.png', png(16, 16, { cor: [200, 30, 30] })],
    [t + 'block/stone.png', png(32, 32, { cor: [120, 120, 120] })],
    [t + 'block/dirt.png', png(32, 32, { cor: [120, 80, 40] })],
    [t + 'block/oak_planks.png', png(32, 32, { cor: [160, 120, 60] })],
    [t + 'item/diamond_sword.png', png(32, 32, { cor: [60, 200, 220] })],
  ]);
}
function pacote152(descricao) {
  return zip([['pack.txt', descricao + '\n'], ['pack.png', png(16, 16, { cor: [30, 160, 30] })],
    ['textures/blocks/stone.png', png(16, 16)], ['textures/items/clock.png', png(16, 16)]]);
}
function semear(arquivos) {
  fs.mkdirSync(pacotes(), { recursive: true });
  for (const [nome, bytes] of Object.entries(arquivos)) {
    const f = path.join(pacotes(), nome);
    fs.mkdirSync(path.dirname(f), { recursive: true });
    fs.writeFileSync(f, bytes);
  }
}

const abrir = (opcoes) => abrirPainel(b, 'texturas', opcoes);

const esperarAviso = (p, texto) => p.waitForFunction((t) =>
  [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);
const cartoes = (p) => p.$$eval('#grade-texturas .cartao-textura', (cs) => cs.map((c) => ({
  arquivo: c.dataset.arquivo,
  nome: c.querySelector('.nome').textContent,
  descricao: (c.querySelector('.descricao') || {}).textContent,
  ativo: c.classList.contains('ativo'),
  chips: [...c.querySelectorAll('.chip-gr')].map((x) => x.textContent),
  problema: (c.querySelector('.problema') || {}).textContent,
  botoes: [...c.querySelectorAll('.acoes button')].map((x) => x.textContent + (x.disabled ? ' (desligado)' : '')),
})));
const cartao = (p, arquivo) => `#grade-texturas .cartao-textura[data-arquivo="${arquivo}"]`;
const invocados = async (comando) => (await b.registro()).invocacoes.filter((i) => i.comando === comando);
const ler = (f) => (fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : '<ausente>');

test('an empty folder shows the default card, active, the note and "0 pacotes"', async () => {
  const p = await abrir();
  const cs = await cartoes(p);
  assert.deepEqual(cs, [{ arquivo: '', nome: 'Padrão do jogo', descricao: 'As texturas normais do Minecraft 1.5.2.',
      ativo: true,
    chips: ['Original da 1.5.2'], problema: undefined, botoes: ['Em uso (desligado)'] }]);
  assert.equal(await p.textContent('#grade-texturas .vazio'),
    'Nenhum pacote ainda. Clique em “Importar pacote” e escolha o .zip que você baixou (de qualquer versão).');
  assert.equal(await p.textContent('#conta-texturas'), '0 pacotes');
  await b.capturar(p, 'texturas-vazio');
  await p.close();
});

test('importing a pack of the newest naming from the page, then selecting it, end to end', async () => {
  const p = await abrir();
  const novo = pacoteNovo();
  await p.setInputFiles('#arq-textura', { name: 'Meu Pack (HD).zip', mimeType: 'application/zip', buffer: novo });
  await esperarAviso(p, '“Meu Pack (HD)” convertido de 1.21+: 1% dos blocos e itens. Clique em Usar.');
  await p.waitForSelector(cartao(p, 'Meu Pack (HD).zip'));
  assert.equal(await p.textContent('#btn-importar-textura'), 'Importar pacote');
  assert.equal(await p.isDisabled('#btn-importar-textura'), false);
  const [, meu] = await cartoes(p);
  assert.deepEqual(meu.chips.slice(0, 3), ['32x', 'Convertido de 1.21+', '1% dos blocos e itens']);
  assert.match(meu.chips[3], /^\d+ KB$/);
  assert.equal(meu.descricao, 'Feito na 1.21');
  assert.deepEqual(meu.botoes, ['Usar', 'Apagar']);
  // The bytes travelled as the raw body: the bench records their size and digest.
  const [inv] = await invocados('importar_textura');
  assert.ok(inv, 'importar_textura was called');
  assert.deepEqual([inv.tamanho, inv.digesto, inv.corpo],
      [novo.length, crypto.createHash('sha256').update(novo).digest('hex'), undefined]);
  assert.ok(fs.existsSync(path.join(pacotes(), 'Meu Pack (HD).zip')));
  await p.waitForFunction(() => document.querySelector('#grade-texturas .cartao-textura:nth-child(2) img')
      .src.startsWith('blob:'));
  await b.capturar(p, 'texturas-importado');

  await p.click(`${cartao(p, 'Meu Pack (HD).zip')} button:text-is("Usar")`);
  await esperarAviso(p, '“Meu Pack (HD)” vai valer quando você abrir o jogo.');
  await p.waitForSelector(`${cartao(p, 'Meu Pack (HD).zip')}.ativo`);
  const depois = await cartoes(p);
  assert.deepEqual(depois.map((c) => [c.arquivo, c.ativo, c.botoes[0]]),
    [['', false, 'Usar'], ['Meu Pack (HD).zip', true, 'Em uso (desligado)']]);
  assert.equal(ler(path.join(b.raiz, 'quorvel', 'textura.properties')), CABECALHO + 'pacote=Meu Pack (HD).zip\n');
  assert.equal(ler(path.join(b.raiz, 'options.txt')), 'skin:Meu Pack (HD).zip\n');
  await b.capturar(p, 'texturas-em-uso');

  await p.click(`${cartao(p, '')} button:text-is("Usar")`);
  await esperarAviso(p, 'Texturas originais vai valer quando você abrir o jogo.');
  assert.equal(ler(path.join(b.raiz, 'options.txt')), 'skin:Default\n');
  assert.equal(ler(path.join(b.raiz, 'quorvel', 'textura.properties')), CABECALHO + 'pacote=\n');
  await p.close();
});

test('a wrong type and an oversized file are refused on the page; nothing is sent', async () => {
  const p = await abrir();
  await p.setInputFiles('#arq-textura', { name: 'pacote.rar', mimeType: 'application/octet-stream',
      buffer: Buffer.from('x') });
  await esperarAviso(p, 'O pacote precisa ser um arquivo .zip.');
  // A drop over the panel of a file one byte over 400 MiB.
  await p.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(400 * 1024 * 1024 + 1)], 'grande.ZIP'));
    const painel = document.querySelector('[data-mod="texturas"]');
    painel.dispatchEvent(new DragEvent('dragover', { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.sobre = document.getElementById('soltar-textura').classList.contains('sobre');
    painel.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    // The size is refused before anything is read. Read here, as the notice goes after 4.6 s and
    // a loaded machine may take longer than that to return from this 400 MiB step.
    window.avisoDoDrop = [...document.querySelectorAll('.aviso-flutuante')].map((a) => a.textContent);
  });
  assert.deepEqual(await p.evaluate(() => window.avisoDoDrop), ['O pacote passa de 400 MB.']);
  assert.equal(await p.evaluate(() => window.sobre), true);
  assert.equal(await p.evaluate(() => document.getElementById('soltar-textura').classList.contains('sobre')), false);
  assert.deepEqual(await invocados('importar_textura'), []);
  await p.close();
});

test('a drop imports, and a rejection from the launcher is shown with the button restored', async () => {
  const p = await abrir();
  await p.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array([80, 75, 1, 2])], 'quebrado.zip'));
    document.getElementById('grade-texturas').dispatchEvent(new DragEvent('drop',
        { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  await esperarAviso(p, 'Esse arquivo não é um .zip válido.');
  assert.equal(await p.textContent('#btn-importar-textura'), 'Importar pacote');
  assert.equal(await p.isDisabled('#btn-importar-textura'), false);
  assert.equal((await invocados('importar_textura')).length, 1);
  await p.close();
});

test('packs dropped while one imports wait in the page and go one at a time', async () => {
  const p = await abrir();
  const seguradas = await b.segurados();
  await b.roteiro({ importar_textura: { segurar: true } });
  const soltarPacote = (nome, bytes) => p.evaluate(([n, d]) => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(d)], n));
    document.querySelector('[data-mod="texturas"]').dispatchEvent(new DragEvent('drop',
        { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, [nome, [...bytes]]);
  const importando = async (n) => {
    await esperarAte(`importação ${n} segurada`, async () => (await invocados('importar_textura')).length === n &&
      (await b.segurados()) === seguradas + 1);
  };
  const botao = () => p.evaluate(() => { const b = document.getElementById('btn-importar-textura');
      return [b.textContent, b.disabled]; });
  await soltarPacote('Um.zip', pacote152('Um'));
  await importando(1);
  assert.deepEqual(await botao(), ['Importando…', true]);
  // The next one chosen in the file input (as a click on the drop zone opens it), the last dropped.
  await p.setInputFiles('#arq-textura', { name: 'Dois.zip', mimeType: 'application/zip', buffer: pacote152('Dois') });
  assert.deepEqual(await botao(), ['Importando… (1 na fila)', true]);
  await soltarPacote('Tres.zip', pacote152('Tres'));
  assert.deepEqual(await botao(), ['Importando… (2 na fila)', true]);
  await b.capturar(p, 'texturas-fila');
  await b.calma(p);
  assert.equal((await invocados('importar_textura')).length, 1);

  // Each answer lets the next one go; a refusal does too, and the button comes back at the end.
  assert.equal(await b.soltar('importar_textura', { repassar: true }), 1);
  await esperarAviso(p, '“Um” importado.');
  await importando(2);
  assert.deepEqual(await botao(), ['Importando… (1 na fila)', true]);
  assert.equal(await b.soltar('importar_textura', { rejeitar: 'Esse arquivo não é um .zip válido.' }), 1);
  await esperarAviso(p, 'Esse arquivo não é um .zip válido.');
  await importando(3);
  assert.deepEqual(await botao(), ['Importando…', true]);
  assert.equal(await b.soltar('importar_textura', { repassar: true }), 1);
  await esperarAviso(p, '“Tres” importado.');
  await p.waitForFunction(() => document.getElementById('btn-importar-textura').textContent === 'Importar pacote');
  assert.equal(await p.isDisabled('#btn-importar-textura'), false);
  assert.deepEqual(fs.readdirSync(pacotes()).filter((n) => n.endsWith('.zip')).sort(), ['Tres.zip', 'Um.zip']);
  await p.close();
});

test('cards of each kind, converting a pack placed by hand, and the listing afterwards', async () => {
  const t = 'assets/minecraft/textures/';
  const p = await abrir({ dados: () => semear({
    'Antigo.zip': zip([['terrain.png', png(16, 16)]]),
    'Velho.zip': pacote152('Do tempo da 1.5\n<b>sem html</b>'),
    [path.join('Solto', 'pack.mcmeta')]: JSON.stringify({ pack: { pack_format: 15, description: 'Solto' } }),
    [path.join('Solto', t, 'block', 'stone.png')]: png(16, 16),
    [path.join('Solto', t, 'block', 'dirt.png')]: png(16, 16),
    [path.join('Solto', t, 'block', 'oak_planks.png')]: png(16, 16),
  }) });
  const cs = await cartoes(p);
  assert.deepEqual(cs.map((c) => c.arquivo), ['', 'Antigo.zip', 'Solto', 'Velho.zip']);
  assert.equal(await p.textContent('#conta-texturas'), '3 pacotes');
  const [, antigo, solto, velho] = cs;
  assert.equal(antigo.problema, 'Pacote da 1.4 ou anterior: esse formato não funciona na 1.5.2.');
  assert.deepEqual(antigo.botoes, ['Apagar']);
  assert.deepEqual(solto.chips.slice(0, 1), ['Da 1.20']);
  assert.equal(solto.chips.length, 2, 'no percentage before conversion');
  assert.equal(solto.problema, 'Esse pacote foi colocado direto na pasta e precisa ser convertido para a 1.5.2.');
  assert.deepEqual(solto.botoes, ['Converter', 'Apagar']);
  // Two of the 452 textures round to 0 %, which shows no percentage.
  assert.deepEqual(velho.chips.slice(0, 2), ['16x', 'Feito para 1.5']);
  assert.equal(velho.chips.length, 3);
  assert.equal(velho.descricao, 'Do tempo da 1.5 · <b>sem html</b>', 'pack texts enter as text');
  await b.capturar(p, 'texturas-tipos');

  await p.click(`${cartao(p, 'Solto')} button:text-is("Converter")`);
  await esperarAviso(p, '“Solto” convertido: 1% dos blocos e itens.');
  await p.waitForSelector(cartao(p, 'Solto.zip'));
  assert.ok(fs.statSync(path.join(pacotes(), 'originais', 'Solto.zip')).isDirectory());
  const [, , convertido] = await cartoes(p);
  assert.deepEqual(convertido.chips.slice(0, 3), ['16x', 'Convertido de 1.20', '1% dos blocos e itens']);

  // A conversion that fails restores its button and shows the launcher's text.
  await b.roteiro({
      converter_textura: { rejeitar: 'Não achei texturas nesse .zip. Ele é mesmo um pacote de textura?' } });
  semear({ [path.join('Outro', t, 'block', 'stone.png')]: png(16, 16) });
  await painel(p, 'texturas');
  await p.click(`${cartao(p, 'Outro')} button:text-is("Converter")`);
  await esperarAviso(p, 'Não achei texturas nesse .zip. Ele é mesmo um pacote de textura?');
  assert.equal(await p.textContent(`${cartao(p, 'Outro')} .acoes button:first-child`), 'Converter');
  await p.close();
});

test('deleting takes two clicks on the same card; a second card takes the confirmation over', async () => {
  const p = await abrir({ dados: () => semear({ 'A.zip': pacote152('a'), 'B.zip': pacote152('b') }) });
  const apagar = (arquivo) => p.click(`${cartao(p, arquivo)} button.apagar`);
  await apagar('A.zip');
  assert.equal(await p.textContent(`${cartao(p, 'A.zip')} button.apagar`), 'Confirmar?');
  await apagar('B.zip');
  assert.equal(await p.textContent(`${cartao(p, 'B.zip')} button.apagar`), 'Confirmar?');
  assert.equal(await p.textContent(`${cartao(p, 'A.zip')} button.apagar`), 'Apagar');
  assert.deepEqual(await invocados('apagar_textura'), []);
  // A rebuilt grid holds nothing armed: the next click arms again.
  await painel(p, 'texturas');
  assert.equal(await p.textContent(`${cartao(p, 'B.zip')} button.apagar`), 'Apagar');
  await p.clock.fastForward(500);
  await apagar('B.zip');
  assert.deepEqual(await invocados('apagar_textura'), []);
  await p.clock.fastForward(500);
  await apagar('B.zip');
  await esperarAviso(p, '“B” apagado.');
  await p.waitForFunction(() => !document.querySelector('#grade-texturas [data-arquivo="B.zip"]'));
  assert.equal(fs.existsSync(path.join(pacotes(), 'B.zip')), false);
  assert.equal(await p.textContent('#conta-texturas'), '1 pacote');
  await p.close();
});

test('a double click only arms the delete; a confirming click counts once "Confirmar?" showed 500 ms', async () => {
  const p = await abrir({ dados: () => semear({ 'A.zip': pacote152('a') }) });
  const botao = `${cartao(p, 'A.zip')} button.apagar`;
  await p.waitForSelector(botao);
  await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  await p.dblclick(botao);
  await p.clock.runFor(499);
  await p.click(botao);
  await b.calma(p);
  assert.equal(await p.textContent(botao), 'Confirmar?');
  assert.deepEqual(await invocados('apagar_textura'), []);
  assert.equal(fs.existsSync(path.join(pacotes(), 'A.zip')), true);
  await p.clock.runFor(1);
  await p.click(botao);
  await esperarAviso(p, '“A” apagado.');
  assert.equal(fs.existsSync(path.join(pacotes(), 'A.zip')), false);
  await p.close();
});

test('"Confirmar?" lapses after 3.5 s, also on a hidden panel, and a click then only arms again', async () => {
  const p = await abrir({ dados: () => semear({ 'A.zip': pacote152('a') }) });
  const botao = `${cartao(p, 'A.zip')} button.apagar`;
  await p.waitForSelector(botao);
  await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  await p.click(botao);
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await p.clock.runFor(3499);
  assert.equal(await p.textContent(botao), 'Confirmar?');
  await p.clock.runFor(1);
  assert.equal(await p.textContent(botao), 'Apagar');
  await p.evaluate(() => QUORVEL_APP.trocarAba('modulos'));
  await p.click(botao);
  await b.calma(p);
  assert.equal(await p.textContent(botao), 'Confirmar?');
  assert.deepEqual(await invocados('apagar_textura'), []);
  assert.equal(fs.existsSync(path.join(pacotes(), 'A.zip')), true);
  await p.close();
});

// The pack that moves into the deleted one's place is under the pointer when the double
// click's second press comes.
test('the second press of a double click neither arms nor confirms the card that moved under it', async () => {
  const p = await abrir({ dados: () => semear({ 'A.zip': pacote152('a'), 'B.zip': pacote152('b') }) });
  const botao = (arquivo) => `${cartao(p, arquivo)} button.apagar`;
  await p.waitForSelector(botao('B.zip'));
  await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  const caixa = await p.locator(botao('A.zip')).boundingBox();
  const [x, y] = [caixa.x + caixa.width / 2, caixa.y + caixa.height / 2];
  await p.mouse.click(x, y);
  await p.clock.runFor(1000);
  await p.mouse.click(x, y);
  await esperarAviso(p, '“A” apagado.');
  await p.waitForFunction(() => !document.querySelector('#grade-texturas [data-arquivo="A.zip"]'));
  const sob = await p.evaluate(([a, c]) => document.elementFromPoint(a, c).closest('.cartao-textura').dataset.arquivo,
    [x, y]);
  assert.equal(sob, 'B.zip');
  await p.mouse.down({ clickCount: 2 });
  await p.mouse.up({ clickCount: 2 });
  await b.calma(p);
  assert.equal(await p.textContent(botao('B.zip')), 'Apagar');
  // Minutes later one click arms it, and deletes nothing.
  await p.clock.runFor(180000);
  await p.mouse.click(x, y);
  await b.calma(p);
  assert.equal(await p.textContent(botao('B.zip')), 'Confirmar?');
  assert.deepEqual((await invocados('apagar_textura')).map((i) => i.corpo.arquivo), ['A.zip']);
  assert.equal(fs.existsSync(path.join(pacotes(), 'B.zip')), true);
  await p.close();
});

test('icons come once per pack as object addresses and are released when the panel leaves', async () => {
  const p = await abrir({ dados: () => semear({ 'A.zip': pacote152('a'), 'B.zip': pacote152('b'),
    'Sem.zip': zip([['textures/blocks/stone.png', png(16, 16)]]) }) });
  await p.waitForFunction(() => window.urls.criadas.length === 2);
  await painel(p, 'texturas');
  await p.waitForFunction(() => [...document.querySelectorAll('#grade-texturas img')].filter((i) =>
      i.src.startsWith('blob:')).length === 2);
  assert.equal((await invocados('icone_textura')).length, 2, 'the rebuilt grid reuses the addresses');
  assert.equal(await p.getAttribute(`${cartao(p, 'Sem.zip')} img`, 'src'), 'assets/icone-textura.svg');
  await painel(p, 'escolha');
  const urls = await p.evaluate(() => window.urls);
  assert.deepEqual([...urls.soltas].sort(), [...urls.criadas].sort());
  await p.close();
});

test('"Abrir pasta" asks the launcher and shows its refusal', async () => {
  const p = await abrir({ roteiro: { abrir_texturas: { rejeitar: 'não foi possível abrir a pasta' } } });
  await p.click('#btn-pasta-texturas');
  await esperarAviso(p, 'não foi possível abrir a pasta');
  assert.equal((await invocados('abrir_texturas')).length, 1);
  await p.close();
});

// Drops `arquivos` ([name, bytes]) on the panel together, as one drag of several files does.
const soltarJuntos = (p, arquivos) => p.evaluate((lista) => {
  const dt = new DataTransfer();
  for (const [n, d] of lista) dt.items.add(new File([new Uint8Array(d)], n));
  document.querySelector('[data-mod="texturas"]').dispatchEvent(new DragEvent('drop',
      { dataTransfer: dt, bubbles: true, cancelable: true }));
}, arquivos.map(([n, d]) => [n, [...d]]));
const avisoNaTela = (p) => p.evaluate(() => [...document.querySelectorAll('.aviso-flutuante')].map((a) =>
    a.textContent));

test('several packs dropped at once all go into the queue; the refused ones are named at the end and stay until ' +
    'closed', async () => {
  const p = await abrir();
  const QUEBRADO = 'Esse arquivo não é um .zip válido.';
  const casos = [
    { nome: 'a refusal in the middle', soltos: [['A.zip', pacote152('A')], ['Ruim.zip', Buffer.from('PK\x01\x02')],
        ['B.zip', pacote152('B')]],
      entram: ['A.zip', 'B.zip'], resumo: 'Não entrou “Ruim.zip”: ' + QUEBRADO },
    { nome: 'a wrong type among good packs', soltos: [['C.zip', pacote152('C')], ['notas.rar', Buffer.from('x')],
        ['D.zip', pacote152('D')]],
      entram: ['C.zip', 'D.zip'], resumo: 'Não entrou “notas.rar”: O pacote precisa ser um arquivo .zip.' },
    { nome: 'two refused of four', soltos: [['E.zip', Buffer.from('PK\x01\x02')], ['F.zip', pacote152('F')],
        ['G.zip', pacote152('G')], ['x.txt', Buffer.from('x')]],
      entram: ['F.zip', 'G.zip'],
          resumo: 'Não entraram 2 pacotes: “x.txt”: O pacote precisa ser um arquivo .zip. “E.zip”: ' + QUEBRADO },
  ];
  const feitos = [];
  for (const c of casos) {
    const antes = (await invocados('importar_textura')).length;
    await soltarJuntos(p, c.soltos);
    await esperarAte(`${c.nome}: a fila terminar`, async () => (await invocados('importar_textura')).length === antes
        + c.soltos.filter(([n]) => n.endsWith('.zip')).length &&
      (await p.textContent('#btn-importar-textura')) === 'Importar pacote');
    feitos.push(...c.entram);
    await esperarAte(`${c.nome}: os pacotes na pasta`,
        () => feitos.every((n) => fs.existsSync(path.join(pacotes(), n))));
    // The last result keeps its time on screen; then the summary comes and stays.
    await p.clock.runFor(4600);
    await p.waitForFunction((t) => [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t),
        c.resumo);
    await p.clock.runFor(60000);
    assert.deepEqual(await avisoNaTela(p), [c.resumo], c.nome);
    if (c === casos[2]) await b.capturar(p, 'texturas-resumo-da-fila');
    await p.click('.aviso-flutuante .aviso-fechar');
    assert.deepEqual(await avisoNaTela(p), [], c.nome);
  }
  assert.deepEqual(fs.readdirSync(pacotes()).filter((n) => n.endsWith('.zip')).sort(), feitos.sort());
  await p.close();
});

test('a queued pack whose file is gone before its turn is named in Portuguese and the queue goes on', async () => {
  const p = await abrir();
  const seguradas = await b.segurados();
  await b.roteiro({ importar_textura: { segurar: true } });
  const pasta = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'q-pacotes-'));
  const some = path.join(pasta, 'Some.zip');
  fs.writeFileSync(some, pacote152('Some'));
  await soltarJuntos(p, [['Um.zip', pacote152('Um')]]);
  await esperarAte('a importação segurada', async () => (await b.segurados()) === seguradas + 1);
  // Chosen from disk, as the file chooser gives it, then removed there before its turn.
  await p.setInputFiles('#arq-textura', some);
  await soltarJuntos(p, [['Tres.zip', pacote152('Tres')]]);
  fs.rmSync(pasta, { recursive: true, force: true });
  await b.roteiro({ importar_textura: null });
  assert.equal(await b.soltar('importar_textura', { repassar: true }), 1);
  const lido = 'Não consegui ler o pacote “Some.zip”. Confira se ele ainda está na pasta e tente de novo.';
  await esperarAte('a fila terminar',
      async () => (await p.textContent('#btn-importar-textura')) === 'Importar pacote' &&
    fs.existsSync(path.join(pacotes(), 'Tres.zip')));
  assert.deepEqual((await invocados('importar_textura')).length, 2);
  await p.clock.runFor(4600);
  await p.waitForFunction((t) => [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t),
      'Não entrou “Some.zip”: ' + lido);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('no page errors', () => { assert.deepEqual(b.errosDaPagina, []); });
