// Cases run in this order by prazos.test.js: each odd case ends with something still running
// (a page open and another on its way, a call of its page held), and the case after it checks
// that none of it reached its own pages, record or data.
'use strict';
const { montar, test, before, after } = require('../bancada.js');
const assert = require('node:assert/strict');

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

// A page closed at the end of a case may still have a call on its way to the bench. Replayed
// under that page's key it must not reach the next case's record or data.
let chaveAntiga;
test('a case ends with a call of its page held', async () => {
  const p = await b.pagina({ roteiro: { salvar_preferencias: { segurar: true } } });
  const chave = new Promise((ok) => p.on('request', (r) =>
      { if (r.url().includes('/__ipc/')) ok(r.headers()['x-casca-chave']); }));
  p.evaluate(() => QUORVEL_APP.chamar('salvar_preferencias', { mudanca: { trilho_recolhido: true } })).catch(() => {});
  chaveAntiga = await chave;
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'));
  await p.close();
});

test('the next case refuses the closed page\'s key and finds none of its calls', async () => {
  const p = await b.pagina();
  const tarde = await fetch(b.base + '/__ipc/salvar_preferencias', {
    method: 'POST', headers: { 'x-casca-chave': chaveAntiga },
        body: JSON.stringify({ mudanca: { trilho_recolhido: true } }),
  });
  assert.equal(tarde.status, 403);
  const r = await b.registro();
  assert.deepEqual(r.invocacoes.filter((i) => i.comando === 'salvar_preferencias' && i.corpo.mudanca.trilho_recolhido),
      []);
  // The page of this case still reaches the bench under its own key.
  assert.deepEqual(await p.evaluate(() => QUORVEL_APP.chamar('salvar_preferencias', { mudanca: {} }).then(() => 'ok')),
      'ok');
  await p.close();
});
