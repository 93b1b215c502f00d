// Starts quorvel-bancada and a headless Chromium for the page tests.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { AsyncLocalStorage } = require('node:async_hooks');
const nodeTest = require('node:test');
const { chromium } = require('playwright-core');
const { pedirControle: pedirControleDaRede } = require('../rede-falsa/controle.js');

const BANCADA = process.env.QUORVEL_BANCADA || path.resolve(__dirname, '../../build/testes/bancada/quorvel-bancada');
const CAPTURAS = process.env.QUORVEL_CAPTURAS || path.resolve(__dirname, '../../build/capturas-pagina');

const REDE_FALSA = path.resolve(__dirname, '../rede-falsa/rede-falsa.js');
// guarda-roupa.json, cache-capas and skin.png of a game session, written by the agent's own
// classes at build time (testes/visual/CMakeLists.txt).
const GUARDA_ROUPA = process.env.QUORVEL_GUARDA_ROUPA ||
  path.resolve(__dirname, '../../build/testes/visual/guarda-roupa-do-agente');

// Bound of every wait of the bench's own (a loaded two-core machine stays well inside it).
const ESPERA_MAXIMA = 30000;

// Bound of one case or hook; the runner fails that case alone and goes on with the next. A test
// passes {timeout} of its own when it needs longer; ctest's TIMEOUT bounds the file.
const PRAZO_DO_CASO = Number(process.env.QUORVEL_PRAZO_DO_CASO) || 180000;

// The case whose code is running, even in what it left running past its bound.
const casoAtual = new AsyncLocalStorage();
let emCurso = null;

// node:test's test, before and after, each bounded by PRAZO_DO_CASO unless it says otherwise.
function test(nome, opcoes, fn) {
  if (typeof opcoes === 'function') [opcoes, fn] = [{}, opcoes];
  return nodeTest.test(nome, { timeout: PRAZO_DO_CASO, ...opcoes }, (t) => {
    emCurso = { terminou: false };
    return casoAtual.run(emCurso, fn, t);
  });
}
const before = (fn, opcoes) => nodeTest.before(fn, { timeout: PRAZO_DO_CASO, ...opcoes });
const after = (fn, opcoes) => nodeTest.after(fn, { timeout: PRAZO_DO_CASO, ...opcoes });

// A case past its bound goes on running: its pages would keep calling the bench and its next
// steps would land in the next case's record. After every case its open pages are closed, and
// what it left running fails at its next page or wait.
const abertas = new Set();
nodeTest.afterEach(() => {
  if (emCurso) emCurso.terminou = true;
  return Promise.all([...abertas].map((p) => p.close().catch(() => {})));
}, { timeout: PRAZO_DO_CASO });
function seguirNoCaso() {
  if (casoAtual.getStore()?.terminou) throw new Error('o caso já terminou');
}

// Polls cond (it may be async) until it gives a true value, which it returns; past the bound
// it fails naming what it waited for.
async function esperarAte(oQue, cond, ms = ESPERA_MAXIMA) {
  const prazo = Date.now() + ms;
  for (;;) {
    seguirNoCaso();
    const v = await cond();
    if (v) return v;
    if (Date.now() > prazo) throw new Error(`esperou ${ms} ms em vão por ${oQue}`);
    await new Promise((ok) => setTimeout(ok, 20));
  }
}

// The fake network in its own folder, env added to its own; resolves once its estado.json is
// written.
async function iniciarRedeFalsa(env) {
  const pasta = fs.mkdtempSync(path.join(os.tmpdir(), 'q-pag-rede-'));
  const proc = spawn(process.execPath, [REDE_FALSA, '--pasta', pasta, '--sair-com-stdin'], {
    stdio: ['pipe', 'ignore', 'inherit'], env: { ...process.env, ...env },
  });
  const arquivo = path.join(pasta, 'estado.json');
  try {
    await esperarAte(arquivo, () => {
      if (proc.exitCode !== null) throw new Error('a rede falsa terminou com ' + proc.exitCode);
      return fs.existsSync(arquivo);
    });
  } catch (e) {
    proc.kill();
    throw e;
  }
  const estado = JSON.parse(fs.readFileSync(arquivo, 'utf8'));
  // Control routes go straight to the loopback port, naming the API host.
  const pedirControle = (rota, corpo) => pedirControleDaRede(estado, rota, corpo);
  return {
    pasta,
    estado,
    // True when the control route answered 200.
    async controle(rota, corpo) {
      return (await pedirControle(rota, corpo)).status === 200;
    },
    // The requests the fake network has logged, in order.
    async pedidos() {
      return JSON.parse((await pedirControle('pedidos')).texto);
    },
    parar() {
      proc.stdin.end();
      proc.kill();
      fs.rmSync(pasta, { recursive: true, force: true });
    },
  };
}

