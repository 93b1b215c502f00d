// End to end: the splash installs the client from the fake vendor hosts through the real
// dispatcher, shows live progress and goes on to the sign-in.
'use strict';
const { montar, test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const OBJETOS = 300;

let b;
before(async () => { b = await montar({ redeFalsa: true, envDaRede: { QUORVEL_FORNECEDOR_OBJETOS: String(OBJETOS) } });
    });
after(async () => { await b.fechar(); });

// Its two waits may take up to six minutes together.
test('the splash installs the client with live progress and reaches the sign-in', { timeout: 400000 }, async () => {
  // The sound files past the first half are held at the fake vendor until the case has seen the
  // run half way: however fast or slow the machine, the page stops there and shows it. A held
  // transfer that gives up is tried again, and held again.
  assert.ok(await b.rede.controle('falha', [
    { host: 'recursos.fornecedor.test', caminho: '*', vezes: OBJETOS / 2 },
    { host: 'recursos.fornecedor.test', caminho: '*', segurar: true, vezes: 0 },
  ]));
  // The install events are counted from the page's start: a loaded machine is well into the
  // run by the time the splash is reached.
  const ouvirDesdeOInicio = (pg) => pg.addInitScript(() => {
    window.__vistos = [];
    document.addEventListener('DOMContentLoaded', () =>
        window.__CASCA__.ouvir('instalacao', (ev) => window.__vistos.push(ev.payload)));
  });
  const p = await b.pagina({ instalarDeVerdade: true, tamanho: { width: 460, height: 300 }, antes: ouvirDesdeOInicio });
  // The state is read in the same turn as the bar.
  const meio = await (await p.waitForFunction(() => {
    const largura = parseFloat(document.getElementById('barra-prog').style.width);
    const meio = largura >= 20 && largura <= 80
        && /^(\d+\.\d MB · )?\d+\/\d+$/.test(document.getElementById('splash-num').textContent);
    return meio && [QUORVEL_APP.estado.etapa, QUORVEL_APP.estado.conferidos, QUORVEL_APP.estado.total];
  }, null, { timeout: 120000 })).jsonValue();
  await b.capturar(p, 'splash-instalando');
  assert.ok(meio[0] === 'splash' && meio[1] > 0 && meio[1] < meio[2], String(meio));
  assert.ok(await b.rede.controle('soltar'));

  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'entrar', null, { timeout: 240000 });
  const fim = await p.evaluate(() => ({
    txt: document.getElementById('splash-txt').textContent,
    barra: document.getElementById('barra-prog').style.width,
    alerta: QUORVEL_APP.estado.alerta,
    erro: QUORVEL_APP.estado.erroCliente,
    total: QUORVEL_APP.estado.total,
    vistos: window.__vistos.length,
    vistas: [...document.querySelectorAll('.vista')].filter((v) => !v.hidden).map((v) => v.id),
  }));
  assert.deepEqual({ txt: fim.txt, barra: fim.barra, alerta: fim.alerta, vistas: fim.vistas },
    { txt: 'Cliente instalado', barra: '100%', alerta: false, vistas: ['v-entrar'] });
  assert.ok(!fim.erro, String(fim.erro));
  assert.ok(fim.total > OBJETOS && fim.vistos > 10, JSON.stringify(fim));
  for (const f of ['cliente.jar', 'resources', 'java/bin/java', 'korrin-cliente.jar', 'servers.dat',
      'bibliotecas.txt']) assert.ok(fs.existsSync(path.join(b.raiz, f)), f);
  await p.close();
});
