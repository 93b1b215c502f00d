'use strict';
// Times each round trip with performance.now() and hands the figures to the command "fim".
(async function () {
  const C = window.__CASCA__;
  const MIB = 1048576;
  const voltas = await C.invocar('voltas');
  const medir = async (fn, n) => {
    for (let i = 0; i < 10; i++) await fn();
    // The web view rounds performance.now() to whole milliseconds: the mean over one span of
    // all the calls keeps the sub-millisecond part.
    const t = [];
    const inicio = performance.now();
    for (let i = 0; i < n; i++) { const a = performance.now(); await fn(); t.push(performance.now() - a); }
    const media = (performance.now() - inicio) / n;
    t.sort((x, y) => x - y);
    return { n, mediana: t[Math.floor(n / 2)], p95: t[Math.floor(n * 0.95)], media };
  };
  const conferir = (b) => {
    if (!(b instanceof ArrayBuffer) || b.byteLength !== MIB) throw new Error('resposta: '
        + Object.prototype.toString.call(b) + ' ' + (b && b.byteLength));
  };
  let r;
  try {
    r = {
      'comando trivial (modo_simulado)': await medir(async () =>
          { if ((await C.invocar('modo_simulado')) !== false) throw new Error('modo_simulado'); }, voltas),
      'resposta de 1 MiB em bytes': await medir(async () => conferir(await C.invocar('bytes_1mib')),
          Math.ceil(voltas / 3)),
      'referência: fetch de ativo estático de 1 MiB': await medir(async () =>
          conferir(await (await fetch('/ref-1mib.bin', { cache: 'no-store' })).arrayBuffer()), Math.ceil(voltas / 3)),
    };
  } catch (e) {
    r = { erro: String(e) };
  }
  await C.invocar('fim', r);
})();
