// 3-D fitting room without a 3-D library: the game's box model unwrapped from the skin texture,
// projected orthographically, each face one image draw under an affine transform.
(function () {
  'use strict';

  const NIVEIS = [0.55, 0.68, 0.82, 1.0];
  const GIRO_INICIAL = 0.45;
  const INCLINA_INICIAL = 0.2;
  const PAUSA_MS = 2500;

  // Boxes of the skin: texture origin, box origin and size, growth, whether it is an outer layer.
  const caixa = (u, v, x, y, z, w, h, d, extra) => ({ u, v, x, y, z, w, h, d, g: 0, fora: false, ...extra });
  const CABECA = caixa(0, 0, -4, 24, -4, 8, 8, 8);
  const CORPO = caixa(16, 16, -4, 12, -2, 8, 12, 4);
  const BRACO_D = caixa(40, 16, -8, 12, -2, 4, 12, 4, { braco: 1 });
  const PERNA_D = caixa(0, 16, -4, 0, -2, 4, 12, 4);
  const espelho = (c) => ({ ...c, espelhada: true, braco: c.braco ? -c.braco : 0 });
  const fora = (c, u, v, g, extra) => ({ ...c, u, v, g, fora: true, ...extra });

  const CAIXAS_CLASSICA = [CABECA, CORPO, BRACO_D, PERNA_D, espelho(BRACO_D), espelho(PERNA_D),
      fora(CABECA, 32, 0, 0.5)];
  const BRACO_E = caixa(32, 48, 4, 12, -2, 4, 12, 4, { braco: -1 });
  const PERNA_E = caixa(16, 48, 0, 0, -2, 4, 12, 4);
  const CAIXAS_MODERNA = [CABECA, CORPO, BRACO_D, PERNA_D, BRACO_E, PERNA_E,
    fora(CABECA, 32, 0, 0.5), fora(CORPO, 16, 32, 0.25), fora(BRACO_D, 40, 32, 0.25), fora(BRACO_E, 48, 48, 0.25),
    fora(PERNA_D, 0, 32, 0.25), fora(PERNA_E, 0, 48, 0.25)];

  // The six faces of a box: texture rectangle and the corners P0, P1, P3.
  function facesDaCaixa(c) {
    const { u, v, w, h, d, g } = c;
    const X0 = c.x - g, X1 = c.x + w + g, Y0 = c.y - g, Y1 = c.y + h + g, Z0 = c.z - g, Z1 = c.z + d + g;
    return [
      [[u + d, v + d, w, h], [X0, Y1, Z1], [X1, Y1, Z1], [X0, Y0, Z1]],
      [[u, v + d, d, h], [X0, Y1, Z0], [X0, Y1, Z1], [X0, Y0, Z0]],
      [[u + d + w, v + d, d, h], [X1, Y1, Z1], [X1, Y1, Z0], [X1, Y0, Z1]],
      [[u + 2 * d + w, v + d, w, h], [X1, Y1, Z0], [X0, Y1, Z0], [X1, Y0, Z0]],
      [[u + d, v, w, d], [X0, Y1, Z0], [X1, Y1, Z0], [X0, Y1, Z1]],
      [[u + d + w, v, w, d], [X0, Y0, Z1], [X1, Y0, Z1], [X0, Y0, Z0]],
    ].map(([ret, p0, p1, p3]) => ({ ret, p0, p1, p3 }));
  }

  const negarX = ([x, y, z]) => [-x, y, z];
  const meiaVolta = ([x, y, z]) => [-x, y, -z];
  function girarX([x, y, z], py, pz, a) {
    const yy = y - py, zz = z - pz, c = Math.cos(a), s = Math.sin(a);
    return [x, py + yy * c - zz * s, pz + yy * s + zz * c];
  }
  const mapear = (f, fn) => ({ ...f, p0: fn(f.p0), p1: fn(f.p1), p3: fn(f.p3), p2: f.p2 && fn(f.p2) });

  // Four copies of an image, each darkened over its opaque pixels only.
  function sombrear(img) {
    return NIVEIS.map((nivel) => {
      if (nivel >= 1) return img;
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      ctx.globalCompositeOperation = 'source-atop';
      ctx.fillStyle = 'rgba(0,0,0,' + (1 - nivel) + ')';
      ctx.fillRect(0, 0, c.width, c.height);
      return c;
    });
  }

  function carregar(url) {
    const skins = window.QUORVEL_SKINS;
    if (skins && typeof skins.carregarImagem === 'function') return skins.carregarImagem(url);
    return new Promise((ok, falha) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => falha(new Error(url));
      img.src = url;
    });
  }

  // As the game agent counts them: a whole number of half-width frames, else one; at most 64.
  function quadrosDaCapa(largura, altura) {
    const q = Math.floor(largura / 2);
    return q > 0 && altura > q && altura % q === 0 ? Math.min(64, altura / q) : 1;
  }

  function criar(tela) {
    const ctx = tela.getContext('2d');
    const criadoEm = performance.now();
    const estado = {
      skin: null, capa: null, asas: null,
      giro: GIRO_INICIAL, inclina: INCLINA_INICIAL,
      arrastando: false, ultimo: null,
      // The figure holds still for the pause after it first shows, as after a drag.
      fimArrasto: criadoEm,
      rodando: false,
    };
    // Each part keeps the address it was last asked for, so a slow load never replaces a newer one.
    const pedidos = { skin: null, capa: null, asas: null };

    function trocar(parte, url, montar) {
      pedidos[parte] = url || null;
      if (!url) {
        estado[parte] = null;
        acordar();
        return Promise.resolve();
      }
      return carregar(url).then((img) => {
        if (pedidos[parte] !== url) return;
        estado[parte] = montar(img);
        acordar();
      }, () => {
        if (pedidos[parte] !== url) return;
        estado[parte] = null;
        acordar();
      });
    }

    const skin = (url) => trocar('skin', url, (img) => ({
      img, copias: sombrear(img), k: img.naturalWidth / 64,
      // The layout follows the shape: square is the 64 x 64 layout, whatever the size.
      moderna: img.naturalHeight === img.naturalWidth,
    }));
    const capa = (url) => trocar('capa', url, (img) => ({
      img, copias: sombrear(img), k: img.naturalWidth / 64,
      quadros: quadrosDaCapa(img.naturalWidth, img.naturalHeight),
    }));
    const asas = (url) => trocar('asas', url, (img) => ({ img, k: img.naturalWidth / 32 }));

    function facesDaSkin(t) {
      const s = estado.skin;
      const b = Math.sin(1.6 * t) * 0.06;
      const faces = [];
      for (const c of s.moderna ? CAIXAS_MODERNA : CAIXAS_CLASSICA) {
        for (let f of facesDaCaixa(c)) {
          if (c.espelhada) f = mapear(f, negarX);
          if (c.braco) f = mapear(f, (p) => girarX(p, 22, 0, c.braco * b));
          faces.push({ ...f, espelhada: !!c.espelhada, fora: c.fora, fonte: s, k: s.k, dy: 0, umLado: true });
        }
      }
      return faces;
    }

    function facesDaCapa(t) {
      const c = estado.capa;
      const quadro = c.quadros > 1 ? Math.floor(8 * t) % c.quadros : 0;
      const a = 0.16 + Math.sin(1.3 * t) * 0.05;
      return facesDaCaixa(caixa(0, 0, -5, 8, 2, 10, 16, 1)).map((f) => ({
        ...mapear(f, (p) => girarX(meiaVolta(p), 24, -2, a)),
        espelhada: false, fora: false, fonte: c, k: c.k, dy: quadro * (c.img.naturalWidth / 2), umLado: true,
      }));
    }

    function facesDasAsas(t) {
      const a = estado.asas;
      const batida = Math.sin(1.1 * t) * 0.14;
      const angulo = 0.49 - batida, vao = 17.6, meio = 22.4, meiaAltura = 8.8, subida = vao * 0.2;
      const faces = [];
      for (const lado of [-1, 1]) {
        const dx = lado * vao * Math.cos(angulo) / 4, dz = -vao * Math.sin(angulo) / 4, dy = subida / 4;
        for (let k = 0; k < 4; k++) {
          const A = [lado + k * dx, k * dy, -2.4 + k * dz];
          const B = [A[0] + dx, A[1] + dy, A[2] + dz];
          faces.push({
            ret: [8 * k, 0, 8, 32],
            p0: [A[0], meio + meiaAltura + A[1], A[2]], p1: [B[0], meio + meiaAltura + B[1], B[2]],
            p3: [A[0], meio - meiaAltura + A[1], A[2]], p2: [B[0], meio - meiaAltura + B[1], B[2]],
            espelhada: false, fora: false, fonte: a, k: a.k, dy: 0, umLado: false,
          });
        }
      }
      return faces;
    }

    function pintar(t) {
      const pai = tela.parentElement;
      const r = window.devicePixelRatio || 1;
      const L = Math.max(80, (pai ? pai.clientWidth : 0) - 8), A = Math.max(120, (pai ? pai.clientHeight : 0) - 8);
      const w = Math.round(L * r), h = Math.round(A * r);
      if (tela.width !== w) tela.width = w;
      if (tela.height !== h) tela.height = h;
      tela.style.width = L + 'px';
      tela.style.height = A + 'px';
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, w, h);
      ctx.imageSmoothingEnabled = false;

      const s = Math.min(A / 44, L / 42) * r;
      const cx = w / 2, cy = h / 2 + 16 * s * 0.98;
      ctx.fillStyle = 'rgba(0,0,0,0.13)';
      ctx.beginPath();
      ctx.ellipse(cx, cy + 1.5 * s, 9 * s, 2.6 * s, 0, 0, Math.PI * 2);
      ctx.fill();

      const cg = Math.cos(estado.giro), sg = Math.sin(estado.giro);
      const ci = Math.cos(estado.inclina), si = Math.sin(estado.inclina);
      const projetar = ([x, y, z]) => {
        const xx = x * cg + z * sg, zz = -x * sg + z * cg, yy = y - 16;
        const y2 = yy * ci - zz * si;
        return [cx + xx * s, cy - (y2 + 16) * s, yy * si + zz * ci];
      };

      const faces = [];
      if (estado.skin) faces.push(...facesDaSkin(t));
      if (estado.capa) faces.push(...facesDaCapa(t));
      if (estado.asas) faces.push(...facesDasAsas(t));

      const desenho = [];
      for (const f of faces) {
        const q0 = projetar(f.p0), q1 = projetar(f.p1), q3 = projetar(f.p3);
        const p2 = f.p2 || [f.p1[0] + f.p3[0] - f.p0[0], f.p1[1] + f.p3[1] - f.p0[1], f.p1[2] + f.p3[2] - f.p0[2]];
        let copia;
        if (f.umLado) {
          const c = (q1[0] - q0[0]) * (q3[1] - q0[1]) - (q1[1] - q0[1]) * (q3[0] - q0[0]);
          if (f.espelhada ? c >= 0 : c <= 0) continue;
          const u = [f.p1[0] - f.p0[0], f.p1[1] - f.p0[1], f.p1[2] - f.p0[2]];
          const v = [f.p3[0] - f.p0[0], f.p3[1] - f.p0[1], f.p3[2] - f.p0[2]];
          let n = [v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]];
          if (f.espelhada) n = n.map((x) => -x);
          const nx = n[0] * cg + n[2] * sg, nz = -n[0] * sg + n[2] * cg;
          const k = Math.max(0, (nx * -0.35 + n[1] * 0.75 + nz * 0.56) / (Math.hypot(n[0], n[1], n[2]) || 1));
          const luz = 0.5 + 0.55 * k;
          copia = luz >= 0.93 ? 3 : luz >= 0.76 ? 2 : luz >= 0.62 ? 1 : 0;
        } else {
          copia = 3;
        }
        const profundidade = (q0[2] + q1[2] + q3[2] + projetar(p2)[2]) / 4 + (f.fora ? 0.05 : 0);
        desenho.push({ f, q0, q1, q3, copia, profundidade });
      }
      desenho.sort((a, b) => a.profundidade - b.profundidade);

      for (const { f, q0, q1, q3, copia } of desenho) {
        const [tx, ty, tw, th] = f.ret;
        const img = f.fonte.copias ? f.fonte.copias[copia] : f.fonte.img;
        ctx.setTransform((q1[0] - q0[0]) / tw, (q1[1] - q0[1]) / tw, (q3[0] - q0[0]) / th, (q3[1] - q0[1]) / th, q0[0],
            q0[1]);
        ctx.drawImage(img, tx * f.k, ty * f.k + f.dy, tw * f.k, th * f.k, -0.04, -0.04, tw + 0.08, th + 0.08);
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
    }

    function quadro(agora) {
      if (!tela.isConnected || !tela.offsetParent) {
        estado.rodando = false;
        return;
      }
      if (!estado.arrastando && agora - estado.fimArrasto > PAUSA_MS) estado.giro += 0.006;
      pintar((agora - criadoEm) / 1000);
      requestAnimationFrame(quadro);
    }

    function acordar() {
      if (estado.rodando) return;
      estado.rodando = true;
      requestAnimationFrame(quadro);
    }

    function costas() {
      estado.giro = Math.PI + 0.35;
      estado.fimArrasto = performance.now();
      acordar();
    }

    tela.style.cursor = 'grab';
    tela.style.touchAction = 'none';
    tela.addEventListener('pointerdown', (e) => {
      estado.arrastando = true;
      estado.ultimo = [e.clientX, e.clientY];
      tela.setPointerCapture(e.pointerId);
      tela.style.cursor = 'grabbing';
    });
    tela.addEventListener('pointermove', (e) => {
      if (!estado.arrastando) return;
      const [x, y] = estado.ultimo;
      estado.ultimo = [e.clientX, e.clientY];
      estado.giro += (e.clientX - x) * 0.012;
      estado.inclina = Math.min(0.7, Math.max(-0.5, estado.inclina + (e.clientY - y) * 0.006));
      acordar();
    });
    const soltar = () => {
      if (!estado.arrastando) return;
      estado.arrastando = false;
      estado.fimArrasto = performance.now();
      tela.style.cursor = 'grab';
    };
    tela.addEventListener('pointerup', soltar);
    tela.addEventListener('pointercancel', soltar);
    tela.addEventListener('dblclick', () => {
      estado.giro = GIRO_INICIAL;
      estado.inclina = INCLINA_INICIAL;
      acordar();
    });

    return {
      skin, capa, asas, costas, acordar,
      // Read by the tests and the benchmark: the pose and whether the loop runs.
      get giro() { return estado.giro; },
      get inclina() { return estado.inclina; },
      get rodando() { return estado.rodando; },
    };
  }

  window.QUORVEL_PROVADOR = { criar, quadrosDaCapa };
})();
