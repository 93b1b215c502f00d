// A small deterministic rasteriser: anti-aliased polygon masks (even-odd, 4 sub-rows per pixel
// with exact horizontal coverage), paints (solid, gradients), glows and PNG output.
'use strict';
const zlib = require('node:zlib');

const SUB = 4;

// Seeded generator, so every run draws the same picture.
function aleatorio(semente) {
  let s = semente >>> 0;
  return () => {
    s = (s + 0x6D2B79F5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function cor(hex, a = 1) {
  const n = parseInt(hex.replace('#', ''), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255, a];
}
const misturar = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

class Mascara {
  constructor(w, h) { this.w = w; this.h = h; this.v = new Float32Array(w * h); this.caixa = [w, h, 0, 0]; }
  // Rows and columns that may hold coverage, so small shapes paint only their box.
  incluir(x0, y0, x1, y1) {
    const c = this.caixa;
    c[0] = Math.max(0, Math.min(c[0], Math.floor(x0))); c[1] = Math.max(0, Math.min(c[1], Math.floor(y0)));
    c[2] = Math.min(this.w, Math.max(c[2], Math.ceil(x1) + 1));
        c[3] = Math.min(this.h, Math.max(c[3], Math.ceil(y1) + 1));
  }

  // Coverage of the contours (even-odd) in a fresh buffer.
  static cobertura(w, h, contornos) {
    const c = new Float32Array(w * h);
    const arestas = [];
    let y0 = Infinity, y1 = -Infinity;
    for (const pts of contornos) {
      for (let i = 0; i < pts.length; i++) {
        const a = pts[i], b = pts[(i + 1) % pts.length];
        if (a[1] === b[1]) continue;
        arestas.push(a[1] < b[1] ? [a[0], a[1], b[0], b[1]] : [b[0], b[1], a[0], a[1]]);
        y0 = Math.min(y0, a[1], b[1]); y1 = Math.max(y1, a[1], b[1]);
      }
    }
    const py0 = Math.max(0, Math.floor(y0)), py1 = Math.min(h - 1, Math.ceil(y1));
    const xs = [];
    for (let py = py0; py <= py1; py++) {
      for (let s = 0; s < SUB; s++) {
        const y = py + (s + 0.5) / SUB;
        xs.length = 0;
        for (const [ax, ay, bx, by] of arestas) {
          if (y < ay || y >= by) continue;
          xs.push(ax + (y - ay) / (by - ay) * (bx - ax));
        }
        xs.sort((p, q) => p - q);
        for (let k = 0; k + 1 < xs.length; k += 2) {
          const xa = Math.max(0, xs[k]), xb = Math.min(w, xs[k + 1]);
          if (xb <= xa) continue;
          const ia = Math.floor(xa), ib = Math.floor(xb);
          const linha = py * w;
          if (ia === ib) { c[linha + ia] += (xb - xa) / SUB; continue; }
          c[linha + ia] += (ia + 1 - xa) / SUB;
          for (let x = ia + 1; x < ib; x++) c[linha + x] += 1 / SUB;
          if (ib < w) c[linha + ib] += (xb - ib) / SUB;
        }
      }
    }
    for (let i = 0; i < c.length; i++) if (c[i] > 1) c[i] = 1;
    return c;
  }
  // Union of the contours, each filled on its own.
  somar(contornos) {
    for (const pts of contornos) this.somarParImpar([pts]);
    return this;
  }
  // The contours together under the even-odd rule (rings, holes).
  somarParImpar(contornos) {
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const pts of contornos) for (const [x, y] of pts) { x0 = Math.min(x0, x); y0 = Math.min(y0, y);
        x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
    this.incluir(x0, y0, x1, y1);
    const c = Mascara.cobertura(this.w, this.h, contornos);
    for (let i = 0; i < c.length; i++) this.v[i] = Math.max(this.v[i], c[i]);
    return this;
  }
  subtrair(contornos) {
    for (const pts of contornos) {
      const c = Mascara.cobertura(this.w, this.h, [pts]);
      for (let i = 0; i < c.length; i++) this.v[i] *= 1 - c[i];
    }
    return this;
  }
}

class Tela {
  constructor(w, h, fundo) {
    this.w = w; this.h = h;
    this.p = new Float32Array(w * h * 4);
    if (fundo) this.preencher(fundo);
  }
  preencher(tinta) { this.pintar(null, tinta); return this; }

  // Source-over of the paint through the mask (null: everywhere). tinta is a colour or
  // (x, y) => colour.
  pintar(mascara, tinta, opacidade = 1) {
    const fn = typeof tinta === 'function' ? tinta : () => tinta;
    const { w, h, p } = this;
    const [cx0, cy0, cx1, cy1] = mascara ? mascara.caixa : [0, 0, w, h];
    for (let y = cy0; y < cy1; y++) {
      for (let x = cx0; x < cx1; x++) {
        const i = y * w + x;
        const m = mascara ? mascara.v[i] : 1;
        if (m <= 0) continue;
        const c = fn(x + 0.5, y + 0.5);
        const a = c[3] * m * opacidade;
        if (a <= 0) continue;
        const j = i * 4, ad = p[j + 3], ao = a + ad * (1 - a);
        for (let k = 0; k < 3; k++) p[j + k] = (c[k] * a + p[j + k] * ad * (1 - a)) / ao;
        p[j + 3] = ao;
      }
    }
    return this;
  }
  forma(contornos, tinta, opacidade) {
    return this.pintar(new Mascara(this.w, this.h).somar(contornos), tinta, opacidade);
  }
  anel(contornos, tinta, opacidade) {
    return this.pintar(new Mascara(this.w, this.h).somarParImpar(contornos), tinta, opacidade);
  }
  // Additive light: a radial falloff of the colour around (cx, cy).
  brilho(cx, cy, raio, c, forca = 1) {
    const { w, h, p } = this;
    const x0 = Math.max(0, Math.floor(cx - raio)), x1 = Math.min(w, Math.ceil(cx + raio));
    const y0 = Math.max(0, Math.floor(cy - raio)), y1 = Math.min(h, Math.ceil(cy + raio));
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        const d = Math.hypot(x + 0.5 - cx, y + 0.5 - cy) / raio;
        if (d >= 1) continue;
        const f = (1 - d) * (1 - d) * forca;
        const j = (y * w + x) * 4;
        for (let k = 0; k < 3; k++) p[j + k] = Math.min(255, p[j + k] + c[k] * f);
        p[j + 3] = Math.max(p[j + 3], Math.min(1, f));
      }
    }
    return this;
  }
  // Darkens towards the edges.
  vinheta(forca, alcance = 0.75) {
    const { w, h, p } = this;
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const dx = (x / w - 0.5) * 2, dy = (y / h - 0.5) * 2;
        const d = Math.min(1, Math.max(0, (Math.hypot(dx, dy) - alcance) / (1.42 - alcance)));
        const f = 1 - forca * d * d;
        const j = (y * w + x) * 4;
        for (let k = 0; k < 3; k++) p[j + k] *= f;
      }
    }
    return this;
  }
  grao(forca, semente) {
    const r = aleatorio(semente);
    for (let i = 0; i < this.w * this.h; i++) {
      const n = (r() - 0.5) * forca;
      for (let k = 0; k < 3; k++) this.p[i * 4 + k] = Math.min(255, Math.max(0, this.p[i * 4 + k] + n));
    }
    return this;
  }
  png() {
    const { w, h, p } = this;
    const linhas = Buffer.alloc((w * 4 + 1) * h);
    for (let y = 0; y < h; y++) {
      const o = y * (w * 4 + 1);
      linhas[o] = 0;
      for (let x = 0; x < w; x++) {
        const j = (y * w + x) * 4;
        for (let k = 0; k < 3; k++) linhas[o + 1 + x * 4 + k] = Math.round(Math.min(255, Math.max(0, p[j + k])));
        linhas[o + 1 + x * 4 + 3] = Math.round(Math.min(1, p[j + 3]) * 255);
      }
    }
    const pedaco = (tipo, dados) => {
      const t = Buffer.concat([Buffer.from(tipo, 'latin1'), dados]);
      const tam = Buffer.alloc(4); tam.writeUInt32BE(dados.length);
      const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(t));
      return Buffer.concat([tam, t, crc]);
    };
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(w, 0); ihdr.writeUInt32BE(h, 4);
    ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
    return Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
      pedaco('IHDR', ihdr),
      pedaco('IDAT', zlib.deflateSync(linhas, { level: 9 })),
      pedaco('IEND', Buffer.alloc(0)),
    ]);
  }
}

