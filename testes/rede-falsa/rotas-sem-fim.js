'use strict';
// GET https://<vendor data host>/sem-fim/<name>: a 200 reply whose body never ends (1 MiB
// pieces for as long as the client reads), for the caps on vendor documents.

const { FORNECEDOR } = require('./hosts.js');

const PREFIXO = '/sem-fim/';
const PEDACO = Buffer.alloc(1 << 20, 0x20);

function tratar(req, res) {
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  if (req.method !== 'GET' || host !== FORNECEDOR[1] || !req.url.startsWith(PREFIXO)) return false;
  res.writeHead(200, { 'content-type': 'application/json' });
  const seguir = () => {
    while (!res.destroyed) if (!res.write(PEDACO)) return res.once('drain', seguir);
    return undefined;
  };
  seguir();
  return true;
}

module.exports = { tratar };
