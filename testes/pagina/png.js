// Small PNG files for the screenshot tests and benchmarks: a solid RGB image with a band of
// a second colour, optionally padded with a private chunk to an exact file size.
'use strict';
const zlib = require('node:zlib');

function pedaco(tipo, dados) {
  const corpo = Buffer.concat([Buffer.from(tipo, 'latin1'), dados]);
  const tam = Buffer.alloc(4);
  tam.writeUInt32BE(dados.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(corpo));
  return Buffer.concat([tam, corpo, crc]);
}

// cor and faixa are [r, g, b]; the band covers the middle third of the rows. With tamanho the
// file is padded to exactly that many bytes (it must leave room for the 12-byte chunk frame).
function png(largura, altura, { cor = [40, 90, 160], faixa = [220, 40, 40], tamanho, ruido = false } = {}) {
  const linha = largura * 3 + 1;
  const px = Buffer.alloc(linha * altura);
  let semente = 7;
  for (let y = 0; y < altura; y++) {
    const c = y >= altura / 3 && y < (2 * altura) / 3 ? faixa : cor;
    for (let x = 0; x < largura; x++) {
      const o = y * linha + 1 + x * 3;
      for (let k = 0; k < 3; k++) {
        let v = c[k];
        // Noise keeps the file near a real screenshot's size instead of a few hundred bytes.
        if (ruido) {
          semente ^= semente << 13; semente ^= semente >>> 17; semente ^= semente << 5; semente >>>= 0;
          v = (v + (semente & 15)) & 255;
        }
        px[o + k] = v;
      }
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(largura, 0);
  ihdr.writeUInt32BE(altura, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const partes = [Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), pedaco('IHDR', ihdr),
    pedaco('IDAT', zlib.deflateSync(px))];
  const fim = pedaco('IEND', Buffer.alloc(0));
  let total = partes.reduce((n, b) => n + b.length, 0) + fim.length;
  if (tamanho !== undefined) {
    const sobra = tamanho - total - 12;
    if (sobra < 0) throw new Error('PNG maior que ' + tamanho + ' bytes');
    partes.push(pedaco('quOr', Buffer.alloc(sobra, 0x71)));
    total = tamanho;
  }
  return Buffer.concat([...partes, fim], total);
}

module.exports = { png };