const TABELA_CRC = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
function crc32(b) {
  let c = 0xFFFFFFFF;
  for (const x of b) c = TABELA_CRC[(c ^ x) & 255] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// ---- shapes ----

const ret = (x, y, w, h) => [[x, y], [x + w, y], [x + w, y + h], [x, y + h]];
function elipse(cx, cy, rx, ry, n = 96) {
  const pts = [];
  for (let i = 0; i < n; i++) { const a = (i / n) * Math.PI * 2;
      pts.push([cx + Math.cos(a) * rx, cy + Math.sin(a) * ry]); }
  return pts;
}
function retRedondo(x, y, w, h, r) {
  const pts = [];
  const canto = (cx, cy, a0) => { for (let i = 0; i <= 8; i++) { const a = a0 + (i / 8) * Math.PI / 2;
      pts.push([cx + Math.cos(a) * r, cy + Math.sin(a) * r]); } };
  canto(x + w - r, y + r, -Math.PI / 2); canto(x + w - r, y + h - r, 0);
  canto(x + r, y + h - r, Math.PI / 2); canto(x + r, y + r, Math.PI);
  return pts;
}
// Polyline stroke as a polygon (square caps).
function traco(a, b, largura) {
  const dx = b[0] - a[0], dy = b[1] - a[1], l = Math.hypot(dx, dy) || 1;
  const nx = -dy / l * largura / 2, ny = dx / l * largura / 2;
  return [[a[0] + nx, a[1] + ny], [b[0] + nx, b[1] + ny], [b[0] - nx, b[1] - ny], [a[0] - nx, a[1] - ny]];
}
function arco(cx, cy, r, largura, a0, a1, n = 64) {
  const fora = [], dentro = [];
  for (let i = 0; i <= n; i++) {
    const a = a0 + (a1 - a0) * i / n;
    fora.push([cx + Math.cos(a) * (r + largura / 2), cy + Math.sin(a) * (r + largura / 2)]);
    dentro.push([cx + Math.cos(a) * (r - largura / 2), cy + Math.sin(a) * (r - largura / 2)]);
  }
  return fora.concat(dentro.reverse());
}
const mover = (pts, dx, dy, e = 1) => pts.map(([x, y]) => [x * e + dx, y * e + dy]);

// ---- paints ----

function linear(x0, y0, x1, y1, paradas) {
  const dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
  return (x, y) => degrade(paradas, ((x - x0) * dx + (y - y0) * dy) / l2);
}
function radial(cx, cy, r, paradas) {
  return (x, y) => degrade(paradas, Math.hypot(x - cx, y - cy) / r);
}
function degrade(paradas, t) {
  t = Math.min(1, Math.max(0, t));
  for (let i = 1; i < paradas.length; i++) {
    if (t <= paradas[i][0]) {
      const [ta, ca] = paradas[i - 1], [tb, cb] = paradas[i];
      return misturar(ca, cb, tb === ta ? 0 : (t - ta) / (tb - ta));
    }
  }
  return paradas[paradas.length - 1][1];
}

module.exports = { Tela, Mascara, aleatorio, cor, misturar, ret, elipse, retRedondo, traco, arco, mover, linear,
    radial };
