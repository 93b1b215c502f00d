#!/usr/bin/env node
// The friends tab in headless Chromium through quorvel-bancada: the time from the list's reply to
// the first frame painted with 500 friends, and from opening a friend to the first frame with a
// 200-message conversation, beside the same number of bare text rows painted by hand (the
// browser's own floor). Replies come from a stand-in for the `amigos` command inside the page,
// so the figures are the page's cost alone; the poll is held.
//   node bench/amigos/amigos.js [rounds]
'use strict';
const { estatistica, abrirBancada } = require('../pagina.js');

const VOLTAS = Number(process.argv[2] || 10);

// Runs inside the page: one round of each measure.
function rodada() {
  const onde = ['jogo', 'launcher', 'site', undefined];
  const amigos = Array.from({ length: 500 }, (_, i) =>
      ({ nick: 'Amigo_' + i, avatar: null, vip: i % 9 ? null : 'safira',
    onde: onde[i % 4], visto_em: '2024-07-01T10:00:00Z', nao_lidas: i % 7 }));
  const mensagens = Array.from({ length: 200 }, (_, i) =>
      ({ id: i + 1, texto: 'mensagem ' + i + (i % 5 ? '' : '\ncom uma segunda linha'),
    em: '2024-07-05T18:00:00Z', minha: i % 2 === 0 }));
  const lista = { ok: true, versao: 1, amigos, conversas: [], recebidos: [], enviados: [], pedidos_conversa: [],
      conversas_enviadas: [], bloqueados: [] };
  const quadro = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
  let tLista = 0;
  const medidas = {};
  return new Promise((fim) => {
    QUORVEL_APP.amigos.montar((c, a) => {
      if (a.caminho === '/amigos') {
        tLista = performance.now();
        return Promise.resolve(lista);
      }
      if (a.caminho.startsWith('/amigos/conversa')) return Promise.resolve({ ok: true, mensagens,
          relacao: { amizade: 'amigos' } });
      return new Promise(() => {});
    });
    const esperar = async () => {
      while (document.querySelectorAll('#am-lista .am-amigo').length < 500) await new Promise((ok) =>
          setTimeout(ok, 0));
      await quadro();
      medidas.lista = performance.now() - tLista;
      const t0 = performance.now();
      document.querySelector('.am-amigo[data-nick="Amigo_1"]').click();
      while (document.querySelectorAll('.am-bolha').length < 200) await new Promise((ok) => setTimeout(ok, 0));
      await quadro();
      medidas.conversa = performance.now() - t0;
      // The floor: 500 bare rows and 200 bare bubbles written by hand.
      for (const [n, chave] of [[500, 'refLista'], [200, 'refConversa']]) {
        const caixa = document.createElement('div');
        document.body.appendChild(caixa);
        const t = performance.now();
        for (let i = 0; i < n; i++) { const d = document.createElement('div'); d.textContent = 'linha ' + i;
            caixa.appendChild(d); }
        await quadro();
        medidas[chave] = performance.now() - t;
        caixa.remove();
      }
      fim(medidas);
    };
    esperar();
  });
}

async function main() {
  const { paginaNaAba, fechar } = await abrirBancada({ preparar_cliente: { segurar: true },
      verificar_atualizacao: { json: null },
    amigos: { segurar: true } });
  const t = { lista: [], conversa: [], refLista: [], refConversa: [] };
  for (let i = 0; i < VOLTAS; i++) {
    const p = await paginaNaAba('amigos');
    const m = await p.evaluate(rodada);
    for (const k of Object.keys(t)) t[k].push(m[k]);
    await p.close();
  }
  const linha = (nome, v) =>
      console.log(`${nome.padEnd(52)} n=${String(v.n).padStart(3)}  mediana ${v.mediana.toFixed(1)} ms  p95 ` +
          `${v.p95.toFixed(1)} ms`);
  linha('lista: resposta até o primeiro quadro (500 amigos)', estatistica(t.lista));
  linha('referência: 500 linhas de texto simples', estatistica(t.refLista));
  linha('conversa: clique até o primeiro quadro (200 mensagens)', estatistica(t.conversa));
  linha('referência: 200 linhas de texto simples', estatistica(t.refConversa));
  await fechar();
}

main().catch((e) => { console.error(e); process.exit(1); });
