// The skin renderers in Chromium on a stopped clock: fixture textures with one colour per face
// (drawn in the page), so a wrong entry of the box table shows another face's colour at a fixed
// point; the 2-D head scale rule; the frame loop's auto-turn pause, dragging, hiding and the
// cape's frames.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const NIVEIS = [0.55, 0.68, 0.82, 1.0];

// Colours of the fixture faces: one hue pattern each, so no darker copy of one equals another.
const COR = {
  cabecaFrente: [240, 40, 40], bracoDFrente: [40, 240, 40], bracoEFrente: [40, 40, 240], corpoFrente: [240, 240, 40],
  mangaDFrente: [240, 40, 240], capa: [[40, 240, 240], [240, 140, 40], [140, 40, 240], [40, 140, 240]],
      resto: [120, 120, 120],
};

// Builds the fixture textures in the page and a fitting room on a 300 x 400 stage, on a paused clock.
async function abrir(p) {
  await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  await p.evaluate(async (COR) => {
    // The fitting room's script comes with the Modules panels.
    await QUORVEL_APP.carregarPaineis();
    const textura = (w, h, pintar) => {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const x = c.getContext('2d');
      pintar((r, [R, G, B]) => { x.fillStyle = `rgb(${R},${G},${B})`; x.fillRect(...r); });
      return c.toDataURL('image/png');
    };
    const base = (f, h) => {
      f([0, 0, 32, 16], COR.resto); f([16, 16, 24, 16], COR.resto); f([40, 16, 16, 16], COR.resto);
          f([0, 16, 16, 16], COR.resto);
      f([8, 8, 8, 8], COR.cabecaFrente); f([20, 20, 8, 12], COR.corpoFrente); f([44, 20, 4, 12], COR.bracoDFrente);
      if (h === 64) { f([32, 48, 16, 16], COR.resto); f([16, 48, 16, 16], COR.resto);
          f([36, 52, 4, 12], COR.bracoEFrente); }
    };
    window.fixtura = {
      classica: textura(64, 32, (f) => base(f, 32)),
      moderna: textura(64, 64, (f) => base(f, 64)),
      // The right sleeve of the outer layer over the arm.
      comManga: textura(64, 64, (f) => { base(f, 64); f([44, 36, 4, 12], COR.mangaDFrente); }),
      capa: textura(64, 128, (f) => { for (let q = 0; q < 4; q++) { f([0, q * 32, 22, 17], COR.resto);
          f([1, q * 32 + 1, 10, 16], COR.capa[q]); } }),
    };
    const palco = document.createElement('div');
    palco.style.cssText = 'position:fixed;left:0;top:0;width:300px;height:400px;z-index:999;background:#fff';
    const tela = document.createElement('canvas');
    palco.append(tela);
    document.body.append(palco);
    window.palco = palco;
    window.tela = tela;
    window.prov = QUORVEL_PROVADOR.criar(tela);
    window.criadoEm = performance.now();
  }, COR);
}

// One frame at the clock's current time plus ms.
async function quadro(p, ms = 17) {
  await p.clock.runFor(ms);
}

// Where a model point lands on the 300 x 400 stage (canvas 292 x 392), at the given pose.
function tela(ponto, giro, inclina) {
  const L = 292, A = 392, s = Math.min(A / 44, L / 42), cx = L / 2, cy = A / 2 + 16 * s * 0.98;
  const [x, y, z] = ponto;
  const xx = x * Math.cos(giro) + z * Math.sin(giro), zz = -x * Math.sin(giro) + z * Math.cos(giro), yy = y - 16;
  const y2 = yy * Math.cos(inclina) - zz * Math.sin(inclina);
  return [Math.round(cx + xx * s), Math.round(cy - (y2 + 16) * s)];
}

const pixel = (p, [x, y]) => p.evaluate(([x, y]) => [...window.tela.getContext('2d').getImageData(x, y, 1, 1).data],
    [x, y]);

// The pixel is the colour at one of the four light levels.
async function assertCor(p, ponto, cor, rotulo, pose = [0.45, 0.2]) {
  const px = await pixel(p, tela(ponto, ...pose));
  const ok = px[3] === 255 && NIVEIS.some((n) => cor.every((c, i) => Math.abs(c * n - px[i]) <= 4));
  assert.ok(ok, `${rotulo}: ${px} não é ${cor} sob nenhuma das quatro luzes`);
}

