'use strict';
// The real launcher started while another program holds its local port and answers as a
// launcher would: with its data root free it is not that root's launcher, so it starts without
// the port, asks the holder nothing, and the page tells the player the port is taken, in a
// notice that leaves the start stages' words readable.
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

  // The start went through these stages on its own timers; shown again now, each stays while it
  // is read, and the notice is told there again (in its own place), as at the start. It leaves
  // their words uncovered.
  it('o aviso da porta deixa as palavras das etapas de início à vista', async () => {
    const texto = `A porta local ${outro.address().port} está ocupada por outro programa. O launcher abriu sem ela.`;
    const etapas = [['atualizacao', 300, 340, ['#atual-titulo', '#atual-sub']],
      ['splash', 460, 300, ['#v-splash .korrin-marca', '#v-splash .est']]];
    try {
      for (const [etapa, largura, altura, palavras] of etapas) {
        await s.executar(`QUORVEL_APP.irPara(arguments[0]);`, etapa);
        await s.esperarNaPagina(`a etapa ${etapa}`, `!document.getElementById('v-${etapa}').hidden &&
          innerWidth === ${largura} && innerHeight === ${altura}`);
        assert.equal(await s.executar(`QUORVEL_APP.aviso(arguments[0], { fixo: true });
          return document.querySelectorAll('.aviso-fixo').length;`, texto), 1);
        const leitura = `const a = document.querySelector('.aviso-fixo').getBoundingClientRect();
          const cobre = (o) => a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
          return { cobertas: arguments[0].filter((css) => cobre(document.querySelector(css).getBoundingClientRect()))
              .map((css) => document.querySelector(css).textContent),
            dentro: a.top >= 0 && a.left >= 0 && a.bottom <= innerHeight && a.right <= innerWidth };`;
        let lido;
        try {
          await s.esperarNaPagina(`as palavras de ${etapa} à vista`, `(function () { ${leitura} })(${JSON.stringify(
            palavras)}).cobertas.length === 0`, 10000);
        } finally {
          lido = await s.executar(leitura, palavras);
          await s.capturar(`janela-porta-ocupada-${etapa}`);
        }
        assert.deepEqual(lido, { cobertas: [], dentro: true }, etapa);
      }
    } finally {
      await s.executar(`QUORVEL_APP.irPara('entrar');`);
    }
  }, CASO);
});