// The bench gets its own data folder (XDG_DATA_HOME), so preferences and installs never touch
// the user's; env adds variables such as QUORVEL_CONFIG_TESTE.
function iniciarBancada(env) {
  const dados = fs.mkdtempSync(path.join(os.tmpdir(), 'q-pagina-'));
  return new Promise((ok, falha) => {
    const proc = spawn(BANCADA, [], {
      stdio: ['ignore', 'pipe', 'inherit'],
      env: Object.assign({}, process.env, { XDG_DATA_HOME: dados }, env || {}),
    });
    let saida = '';
    const prazo = setTimeout(() => { proc.kill();
        falha(new Error(`a bancada não deu sua porta em ${ESPERA_MAXIMA} ms`)); }, ESPERA_MAXIMA);
    proc.once('error', falha);
    proc.once('exit', (c) => { clearTimeout(prazo); falha(new Error('a bancada terminou com ' + c)); });
    proc.stdout.on('data', (b) => {
      saida += b;
      const m = /porta (\d+)/.exec(saida);
      if (m) { clearTimeout(prazo); ok({ proc, dados, base: `http://127.0.0.1:${m[1]}` }); }
    });
  });
}

function pararBancada(bancada) {
  bancada.proc.removeAllListeners('exit');
  bancada.proc.kill();
  fs.rmSync(bancada.dados, { recursive: true, force: true });
}

