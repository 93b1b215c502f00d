// Opening a panel of the Modules screen for the panel tests, with every object address the
// page makes and releases recorded in window.urls.
'use strict';

// Records every object address made and released, before the page's scripts run.
const contarUrls = (pg) => pg.addInitScript(() => {
  window.urls = { criadas: [], soltas: [] };
  const criar = URL.createObjectURL.bind(URL);
  const soltar = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (o) => { const u = criar(o); window.urls.criadas.push(u); return u; };
  URL.revokeObjectURL = (u) => { window.urls.soltas.push(u); soltar(u); };
});

// What the Modules screen does when a panel opens.
const painel = (p, nome) => p.evaluate(async (n) => {
  await QUORVEL_APP.carregarPaineis();
  for (const el of document.querySelectorAll('[data-tela="modulos"] [data-mod]')) el.hidden = el.dataset.mod !== n;
  return QUORVEL_GR.abriu(n);
}, nome);

// A page of bench `b` signed in on the Modules screen with panel `nome` open; `dados` writes
// files into the emptied data root before the page loads.
async function abrirPainel(b, nome, opcoes = {}) {
  const p = await b.pagina({ ...opcoes, antes: async (pg) => {
    if (opcoes.dados) opcoes.dados();
    await contarUrls(pg);
    if (opcoes.antes) await opcoes.antes(pg);
  } });
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('modulos');
  });
  await painel(p, nome);
  return p;
}

module.exports = { abrirPainel, painel };
