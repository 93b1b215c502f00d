'use strict';
// Leaving a tab and coming back in the real window, through the rail's own links: what the
// friends, store and support tabs and the staff desk drew is gone while another tab shows, and is
// drawn again at the return with what was typed, chosen and scrolled; the friends' avatars are
// not fetched again, a conversation left at its end (friends or a ticket) comes back at its end
// with what was sent from another tab in sight, a ticket's reply that went stays through a
// return while its reloads fail, and a double click on a rail link comes back once; screenshots
// of each return.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const v = require('./vista.js');
const { pedirControle } = require('../rede-falsa/controle.js');

const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };

// The session of the block that runs now, and its fake network.
let s, rede;

// A list the tab's reload draws again between finding a row and clicking it: found again.
const clicar = async (css) => {
  for (let vez = 1; ; vez++) {
    try {
      return await s.clicar(css);
    } catch (e) {
      if (vez === 20 || !/stale element/.test(e.message)) throw e;
    }
  }
};
const aba = async (nome) => {
  await clicar(`#trilho .tr-item[data-aba="${nome}"]`);
  await s.esperarNaPagina(`a aba ${nome}`, `!document.querySelector('.tela[data-tela="${nome}"]').hidden`);
};
// The elements under `css` while the Play tab shows.
const foraDaAba = async (css) => {
  await aba('jogar');
  return s.executar(`return document.querySelectorAll(arguments[0]).length;`, css);
};

