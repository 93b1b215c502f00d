// The wardrobe's own pictures: the eleven built-in skins (game box layout, 64 x 64 or 64 x 32,
// every base-layer pixel opaque, 4-pixel arms), the capes (64 x 32, one animated strip of four
// frames) and the wings (one wing of 32 x 32, root on the left). Pixel art drawn cell by cell
// with a fixed seed per picture, so every run writes the same bytes.
'use strict';
const { Tela, aleatorio, cor } = require('./raster.js');

// Box faces of the layout: texture origin (u, v) and size w x h x d.
function faces(u, v, w, h, d) {
  return {
    topo: [u + d, v, w, d], baixo: [u + d + w, v, w, d],
    dir: [u, v + d, d, h], frente: [u + d, v + d, w, h], esq: [u + d + w, v + d, d, h],
        costas: [u + 2 * d + w, v + d, w, h],
  };
}
const CAIXAS = {
  cabeca: [0, 0, 8, 8, 8], corpo: [16, 16, 8, 12, 4], braco: [40, 16, 4, 12, 4], perna: [0, 16, 4, 12, 4],
  bracoE: [32, 48, 4, 12, 4], pernaE: [16, 48, 4, 12, 4],
  chapeu: [32, 0, 8, 8, 8], jaqueta: [16, 32, 8, 12, 4], mangaD: [40, 32, 4, 12, 4], mangaE: [48, 48, 4, 12, 4],
  calcaD: [0, 32, 4, 12, 4], calcaE: [0, 48, 4, 12, 4],
};

// A canvas of cells: colours with a little seeded variation, so large areas are not flat.
class Pixels {
  constructor(w, h, semente) { this.t = new Tela(w, h); this.r = aleatorio(semente); }
  pixel(x, y, c, a = 1) {
    const j = (y * this.t.w + x) * 4, p = this.t.p;
    p[j] = c[0]; p[j + 1] = c[1]; p[j + 2] = c[2]; p[j + 3] = a;
  }
  // Three shades per colour keep the files small.
  ret([x, y, w, h], c, variacao = 10, a = 1) {
    for (let j = y; j < y + h; j++) {
      for (let i = x; i < x + w; i++) {
        const k = (Math.floor(this.r() * 3) - 1) * variacao;
        this.pixel(i, j, c.map((v, n) => (n < 3 ? Math.max(0, Math.min(255, v + k)) : v)), a);
      }
    }
  }
  // Rows from the top of a face: [first row, rows].
  faixa([x, y, w], linha, n, c, variacao) { this.ret([x, y + linha, w, n], c, variacao); }
  png() { return this.t.png(); }
}

function caixa(px, nome, tinta) {
  const f = faces(...CAIXAS[nome]);
  for (const lado of Object.keys(f)) tinta(lado, f[lado]);
  return f;
}

// The base figure: head with hair and face, shirt, sleeves and hands, trousers and shoes.
function boneco(px, o) {
  caixa(px, 'cabeca', (lado, r) => {
    px.ret(r, o.pele, 6);
    if (lado === 'topo' || lado === 'costas') px.ret(r, o.cabelo, 8);
    else if (lado !== 'baixo') px.faixa(r, 0, lado === 'frente' ? o.franja || 2 : 4, o.cabelo, 8);
  });
  const frente = faces(...CAIXAS.cabeca).frente;
  const [fx, fy] = frente;
  const olhoY = fy + (o.olhoY || 4);
  for (const dx of [1, 5]) {
    px.pixel(fx + dx, olhoY, o.branco || cor('#F4F4F4'));
    px.pixel(fx + dx + 1, olhoY, o.olhos);
  }
  if (o.boca !== false) px.ret([fx + 3, fy + 6, 2, 1], o.boca || cor('#6B3A2E'), 0);

  const roupa = (nome) => caixa(px, nome, (lado, r) => {
    px.ret(r, o.camisa, 9);
    if (lado === 'frente' && nome === 'corpo' && o.detalhe) o.detalhe(px, r);
  });
  roupa('corpo');
  const [cx, cy, cw] = faces(...CAIXAS.corpo).frente;
  px.ret([cx, cy + 10, cw, 2], o.cinto || cor('#2A2A2A'), 4);

  for (const nome of o.moderna ? ['braco', 'bracoE'] : ['braco']) {
    caixa(px, nome, (lado, r) => {
      px.ret(r, o.pele, 6);
      if (lado === 'topo') px.ret(r, o.camisa, 9);
      else if (lado !== 'baixo') px.faixa(r, 0, o.manga || 4, o.camisa, 9);
    });
  }
  for (const nome of o.moderna ? ['perna', 'pernaE'] : ['perna']) {
    caixa(px, nome, (lado, r) => {
      px.ret(r, o.calca, 8);
      if (lado === 'baixo') px.ret(r, o.sapato, 5);
      else if (lado !== 'topo') px.faixa(r, 9, 3, o.sapato, 5);
    });
  }
}

