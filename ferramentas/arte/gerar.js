#!/usr/bin/env node
// Draws the launcher's own art into web/assets/: the wordmark, the shield, the update crow, the
// two splash pictures, the texture-pack icon, the wardrobe's lock, the six sign-in pictures, the wardrobe's skins,
// capes and wings (guarda-roupa.js) and the store's (loja.js). Every shape comes from these
// files and a fixed seed, so the output is the same on every run. JPEG files are encoded by
// ImageMagick from the drawn PNG, and so is any picture `tamanhos.js` scales down.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const R = require('./raster.js');
const TAMANHOS = require('./tamanhos.js');
const { Tela, Mascara, aleatorio, cor, ret, elipse, retRedondo, traco, arco, mover, linear, radial } = R;

const DESTINO = path.resolve(__dirname, '../../web/assets');
const CONVERT = ['/usr/bin/convert-im6.q16', '/usr/bin/convert'].find((c) => fs.existsSync(c)) || 'convert';

const P = {
  preto: cor('#08080A'), preto1: cor('#101010'), preto2: cor('#1B1B1B'), preto3: cor('#2A2A2A'),
  cinza: cor('#4A4A50'), claro: cor('#C9C9CE'), branco: cor('#FAFAFA'),
  verm: cor('#E01B22'), vermEsc: cor('#7A0C10'), vermFundo: cor('#2A0C0E'), vermVivo: cor('#FF4D55'),
  brasa: cor('#FF7A3A'),
};
const transp = (c, a) => [c[0], c[1], c[2], a];

// ---- shared pieces ----

// Rounded rectangle with one radius per corner: top-left, top-right, bottom-right, bottom-left.
function retCantos(x, y, w, h, [a, b, c, d]) {
  const pts = [];
  const canto = (cx, cy, r, a0) => {
    if (r <= 0) { pts.push([cx, cy]); return; }
    for (let i = 0; i <= 8; i++) { const t = a0 + (i / 8) * Math.PI / 2;
        pts.push([cx + Math.cos(t) * r, cy + Math.sin(t) * r]); }
  };
  canto(b ? x + w - b : x + w, b ? y + b : y, b, -Math.PI / 2);
  canto(c ? x + w - c : x + w, c ? y + h - c : y + h, c, 0);
  canto(d ? x + d : x, d ? y + h - d : y + h, d, Math.PI / 2);
  canto(a ? x + a : x, a ? y + a : y, a, Math.PI);
  return pts;
}

// Heavy block letters of the wordmark, each drawn into a mask at (x, y) with height H.
const LETRAS = {
  Q: { l: 0.74 }, U: { l: 0.7 }, O: { l: 0.74 }, R: { l: 0.7 }, V: { l: 0.78 }, E: { l: 0.6 }, L: { l: 0.58 },
};
function letra(m, ch, x, y, H) {
  const W = LETRAS[ch].l * H, s = H * 0.25, r = H * 0.3, ri = H * 0.08;
  const at = (pts) => mover(pts, x, y);
  switch (ch) {
    case 'O': case 'Q':
      m.somar([at(retRedondo(0, 0, W, H, r))]);
      m.subtrair([at(retRedondo(s, s, W - 2 * s, H - 2 * s, ri))]);
      break;
    case 'U':
      m.somar([at(retCantos(0, 0, W, H, [0, 0, r, r]))]);
      m.subtrair([at(retCantos(s, -2, W - 2 * s, H - s + 2, [0, 0, ri, ri]))]);
      break;
    case 'R': {
      const hb = H * 0.6;
      m.somar([at(retCantos(0, 0, W, hb, [0, r, r, 0])), at(ret(0, 0, s, H))]);
      m.subtrair([at(retCantos(s, s, W - 2 * s, hb - 2 * s + s * 0.3, [0, ri, ri, 0]))]);
      m.somar([at([[W * 0.3, hb - s * 0.7], [W * 0.3 + s * 1.15, hb - s * 0.7], [W, H], [W - s * 1.15, H]])]);
      break;
    }
    case 'V':
      m.somar([at([[0, 0], [s * 1.05, 0], [W / 2, H - s * 1.3], [W - s * 1.05, 0], [W, 0], [W / 2 + s * 0.62, H],
          [W / 2 - s * 0.62, H]])]);
      break;
    case 'E':
      m.somar([at(ret(0, 0, s, H)), at(ret(0, 0, W, s)), at(ret(0, (H - s * 0.92) / 2, W * 0.86, s * 0.92)),
          at(ret(0, H - s, W, s))]);
      break;
    case 'L':
      m.somar([at(ret(0, 0, s, H)), at(ret(0, H - s, W, s))]);
      break;
    default: break;
  }
  return W;
}