// Runs `fazer` with the reply to ticket `id` and the reloads of that ticket after it watched, as
// the page gets them, and then gives the page its own calls back: 'segurar' holds the reply's
// answer until window.soltarResposta(); 'falhar' fails every reload after the reply, as with no
// connection. window.recargas counts those reloads.
async function espiandoResposta(id, modo, fazer) {
  await s.executar(`const [id, modo] = arguments;
    const chamar = QUORVEL_APP.chamar;
    let depois = false;
    window.recargas = 0;
    window.soltarResposta = null;
    window.restaurar = () => { QUORVEL_APP.chamar = chamar; };
    QUORVEL_APP.chamar = (c, a) => {
      const caminho = a && a.caminho;
      if (caminho === '/suporte/ticket/responder') {
        const r = chamar(c, a);
        return (modo !== 'segurar' ? r : r.then((x) => new Promise((ok) => { window.soltarResposta = () => ok(x); })))
          .finally(() => { depois = true; });
      }
      if (!depois || caminho !== '/suporte/ticket?id=' + id) return chamar(c, a);
      return (modo === 'falhar' ? Promise.resolve({ ok: false, erro: 'sem_conexao' }) : chamar(c, a))
        .finally(() => { window.recargas++; });
    };`, id, modo);
  try {
    await fazer();
  } finally {
    await s.executar('window.restaurar();');
  }
}
// Ticket `id` opened in view `v` ("sup" or "eq") through its row, once its last message is `ultima`.
const abrirNaVista = async (v, id, ultima) => {
  await clicar(`#${v}-lista .sup-linha[data-id="${id}"]`);
  await s.esperarNaPagina(`o ticket ${id}`, `(() => {
    const c = document.getElementById('${v}-conversa');
    return !!document.querySelector('#${v}-lista .sup-linha.ativo[data-id="${id}"]') && !!c.lastElementChild &&
      !document.getElementById('${v}-resposta').hidden && (${JSON.stringify(ultima || null)} === null ||
        c.lastElementChild.querySelector('.sb-texto').textContent === ${JSON.stringify(ultima || null)});
  })()`);
};
const NOTA = 'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.';
const notaDe = (v) => `((document.getElementById('${v}-nota-falha') || {}).textContent || '')`;
// A reply sent on ticket `id`, then the rail to Amigos and back while every reload of it fails:
// the reply stays in the conversation under the note, the box empty.
async function respostaQueFoiNaVolta(v, id, captura) {
  await abrirNaVista(v, id);
  await s.esperarNaPagina('o ticket em dia', `${notaDe(v)} === ''`);
  const vista = `return { bolhas: [...document.querySelectorAll('#${v}-conversa .sb-texto')].map((e) => e.textContent),
    texto: document.getElementById('${v}-resp-texto').value, nota: ${notaDe(v)} };`;
  const antes = await s.executar(vista);
  await espiandoResposta(id, 'falhar', async () => {
    await s.digitar(`#${v}-resp-texto`, 'Chegou sim, valeu');
    await clicar(`#${v}-responder`);
    await s.esperarNaPagina('o recarregar que falhou', `window.recargas >= 1 && ${notaDe(v)} !== ''`);
    const depois = { bolhas: [...antes.bolhas, 'Chegou sim, valeu'], texto: '', nota: NOTA };
    assert.deepEqual(await s.executar(vista), depois);
    const feitas = await s.executar('return window.recargas;');
    await aba('amigos');
    await aba('suporte');
    await s.esperarNaPagina('o recarregar da volta', `window.recargas > ${feitas}`);
    await s.capturar(captura);
    assert.deepEqual(await s.executar(vista), depois);
  });
}
// Ticket `id` with enough replies to scroll, left at its end or scrolled up to `topo`; a reply
// whose answer comes while Amigos shows: back on the tab, a conversation left at its end is at
// its end with the reply in sight, one scrolled up is where it was.
async function respostaComOutraAba(v, id, topo, captura) {
  const ultima = await s.executarAsync(`let t;
    for (let k = 1; k <= 10; k++) {
      t = 'Mais um detalhe, o ' + k + '.\\nCom uma segunda linha.';
      await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/responder',
        corpo: { id: a[0], texto: t, anexos: [] } });
    }
    return t;`, id);
  await aba('jogar');
  await aba('suporte');
  await abrirNaVista(v, id, ultima);
  const caixa = `document.getElementById('${v}-conversa')`;
  await s.executar(`const c = ${caixa}; c.scrollTop = arguments[0] === null ? c.scrollHeight : arguments[0];`, topo);
  const rolagem = `const c = ${caixa};
    const [u, r] = [c.lastElementChild.getBoundingClientRect(), c.getBoundingClientRect()];
    return { ultima: c.lastElementChild.querySelector('.sb-texto').textContent, topo: c.scrollTop,
      noFim: c.scrollHeight - c.scrollTop - c.clientHeight <= 1, aVista: u.top >= r.top - 1 && u.bottom <= r.bottom + 1,
      rola: c.scrollHeight > c.clientHeight + 100 };`;
  await s.esperarNaPagina('a conversa onde o leitor a deixou', topo === null
    ? `${caixa}.scrollHeight - ${caixa}.scrollTop - ${caixa}.clientHeight <= 1` : `${caixa}.scrollTop === ${topo}`);
  assert.equal((await s.executar(rolagem)).rola, true);
  await espiandoResposta(id, 'segurar', async () => {
    const enviada = 'Resposta que chegou com outra aba à vista';
    await s.digitar(`#${v}-resp-texto`, enviada);
    await clicar(`#${v}-responder`);
    await s.esperarNaPagina('a resposta segurada', `typeof window.soltarResposta === 'function'`);
    await aba('amigos');
    await s.executar('window.soltarResposta();');
    // The timer's refresh does not run while the tab is hidden: this is the reply's reload.
    await s.esperarNaPagina('o ticket recarregado com a aba escondida', 'window.recargas === 1');
    await aba('suporte');
    await s.esperarNaPagina('o recarregar da volta', 'window.recargas > 1');
    const esperado = topo === null ? { ultima: enviada, noFim: true, aVista: true } : { ultima: enviada, topo };
    const r = await s.executar(rolagem);
    await s.capturar(captura);
    assert.deepEqual(Object.fromEntries(Object.keys(esperado).map((k) => [k, r[k]])), esperado, JSON.stringify(r));
  });
}