// Outer-layer helpers: only the pixels they paint become visible.
function sobre(px, nome, lados, tinta) {
  const f = faces(...CAIXAS[nome]);
  for (const lado of lados) tinta(f[lado], lado);
}

const C = (h) => cor(h);
const PELE = C('#C8906A'), PELE_CLARA = C('#E6B48E'), PELE_ESC = C('#8A5A3C');

const SKINS = {
  padrao: { moderna: true, semente: 101, o: {
    pele: PELE, cabelo: C('#4A2E1E'), olhos: C('#2F5FA8'), camisa: C('#2C7DA0'), calca: C('#2B2F4A'),
        sapato: C('#3A3A3E'),
    detalhe: (px, [x, y]) => px.ret([x + 3, y, 2, 3], C('#E9E2DA'), 0),
  } },
  fundador: { moderna: false, semente: 102, o: {
    pele: C('#7A6A64'), cabelo: C('#121214'), olhos: C('#E01B22'), branco: C('#101010'), boca: false, franja: 3,
    camisa: C('#17171A'), calca: C('#111113'), sapato: C('#050506'), cinto: C('#7A0C10'), manga: 10,
    detalhe: (px, [x, y]) => { px.ret([x + 3, y, 2, 10], C('#2A2A30'), 4); px.pixel(x + 4, y + 2, C('#E01B22')); },
  }, fora: (px) => sobre(px, 'chapeu', ['topo', 'dir', 'esq', 'costas'], (r) => px.ret(r, C('#0C0C0E'), 6)) },
  'campeao-sky': { moderna: true, semente: 103, o: {
    pele: PELE_CLARA, cabelo: C('#D9B25A'), olhos: C('#3A8A4A'), camisa: C('#9EA4AC'), calca: C('#7C828A'),
        sapato: C('#4E5358'), manga: 5,
    detalhe: (px, [x, y]) => { px.ret([x + 1, y + 1, 6, 1], C('#D8DCE0'), 0);
        px.ret([x + 3, y + 3, 2, 5], C('#2F8FD6'), 0); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['topo', 'dir', 'esq', 'costas'],
        (r, lado) => (lado === 'topo' ? px.ret(r, C('#B8BEC6'), 8) : px.faixa(r, 0, 3, C('#B8BEC6'), 8)));
    sobre(px, 'chapeu', ['frente'], (r) => px.faixa(r, 0, 2, C('#B8BEC6'), 8));
    sobre(px, 'jaqueta', ['frente'], ([x, y]) => px.ret([x, y, 8, 2], C('#C9CED4'), 6));
  } },
  'guardiao-inverno': { moderna: true, semente: 104, o: {
    pele: PELE_CLARA, cabelo: C('#E9EEF2'), olhos: C('#4FA7D8'), camisa: C('#DCE8F0'), calca: C('#4A6A8A'),
        sapato: C('#2E3E52'),
    cinto: C('#9CC7E0'), manga: 12,
    detalhe: (px, [x, y]) => { for (let k = 0; k < 10; k += 3) px.pixel(x + 3 + (k % 2), y + k, C('#7FB8DA')); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['topo', 'dir', 'esq', 'costas', 'frente'],
        (r, lado) => (lado === 'topo' ? px.ret(r, C('#FAFCFD'), 5) : px.faixa(r, 0, 2, C('#FAFCFD'), 5)));
    sobre(px, 'mangaD', ['frente', 'dir', 'esq', 'costas'], (r) => px.faixa(r, 10, 2, C('#FAFCFD'), 5));
    sobre(px, 'mangaE', ['frente', 'dir', 'esq', 'costas'], (r) => px.faixa(r, 10, 2, C('#FAFCFD'), 5));
  } },
  'cavaleiro-rubro': { moderna: false, semente: 105, o: {
    pele: PELE, cabelo: C('#2A1A14'), olhos: C('#1A1A1A'), camisa: C('#A8141B'), calca: C('#5A5A62'),
        sapato: C('#2E2E34'), manga: 12,
    detalhe: (px, [x, y]) => { px.ret([x + 1, y + 1, 6, 6], C('#C81E26'), 8);
        px.ret([x + 3, y + 2, 2, 4], C('#E8C45A'), 0); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['topo', 'dir', 'esq', 'costas'], (r) => px.ret(r, C('#8A8A94'), 8));
    sobre(px, 'chapeu', ['frente'], ([x, y, w, h]) => { px.ret([x, y, w, h], C('#8A8A94'), 8);
        px.ret([x + 1, y + 4, 6, 1], C('#141416'), 0); });
  } },
  sombra: { moderna: false, semente: 106, o: {
    pele: C('#B88462'), cabelo: C('#151517'), olhos: C('#F4F4F4'), branco: C('#1F1F22'), boca: false, franja: 3,
    camisa: C('#1C1C20'), calca: C('#18181B'), sapato: C('#0E0E10'), cinto: C('#E01B22'), manga: 9,
    detalhe: (px, [x, y]) => px.ret([x, y + 4, 8, 1], C('#2A2A30'), 0),
  }, fora: (px) => sobre(px, 'chapeu', ['frente', 'dir', 'esq', 'costas'], (r) => px.faixa(r, 5, 3, C('#202024'), 4)) },
  veterano: { moderna: false, semente: 107, o: {
    pele: PELE_ESC, cabelo: C('#5E5E5E'), olhos: C('#4A3A22'), camisa: C('#4A6A2E'), calca: C('#3C3A2A'),
        sapato: C('#2A2218'),
    detalhe: (px, [x, y]) => { px.ret([x, y + 2, 8, 1], C('#6A4A22'), 0); px.ret([x + 5, y, 1, 8], C('#6A4A22'), 0); },
  }, fora: (px) => sobre(px, 'chapeu', ['frente'], ([x, y]) => { px.pixel(x + 5, y + 2, C('#D88A7A'));
      px.pixel(x + 6, y + 3, C('#D88A7A')); }) },
  safira: { moderna: true, semente: 108, o: {
    pele: PELE_CLARA, cabelo: C('#1E2C4A'), olhos: C('#6FAEFA'), camisa: C('#1E6FD9'), calca: C('#12233A'),
        sapato: C('#0C1626'),
    cinto: C('#6FAEFA'),
    detalhe: (px, [x, y]) => { px.ret([x + 2, y + 2, 4, 4], C('#6FAEFA'), 6);
        px.ret([x + 3, y + 3, 2, 2], C('#FFFFFF'), 0); },
  }, fora: (px) => sobre(px, 'jaqueta', ['frente', 'costas', 'dir', 'esq'],
      (r) => px.faixa(r, 0, 1, C('#9CC8FF'), 4)) },
  'mago-ametista': { moderna: true, semente: 109, o: {
    pele: PELE, cabelo: C('#D8D4E0'), olhos: C('#BE95F2'), camisa: C('#5A2A9A'), calca: C('#4A2280'),
        sapato: C('#2A1448'),
    cinto: C('#E0A82E'), manga: 12, boca: C('#D8D4E0'),
    detalhe: (px, [x, y]) => { for (const [i, j] of [[2, 2], [5, 4], [3, 7]]) px.pixel(x + i, y + j, C('#E8C8FF')); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['frente'], ([x, y]) => px.ret([x + 2, y + 6, 4, 2], C('#D8D4E0'), 4));
    sobre(px, 'jaqueta', ['frente', 'costas', 'dir', 'esq'], (r) => px.faixa(r, 10, 2, C('#7A3BC4'), 6));
  } },
  'arqueira-ametista': { moderna: true, semente: 110, o: {
    pele: PELE_CLARA, cabelo: C('#8A3A1E'), olhos: C('#3A7A3A'), camisa: C('#7A3BC4'), calca: C('#3A2A1E'),
        sapato: C('#2A1E14'), franja: 3,
    detalhe: (px, [x, y]) => { for (let k = 0; k < 8; k++) px.pixel(x + k, y + k, C('#6A4A2E')); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['topo', 'dir', 'esq', 'costas'],
        (r, lado) => (lado === 'topo' ? px.ret(r, C('#5A2A9A'), 6) : px.faixa(r, 0, 5, C('#5A2A9A'), 6)));
    sobre(px, 'jaqueta', ['costas'], ([x, y]) => px.ret([x + 5, y, 2, 9], C('#8A5A2E'), 6));
  } },
  'rei-topazio': { moderna: true, semente: 111, o: {
    pele: PELE, cabelo: C('#6A4A22'), olhos: C('#3A2A14'), camisa: C('#A8141B'), calca: C('#8A6612'),
        sapato: C('#3A2A10'),
    cinto: C('#E0A82E'), manga: 12,
    detalhe: (px, [x, y]) => { px.ret([x + 3, y, 2, 12], C('#F4E6C8'), 4); px.pixel(x + 4, y + 3, C('#E0A82E')); },
  }, fora: (px) => {
    sobre(px, 'chapeu', ['frente', 'dir', 'esq', 'costas'], ([x, y, w]) => {
      px.ret([x, y, w, 1], C('#E8BE55'), 6);
      for (let k = 0; k < w; k += 2) px.pixel(x + k, y, C('#E0A82E'));
    });
    sobre(px, 'jaqueta', ['frente', 'dir', 'esq'], (r) => px.faixa(r, 0, 2, C('#F4F0EA'), 4));
  } },
};

