// Signing in through the page against the fake network, and the support requests a page made.
'use strict';

// A sign-in crosses the bench, the API client and the fake network over TLS: on a loaded
// two-core machine it has outlasted Playwright's 30 s default.
const ESPERA_DE_ENTRADA = 90000;

// Signs in with the page's own form (codigo: the app code of an account with a second step)
// and opens the support tab.
async function entrarNoSuporte(b, email, senha, codigo) {
  const p = await b.pagina();
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  // The form is there at once, but a loaded machine may take long to lay it out and settle it.
  const espera = { timeout: ESPERA_DE_ENTRADA };
  await p.fill('#email', email, espera);
  await p.fill('#senha', senha, espera);
  await p.click('#bt-entrar', espera);
  if (codigo) {
    await p.waitForSelector('#form-codigo:not([hidden])');
    await p.fill('#codigo', codigo);
    await p.click('#bt-codigo');
  }
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'app', null, { timeout: ESPERA_DE_ENTRADA });
  await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
  await p.waitForFunction(() => QUORVEL_APP.estado.aba === 'suporte', null, { timeout: ESPERA_DE_ENTRADA });
  return p;
}

// The `suporte` calls of the bench's record as "METHOD path" plus their bodies.
async function pedidosDeSuporte(b) {
  return (await b.registro()).invocacoes.filter((i) => i.comando === 'suporte')
    .map((i) => ({ rota: i.corpo.metodo + ' ' + i.corpo.caminho, corpo: i.corpo.corpo }));
}

// Holds the page's `suporte` calls whose path holds `trecho` (none for null) until
// window.soltar() runs; window.respondidas counts every answer the screens got, by path.
const segurar = (p, trecho) => p.evaluate((t) => {
  const chamar = QUORVEL_APP.chamar;
  window.presos = [];
  window.respondidas = {};
  window.soltar = () => window.presos.splice(0).forEach((f) => f());
  QUORVEL_APP.chamar = (c, a) => {
    const caminho = a && a.caminho;
    const r = t !== null && typeof caminho === 'string' && caminho.includes(t)
      ? new Promise((ok) => window.presos.push(ok)).then(() => chamar(c, a)) : chamar(c, a);
    return r.finally(() => { window.respondidas[caminho] = (window.respondidas[caminho] || 0) + 1; });
  };
}, trecho);

const contarRespostas = (p) => segurar(p, null);

module.exports = { entrarNoSuporte, pedidosDeSuporte, segurar, contarRespostas, ESPERA_DE_ENTRADA };
