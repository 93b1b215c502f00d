'use strict';
// The real launcher (test build) driven through WebKitWebDriver over its W3C HTTP endpoint,
// against the fake network, on the display and session bus that rodar.sh opened. No client
// library: the few commands used are plain HTTP requests with JSON bodies.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const { spawn } = require('node:child_process');

const RAIZ = path.resolve(__dirname, '..', '..');
const QUORVEL = process.env.QUORVEL_BIN;
if (!QUORVEL) throw new Error('QUORVEL_BIN não diz qual launcher abrir');
const CAPTURAS = process.env.QUORVEL_CAPTURAS || path.join(os.tmpdir(), 'capturas-janela');
const ESPERA_MS = 60000;

function portaLivre() {
  return new Promise((ok, falha) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const p = s.address().port;
      s.close(() => ok(p));
    });
    s.on('error', falha);
  });
}

const pausa = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Runs `fn` every 100 ms until it gives a truthy value, which is returned; past `ms` the wait
// fails naming what it waited for and the last value or error seen.
async function esperar(oQue, fn, ms = ESPERA_MS) {
  const limite = Date.now() + ms;
  let ultimo;
  for (;;) {
    try {
      const v = await fn();
      if (v) return v;
      ultimo = v;
    } catch (e) {
      ultimo = e;
    }
    if (Date.now() > limite) throw new Error(`esperou ${ms} ms em vão por: ${oQue} (último: ` +
        `${ultimo && ultimo.stack || JSON.stringify(ultimo)})`);
    await pausa(100);
  }
}

// Starts a program with its output in a file; ended with the run.
function iniciar(programa, args, opcoes, saida) {
  const fd = fs.openSync(saida, 'a');
  const p = spawn(programa, args, { ...opcoes, stdio: ['pipe', fd, fd] });
  fs.closeSync(fd);
  return p;
}

function terminar(p) {
  if (p && p.exitCode === null && p.signalCode === null) p.kill('SIGTERM');
}

// ---- the fake network ---------------------------------------------------------------------

async function iniciarRede(pasta) {
  fs.mkdirSync(pasta, { recursive: true });
  const p = iniciar(process.execPath, [path.join(RAIZ, 'testes/rede-falsa/rede-falsa.js'), '--pasta', pasta,
    '--sair-com-stdin'], {}, path.join(pasta, 'saida.txt'));
  const estado = await esperar(`a rede falsa (${pasta}/saida.txt)`, () => {
    const f = path.join(pasta, 'estado.json');
    return fs.existsSync(f) && JSON.parse(fs.readFileSync(f, 'utf8'));
  });
  const config = JSON.parse(fs.readFileSync(estado.config, 'utf8'));
  return { processo: p, estado, config, pasta };
}

// ---- WebDriver ----------------------------------------------------------------------------

class Sessao {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async pedir(metodo, caminho, corpo) {
    const r = await fetch(`${this.base}/session/${this.id}${caminho}`, {
      method: metodo,
      headers: { 'content-type': 'application/json' },
      body: corpo === undefined ? undefined : JSON.stringify(corpo),
      signal: AbortSignal.timeout(ESPERA_MS),
    });
    const v = await r.json();
    if (!r.ok) throw new Error(`${metodo} ${caminho}: ${r.status} ${JSON.stringify(v.value)}`);
    return v.value;
  }

  // Runs a function body in the page; `args` reach it as `arguments`.
  executar(corpo, ...args) {
    return this.pedir('POST', '/execute/sync', { script: corpo, args });
  }

  // Runs an async function body in the page and gives what it resolves to.
  executarAsync(corpo, ...args) {
    const script = `const fim = arguments[arguments.length - 1];
      (async (...a) => { ${corpo} })(...Array.prototype.slice.call(arguments, 0, -1))
        .then((v) => fim({ v }), (e) => fim({ erro: String(e && e.stack || e) }));`;
    return this.pedir('POST', '/execute/async', { script, args }).then((r) => {
      if (r && r.erro) throw new Error(r.erro);
      return r && r.v;
    });
  }