async function vestir(p, parte, qual) {
  await p.evaluate(([parte, qual]) => window.prov[parte](window.fixtura[qual]), [parte, qual]);
  await quadro(p);
}

test('both skin formats land on the box table: head front, right arm, left arm (own or mirrored), outer sleeve',
    async () => {
  const p = await b.pagina();
  await abrir(p);
  const CABECA = [0, 28, 4], BRACO_D = [-6, 18, 2], BRACO_E = [6, 18, 2];
  await vestir(p, 'skin', 'classica');
  await b.capturar(p, 'provador-classica');
  await assertCor(p, CABECA, COR.cabecaFrente, '64x32 cabeça');
  await assertCor(p, BRACO_D, COR.bracoDFrente, '64x32 braço direito');
  await assertCor(p, BRACO_E, COR.bracoDFrente, '64x32 braço esquerdo espelhado');
  await assertCor(p, [0, 18, 2], COR.corpoFrente, '64x32 corpo');
  await vestir(p, 'skin', 'moderna');
  await b.capturar(p, 'provador-moderna');
  await assertCor(p, CABECA, COR.cabecaFrente, '64x64 cabeça');
  await assertCor(p, BRACO_D, COR.bracoDFrente, '64x64 braço direito');
  await assertCor(p, BRACO_E, COR.bracoEFrente, '64x64 braço esquerdo próprio');
  await vestir(p, 'skin', 'comManga');
  await assertCor(p, [-6, 18, 2.25], COR.mangaDFrente, '64x64 manga por cima');
  await p.close();
});

test('the cape hangs on the back and steps through its four frames at 8 a second', async () => {
  const p = await b.pagina();
  await abrir(p);
  await vestir(p, 'skin', 'moderna');
  await vestir(p, 'capa', 'capa');
  await p.evaluate(() => window.prov.costas());
  const pose = [Math.PI + 0.35, 0.2];
  for (let n = 0; n < 6; n++) {
    await quadro(p, 125);
    const t = (await p.evaluate(() => performance.now() - window.criadoEm)) / 1000;
    const a = 0.16 + Math.sin(1.3 * t) * 0.05;
    // The outer face's centre, turned to the back and swung about the top of the back.
    const [y, z] = [24 + (16 - 24) * Math.cos(a) - (-3 + 2) * Math.sin(a),
        -2 + (16 - 24) * Math.sin(a) + (-3 + 2) * Math.cos(a)];
    const q = Math.floor(8 * t) % 4;
    await assertCor(p, [0, y, z], COR.capa[q], `capa no quadro ${q} (t ${t.toFixed(3)} s)`, pose);
    if (n === 2) await b.capturar(p, 'provador-capa');
  }
  await p.close();
});

test('the figure holds 2.5 s after a drag, turns while the stage shows, and stops when hidden', async () => {
  const p = await b.pagina();
  await abrir(p);
  await vestir(p, 'skin', 'moderna');
  const giro = () => p.evaluate(() => window.prov.giro);
  await quadro(p, 2000);
  assert.equal(await giro(), 0.45, 'parado no começo');
  await quadro(p, 1000);
  const girou = await giro();
  assert.ok(girou > 0.45, 'gira sozinho depois da pausa');

  // Dragging 50 px right and 20 px down.
  await p.mouse.move(150, 200);
  await p.mouse.down();
  await p.mouse.move(200, 220, { steps: 5 });
  await quadro(p, 3000);
  assert.ok(Math.abs((await giro()) - (girou + 50 * 0.012)) < 1e-9, 'arrastando não gira sozinho');
  assert.ok(Math.abs((await p.evaluate(() => window.prov.inclina)) - (0.2 + 20 * 0.006)) < 1e-9);
  await p.mouse.up();
  const solto = await giro();
  await quadro(p, 2400);
  assert.equal(await giro(), solto);
  await quadro(p, 400);
  assert.ok((await giro()) > solto, 'volta a girar 2,5 s depois de soltar');
  await p.mouse.dblclick(150, 200);
  await quadro(p);
  assert.equal(await p.evaluate(() => [window.prov.giro, window.prov.inclina].map((v) => +v.toFixed(3)).join()),
      '0.45,0.2');

  await p.evaluate(() => { window.palco.hidden = true; });
  await quadro(p, 100);
  assert.equal(await p.evaluate(() => window.prov.rodando), false);
  await p.evaluate(() => { window.palco.hidden = false; window.prov.acordar(); });
  await quadro(p, 100);
  assert.equal(await p.evaluate(() => window.prov.rodando), true);
  await p.close();
});

