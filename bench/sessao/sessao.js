'use strict';
// Run by sessao.sh (a display and a bus of its own). Each pair starts the fake network and the
// test build's launcher twice and signs Ana in. "Session": a fixed number of rounds through the
// rail with real clicks and keys (the friends tab, Caio's conversation and a message to him;
// the support tab and a ticket with a photo, or a new ticket every third round; the store and
// one of its categories), then back to the Play tab. "Fresh start" (the reference): straight
// to the Play tab. Both then idle there for QUORVEL_OCIOSO_S seconds and are read: USS, PSS and
// RSS of the launcher, its web process and its network process (/proc/<pid>/smaps_rollup), and
// what the page holds (elements, nodes, blob pictures, chat bubbles, ticket rows), and how many
// avatars the launcher fetched. The order alternates; each pair's ratio session / fresh and their
// median are printed. QUORVEL_AMIGOS_A_MAIS gives Ana that many more friends, each with an avatar,
// on both sides (0).
//   node sessao.js [rounds] [pairs]
const fs = require('node:fs');
const path = require('node:path');
const { comLauncher, mediana, mib } = require('../janela.js');
const { pedirControle } = require('../../testes/rede-falsa/controle.js');

const RODADAS = Number(process.argv[2] || 30);
const PARES = Number(process.argv[3] || 3);
const OCIOSO_MS = 1000 * Number(process.env.QUORVEL_OCIOSO_S || 30);
const AMIGOS_A_MAIS = Number(process.env.QUORVEL_AMIGOS_A_MAIS || 0);
const ENTER = '\uE007';
const pausa = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The processes of this launcher (other sessions on the machine have theirs), by kind.
const TIPOS = { quorvel: 'launcher', WebKitWebProces: 'web', WebKitNetworkP: 'rede' };
function processos(s) {
  const marca = `QUORVEL_CONFIG_TESTE=${s.env.QUORVEL_CONFIG_TESTE}`;
  const r = [];
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      // Names are cut at 15 characters.
      const nome = fs.readFileSync(`/proc/${p}/comm`, 'utf8').trim();
      const tipo = Object.keys(TIPOS).find((prefixo) => nome.startsWith(prefixo));
      if (tipo && fs.readFileSync(`/proc/${p}/environ`, 'latin1').split('\0').includes(marca)) r.push({ p,
        tipo: TIPOS[tipo] });
    } catch { /* gone or not ours */ }
  }
  return r;
}
function memoria(s) {
  const soma = {};
  for (const { p, tipo } of processos(s)) {
    const t = fs.readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
    const kib = (campo) => Number((new RegExp('^' + campo + ':\\s+(\\d+)', 'm').exec(t) || [])[1] || 0);
    const m = soma[tipo] || (soma[tipo] = { uss: 0, pss: 0, rss: 0 });
    m.uss += kib('Private_Clean') + kib('Private_Dirty');
    m.pss += kib('Pss');
    m.rss += kib('Rss');
  }
  for (const tipo of Object.values(TIPOS)) if (!soma[tipo]) throw new Error(`sem o processo ${tipo}`);
  soma.total = Object.values(TIPOS).reduce((t, k) => ({ uss: t.uss + soma[k].uss, pss: t.pss + soma[k].pss,
    rss: t.rss + soma[k].rss }), { uss: 0, pss: 0, rss: 0 });
  return soma;
}
const PAGINA = `let nos = 0;
  for (const w = document.createTreeWalker(document, NodeFilter.SHOW_ALL); w.nextNode();) nos++;
  return { elementos: document.getElementsByTagName('*').length, nos,
    blobs: document.querySelectorAll('img[src^="blob:"]').length,
    bolhas: document.querySelectorAll('.am-bolha').length,
    tickets: document.querySelectorAll('.sup-linha').length };`;

// A list redrawn by an answer between finding a row and clicking it: the row is found again,
// and brought into its list's view (the ticket list grows past its height).
async function clicar(s, css) {
  for (let vez = 1; ; vez++) {
    try {
      await s.executar(`const e = document.querySelector(arguments[0]); if (e) e.scrollIntoView({ block: 'nearest' });`,
          css);
      return await s.clicar(css);
    } catch (e) {
      if (vez === 20 || !/stale element|not interactable/.test(e.message)) throw e;
      await pausa(100);
    }
  }
}
const aba = (s, nome) => clicar(s, `#trilho .tr-item[data-aba="${nome}"]`);
const mostrada = (s, nome) => s.esperarNaPagina(`a aba ${nome}`,
    `!document.querySelector('.tela[data-tela="${nome}"]').hidden`);

async function amigos(s, n) {
  await aba(s, 'amigos');
  await mostrada(s, 'amigos');
  await clicar(s, '#am-lista .am-amigo[data-nick="Caio"]');
  await s.esperarNaPagina('a conversa com Caio', `!document.getElementById('am-chat').hidden
    && !document.getElementById('am-texto').disabled && document.querySelectorAll('#am-bolhas .am-bolha').length > 0`);
  const texto = `rodada ${n}`;
  await s.digitar('#am-texto', texto + ENTER);
  await s.esperarNaPagina(`a mensagem "${texto}"`, `[...document.querySelectorAll('#am-bolhas .am-bolha.minha')]
    .some((b) => b.querySelector('.am-bolha-texto').textContent === ${JSON.stringify(texto)})
    && document.getElementById('am-texto').value === ''`);
}