  // Waits until the page expression is truthy; gives its value.
  esperarNaPagina(oQue, expressao, ms = ESPERA_MS) {
    return esperar(oQue, () => this.executar(`return (${expressao});`), ms);
  }

  async elemento(css) {
    // The reference is the one member of the reply (its name is the W3C's fixed identifier).
    const r = await this.pedir('POST', '/element', { using: 'css selector', value: css });
    return Object.values(r)[0];
  }

  async clicar(css) {
    const e = await esperar(`o elemento ${css}`, () => this.elemento(css));
    await this.pedir('POST', `/element/${e}/click`, {});
  }

  async digitar(css, texto) {
    const e = await esperar(`o elemento ${css}`, () => this.elemento(css));
    await this.pedir('POST', `/element/${e}/clear`, {});
    await this.pedir('POST', `/element/${e}/value`, { text: texto });
  }

  // A real press of the mouse at (x0, y0) of the viewport, dragged to (x1, y1) and released,
  // as a player selects text.
  async arrastar([x0, y0], [x1, y1]) {
    const ponto = (x, y) => ({ type: 'pointerMove', duration: 50, origin: 'viewport', x: Math.round(x),
        y: Math.round(y) });
    await this.pedir('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
        parameters: { pointerType: 'mouse' }, actions: [
      ponto(x0, y0), { type: 'pointerDown', button: 0 }, ponto((x0 + x1) / 2, (y0 + y1) / 2), ponto(x1, y1),
          { type: 'pointerUp', button: 0 }] }] });
    await this.pedir('DELETE', '/actions');
  }

  // Keys pressed together and let go, as Ctrl+C: `teclas` are W3C key values.
  async teclas(...teclas) {
    const descer = teclas.map((value) => ({ type: 'keyDown', value }));
    const subir = teclas.slice().reverse().map((value) => ({ type: 'keyUp', value }));
    await this.pedir('POST', '/actions', { actions: [{ type: 'key', id: 'teclado', actions: [...descer, ...subir] }] });
    await this.pedir('DELETE', '/actions');
  }

  // Characters typed as real key presses, one after another, into whatever has the focus.
  async teclar(texto) {
    const acoes = [...texto].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]);
    await this.pedir('POST', '/actions', { actions: [{ type: 'key', id: 'teclado', actions: acoes }] });
    await this.pedir('DELETE', '/actions');
  }

  // A real file pick on an input of type file, as the file chooser gives it.
  async escolherArquivo(css, arquivo) {
    const e = await this.elemento(css);
    await this.pedir('POST', `/element/${e}/value`, { text: arquivo });
  }

  // The web view's own picture of the window, saved as capturas/<nome>.png; gives the path.
  async capturar(nome) {
    // The driver's picture waits for a painted frame, and a page where nothing changes paints
    // none: a corner pixel that changes every frame keeps frames coming while it is taken.
    await this.executar(`const m = document.createElement('div');
      m.id = '__pintar';
      m.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
      document.body.append(m);
      let n = 0;
      const passo = () => { if (!m.isConnected) return;
        m.style.background = 'rgba(0,0,0,' + (n++ % 2 ? 0.004 : 0.008) + ')'; requestAnimationFrame(passo); };
      passo();`);
    let b64;
    try {
      b64 = await this.pedir('GET', '/screenshot');
    } finally {
      await this.executar(`const m = document.getElementById('__pintar'); if (m) m.remove();`);
    }
    fs.mkdirSync(CAPTURAS, { recursive: true });
    const f = path.join(CAPTURAS, `${nome}.png`);
    fs.writeFileSync(f, Buffer.from(b64, 'base64'));
    return f;
  }
}

// ---- the launcher -------------------------------------------------------------------------