// The Q's red tail: a slanted bar leaving the bowl's lower right.
function caudaQ(x, y, H) {
  const W = LETRAS.Q.l * H;
  return mover([[W * 0.52, H * 0.7], [W * 0.7, H * 0.56], [W + H * 0.1, H * 0.98], [W - H * 0.06, H * 1.1]], x, y);
}

function palavra(t, texto, x, y, H, tinta, espaco = 0.12) {
  const m = new Mascara(t.w, t.h);
  let cx = x;
  const posicoes = [];
  for (const ch of texto) { posicoes.push(cx); cx += letra(m, ch, cx, y, H) + H * espaco; }
  t.pintar(m, tinta);
  return { largura: cx - x - H * espaco, posicoes };
}

function larguraPalavra(texto, H, espaco = 0.12) {
  return [...texto].reduce((s, ch) => s + LETRAS[ch].l * H, 0) + (texto.length - 1) * H * espaco;
}

// The shield outline used by the small logo and the anti-cheat splash.
function escudo(cx, cy, w, h) {
  const x = cx - w / 2, y = cy - h / 2;
  const pts = [[x + w * 0.12, y], [x + w * 0.88, y], [x + w, y + h * 0.1], [x + w, y + h * 0.45]];
  for (let i = 1; i <= 16; i++) {
    const t = i / 16;
    pts.push([x + w - w * 0.5 * t, y + h * 0.45 + (h * 0.55) * Math.sin(t * Math.PI / 2)]);
  }
  for (let i = 15; i >= 1; i--) {
    const t = i / 16;
    pts.push([x + w * 0.5 * t, y + h * 0.45 + (h * 0.55) * Math.sin(t * Math.PI / 2)]);
  }
  pts.push([x, y + h * 0.45], [x, y + h * 0.1]);
  return pts;
}

// A perched crow facing right, in a 200 x 200 box.
const CORVO = [[18, 150], [58, 127], [78, 100], [104, 80], [118, 60], [128, 48], [146, 43], [160, 50], [168, 57],
  [190, 64], [166, 70], [156, 76], [150, 90], [143, 108], [134, 126], [118, 141], [100, 147], [72, 150], [28, 165]];
const ASA = [[62, 124], [88, 96], [118, 86], [132, 100], [124, 120], [104, 136], [76, 140]];
const PENAS = [[[88, 130], [112, 104], [120, 112], [100, 134]], [[74, 134], [100, 112], [106, 120], [84, 138]]];

function corvo(t, dx, dy, e, opcoes = {}) {
  const at = (pts) => mover(pts, dx, dy, e);
  const corpo = opcoes.corpo || cor('#16161A');
  t.forma([at(CORVO)], corpo);
  // Facets: light from the upper left.
  const facetas = [
    [[[104, 80], [118, 60], [128, 48], [146, 43], [140, 66], [120, 84]], cor('#2A2A30')],
    [[[146, 43], [160, 50], [168, 57], [150, 66], [140, 66]], cor('#34343B')],
    [[[168, 57], [190, 64], [166, 70], [156, 76], [150, 66]], cor('#3C3C44')],
    [[[58, 127], [78, 100], [104, 80], [96, 104]], cor('#202025')],
    [[[140, 66], [150, 66], [156, 76], [150, 90], [138, 84]], cor('#1E1E23')],
  ];
  for (const [pts, c] of facetas) t.forma([at(pts)], c);
  t.forma([at(ASA)], opcoes.asa || cor('#24242A'));
  for (const p of PENAS) t.forma([at(p)], cor('#1A1A1F'));
  // Rim light along the back.
  const costas = [[18, 150], [58, 127], [78, 100], [104, 80], [118, 60], [128, 48], [146, 43]];
  for (let i = 0; i + 1 < costas.length; i++) t.forma([at(traco(costas[i], costas[i + 1], 2.4))],
      transp(opcoes.borda || P.verm, 0.9));
  if (opcoes.pernas !== false) {
    t.forma([at(traco([108, 144], [105, 168], 4)), at(traco([122, 138], [124, 168], 4))], cor('#3A3A40'));
  }
  const olho = mover([[147, 57]], dx, dy, e)[0];
  t.forma([elipse(olho[0], olho[1], 4.2 * e, 4.2 * e, 24)], P.vermVivo);
  t.brilho(olho[0], olho[1], 16 * e, [255, 60, 60], 0.7);
  return { olho };
}

// Stepped ridge of blocks from x0 to x1 around base y, as a closed polygon down to the bottom.
function serra(r, w, h, base, amplitude, bloco) {
  const pts = [[0, h]];
  let y = base;
  for (let x = 0; x <= w + bloco; x += bloco) {
    y = Math.min(base + amplitude, Math.max(base - amplitude, y + (r() - 0.5) * bloco * 2.2));
    const yy = Math.round(y / (bloco / 2)) * (bloco / 2);
    pts.push([x, yy], [x + bloco, yy]);
  }
  pts.push([w, h]);
  return pts;
}

