'use strict';
// Run by fotos.sh (a display and a bus of its own). Each pair starts the fake network and the
// test build's launcher twice, signs Ana in, uploads five 800 x 450 PNGs (about 690 KB each)
// into one ticket and reads the PSS and RSS of that launcher's WebKitNetworkProcess
// (/proc/<pid>/smaps_rollup) with the support tab open, then again once the five photos are
// drawn: "ours" opens the ticket (the launcher fetches the photos), "reference" puts the same
// five addresses in <img> elements, as the page did before. The order alternates; the medians
// of the growth and their ratio are printed.
const fs = require('node:fs');
const { comLauncher, mediana, mib } = require('../janela.js');
const { png } = require('../../testes/pagina/png.js');

const PARES = Number(process.argv[2] || 5);
const pausa = (ms) => new Promise((ok) => setTimeout(ok, ms));
const kib = (pid, campo) => Number(new RegExp('^' + campo + ':\\s+(\\d+)', 'm')
  .exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
const medir = (pid) => ({ pss: kib(pid, 'Pss'), rss: kib(pid, 'Rss') });

// This launcher's own network process: other sessions on the machine have theirs.
function processoDeRede(s) {
  const marca = `QUORVEL_CONFIG_TESTE=${s.env.QUORVEL_CONFIG_TESTE}`;
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      if (fs.readFileSync(`/proc/${p}/comm`, 'utf8').startsWith('WebKitNetworkP') &&
          fs.readFileSync(`/proc/${p}/environ`, 'latin1').split('\0').includes(marca)) return p;
    } catch { /* gone or not ours */ }
  }
  throw new Error('o processo de rede do launcher não foi achado');
}

const FOTOS = [0, 1, 2, 3, 4].map((i) => [...png(800, 450, { cor: [40 * i, 90, 160], ruido: true })]);

function rodada(referencia) {
  return comLauncher('fotos', async (s) => {
    // Three photos open the ticket and two more come in an answer (three per message at most).
    const { id, urls } = await s.executarAsync(`const anexos = [];
      for (const bytes of a[0]) {
        anexos.push((await QUORVEL_APP.chamar('suporte_anexo', { bytes, tipo: 'image/png' })).arquivo);
      }
      const r = await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/criar',
        corpo: { assunto: 'bug', titulo: 'Cinco prints', texto: 'Seguem.', anexos: anexos.slice(0, 3) } });
      await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/responder',
        corpo: { id: r.id, texto: 'Mais dois.', anexos: anexos.slice(3) } });
      return { id: r.id, urls: anexos.map((a) => 'https://api.quorvel.test/suporte/foto/' + a) };`, FOTOS);
    await s.executar(`QUORVEL_APP.trocarAba('suporte');`);
    const linha = `#sup-lista .sup-linha[data-id="${id}"]`;
    await s.esperarNaPagina('o ticket na lista', `!!document.querySelector('${linha}')`);
    await pausa(2000);
    const pid = processoDeRede(s);
    const antes = medir(pid);
    const imgs = referencia ? '#__fotos img' : '#sup-conversa .sb-foto img';
    if (referencia) {
      await s.executar(`const d = document.createElement('div'); d.id = '__fotos'; document.body.append(d);
        for (const u of arguments[0]) { const i = document.createElement('img'); i.src = u; d.append(i); }`, urls);
    } else {
      await s.clicar(linha);
    }
    await s.esperarNaPagina('as cinco fotos desenhadas', `[...document.querySelectorAll('${imgs}')]
      .filter((i) => i.complete && i.naturalWidth > 0).length === 5`);
    await pausa(2000);
    const depois = medir(pid);
    return { pss: depois.pss - antes.pss, rss: depois.rss - antes.rss };
  });
}

(async () => {
  const nossos = [];
  const referencias = [];
  for (let i = 0; i < PARES; i++) {
    for (const referencia of i % 2 ? [true, false] : [false, true]) {
      const r = await rodada(referencia);
      (referencia ? referencias : nossos).push(r);
      console.log(`par ${i + 1} ${referencia ? 'referência' : 'launcher  '}: PSS +${mib(r.pss)} MiB, ` +
        `RSS +${mib(r.rss)} MiB`);
    }
  }
  // PSS moves with what other processes share at the moment; RSS moves less on a busy machine.
  for (const campo of ['pss', 'rss']) {
    const [n, r] = [mediana(nossos.map((x) => x[campo])), mediana(referencias.map((x) => x[campo]))];
    console.log(`medianas do crescimento do processo de rede (${campo.toUpperCase()}): launcher +${mib(n)} MiB, ` +
      `web view +${mib(r)} MiB, razão ${(n / r).toFixed(2)}`);
  }
})().catch((e) => { console.error(e); process.exit(1); });