// The desktop's applications are the test's own: the system's data folders without their
// applications, so no real browser is ever started. With `navegador`, a stand-in browser is the
// default for https addresses (desktop entry and mimeapps.list in the test's XDG folders): it
// writes each address it is given to a file of its own in the folder it gives back.
function aplicativosDoTeste(tmp, env, navegador) {
  const sistema = path.join(tmp, 'sistema');
  fs.mkdirSync(sistema);
  for (const base of ['/usr/local/share', '/usr/share']) {
    if (!fs.existsSync(base)) continue;
    for (const n of fs.readdirSync(base)) {
      const destino = path.join(sistema, n);
      if (n !== 'applications' && !fs.existsSync(destino)) fs.symlinkSync(path.join(base, n), destino);
    }
  }
  env.XDG_DATA_DIRS = sistema;
  if (!navegador) return null;
  const pasta = path.join(tmp, 'navegador');
  fs.mkdirSync(pasta);
  const programa = path.join(tmp, 'navegador-falso');
  // Written aside, then renamed: the test never reads half an address.
  fs.writeFileSync(programa,
      `#!/bin/sh\nt=$(mktemp '${pasta}/.XXXXXX') && printf '%s' "$1" > "$t" && mv "$t" "$t.url"\n`,
    { mode: 0o755 });
  const apps = path.join(env.XDG_DATA_HOME, 'applications');
  fs.mkdirSync(apps, { recursive: true });
  fs.writeFileSync(path.join(apps, 'navegador-falso.desktop'),
      '[Desktop Entry]\nType=Application\nName=Navegador de teste\n' +
    `Exec=${programa} %u\nMimeType=x-scheme-handler/https;\nNoDisplay=true\n`);
  fs.writeFileSync(path.join(env.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=navegador-falso.desktop\n');
  return pasta;
}

// A launcher of its own (data, config, runtime folders, port) against the fake network `rede`,
// started by a WebDriver session. `ajustar(config)` may change the settings override;
// `navegador: true` gives it the stand-in browser, whose addresses `s.abertos()` reads.
async function abrirLauncher(rede, opcoes = {}) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'janela-real-'));
  const env = { ...process.env, XDG_DATA_HOME: path.join(tmp, 'dados'), XDG_CONFIG_HOME: path.join(tmp, 'config'),
    XDG_RUNTIME_DIR: path.join(tmp, 'run'), HOME: path.join(tmp, 'casa') };
  for (const d of [env.XDG_DATA_HOME, env.XDG_CONFIG_HOME, env.XDG_RUNTIME_DIR, env.HOME]) fs.mkdirSync(d,
      { mode: 0o700 });
  const navegador = aplicativosDoTeste(tmp, env, opcoes.navegador);
  const raiz = path.join(env.XDG_DATA_HOME, '.quorvel');
  fs.mkdirSync(raiz);
  if (opcoes.dados) opcoes.dados(raiz);
  // No vendor hosts: the client install fails at once and the page goes on to the sign-in.
  // Update checks go to a closed port.
  const config = { ...rede.config, porta_local: await portaLivre() };
  delete config.hosts_fornecedor;
  delete config.trocas_lwjgl;
  const fechado = 'https://127.0.0.1:9/baixar/v2/latest.json';
  config.endpoints_atualizacao = [fechado, fechado];
  if (opcoes.ajustar) opcoes.ajustar(config, env);
  env.QUORVEL_CONFIG_TESTE = path.join(tmp, 'config-teste.json');
  fs.writeFileSync(env.QUORVEL_CONFIG_TESTE, JSON.stringify(config));

  const porta = await portaLivre();
  const driver = iniciar('WebKitWebDriver', [`--port=${porta}`], { env }, path.join(tmp, 'driver.txt'));
  const base = `http://127.0.0.1:${porta}`;
  // The driver and every process started with this settings file.
  const parar = () => {
    terminar(driver);
    for (const pid of processosDaSessao(env.QUORVEL_CONFIG_TESTE)) try { process.kill(pid, 'SIGKILL');
        } catch { /* gone */ }
  };
  let v;
  try {
    await esperar('o WebKitWebDriver responder', async () => (await fetch(`${base}/status`)).ok, 30000);
    const r = await fetch(`${base}/session`, {
      method: 'POST', headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: QUORVEL,
          args: ['--automation'] } } } }),
      signal: AbortSignal.timeout(ESPERA_MS),
    });
    v = await r.json();
    if (!r.ok) throw new Error(`nova sessão: ${r.status} ${JSON.stringify(v)} ` +
        `(${fs.readFileSync(path.join(tmp, 'driver.txt'), 'utf8')})`);
  } catch (e) {
    // Left running, they would keep the file's process alive.
    parar();
    throw e;
  }
  const s = new Sessao(base, v.value.sessionId);
  s.tmp = tmp;
  s.raiz = raiz;
  s.env = env;
  s.driver = driver;
  // The addresses the stand-in browser was given, sorted (each arrives on its own).
  s.abertos = () => (navegador ? fs.readdirSync(navegador).filter((n) => n.endsWith('.url'))
    .map((n) => fs.readFileSync(path.join(navegador, n), 'utf8')).sort() : []);
  s.fechar = async () => {
    try { await fetch(`${base}/session/${s.id}`, { method: 'DELETE', signal: AbortSignal.timeout(10000) });
        } catch { /* ended below */ }
    parar();
  };
  if (!opcoes.semEsperar) {
    try {
      await s.esperarNaPagina('a página do launcher', `!!window.QUORVEL_APP && document.readyState === 'complete'`);
    } catch (e) {
      await s.fechar();
      throw e;
    }
  }
  return s;
}

