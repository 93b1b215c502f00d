// The store, support, friends and Modules tabs' scripts, loaded when the tab is first opened: none
// before (the friends list and its count on the rail, the store's catalogue, the client-module
// settings and the heads of the worn skin come from the sign-in all the same), a rail click
// while they load opens the tab once they ran (unless another tab was chosen meanwhile), a failed
// load says so and the next click loads again, and a report asked for from the friends tab before
// the support scripts ran opens once they did.
'use strict';
const { montar, test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

const NAO_ABRIU = 'Não consegui abrir este painel. Tente de novo.';

// Each group: its tab, its scripts in order, the global its last script publishes, the command the
// tab asks and how many times before it opens, and what shows the tab was built.
const GRUPOS = [
  // The store's catalogue is asked for at the mount, before its scripts are there.
  { aba: 'loja', scripts: ['js/loja.js', 'js/carrinho.js', 'js/aba-loja.js'], global: 'QUORVEL_ABA_LOJA',
    comando: 'catalogo_loja', antes: 1, montado: '#loja-grade .loja-cat-cartao[data-categoria="vips"]',
    pronto: () => QUORVEL_LOJA.temCatalogo() },
  { aba: 'suporte', scripts: ['js/suporte.js', 'js/equipe.js'], global: 'QUORVEL_EQUIPE',
    comando: 'suporte', antes: 0, montado: '#sup-lista .sup-linha' },
  // The list is drawn from what came at the sign-in; the avatars are asked once the tab shows.
  { aba: 'amigos', scripts: ['js/amigos-tela.js'], global: 'QUORVEL_AMIGOS_TELA',
    comando: 'foto_amigo', antes: 0, montado: '#am-lista .am-grupo .am-linha' },
  // The client-module settings are read at the mount; the screen draws them once it is made. A
  // file with no modules yet (a first start) would load the list to write its defaults.
  { aba: 'modulos', scripts: ['js/macros.js', 'js/modulos.js'], global: 'QUORVEL_MODULOS',
    comando: 'ler_config_jogo', antes: 1, montado: '#pe-macros:not(:empty)', outra: 'loja',
    roteiro: { ler_config_jogo: { json: { modulos: { fps: true, autoclick: false }, macros: [],
      autoclick: { tecla: 'MOUSE4', botao: 'esq', intervalo: 100 }, zoom_tecla: 'C', brilho_tecla: 'G',
      agachar_tecla: 'V', andar_tecla: 'B' } } } },
];

// A page whose requests for `script` go through `rota` (the route handler of that one file).
async function abrir(script, rota, roteiro) {
  await b.rede.controle('limpar');
  const p = await b.pagina({ roteiro, antes: (pg) => pg.route('**/' + script, rota) });
  await p.evaluate(async () => {
    const r = await QUORVEL_APP.chamar('entrar', { email: 'ana@quorvel.test', senha: 'senha-da-ana' });
    QUORVEL_APP.estado.jogador = r.jogador;
    QUORVEL_APP.abrirAplicativo();
  });
  await p.waitForSelector('#am-cont-nav:not([hidden])');
  return p;
}
// A route that holds each request until its release is called: gives the arrivals and releases.
function segurando() {
  const chegadas = [];
  const soltas = [];
  let avisar = null;
  return {
    rota: async (r) => {
      chegadas.push(r);
      if (avisar) avisar();
      await new Promise((ok) => soltas.push(ok));
      await r.continue().catch(() => {});
    },
    async chegou(n) {
      while (chegadas.length < n) await new Promise((ok) => { avisar = ok; });
    },
    soltar() { for (const s of soltas.splice(0)) s(); },
    get vezes() { return chegadas.length; },
  };
}
const carregados = (p, g) => p.evaluate((lista) => [...document.scripts].map((s) => s.getAttribute('src'))
  .filter((s) => lista.includes(s)), g.scripts);
const aberta = (p) => p.evaluate(() => QUORVEL_APP.estado.aba);
const comandos = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome).length;
const clicarAba = (p, aba) => p.click(`#trilho .tr-item[data-aba="${aba}"]`);
const esperarAba = (p, aba) => p.waitForSelector(`#v-app .tela[data-tela="${aba}"]:not([hidden])`);
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
  [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);