async function suporte(s, n) {
  await aba(s, 'suporte');
  await mostrada(s, 'suporte');
  await s.esperarNaPagina('a lista de tickets', `!!document.querySelector('#sup-lista .sup-linha')`);
  if (n % 3 === 0) {
    const titulo = `Ticket da rodada ${n}`;
    await clicar(s, '#sup-novo');
    await s.esperarNaPagina('o formulário', `!document.getElementById('sup-form').hidden
      && !document.getElementById('sup-abrir').disabled`);
    // The subject menu is the one control set by script: WebDriver cannot pick a native menu.
    await s.executar(`const m = document.getElementById('sup-assunto'); m.value = 'bug';
      m.dispatchEvent(new Event('change', { bubbles: true }));`);
    await s.digitar('#sup-titulo', titulo);
    await s.digitar('#sup-mensagem', 'O jogo fecha na arena, rodada ' + n + '.');
    await clicar(s, '#sup-abrir');
    await s.esperarNaPagina(`o ticket "${titulo}" aberto`,
        `document.getElementById('sup-tk-titulo').textContent === ${JSON.stringify(titulo)}`);
  } else {
    await clicar(s, '#sup-lista .sup-linha[data-id="1003"]');
    await s.esperarNaPagina('a foto do ticket 1003', `[...document.querySelectorAll('#sup-conversa .sb-foto img')]
      .some((i) => i.complete && i.naturalWidth > 0)`);
  }
}

async function loja(s) {
  await aba(s, 'loja');
  await mostrada(s, 'loja');
  await clicar(s, '#loja-grade [data-categoria]');
  await s.esperarNaPagina('uma categoria da loja', `!document.getElementById('loja-categoria').hidden
    && document.getElementById('loja-corpo').childElementCount > 0`);
  await clicar(s, '#loja-voltar');
}

// The avatars the fake network served: each one a request the launcher made for the page.
const avatares = (rede) => fs.readFileSync(path.join(rede.pasta, 'pedidos.jsonl'), 'utf8').split('\n')
  .filter((l) => l && JSON.parse(l).caminho.startsWith('/avatar/')).length;

function rodada(sessao) {
  return comLauncher('sessao', async (s, rede) => {
    if (AMIGOS_A_MAIS) await pedirControle(rede.estado, 'amigos', { povoar: { amigos: AMIGOS_A_MAIS } });
    await mostrada(s, 'jogar');
    if (sessao) {
      for (let n = 1; n <= RODADAS; n++) {
        await amigos(s, n);
        await suporte(s, n);
        await loja(s);
      }
      await aba(s, 'jogar');
      await mostrada(s, 'jogar');
    }
    await pausa(OCIOSO_MS);
    return { mem: memoria(s), pagina: await s.executar(PAGINA), avatares: avatares(rede) };
  });
}
const linha = (r) => ['launcher', 'web', 'rede', 'total'].map((t) =>
  `${t} ${mib(r.mem[t].uss)}/${mib(r.mem[t].pss)}/${mib(r.mem[t].rss)}`).join(', ') +
  ` MiB (USS/PSS/RSS); página: ${r.pagina.elementos} elementos, ${r.pagina.nos} nós, ${r.pagina.blobs} blobs, ` +
  `${r.pagina.bolhas} bolhas, ${r.pagina.tickets} tickets; ${r.avatares} avatares baixados`;

(async () => {
  console.log(`${RODADAS} rodadas, ${PARES} pares, ${OCIOSO_MS / 1000} s ociosos na aba Jogar, ` +
    `${AMIGOS_A_MAIS} amigos a mais`);
  const pares = [];
  for (let i = 0; i < PARES; i++) {
    const par = {};
    for (const sessao of i % 2 ? [false, true] : [true, false]) {
      const r = await rodada(sessao);
      par[sessao ? 'sessao' : 'nova'] = r;
      console.log(`par ${i + 1} ${sessao ? 'sessão     ' : 'início novo'}: ${linha(r)}`);
    }
    pares.push(par);
  }
  const razao = (f) => {
    const rs = pares.map((p) => f(p.sessao) / f(p.nova));
    return `${mediana(rs).toFixed(2)} (${Math.min(...rs).toFixed(2)}–${Math.max(...rs).toFixed(2)})`;
  };
  console.log('razão sessão / início novo, mediana (faixa) dos pares:');
  for (const t of ['launcher', 'web', 'rede', 'total']) {
    console.log(`  ${t.padEnd(8)} USS ${razao((r) => r.mem[t].uss)}, PSS ${razao((r) => r.mem[t].pss)}, ` +
      `RSS ${razao((r) => r.mem[t].rss)}`);
  }
  console.log(`  página   elementos ${razao((r) => r.pagina.elementos)}, nós ${razao((r) => r.pagina.nos)}`);
})().catch((e) => { console.error(e); process.exit(1); });