describe('voltar a uma aba na janela real', () => {
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: INICIO }, (sessao, daRede) => {
    s = sessao;
    rede = daRede;
  });

  it('amigos: a conversa, as linhas e o rascunho voltam como estavam', CASO, async () => {
    await aba('amigos');
    await clicar('#am-lista .am-amigo[data-nick="Caio"]');
    await s.esperarNaPagina('a conversa com Caio', `document.querySelectorAll('#am-bolhas .am-bolha').length > 0
      && !document.getElementById('am-texto').disabled`);
    await s.digitar('#am-texto', 'rascunho para o Caio');
    const vista = `return { bolhas: [...document.querySelectorAll('#am-bolhas .am-bolha')].map((b) => b.textContent),
      linhas: [...document.querySelectorAll('#am-lista .am-amigo')].map((b) => b.dataset.nick),
      topo: document.querySelector('#am-chat-topo .am-nick')?.textContent,
      texto: document.getElementById('am-texto').value };`;
    const antes = await s.executar(vista);
    assert.equal(await foraDaAba('#am-lista *, #am-bolhas *, #am-chat-topo *'), 0);
    await aba('amigos');
    assert.deepEqual(await s.executar(vista), antes);
    await s.esperarNaPagina('os avatares de volta', `[...document.querySelectorAll('[data-tela="amigos"] .am-av img')]
      .every((i) => i.complete && i.naturalWidth > 0)`);
    await s.capturar('voltas-amigos');
  });

  // What the launcher fetched for the page, from the fake network's log.
  const pedidos = async () => JSON.parse((await pedirControle(rede.estado, 'pedidos')).texto);

  // 37 rows with a picture each, as a player with 30 more friends has them.
  it('amigos: a volta não baixa de novo os avatares', CASO, async () => {
    await pedirControle(rede.estado, 'amigos', { povoar: { amigos: 30 } });
    const fotos = `(() => { const l = [...document.querySelectorAll('#am-lista .am-av img')];
      return l.length === 37 && l.every((i) => i.complete && i.naturalWidth > 0 && i.src.startsWith('blob:')); })()`;
    await aba('amigos');
    await s.esperarNaPagina('os 37 avatares', fotos);
    const listas = (await pedidos()).filter((p) => p.caminho === '/amigos').length;
    assert.equal(await foraDaAba('#am-lista *'), 0);
    await aba('amigos');
    await v.esperar('a lista pedida na volta', async () => (await pedidos()).filter((p) => p.caminho === '/amigos')
      .length > listas);
    await s.esperarNaPagina('os avatares de volta', fotos);
    await s.capturar('voltas-amigos-avatares');
    // Each picture was fetched once in the whole session.
    const vezes = {};
    for (const { caminho } of await pedidos()) {
      if (caminho.startsWith('/avatar/')) vezes[caminho] = (vezes[caminho] || 0) + 1;
    }
    assert.equal(Object.keys(vezes).length, 37);
    assert.deepEqual(Object.entries(vezes).filter(([, n]) => n > 1), []);
  });

  // A send held by the page's own call until the player is on the store, then let go there.
  it('amigos: a conversa deixada no fim volta no fim com o que foi enviado de outra aba; rolada para cima, volta ' +
      'onde estava', CASO, async () => {
    await pedirControle(rede.estado, 'amigos', { povoar: { mensagens: 30 } });
    await aba('amigos');
    await clicar('#am-lista .am-amigo[data-nick="Caio"]');
    await s.esperarNaPagina('a conversa longa com Caio', `document.querySelectorAll('#am-bolhas .am-bolha').length > 30
      && !document.getElementById('am-texto').disabled`);
    const fim = `(() => { const m = document.getElementById('am-msgs');
      return m.scrollHeight > m.clientHeight + 200 && m.scrollHeight - m.clientHeight - m.scrollTop < 1; })()`;
    await s.esperarNaPagina('a conversa no fim', fim);
    const enviarDaLoja = async (texto) => {
      await s.executar(`const chamar = QUORVEL_APP.chamar;
        window.soltarEnvio = null;
        QUORVEL_APP.amigos.montar((c, a) => (a.caminho === '/amigos/enviar'
          ? new Promise((ok) => { window.soltarEnvio = () => ok(chamar(c, a)); }) : chamar(c, a)));`);
      await s.digitar('#am-texto', texto + '\uE007');
      await s.esperarNaPagina('o envio segurado', `typeof window.soltarEnvio === 'function'`);
      await aba('loja');
      await s.executar(`window.soltarEnvio(); QUORVEL_APP.amigos.montar(QUORVEL_APP.chamar);`);
      await s.esperarNaPagina('a resposta do envio', `document.getElementById('am-texto').value === ''
        && !document.getElementById('am-texto').disabled`);
      await aba('amigos');
      return s.executar(`const m = document.getElementById('am-msgs');
        const caixa = m.getBoundingClientRect();
        const b = [...document.querySelectorAll('#am-bolhas .am-bolha.minha')]
          .find((e) => e.querySelector('.am-bolha-texto').textContent === arguments[0]).getBoundingClientRect();
        return { abaixo: Math.round(b.bottom - caixa.bottom), acima: Math.round(caixa.top - b.top), y: m.scrollTop };`,
      texto);
    };
    const noFim = await enviarDaLoja('mandei da loja');
    await s.capturar('voltas-amigos-no-fim');
    assert.ok(noFim.abaixo <= 0 && noFim.acima <= 0, JSON.stringify(noFim));

    // Scrolled up, as the player does: the tab's own listener has read it once the event is in.
    await s.executarAsync(`const m = document.getElementById('am-msgs');
      await new Promise((ok) => { m.addEventListener('scroll', ok, { once: true }); m.scrollTop = 120; });`);
    const rolada = await enviarDaLoja('mandei da loja de novo');
    assert.equal(rolada.y, 120);
    assert.ok(rolada.abaixo > 0, JSON.stringify(rolada));
  });

  it('loja: a categoria, o plano e a rolagem voltam como estavam', CASO, async () => {
    await aba('loja');
    await clicar('#loja-grade [data-categoria="vips"]');
    await clicar('.loja-plano.largo');
    // The tab keeps the scroll its scroll events report, fired at the page's next frame: the case
    // leaves the tab once it has.
    await s.executarAsync(`const corpo = document.getElementById('loja-corpo');
      await new Promise((ok) => { corpo.addEventListener('scroll', ok, { once: true }); corpo.scrollTop = 300; });`);
    await s.esperarNaPagina('a rolagem', `document.getElementById('loja-corpo').scrollTop === 300`);
    const vista = `return { pacote: document.querySelector('.loja-pacote h3').textContent,
      rolagem: document.getElementById('loja-corpo').scrollTop,
      titulo: document.getElementById('loja-titulo').textContent };`;
    const antes = await s.executar(vista);
    assert.equal(antes.pacote, 'VIP Turquesa');
    assert.equal(await foraDaAba('#loja-grade *, #loja-corpo *'), 0);
    await aba('loja');
    assert.deepEqual(await s.executar(vista), antes);
    await s.capturar('voltas-loja');
  });

  it('suporte: a lista, a conversa com a foto e o rascunho voltam como estavam', CASO, async () => {
    await aba('suporte');
    await clicar('#sup-lista .sup-linha[data-id="1003"]');
    const foto = `[...document.querySelectorAll('#sup-conversa .sb-foto img')]
      .some((i) => i.complete && i.naturalWidth > 0)`;
    await s.esperarNaPagina('a foto do ticket', foto);
    await clicar('#sup-lista .sup-linha[data-id="1001"]');
    await s.esperarNaPagina('o ticket 1001', `document.querySelectorAll('#sup-conversa .sb-texto').length === 2`);
    await s.digitar('#sup-resp-texto', 'rascunho da resposta');
    const vista = `return { linhas: [...document.querySelectorAll('#sup-lista .sup-linha')].map((l) => l.dataset.id),
      bolhas: [...document.querySelectorAll('#sup-conversa .sb-texto')].map((e) => e.textContent),
      rascunho: document.getElementById('sup-resp-texto').value };`;
    const antes = await s.executar(vista);
    assert.equal(await foraDaAba('#sup-lista *, #sup-conversa *'), 0);
    await aba('suporte');
    assert.deepEqual(await s.executar(vista), antes);
    await clicar('#sup-lista .sup-linha[data-id="1003"]');
    await s.esperarNaPagina('a foto do ticket', foto);
    assert.equal(await foraDaAba('#sup-conversa *'), 0);
    await aba('suporte');
    await s.esperarNaPagina('a foto do ticket de volta', foto);
    await s.capturar('voltas-suporte');
  });

  // Both presses of a real double click land on the rail item of a tab that has loaded; each
  // list request the page sends is counted as it goes.
  it('um clique duplo no trilho volta para a aba pedindo a lista uma vez', CASO, async () => {
    await aba('amigos');
    await aba('jogar');
    const listas = 'return QUORVEL_APP.amigos.paraATela().s.listas;';
    const antes = await s.executar(listas);
    await s.executar(`window.__cliquesNoTrilho = [];
      document.addEventListener('click', (e) => { if (e.target.closest('#trilho .tr-item[data-aba="amigos"]'))
        window.__cliquesNoTrilho.push(e.detail); }, true);`);
    const [x, y] = await s.executar(`const r = document.querySelector('#trilho .tr-item[data-aba="amigos"]')
      .getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
    const clique = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
    await s.pedir('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }, ...clique, ...clique] }] });
    await s.pedir('DELETE', '/actions');
    await s.esperarNaPagina('a aba amigos', `!document.querySelector('.tela[data-tela="amigos"]').hidden`);
    assert.deepEqual(await s.executar('return window.__cliquesNoTrilho;'), [1, 2]);
    assert.equal(await s.executar(listas) - antes, 1);
    await s.esperarNaPagina('a lista de volta', `!!document.querySelector('#am-lista .am-amigo')`);
    await s.capturar('voltas-clique-duplo-amigos');
  });

  it('suporte: uma resposta que foi fica na conversa na volta de Amigos com o recarregar falhando', CASO,
    async () => {
    await aba('suporte');
    await respostaQueFoiNaVolta('sup', 1001, 'voltas-suporte-resposta-recarga-falhou');
  });

  for (const [nome, topo] of [['no fim volta no fim, com ela à vista', null],
    ['rolada para cima volta onde estava', 60]]) {
    it(`suporte: com uma resposta que chega em Amigos, a conversa ${nome}`, CASO, async () => {
      await aba('suporte');
      await respostaComOutraAba('sup', 1001, topo,
        `voltas-suporte-resposta-com-outra-aba-${topo === null ? 'fim' : 'acima'}`);
    });
  }
});

describe('voltar à mesa da equipe na janela real', () => {
  v.launcherDoBloco({ before, after }, { inicio: INICIO, fim: INICIO }, async (sessao) => {
    s = sessao;
    await v.entrar(s, 'elisa@quorvel.test', 'senha-da-elisa');
  });

  it('mesa: o filtro, a fila, a conversa com as fotos e o rascunho voltam como estavam', CASO, async () => {
    await aba('suporte');
    await clicar('.eq-filtro[data-filtro="todos"]');
    await s.esperarNaPagina('a fila de todos', `document.querySelectorAll('#eq-lista .sup-linha').length === 3`);
    await clicar('#eq-lista .sup-linha[data-id="1002"]');
    const fotos = `[...document.querySelectorAll('#eq-conversa .sb-foto img')]
      .filter((i) => i.complete && i.naturalWidth > 0).length === 2`;
    await s.esperarNaPagina('as fotos do ticket 1002', fotos);
    await s.digitar('#eq-resp-texto', 'rascunho da equipe');
    const vista = `return { linhas: [...document.querySelectorAll('#eq-lista .sup-linha')]
        .map((l) => l.dataset.id + (l.classList.contains('ativo') ? '*' : '')),
      bolhas: [...document.querySelectorAll('#eq-conversa .sb-texto')].map((e) => e.textContent),
      fotos: [...document.querySelectorAll('#eq-conversa .sb-foto img')].map((i) => i.src),
      filtro: document.querySelector('.eq-filtro[aria-pressed="true"]').dataset.filtro,
      rascunho: document.getElementById('eq-resp-texto').value };`;
    const antes = await s.executar(vista);
    assert.equal(antes.fotos.length, 2);
    assert.equal(await foraDaAba('#eq-lista *, #eq-conversa *'), 0);
    await aba('suporte');
    assert.deepEqual(await s.executar(vista), antes);
    await s.esperarNaPagina('as fotos de volta', fotos);
    await s.capturar('voltas-equipe');
  });

  it('mesa: uma resposta que foi fica na conversa na volta de Amigos com o recarregar falhando', CASO, async () => {
    await aba('suporte');
    await respostaQueFoiNaVolta('eq', 1002, 'voltas-equipe-resposta-recarga-falhou');
  });

  it('mesa: com uma resposta que chega em Amigos, a conversa no fim volta no fim, com ela à vista', CASO, async () => {
    await aba('suporte');
    await respostaComOutraAba('eq', 1002, null, 'voltas-equipe-resposta-com-outra-aba-fim');
  });
});
