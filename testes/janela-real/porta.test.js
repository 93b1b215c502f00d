'use strict';
// The real launcher started while another program holds its local port and answers as a
// launcher would: with its data root free it is not that root's launcher, so it starts without
// the port, asks the holder nothing, and the page tells the player the port is taken.
const { describe, it, before, after } = require('node:test');

const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const v = require('./vista.js');

describe('a porta local de outro programa', () => {
  let rede, s, outro;
  const pedidos = [];
  before(async () => {
    rede = await v.iniciarRede(fs.mkdtempSync('/tmp/rede-janela-'));
    outro = http.createServer((q, r) => {
      pedidos.push(q.url);
      r.end('{"app":"quorvel-launcher"}');
    });
    await new Promise((pronto) => outro.listen(0, '127.0.0.1', pronto));
    const porta = outro.address().port;
    s = await v.abrirLauncher(rede, { ajustar: (config) => { config.porta_local = porta; } });
  }, INICIO);
  after(async () => {
    if (s) await s.fechar();
    if (outro) outro.close();
    if (rede) v.terminar(rede.processo);
  }, CASO);

  it('abre assim mesmo e avisa que a porta está ocupada', async () => {
    const texto = `A porta local ${outro.address().port} está ocupada por outro programa. O launcher abriu sem ela.`;
    await s.esperarNaPagina('o aviso da porta', `[...document.querySelectorAll('.aviso-fixo')]
      .some((a) => a.textContent === ${JSON.stringify(texto)})`);
    await s.capturar('janela-porta-ocupada');
    // It stays through the stages until the player closes it.
    await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
    const avisos = await s.executar(`return [...document.querySelectorAll('.aviso-flutuante')]
      .map((a) => a.textContent);`);
    assert.deepEqual(avisos, [texto]);
    await s.capturar('janela-porta-ocupada-entrada');
    assert.deepEqual(pedidos, []);
  }, CASO);
});
