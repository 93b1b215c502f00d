// Cases run under bancada.js's bounds by prazos.test.js: together they outlast one case's bound,
// and one of them never ends.
'use strict';
const { test, after } = require('../bancada.js');

const PRAZO = Number(process.env.QUORVEL_PRAZO_DO_CASO);
let pendente;
after(() => clearTimeout(pendente));

for (const n of [1, 2, 3]) test(`case ${n}, half the bound`, () => new Promise((ok) => setTimeout(ok, PRAZO / 2)));
test('a case that never ends', () => new Promise((ok) => { pendente = setTimeout(ok, 100 * PRAZO); }));
test('a case after it', () => {});