// Pids of the processes started with this settings file: the launcher and its web processes.
function processosDaSessao(config) {
  const marca = `QUORVEL_CONFIG_TESTE=${config}`;
  const r = [];
  for (const n of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(n) || +n === process.pid) continue;
    try {
      if (fs.readFileSync(`/proc/${n}/environ`, 'latin1').split('\0').includes(marca)) r.push(+n);
    } catch { /* gone or not ours */ }
  }
  return r;
}

// The pid of the launcher's web process.
function processoWeb(s) {
  return processosDaSessao(s.env.QUORVEL_CONFIG_TESTE).find((p) => {
    try { return fs.readFileSync(`/proc/${p}/comm`, 'utf8').startsWith('WebKitWebProces'); } catch { return false; }
  });
}

// The launcher's own window as the X server shows it (not the web view's picture of itself),
// decoded; null while the launcher has no visible window.
function janelaNoX(s, arquivo) {
  const { spawnSync } = require('node:child_process');
  const launcher = processosDaSessao(s.env.QUORVEL_CONFIG_TESTE).find((p) => {
    try { return fs.readFileSync(`/proc/${p}/comm`, 'utf8').trim() === 'quorvel'; } catch { return false; }
  });
  if (!launcher) return null;
  const w = spawnSync('xdotool', ['search', '--all', '--onlyvisible', '--pid', String(launcher), '--name', '^Quorvel$'],
    { encoding: 'utf8', timeout: 15000 }).stdout.trim().split('\n')[0];
  if (!w) return null;
  const r = spawnSync('import', ['-window', w, '-depth', '8', `PNG24:${arquivo}`], { timeout: 30000 });
  return r.status === 0 ? lerPng(fs.readFileSync(arquivo)) : null;
}

// A fake network and a launcher of their own for the cases of one describe block: opened in
// its before hook (`opcoes` go to abrirLauncher; with `entrar`, Ana signs in) and ended in its
// after hook, each hook with its bound; `usar` gets the session (and the network) once it is open,
// and the before hook waits for what it returns.
function launcherDoBloco({ before, after }, { opcoes, entrar: comEntrada, inicio, fim }, usar) {
  let rede, s;
  before(async () => {
    rede = await iniciarRede(fs.mkdtempSync('/tmp/rede-janela-'));
    s = await abrirLauncher(rede, opcoes);
    if (comEntrada) await entrar(s);
    await usar(s, rede);
  }, inicio);
  after(async () => {
    if (s) await s.fechar();
    if (rede) terminar(rede.processo);
  }, fim);
}

