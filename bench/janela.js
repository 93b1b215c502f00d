'use strict';
// What the benches of the real window share: a launcher of its own against the fake network
// for one measured run, and the figures' median and MiB.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const v = require('../testes/janela-real/vista.js');

// Starts the fake network (its folder named after `nome`) and the test build's launcher, signs
// Ana in, and gives what `medir(s, rede)` gives; both end with it, also when it fails.
async function comLauncher(nome, medir) {
  const rede = await v.iniciarRede(fs.mkdtempSync(path.join(os.tmpdir(), `rede-bench-${nome}-`)));
  let s;
  try {
    s = await v.abrirLauncher(rede);
    await v.entrar(s);
    return await medir(s, rede);
  } finally {
    if (s) await s.fechar();
    v.terminar(rede.processo);
  }
}

const mediana = (l) => { const o = [...l].sort((a, b) => a - b); const m = o.length >> 1;
  return o.length % 2 ? o[m] : (o[m - 1] + o[m]) / 2; };
const mib = (k) => (k / 1024).toFixed(1);

module.exports = { comLauncher, mediana, mib };