function skin(id) {
  const d = SKINS[id];
  const px = new Pixels(64, d.moderna ? 64 : 32, d.semente);
  boneco(px, { ...d.o, moderna: d.moderna });
  if (d.fora) d.fora(px);
  return px;
}

// ---- capes: the box at (0, 0), 10 x 16 x 1; the outer face is (1, 1, 10, 16) ----

function capa(semente, base, desenho, quadros = 1) {
  const px = new Pixels(64, 32 * quadros, semente);
  for (let q = 0; q < quadros; q++) {
    const y0 = q * 32;
    const f = faces(0, y0, 10, 16, 1);
    for (const lado of ['topo', 'baixo', 'dir', 'esq']) px.ret(f[lado], base.map((v, i) => (i < 3 ? v * 0.7 : v)), 4);
    px.ret(f.costas, base.map((v, i) => (i < 3 ? v * 0.8 : v)), 5);
    px.ret(f.frente, base, 7);
    desenho(px, f.frente, q);
  }
  return px;
}

const CAPAS = {
  'capa-fundador.png': () => capa(201, C('#141416'), (px, [x, y]) => {
    px.ret([x, y, 10, 1], C('#E01B22'), 0);
    for (let j = 0; j < 16; j++) { px.pixel(x, y + j, C('#E01B22')); px.pixel(x + 9, y + j, C('#E01B22')); }
    px.ret([x + 3, y + 5, 4, 5], C('#E01B22'), 6);
    px.pixel(x + 4, y + 6, C('#FF4D55'));
  }),
  'capa-inverno.png': () => capa(202, C('#3A7AB8'), (px, [x, y]) => {
    for (const [i, j] of [[2, 3], [7, 5], [4, 8], [1, 11], [8, 12], [5, 14]]) { px.pixel(x + i, y + j, C('#FFFFFF'));
        px.pixel(x + i, y + j - 1, C('#CDE6F8')); }
    px.ret([x, y + 15, 10, 1], C('#FFFFFF'), 0);
  }),
  'capa-torneio.png': () => capa(203, C('#E9E2DA'), (px, [x, y]) => {
    px.ret([x + 4, y, 2, 16], C('#E01B22'), 4);
    px.ret([x, y + 5, 10, 2], C('#E01B22'), 4);
    px.ret([x + 3, y + 9, 4, 4], C('#E0A82E'), 6);
  }),
  'capa-colheita.png': () => capa(204, C('#8A4A1E'), (px, [x, y]) => {
    for (let j = 0; j < 16; j += 4) px.ret([x, y + j, 10, 1], C('#E0A82E'), 6);
    px.ret([x + 3, y + 6, 4, 4], C('#D85A1E'), 8);
  }),
  // Four frames of rising embers.
  'capa-brasa.png': () => capa(205, C('#2A0C0E'), (px, [x, y], q) => {
    for (let i = 0; i < 10; i++) {
      const h = 4 + ((i * 7 + q * 3) % 6);
      px.ret([x + i, y + 16 - h, 1, h], (i + q) % 2 ? C('#E01B22') : C('#FF7A3A'), 12);
      px.pixel(x + i, y + ((i * 5 + q * 4) % 10), C('#FFD08A'));
    }
  }, 4),
  // Confetti over a wine-red cape, a cake with three candles in the middle.
  'capa-aniversario.png': () => capa(208, C('#6A1230'), (px, [x, y]) => {
    const confete = [C('#F4E35A'), C('#5AC8F4'), C('#FF7AB8'), C('#FFFFFF')];
    for (let j = 0; j < 16; j++) {
      for (let i = 0; i < 10; i++) if (px.r() < 0.12) px.pixel(x + i, y + j, confete[(i + j) % 4]);
    }
    px.ret([x + 2, y + 9, 6, 4], C('#F2D7B0'), 6);
    px.ret([x + 2, y + 10, 6, 1], C('#E01B22'), 0);
    for (const i of [3, 5, 7]) { px.pixel(x + i - 1, y + 8, C('#FFFFFF')); px.pixel(x + i - 1, y + 7, C('#FFB03A')); }
  }),
  'capa-tempestade.png': () => capa(206, C('#2E3446'), (px, [x, y]) => {
    const raio = [[5, 1], [4, 2], [4, 3], [3, 4], [5, 5], [6, 6], [5, 7], [4, 8], [3, 9], [5, 10], [6, 11], [5, 12]];
    for (const [i, j] of raio) px.pixel(x + i, y + j + 1, C('#F4E35A'));
    px.ret([x, y, 10, 2], C('#4A526A'), 6);
  }),
  'capa-abismo.png': () => capa(207, C('#0E0A1A'), (px, [x, y]) => {
    for (let j = 0; j < 16; j++) for (let i = 0; i < 10; i++) if (px.r() < 0.08) px.pixel(x + i, y + j, C('#BE95F2'));
    px.ret([x + 3, y + 6, 4, 4], C('#3A1A6A'), 6);
    px.ret([x + 4, y + 7, 2, 2], C('#BE95F2'), 0);
  }),
};