// Signs Ana (or the account given) in through the real form; gives once the application stage
// shows.
async function entrar(s, email = 'ana@quorvel.test', senha = 'senha-da-ana') {
  await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
  await s.digitar('#email', email);
  await s.digitar('#senha', senha);
  await s.clicar('#bt-entrar');
  // The sign-in crosses the API client, whose own read bound is 40 s, and the fake network: on a
  // loaded machine both together have outlasted the default wait.
  await s.esperarNaPagina('a etapa do aplicativo', `!document.getElementById('v-app').hidden`, 120000);
}

// Shows one panel of the Modules screen through its own card.
async function abrirModulo(s, nome) {
  await s.executar(`QUORVEL_APP.trocarAba('modulos');`);
  // Back to the choice first, through the open panel's own button.
  const aberto = await s.executar(`const p = [...document.querySelectorAll('[data-tela="modulos"] .mod-painel')]
      .find((e) => !e.hidden);
    return p ? p.dataset.mod : null;`);
  if (aberto === nome) return;
  if (aberto) await s.clicar(`[data-tela="modulos"] [data-mod="${aberto}"] [data-voltar]`);
  await s.clicar(`[data-abrir="${nome}"]`);
  await s.esperarNaPagina(`o painel ${nome}`,
      `(() => { const p = document.querySelector('[data-tela="modulos"] [data-mod="${nome}"]'); return p && ` +
          `!p.hidden; })()`);
}

// Once no address of `enderecos` is opening or just opened: a click on its control counts again.
async function esperarLivre(s, ...enderecos) {
  for (const e of enderecos) {
    await s.esperarNaPagina(`${e} livre para abrir`, `!QUORVEL_APP.abrindoAgora(${JSON.stringify(e)})`);
  }
}

// Runs `acao` and waits for the notice `esperado` among those it brings (other notices, such
// as the failed client install's, may come meanwhile); gives every notice seen.
async function avisoDe(s, acao, esperado) {
  await s.executar(`window.__avisos = [];
    if (!window.__observador) {
      window.__observador = new MutationObserver((ms) => { for (const m of ms) for (const n of m.addedNodes)
        if (n.classList && n.classList.contains('aviso-flutuante')) window.__avisos.push(n.textContent); });
      window.__observador.observe(document.body, { childList: true });
    }`);
  await acao();
  try {
    await s.esperarNaPagina(`o aviso "${esperado}"`, `window.__avisos.includes(${JSON.stringify(esperado)})`);
  } catch (e) {
    throw new Error(`${e.message}; avisos: ${JSON.stringify(await s.executar('return window.__avisos;'))}`);
  }
  return s.executar('return window.__avisos;');
}

