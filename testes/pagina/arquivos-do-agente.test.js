// The wardrobe files a game session leaves in the agent folder (written by the agent's own
// classes at build time) reach the page through the real bridge: the catalogue, the item
// images and the worn skin as raw bytes.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

// Width and height of PNG bytes (an array of numbers), from the IHDR header.
const medidas = (a) => [16, 20].map((i) => ((a[i] << 24) | (a[i + 1] << 16) | (a[i + 2] << 8) | a[i + 3]) >>> 0);

test('catálogo, imagens e skin vestida do agente', async () => {
  const p = await b.pagina({ guardaRoupa: true });
  const r = await p.evaluate(async () => {
    const { chamar } = QUORVEL_APP;
    const g = await chamar('ler_guarda_roupa');
    const imagens = {};
    for (const i of g.itens) if (i.imagem) imagens[i.id] = Array.from(new Uint8Array(await chamar('imagem_item',
        { id: i.id })));
    const skin = Array.from(new Uint8Array(await chamar('skin_atual')));
    return { g, imagens, skin };
  });
  assert.equal(r.g.capa, 'capa_aurora');
  assert.equal(r.g.asas, '');
  assert.ok(r.g.atualizado > 1.6e12);
  assert.deepEqual(r.g.itens.map((i) => [i.id, i.nome, i.tipo, i.imagem]), [
    ['capa_aurora', 'Capa Aurora', 0, true],
    ['capa_cometa', 'Capa Cometa', 0, true],
    ['capa_fantasma', 'Capa Fantasma', 0, false],
    ['asas_fenix', 'Asas de Fênix', 1, true],
    ['asas_corvo', 'Asas do Corvo', 1, true],
    ['skin_guardiao-inverno', 'Guardião do Inverno', 2, false],
  ]);
  assert.deepEqual(Object.fromEntries(Object.entries(r.imagens).map(([id, a]) => [id, medidas(a)])), {
    capa_aurora: [64, 32], capa_cometa: [64, 128], asas_fenix: [32, 32], asas_corvo: [32, 32],
  });
  assert.deepEqual(medidas(r.skin), [64, 64]);
  await p.close();
  // Without the option the agent folder is empty.
  const vazio = await b.pagina();
  assert.deepEqual(await vazio.evaluate(() => QUORVEL_APP.chamar('ler_guarda_roupa')),
      { capa: '', asas: '', atualizado: 0, itens: [] });
  await vazio.close();
  assert.deepEqual(b.errosDaPagina, []);
});