function ceu(t, topo, meio, base) {
  t.preencher(linear(0, 0, 0, t.h, [[0, topo], [0.55, meio], [1, base]]));
}

function brasas(t, r, n, area, tamanho = 3) {
  for (let i = 0; i < n; i++) {
    const x = area[0] + r() * area[2], y = area[1] + r() * area[3];
    const s = tamanho * (0.5 + r());
    const c = r() < 0.3 ? P.branco : r() < 0.6 ? P.vermVivo : P.brasa;
    t.forma([ret(x, y, s, s)], transp(c, 0.55 + r() * 0.45));
    if (r() < 0.35) t.brilho(x, y, s * 5, [255, 70, 40], 0.25);
  }
}

function estrelas(t, r, n, alturaMax) {
  for (let i = 0; i < n; i++) {
    const x = r() * t.w, y = r() * alturaMax, s = r() < 0.1 ? 2.4 : 1.4;
    t.forma([ret(x, y, s, s)], transp(P.branco, 0.25 + r() * 0.6));
  }
}

// A blocky fighter silhouette: head, torso, limbs, sword; x, y is the feet's centre.
function lutador(t, x, y, e, lado, tinta, lamina) {
  const p = (pts) => pts.map(([a, b]) => [x + a * e * lado, y + b * e]);
  t.forma([p(ret(-14, -150, 28, 28).map(([a, b]) => [a, b]))], tinta);
  t.forma([p([[-20, -120], [20, -120], [24, -60], [-22, -60]])], tinta);
  t.forma([p(traco([-10, -62], [-30, 0], 14)), p(traco([10, -62], [26, 0], 14))], tinta);
  t.forma([p(traco([-18, -112], [-40, -80], 12))], tinta);
  t.forma([p(traco([18, -112], [44, -128], 12))], tinta);
  t.forma([p(traco([44, -128], [120, -190], 7))], lamina);
  t.forma([p(traco([36, -120], [52, -138], 9))], tinta);
}

function salvar(nome, tela) {
  const destino = path.join(DESTINO, nome);
  fs.mkdirSync(path.dirname(destino), { recursive: true });
  const tamanho = TAMANHOS[nome];
  if (nome.endsWith('.png') && !tamanho) {
    fs.writeFileSync(destino, tela.png());
    return;
  }
  const tmp = path.join(os.tmpdir(), `quorvel-arte-${process.pid}.png`);
  fs.writeFileSync(tmp, tela.png());
  const escala = tamanho ? ['-filter', 'Lanczos', '-resize', `${tamanho[0]}x${tamanho[1]}!`] : [];
  const formato = nome.endsWith('.png')
    ? ['-strip', '-define', 'png:exclude-chunks=date,time']
    : ['-alpha', 'remove', '-strip', '-sampling-factor', '4:2:0', '-interlace', 'none', '-quality', '86'];
  execFileSync(CONVERT, [tmp, ...escala, ...formato, destino]);
  fs.rmSync(tmp);
}

// ---- the pictures ----

function logo() {
  const H = 88, pad = 8;
  const w = Math.ceil(larguraPalavra('QUORVEL', H) + pad * 2 + H * 0.1), h = Math.ceil(H + pad * 2 + H * 0.12);
  const t = new Tela(w, h);
  const { posicoes } = palavra(t, 'QUORVEL', pad, pad, H, P.branco);
  t.forma([caudaQ(posicoes[0], pad, H)], P.verm);
  return t;
}

function escudoPequeno() {
  const t = new Tela(128, 128);
  const forma = escudo(64, 64, 108, 120);
  t.forma([forma], linear(0, 4, 0, 124, [[0, cor('#F5333A')], [1, cor('#A80F16')]]));
  t.forma([mover(escudo(0, 0, 84, 96), 64, 62)], cor('#101010'));
  const H = 58, x = 64 - LETRAS.Q.l * H / 2 - 2, y = 32;
  palavra(t, 'Q', x, y, H, P.branco);
  t.forma([caudaQ(x, y, H)], P.verm);
  return t;
}

function corvoAtualizacao() {
  const t = new Tela(336, 336);
  // The update ring behind the bird: clockwise, its arrow head at the gap near the top.
  const cx = 168, cy = 172, r = 136, a0 = -Math.PI / 2 + 0.5, a1 = Math.PI * 1.5 - 0.22;
  t.forma([arco(cx, cy, r, 10, a0, a1)], linear(0, 30, 0, 320, [[0, P.vermVivo], [1, cor('#A80F16')]]));
  const ax = cx + Math.cos(a1) * r, ay = cy + Math.sin(a1) * r;
  const tx = -Math.sin(a1), ty = Math.cos(a1), nx = Math.cos(a1), ny = Math.sin(a1);
  t.forma([[[ax + tx * 30, ay + ty * 30], [ax + nx * 20, ay + ny * 20], [ax - nx * 20, ay - ny * 20]]], P.vermVivo);
  t.brilho(cx, cy, 150, [120, 10, 14], 0.35);
  corvo(t, 20, 44, 1.45, {});
  // The perch.
  t.forma([traco([84, 290], [262, 286], 10)], cor('#3A3A40'));
  return t;
}

