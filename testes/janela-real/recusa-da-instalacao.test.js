'use strict';
// An install that cannot reach the vendor, in the real window: the notice after sign-in gives
// the launcher's own words, never libcurl's English.
const { describe, it, before, after } = require('node:test');

const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const v = require('./vista.js');
const HOSTS = require('../rede-falsa/hosts.js');

describe('recusa da instalação na janela real', () => {
  let s;
  // The vendor's hosts are kept, resolved to a loopback port nothing listens on.
  const ajustar = (config) => {
    config.hosts_fornecedor = HOSTS.FORNECEDOR;
    config.resolver = config.resolver.map((r) =>
      (HOSTS.FORNECEDOR.some((h) => r.startsWith(`${h}:`)) ? r.replace(/:\d+$/, ':9') : r));
  };
  v.launcherDoBloco({ before, after }, { opcoes: { ajustar }, inicio: INICIO, fim: CASO }, (sessao) => {
    s = sessao;
  });

  it('o aviso do cliente que não baixou está em português', CASO, async () => {
    const avisos = await v.avisoDe(s, () => v.entrar(s),
        'O cliente não baixou: não consegui abrir https://meta.fornecedor.test/mc/game/version_manifest_v2.json: ' +
        'não consegui conectar ao servidor. Confira a internet e abra o launcher de novo.');
    await s.capturar('janela-recusa-da-instalacao');
    assert.ok(!avisos.some((a) => /connect to server|Failed to/.test(a)), JSON.stringify(avisos));
  });
});
