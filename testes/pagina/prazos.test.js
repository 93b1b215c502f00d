// The page files' bounds: each case is bounded on its own, so a file whose cases together
// outlast one bound still passes, and a case that never ends fails alone at its bound; what a
// case leaves running never reaches the next one.
'use strict';
const { montar, test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

test('one bound per case, none for the file', () => {
  // A runner started from a test file talks to its parent in its own format unless told otherwise.
  const env = { ...process.env, QUORVEL_PRAZO_DO_CASO: '1500' };
  delete env.NODE_TEST_CONTEXT;
  const r = spawnSync(process.execPath, ['--test', '--test-reporter=tap', path.join(__dirname, 'amostras/prazos.js')], {
    env, encoding: 'utf8', timeout: 60000,
  });
  const casos = [...r.stdout.matchAll(/^ *(not ok|ok) \d+ - (.+)$/gm)].map((m) => [m[2], m[1]]);
  assert.deepEqual(Object.fromEntries(casos), {
    'case 1, half the bound': 'ok', 'case 2, half the bound': 'ok', 'case 3, half the bound': 'ok',
    'a case that never ends': 'not ok', 'a case after it': 'ok',
  }, r.stdout);
  assert.match(r.stdout, /test timed out after 1500ms/);
});

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

let deixada;
let aCaminho;
test('a case ends with a page open and another on its way', async () => {
  deixada = await b.pagina();
  aCaminho = b.pagina().then(() => 'aberta', (e) => e.message);
});

test('the next case finds that page closed and the other refused', async () => {
  assert.equal(deixada.isClosed(), true);
  assert.equal(await aCaminho, 'o caso já terminou');
  const p = await b.pagina();
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'splash');
  await p.close();
});