function splashKorrin() {
  const W = 1600, H = 1000, t = new Tela(W, H);
  const r = aleatorio(7);
  t.preencher(radial(W / 2, H * 0.34, W * 0.75, [[0, cor('#3A0A0E')], [0.45, cor('#140608')], [1, P.preto]]));
  // Hex lattice, faint, like a scanner's field.
  const lado = 38;
  for (let row = 0; row < H / (lado * 1.5) + 1; row++) {
    for (let col = 0; col < W / (lado * 1.732) + 1; col++) {
      const x = col * lado * 1.732 + (row % 2 ? lado * 0.866 : 0), y = row * lado * 1.5;
      const d = Math.hypot(x - W / 2, y - H * 0.34) / (W * 0.6);
      if (d > 1) continue;
      const hex = [];
      for (let k = 0; k < 6; k++) { const a = Math.PI / 6 + k * Math.PI / 3;
          hex.push([x + Math.cos(a) * lado * 0.92, y + Math.sin(a) * lado * 0.92]); }
      const dentro = hex.map(([a, b]) => [x + (a - x) * 0.9, y + (b - y) * 0.9]);
      t.anel([hex, dentro], transp(P.verm, 0.16 * (1 - d) + (r() < 0.04 ? 0.25 : 0)));
    }
  }
  t.brilho(W / 2, H * 0.34, 520, [200, 20, 28], 0.55);
  // The shield with the crow.
  const cy = H * 0.34;
  t.forma([escudo(W / 2, cy, 330, 380)], linear(0, cy - 190, 0, cy + 190, [[0, cor('#F5333A')], [1, cor('#8A0C12')]]));
  t.forma([mover(escudo(0, 0, 290, 340), W / 2, cy - 4)],
      linear(0, cy - 170, 0, cy + 170, [[0, cor('#18181C')], [1, cor('#0A0A0C')]]));
  corvo(t, W / 2 - 150, cy - 150, 1.5, { pernas: false });
  // Scan line across the shield.
  t.forma([ret(W / 2 - 240, cy + 40, 480, 3)], transp(P.vermVivo, 0.8));
  t.brilho(W / 2, cy + 41, 260, [255, 60, 60], 0.25);
  brasas(t, r, 90, [0, H * 0.45, W, H * 0.55], 4);
  t.vinheta(0.8, 0.5).grao(10, 71);
  return t;
}

function splashPaisagem() {
  const W = 1600, H = 1000, t = new Tela(W, H);
  const r = aleatorio(11);
  ceu(t, cor('#07070A'), cor('#2A0B0F'), cor('#5A1016'));
  estrelas(t, r, 260, H * 0.5);
  t.forma([elipse(W * 0.7, H * 0.3, 110, 110)], cor('#F2E9E6'));
  t.brilho(W * 0.7, H * 0.3, 380, [230, 60, 60], 0.45);
  t.forma([serra(r, W, H, H * 0.62, 80, 40)], cor('#1F0A0D'));
  // The castle on the middle ridge.
  const bx = W * 0.3, by = H * 0.6;
  t.forma([ret(bx - 120, by - 140, 240, 300), ret(bx - 150, by - 220, 70, 380), ret(bx + 80, by - 200, 70, 360)],
      cor('#0D0D10'));
  for (const [x, y, w] of [[bx - 150, by - 220, 70], [bx + 80, by - 200, 70], [bx - 120, by - 140, 240]]) {
    for (let k = 0; k < w; k += 28) t.forma([ret(x + k, y - 20, 16, 22)], cor('#0D0D10'));
  }
  for (const [x, y] of [[bx - 122, by - 170], [bx + 108, by - 150], [bx - 30, by - 90], [bx + 20, by - 90]]) {
    t.forma([ret(x, y, 14, 22)], P.vermVivo);
    t.brilho(x + 7, y + 11, 40, [255, 80, 60], 0.5);
  }
  t.forma([serra(r, W, H, H * 0.78, 60, 50)], cor('#0B0B0E'));
  t.forma([serra(r, W, H, H * 0.9, 40, 60)], P.preto);
  t.vinheta(0.7).grao(8, 12);
  return t;
}

