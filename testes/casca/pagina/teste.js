'use strict';
// Walks the bridge from the page side and hands every outcome to the command "fim".
(async function () {
  const C = window.__CASCA__;
  const r = {};
  async function caso(nome, fn) {
    try { r[nome] = await fn(); } catch (e) { r[nome] = 'exceção: ' + String(e); }
  }
  async function recusa(p) {
    try { await p; return 'resolveu'; } catch (e) { return String(e); }
  }
  await caso('eco', async () => {
    const v = await C.invocar('eco', { a: 1, s: 'ção' });
    return v.a === 1 && v.s === 'ção';
  });
  await caso('bytes', async () => {
    const b = await C.invocar('bytes');
    return b instanceof ArrayBuffer && Array.from(new Uint8Array(b)).join(',') === '0,1,2,255';
  });
  await caso('corpo_bruto', async () => {
    const v = await C.invocar('bruto', undefined, { corpo: new Uint8Array([1, 2, 3]),
        cabecalhos: { 'x-nome': 'pacote.zip' } });
    return v.nome === 'pacote.zip' && v.tamanho === 3;
  });
  await caso('corpo_limitado', async () => {
    const cabe = await C.invocar('limitado', undefined, { corpo: new Uint8Array(1000) });
    const passa = await C.invocar('limitado', undefined, { corpo: new Uint8Array(1001) });
    const grande = await C.invocar('limitado', undefined, { corpo: new Uint8Array(8 << 20) });
    return JSON.stringify([cabe, passa, grande]);
  });
  await caso('uma_resposta', async () => (await C.invocar('duas_vezes')) === 1);
  await caso('recusa', async () => (await recusa(C.invocar('recusar'))) === 'não pode');
  await caso('desconhecido', async () => (await recusa(C.invocar('nao_existe'))).includes('comando desconhecido'));
  await caso('largado', async () => (await recusa(C.invocar('largar'))).includes('sem resposta'));
  await caso('chave_errada', async () => {
    const x = await fetch('casca-ipc://localhost/eco',
        { method: 'POST', body: '{}', headers: { 'x-casca-chave': 'errada' } });
    return x.status === 403;
  });
  await caso('evento', async () => {
    let recebido = null;
    const parar = await C.ouvir('teste-evento', (e) => { recebido = e; });
    await C.invocar('emitir');
    for (let i = 0; i < 200 && recebido === null; i++) await new Promise((ok) => setTimeout(ok, 10));
    parar();
    return recebido !== null && recebido.event === 'teste-evento' && recebido.payload.n === 7;
  });
  await caso('janela_recusada', async () => {
    const a = await recusa(C.janela('set_resizable', { sim: true }));
    const b = await recusa(C.janela('hide'));
    const c = await recusa(C.janela('set_title', { titulo: 'x' }));
    return [a, b, c].every((t) => t.includes('não permitido'));
  });
  await caso('janela_aceita', async () => {
    await C.janela('minimize');
    await C.janela('start_dragging');
    return (await C.janela('is_visible')) === true;
  });
  // A fixed-size window takes a new size in both directions (shrinking the height too).
  await caso('tamanho_fixo', async () => {
    await C.janela('set_size', { largura: 460, altura: 150 });
    for (let i = 0; i < 300 && !(innerWidth === 460 && innerHeight === 150); i++)
      await new Promise((ok) => setTimeout(ok, 10));
    return (innerWidth === 460 && innerHeight === 150) || innerWidth + 'x' + innerHeight;
  });
  await caso('site', async () => C.site === 'https://site.teste');
  await caso('abrir_recusado', async () => (await recusa(C.abrir('https://outro.test/'))).includes('não permitido'));
  await caso('versao', async () => (await C.versao()) === '9.8.7');
  await caso('ativo_ausente', async () => (await fetch('/nao-existe.js')).status === 404);
  // The policy header arrives with the page: script-src without 'unsafe-eval' blocks eval.
  await caso('politica', async () => {
    try { eval('1'); return false; } catch (e) { return true; }
  });
  // A page on the asset scheme reads files and draws and fetches its own blob: addresses.
  const png = await new Promise((ok) => {
    const c = document.createElement('canvas');
    c.width = 4; c.height = 3;
    const g = c.getContext('2d');
    g.fillStyle = '#1e78c8';
    g.fillRect(0, 0, 4, 3);
    c.toBlob(ok, 'image/png');
  });
  await caso('imagem_de_blob', async () => {
    const url = URL.createObjectURL(png);
    const img = new Image();
    await new Promise((ok, falha) => { img.onload = ok; img.onerror = () => falha(new Error('imagem não carregou'));
        img.src = url; });
    const c = document.createElement('canvas');
    c.width = 4; c.height = 3;
    c.getContext('2d').drawImage(img, 0, 0);
    const p = c.getContext('2d').getImageData(1, 1, 1, 1).data;
    return (img.naturalWidth === 4 && p[0] === 0x1e && p[1] === 0x78 && p[2] === 0xc8)
        || [img.naturalWidth, ...p].join(',');
  });
  await caso('fetch_de_blob', async () => {
    const r = await fetch(URL.createObjectURL(png));
    return (await r.arrayBuffer()).byteLength === png.size;
  });
  await caso('arquivo_lido', async () => {
    const f = new File([new Uint8Array([7, 8, 9])], 'a.bin');
    return Array.from(new Uint8Array(await f.arrayBuffer())).join(',') === '7,8,9';
  });
  await caso('api_congelada', async () => {
    try { window.__CASCA__ = null; } catch (e) { /* strict mode */ }
    return window.__CASCA__ === C && Object.isFrozen(C);
  });
  await C.invocar('fim', r);
})();
