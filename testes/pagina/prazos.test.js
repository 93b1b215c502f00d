// The page files' bounds: each case is bounded on its own, so a file whose cases together
// outlast one bound still passes, and a case that never ends fails alone at its bound; what a
// case leaves running never reaches the next one; and the barriers that wait for the calls a page
// has sent and for their answers.
'use strict';
const { montar, test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

test('one bound per case, none for the file', () => {
  // A runner started from a test file talks to its parent in its own format unless told otherwise.
  const env = { ...process.env, QUORVEL_PRAZO_DO_CASO: '1500' };
  delete env.NODE_TEST_CONTEXT;
  const r = spawnSync(process.execPath, ['--test', '--test-reporter=tap', path.join(__dirname, 'amostras/prazos.js')], {
    env, encoding: 'utf8', timeout: 60000,
  });
  const casos = [...r.stdout.matchAll(/^ *(not ok|ok) \d+ - (.+)$/gm)].map((m) => [m[2], m[1]]);
  assert.deepEqual(Object.fromEntries(casos), {
    'case 1, half the bound': 'ok', 'case 2, half the bound': 'ok', 'case 3, half the bound': 'ok',
    'a case that never ends': 'not ok', 'a case after it': 'ok',
  }, r.stdout);
  assert.match(r.stdout, /test timed out after 1500ms/);
});

// Run as a file of its own, so that each of its cases ends where the runner ends it and the
// next one starts after that; every case there passes.
test('what a case leaves running never reaches the next one', () => {
  const env = { ...process.env };
  delete env.NODE_TEST_CONTEXT;
  const r = spawnSync(process.execPath, ['--test', '--test-reporter=tap',
      path.join(__dirname, 'amostras/caso-terminado.js')], { env, encoding: 'utf8', timeout: 170000 });
  const casos = [...r.stdout.matchAll(/^ *(not ok|ok) \d+ - (.+)$/gm)].map((m) => [m[2], m[1]]);
  assert.deepEqual(Object.fromEntries(casos), {
    'a case ends with a page open and another on its way': 'ok',
    'the next case finds that page closed and the other refused': 'ok',
    'a case ends with a call of its page held': 'ok',
    'the next case refuses the closed page\'s key and finds none of its calls': 'ok',
  }, r.stdout + r.stderr);
  assert.equal(r.status, 0, r.stdout + r.stderr);
});

// The live (not zombie) processes of a process group.
function vivosDoGrupo(grupo) {
  return fs.readdirSync('/proc').filter((n) => {
    if (!/^\d+$/.test(n)) return false;
    try {
      // pid (comm) state ppid pgrp ...: comm may hold spaces, so fields count from its ')'.
      const campos = fs.readFileSync(`/proc/${n}/stat`, 'utf8').split(') ')[1].split(' ');
      return Number(campos[2]) === grupo && campos[0] !== 'Z';
    } catch { return false; }
  });
}

test('a file whose browser does not start fails and ends, with its bench and fake network stopped', async () => {
  const env = { ...process.env, QUORVEL_CHROMIUM: '/nao/existe' };
  delete env.NODE_TEST_CONTEXT;
  const filho = spawn(process.execPath, ['--test', '--test-reporter=tap',
      path.join(__dirname, 'amostras/sem-navegador.js')], {
    env, detached: true, stdio: ['ignore', 'pipe', 'ignore'],
  });
  let saida = '';
  filho.stdout.on('data', (d) => { saida += d; });
  const fim = await new Promise((ok) => {
    const prazo = setTimeout(() => ok('não terminou em 60 s'), 60000);
    filho.once('exit', (c) => { clearTimeout(prazo); ok(c); });
  });
  // A stopped child takes a moment to go.
  await esperarAte('o fim dos processos do arquivo', () => vivosDoGrupo(filho.pid).length === 0).catch(() => {});
  const restam = vivosDoGrupo(filho.pid);
  try { process.kill(-filho.pid, 'SIGKILL'); } catch { /* none left */ }
  assert.equal(fim, 1, saida);
  assert.match(saida, /Failed to launch chromium/);
  assert.deepEqual(restam, [], 'processos do arquivo ainda rodando');
});

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

// The bench's main thread, where each call is recorded, held as a loaded machine may leave it: the
// calls the bench has taken meanwhile are not in the record yet, so its count must not cover them.
test('calma returns once every bridge call the page sent is in the record', async () => {
  const p = await b.pagina({ roteiro: { ler_config_jogo: { json: null } } });
  await p.clock.pauseAt(await p.evaluate(() => Date.now() + 60000));
  await b.respondidas(p);
  const antes = (await b.registro()).invocacoes.length;
  const contadas = await b.pedir('/__bancada/recebidas');
  const tomadas = await b.pedir('/__bancada/em_andamento');
  await b.pedir('/__bancada/principal', { parada: true });
  await p.evaluate(() => setTimeout(() => { for (let i = 0; i < 20;
      i++) QUORVEL_APP.chamar('ler_config_jogo').catch(() => {}); }, 1000));
  await p.clock.runFor(1000);
  // The browser sends only a few at a time to one host; those wait on the main thread.
  await esperarAte('chamadas tomadas pela bancada', async () => (await b.pedir('/__bancada/em_andamento')) > tomadas);
  assert.equal(await b.pedir('/__bancada/recebidas'), contadas);
  await b.pedir('/__bancada/principal', { parada: false });
  await b.calma(p);
  const r = await b.registro();
  assert.equal(r.invocacoes.slice(antes).filter((i) => i.comando === 'ler_config_jogo').length, 20);
  await p.close();
});

// The splash asks for the client check once the event stream is open: held back, the page's
// shell gives up waiting for it after 2 s, and only then the call leaves.
test('a page comes with its install call held, even when its event stream opens late', async () => {
  let abrir;
  const aberto = new Promise((ok) => { abrir = ok; });
  const p = await b.pagina({ antes: (pg) => pg.route('**/__eventos', async (r) => {
    await aberto;
    await r.continue().catch(() => {});
  }) });
  const r = await b.registro();
  assert.equal(r.invocacoes.filter((i) => i.comando === 'preparar_cliente').length, 1);
  assert.equal(await b.segurados(), 1);
  abrir();
  await p.close();
});

// The page's policy allows no eval, so a text predicate would throw at its second poll.
test('a wait on a text instead of a function fails at the call', async () => {
  const p = await b.pagina();
  assert.throws(() => p.waitForFunction('window.nunca === true').catch(() => {}), /espera uma função/);
  await p.close();
});

test('respondidas returns once every call but the held ones is answered and its reply handled', async () => {
  // The splash's install stays held throughout: it must not be waited for.
  const p = await b.pagina({ roteiro: { ler_config_jogo: { json: null } } });
  await p.evaluate(() => {
    window.tratadas = 0;
    for (let i = 0; i < 20; i++) QUORVEL_APP.chamar('ler_config_jogo').then(() => { window.tratadas++; });
  });
  await b.respondidas(p);
  assert.equal(await p.evaluate(() => window.tratadas), 20);
  await p.close();
});