function arteArena() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(21);
  ceu(t, cor('#14060A'), cor('#4A0D12'), cor('#1A0709'));
  t.brilho(W * 0.32, H * 0.46, 620, [220, 40, 30], 0.5);
  // Arches of the arena wall.
  for (let fila = 0; fila < 2; fila++) {
    const topo = H * (0.22 + fila * 0.2), alto = H * 0.18, c = fila ? cor('#1C0A0D') : cor('#2A0E12');
    t.forma([ret(0, topo, W, alto)], c);
    for (let x = -20; x < W; x += 120) {
      t.forma([retCantos(x + 24, topo + 24, 72, alto - 24, [36, 36, 0, 0])], fila ? cor('#3A0F14') : cor('#571219'));
    }
  }
  // Banners.
  for (const x of [W * 0.08, W * 0.56, W * 0.86]) {
    t.forma([[[x, H * 0.16], [x + 70, H * 0.16], [x + 70, H * 0.42], [x + 35, H * 0.38], [x, H * 0.42]]], P.verm);
    t.forma([ret(x - 6, H * 0.15, 82, 8)], cor('#0D0D10'));
  }
  // Sand floor.
  t.forma([ret(0, H * 0.62, W, H * 0.38)], linear(0, H * 0.62, 0, H, [[0, cor('#2B1A18')], [1, cor('#0A0809')]]));
  for (let i = 0; i < 50; i++) t.forma([ret(r() * W, H * 0.64 + r() * H * 0.34, 12 + r() * 20, 3)],
      transp(P.preto, 0.35));
  // The two fighters meeting around the focus at 32 %.
  lutador(t, W * 0.2, H * 0.86, 2.2, 1, cor('#0A0A0C'), P.branco);
  lutador(t, W * 0.46, H * 0.88, 2.3, -1, cor('#0A0A0C'), cor('#D8D8DC'));
  const fx = W * 0.335, fy = H * 0.45;
  t.brilho(fx, fy, 120, [255, 240, 220], 0.9);
  for (let i = 0; i < 18; i++) {
    const a = r() * Math.PI * 2, l = 30 + r() * 90;
    t.forma([traco([fx, fy], [fx + Math.cos(a) * l, fy + Math.sin(a) * l], 2.5)],
        transp(r() < 0.5 ? P.branco : P.brasa, 0.9));
  }
  brasas(t, r, 60, [0, H * 0.3, W, H * 0.5]);
  t.vinheta(0.75).grao(9, 22);
  return t;
}

function arteCidade() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(31);
  ceu(t, cor('#0A0608'), cor('#5C1410'), cor('#C2301C'));
  // Smoke columns.
  for (let i = 0; i < 7; i++) {
    const x = W * (0.1 + r() * 0.8);
    for (let k = 0; k < 6; k++) t.forma([elipse(x + k * 30 - r() * 40, H * (0.5 - k * 0.08), 90 + k * 30,
        60 + k * 16)], transp(cor('#120A0B'), 0.18));
  }
  // Back and front rows of block towers.
  for (const [base, escala, c, janela] of [[0.7, 0.8, cor('#2A0C0E'), 0.12], [0.86, 1.1, cor('#0B0709'), 0.2]]) {
    let x = -20;
    while (x < W) {
      const w = (60 + r() * 90) * escala, h = (120 + r() * 300) * escala;
      t.forma([ret(x, H * base - h, w, h + H)], c);
      if (r() < 0.5) t.forma([[[x, H * base - h], [x + w / 2, H * base - h - w * 0.5], [x + w, H * base - h]]], c);
      for (let wy = H * base - h + 16; wy < H * base - 10; wy += 28 * escala) {
        for (let wx = x + 10; wx < x + w - 14; wx += 22 * escala) {
          if (r() < janela) t.forma([ret(wx, wy, 10 * escala, 14 * escala)], r() < 0.7 ? P.brasa : P.branco);
        }
      }
      x += w + 4;
    }
  }
  // Fires on the roofs near the focus.
  for (const [fx, fy, s] of [[0.42, 0.55, 1.4], [0.2, 0.63, 0.9], [0.7, 0.6, 1.1], [0.52, 0.7, 0.8]]) {
    const x = W * fx, y = H * fy;
    for (let k = 0; k < 5; k++) {
      const lw = (40 + r() * 30) * s, lh = (90 + r() * 80) * s, lx = x + (r() - 0.5) * 60 * s;
      t.forma([[[lx - lw / 2, y], [lx, y - lh], [lx + lw / 2, y]]], transp(k % 2 ? P.brasa : P.verm, 0.85));
    }
    t.brilho(x, y - 40 * s, 260 * s, [255, 90, 30], 0.6);
  }
  brasas(t, r, 160, [0, 0, W, H * 0.8], 3.5);
  t.forma([ret(0, H * 0.92, W, H * 0.08)], P.preto);
  t.vinheta(0.7).grao(9, 32);
  return t;
}

