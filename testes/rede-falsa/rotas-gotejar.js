'use strict';
// GET https://<API host>/gotejar/<name>.png: a 200 PNG reply whose body trickles one byte every
// 100 ms for as long as the client reads, for the total bounds of small fetches (a read
// time-out never ends it: bytes keep coming).

const { API } = require('./hosts.js');

const PREFIXO = '/gotejar/';

function tratar(req, res) {
  const host = String(req.headers.host || '').replace(/:\d+$/, '').toLowerCase();
  if (req.method !== 'GET' || host !== API || !req.url.startsWith(PREFIXO)) return false;
  res.writeHead(200, { 'content-type': 'image/png' });
  const relogio = setInterval(() => {
    if (res.destroyed) clearInterval(relogio);
    else res.write('x');
  }, 100);
  res.on('close', () => clearInterval(relogio));
  return true;
}

module.exports = { tratar };
