// The friends tab's VIP icons: one small star badge per plan, beside a nick.
'use strict';
const { Tela, cor, elipse } = require('./raster.js');

// Plan, badge colour, star colour (the rail's plan plate colours).
const PLANOS = [['esmeralda', '#15803D', '#4ACB7F'], ['safira', '#1E6FD9', '#6FAEFA'],
    ['ametista', '#7A3BC4', '#BE95F2'],
  ['topazio', '#B8860B', '#E8BE55'], ['turquesa', '#0F766E', '#3FC7BA']];

function estrela(cx, cy, r, ri) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + (i / 10) * Math.PI * 2, rr = i % 2 ? ri : r;
    pts.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return pts;
}

function icone(base, claro) {
  return () => {
    const t = new Tela(32, 32);
    t.forma([elipse(16, 16, 15, 15)], cor(base));
    t.forma([elipse(16, 16, 12.5, 12.5)], cor('#101010'));
    t.forma([estrela(16, 16.5, 10, 4.4)], cor(claro));
    return t;
  };
}

const quadros = {};
for (const [id, base, claro] of PLANOS) quadros[`vip-icone-${id}.png`] = icone(base, claro);
module.exports = quadros;