function arteMesa() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(41);
  t.preencher(radial(W * 0.42, H * 0.3, W * 0.8, [[0, cor('#3A1412')], [0.5, cor('#150809')], [1, P.preto]]));
  // The lamp overhead.
  t.forma([traco([W * 0.42, 0], [W * 0.42, H * 0.18], 4)], cor('#1A1A1E'));
  t.forma([[[W * 0.36, H * 0.24], [W * 0.48, H * 0.24], [W * 0.45, H * 0.18], [W * 0.39, H * 0.18]]], cor('#1A1A1E'));
  t.brilho(W * 0.42, H * 0.26, 560, [255, 150, 110], 0.5);
  // Table top in perspective.
  t.forma([[[W * 0.02, H * 0.98], [W * 0.16, H * 0.56], [W * 0.74, H * 0.56], [W * 0.98, H * 0.98]]],
    linear(0, H * 0.56, 0, H, [[0, cor('#4A1A14')], [1, cor('#170909')]]));
  t.forma([ret(0, H * 0.97, W, H * 0.03)], P.preto);
  // The signed scroll and its seal.
  const pergaminho = [[W * 0.3, H * 0.7], [W * 0.54, H * 0.66], [W * 0.6, H * 0.8], [W * 0.34, H * 0.85]];
  t.forma([pergaminho], cor('#E9E2DA'));
  for (let k = 0; k < 5; k++) {
    const y0 = 0.705 + k * 0.022, y1 = 0.67 + k * 0.022;
    t.forma([traco([W * (0.33 + k * 0.004), H * (y0 + 0.01)], [W * (0.5 + k * 0.004), H * (y1 + 0.01)], 3)],
        transp(cor('#6B5E57'), 0.7));
  }
  t.forma([elipse(W * 0.52, H * 0.79, 26, 20)], P.verm);
  t.forma([elipse(W * 0.52, H * 0.79, 14, 10)], cor('#9A1016'));
  // Stacks of coins.
  for (const [x, y, n] of [[0.2, 0.72, 7], [0.26, 0.8, 10], [0.66, 0.7, 8], [0.72, 0.82, 12], [0.62, 0.9, 5]]) {
    for (let k = 0; k < n; k++) {
      const cx = W * x, cy = H * y - k * 9;
      t.forma([elipse(cx, cy + 4, 34, 11)], cor('#5C3A22'));
      t.forma([elipse(cx, cy, 34, 11)], k === n - 1 ? cor('#F4E6C8') : cor('#C9A878'));
    }
    t.brilho(W * x, H * y - n * 9, 60, [255, 230, 180], 0.35);
  }
  for (let i = 0; i < 25; i++) t.forma([elipse(W * (0.12 + r() * 0.76), H * (0.62 + r() * 0.32), 16, 5)],
      cor('#B8966A'));
  t.vinheta(0.75).grao(8, 42);
  return t;
}

function arteMina() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(51);
  t.preencher(P.preto);
  // Stone blocks around the tunnel mouth.
  const bloco = 64;
  for (let y = 0; y < H; y += bloco) {
    for (let x = 0; x < W; x += bloco) {
      const g = 20 + Math.floor(r() * 22);
      t.forma([ret(x + 1, y + 1, bloco - 2, bloco - 2)], [g, g, g + 3, 1]);
      if (r() < 0.06) {
        for (let k = 0; k < 4; k++) t.forma([ret(x + 10 + r() * 36, y + 10 + r() * 36, 10, 10)], P.vermVivo);
        t.brilho(x + bloco / 2, y + bloco / 2, 90, [255, 40, 50], 0.35);
      }
    }
  }
  // Tunnel receding to a lit end at 45 %.
  const fx = W * 0.45, fy = H * 0.5;
  for (let k = 0; k < 7; k++) {
    const e = 1 - k * 0.13, w = W * 0.62 * e, h = H * 0.72 * e;
    const c = 10 + k * 6;
    t.forma([ret(fx - w / 2, fy - h / 2, w, h)], [c + 6, c, c, 1]);
    t.forma([ret(fx - w / 2, fy - h / 2, w * 0.06, h), ret(fx + w / 2 - w * 0.06, fy - h / 2, w * 0.06, h),
        ret(fx - w / 2, fy - h / 2, w, h * 0.05)],
      [34 - k * 2, 22 - k, 18 - k, 1]);
  }
  t.brilho(fx, fy + 40, 420, [255, 120, 90], 0.55);
  // Rails converging.
  for (const lado of [-1, 1]) t.forma([traco([fx + lado * 30, fy + 120], [fx + lado * 240, H], 8)], cor('#6A6A72'));
  for (let k = 0; k < 9; k++) {
    const y = fy + 130 + k * k * 5.2, w = 70 + k * 24;
    t.forma([ret(fx - w, y, w * 2, 6 + k * 1.4)], cor('#2E1C16'));
  }
  // The lantern.
  const lx = W * 0.72, ly = H * 0.3;
  t.forma([traco([lx, ly - 90], [lx, ly - 36], 3)], cor('#3A3A40'));
  t.forma([ret(lx - 18, ly - 36, 36, 52)], cor('#1A1A1E'));
  t.forma([ret(lx - 11, ly - 28, 22, 36)], cor('#FFE8D6'));
  t.brilho(lx, ly - 10, 340, [255, 170, 120], 0.7);
  brasas(t, r, 40, [0, 0, W, H], 2);
  t.vinheta(0.7).grao(9, 52);
  return t;
}

