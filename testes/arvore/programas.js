'use strict';
// Everything the simulated run starts comes from a package scripts/rodar installs
// (`scripts/preparar --pacotes`, with what those packages depend on and Debian's essential
// set). Two checks, both with a PATH that holds only those packages' programs:
//  - each program named in the source is found there: the fake network's execFileSync/spawn
//    calls and the launcher's own spawns by name (xdg-*, the java fallback);
//  - scripts/simular brings the fake network up with it, a stand-in launcher in place of the
//    real one (which would need a display).
//   node programas.js <source folder>

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawnSync } = require('node:child_process');

const fonte = path.resolve(process.argv[2] || '.');
const falhas = [];
const falhar = (texto) => falhas.push(texto);

// --- the packages and what they install ---------------------------------------------------
const lista = execFileSync(path.join(fonte, 'scripts/preparar'), ['--pacotes'], { encoding: 'utf8' })
  .split('\n').filter(Boolean);

const instalados = new Map();  // name -> { depende: [[alternatives]], essencial }
const provedores = new Map();  // virtual name -> [packages]
const nome = (d) => d.trim().split(/[\s(]/)[0].replace(/:.*$/, '');
const alternativas = (campo) => campo.split(',').map((d) => d.split('|').map(nome).filter(Boolean))
  .filter((a) => a.length);
for (const linha of execFileSync('dpkg-query',
  ['-W', '-f=${Package}\t${Status}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n'],
  { encoding: 'utf8', maxBuffer: 64 << 20 }).split('\n')) {
  const [pacote, estado, essencial, provides, depende] = linha.split('\t');
  if (!pacote || !/ installed$/.test(estado)) continue;
  instalados.set(pacote, { depende: alternativas(depende || ''), essencial: essencial === 'yes' });
  for (const p of (provides || '').split(',').map(nome).filter(Boolean)) {
    if (!provedores.has(p)) provedores.set(p, []);
    provedores.get(p).push(pacote);
  }
}
const resolver = (n) => (instalados.has(n) ? [n] : (provedores.get(n) || []));

const fechamento = new Set();
const fila = [];
const incluir = (n) => {
  if (!fechamento.has(n)) {
    fechamento.add(n);
    fila.push(n);
  }
};
for (const p of lista) {
  if (!instalados.has(p)) falhar(`o pacote ${p} da lista de scripts/rodar não está instalado aqui`);
  else incluir(p);
}
for (const [p, i] of instalados) if (i.essencial) incluir(p);
while (fila.length) {
  // apt takes the first alternative on a fresh machine; one installed here for another
  // reason (a test tool) may satisfy a later one, so only the first counts.
  for (const alt of instalados.get(fila.shift()).depende) for (const r of resolver(alt[0])) incluir(r);
}

const donos = new Set(execFileSync('dpkg-query', ['-L', ...fechamento], { encoding: 'utf8', maxBuffer: 256 << 20 })
  .split('\n').filter((l) => l.startsWith('/')));
const deles = (p) => donos.has(p) || donos.has(p.replace(/^\/usr\//, '/')) || donos.has(`/usr${p}`);

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'programas-'));
const bin = path.join(tmp, 'bin');
fs.mkdirSync(bin);
for (const pasta of ['/usr/bin', '/usr/sbin', '/bin', '/sbin']) {
  let nomes = [];
  try { nomes = fs.readdirSync(pasta); } catch { continue; }
  for (const n of nomes) {
    const p = path.join(pasta, n);
    let real;
    try { real = fs.realpathSync(p); } catch { continue; }
    if (fs.existsSync(path.join(bin, n)) || !(deles(p) || deles(real))) continue;
    fs.symlinkSync(real, path.join(bin, n));
  }
}
// Node may come from elsewhere on the machine (scripts/preparar installs Debian's only when
// there is none): the one running this check stands for it.
if (!fs.existsSync(path.join(bin, 'node'))) fs.symlinkSync(process.execPath, path.join(bin, 'node'));

// --- the programs the source names --------------------------------------------------------
function arquivos(pasta, filtro) {
  const r = [];
  for (const e of fs.readdirSync(path.join(fonte, pasta), { withFileTypes: true })) {
    const rel = path.join(pasta, e.name);
    if (e.isDirectory()) r.push(...arquivos(rel, filtro));
    else if (filtro(e.name)) r.push(rel);
  }
  return r;
}
const nomeados = new Map();  // program -> where
function colher(rel, padroes) {
  const texto = fs.readFileSync(path.join(fonte, rel), 'utf8');
  for (const re of padroes) {
    for (const m of texto.matchAll(re)) {
      if (!nomeados.has(m[1])) nomeados.set(m[1], rel);
    }
  }
}
const JS = [/\b(?:execFileSync|execFile|spawnSync|spawn)\(\s*['"]([^'"/]+)['"]/g];
for (const f of arquivos('testes/rede-falsa', (n) => n.endsWith('.js'))) colher(f, JS);
// A program the launcher starts through PATH: the name given to posix_spawnp, the argv[0]
// array of a g_spawn call, the java fallback of the launch.
const CPP = [/\bposix_spawnp\(\s*&?\w+,\s*"([^"/]+)"/g, /\bg?char\s+(?:programa|a0)\[\]\s*=\s*"([^"/]+)"/g,
  /\breturn\s+"(java)";/g];
for (const pasta of ['app', 'casca', 'comum', 'jogo', 'sistema', 'instalador', 'loja', 'texturas', 'configuracao']) {
  if (!fs.existsSync(path.join(fonte, pasta))) continue;
  for (const f of arquivos(pasta, (n) => /\.(cpp|hpp)$/.test(n))) colher(f, CPP);
}
// GLib starts a session bus for the launcher's tray and desktop calls when the desktop has
// none (DBUS_SESSION_BUS_ADDRESS unset).
nomeados.set('dbus-launch', 'a GLib do launcher (sem barramento de sessão)');
// The collectors still see what they were written for.
for (const esperado of ['openssl', 'minisign', 'xdg-mime', 'xdg-open', 'java']) {
  if (!nomeados.has(esperado)) falhar(`a coleta não achou ${esperado}: o padrão que o acha mudou?`);
}
for (const [programa, onde] of nomeados) {
  if (!fs.existsSync(path.join(bin, programa))) {
    falhar(`${onde} inicia ${programa}, que nenhum pacote de scripts/rodar instala`);
  }
}

// --- scripts/simular with only those programs ---------------------------------------------
const build = path.join(tmp, 'build');
fs.mkdirSync(path.join(build, 'app'), { recursive: true });
const falso = '#!/bin/sh\n[ -s "$QUORVEL_CONFIG_TESTE" ] || { echo "sem configuração de teste" >&2; exit 3; }\n';
fs.writeFileSync(path.join(build, 'app', 'quorvel'), falso, { mode: 0o755 });
const ambiente = { PATH: bin, LANG: 'C.UTF-8' };
const r = spawnSync(path.join(bin, 'bash'), [path.join(fonte, 'scripts/simular'), build],
  { cwd: fonte, env: ambiente, encoding: 'utf8', timeout: 120_000 });
if (r.status !== 0) {
  let saida = '';
  try { saida = fs.readFileSync(path.join(build, 'rede-falsa-rodar', 'saida.txt'), 'utf8'); } catch { /* none */ }
  falhar(`scripts/simular com o PATH de scripts/rodar terminou com ${r.status ?? r.signal}:\n${r.stderr}\n` +
    `rede-falsa-rodar/saida.txt:\n${saida}`);
}

fs.rmSync(tmp, { recursive: true, force: true });
if (falhas.length) {
  for (const f of falhas) console.error(`FALHOU: ${f}`);
  process.exit(1);
}
console.log(`${nomeados.size} programas nomeados, ${fechamento.size} pacotes: tudo vem de scripts/rodar`);
