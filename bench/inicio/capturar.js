'use strict';
// The memory reference of bench_inicio: the launcher's own signed-in page (the Play tab, idle)
// written as a static file, with no scripts, beside the sheets, fonts and art it uses.
//   QUORVEL_BIN=<quorvel> node capturar.js <pasta de saída>
// The launcher is started under WebDriver against the fake network on loopback, Ana signs in,
// and the page gives its own document: every canvas becomes the picture it shows, every blob:
// picture a data: one, every script and the policy element go. Written to <pasta>/jogar.html.

const fs = require('node:fs');
const path = require('node:path');
const v = require('../../testes/janela-real/vista.js');

const OCIOSO_MS = 3000;

// Runs in the page: the document as it stands, with nothing left that needs a script.
const COPIA = `
  const doc = document.documentElement.cloneNode(true);
  const originais = [...document.querySelectorAll('canvas')], copias = [...doc.querySelectorAll('canvas')];
  originais.forEach((c, i) => {
    const img = document.createElement('img');
    for (const a of c.attributes) img.setAttribute(a.name, a.value);
    try { img.src = c.toDataURL('image/png'); } catch { /* an unreadable canvas stays blank */ }
    copias[i].replaceWith(img);
  });
  const comoDado = async (url) => {
    const b = await (await fetch(url)).blob();
    return new Promise((ok) => { const r = new FileReader(); r.onload = () => ok(r.result); r.readAsDataURL(b); });
  };
  for (const img of doc.querySelectorAll('img[src^="blob:"]')) img.src = await comoDado(img.getAttribute('src'));
  for (const e of doc.querySelectorAll('script, meta[http-equiv="Content-Security-Policy"]')) e.remove();
  return '<!doctype html>\\n' + doc.outerHTML;`;

async function principal() {
  const saida = process.argv[2];
  if (!saida || !process.env.QUORVEL_BIN) throw new Error('uso: QUORVEL_BIN=<quorvel> node capturar.js <pasta>');
  const rede = await v.iniciarRede(fs.mkdtempSync('/tmp/rede-captura-'));
  let s;
  try {
    // The client installs from the fake vendor, as in the bench's own starts.
    s = await v.abrirLauncher(rede, { ajustar: (c) => Object.assign(c, {
      hosts_fornecedor: rede.config.hosts_fornecedor, trocas_lwjgl: rede.config.trocas_lwjgl }) });
    await v.entrar(s);
    await s.esperarNaPagina('a aba Jogar', `!document.querySelector('[data-tela="jogar"]').hidden`);
    await new Promise((ok) => setTimeout(ok, OCIOSO_MS));
    let html = await s.executarAsync(COPIA);
    html = html.replaceAll('casca://localhost/', '');
    fs.mkdirSync(saida, { recursive: true });
    for (const d of ['css', 'fonts', 'assets']) {
      fs.cpSync(path.join(v.RAIZ, 'web', d), path.join(saida, d), { recursive: true });
    }
    fs.writeFileSync(path.join(saida, 'jogar.html'), html);
  } finally {
    if (s) await s.fechar();
    v.terminar(rede.processo);
  }
}

principal().then(() => process.exit(0), (e) => {
  console.error(e && e.stack || e);
  process.exit(1);
});
