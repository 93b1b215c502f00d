'use strict';
// The web view's way into the fake network: an HTTP proxy on loopback that tunnels CONNECT to
// the fake hosts' port 443 into the one HTTPS server, as the launcher's own client reaches it
// through its connection redirections. Any other target is refused, so the web view of a test
// build reaches nothing but the fake network.

const http = require('node:http');
const net = require('node:net');

function criar(hosts, portaHttps, log) {
  const servidor = http.createServer((req, res) => {
    log({ proxy: 'recusado', metodo: req.method, alvo: req.url });
    res.writeHead(403, { 'content-type': 'text/plain' });
    res.end('só túneis para a rede falsa');
  });
  servidor.on('connect', (req, cliente, inicio) => {
    const m = /^([^:]+):(\d+)$/.exec(req.url || '');
    const host = m ? m[1].toLowerCase() : '';
    if (!m || m[2] !== '443' || !hosts.includes(host)) {
      log({ proxy: 'recusado', metodo: 'CONNECT', alvo: req.url });
      cliente.end('HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n');
      return;
    }
    const alvo = net.connect(portaHttps, '127.0.0.1', () => {
      cliente.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      if (inicio && inicio.length) alvo.write(inicio);
      alvo.pipe(cliente);
      cliente.pipe(alvo);
    });
    const fechar = () => { alvo.destroy(); cliente.destroy(); };
    alvo.on('error', fechar);
    cliente.on('error', fechar);
  });
  return {
    iniciar: () => new Promise((ok) => servidor.listen(0, '127.0.0.1', () => ok(servidor.address().port))),
  };
}

module.exports = { criar };