test('a closed tab\'s scripts load at its first opening; a click while they load opens it once they ran, and ' +
    'another tab chosen meanwhile wins', async () => {
  for (const g of GRUPOS) {
    const ultimo = g.scripts[g.scripts.length - 1];
    for (const outra of [null, g.outra || 'modulos']) {
      const s = segurando();
      const p = await abrir(ultimo, s.rota, g.roteiro);
      const caso = g.aba + (outra ? ' then ' + outra : '');
      assert.deepEqual(await carregados(p, g), [], caso);
      if (g.antes) await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === g.comando));
      assert.equal(await comandos(g.comando), g.antes, caso);

      await clicarAba(p, g.aba);
      await s.chegou(1);
      // Held: the Play tab stays and the section is not there yet.
      assert.equal(await aberta(p), 'jogar', caso);
      assert.equal(await p.isHidden(`[data-tela="${g.aba}"]`), true, caso);
      if (outra) {
        await clicarAba(p, outra);
        await esperarAba(p, outra);
      }
      s.soltar();
      if (outra) {
        // The section is made behind the tab the player went to, which stays.
        await p.waitForFunction((nome) => !!window[nome], g.global);
        await p.evaluate(() => new Promise((ok) => setTimeout(ok, 0)));
        assert.equal(await aberta(p), outra, caso);
        assert.equal(await p.isHidden(`[data-tela="${g.aba}"]`), true, caso);
        await clicarAba(p, g.aba);
      }
      await esperarAba(p, g.aba);
      await p.waitForSelector(g.montado);
      if (g.pronto) await p.waitForFunction(g.pronto);
      assert.deepEqual(await carregados(p, g), g.scripts, caso);
      // Away and back: no second load.
      await clicarAba(p, 'jogar');
      await clicarAba(p, g.aba);
      await esperarAba(p, g.aba);
      assert.deepEqual(await carregados(p, g), g.scripts, caso);
      assert.equal(s.vezes, 1, caso);
      assert.equal(await comandos(g.comando) > 0, true, caso);
      assert.deepEqual(b.errosDaPagina, [], caso);
      await p.close();
    }
  }
});

test('the sign-in draws the heads of the worn skin without the skins grid, whose script comes with the Modules ' +
    'panels', async () => {
  const GRADE = ['js/grade-skins.js'];
  const p = await abrir('js/grade-skins.js', (r) => r.continue().catch(() => {}));
  const cabecas = () => p.evaluate(() => [...document.querySelectorAll('canvas[data-skin-cabeca], #conta-cabeca')]
    .map((c) => !!c.dataset.url));
  await p.waitForFunction(() => document.querySelector('canvas[data-skin-cabeca]').dataset.url);
  assert.deepEqual(await cabecas(), [true, true]);
  assert.deepEqual(await carregados(p, { scripts: GRADE }), []);
  await clicarAba(p, 'modulos');
  await p.waitForSelector('#grade-skin .ladrilho-skin[data-id]', { state: 'attached' });
  assert.deepEqual(await carregados(p, { scripts: GRADE }), GRADE);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a failed load says so, leaves the tab where it was, and the next click loads the scripts again', async () => {
  for (const g of GRUPOS) {
    // The first request of the group's last script fails; the next goes through.
    let vezes = 0;
    const p = await abrir(g.scripts[g.scripts.length - 1],
      (r) => (vezes++ === 0 ? r.abort() : r.continue()).catch(() => {}), g.roteiro);
    await clicarAba(p, g.aba);
    await esperarAviso(p, NAO_ABRIU);
    assert.equal(await aberta(p), 'jogar', g.aba);
    assert.equal(await p.isHidden(`[data-tela="${g.aba}"]`), true, g.aba);
    // The scripts before it ran and stay; the failed one left the page.
    assert.deepEqual(await carregados(p, g), g.scripts.slice(0, -1), g.aba);

    await clicarAba(p, g.aba);
    await esperarAba(p, g.aba);
    await p.waitForSelector(g.montado);
    assert.equal(vezes, 2, g.aba);
    assert.deepEqual(await carregados(p, g), g.scripts, g.aba);
    await p.close();
  }
});

