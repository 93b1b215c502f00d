'use strict';
// The game vendor's hosts: version manifest, the 1.5.2 version document, libraries and natives
// archives, legacy asset objects, the Java-runtime index and manifests, and fault routes.
// Everything is generated at start from fixed seeds, so digests are the same on every run.
// DIR/fornecedor.json describes what was generated (substitute digests, counts) for the tests.

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const OBJETOS = Number(process.env.QUORVEL_FORNECEDOR_OBJETOS || 1000);
// The install bench serves the published files from its own pool of processes: each one is
// also written to DIR/<host><path>.
const EXPORTAR = process.env.QUORVEL_FORNECEDOR_EXPORTAR;
// "reais": files of a real client's sizes (MB-sized jars, sound objects of a few KB and some
// music of a few MB) instead of a few bytes each; see bench/README.md.
const REAIS = process.env.QUORVEL_FORNECEDOR_TAMANHOS === 'reais';

let H; // hosts
const arquivos = new Map(); // "host path" -> Buffer
const contadores = new Map(); // fault route counters

function sha1(b) {
  return crypto.createHash('sha1').update(b).digest('hex');
}

function publicar(host, caminho, dados) {
  const b = Buffer.isBuffer(dados) ? dados : Buffer.from(dados);
  arquivos.set(`${host} ${caminho}`, b);
  if (EXPORTAR) {
    const destino = path.join(EXPORTAR, host, caminho);
    fs.mkdirSync(path.dirname(destino), { recursive: true });
    fs.writeFileSync(destino, b);
  }
  return { url: `https://${host}${caminho}`, sha1: sha1(b), size: b.length };
}

function publicarJson(host, caminho, valor) {
  return publicar(host, caminho, JSON.stringify(valor, null, 2));
}

// ---- real sizes ----

// Sizes in bytes of the real files the stand-ins are padded to, by stand-in name.
const TAMANHOS_REAIS = {
  cliente: 4_600_000,
  'net.java.jinput:jinput:2.0.5': 208_000,
  'net.java.jutils:jutils:1.0.0': 7_500,
  'org.outro:jutils:1.0.0': 7_500,
  'org.lwjgl.lwjgl:lwjgl:2.9.0': 994_000,
  'org.lwjgl.lwjgl:lwjgl_util:2.9.0': 173_000,
  'lwjgl-novo': 1_047_168,
  'lwjgl-util-novo': 173_887,
  'liblwjgl64.so': 580_000,
  'lwjgl64.dll': 613_748,
};

// Deterministic bytes that do not compress, as the real jars' and sounds' do not.
function bytesDe(semente, n) {
  const iv = crypto.createHash('md5').update(semente).digest();
  return crypto.createCipheriv('aes-128-ctr', Buffer.alloc(16, 7), iv).update(Buffer.alloc(n));
}

// Padding of a stand-in to its real size; nothing unless real sizes were asked for.
function preenchimento(nome) {
  return REAIS && TAMANHOS_REAIS[nome] ? bytesDe(nome, TAMANHOS_REAIS[nome]) : Buffer.alloc(0);
}

// The archive entry that pads an archive to its real size, when there is one.
function entradaDePreenchimento(nome, caminho) {
  return REAIS && TAMANHOS_REAIS[nome] ? [[caminho, preenchimento(nome)]] : [];
}

// A fraction in [0, 1) fixed by the text.
function fracao(texto) {
  return crypto.createHash('sha1').update(texto).digest().readUInt32BE(0) / 2 ** 32;
}

// Asset object i at a real size: one in 40 is music or a record (1 to 4 MiB), the rest are
// sound effects spread evenly on a log scale from 1 to 64 KiB.
function objetoReal(i) {
  const r = fracao(`objeto ${i}`);
  const n = i % 40 === 20 ? Math.round((1 + 3 * r) * 2 ** 20) : Math.round(1024 * 64 ** r);
  return bytesDe(`objeto ${i}`, n);
}