// The colours drawn in an image element, as {largura, altura, opacos, cores} read through a canvas.
const PIXELS_DE = `(img) => {
  if (!img || !img.complete || !img.naturalWidth) return null;
  const c = document.createElement('canvas');
  c.width = img.naturalWidth; c.height = img.naturalHeight;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
  let opacos = 0; const cores = new Set();
  for (let i = 0; i < d.length; i += 4) { if (d[i + 3] > 0) opacos++;
    if (cores.size < 64) cores.add(d[i] + ',' + d[i + 1] + ',' + d[i + 2]); }
  return { largura: c.width, altura: c.height, opacos, cores: cores.size };
}`;

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what the driver's screenshots are) to
// {largura, altura, px(x, y) -> [r, g, b]}.
function lerPng(buf) {
  let i = 8, largura = 0, altura = 0, tipo = 0;
  const idat = [];
  while (i < buf.length) {
    const n = buf.readUInt32BE(i), t = buf.toString('latin1', i + 4, i + 8), d = buf.subarray(i + 8, i + 8 + n);
    if (t === 'IHDR') {
      largura = d.readUInt32BE(0); altura = d.readUInt32BE(4); tipo = d[9];
      if (d[8] !== 8 || d[12] !== 0 || (tipo !== 2 && tipo !== 6)) throw new Error('PNG que este leitor não lê');
    } else if (t === 'IDAT') idat.push(d);
    i += 12 + n;
  }
  const bpp = tipo === 6 ? 4 : 3, linha = largura * bpp;
  const bruto = require('node:zlib').inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(linha * altura);
  for (let y = 0; y < altura; y++) {
    const f = bruto[y * (linha + 1)], o = y * (linha + 1) + 1;
    for (let x = 0; x < linha; x++) {
      const a = x >= bpp ? px[y * linha + x - bpp] : 0, b = y ? px[(y - 1) * linha + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * linha + x - bpp] : 0;
      let p = bruto[o + x];
      if (f === 1) p += a;
      else if (f === 2) p += b;
      else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
          p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * linha + x] = p & 255;
    }
  }
  return { largura, altura, px: (x, y) => [...px.subarray(y * linha + x * bpp, y * linha + x * bpp + 3)] };
}

// Runs `fazer(nome)` at the window's default size ('padrao') and at its smallest ('menor'), each
// once the page has it; the window gets its default size back after, also when a step fails.
async function emCadaTamanho(s, fazer) {
  try {
    for (const [nome, largura, altura] of [['padrao', 1140, 740], ['menor', 1000, 680]]) {
      await s.pedir('POST', '/window/rect', { width: largura, height: altura });
      await s.esperarNaPagina(`a janela em ${largura} x ${altura}`,
        `innerWidth === ${largura} && innerHeight === ${altura}`);
      await fazer(nome);
    }
  } finally {
    await s.pedir('POST', '/window/rect', { width: 1140, height: 740 });
  }
}

// The texts of the shown elements `css` that are cut: their text overflows their box (an
// ellipsis, a clipped line) or, with `caixa`, their box runs past the closest `caixa` around it.
function textosCortados(s, css, caixa) {
  return s.executar(`return [...document.querySelectorAll(arguments[0])].filter((e) => e.getClientRects().length)
    .filter((e) => {
      if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1) return true;
      if (!arguments[1]) return false;
      const r = e.getBoundingClientRect(), c = e.closest(arguments[1]).getBoundingClientRect();
      return r.right > c.right + 0.5 || r.bottom > c.bottom + 0.5;
    }).map((e) => e.textContent);`, css, caixa || null);
}

// The screenshot's colour at the middle of the element `css`.
async function corNoMeio(s, nome, css) {
  const r = await s.executar(`const r = document.querySelector(arguments[0]).getBoundingClientRect(); return ` +
      `[r.left + r.width / 2, r.top + r.height / 2];`, css);
  const img = lerPng(fs.readFileSync(await s.capturar(nome)));
  return img.px(Math.round(r[0]), Math.round(r[1]));
}

