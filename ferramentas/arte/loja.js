// The store's pictures: the four category cards, the five plan shields and their small VIP
// gems, six credit heaps of growing size, six booster flasks and six extras badges. Drawn from
// fixed shapes and seeds, so every run gives the same files.
'use strict';
const { Tela, aleatorio, cor, ret, elipse, retRedondo, traco, linear, radial } = require('./raster.js');

const PLANOS = [
  ['esmeralda', '#15803D', '#4ACB7F'], ['safira', '#1E6FD9', '#6FAEFA'], ['ametista', '#7A3BC4', '#BE95F2'],
  ['topazio', '#B8860B', '#E8BE55'], ['turquesa', '#0F766E', '#3FC7BA'],
];
const OURO = cor('#E0A82E'), OURO_CL = cor('#F6D27A'), OURO_ESC = cor('#8A6612');
const BRANCO = cor('#FAFAFA'), PRETO = cor('#101010');
const transp = (c, a) => [c[0], c[1], c[2], a];

// ---- shapes ----

function poligono(cx, cy, r, n, giro = -Math.PI / 2, interno = 0) {
  const pts = [];
  const passos = interno ? n * 2 : n;
  for (let i = 0; i < passos; i++) {
    const rr = interno && i % 2 ? interno : r, a = giro + (i / passos) * Math.PI * 2;
    pts.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return pts;
}
const estrela = (cx, cy, r) => poligono(cx, cy, r, 5, -Math.PI / 2, r * 0.45);

function escudo(cx, cy, w, h) {
  const x = cx - w / 2, y = cy - h / 2, pts = [[x, y + h * 0.12], [cx, y], [x + w, y + h * 0.12], [x + w, y + h * 0.5]];
  for (let i = 1; i < 16; i++) {
    const t = i / 16;
    pts.push([x + w - (w / 2) * t, y + h * 0.5 + h * 0.5 * Math.sin((t * Math.PI) / 2)]);
  }
  pts.push([cx, y + h]);
  for (let i = 15; i >= 1; i--) {
    const t = i / 16;
    pts.push([x + (w / 2) * t, y + h * 0.5 + h * 0.5 * Math.sin((t * Math.PI) / 2)]);
  }
  pts.push([x, y + h * 0.5]);
  return pts;
}

// A cut gem: the outline, a lighter table on top and one dark facet.
function gema(t, cx, cy, r, base, claro) {
  const c = cor(base), l = cor(claro);
  t.forma([[[cx - r, cy - r * 0.35], [cx - r * 0.55, cy - r * 0.8], [cx + r * 0.55, cy - r * 0.8],
      [cx + r, cy - r * 0.35], [cx, cy + r]]], c);
  t.forma([[[cx - r * 0.55, cy - r * 0.8], [cx + r * 0.55, cy - r * 0.8], [cx + r * 0.35, cy - r * 0.35],
      [cx - r * 0.35, cy - r * 0.35]]], l);
  t.forma([[[cx + r * 0.35, cy - r * 0.35], [cx + r, cy - r * 0.35], [cx, cy + r]]], transp(PRETO, 0.25));
  t.forma([[[cx - r * 0.35, cy - r * 0.35], [cx + r * 0.35, cy - r * 0.35], [cx, cy + r]]], transp(l, 0.35));
}

function moeda(t, cx, cy, r) {
  t.forma([elipse(cx, cy + r * 0.12, r, r * 0.42)], OURO_ESC);
  t.forma([elipse(cx, cy, r, r * 0.42)], OURO);
  t.forma([elipse(cx, cy, r * 0.7, r * 0.28)], OURO_CL);
}

// Stacks of coins: `pilhas` columns, the middle ones taller.
function monte(t, cx, base, r, pilhas, altura) {
  const passo = r * 1.5;
  const x0 = cx - ((pilhas - 1) * passo) / 2;
  for (let i = 0; i < pilhas; i++) {
    const meio = 1 - Math.abs(i - (pilhas - 1) / 2) / pilhas;
    const n = Math.max(2, Math.round(altura * meio));
    for (let k = 0; k < n; k++) moeda(t, x0 + i * passo, base - k * r * 0.28, r);
  }
}

function frasco(t, cx, cy, s, liquido) {
  const gargalo = ret(cx - s * 0.16, cy - s * 0.62, s * 0.32, s * 0.3);
  const corpo = [[cx - s * 0.16, cy - s * 0.34], [cx + s * 0.16, cy - s * 0.34], [cx + s * 0.55, cy + s * 0.42],
    [cx + s * 0.45, cy + s * 0.56], [cx - s * 0.45, cy + s * 0.56], [cx - s * 0.55, cy + s * 0.42]];
  t.forma([gargalo, corpo], cor('#E9EDF2'));
  t.forma([[[cx - s * 0.36, cy + s * 0.05], [cx + s * 0.36, cy + s * 0.05], [cx + s * 0.52, cy + s * 0.42],
    [cx + s * 0.43, cy + s * 0.52], [cx - s * 0.43, cy + s * 0.52], [cx - s * 0.52, cy + s * 0.42]]], cor(liquido));
  t.forma([retRedondo(cx - s * 0.22, cy - s * 0.72, s * 0.44, s * 0.14, s * 0.05)], cor('#7A4A2A'));
  t.forma([traco([cx - s * 0.25, cy - s * 0.1], [cx - s * 0.38, cy + s * 0.2], s * 0.06)], transp(BRANCO, 0.7));
}

function fundoLoja(w, h, semente, centro) {
  const t = new Tela(w, h);
  t.preencher(radial(w * 0.5, h * 0.55, w * 0.8, [[0, cor(centro)], [1, cor('#08080A')]]));
  const r = aleatorio(semente);
  for (let i = 0; i < 40; i++) t.forma([elipse(r() * w, r() * h, 1.2 + r() * 1.5, 1.2 + r() * 1.5)],
      transp(BRANCO, 0.15 + r() * 0.3));
  return t;
}

// ---- the pictures ----

function catVips() {
  const t = fundoLoja(480, 300, 91, '#3A1030');
  t.brilho(240, 150, 170, [190, 120, 255], 0.45);
  t.forma([escudo(240, 152, 150, 190)], linear(0, 60, 0, 250, [[0, cor('#F5333A')], [1, cor('#7A0C10')]]));
  t.forma([escudo(240, 150, 118, 156)], PRETO);
  gema(t, 240, 140, 42, '#7A3BC4', '#BE95F2');
  for (const [x, y, s] of [[120, 90, 14], [370, 80, 10], [390, 210, 16], [96, 220, 9]]) t.forma([estrela(x, y, s)],
      OURO_CL);
  return t.vinheta(0.6);
}

function catCreditos() {
  const t = fundoLoja(480, 300, 92, '#2A2010');
  t.brilho(240, 190, 190, [255, 200, 90], 0.5);
  monte(t, 240, 230, 34, 5, 9);
  moeda(t, 120, 250, 24);
  moeda(t, 360, 255, 22);
  return t.vinheta(0.6);
}

function catBoosters() {
  const t = fundoLoja(480, 300, 93, '#0E2230');
  t.brilho(240, 170, 180, [80, 200, 255], 0.45);
  frasco(t, 150, 170, 96, '#39C77F');
  frasco(t, 330, 170, 96, '#E0A82E');
  frasco(t, 240, 150, 130, '#E01B22');
  return t.vinheta(0.6);
}

function catExtras() {
  const t = fundoLoja(480, 300, 94, '#1A1A2E');
  t.brilho(240, 150, 180, [255, 255, 255], 0.3);
  t.forma([estrela(240, 156, 92)], linear(0, 60, 0, 250, [[0, OURO_CL], [1, OURO_ESC]]));
  t.forma([estrela(240, 156, 56)], transp(BRANCO, 0.25));
  for (const [x, y, s] of [[110, 90, 26], [380, 96, 30], [370, 230, 18], [112, 230, 20]]) t.forma([estrela(x, y, s)],
      cor('#E01B22'));
  return t.vinheta(0.6);
}

function plano(base, claro) {
  return () => {
    const t = new Tela(128, 128);
    t.forma([escudo(64, 64, 104, 118)], linear(0, 4, 0, 124, [[0, cor(claro)], [1, cor(base)]]));
    t.forma([escudo(64, 62, 80, 92)], PRETO);
    gema(t, 64, 58, 26, base, claro);
    return t;
  };
}

function vip(base, claro) {
  return () => {
    const t = new Tela(32, 32);
    gema(t, 16, 16, 14, base, claro);
    return t;
  };
}

// Heaps of 1 to 6: more stacks, taller, and a star on the largest.
function creditos(k) {
  return () => {
    const t = new Tela(160, 160);
    const pilhas = [1, 2, 3, 3, 4, 5][k - 1], altura = [3, 4, 5, 7, 8, 10][k - 1];
    monte(t, 80, 132, k <= 2 ? 28 : 20, pilhas, altura);
    if (k === 6) t.forma([estrela(128, 32, 12)], OURO_CL);
    return t;
  };
}

const LIQUIDOS = ['#39C77F', '#15803D', '#E0A82E', '#B8860B', '#1E6FD9', '#E01B22'];
function booster(k) {
  return () => {
    const t = new Tela(160, 160);
    frasco(t, 80, 86, 104, LIQUIDOS[k - 1]);
    if (k % 2 === 0) t.forma([estrela(122, 36, 13)], OURO_CL);
    return t;
  };
}

// Extras: a round badge in one colour with its own symbol.
const EXTRAS = [
  ['#E01B22', (t) => t.forma([retRedondo(44, 66, 72, 28, 8)], BRANCO)],
  ['#7A3BC4', (t) => { for (let i = 0; i < 3; i++) t.forma([elipse(58 + i * 22, 80, 10, 10)],
      [cor('#FFB0A0'), cor('#6FAEFA'), cor('#4ACB7F')][i]); }],
  ['#B8860B', (t) => { t.forma([elipse(80, 88, 26, 20)], BRANCO);
      t.forma([elipse(66, 64, 8, 10), elipse(94, 64, 8, 10)], BRANCO); }],
  ['#1E6FD9', (t) => { for (let i = 0; i < 5; i++) t.forma([estrela(46 + i * 17, 100 - i * 10, 6 + i)], BRANCO); }],
  ['#15803D', (t) => { t.forma([traco([50, 70], [110, 70], 8), [[104, 58], [120, 70], [104, 82]]], BRANCO);
      t.forma([traco([110, 96], [50, 96], 8), [[56, 84], [40, 96], [56, 108]]], BRANCO); }],
  ['#0F766E', (t) => { t.forma([ret(48, 72, 64, 40)], cor('#7A4A2A')); t.forma([ret(46, 62, 68, 14)], cor('#5A3A20'));
      t.forma([ret(74, 70, 12, 14)], OURO); }],
];
function extra(k) {
  return () => {
    const [base, simbolo] = EXTRAS[k - 1];
    const t = new Tela(160, 160);
    t.forma([elipse(80, 84, 62, 62)], cor(base));
    t.forma([elipse(80, 84, 54, 54)], transp(PRETO, 0.18));
    simbolo(t);
    return t;
  };
}

const quadros = {
  'cat-vips.png': catVips, 'cat-creditos.png': catCreditos, 'cat-boosters.png': catBoosters,
      'cat-extras.png': catExtras,
};
for (const [id, base, claro] of PLANOS) {
  quadros[`plano-${id}.png`] = plano(base, claro);
  quadros[`vip-${id}.png`] = vip(base, claro);
}
for (let k = 1; k <= 6; k++) {
  quadros[`creditos-${k}.png`] = creditos(k);
  quadros[`booster-${k}.png`] = booster(k);
  quadros[`extra-${k}.png`] = extra(k);
}
module.exports = quadros;
