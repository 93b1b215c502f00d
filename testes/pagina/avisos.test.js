// Where the notices go on the screens the player uses: a fixed notice covers none of the
// controls in view (the friends list's rows, a pack's buttons), and an ordinary notice that
// comes later takes its own place instead of pushing the fixed one onto them.
'use strict';
const { montar, test, before, after } = require('./bancada.js');
const { abrirPainel } = require('./paineis.js');
const fs = require('node:fs');
const path = require('node:path');
const assert = require('node:assert/strict');
const { zip } = require('./zip.js');
const { png } = require('./png.js');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

// The visible controls under `seletor` that some fixed notice covers, by their text.
const cobertos = (p, seletor) => p.evaluate((sel) => {
  const fixos = [...document.querySelectorAll('.aviso-fixo')].map((d) => d.getBoundingClientRect());
  const cobre = (a, o) => a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
  return [...document.querySelectorAll(sel)].filter((e) => {
    const r = e.getBoundingClientRect();
    return r.width > 0 && r.bottom > 0 && r.top < innerHeight && fixos.some((f) => cobre(f, r));
  }).map((e) => e.textContent.trim());
}, seletor);
const separados = (p) => p.$$eval('.aviso-flutuante', (l) => l.map((d) => d.getBoundingClientRect()).every((a, i, t) =>
  t.every((o, j) => i === j || a.right <= o.left || o.right <= a.left || a.bottom <= o.top || o.bottom <= a.top)));
const ENDERECO = 'Não consegui abrir o site no navegador. Digite este endereço nele: https://quorvel.com.br/jogador/';

test('at 1000×680 two address notices on the friends tab keep off the list\'s rows', async () => {
  const p = await b.pagina({ tamanho: { width: 1000, height: 680 } });
  await p.evaluate(async () => {
    const r = await QUORVEL_APP.chamar('entrar', { email: 'ana@quorvel.test', senha: 'senha-da-ana' });
    QUORVEL_APP.estado.jogador = r.jogador;
    QUORVEL_APP.abrirAplicativo();
  });
  // The list came (the rail's count shows), through the fake network: on a loaded machine that
  // may take longer than a page wait's default.
  await p.waitForSelector('#am-cont-nav:not([hidden])', { timeout: 90000 });
  await p.click('#trilho .tr-item[data-aba="amigos"]');
  await p.waitForSelector('#am-lista .am-amigo');
  await p.evaluate((t) => {
    QUORVEL_APP.aviso(t + 'Caio', { fixo: true });
    QUORVEL_APP.aviso(t + 'Bruna', { fixo: true });
  }, ENDERECO);
  await p.clock.runFor(100);
  await b.capturar(p, 'avisos-amigos-1000x680');
  assert.deepEqual(await cobertos(p, '#am-lista .am-linha, #v-app button:not(.aviso-fechar)'), []);
  assert.equal(await separados(p), true);
  await p.close();
});

test('at 1140×740 an ordinary notice does not push the fixed one over a pack\'s "Usar" and "Apagar"', async () => {
  const pasta = () => path.join(b.raiz, 'texturepacks');
  const pacote = (d) => zip([['pack.txt', d + '\n'], ['pack.png', png(16, 16, { cor: [30, 160, 30] })],
    ['textures/blocks/stone.png', png(16, 16)]]);
  const p = await abrirPainel(b, 'texturas', { dados: () => {
    fs.mkdirSync(pasta(), { recursive: true });
    for (const n of 'ABCDEFGHIJ') fs.writeFileSync(path.join(pasta(), n + '.zip'), pacote(n));
  } });
  await p.waitForSelector('#grade-texturas .cartao-textura[data-arquivo="J.zip"]');
  const botoes = '#grade-texturas .acoes button';
  const RESUMO = 'Não entraram 3 pacotes: “Texturas antigas do servidor”: não é um pacote. “Pacote de verão 2019”: ' +
    'não é um pacote. “Faithful editado”: não consegui ler o arquivo.';
  // The fixed notice before the ordinary one, and after it.
  for (const ordem of [['fixo', 'comum'], ['comum', 'fixo']]) {
    for (const qual of ordem) {
      await p.evaluate(([q, t]) => (q === 'fixo' ? QUORVEL_APP.aviso(t, { fixo: true })
        : QUORVEL_APP.aviso('“A” agora é o pacote do jogo.')), [qual, RESUMO]);
      await p.clock.runFor(100);
    }
    await b.capturar(p, 'avisos-texturas-' + ordem.join('-'));
    assert.deepEqual(await cobertos(p, botoes), [], ordem.join());
    assert.equal(await separados(p), true, ordem.join());
    await p.click('.aviso-fixo .aviso-fechar');
    await p.clock.runFor(5000);
  }
  await p.close();
});

test('a fixed notice\'s handle says it again and closes it; once closed, by the player or by it, it does ' +
    'nothing', async () => {
  const p = await b.pagina();
  const fixos = () => p.$$eval('.aviso-fixo', (l) => l.map((d) => [d.textContent, !!d.querySelector('.aviso-fechar')]));
  await p.evaluate(() => {
    window.avisos = [QUORVEL_APP.aviso('Digite este endereço nele: /loja?a', { fixo: true }),
      QUORVEL_APP.aviso('Digite este endereço nele: /loja?b', { fixo: true })];
    window.avisos[0].mudar('Digite este endereço nele: /loja?c');
  });
  // Said again: a new notice in its place, after the others.
  assert.deepEqual(await fixos(), [['Digite este endereço nele: /loja?b', true],
    ['Digite este endereço nele: /loja?c', true]]);
  assert.deepEqual(await p.evaluate(() => avisos.map((a) => [a.texto, a.aberto])),
    [['Digite este endereço nele: /loja?c', true], ['Digite este endereço nele: /loja?b', true]]);
  // The same text told again replaces the changed notice, as it would the one first told so.
  await p.evaluate(() => {
    window.avisos[2] = QUORVEL_APP.aviso('Digite este endereço nele: /loja?c', { fixo: true });
  });
  assert.equal(await p.evaluate(() => avisos[0].aberto), false);
  await p.click('.aviso-fixo:has-text("/loja?b") .aviso-fechar');
  await p.evaluate(() => {
    avisos[1].mudar('outro');
    avisos[2].fechar();
    avisos[2].fechar();
  });
  assert.deepEqual(await fixos(), []);
  assert.deepEqual(await p.evaluate(() => avisos.map((a) => a.aberto)), [false, false, false]);
  // Escape has no fixed notice left to close: the page's own listeners get the key.
  assert.equal(await p.evaluate(() => {
    const e = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  }), false);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});