// How the screenshot spaces the words of the element `css`'s text: for each space, the blank
// columns the engine left there, and the widest blank run between two letters of one word.
// A column is blank when no pixel of the text's line differs much from the line's commonest
// colour (its background).
async function espacosDoTexto(s, nome, css) {
  const medir = () => s.executar(`
    const t = [...document.querySelector(arguments[0]).childNodes].find((n) => n.nodeType === 3 && n.data.trim());
    const r = document.createRange(), caixa = (i, j) => { r.setStart(t, i); r.setEnd(t, j);
      const b = r.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };
    const inicio = t.data.length - t.data.trimStart().length, fim = t.data.trimEnd().length;
    return { texto: caixa(inicio, fim), espacos: [...t.data.slice(0, fim)].flatMap((c, i) => (c === ' '
      && i > inicio ? [caixa(i, i + 1)] : [])) };`, css);
  // The boxes must hold from before the screenshot to after it: a stage change resizes the
  // window, and the text is then laid out again.
  let caixas, img;
  for (let tentativa = 0; ; tentativa++) {
    caixas = await medir();
    img = lerPng(fs.readFileSync(await s.capturar(nome)));
    const [a0, b0, a1, b1] = caixas.texto;
    const dentro = a1 > a0 && b1 > b0 && a0 >= 0 && b0 >= 0 && a1 <= img.largura && b1 <= img.altura;
    if (dentro && JSON.stringify(await medir()) === JSON.stringify(caixas)) break;
    if (tentativa === 20) throw new Error(`o texto de ${css} não parou na tela: ${JSON.stringify(caixas.texto)} ` +
        `numa captura de ${img.largura}×${img.altura}`);
    await new Promise((ok) => setTimeout(ok, 200));
  }
  const [x0, y0, x1, y1] = caixas.texto.map(Math.round);
  const contagem = new Map();
  for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) { const k = img.px(x, y).join();
      contagem.set(k, (contagem.get(k) || 0) + 1); }
  const fundo = [...contagem].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
  const tinta = [];
  for (let x = x0; x < x1; x++) {
    let t = false;
    for (let y = y0; y < y1 && !t; y++) t = img.px(x, y).reduce((d, c, i) => d + Math.abs(c - fundo[i]), 0) > 90;
    tinta.push(t);
  }
  // Blank runs between ink, as [first column, width].
  const vaos = [];
  for (let x = 0, ini = -1, viu = false; x < tinta.length; x++) {
    if (!tinta[x]) { if (ini < 0 && viu) ini = x; continue; }
    if (ini >= 0) vaos.push([x0 + ini, x - ini]);
    ini = -1; viu = true;
  }
  const doEspaco = (v) => caixas.espacos.some(([l, , r]) => v[0] < r + 1 && v[0] + v[1] > l - 1);
  return {
    palavras: vaos.filter(doEspaco).map((v) => v[1]),
    letras: Math.max(0, ...vaos.filter((v) => !doEspaco(v)).map((v) => v[1])),
    espacos: caixas.espacos.length,
    tinta: tinta.filter(Boolean).length,
    largura: tinta.length,
  };
}

// A page expression: the texts of the elements matching `alvos` (outside the notice) that the
// notice `aviso` covers, those the player would see where the notice lies, were it not there.
const cobertos = (aviso, alvos) => `(() => {
  const d = document.querySelector(${JSON.stringify(aviso)});
  const a = d.getBoundingClientRect();
  const cobre = (o) => o.width > 0 && a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
  d.style.visibility = 'hidden';
  try {
    return [...document.querySelectorAll(${JSON.stringify(alvos)})].filter((e) => !d.contains(e)).filter((e) => {
      const r = e.getBoundingClientRect();
      if (!cobre(r)) return false;
      const x = (Math.max(r.left, a.left) + Math.min(r.right, a.right)) / 2;
      const y = (Math.max(r.top, a.top) + Math.min(r.bottom, a.bottom)) / 2;
      const emCima = document.elementFromPoint(x, y);
      return !!emCima && (emCima === e || e.contains(emCima));
    }).map((e) => e.textContent.trim() || e.id);
  } finally {
    d.style.visibility = '';
  }
})()`;

module.exports = { avisoDe, lerPng, corNoMeio, espacosDoTexto, janelaNoX, iniciarRede, abrirLauncher, launcherDoBloco,
    entrar, abrirModulo, emCadaTamanho, textosCortados, esperar, processoWeb, terminar, PIXELS_DE, RAIZ, CAPTURAS };
module.exports.esperarLivre = esperarLivre;
module.exports.cobertos = cobertos;
