'use strict';
// The game server's legacy server-list ping on loopback: the client sends FE 01, the server
// answers FF, a big-endian count of UTF-16 code units, then the "§1" text (six fields split
// at U+0000) as big-endian code units. The reply is scriptable through /__controle/jogo.

const net = require('node:net');

const PADRAO = { campos: ['\u00a71', '61', '1.5.2', 'Quorvel PvP', '37', '500'] };

// The reply's bytes for a script: campos (fields), surrogateSozinho (a lone high surrogate
// after the version),
// preencherAte (pad the message of the day to this many code units), tamanho (the count
// sent in the head, whatever follows), primeiro (the first byte).
function bytesDaResposta(r) {
  const campos = [...(r.campos || PADRAO.campos)];
  if (r.surrogateSozinho && campos.length > 2) campos[2] += '\ud800';
  let texto = campos.join('\u0000');
  if (r.preencherAte && campos.length > 3) {
    campos[3] += 'x'.repeat(Math.max(0, r.preencherAte - texto.length));
    texto = campos.join('\u0000');
  }
  const corpo = Buffer.alloc(texto.length * 2);
  for (let i = 0; i < texto.length; i++) corpo.writeUInt16BE(texto.charCodeAt(i), 2 * i);
  const cabeca = Buffer.alloc(3);
  cabeca[0] = r.primeiro ?? 0xff;
  cabeca.writeUInt16BE(r.tamanho ?? texto.length, 1);
  return Buffer.concat([cabeca, corpo]);
}

function criar(ctx) {
  let roteiro = { ...PADRAO };
  const conexoes = new Set();
  const servidor = net.createServer((s) => {
    conexoes.add(s);
    s.on('close', () => conexoes.delete(s));
    s.on('error', () => {});
    const r = roteiro;
    let pedido = Buffer.alloc(0);
    s.on('data', (d) => {
      if (pedido.length >= 2) return;
      pedido = Buffer.concat([pedido, d]);
      if (pedido.length < 2) return;
      ctx.log({ jogo: 'ping', pedido: pedido.subarray(0, 2).toString('hex') });
      if (r.silencio) return;
      let dados = bytesDaResposta(r);
      if (r.fecharApos !== undefined) {
        s.end(dados.subarray(0, r.fecharApos));
        return;
      }
      if (!r.gotejarMs) {
        s.end(dados);
        return;
      }
      // A few bytes at a time, each piece well inside the client's read time-out.
      const passo = r.gotejarBytes || 4;
      const t = setInterval(() => {
        if (s.destroyed) return clearInterval(t);
        s.write(dados.subarray(0, passo));
        dados = dados.subarray(passo);
        if (!dados.length) {
          clearInterval(t);
          s.end();
        }
      }, r.gotejarMs);
    });
  });
  return {
    iniciar: () => new Promise((ok) => servidor.listen(0, '127.0.0.1', () => ok(servidor.address().port))),
    // The script for the next connections; an empty object is the normal reply.
    roteirizar(v) { roteiro = { ...PADRAO, ...(v || {}) }; },
    limpar() {
      roteiro = { ...PADRAO };
      for (const s of conexoes) s.destroy();
    },
  };
}

module.exports = { criar, bytesDaResposta };
