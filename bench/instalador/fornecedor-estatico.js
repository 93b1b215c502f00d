#!/usr/bin/env node
'use strict';
// The vendor's files for the install bench, served from a pool of processes so that the server
// is not what the bench measures. Serves the files the fake network exported (one file per
// "host/path" under --arquivos), over HTTPS with the fake network's own key and certificate,
// on 127.0.0.1. Each process keeps a file of up to 256 KiB in memory from its first request on
// (the dropped cold round fills the caches) and reads larger ones from the page cache every
// time, so that N processes do not hold N copies of the music. No logging per request.
//
//   node fornecedor-estatico.js --arquivos DIR --rede REDE --processos N --estado ARQUIVO
//
// REDE is the fake network's folder (servidor.key, servidor.pem); ARQUIVO gets {porta} by
// rename once every process listens.

const cluster = require('node:cluster');
const fs = require('node:fs');
const https = require('node:https');
const path = require('node:path');

function argumentos() {
  const a = {};
  const v = process.argv.slice(2);
  for (let i = 0; i + 1 < v.length; i += 2) a[v[i].replace(/^--/, '')] = v[i + 1];
  if (!a.arquivos || !a.rede || !a.estado) {
    process.stderr.write('uso: fornecedor-estatico.js --arquivos DIR --rede REDE --processos N --estado ARQUIVO\n');
    process.exit(2);
  }
  a.processos = Math.max(1, Number(a.processos || 1));
  return a;
}

const args = argumentos();

if (cluster.isPrimary) {
  let prontos = 0;
  let porta = 0;
  cluster.on('listening', (_w, endereco) => {
    porta = endereco.port;
    if (++prontos !== args.processos) return;
    fs.writeFileSync(`${args.estado}.tmp`, JSON.stringify({ porta }));
    fs.renameSync(`${args.estado}.tmp`, args.estado);
  });
  cluster.on('exit', () => process.exit(1));
  for (let i = 0; i < args.processos; i++) cluster.fork();
  const sair = () => {
    for (const w of Object.values(cluster.workers)) w.process.kill();
    process.exit(0);
  };
  process.on('SIGTERM', sair);
  process.on('SIGINT', sair);
} else {
  const raiz = path.resolve(args.arquivos);
  const cache = new Map();
  const corpo = async (host, caminho) => {
    const chave = `${host}${caminho}`;
    let b = cache.get(chave);
    if (b) return b;
    if (!/^[a-z0-9.-]+$/.test(host) || caminho.split('/').some((s) => s === '..' || s === '.')) return null;
    try {
      b = await fs.promises.readFile(path.join(raiz, host, caminho));
    } catch {
      return null;
    }
    if (b.length <= 256 * 1024) cache.set(chave, b);
    return b;
  };
  const chave = fs.readFileSync(path.join(args.rede, 'servidor.key'));
  const cert = fs.readFileSync(path.join(args.rede, 'servidor.pem'));
  https.createServer({ key: chave, cert }, async (req, res) => {
    const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
    const b = req.method === 'GET' ? await corpo(host, req.url.split('?')[0]) : null;
    if (!b) {
      res.writeHead(404, { 'content-length': '0' });
      return res.end();
    }
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': String(b.length) });
    res.end(b);
  }).listen(0, '127.0.0.1');
}
