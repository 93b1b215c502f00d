'use strict';
// The support tab and a texture pack's delete in the real window, with real keys and clicks:
// the half-written ticket that "+ Novo ticket" brings back, a quiet refresh that fails while
// the player types a reply, ticket titles drawn whole in the list and the header at the default
// and the smallest size, photos drawn from the launcher's bytes, a real double click that only
// arms "click again to confirm", a reply that went and a tab return whose reload fails, a reply
// refused for a ticket closed elsewhere, the frame shown while the first list is slow, the
// staff desk's open drawer at the default and the smallest size, and a desk "Assumir" that went
// whose reload fails.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { png } = require('../pagina/png.js');
const { zip } = require('../pagina/zip.js');
const v = require('./vista.js');
const { pedirControle } = require('../rede-falsa/controle.js');

const LONGO = 'Não consigo entrar no servidor desde ontem à noite';
const SEM_ESPACOS = 'X'.repeat(80);

// The reload of ticket `id` that follows the next answer to the POST `caminho` (a reply, an
// action of the desk): it fails as with no connection, or waits until window.soltarRecarga()
// (the 30 s refresh, which may come at any moment, is left alone).
const depoisDe = (s, caminho, id, modo) => s.executar(`const chamar = QUORVEL_APP.chamar;
  const [acao, id, modo] = arguments;
  let depois = false;
  QUORVEL_APP.chamar = (c, a) => {
    const caminho = a && a.caminho;
    if (caminho === acao) return chamar(c, a).finally(() => { depois = true; });
    if (!depois || caminho !== '/suporte/ticket?id=' + id) return chamar(c, a);
    QUORVEL_APP.chamar = chamar;
    if (modo === 'falhar') return Promise.resolve({ ok: false, erro: 'sem_conexao' });
    return new Promise((ok) => { window.soltarRecarga = ok; }).then(() => chamar(c, a));
  };`, caminho, id, modo);

