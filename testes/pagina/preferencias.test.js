// The page's preferences layer through the real dispatcher: the one-time move out of browser
// storage, swallowed rejections, the memory card and the collapsed rail across reloads.
'use strict';
const { montar, test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const CHAVES = ['quorvel.memoriaMb', 'quorvel.email', 'quorvel.trilhoRecolhido', 'quorvel.nickTeste'];
const arquivo = () => path.join(b.raiz, 'preferencias.json');
const lerArquivo = () => JSON.parse(fs.readFileSync(arquivo(), 'utf8'));
const salvamentos = async () => (await b.registro()).invocacoes.filter((i) =>
    i.comando === 'salvar_preferencias').map((i) => i.corpo);
const antigos = (p) => p.evaluate((cs) => cs.map((c) => localStorage.getItem(c)), CHAVES);

// Seeds browser storage once per tab (a reload keeps the session flag), before the scripts run.
function semear(valores, arquivoInicial) {
  return async (p) => {
    if (arquivoInicial) {
      fs.mkdirSync(b.raiz, { recursive: true });
      fs.writeFileSync(arquivo(), JSON.stringify(arquivoInicial));
    }
    await p.addInitScript((v) => {
      if (sessionStorage.getItem('semeado')) return;
      sessionStorage.setItem('semeado', '1');
      for (const [k, x] of Object.entries(v)) localStorage.setItem(k, x);
    }, valores);
  };
}

async function mostrarApp(p) {
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Corvo' };
    QUORVEL_APP.abrirAplicativo();
  });
}

const avisos = (p) => p.$$eval('.aviso-flutuante', (as) => as.map((a) => a.textContent));

test('legacy browser storage moves once, and stays for the next start when the save is refused', async () => {
  const casos = [
    { nome: 'every key',
      antigos: { 'quorvel.memoriaMb': '3072', 'quorvel.email': '  ana@quorvel.test ', 'quorvel.trilhoRecolhido': '1',
          'quorvel.nickTeste': 'Corvo' },
      mudanca: { migrado_do_navegador: true, memoria_mb: 3072, email: 'ana@quorvel.test', lembrar_email: true,
          trilho_recolhido: true },
      movido: true, memoria: 3072 },
    { nome: 'values the move skips',
      antigos: { 'quorvel.memoriaMb': '5000', 'quorvel.email': '@quorvel.test', 'quorvel.trilhoRecolhido': '0' },
      mudanca: { migrado_do_navegador: true, trilho_recolhido: false }, movido: true, memoria: 2048 },
    { nome: 'members already on this PC win',
      arquivo: { memoria_mb: 1536, email: 'bia@quorvel.test', trilho_recolhido: false },
      antigos: { 'quorvel.memoriaMb': '4096', 'quorvel.email': 'ana@quorvel.test', 'quorvel.trilhoRecolhido': '1' },
      mudanca: { migrado_do_navegador: true }, movido: true, memoria: 1536 },
    { nome: 'an e-mail the launcher refuses',
      antigos: { 'quorvel.memoriaMb': '1024', 'quorvel.email': 'sem-arroba', 'quorvel.nickTeste': 'Corvo' },
      mudanca: { migrado_do_navegador: true, memoria_mb: 1024, email: 'sem-arroba', lembrar_email: true },
      movido: false, memoria: 2048 },
  ];
  for (const c of casos) {
    const p = await b.pagina({ antes: semear(c.antigos, c.arquivo) });
    await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'));
    assert.deepEqual(await salvamentos(), [{ mudanca: c.mudanca }], c.nome);
    const restantes = CHAVES.map((k) => (c.movido ? null : (c.antigos[k] ?? null)));
    // The old keys go once the save's reply is in; the memory wait alone may already hold.
    await b.respondidas(p);
    await p.waitForFunction((m) => QUORVEL_APP.estado.memoria === m, c.memoria);
    assert.deepEqual(await antigos(p), restantes, c.nome);
    assert.equal(fs.existsSync(arquivo()) ? lerArquivo().migrado_do_navegador : null, c.movido ? true : null, c.nome);

    // The next start moves again only when the first move was refused.
    await p.reload();
    await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'ler_preferencias').length === 2);
    if (!c.movido) await b.esperarRegistro((r) => r.invocacoes.filter((i) =>
        i.comando === 'salvar_preferencias').length === 2);
    await b.respondidas(p);
    await p.waitForFunction((m) => QUORVEL_APP.estado.memoria === m, c.memoria);
    assert.equal((await salvamentos()).length, c.movido ? 1 : 2, c.nome);
    assert.deepEqual(await antigos(p), restantes, c.nome);
    assert.deepEqual(await avisos(p), [], c.nome);
    await p.close();
  }
  // The moved e-mail is stored trimmed and remembered.
  const p = await b.pagina({ antes: semear(casos[0].antigos) });
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'));
  await p.waitForFunction(() => QUORVEL_APP.estado.memoria === 3072);
  assert.deepEqual(lerArquivo(), {
    versao: 1, migrado_do_navegador: true, memoria_mb: 3072, trilho_recolhido: true, lembrar_email: true,
    email: 'ana@quorvel.test', skin_escolhida: null, config_jogo: {},
  });
  await p.close();
});