test('a double click on a tab while its scripts load shows it once: its first load runs once', async () => {
  // What the tab's first showing asks, counted from before the click.
  const CASOS = [
    { aba: 'suporte', script: 'js/equipe.js', contar: (i) => i.comando === 'versao_de_teste'
      || (i.comando === 'suporte' && i.corpo.caminho === '/suporte/tickets'), vezes: 2 },
    { aba: 'amigos', script: 'js/amigos-tela.js', contar: (i) => i.comando === 'amigos'
      && i.corpo.caminho === '/amigos', vezes: 1 },
  ];
  const contar = async (c) => (await b.registro()).invocacoes.filter(c.contar).length;
  for (const c of CASOS) {
    const s = segurando();
    const p = await abrir(c.script, s.rota);
    await b.respondidas(p);
    const antes = await contar(c);
    await p.dblclick(`#trilho .tr-item[data-aba="${c.aba}"]`);
    await s.chegou(1);
    s.soltar();
    await esperarAba(p, c.aba);
    await b.respondidas(p);
    assert.equal(await contar(c) - antes, c.vezes, c.aba);
    assert.equal(s.vezes, 1, c.aba);
    await p.close();
  }
});

test('a report asked for while the support scripts load is dropped when that session ends', async () => {
  const s = segurando();
  const p = await abrir('js/suporte.js', s.rota);
  await clicarAba(p, 'amigos');
  await p.click('#am-lista .am-amigo[data-nick="Caio"]');
  await p.locator('#am-chat-topo').getByRole('button', { name: 'Denunciar', exact: true }).click();
  await s.chegou(1);
  // Ana's session ends and Elisa signs in before the scripts arrive.
  await p.evaluate(async () => {
    QUORVEL_APP.sessaoTerminou();
    const r = await QUORVEL_APP.chamar('entrar', { email: 'elisa@quorvel.test', senha: 'senha-da-elisa' });
    QUORVEL_APP.estado.jogador = r.jogador;
    QUORVEL_APP.abrirAplicativo();
  });
  s.soltar();
  await p.waitForFunction(() => !!QUORVEL_APP.suporte);
  await b.respondidas(p);
  assert.equal(await p.isHidden('#jan-denuncia'), true);
  assert.equal(await aberta(p), 'jogar');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a report asked for from a conversation while the support scripts load opens once they ran, the last one ' +
    'asked; a failed load says so and the next ask opens it', async () => {
  const s = segurando();
  let falhar = false;
  const p = await abrir('js/suporte.js', (r) => (falhar ? r.abort().catch(() => {}) : s.rota(r)));
  await clicarAba(p, 'amigos');
  await p.click('#am-lista .am-amigo[data-nick="Caio"]');
  const denunciar = p.locator('#am-chat-topo').getByRole('button', { name: 'Denunciar', exact: true });
  // A double click: both asks wait for one load.
  await denunciar.dblclick();
  await s.chegou(1);
  assert.equal(await p.isHidden('#jan-denuncia'), true);
  s.soltar();
  await p.waitForSelector('#jan-denuncia:not([hidden])');
  assert.equal(await p.textContent('#jd-titulo'), 'Denunciar Caio');
  assert.equal(await p.isVisible('#jd-conversa-linha'), true);
  // Still on the friends tab, with the support section made once.
  assert.equal(await aberta(p), 'amigos');
  assert.equal(await comandos('suporte'), 0);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();

  // A load that fails: the notice, nothing open; the next ask loads again.
  falhar = true;
  const q = await abrir('js/suporte.js', (r) => (falhar ? r.abort().catch(() => {}) : r.continue().catch(() => {})));
  await clicarAba(q, 'amigos');
  await q.click('#am-lista .am-amigo[data-nick="Caio"]');
  const denunciarQ = q.locator('#am-chat-topo').getByRole('button', { name: 'Denunciar', exact: true });
  await denunciarQ.click();
  await esperarAviso(q, NAO_ABRIU);
  assert.equal(await q.isHidden('#jan-denuncia'), true);
  falhar = false;
  await denunciarQ.click();
  await q.waitForSelector('#jan-denuncia:not([hidden])');
  assert.equal(await q.textContent('#jd-titulo'), 'Denunciar Caio');
  await q.close();
});