describe('suporte na janela real', () => {
  let rede, s;
  const controle = async (rota, corpo) =>
    assert.equal((await pedirControle(rede.estado, rota, corpo)).status, 200, rota);
  const pedidos = async (metodo, caminho) => JSON.parse((await pedirControle(rede.estado, 'pedidos')).texto)
    .filter((p) => p.metodo === metodo && p.caminho.split('?')[0] === caminho).length;
  const formulario = () => s.executar(`return ['sup-assunto', 'sup-titulo', 'sup-mensagem']
    .map((id) => document.getElementById(id).value);`);
  // Two presses of the mouse on the element's middle, with nothing between them: a double click.
  const cliqueDuplo = async (css) => {
    const [x, y] = await s.executar(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, css);
    const clique = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
    await s.pedir('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }, ...clique, ...clique] }] });
    await s.pedir('DELETE', '/actions');
  };
  const abrirTicket = async (id) => {
    await s.clicar(`#sup-lista .sup-linha[data-id="${id}"]`);
    await s.esperarNaPagina(`o ticket ${id}`,
      `!!document.querySelector('#sup-lista .sup-linha.ativo[data-id="${id}"]') &&
      !['', 'Carregando...'].includes(document.getElementById('sup-tk-titulo').textContent) &&
      !document.getElementById('sup-aberto').hidden`);
  };

  const dados = (raiz) => {
    const pasta = path.join(raiz, 'texturepacks');
    fs.mkdirSync(pasta, { recursive: true });
    fs.writeFileSync(path.join(pasta, 'Velho.zip'), zip([['pack.txt', 'velho\n'], ['pack.png', png(16, 16)],
      ['textures/blocks/stone.png', png(16, 16)]]));
  };
  v.launcherDoBloco({ before, after }, { opcoes: { dados }, entrar: true, inicio: INICIO, fim: CASO },
    async (sessao, daRede) => {
      s = sessao;
      rede = daRede;
      await s.executar(`QUORVEL_APP.trocarAba('suporte');`);
      await s.esperarNaPagina('a lista de tickets',
        `!!document.querySelector('#sup-lista .sup-linha[data-id="1001"]')`);
    });

  it('"+ Novo ticket" traz de volta o ticket meio escrito; só "Limpar" ou abrir o esvaziam', CASO, async () => {
    await s.executar(`document.getElementById('sup-assunto').value = 'bug';`);
    await s.digitar('#sup-titulo', LONGO);
    await s.digitar('#sup-mensagem', 'Fica carregando e cai. '.repeat(5));
    await abrirTicket(1001);
    await s.clicar('#sup-novo');
    await s.esperarNaPagina('o formulário', `!document.getElementById('sup-form').hidden`);
    await s.capturar('janela-suporte-novo-com-rascunho');
    assert.deepEqual(await formulario(), ['bug', LONGO, 'Fica carregando e cai. '.repeat(5)]);
    await s.clicar('#sup-abrir');
    await s.esperarNaPagina('o ticket novo aberto',
      `document.getElementById('sup-tk-titulo').textContent === ${JSON.stringify(LONGO)}`);
    await s.clicar('#sup-novo');
    assert.deepEqual(await formulario(), ['', '', '']);
    // "Limpar" empties what was typed.
    await s.digitar('#sup-titulo', 'Outro assunto');
    await s.clicar('#sup-limpar');
    assert.deepEqual(await formulario(), ['', '', '']);
  });

  it('os títulos dos tickets cabem inteiros na lista e no cabeçalho, no tamanho padrão e no menor', CASO,
    async () => {
    // The long title of the case before, when that case did not get to open it.
    await s.executarAsync(`const titulos = [...document.querySelectorAll('#sup-lista .sl-titulo')]
        .map((e) => e.textContent);
      if (titulos.includes(a[0])) return;
      await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/criar',
        corpo: { assunto: 'bug', titulo: a[0], texto: 'Fica carregando e cai.', anexos: [] } });`, LONGO);
    // A title of 80 letters with no space, opened through the form.
    await s.executar(`document.getElementById('sup-assunto').value = 'bug';`);
    await s.digitar('#sup-titulo', SEM_ESPACOS);
    await s.digitar('#sup-mensagem', 'Sem espaços no título.');
    await s.clicar('#sup-abrir');
    await s.esperarNaPagina('o ticket sem espaços aberto',
      `document.getElementById('sup-tk-titulo').textContent === '${SEM_ESPACOS}'`);
    // Cut when its text overflows its box, or its box runs past the row or header around it.
    await v.emCadaTamanho(s, async (nome) => {
      await s.capturar(`janela-suporte-titulos-${nome}`);
      const lista = await s.executar(`return [...document.querySelectorAll('#sup-lista .sl-titulo')]
        .map((e) => e.textContent);`);
      assert.ok(lista.includes(LONGO) && lista.includes(SEM_ESPACOS), JSON.stringify(lista));
      assert.deepEqual(await v.textosCortados(s, '#sup-lista .sl-titulo', '.sup-linha'), [], nome);
      assert.deepEqual(await v.textosCortados(s, '#sup-tk-titulo', '.sup-tk-cab'), [], nome);
      assert.deepEqual(await v.textosCortados(s, '#sup-tk-titulo', '.sup-col-principal'), [], nome);
    });
  });

  it('um refresh quieto que falha deixa a conversa, a caixa, o foco e o texto como estavam', CASO, async () => {
    await abrirTicket(1001);
    await s.clicar('#sup-resp-texto');
    for (const t of 'Oi') await s.teclas(t);
    const vista = `return { titulo: document.getElementById('sup-tk-titulo').textContent,
      bolhas: document.querySelectorAll('#sup-conversa .sup-bolha').length,
      caixa: !document.getElementById('sup-resposta').hidden, foco: document.activeElement && document.activeElement.id,
      texto: document.getElementById('sup-resp-texto').value };`;
    const antes = await s.executar(vista);
    assert.deepEqual([antes.caixa, antes.foco, antes.texto], [true, 'sup-resp-texto', 'Oi']);
    const pedidosAntes = await pedidos('GET', '/suporte/ticket');
    await controle('falha', [
      { caminho: '/suporte/ticket', status: 503, corpo: { ok: false, erro: 'sem_conexao' } },
      { caminho: '/suporte/tickets', status: 503, corpo: { ok: false, erro: 'sem_conexao' } }]);
    // The refresh runs every 30 s.
    await s.esperarNaPagina('a nota do refresh que falhou', `(() => {
      const n = document.getElementById('sup-nota-falha');
      return !!n && !n.hidden; })()`, 60000);
    assert.ok((await pedidos('GET', '/suporte/ticket')) > pedidosAntes);
    for (const t of ', tudo bem?') await s.teclas(t);
    await s.capturar('janela-suporte-refresh-falhou');
    assert.deepEqual(await s.executar(vista), { ...antes, texto: 'Oi, tudo bem?' });
    assert.equal(await s.executar(`return document.getElementById('sup-nota-falha').textContent;`),
      'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.');
    await s.executar(`document.getElementById('sup-resp-texto').value = '';`);
  });

  // The player's view of ticket 1001 as the reader sees it.
  const naTela = `return { titulo: document.getElementById('sup-tk-titulo').textContent,
    bolhas: [...document.querySelectorAll('#sup-conversa .sb-texto')].map((e) => e.textContent),
    caixa: !document.getElementById('sup-resposta').hidden, texto: document.getElementById('sup-resp-texto').value,
    nota: (document.getElementById('sup-nota-falha') || {}).textContent || '',
    responder: !!document.getElementById('sup-responder').offsetParent };`;
  const NOTA = 'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.';
  const notaVisivel = (sim) => s.esperarNaPagina(sim ? 'a nota do recarregar que falhou' : 'o ticket atualizado',
    `(() => { const n = document.getElementById('sup-nota-falha'); return ${sim ? '' : '!'}(!!n && !n.hidden); })()`);
  const depoisDaResposta = (modo) => depoisDe(s, '/suporte/ticket/responder', 1001, modo);

  it('uma resposta que foi, com o recarregar falhando, fica na conversa sob a nota', CASO, async () => {
    await abrirTicket(1001);
    await notaVisivel(false);
    const antes = await s.executar(naTela);
    await s.clicar('#sup-resp-texto');
    await s.teclar('Chegou sim, valeu');
    await depoisDaResposta('falhar');
    await s.clicar('#sup-responder');
    await notaVisivel(true);
    await v.emCadaTamanho(s, async (nome) => {
      await s.capturar(`janela-suporte-resposta-foi-recarga-falhou-${nome}`);
      assert.deepEqual(await s.executar(naTela), { ...antes, bolhas: [...antes.bolhas, 'Chegou sim, valeu'],
        nota: NOTA, texto: '' });
    });
  });

  it('voltar à aba com um rascunho e o recarregar falhando deixa o ticket e o rascunho', CASO, async () => {
    await abrirTicket(1001);
    await notaVisivel(false);
    await s.clicar('#sup-resp-texto');
    await s.teclar('Rascunho pela metade');
    const antes = await s.executar(naTela);
    await s.clicar('#trilho .tr-item[data-aba="amigos"]');
    await s.esperarNaPagina('a aba Amigos', `QUORVEL_APP.estado.aba === 'amigos'`);
    // The refresh does not run while the tab is hidden: the next reload is the return's.
    const feitas = await pedidos('GET', '/suporte/ticket');
    await controle('falha', { metodo: 'GET', caminho: '/suporte/ticket', status: 503,
      corpo: { ok: false, erro: 'sem_conexao' } });
    await s.clicar('#trilho .tr-item[data-aba="suporte"]');
    await notaVisivel(true);
    assert.ok((await pedidos('GET', '/suporte/ticket')) > feitas);
    await s.capturar('janela-suporte-volta-recarga-falhou');
    assert.deepEqual(await s.executar(naTela), { ...antes, nota: NOTA });
    await s.executar(`document.getElementById('sup-resp-texto').value = '';`);
  });

  it('uma resposta recusada porque o ticket fechou em outro lugar mostra o ticket fechado na hora', CASO,
    async () => {
    await abrirTicket(1001);
    await notaVisivel(false);
    await s.clicar('#sup-resp-texto');
    await s.teclar('Mais uma coisa');
    await controle('falha', { metodo: 'POST', caminho: '/suporte/ticket/responder', status: 409,
      corpo: { ok: false, erro: 'ticket_fechado' } });
    // What the view says before any reload answers.
    await depoisDaResposta('segurar');
    await v.avisoDe(s, () => s.clicar('#sup-responder'), 'Esse ticket está fechado. Se precisar, abra outro.');
    const tela = await s.executar(`return { chip: document.querySelector('#sup-tk-selos .sup-chip').textContent,
      fechar: !!document.getElementById('sup-fechar').offsetParent,
      nota: !document.getElementById('sup-fechado-nota').hidden,
      responder: !!document.getElementById('sup-responder').offsetParent,
      soLeitura: document.getElementById('sup-resp-texto').readOnly,
      texto: document.getElementById('sup-resp-texto').value };`);
    await s.capturar('janela-suporte-resposta-recusada-fechado');
    assert.deepEqual(tela, { chip: 'FECHADO', fechar: false, nota: true, responder: false, soLeitura: true,
      texto: 'Mais uma coisa' });
    // The fake network never closed it: once the reload answers the ticket is open again.
    await s.esperarNaPagina('o recarregar segurado', `typeof window.soltarRecarga === 'function'`);
    await s.executar(`window.soltarRecarga();`);
    await s.esperarNaPagina('o ticket aberto de novo', `!document.getElementById('sup-fechar').hidden &&
      !document.getElementById('sup-resp-texto').readOnly`);
    await s.executar(`document.getElementById('sup-resp-texto').value = '';`);
  });

  // Three PNGs of their own colours, uploaded and then drawn in the conversation: the launcher
  // fetches each from the API, and the web view itself sends the API no request for them.
  it('as fotos do ticket vêm pelo launcher e são desenhadas na conversa', CASO, async () => {
    const cores = [[40, 90, 160], [30, 150, 70], [200, 120, 20]];
    const pngs = cores.map((cor) => [...png(320, 200, { cor, faixa: [250, 250, 250] })]);
    const id = await s.executarAsync(`const anexos = [];
      for (const bytes of a[0]) {
        const r = await QUORVEL_APP.chamar('suporte_anexo', { bytes, tipo: 'image/png' });
        anexos.push(r.arquivo);
      }
      const r = await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/criar',
        corpo: { assunto: 'bug', titulo: 'Prints do erro na arena', texto: 'Seguem os prints.', anexos } });
      return r.id;`, pngs);
    await s.executar(`QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte');`);
    await s.esperarNaPagina('o ticket com fotos na lista',
      `!!document.querySelector('#sup-lista .sup-linha[data-id="${id}"]')`);
    await abrirTicket(id);
    const css = '#sup-conversa .sb-foto img';
    await s.esperarNaPagina('as três fotos desenhadas', `(() => {
      const l = [...document.querySelectorAll('${css}')];
      return l.length === 3 && l.every((i) => i.src.startsWith('blob:') && i.complete && i.naturalWidth === 320);
    })()`);
    const pontos = await s.executar(`return [...document.querySelectorAll('${css}')].map((i) => {
      const r = i.getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + 5)]; });`);
    const img = v.lerPng(fs.readFileSync(await s.capturar('janela-suporte-fotos-da-conversa')));
    assert.deepEqual(pontos.map(([x, y]) => img.px(x, y)), cores);
    const daApi = JSON.parse((await pedirControle(rede.estado, 'pedidos')).texto)
      .filter((q) => q.host === 'api.quorvel.test' && q.caminho.startsWith('/suporte/foto/'));
    assert.equal(daApi.length, 3, JSON.stringify(daApi.map((q) => q.caminho)));
    assert.ok(daApi.every((q) => !/AppleWebKit/.test(q.cabecalhos['user-agent'] || '')),
      JSON.stringify(daApi.map((q) => q.cabecalhos['user-agent'])));

    // The viewer shows the same picture, whole.
    await s.clicar('#sup-conversa .sb-foto');
    await s.esperarNaPagina('a foto aberta', `(() => { const i = document.querySelector('#foto-vidro img');
      return !!i && !document.getElementById('foto-vidro').hidden && i.complete && i.naturalWidth === 320; })()`);
    const meio = await v.corNoMeio(s, 'janela-suporte-foto-aberta', '#foto-vidro img');
    assert.deepEqual(meio, [250, 250, 250]);
    await s.clicar('#foto-vidro .fv-fechar');
  });

  it('um clique duplo em "Fechar o ticket" e em "Apagar" só pede a confirmação', CASO, async () => {
    await abrirTicket(1001);
    await cliqueDuplo('#sup-fechar');
    assert.equal(await s.executar(`return document.getElementById('sup-fechar').textContent;`),
      'Clique de novo para fechar');
    await s.capturar('janela-suporte-fechar-armado');
    // The confirmation is live once it has been on screen for a moment; then one click closes.
    await s.esperarNaPagina('a confirmação pronta',
      `document.getElementById('sup-fechar').classList.contains('pronto')`);
    assert.equal(await pedidos('POST', '/suporte/ticket/fechar'), 0);
    await s.clicar('#sup-fechar');
    await s.esperarNaPagina('o ticket fechado', `!document.getElementById('sup-fechado-nota').hidden`);
    assert.equal(await pedidos('POST', '/suporte/ticket/fechar'), 1);

    await v.abrirModulo(s, 'texturas');
    const apagar = '#grade-texturas .cartao-textura[data-arquivo="Velho.zip"] button.apagar';
    await s.esperarNaPagina('o pacote', `!!document.querySelector('${apagar}')`);
    const arquivo = path.join(s.raiz, 'texturepacks', 'Velho.zip');
    await cliqueDuplo(apagar);
    assert.equal(await s.executar(`return document.querySelector(arguments[0]).textContent;`, apagar), 'Confirmar?');
    await s.capturar('janela-texturas-apagar-armado');
    assert.equal(fs.existsSync(arquivo), true);
    // "Confirmar?" stays until clicked: a click after half a second deletes.
    await new Promise((ok) => setTimeout(ok, 600));
    await s.clicar(apagar);
    await s.esperarNaPagina('o pacote apagado', `!document.querySelector('${apagar}')`);
    assert.equal(fs.existsSync(arquivo), false);
  });
});

describe('a primeira lista do suporte na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, async (sessao) => { s = sessao; });

  it('enquanto a primeira lista demora, a aba mostra a moldura com "Carregando…"', CASO, async () => {
    // The list's answer waits until window.soltarLista(), however long it takes.
    await s.executar(`const chamar = QUORVEL_APP.chamar;
      QUORVEL_APP.chamar = (c, a) => {
        if (!a || a.caminho !== '/suporte/tickets') return chamar(c, a);
        QUORVEL_APP.chamar = chamar;
        return new Promise((ok) => { window.soltarLista = ok; }).then(() => chamar(c, a));
      };`);
    await s.clicar('#trilho .tr-item[data-aba="suporte"]');
    await s.esperarNaPagina('a lista segurada', `typeof window.soltarLista === 'function'`);
    await s.esperarNaPagina('a moldura com "Carregando…"', `(() => {
      const c = document.getElementById('sup-carregando');
      return !!c && !!c.offsetParent; })()`);
    await s.capturar('janela-suporte-primeira-lista-carregando');
    assert.deepEqual(await s.executar(`return [document.getElementById('sup-carregando').textContent,
      ...['sup-tickets', 'sup-equipe'].map((id) => !!document.getElementById(id).offsetParent)];`),
      ['Carregando…', false, false]);
    await s.executar(`window.soltarLista();`);
    await s.esperarNaPagina('a lista de tickets', `!!document.querySelector('#sup-lista .sup-linha') &&
      !document.getElementById('sup-carregando').offsetParent`);
    await s.capturar('janela-suporte-primeira-lista-chegou');
  });
});