test('a refused save shows no notice, warns on the console and keeps the page copy', async () => {
  const avisosDoConsole = [];
  const esperarAvisos = (n) => esperarAte(`${n} avisos no console`, () => avisosDoConsole.length >= n);
  const p = await b.pagina({
    // The module settings keep their own copy in the preferences file; kept out of this one.
    // The imported-skin list answers as for an empty data root; its failure would warn too.
    roteiro: { salvar_preferencias: { rejeitar: 'trilho_recolhido: true ou false' },
        salvar_config_jogo: { json: null }, listar_skins: { json: [] } },
    antes: (pg) => pg.on('console', (m) => { if (m.type() === 'warning') avisosDoConsole.push(m.text()); }),
  });
  await esperarAvisos(1); // the refused move at start
  await mostrarApp(p);
  await p.click('#tr-recolher');
  await esperarAvisos(2);
  // A redraw of the rail reads the page copy, which still holds the refused value.
  await p.evaluate(() => { QUORVEL_APP.irPara('entrar'); QUORVEL_APP.abrirAplicativo(); });
  assert.equal(await p.$eval('#v-app', (e) => e.classList.contains('trilho-recolhido')), true);
  assert.deepEqual(await avisos(p), []);
  assert.ok(avisosDoConsole.every((t) => t.includes('trilho_recolhido: true ou false')), avisosDoConsole.join('\n'));
  assert.equal(fs.existsSync(arquivo()), false);
  await p.close();
});

test('the collapsed rail survives a reload through the preference', async () => {
  const p = await b.pagina();
  await mostrarApp(p);
  assert.equal(await p.$eval('#v-app', (e) => e.classList.contains('trilho-recolhido')), false);
  await p.click('#tr-recolher');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'
      && i.corpo.mudanca.trilho_recolhido === true));
  await p.reload();
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'ler_preferencias').length === 2);
  // The mount reads the rail's state from that reply.
  await b.respondidas(p);
  await mostrarApp(p);
  assert.deepEqual(await p.evaluate(() => [
    document.getElementById('v-app').classList.contains('trilho-recolhido'),
        document.getElementById('tr-recolher').getAttribute('aria-label'),
  ]), [true, 'Abrir o menu']);
  assert.equal(lerArquivo().trilho_recolhido, true);
  await p.close();
});

test('the memory card saves the choice, tells when it applies and starts from the saved value', async () => {
  const p = await b.pagina();
  await mostrarApp(p);
  await p.evaluate(() => QUORVEL_APP.trocarAba('conta'));
  const cartao = await p.evaluate(() => {
    const sel = document.getElementById('sel-memoria');
    const s = getComputedStyle(sel);
    return {
      valor: sel.value, rotulo: sel.getAttribute('aria-label'),
      opcoes: [...sel.options].map((o) => o.value + ' ' + o.text),
      tamanho: [s.width, s.height, s.fontSize],
      texto: ['.cj-titulo', '.cj-texto b', '.cj-texto small'].map((q) =>
          document.querySelector('.cartao-jogo ' + q).textContent),
    };
  });
  assert.deepEqual(cartao, {
    valor: '2048', rotulo: 'Memória do jogo',
    opcoes: ['1024 1 GB', '1536 1,5 GB', '2048 2 GB', '3072 3 GB', '4096 4 GB'],
    tamanho: ['120px', '34px', '12.5px'],
    texto: ['Jogo', 'Memória do jogo', 'Quanto de RAM o Minecraft pode usar. 2 GB é o ideal para a maioria dos PCs.'],
  });
  await b.capturar(p, 'conta-memoria');
  await p.selectOption('#sel-memoria', '1536');
  await p.waitForSelector('.aviso-flutuante');
  assert.deepEqual(await avisos(p), ['Memória do jogo: 1,5 GB. Vale na próxima vez que abrir o jogo.']);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.memoria), 1536);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'
      && i.corpo.mudanca.memoria_mb === 1536));
  // A second mount does not wire the select again: one change, one save.
  await p.evaluate(() => { QUORVEL_APP.irPara('entrar'); QUORVEL_APP.abrirAplicativo(); QUORVEL_APP.trocarAba('conta');
      });
  await p.selectOption('#sel-memoria', '4096');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'salvar_preferencias'
      && i.corpo.mudanca.memoria_mb === 4096));
  await b.calma(p);
  assert.equal((await salvamentos()).filter((c) => c.mudanca.memoria_mb === 4096).length, 1);

  await p.reload();
  await p.waitForFunction(() => QUORVEL_APP.estado.memoria === 4096);
  await mostrarApp(p);
  assert.equal(await p.$eval('#sel-memoria', (s) => s.value), '4096');
  await p.close();
});
