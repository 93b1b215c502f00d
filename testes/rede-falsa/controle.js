'use strict';
// A control route of the fake network (`/__controle/<rota>`), sent straight to its loopback
// port under the API host; `estado` is its estado.json.
const fs = require('node:fs');
const https = require('node:https');

function pedirControle(estado, rota, corpo) {
  return new Promise((ok, falha) => {
    const req = https.request({ host: '127.0.0.1', port: estado.porta, method: 'POST', path: '/__controle/' + rota,
      servername: estado.hosts.API, headers: { host: estado.hosts.API, 'content-type': 'application/json' },
      ca: fs.readFileSync(estado.ca) }, (res) => {
      let texto = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { texto += d; });
      res.on('end', () => ok({ status: res.statusCode, texto }));
    });
    req.on('error', falha);
    req.end(JSON.stringify(corpo || {}));
  });
}

module.exports = { pedirControle };