// ---- stored ZIP archives (no compression) ----

const TABELA_CRC = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(b) {
  let c = 0xffffffff;
  for (const x of b) c = TABELA_CRC[(c ^ x) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// entradas: [[name, content]]; a name ending in "/" is a folder.
function zip(entradas) {
  const locais = [];
  const centrais = [];
  let pos = 0;
  for (const [nome, conteudo] of entradas) {
    const n = Buffer.from(nome, 'utf8');
    const d = Buffer.from(conteudo ?? '');
    const crc = crc32(d);
    const l = Buffer.alloc(30);
    l.writeUInt32LE(0x04034b50, 0); l.writeUInt16LE(20, 4); l.writeUInt16LE(0x0800, 6);
    l.writeUInt32LE(crc, 14); l.writeUInt32LE(d.length, 18); l.writeUInt32LE(d.length, 22);
    l.writeUInt16LE(n.length, 26);
    const c = Buffer.alloc(46);
    c.writeUInt32LE(0x02014b50, 0); c.writeUInt16LE(20, 4); c.writeUInt16LE(20, 6); c.writeUInt16LE(0x0800, 8);
    c.writeUInt32LE(crc, 16); c.writeUInt32LE(d.length, 20); c.writeUInt32LE(d.length, 24);
    c.writeUInt16LE(n.length, 28); c.writeUInt32LE(pos, 42);
    locais.push(l, n, d);
    centrais.push(c, n);
    pos += l.length + n.length + d.length;
  }
  const central = Buffer.concat(centrais);
  const fim = Buffer.alloc(22);
  fim.writeUInt32LE(0x06054b50, 0); fim.writeUInt16LE(entradas.length, 8); fim.writeUInt16LE(entradas.length, 10);
  fim.writeUInt32LE(central.length, 12); fim.writeUInt32LE(pos, 16);
  return Buffer.concat([...locais, central, fim]);
}

function jar(nome) {
  return zip([['META-INF/MANIFEST.MF', 'Manifest-Version: 1.0\n'], [`${nome}/Classe.class`, `classe de ${nome}`],
    ...entradaDePreenchimento(nome, `${nome}/dados.bin`)]);
}

// ---- the documents ----

function biblioteca(nome, caminho, extra = {}) {
  const art = publicar(H.bibliotecas, `/${caminho}`, jar(nome));
  return { name: nome, downloads: { artifact: { path: caminho, ...art } }, ...extra };
}

function nativos(nome, base, classificadores, extra = {}) {
  const classifiers = {};
  const natives = {};
  for (const [os, arquivos_] of Object.entries(classificadores)) {
    const caminho = `${base}-natives-${os}.jar`;
    classifiers[`natives-${os}`] = { path: caminho, ...publicar(H.bibliotecas, `/${caminho}`, zip(arquivos_)) };
    natives[os] = `natives-${os}`;
  }
  return { name: nome, downloads: { classifiers }, natives, extract: { exclude: ['META-INF/'] }, ...extra };
}

const SEM_OSX = [{ action: 'allow' }, { action: 'disallow', os: { name: 'osx' } }];

function montar(pasta) {
  const f = H;
  // The stand-in game, when its jar is named, so that an installed client can be started.
  const jogoFalso = process.env.QUORVEL_JOGO_FALSO_JAR;
  const cliente = publicar(f.dados, '/v1/objects/cliente/client.jar', jogoFalso && fs.existsSync(jogoFalso)
    ? fs.readFileSync(jogoFalso)
    : zip([['META-INF/MANIFEST.MF', 'Manifest-Version: 1.0\n'], ['net/minecraft/client/Minecraft.class', 'jogo'],
      ...entradaDePreenchimento('cliente', 'dados.bin')]));

  // The newer LWJGL builds the launcher takes instead of the manifest's 2.9.0 files.
  const novo = 'org/lwjgl/lwjgl';
  const v4 = '2.9.4-nightly-20150209';
  const trocas = {};
  const troca = (plataforma, nome, caminho, dados) => {
    const p = publicar(f.bibliotecas, `/${caminho}`, dados);
    (trocas[plataforma] ||= []).push({ nome_manifesto: nome, caminho_repositorio: caminho, sha1: p.sha1,
        tamanho: p.size });
  };
  for (const plataforma of ['linux', 'windows']) {
    troca(plataforma, 'lwjgl-2.9.0.jar', `${novo}/lwjgl/${v4}/lwjgl-${v4}.jar`, jar('lwjgl-novo'));
    troca(plataforma, 'lwjgl_util-2.9.0.jar', `${novo}/lwjgl_util/${v4}/lwjgl_util-${v4}.jar`, jar('lwjgl-util-novo'));
  }
  const nativosNovos = (os, lib) => zip([
    ['META-INF/MANIFEST.MF', 'Manifest-Version: 1.0\n'],
    ['META-INF/x.so', 'nao extrair'],
    ['sub/', ''],
    [`sub/${lib}`, Buffer.concat([Buffer.from(`${lib} novo de ${os}`), preenchimento(lib)])],
    ['../fora.so', 'escapou'],
    [`${lib}-b`, `segundo ${os}`],
  ]);
  troca('linux', 'lwjgl-platform-2.9.0-natives-linux.jar',
    `${novo}/lwjgl-platform/${v4}/lwjgl-platform-${v4}-natives-linux.jar`, nativosNovos('linux', 'liblwjgl64.so'));
  troca('windows', 'lwjgl-platform-2.9.0-natives-windows.jar',
    `${novo}/lwjgl-platform/${v4}/lwjgl-platform-${v4}-natives-windows.jar`, nativosNovos('windows', 'lwjgl64.dll'));

  const libraries = [
    biblioteca('net.java.jinput:jinput:2.0.5', 'net/java/jinput/jinput/2.0.5/jinput-2.0.5.jar'),
    biblioteca('net.java.jutils:jutils:1.0.0', 'net/java/jutils/jutils/1.0.0/jutils-1.0.0.jar'),
    // Another artifact with the same file name: only the first one is taken.
    biblioteca('org.outro:jutils:1.0.0', 'org/outro/jutils/1.0.0/jutils-1.0.0.jar'),
    biblioteca('org.lwjgl.lwjgl:lwjgl:2.9.0', 'org/lwjgl/lwjgl/lwjgl/2.9.0/lwjgl-2.9.0.jar', { rules: SEM_OSX }),
    biblioteca('org.lwjgl.lwjgl:lwjgl_util:2.9.0', 'org/lwjgl/lwjgl/lwjgl_util/2.9.0/lwjgl_util-2.9.0.jar',
        { rules: SEM_OSX }),
    nativos('org.lwjgl.lwjgl:lwjgl-platform:2.9.0', 'org/lwjgl/lwjgl/lwjgl-platform/2.9.0/lwjgl-platform-2.9.0', {
      linux: [['liblwjgl64.so', 'velho']], windows: [['lwjgl64.dll', 'velho']], osx: [['liblwjgl.jnilib', 'velho']],
    }, { rules: SEM_OSX }),
    nativos('net.java.jinput:jinput-platform:2.0.5', 'net/java/jinput/jinput-platform/2.0.5/jinput-platform-2.0.5', {
      linux: [['META-INF/MANIFEST.MF', 'x'], ['libjinput-linux64.so', 'jinput linux']],
      windows: [['jinput-raw_64.dll', 'jinput windows']],
      osx: [['libjinput-osx.jnilib', 'jinput osx']],
    }),
    biblioteca('org.lwjgl.lwjgl:lwjgl:2.9.1-nightly-20130708-debug3',
      'org/lwjgl/lwjgl/lwjgl/2.9.1-nightly-20130708-debug3/lwjgl-2.9.1-nightly-20130708-debug3.jar',
      { rules: [{ action: 'allow', os: { name: 'osx' } }] }),
    biblioteca('org.vazio:regras:1', 'org/vazio/regras/1/regras-1.jar', { rules: [] }),
    { name: 'org.sem:download:1' },
  ];

  // Legacy asset objects: many small ones, one upper-case hash, one bad hash, one bad name.
  const objects = {};
  for (let i = 0; i < OBJETOS; i++) {
    const dados = REAIS ? objetoReal(i) : Buffer.from(`objeto ${i}\n`.repeat(1 + (i % 13)));
    const h = sha1(dados);
    publicar(f.recursos, `/${h.slice(0, 2)}/${h}`, dados);
    // At real sizes, folders of 30 as the old client's sound folders hold tens of files each.
    const grupo = REAIS ? Math.floor(i / 30) : i % 10;
    objects[`sound/grupo${grupo}/som${i}.ogg`] = { hash: i === 7 ? h.toUpperCase() : h, size: dados.length };
  }
  objects['sound/ruim/curto.ogg'] = { hash: 'a'.repeat(39), size: 1 };
  objects['sound/../fora.ogg'] = { hash: 'b'.repeat(40), size: 1 };
  const indice = publicarJson(f.meta, '/v1/packages/indice/pre-1.6.json', { virtual: true, objects });

  const versao = publicarJson(f.meta, '/v1/packages/versao/1.5.2.json', {
    id: '1.5.2',
    assetIndex: { id: 'pre-1.6', sha1: indice.sha1, size: indice.size, totalSize: 0, url: indice.url },
    assets: 'pre-1.6',
    downloads: { client: cliente },
    libraries,
    mainClass: 'net.minecraft.launchwrapper.Launch',
    minecraftArguments: '${auth_player_name} ${auth_session} --gameDir ${game_directory}',
    type: 'release',
  });
  publicarJson(f.meta, '/mc/game/version_manifest_v2.json', {
    latest: { release: '1.5.2', snapshot: '1.5.2' },
    versions: [
      { id: '1.6', type: 'release', url: `https://${f.meta}/v1/packages/x/1.6.json`, sha1: 'c'.repeat(40) },
      { id: '1.5.2', type: 'release', url: versao.url, sha1: versao.sha1 },
    ],
  });

  // Java runtime: a launcher script that runs the system JDK, plain files, folders and links.
  const runtime = (nomeJava) => {
    const files = {
      bin: { type: 'directory' },
      lib: { type: 'directory' },
      'lib/vazia': { type: 'directory' },
      'lib/rt.txt': { type: 'file', executable: false },
      [nomeJava]: { type: 'file', executable: true },
      'lib/java-link': { type: 'link', target: `../${nomeJava}` },
      'bin/fora': { type: 'link', target: '../../fora' },
      '../escapou': { type: 'file', executable: false },
    };
    const conteudo = {
      'lib/rt.txt': 'biblioteca do runtime\n',
      [nomeJava]: '#!/bin/sh\nexec /usr/bin/java "$@"\n',
      '../escapou': 'nao',
    };
    for (const [p, v] of Object.entries(files)) {
      if (v.type !== 'file') continue;
      const d = Buffer.from(conteudo[p]);
      v.downloads = { raw: publicar(f.dados, `/v1/objects/${sha1(d)}/${path.basename(p)}`, d) };
    }
    return { files };
  };
  const all = {};
  for (const [chave, nomeJava] of [['linux', 'bin/java'], ['windows-x64', 'bin/javaw.exe']]) {
    const m = publicarJson(f.meta, `/v1/packages/runtime-${chave}/manifest.json`, runtime(nomeJava));
    all[chave] = { 'jre-legacy': [{ availability: { group: 1, progress: 100 }, manifest: m,
        version: { name: '8u51' } }] };
  }
  all['mac-os'] = {};
  publicarJson(f.meta, '/v1/products/java-runtime/2ec0cc96c44e5a76b9c8b7c39df7210883d12871/all.json', all);

  fs.writeFileSync(path.join(pasta, 'fornecedor.json'), JSON.stringify({ trocas, objetos: OBJETOS }, null, 2));
}

// ---- fault routes: https://<data host>/falhas/<kind>/<name> ----

// The right body of a fault route's file; tests compute the same bytes.
function corpoCerto(nome) {
  return Buffer.from(`conteudo de ${nome}\n`.repeat(50));
}

// `tamanho-N`: the right body cut or repeated to N bytes; `cortar-N`: the same, but the first
// two requests of a name get its first half and then the connection is closed.
function corpoDeTamanho(nome, n) {
  const base = corpoCerto(nome);
  return Buffer.concat(Array(Math.ceil(n / base.length)).fill(base)).subarray(0, n);
}

function falhaDeTamanho(res, tipo, nome) {
  const m = /^(tamanho|cortar)-([0-9]{1,7})$/.exec(tipo);
  if (!m) return false;
  const corpo = corpoDeTamanho(nome, Number(m[2]));
  const vez = (contadores.get(nome) || 0) + 1;
  contadores.set(nome, vez);
  if (m[1] === 'cortar' && vez <= 2) {
    res.writeHead(200, { 'content-length': String(corpo.length) });
    res.write(corpo.subarray(0, corpo.length >> 1), () => res.destroy());
  } else {
    // The head goes out on its own, so a body of whole records ends on a full one.
    res.writeHead(200, { 'content-length': String(corpo.length) });
    res.flushHeaders();
    res.end(corpo);
  }
  return true;
}

function falha(req, res, tipo, nome, ctx) {
  if (falhaDeTamanho(res, tipo, nome)) return undefined;
  const certo = corpoCerto(nome);
  const errado = Buffer.from(certo.toString().toUpperCase());
  switch (tipo) {
    case 'ok': return ctx.responder(res, 200, {}, certo);
    case '404': return ctx.responder(res, 404, {}, 'nao ha');
    case 'sempre-errado': return ctx.responder(res, 200, {}, errado);
    case 'maior': return ctx.responder(res, 200, {}, Buffer.concat([certo, Buffer.from('mais')]));
    case 'duas-vezes': {
      const n = (contadores.get(nome) || 0) + 1;
      contadores.set(nome, n);
      return ctx.responder(res, 200, {}, n <= 2 ? errado : certo);
    }
    case 'travar':
      res.writeHead(200, { 'content-length': String(certo.length) });
      res.write(certo.subarray(0, 10));
      return undefined; // never ends
    case 'redir-dentro':
      return ctx.responder(res, 302, { location: `https://${H.dados}/falhas/ok/${nome}` }, '');
    case 'redir-fora':
      return ctx.responder(res, 302, { location: `https://fora.example.test/falhas/ok/${nome}` }, '');
    case 'redir-http':
      return ctx.responder(res, 302, { location: `http://${H.dados}/falhas/ok/${nome}` }, '');
    default: return ctx.responder(res, 404, {}, 'falha desconhecida');
  }
}

function iniciar(ctx) {
  const [meta, dados, metaAntigo, baixarAntigo, bibliotecas, recursos] = ctx.hosts.FORNECEDOR;
  H = { meta, dados, metaAntigo, baixarAntigo, bibliotecas, recursos };
  montar(ctx.pasta);
}

function tratar(req, res, _corpo, ctx) {
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  const caminho = req.url.split('?')[0];
  if (req.method !== 'GET') return false;
  const m = /^\/falhas\/([a-z0-9-]+)\/([A-Za-z0-9._-]+)$/.exec(caminho);
  if (host === H.dados && m) {
    ctx.log({ fornecedor: 'falha', tipo: m[1], nome: m[2] });
    falha(req, res, m[1], m[2], ctx);
    return true;
  }
  const b = arquivos.get(`${host} ${caminho}`);
  if (!b) return false;
  ctx.responder(res, 200, { 'content-type': 'application/octet-stream' }, b);
  return true;
}

module.exports = { iniciar, tratar, corpoCerto };