describe('a mesa da equipe na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { inicio: INICIO, fim: CASO }, async (sessao) => {
    s = sessao;
    await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
    await s.digitar('#email', 'elisa@quorvel.test');
    await s.digitar('#senha', 'senha-da-elisa');
    await s.clicar('#bt-entrar');
    await s.esperarNaPagina('a etapa do aplicativo', `!document.getElementById('v-app').hidden`);
  });

  it('no menor tamanho a gaveta aberta deixa lugar para a conversa e "Responder" à vista', CASO, async () => {
    await s.clicar('#trilho .tr-item[data-aba="suporte"]');
    await s.esperarNaPagina('a fila da mesa', `!!document.querySelector('#eq-lista .sup-linha[data-id="1002"]')`);
    await s.clicar('#eq-lista .sup-linha[data-id="1002"]');
    await s.esperarNaPagina('o ticket 1002',
      `document.getElementById('eq-tk-titulo').textContent.startsWith('#1002 ')`);
    await s.clicar('#eq-gaveta-topo');
    await s.clicar('.eq-pasta[data-categoria="padrao"] .ep-cab');
    await s.clicar('.ep-resposta[data-resposta="encerrar"] .er-titulo');
    await v.emCadaTamanho(s, async (nome) => {
      await s.capturar(`janela-equipe-gaveta-aberta-${nome}`);
      const medidas = await s.executar(`const col = document.getElementById('eq-aberto').closest('.sup-col');
        const c = col.getBoundingClientRect();
        const r = document.getElementById('eq-responder').getBoundingClientRect();
        const altura = (id) => Math.round(document.getElementById(id).getBoundingClientRect().height);
        return { conversa: altura('eq-conversa'), gaveta: altura('eq-pastas'),
          rolagem: col.scrollHeight - col.clientHeight,
          responder: r.top >= c.top && r.bottom <= c.bottom && r.bottom <= innerHeight };`);
      assert.ok(medidas.conversa >= 200 && medidas.gaveta >= 72, nome + ' ' + JSON.stringify(medidas));
      assert.deepEqual([medidas.rolagem, medidas.responder], [0, true], nome + ' ' + JSON.stringify(medidas));
    });
  });

  it('um "Assumir" que foi, com o recarregar falhando, mostra o ticket assumido sob a nota', CASO, async () => {
    await s.clicar('#eq-lista .sup-linha[data-id="1002"]');
    await s.esperarNaPagina('o ticket 1002 esperando alguém', `document.getElementById('eq-tk-titulo').textContent
      .startsWith('#1002 ') && [...document.querySelectorAll('#eq-acoes button')].map((b) => b.textContent).join() ===
      'Assumir,Fechar o ticket'`);
    await depoisDe(s, '/moderacao/ticket/assumir', 1002, 'falhar');
    await s.clicar('#eq-acoes button.preto');
    await s.esperarNaPagina('a nota do recarregar que falhou', `(() => {
      const n = document.getElementById('eq-nota-falha'); return !!n && !n.hidden; })()`);
    await s.capturar('janela-equipe-assumir-recarga-falhou');
    assert.deepEqual(await s.executar(`return {
      linha: document.getElementById('eq-tk-linha').textContent.split(' · ').pop(),
      acoes: [...document.querySelectorAll('#eq-acoes button')].map((b) => b.textContent),
      nota: document.getElementById('eq-nota-falha').textContent };`),
    { linha: 'com Elisa', acoes: ['Devolver para a fila', 'Fechar o ticket'],
      nota: 'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.' });
  });
});