// Playwright gives the browser its own empty profile folder; each page gets a fresh context, so
// fake clocks and storage never leak from one test into the next.
async function abrirNavegador() {
  const navegador = await chromium.launch({
    executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Inside the hook's bound, so a launch that gives up leaves no browser behind.
    timeout: PRAZO_DO_CASO / 2,
    // No name is ever looked up: the page reaches the bench on 127.0.0.1 and nothing else.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
  const nav = { emitidas: 0 };
  const abrir = async () => {
    const contexto = await navegador.newContext();
    // Counts the bridge calls the page starts, as it starts them: the browser reports a request
    // only once its network side takes it, which a loaded machine can leave for later.
    await contexto.addInitScript(() => {
      const buscar = window.fetch;
      let iniciadas = 0;
      window.fetch = function (endereco, ...resto) {
        if (String(endereco instanceof Request ? endereco.url : endereco).includes('/__ipc/')) iniciadas++;
        return buscar.call(this, endereco, ...resto);
      };
      Object.defineProperty(window, '__chamadasIniciadas', { get: () => iniciadas });
    });
    const p = await contexto.newPage();
    // Playwright evaluates a text predicate again at each poll after the first, and the page's
    // policy allows no eval: such a wait would end at its second poll with an error a catch might
    // swallow. Only a function is waited on, and a text fails at the call, before any catch.
    const esperarPor = p.waitForFunction.bind(p);
    p.waitForFunction = (fn, ...resto) => {
      if (typeof fn !== 'function') {
        throw new TypeError('waitForFunction espera uma função: a página não permite eval');
      }
      return esperarPor(fn, ...resto);
    };
    // Bridge calls sent (for calma) and this page's calls answered (for respondidas).
    const ponte = (r) => new URL(r.url()).pathname.startsWith('/__ipc/');
    // The friends feed's long poll waits up to 25 s for news by design: it is never an answer
    // still to come.
    const escuta = (r) => new URL(r.url()).pathname === '/__ipc/amigos'
        && /"caminho":"\/amigos\/escutar\?/.test(r.postData() || '');
    p.chamadas = { enviadas: 0, terminadas: 0, escutas: new Set() };
    p.on('request', (r) => {
      if (!ponte(r)) return;
      nav.emitidas++;
      p.chamadas.enviadas++;
      if (escuta(r)) p.chamadas.escutas.add(r);
    });
    for (const ev of ['requestfinished', 'requestfailed']) {
      p.on(ev, (r) => {
        if (!ponte(r)) return;
        p.chamadas.terminadas++;
        p.chamadas.escutas.delete(r);
      });
    }
    const fechar = p.close.bind(p);
    p.close = async () => { abertas.delete(p); await fechar(); await contexto.close(); };
    return p;
  };
  // Each page is made when a case asks for it: making the next one ahead saved no time, idle
  // or loaded, and cost CPU.
  return Object.assign(nav, {
    async novaPagina() {
      const p = await abrir();
      abertas.add(p);
      return p;
    },
    fechar: () => navegador.close(),
  });
}

// One bench and one browser for a test file; each test gets a fresh page, an empty record and
// an empty data root. The splash's install is held unless a test scripts or releases it.
// With {redeFalsa: true} the bench's commands reach the fake network (its API, its game
// server, its vendor hosts), {envDaRede} adding variables for it; {env} adds variables for the
// bench.
async function montar(opcoes = {}) {
  const rede = opcoes.redeFalsa ? await iniciarRedeFalsa(opcoes.envDaRede) : null;
  const env = Object.assign({}, rede ? { QUORVEL_CONFIG_TESTE: rede.estado.config } : {}, opcoes.env || {});
  let bancada = null, nav;
  try {
    bancada = await iniciarBancada(env);
    nav = await abrirNavegador();
  } catch (e) {
    // A child left running would keep the file's process alive after its last case.
    if (bancada) pararBancada(bancada);
    if (rede) rede.parar();
    throw e;
  }
  const api = {
    base: bancada.base,
    rede,
    // The data root of the bench: XDG_DATA_HOME/.quorvel.
    raiz: path.join(bancada.dados, '.quorvel'),
    async pedir(caminho, corpo) {
      const r = await fetch(bancada.base + caminho, corpo === undefined ? {}
          : { method: 'POST', body: JSON.stringify(corpo) });
      return r.json();
    },
    registro() { return api.pedir('/__bancada/registro'); },
    // Waits until the record satisfies cond; past the bound it fails with the condition and
    // the commands the record holds.
    async esperarRegistro(cond) {
      const prazo = Date.now() + ESPERA_MAXIMA;
      for (;;) {
        seguirNoCaso();
        const r = await api.registro();
        if (cond(r)) return r;
        if (Date.now() > prazo) {
          const comandos = (r.invocacoes || []).map((i) => i.comando).join(', ');
          throw new Error(`o registro não chegou a ${cond} em ${ESPERA_MAXIMA} ms; comandos: ${comandos}`);
        }
        await new Promise((ok) => setTimeout(ok, 20));
      }
    },
    // Once every bridge call the pages have sent so far is in the record: a check that nothing
    // more was sent waits here, after the page's own clock has run, instead of sleeping.
    async calma(p) {
      // The calls this page started that the browser has not reported yet count as well. A
      // page that navigated since counts afresh, and is compared by what was reported.
      const iniciadas = await p.evaluate(() => window.__chamadasIniciadas || 0);
      const esperadas = nav.emitidas + Math.max(0, iniciadas - p.chamadas.enviadas);
      const prazo = Date.now() + ESPERA_MAXIMA;
      for (;;) {
        seguirNoCaso();
        const n = await api.pedir('/__bancada/recebidas');
        if (n >= esperadas) return;
        if (Date.now() > prazo) throw new Error(`a bancada recebeu ${n} de ${esperadas} chamadas em ` +
            `${ESPERA_MAXIMA} ms`);
        await new Promise((ok) => setTimeout(ok, 10));
      }
    },
    // Once every bridge call of the page is answered, but the held ones and the friends feed's
    // long polls, and the page has run a task after the last answer: a reply's effect on the
    // page can be read from here.
    async respondidas(p) {
      const prazo = Date.now() + ESPERA_MAXIMA;
      for (;;) {
        seguirNoCaso();
        const iniciadas = await p.evaluate(() => window.__chamadasIniciadas || 0);
        const abertas = Math.max(iniciadas, p.chamadas.enviadas) - p.chamadas.terminadas - p.chamadas.escutas.size;
        const seguradas = await api.pedir('/__bancada/segurados');
        if (abertas <= seguradas) break;
        if (Date.now() > prazo) throw new Error(`${abertas} chamadas sem resposta (${seguradas} seguradas) em ` +
            `${ESPERA_MAXIMA} ms`);
        await new Promise((ok) => setTimeout(ok, 10));
      }
      // A message task: the page's fake clock does not hold it back.
      await p.evaluate(() => new Promise((ok) => { const c = new MessageChannel(); c.port1.onmessage = () => ok();
          c.port2.postMessage(0); }));
    },
    roteiro(respostas) { return api.pedir('/__bancada/roteiro', respostas); },
    emitir(evento, payload) { return api.pedir('/__bancada/emitir', { evento, payload }); },
    // How many calls the bench holds, of every command (the splash's install among them).
    segurados() { return api.pedir('/__bancada/segurados'); },
    // Answers the held calls of a command: {json}, {rejeitar} or {repassar: true} (to the
    // command's own handler); gives how many were held.
    soltar(comando, resposta) { return api.pedir('/__bancada/soltar', Object.assign({ comando }, resposta)); },
    // The same once at least one call is held: a call reaches the bench's main thread a moment
    // after the page makes it.
    async soltarAoChegar(comando, resposta) {
      const prazo = Date.now() + ESPERA_MAXIMA;
      for (;;) {
        seguirNoCaso();
        if ((await api.soltar(comando, resposta)) > 0) return;
        if (Date.now() > prazo) throw new Error(`nenhuma chamada de ${comando} segurada em ${ESPERA_MAXIMA} ms`);
        await new Promise((ok) => setTimeout(ok, 20));
      }
    },
    async pagina(opcoes = {}) {
      seguirNoCaso();
      // With no page left open, the closed ones' late calls are refused (a new key) or waited
      // for, so none writes into this test's data or record.
      if (abertas.size) await api.pedir('/__bancada/limpar', {});
      else {
        const encerrado = api.pedir('/__bancada/encerrar', {});
        // A closed page's poll of the friends feed would hold its call in the bench for the
        // poll's 25 s: the fake network answers the open ones, as their time-out would, until
        // the bench has no call left.
        if (rede) {
          let fim = false;
          encerrado.finally(() => { fim = true; }).catch(() => {});
          while (!fim) {
            await rede.controle('amigos', { soltar_escutas: true });
            await Promise.race([encerrado, new Promise((ok) => setTimeout(ok, 50))]).catch(() => {});
          }
        }
        const { em_andamento: restam } = await encerrado;
        nav.emitidas = 0;
        if (restam) console.warn(`# bancada: ${restam} chamada(s) das páginas fechadas ainda em andamento`);
      }
      if (!opcoes.manterDados) fs.rmSync(api.raiz, { recursive: true, force: true });
      // {guardaRoupa: true}: the agent folder holds what a game session left there.
      if (opcoes.guardaRoupa) fs.cpSync(path.join(GUARDA_ROUPA, 'quorvel'), path.join(api.raiz, 'quorvel'),
          { recursive: true });
      // By default no launcher update is published.
      const roteiro = Object.assign({ verificar_atualizacao: { json: null } },
        opcoes.instalarDeVerdade ? {} : { preparar_cliente: { segurar: true } }, opcoes.roteiro);
      await api.roteiro(roteiro);
      const p = await nav.novaPagina();
      if (casoAtual.getStore()?.terminou) await p.close();
      seguirNoCaso();
      p.on('pageerror', (e) => { api.errosDaPagina.push(String(e)); });
      await p.setViewportSize(opcoes.tamanho || { width: 1140, height: 740 });
      // A page that goes straight to the splash runs on a fake clock that flows with real
      // time, so the update stage's 900 ms minimum can be skipped instead of waited out.
      const saltar = !opcoes.semEsperar;
      if (saltar) await p.clock.install();
      if (opcoes.antes) await opcoes.antes(p);
      // {carga: 'domcontentloaded'} for a page whose load a test holds back.
      await p.goto(bancada.base + '/', { waitUntil: opcoes.carga || 'load' });
      // The start-up moves to the splash 200 ms after load; tests drive the page from there.
      if (saltar) {
        // The check's 200 ms start now instead of in real time.
        await p.clock.fastForward(200);
        // Once the check has found nothing; a scripted release takes its own course.
        const nada = await p.waitForFunction(() => QUORVEL_APP.estado.etapa !== 'atualizacao' ||
          document.getElementById('atual-titulo').textContent === 'Tudo atualizado', null,
              { timeout: 5000 }).then(() => true, () => false);
        if (nada) await p.clock.fastForward(1000);
      }
      if (!opcoes.semEsperar) {
        await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
        // The splash asks for the client check once the page's event stream is open, which a
        // loaded machine can leave for later: the page comes with that call in the record (and
        // held, unless scripted), so a count of held calls or of the record starts after it.
        await api.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'preparar_cliente'));
      }
      return p;
    },
    // On a stopped clock: the start-up's update check (200 ms after load) finds nothing and the
    // update stage keeps its 900 ms before the splash.
    async passarDaAtualizacao(p) {
      await p.clock.runFor(200);
      await p.waitForFunction(() => document.getElementById('atual-titulo').textContent === 'Tudo atualizado');
      await p.clock.runFor(900);
    },
    errosDaPagina: [],
    async capturar(p, nome) {
      fs.mkdirSync(CAPTURAS, { recursive: true });
      await p.screenshot({ path: path.join(CAPTURAS, nome + '.png') });
    },
    async fechar() {
      // The children are stopped even when the browser does not close in time.
      try {
        await Promise.race([nav.fechar(), new Promise((ok) => setTimeout(ok, ESPERA_MAXIMA).unref())]);
      } finally {
        pararBancada(bancada);
        if (rede) rede.parar();
      }
    },
  };
  return api;
}

module.exports = { montar, test, before, after, esperarAte };