function arteTaverna() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(61);
  t.preencher(linear(0, 0, 0, H, [[0, cor('#1E0B0B')], [1, cor('#0A0606')]]));
  // Shelves with bottles.
  for (const y of [0.22, 0.4]) {
    t.forma([ret(0, H * y, W, 14)], cor('#2E1512'));
    for (let x = 20; x < W; x += 44 + r() * 30) {
      const h = 50 + r() * 40, w = 18 + r() * 10;
      t.forma([retCantos(x, H * y - h, w, h, [6, 6, 0, 0]), ret(x + w / 2 - 4, H * y - h - 18, 8, 20)],
          r() < 0.3 ? cor('#4A1212') : cor('#2E1A18'));
      t.forma([ret(x + 3, H * y - h + 8, 3, h - 16)], transp(r() < 0.5 ? P.vermVivo : cor('#E9D6CC'), 0.55));
    }
  }
  // Lamps.
  for (const x of [0.18, 0.78]) t.brilho(W * x, H * 0.12, 300, [255, 130, 80], 0.55);
  // Korrin at the counter: hood, shoulders, red eyes, at 42 %.
  const kx = W * 0.42, ky = H * 0.66;
  t.brilho(kx, ky - 160, 360, [160, 30, 24], 0.35);
  t.forma([[[kx - 200, ky + 40], [kx - 150, ky - 130], [kx - 70, ky - 190], [kx - 90, ky - 300], [kx, ky - 380],
      [kx + 90, ky - 300],
    [kx + 70, ky - 190], [kx + 150, ky - 130], [kx + 200, ky + 40]]], cor('#08080A'));
  t.forma([[[kx - 60, ky - 210], [kx - 64, ky - 300], [kx, ky - 344], [kx + 64, ky - 300], [kx + 60, ky - 210],
      [kx, ky - 180]]], cor('#020203'));
  for (const d of [-22, 22]) {
    t.forma([ret(kx + d - 9, ky - 272, 18, 7)], P.vermVivo);
    t.brilho(kx + d, ky - 268, 40, [255, 50, 50], 0.9);
  }
  // Counter and mug.
  t.forma([ret(0, ky, W, H - ky)], linear(0, ky, 0, H, [[0, cor('#3A1814')], [1, cor('#0E0707')]]));
  t.forma([ret(0, ky, W, 10)], cor('#5A241C'));
  const mx = kx + 200, my = ky - 6;
  t.forma([retCantos(mx - 34, my - 86, 68, 86, [4, 4, 8, 8])], cor('#C9C2BA'));
  t.forma([arco(mx + 40, my - 44, 22, 10, -Math.PI / 2, Math.PI / 2)], cor('#C9C2BA'));
  t.forma([retCantos(mx - 38, my - 100, 76, 22, [11, 11, 4, 4])], cor('#F4F0EA'));
  t.vinheta(0.75).grao(9, 62);
  return t;
}

function arteTesouro() {
  const W = 1200, H = 1000, t = new Tela(W, H);
  const r = aleatorio(71);
  t.preencher(radial(W / 2, H * 0.55, W * 0.8, [[0, cor('#2A0C0E')], [1, P.preto]]));
  const cx = W * 0.5, cy = H * 0.62;
  // Light rays from the open chest.
  for (let k = 0; k < 9; k++) {
    const a = -Math.PI / 2 + (k - 4) * 0.16, l = 700;
    t.forma([[[cx - 60, cy - 40], [cx + 60, cy - 40], [cx + Math.cos(a + 0.05) * l, cy + Math.sin(a + 0.05) * l],
        [cx + Math.cos(a - 0.05) * l, cy + Math.sin(a - 0.05) * l]]],
      transp(cor('#FFB0A0'), 0.06));
  }
  t.brilho(cx, cy - 40, 460, [255, 120, 100], 0.6);
  // The chest: body, open lid, bands.
  t.forma([ret(cx - 190, cy - 40, 380, 200)], cor('#2A1210'));
  t.forma([[[cx - 190, cy - 40], [cx - 170, cy - 210], [cx + 170, cy - 210], [cx + 190, cy - 40]]], cor('#1A0A09'));
  for (const dx of [-150, 130]) t.forma([ret(cx + dx, cy - 40, 20, 200)], cor('#5A5A62'));
  t.forma([ret(cx - 190, cy + 30, 380, 16)], cor('#5A5A62'));
  t.forma([ret(cx - 22, cy + 10, 44, 54)], P.verm);
  // Coins and gems heaped in it and spilling out.
  for (let i = 0; i < 70; i++) {
    const x = cx + (r() - 0.5) * 360, y = cy - 40 - r() * 50 + Math.abs(x - cx) * 0.15;
    t.forma([elipse(x, y, 22, 8)], r() < 0.5 ? cor('#F4E6C8') : cor('#C9A878'));
  }
  for (let i = 0; i < 8; i++) {
    const x = cx + (r() - 0.5) * 300, y = cy - 60 - r() * 30;
    t.forma([[[x, y - 16], [x + 14, y], [x, y + 16], [x - 14, y]]], P.vermVivo);
    t.brilho(x, y, 40, [255, 60, 60], 0.6);
  }
  for (let i = 0; i < 30; i++) {
    const x = cx + (r() - 0.5) * 800, y = cy + 170 + r() * 120;
    t.forma([elipse(x, y, 20, 7)], cor('#B8966A'));
  }
  brasas(t, r, 50, [W * 0.2, H * 0.1, W * 0.6, H * 0.5], 2.5);
  t.vinheta(0.75).grao(8, 72);
  return t;
}

