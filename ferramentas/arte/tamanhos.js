// The size each picture is written at, for those drawn larger than the page ever shows them:
// twice the largest size on the page, for high-density screens. The drawing is kept at its own
// size and scaled down once, which also smooths its edges.
'use strict';
module.exports = {
  // .logo-bloco: 174 px wide on the sign-in stage; the rail shows it 24 px high.
  'logo-quorvel.png': [348, 78],
  // .tr-escudo: 28 x 28 on the folded rail.
  'escudo.png': [56, 56],
};