// ---- wings: one 32 x 32 wing, root on the left, tip on the right ----

function asa(semente, penas, borda, ponta) {
  const px = new Pixels(32, 32, semente);
  const t = px.t;
  // The arm of the wing from the root down to the tip, then the feathers hanging under it.
  t.forma([[[0, 8], [10, 4], [22, 2], [31, 1], [31, 5], [22, 8], [10, 11], [0, 14]]], borda);
  for (let k = 0; k < 6; k++) {
    const x = 2 + k * 5, topo = 9 - k, comprimento = 20 - k * 2;
    t.forma([[[x, topo], [x + 6, topo - 1], [x + 5, topo + comprimento], [x + 1, topo + comprimento + 2]]],
        k % 2 ? penas : ponta);
  }
  return px;
}

const ASAS = {
  'asas-corvo.png': () => asa(301, C('#1E1E24'), C('#0C0C10'), C('#2E2E36')),
  'asas-fenix.png': () => asa(302, C('#E05A1E'), C('#A8141B'), C('#F4B23A')),
  'asas-morcego.png': () => asa(303, C('#3A2E3A'), C('#1E141E'), C('#4A3A4A')),
};

const QUADROS = {};
for (const id of Object.keys(SKINS)) QUADROS['skins/' + id + '.png'] = () => skin(id);
for (const [nome, fn] of Object.entries({ ...CAPAS, ...ASAS })) QUADROS['capas/' + nome] = fn;

module.exports = QUADROS;