// The texture-pack icon: a block seen from a corner, faces in the palette.
function iconeTextura() {
  const face = (pts, c) => `<path d="M${pts.map((p) => p.join(' ')).join('L')}Z" fill="${c}"/>`;
  const topo = [[32, 6], [56, 18], [32, 30], [8, 18]];
  const esq = [[8, 18], [32, 30], [32, 58], [8, 46]];
  const dir = [[32, 30], [56, 18], [56, 46], [32, 58]];
  const pixels = [];
  const r = aleatorio(81);
  for (let i = 0; i < 4; i++) {
    for (let j = 0; j < 4; j++) {
      if (r() < 0.4) {
        const x0 = 8 + i * 6, y0 = 18 + i * 3 + j * 7;
        pixels.push(face([[x0, y0], [x0 + 6, y0 + 3], [x0 + 6, y0 + 10], [x0, y0 + 7]],
            r() < 0.5 ? '#C2121B' : '#7A0C10'));
      }
    }
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">` +
    face(topo, '#E01B22') + face(esq, '#2A2A2A') + face(dir, '#1B1B1B') + pixels.join('') +
    `<path d="M32 6L56 18L56 46L32 58L8 46L8 18Z M32 30L8 18 M32 30L56 18 M32 30L32 58" fill="none" ` +
        `stroke="#101010" stroke-width="1.5" stroke-linejoin="round"/>` +
    `</svg>\n`;
}

// The lock on locked wardrobe pieces: a white shackle over a white body with a dark keyhole,
// drawn by the page instead of a glyph, since no emoji font can be counted on.
function cadeado() {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" width="16" height="16">` +
    `<path d="M5 7V5a3 3 0 0 1 6 0v2" fill="none" stroke="#FFFFFF" stroke-width="1.8"/>` +
    `<rect x="3" y="7" width="10" height="7.5" rx="1.5" fill="#FFFFFF"/>` +
    `<path d="M8 9.3a1.1 1.1 0 0 1 .55 2.05V13h-1.1v-1.65A1.1 1.1 0 0 1 8 9.3Z" fill="#101010"/>` +
    `</svg>\n`;
}

const VETORES = { 'icone-textura.svg': iconeTextura, 'cadeado.svg': cadeado };

const QUADROS = {
  'logo-quorvel.png': logo,
  'escudo.png': escudoPequeno,
  'corvo-atualizacao.png': corvoAtualizacao,
  'splash.jpg': splashPaisagem,
  'splash-korrin.jpg': splashKorrin,
  'arte-arena.jpg': arteArena,
  'arte-cidade.jpg': arteCidade,
  'arte-mesa.jpg': arteMesa,
  'arte-mina.jpg': arteMina,
  'arte-taverna.jpg': arteTaverna,
  'arte-tesouro.jpg': arteTesouro,
};
Object.assign(QUADROS, require('./guarda-roupa.js'));
// The store's pictures.
Object.assign(QUADROS, require('./loja.js'));
Object.assign(QUADROS, require('./amigos.js'));

fs.mkdirSync(DESTINO, { recursive: true });
const so = process.argv.slice(2);
for (const [nome, fn] of Object.entries(QUADROS)) {
  if (so.length && !so.includes(nome)) continue;
  salvar(nome, fn());
  console.log(nome);
}
for (const [nome, fn] of Object.entries(VETORES)) {
  if (so.length && !so.includes(nome)) continue;
  fs.writeFileSync(path.join(DESTINO, nome), fn());
  console.log(nome);
}