test('heads in 2-D: whole pixels at max(1, floor(height / 8)) and the hat over the face', async () => {
  const p = await b.pagina();
  const r = await p.evaluate(async () => {
    const c = document.createElement('canvas');
    c.width = 64; c.height = 64;
    const x = c.getContext('2d');
    x.fillStyle = 'rgb(240,40,40)'; x.fillRect(8, 8, 8, 8);
    x.fillStyle = 'rgb(40,40,240)'; x.fillRect(40, 8, 1, 1);
    const url = c.toDataURL('image/png');
    const medidas = [];
    for (const altura of [26, 40, 56, 7]) {
      const t = document.createElement('canvas');
      document.body.append(t);
      await QUORVEL_SKINS.desenhar(t, url, 'cabeca', altura);
      const d = t.getContext('2d');
      medidas.push([altura, t.style.width, t.width, [...d.getImageData(0, 0, 1, 1).data],
          [...d.getImageData(t.width - 1, t.width - 1, 1, 1).data]]);
    }
    const falha = await QUORVEL_SKINS.desenhar(document.createElement('canvas'), 'assets/skins/nao-existe.png',
        'cabeca', 26).then(() => '', (e) => e);
    return { medidas, falha };
  });
  assert.deepEqual(r.medidas, [
    [26, '24px', 24, [40, 40, 240, 255], [240, 40, 40, 255]],
    [40, '40px', 40, [40, 40, 240, 255], [240, 40, 40, 255]],
    [56, '56px', 56, [40, 40, 240, 255], [240, 40, 40, 255]],
    [7, '8px', 8, [40, 40, 240, 255], [240, 40, 40, 255]],
  ]);
  assert.equal(r.falha, 'não consegui ler a skin: assets/skins/nao-existe.png');
  await p.close();
});

test('the cape counts its frames as the game does: whole multiples of half its width only, at most 64', async () => {
  const OUTRA = [250, 250, 250];
  const casos = [
    // Two and a half frames: one.
    { nome: '64 x 80', altura: 80, desde: 0, quadro: () => 0 },
    // Sixty-six frames: the first 64 of them.
    { nome: '64 x 2112', altura: 2112, desde: 7.7, quadro: (k) => k % 64 },
  ];
  for (const c of casos) {
    const p = await b.pagina();
    await abrir(p);
    await p.evaluate(([altura, COR, OUTRA]) => {
      const t = document.createElement('canvas');
      t.width = 64; t.height = altura;
      const x = t.getContext('2d');
      for (let q = 0; q * 32 < altura; q++) {
        x.fillStyle = `rgb(${COR.resto})`; x.fillRect(0, q * 32, 22, 17);
        x.fillStyle = `rgb(${q < 64 ? COR.capa[q % 4] : OUTRA})`; x.fillRect(1, q * 32 + 1, 10, 16);
      }
      window.fixtura.alta = t.toDataURL('image/png');
    }, [c.altura, COR, OUTRA]);
    await vestir(p, 'skin', 'moderna');
    await vestir(p, 'capa', 'alta');
    const agora = async () => (await p.evaluate(() => performance.now() - window.criadoEm)) / 1000;
    const falta = c.desde - await agora();
    if (falta > 0) await quadro(p, Math.ceil(falta * 1000));
    // Its back to the camera, held for the samples below.
    await p.evaluate(() => window.prov.costas());
    for (let n = 0; n < 6; n++) {
      await quadro(p, 125);
      const t = await agora();
      const a = 0.16 + Math.sin(1.3 * t) * 0.05;
      const [y, z] = [24 + (16 - 24) * Math.cos(a) - (-3 + 2) * Math.sin(a),
          -2 + (16 - 24) * Math.sin(a) + (-3 + 2) * Math.cos(a)];
      const q = c.quadro(Math.floor(8 * t));
      await assertCor(p, [0, y, z], COR.capa[q % 4], `${c.nome}: quadro ${q} (t ${t.toFixed(3)} s)`,
          [Math.PI + 0.35, 0.2]);
    }
    await p.close();
  }
});
