// A file whose browser does not start (QUORVEL_CHROMIUM names no program), run by
// prazos.test.js: it must fail and end, with nothing it started left running.
'use strict';
const { montar, test, before, after } = require('../bancada.js');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { if (b) await b.fechar(); });
test('a case', () => {});
