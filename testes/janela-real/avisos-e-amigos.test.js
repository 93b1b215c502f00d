'use strict';
// Notices, site links and the friends tab in the real window, with real clicks and keys: a
// double click some 150 ms apart reaches the browser once; with no browser the address to type
// stays beside later notices until Escape, follows the cart and moves off the friends list's
// controls; the rail's player menu takes one Escape for itself; each conversation keeps its own
// draft; the conversation left open shows on return what came while hidden; a send failing on
// another tab is told there; at the smallest window the friends list and the chat header are
// drawn whole.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const v = require('./vista.js');
const { pedirControle } = require('../rede-falsa/controle.js');

const SITE = 'https://' + require('../rede-falsa/hosts.js').SITE;
const NAO_ABRIU = 'Não consegui abrir o site no navegador. Digite este endereço nele: ';

// Two real presses of the mouse on the middle of `css`, `pausa` ms apart, as a player's double click.
async function cliqueDuplo(s, css, pausa) {
  const [x, y] = await s.executar(`const e = document.querySelector(arguments[0]);
    e.scrollIntoView({ block: 'nearest' });
    const r = e.getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, css);
  const clique = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
  const acoes = [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }, ...clique,
    { type: 'pause', duration: pausa }, ...clique];
  const mouse = { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: acoes };
  await s.pedir('POST', '/actions', { actions: [mouse] });
  await s.pedir('DELETE', '/actions');
}

const { cobertos } = v;

describe('avisos, links e amigos pela janela real', () => {
  describe('com um navegador', () => {
    let s;
    v.launcherDoBloco({ before, after }, { opcoes: { navegador: true }, entrar: true, inicio: INICIO, fim: CASO },
      (sessao) => { s = sessao; });

    // A real double click on `duplo`, then one click on `cerca`: once the fence's address is
    // in, the first had its chance to arrive twice, and it came once.
    async function umaVez(duplo, enderecoDuplo, cerca, enderecoCerca, pausa) {
      const vezes = (a, e) => a.filter((x) => x === e).length;
      await v.esperarLivre(s, enderecoDuplo, enderecoCerca);
      const antes = s.abertos();
      await cliqueDuplo(s, duplo, pausa);
      await s.clicar(cerca);
      const abertos = await v.esperar(`${enderecoDuplo} e ${enderecoCerca} no navegador`, () => {
        const a = s.abertos();
        const novos = (e) => vezes(a, e) > vezes(antes, e);
        return novos(enderecoDuplo) && novos(enderecoCerca) && a;
      });
      assert.equal(vezes(abertos, enderecoDuplo), vezes(antes, enderecoDuplo) + 1,
        `${duplo} com ${pausa} ms: ${JSON.stringify(abertos)}`);
      assert.equal(abertos.length, antes.length + 2, JSON.stringify(abertos));
    }

    // "Ver todas", a news row, the banner and "Editar no site".
    it('um clique duplo de verdade num link do site abre o endereço uma vez', CASO, async () => {
      await s.esperarNaPagina('as notícias', `document.querySelectorAll('#lista-nov .nov-linha').length > 0 &&
        document.getElementById('banner-nov').classList.contains('com-foto')`);
      const [linha, banner] = await s.executar(`return [QUORVEL_APP.estado.novidades[0].url,
        document.getElementById('banner-nov').dataset.url];`);
      const todas = SITE + '/comunidade/anuncios';
      await umaVez('#ver-todas-nov', todas, '#lista-nov .nov-linha', linha, 150);
      // The banner shows a news item too: the fence is always "Ver todas".
      await umaVez('#lista-nov .nov-linha', linha, '#ver-todas-nov', todas, 150);
      await umaVez('#banner-nov', banner, '#ver-todas-nov', todas, 350);
      await s.executar(`QUORVEL_APP.trocarAba('conta');`);
      const [perfil, seguranca] = [SITE + '/painel/perfil', SITE + '/painel/seguranca'];
      await umaVez('#bt-editar-perfil', perfil, '#bt-conta-seguranca', seguranca, 150);
    });
  });

  describe('sem navegador', () => {
    let s, rede;
    v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao, daRede) => {
      s = sessao;
      rede = daRede;
    });

    it('o endereço a digitar fica ao lado do aviso seguinte até o Escape', CASO, async () => {
      await s.executar(`QUORVEL_APP.trocarAba('loja');`);
      await s.esperarNaPagina('o catálogo da loja', `QUORVEL_LOJA.temCatalogo()`);
      await s.clicar('.loja-cat-cartao[data-categoria="vips"]');
      await s.clicar('.loja-pacote button[data-acao="adicionar"]');
      await s.esperarNaPagina('1 no carrinho', `QUORVEL_CARRINHO.contagem() === 1`);
      await s.clicar('#carrinho-pilula');
      await v.avisoDe(s, () => s.clicar('#carrinho-finalizar'), NAO_ABRIU + SITE + '/loja?carrinho=vip_ametista.1');
      // The address follows the cart: one more of the plan is told with its own address.
      const endereco = NAO_ABRIU + SITE + '/loja?carrinho=vip_ametista.2';
      const foi = '“VIP Ametista” foi para o carrinho.';
      const avisos = await v.avisoDe(s, () => s.clicar('.loja-pacote button[data-acao="adicionar"]'), foi);
      assert.deepEqual(avisos, [endereco, foi]);
      const naTela = `return [...document.querySelectorAll('.aviso-flutuante')].map((a) => a.textContent);`;
      assert.deepEqual(await s.executar(naTela), [endereco, foi]);
      assert.deepEqual(await s.executar(`return ${cobertos('.aviso-fixo', '.aviso-flutuante')};`), []);
      await s.capturar('janela-aviso-fixo-ao-lado');
      // The ordinary notice goes on its own time; the address stays until Escape.
      await s.esperarNaPagina('o aviso comum saindo', `document.querySelectorAll('.aviso-flutuante').length === 1`);
      assert.deepEqual(await s.executar(naTela), [endereco]);

      // The rail's player menu over it: Escape closes the menu only, and a press outside the menu
      // closes it too.
      const menuAberto = `return !document.getElementById('tr-painel').hidden;`;
      await s.clicar('#tr-cartao');
      assert.equal(await s.executar(menuAberto), true);
      await s.capturar('janela-menu-do-jogador');
      await s.teclas('\uE00C');
      await s.esperarNaPagina('o menu fechado pelo Escape', `document.getElementById('tr-painel').hidden`);
      assert.deepEqual(await s.executar(naTela), [endereco]);
      assert.equal(await s.executar(`return document.getElementById('tr-cartao').getAttribute('aria-expanded');`),
        'false');
      await s.clicar('#tr-cartao');
      assert.equal(await s.executar(menuAberto), true);
      await s.clicar('#loja-titulo');
      await s.esperarNaPagina('o menu fechado pelo clique fora', `document.getElementById('tr-painel').hidden`);
      assert.deepEqual(await s.executar(naTela), [endereco]);
      await s.teclas('\uE00C');
      await s.esperarNaPagina('o aviso fechado pelo Escape', `!document.querySelector('.aviso-flutuante')`);
    });

    it('o endereço a digitar sai de baixo da lista de amigos', CASO, async () => {
      await s.executar(`QUORVEL_APP.trocarAba('jogar');`);
      await v.avisoDe(s, () => s.clicar('#ver-todas-nov'), NAO_ABRIU + SITE + '/comunidade/anuncios');
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      await s.esperarNaPagina('a lista de amigos', `!!document.querySelector('#am-lista .am-bloq button')`);
      // "Desbloquear" at the list's end, scrolled to: the notice moves off it.
      await s.executar(`document.querySelector('#am-lista .am-bloq button').scrollIntoView({ block: 'end' });`);
      try {
        await s.esperarNaPagina('o aviso longe dos controles',
          `${cobertos('.aviso-fixo', 'a, button, input, textarea')}.length === 0`);
      } catch (e) {
        const cobre = await s.executar(`return ${cobertos('.aviso-fixo', 'a, button, input, textarea')};`);
        throw new Error(`${e.message}; cobre ${JSON.stringify(cobre)}`);
      } finally {
        await s.capturar('janela-aviso-fixo-nos-amigos');
        await s.clicar('.aviso-fixo .aviso-fechar');
      }
    });

    it('cada conversa guarda o seu rascunho, digitado de verdade', CASO, async () => {
      await s.executar(`QUORVEL_APP.trocarAba('amigos');`);
      const abrirCom = async (nick) => {
        // The list is redrawn whenever the poll reports a change: a row found just before is gone.
        const linha = `.am-amigo[data-nick="${nick}"]`;
        await v.esperar(`um clique na linha de ${nick}`, () => s.clicar(linha).then(() => true));
        await s.esperarNaPagina(`a conversa com ${nick}`,
          `document.querySelector('#am-chat-topo .am-nick')?.textContent === '${nick}' &&
            !!document.querySelector('.am-bolha, .am-oi')`);
      };
      const caixa = () => s.executar(`return document.getElementById('am-texto').value;`);
      await abrirCom('Caio');
      await s.digitar('#am-texto', 'mensagem para o Caio');
      await abrirCom('Duda');
      assert.equal(await caixa(), '');
      await s.digitar('#am-texto', 'oi Duda');
      await abrirCom('Caio');
      assert.equal(await caixa(), 'mensagem para o Caio');
      await s.capturar('janela-amigos-rascunho');

      // A send that fails keeps the text with Caio and names him; Enter sends it to him.
      await pedirControle(rede.estado, 'falha',
        { caminho: '/amigos/enviar', status: 500, corpo: { ok: false, erro: 'erro_interno' }, vezes: 1 });
      await s.clicar('#am-texto');
      await s.teclas('\uE007');
      await s.esperarNaPagina('o aviso da mensagem do Caio', `document.getElementById('am-aviso').textContent ===
        'A mensagem para Caio não foi enviada. Algo deu errado. Tente de novo.'`);
      assert.equal(await caixa(), 'mensagem para o Caio');
      await s.teclas('\uE007');
      await s.esperarNaPagina('a mensagem para o Caio',
        `[...document.querySelectorAll('.am-bolha.minha .am-bolha-texto')]
          .some((e) => e.textContent === 'mensagem para o Caio')`);
      assert.equal(await caixa(), '');
      await abrirCom('Duda');
      assert.equal(await caixa(), 'oi Duda');
      assert.equal(await s.executar(`return document.querySelectorAll('.am-bolha.minha').length;`), 0);
    });

    // A message to Caio sent from elsewhere (the site) while the player is on Jogar.
    it('a conversa deixada aberta mostra, ao voltar, o que chegou com a aba escondida', CASO, async () => {
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      await v.esperar('um clique na linha do Caio', () => s.clicar('.am-amigo[data-nick="Caio"]').then(() => true));
      await s.esperarNaPagina('a conversa com o Caio', `document.querySelector('#am-chat-topo .am-nick')
        ?.textContent === 'Caio' && !!document.querySelector('.am-bolha, .am-oi')`);
      await s.clicar('#trilho .tr-item[data-aba="jogar"]');
      const texto = 'mandei pelo site';
      await s.executarAsync(`await QUORVEL_APP.chamar('amigos', { metodo: 'POST', caminho: '/amigos/enviar',
        corpo: { nick: 'Caio', texto: arguments[0] } });`, texto);
      const naConversa = `[...document.querySelectorAll('.am-bolha-texto')].some((e) => e.textContent === '${texto}')`;
      assert.equal(await s.executar(`return ${naConversa};`), false);
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      await s.esperarNaPagina('a mensagem na conversa do Caio', naConversa);
      await s.capturar('janela-amigos-conversa-ao-voltar');
    });

    // The send is held by the page's own call until the player is on Jogar, then fails there.
    it('uma mensagem que falha com a aba de amigos escondida é dita num aviso com o nome do amigo', CASO, async () => {
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      await v.esperar('um clique na linha do Caio', () => s.clicar('.am-amigo[data-nick="Caio"]').then(() => true));
      await s.esperarNaPagina('a conversa com o Caio', `document.querySelector('#am-chat-topo .am-nick')
        ?.textContent === 'Caio' && !!document.querySelector('.am-bolha, .am-oi')`);
      await s.executar(`const chamar = QUORVEL_APP.chamar;
        window.soltarEnvio = null;
        QUORVEL_APP.amigos.montar((c, a) => (a.caminho === '/amigos/enviar'
          ? new Promise((ok) => { window.soltarEnvio = () => ok(chamar(c, a)); }) : chamar(c, a)));`);
      await s.digitar('#am-texto', 'to indo pra arena');
      await s.teclas('\uE007');
      await s.esperarNaPagina('o envio segurado', `typeof window.soltarEnvio === 'function'`);
      await s.clicar('#trilho .tr-item[data-aba="jogar"]');
      await pedirControle(rede.estado, 'falha',
        { caminho: '/amigos/enviar', status: 500, corpo: { ok: false, erro: 'sem_conexao' }, vezes: 1 });
      const texto = 'A mensagem para Caio não foi enviada. Sem conexão com o Quorvel.';
      await v.avisoDe(s, () => s.executar(`window.soltarEnvio(); QUORVEL_APP.amigos.montar(QUORVEL_APP.chamar);`),
        texto);
      assert.equal(await s.executar(`return [...document.querySelectorAll('.aviso-flutuante')]
        .filter((a) => a.textContent === arguments[0] && a.getClientRects().length).length;`, texto), 1);
      await s.capturar('janela-amigos-falha-na-outra-aba');
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      assert.equal(await s.executar(`return document.getElementById('am-texto').value;`), 'to indo pra arena');
      assert.equal(await s.executar(`return [...document.querySelectorAll('.am-bolha.minha .am-bolha-texto')]
        .some((e) => e.textContent === 'to indo pra arena');`), false);
    });

    // At the default size and the smallest, nicks, request texts and the add field's
    // placeholder are drawn whole.
    it('a lista de amigos cabe inteira no tamanho padrão e no menor', CASO, async () => {
      const dica = `const c = document.getElementById(arguments[0]), st = getComputedStyle(c);
        const g = document.createElement('canvas').getContext('2d');
        g.font = st.font;
        const dentro = c.clientWidth - parseFloat(st.paddingLeft) - parseFloat(st.paddingRight);
        return [g.measureText(c.placeholder).width, dentro];`;
      // A request sent to a nick of sixteen wide letters, and Caio's conversation open: its
      // header holds his presence and the four buttons.
      const largo = 'W'.repeat(16);
      await s.clicar('.am-sub[data-sub="amigos"]');
      await s.digitar('#am-nick', largo);
      await s.clicar('#am-form-add button[type="submit"]');
      await s.esperarNaPagina('o pedido enviado', `[...document.querySelectorAll('#am-lista .am-nick')]
        .some((e) => e.textContent === '${largo}')`);
      await v.esperar('um clique na linha do Caio', () => s.clicar('.am-amigo[data-nick="Caio"]').then(() => true));
      await s.esperarNaPagina('a conversa com o Caio', `document.querySelector('#am-chat-topo .am-presenca')
        ?.textContent === 'Jogando agora'`);
      try {
        await v.emCadaTamanho(s, async (nome) => {
          await s.clicar('.am-sub[data-sub="amigos"]');
          // The wide nick's row in sight, and no ordinary notice over the list.
          await s.executar(`[...document.querySelectorAll('#am-lista .am-nick')].find((e) => e.textContent ===
            arguments[0]).scrollIntoView({ block: 'nearest' });`, largo);
          await s.esperarNaPagina('a lista sem aviso comum', `!document.querySelector('.aviso-flutuante')`);
          await s.capturar(`janela-amigos-lista-${nome}`);
          const lista = '#am-lista .am-nick, #am-lista .am-presenca, #am-lista .am-primeira';
          assert.deepEqual(await v.textosCortados(s, lista), [], nome);
          const topo = '#am-chat-topo .am-nick, #am-chat-topo .am-presenca, #am-chat-topo .am-acao';
          assert.deepEqual(await v.textosCortados(s, topo, '#am-chat-topo'), [], nome);
          const [texto, campo] = await s.executar(dica, 'am-nick');
          assert.ok(texto <= campo, `${nome}: a dica com ${texto} px num campo de ${campo} px`);
          await s.clicar('.am-sub[data-sub="servidor"]');
          await s.esperarNaPagina('a lista do servidor', `!!document.querySelector('#am-online-lista .am-linha')`);
          await s.capturar(`janela-amigos-servidor-${nome}`);
          const servidor = '#am-online-lista .am-nick, #am-online-lista .am-presenca';
          assert.deepEqual(await v.textosCortados(s, servidor), [], nome);
        });
      } finally {
        await s.clicar('.am-sub[data-sub="amigos"]');
      }
    });
  });
});
