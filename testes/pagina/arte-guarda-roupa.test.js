// The wardrobe's pictures as committed: the generator gives the same bytes again, and each
// picture has the size the game needs, stays within the import limit and keeps the skin's
// base layer opaque (transparent pixels there show as holes in the game).
'use strict';
const { test } = require('./bancada.js');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const ASSETS = path.resolve(__dirname, '../../web/assets');
const QUADROS = require('../../ferramentas/arte/guarda-roupa.js');

// 8-bit RGBA PNG, any filter, no interlace: width, height and the pixels.
function lerPng(b) {
  assert.equal(b.subarray(0, 8).toString('hex'), '89504e470d0a1a0a');
  let o = 8, w = 0, h = 0;
  const idat = [];
  while (o < b.length) {
    const n = b.readUInt32BE(o), tipo = b.toString('latin1', o + 4, o + 8), dados = b.subarray(o + 8, o + 8 + n);
    if (tipo === 'IHDR') {
      w = dados.readUInt32BE(0); h = dados.readUInt32BE(4);
      assert.deepEqual([dados[8], dados[9], dados[12]], [8, 6, 0], 'RGBA de 8 bits sem entrelaçamento');
    } else if (tipo === 'IDAT') idat.push(dados);
    o += 12 + n;
  }
  const cru = zlib.inflateSync(Buffer.concat(idat)), linha = w * 4, px = Buffer.alloc(linha * h);
  for (let y = 0; y < h; y++) {
    const f = cru[y * (linha + 1)];
    for (let x = 0; x < linha; x++) {
      const v = cru[y * (linha + 1) + 1 + x];
      const a = x >= 4 ? px[y * linha + x - 4] : 0, c = y ? px[(y - 1) * linha + x] : 0;
      const d = x >= 4 && y ? px[(y - 1) * linha + x - 4] : 0;
      const p = a + c - d, pa = Math.abs(p - a), pb = Math.abs(p - c), pc = Math.abs(p - d);
      const pred = [0, a, c, (a + c) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? c : d][f];
      px[y * linha + x] = (v + pred) & 255;
    }
  }
  return { w, h, alfa: (x, y) => px[(y * w + x) * 4 + 3] };
}

// Every face rectangle of a box at (u, v), w x h x d.
const faces = (u, v, w, h, d) => [[u + d, v, w, d], [u + d + w, v, w, d], [u, v + d, d, h], [u + d, v + d, w, h],
  [u + d + w, v + d, d, h], [u + 2 * d + w, v + d, w, h]];
const BASE = [[0, 0, 8, 8, 8], [16, 16, 8, 12, 4], [40, 16, 4, 12, 4], [0, 16, 4, 12, 4]];
const BASE_MODERNA = [...BASE, [32, 48, 4, 12, 4], [16, 48, 4, 12, 4]];

const SKINS = fs.readdirSync(path.join(ASSETS, 'skins')).sort();
const CAPAS = fs.readdirSync(path.join(ASSETS, 'capas')).sort();

test('the generator draws the committed bytes again, and nothing else is in the folders', () => {
  assert.deepEqual([...SKINS.map((n) => 'skins/' + n), ...CAPAS.map((n) => 'capas/' + n)].sort(),
      Object.keys(QUADROS).sort());
  for (const [nome, fn] of Object.entries(QUADROS)) {
    assert.ok(fn().png().equals(fs.readFileSync(path.join(ASSETS, nome))),
        nome + ' mudou: rode node ferramentas/arte/gerar.js');
  }
});

test('every built-in skin the catalogue lists: 64 x 64 or 64 x 32, at most 12,288 bytes, opaque base layer', () => {
  const catalogo = fs.readFileSync(path.resolve(__dirname, '../../web/js/skins.js'), 'utf8');
  const ids = [...catalogo.matchAll(/linha\('([a-z0-9-]+)'/g)].map((m) => m[1]);
  assert.equal(ids.length, 11);
  assert.deepEqual(SKINS, ids.map((id) => id + '.png').sort());
  const alturas = new Set();
  for (const nome of SKINS) {
    const b = fs.readFileSync(path.join(ASSETS, 'skins', nome));
    assert.ok(b.length <= 12288, nome + ' tem ' + b.length + ' bytes');
    const { w, h, alfa } = lerPng(b);
    assert.equal(w, 64, nome);
    assert.ok(h === 32 || h === 64, nome + ' tem altura ' + h);
    alturas.add(h);
    for (const [x0, y0, fw, fh] of (h === 64 ? BASE_MODERNA : BASE).flatMap((c) => faces(...c))) {
      for (let y = y0; y < y0 + fh; y++) for (let x = x0; x < x0 + fw;
          x++) assert.equal(alfa(x, y), 255, `${nome} (${x}, ${y})`);
    }
  }
  assert.deepEqual([...alturas].sort(), [32, 64], 'os dois formatos');
});

test('every cape and wings of the page catalogue has its picture', () => {
  const catalogo = fs.readFileSync(path.resolve(__dirname, '../../web/js/guarda-roupa.js'), 'utf8');
  const ids = [...catalogo.matchAll(/item\('([a-z0-9-]+)'/g)].map((m) => m[1]);
  assert.equal(ids.length, 11);
  assert.deepEqual(CAPAS, ids.map((id) => id + '.png').sort());
});

test('capes are 64 x 32 frames with an opaque outer face; wings are one 32 x 32 wing', () => {
  for (const nome of CAPAS) {
    const { w, h, alfa } = lerPng(fs.readFileSync(path.join(ASSETS, 'capas', nome)));
    if (nome.startsWith('asas-')) {
      assert.deepEqual([w, h], [32, 32], nome);
      assert.equal(alfa(0, 10), 255, nome + ': a raiz fica na borda esquerda');
      continue;
    }
    assert.equal(w, 64, nome);
    assert.equal(h % 32, 0, nome);
    for (let q = 0; q < h / 32; q++) {
      for (let y = 1; y < 17; y++) for (let x = 1; x < 11;
          x++) assert.equal(alfa(x, q * 32 + y), 255, `${nome} (${x}, ${q * 32 + y})`);
    }
  }
  assert.ok(CAPAS.some((n) => lerPng(fs.readFileSync(path.join(ASSETS, 'capas', n))).h === 128),
      'uma capa animada de 4 quadros');
});
