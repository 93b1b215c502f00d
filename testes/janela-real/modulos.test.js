'use strict';
// The Modules screen and JOGAR in the real window, with real clicks and keys: macro rows the
// player is still writing stay through reloads, the HUD preview's sample texts keep apart at
// the default and the smallest window size, a launch without the client's jar says so and
// keeps the rail's head drawn, a pack's "Confirmar?" lapses and a double click arms no other
// pack, the auto-click interval reaches the file only whole and a save landing while it is
// typed leaves it, and one Escape closes only what lies on top.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const v = require('./vista.js');
const { png } = require('../pagina/png.js');
const { zip } = require('../pagina/zip.js');

const LINHAS = `return [...document.querySelectorAll('#lista-comandos .cmd-linha')]
  .map((l) => l.querySelector('select').value + ' ' + l.querySelector('input').value);`;

// Real presses of the mouse at (x, y) of the viewport, one after another (2 for a double click).
async function pressionar(s, [x, y], vezes = 1) {
  const clique = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
  const acoes = [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }];
  for (let i = 0; i < vezes; i++) acoes.push(...clique);
  await s.pedir('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
    actions: acoes }] });
  await s.pedir('DELETE', '/actions');
}
const SITE = 'https://' + require('../rede-falsa/hosts.js').SITE;
const NAO_ABRIU = 'Não consegui abrir o site no navegador. Digite este endereço nele: ';

const meioDe = (s, css) => s.executar(`const r = document.querySelector(arguments[0]).getBoundingClientRect();
  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`, css);

describe('módulos na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao) => { s = sessao; });

  // Into the interval field as a player goes: a click, its text selected, then the keys.
  async function escolherIntervalo() {
    await s.clicar('#ac-intervalo');
    await s.teclas('\uE009', 'a');
  }

  // A reload redraws the HUD list: an old row marked before it is gone once the reply is drawn.
  async function recarregarCom(oQue, acao) {
    await s.executar(`document.querySelector('#lista-macros .mod-linha').__antes = true;`);
    await acao();
    await s.esperarNaPagina(`a recarga por ${oQue}`, `!document.querySelector('#lista-macros .mod-linha').__antes`);
  }

  it('macros ainda sendo escritos ficam quando a janela volta ao foco e quando a aba aparece', CASO, async () => {
    await v.abrirModulo(s, 'comandos');
    const campo = (i) => `#lista-comandos .cmd-linha:nth-child(${i}) input`;
    for (const [i, comando] of ['/home', '/', 'spawn'].entries()) {
      await s.clicar('#bt-novo-macro');
      await s.digitar(campo(i + 1), comando);
    }
    const esperadas = ['F5 /home', 'F6 /', 'F7 spawn'];
    assert.deepEqual(await s.executar(LINHAS), esperadas);

    // Back to the window while typing in the third row: the rows, the focus and the caret stay.
    await s.clicar(campo(3));
    await s.teclas('\uE010');
    await recarregarCom('foco', () => s.executar(`window.dispatchEvent(new Event('focus'));`));
    await s.teclas('x');
    assert.deepEqual(await s.executar(LINHAS), ['F5 /home', 'F6 /', 'F7 spawnx'], 'depois do foco');

    // Another tab and back through the rail.
    await s.clicar('#trilho .tr-item[data-aba="jogar"]');
    await recarregarCom('aba', () => s.clicar('#trilho .tr-item[data-aba="modulos"]'));
    await s.capturar('janela-macros-incompletos');
    assert.deepEqual(await s.executar(LINHAS), ['F5 /home', 'F6 /', 'F7 spawnx'], 'depois da aba');

    // Deleted, they are gone; the complete one was saved all along.
    for (let i = 0; i < 3; i++) await s.clicar(`#lista-comandos .cmd-linha:last-child .cmd-apagar`);
    assert.equal(await s.executar(`return document.getElementById('lista-comandos').textContent;`),
      'Nenhum macro ainda. Clique em “Novo macro”.');
  });

  // The client was installed once (its class-path list is there) and its jar is gone. Each step
  // draws the rail again: the skin's head on it is drawn again too.
  it('JOGAR sem o cliente.jar diz o que sumiu e oferece conferir o cliente de novo', CASO, async () => {
    fs.writeFileSync(path.join(s.raiz, 'bibliotecas.txt'), 'lwjgl.jar\n');
    await s.executar(`QUORVEL_APP.trocarAba('jogar'); Object.assign(QUORVEL_APP.estado, { alerta: false });
      QUORVEL_APP.abrirAplicativo();`);
    const rotulo = `document.querySelector('#btn-jogar .btn-jogar-rot').textContent`;
    await s.esperarNaPagina('o JOGAR livre', `${rotulo} === 'JOGAR' && !document.getElementById('btn-jogar').disabled`);
    const cabecaDesenhada = (depois) => s.esperarNaPagina(`a cabeça do trilho desenhada ${depois}`, `(() => {
      const c = document.getElementById('tr-cabeca');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      return !c.__antes && d.some((x, i) => i % 4 === 3 && x > 0); })()`);
    // Another tab shown draws the heads.
    await s.clicar('#trilho .tr-item[data-aba="modulos"]');
    await s.clicar('#trilho .tr-item[data-aba="jogar"]');
    await cabecaDesenhada('antes do JOGAR');
    await s.executar(`document.getElementById('tr-cabeca').__antes = true;`);
    await v.avisoDe(s, () => s.clicar('#btn-jogar'),
      'Sumiu um arquivo do cliente instalado (cliente.jar). Clique em REPARAR para conferir o cliente de novo.');
    await s.capturar('janela-jogar-cliente-sumiu');
    const tela = await s.executar(`return [document.querySelector('#trilho .tr-cliente b').textContent, ${rotulo}];`);
    assert.deepEqual(tela, ['Verificação pendente', 'REPARAR']);
    await cabecaDesenhada('depois do JOGAR');

    // REPARAR checks the client again (no vendor host here: it fails at once) and redraws the rail.
    await s.executar(`document.getElementById('tr-cabeca').__antes = true;`);
    await s.clicar('#btn-jogar');
    await s.esperarNaPagina('o REPARAR de volta', `${rotulo} === 'REPARAR' && !document.getElementById('btn-jogar')
      .disabled && !document.getElementById('tr-cabeca').__antes`);
    await cabecaDesenhada('depois do REPARAR');
    await s.capturar('janela-reparar-cabeca');
  });

  // Every sample text on: none runs into another or out of the preview screen.
  it('os textos da prévia do HUD não se sobrepõem no tamanho padrão e no menor', CASO, async () => {
    const medir = `const t = document.getElementById('tela-jogo').getBoundingClientRect();
      const cs = [...document.querySelectorAll('#tela-jogo .hud-txt')]
        .map((e) => [e.textContent, e.getBoundingClientRect()]);
      const juntos = [];
      for (const [i, [a, r]] of cs.entries()) for (const [b, q] of cs.slice(i + 1))
        if (r.left < q.right && q.left < r.right && r.top < q.bottom && q.top < r.bottom) juntos.push(a + ' / ' + b);
      const fora = cs.filter(([, r]) => r.left < t.left || r.right > t.right || r.top < t.top || r.bottom > t.bottom)
        .map(([a]) => a);
      return { textos: cs.length, juntos, fora, largura: Math.round(t.width) };`;
    await v.abrirModulo(s, 'macros');
    const desligados = await s.executar(`return [...document.querySelectorAll('#lista-macros .mod-linha:not(.ligado)')]
      .filter((l) => QUORVEL_MACROS.lista.find((m) => m.id === l.dataset.id).hud).map((l) => l.dataset.id);`);
    const alternar = async () => {
      for (const id of desligados) await s.clicar(`#lista-macros .mod-linha[data-id="${id}"] .chave`);
    };
    await alternar();
    try {
      await v.emCadaTamanho(s, async (nome) => {
        await s.capturar(`janela-previa-hud-${nome}`);
        const m = await s.executar(medir);
        assert.deepEqual({ textos: m.textos, juntos: m.juntos, fora: m.fora }, { textos: 10, juntos: [], fora: [] },
          `${nome}, prévia de ${m.largura} px`);
      });
    } finally {
      await alternar();
    }
  });
  // Two packs side by side after the default one; a click's detail is kept for the check below.
  it('o "Confirmar?" de um pacote vence, e o clique duplo não arma o pacote que chegou no lugar', CASO,
      async () => {
    const pasta = path.join(s.raiz, 'texturepacks');
    fs.mkdirSync(pasta, { recursive: true });
    for (const n of ['A', 'B']) {
      fs.writeFileSync(path.join(pasta, n + '.zip'), zip([['pack.txt', n + '\n'], ['pack.png', png(16, 16)],
        ['textures/blocks/stone.png', png(16, 16)]]));
    }
    await v.abrirModulo(s, 'texturas');
    const botao = (n) => `#grade-texturas .cartao-textura[data-arquivo="${n}.zip"] button.apagar`;
    const rotulo = (n) => s.executar(`const b = document.querySelector(arguments[0]); return b && b.textContent;`,
        botao(n));
    await s.esperarNaPagina('os dois pacotes', `!!document.querySelector('${botao('B')}')`);
    const ondeA = await meioDe(s, botao('A'));

    // A real double click arms only; the confirmation lapses by itself, and a click then arms again.
    await pressionar(s, ondeA, 2);
    assert.equal(await rotulo('A'), 'Confirmar?');
    await s.capturar('janela-texturas-confirmar');
    await s.esperarNaPagina('o "Confirmar?" vencer',
        `document.querySelector('${botao('A')}').textContent === 'Apagar'`);
    await pressionar(s, ondeA);
    assert.equal(await rotulo('A'), 'Confirmar?');
    assert.deepEqual(fs.readdirSync(pasta).sort(), ['A.zip', 'B.zip']);

    // Armed a moment ago: the press that deletes A, then the second press of the double click on
    // the same spot, where B now is.
    await s.executar(`window.__armadoEm = Date.now();`);
    await s.esperarNaPagina('o "Confirmar?" pronto', `Date.now() - window.__armadoEm > 600`);
    await s.executar(`window.__detalhes = [];
      document.addEventListener('click', (e) => window.__detalhes.push(e.detail), true);`);
    await pressionar(s, ondeA);
    await s.esperarNaPagina('o A apagado', `!document.querySelector('${botao('A')}')`);
    assert.deepEqual(await meioDe(s, botao('B')), ondeA);
    await pressionar(s, ondeA);
    assert.deepEqual(await s.executar('return window.__detalhes;'), [1, 2]);
    assert.equal(await rotulo('B'), 'Apagar');
    assert.deepEqual(fs.readdirSync(pasta).sort(), ['B.zip']);
    await s.capturar('janela-texturas-depois-do-duplo');
  });

  // Typed as a player types, a key at a time: the file holds only what the field held when left.
  it('o intervalo do auto click só vai inteiro, quando o campo é deixado', CASO, async () => {
    await v.abrirModulo(s, 'comandos');
    const arquivo = path.join(s.raiz, 'quorvel', 'config.properties');
    const intervalo = () => (/^autoclick\.intervalo=(.*)$/m.exec(fs.readFileSync(arquivo, 'utf8')) || [])[1];
    await s.esperarNaPagina('as configurações lidas', `document.getElementById('ac-intervalo').value !== ''`);
    const antes = await s.executar(`return document.getElementById('ac-intervalo').value;`);
    await escolherIntervalo();
    const ler = () => s.executar(`return [document.getElementById('ac-intervalo').value,
      document.getElementById('ac-por-segundo').textContent];`);
    const gravados = [];
    for (const tecla of ['1', '5', '0', '\uE003', '\uE003', '\uE003']) {
      await s.teclas(tecla);
      // Longer than the page's pause before a save.
      await s.executar(`window.__passo = Date.now();`);
      await s.esperarNaPagina('a pausa depois da tecla', `Date.now() - window.__passo > 450`);
      gravados.push(intervalo());
    }
    await s.clicar('#bloco-autoclick .bl-txt');
    assert.deepEqual((await ler())[0], antes);
    await escolherIntervalo();
    await s.teclar('150');
    await s.clicar('#bloco-autoclick .bl-txt');
    await v.esperar('o 150 no arquivo', () => intervalo() === '150');
    assert.deepEqual(gravados.filter((g) => g !== antes), []);
    assert.deepEqual(await ler(), ['150', '6,7 por segundo']);
    await s.capturar('janela-intervalo-150');
  });

  // The macro's save goes out only after the player is typing in the interval field, however
  // long the clicks and keys took: the page's pause before a save is held until then.
  it('o salvar de um macro que chega no meio da digitação do intervalo deixa o campo como está', CASO, async () => {
    await v.abrirModulo(s, 'comandos');
    const arquivo = path.join(s.raiz, 'quorvel', 'config.properties');
    const noArquivo = (linha) => fs.readFileSync(arquivo, 'utf8').split('\n').includes(linha);
    const campo = `document.getElementById('ac-intervalo')`;
    await escolherIntervalo();
    await s.teclar('3');
    await s.clicar('#bloco-autoclick .bl-txt');
    await v.esperar('o 3 no arquivo', () => noArquivo('autoclick.intervalo=3'));

    await s.executar(`const marcar = window.setTimeout, desmarcar = window.clearTimeout, presos = new Map();
      window.setTimeout = (f, ms, ...a) => { if (ms !== 300) return marcar(f, ms, ...a);
        const id = marcar(() => {}, 2147483647); presos.set(id, f); return id; };
      window.clearTimeout = (id) => { presos.delete(id); desmarcar(id); };
      window.__soltarSalvar = () => { window.setTimeout = marcar; window.clearTimeout = desmarcar;
        const fs = [...presos.values()];
        for (const id of presos.keys()) desmarcar(id);
        presos.clear();
        for (const f of fs) f();
        return fs.length; };`);
    let soltos;
    try {
      await s.clicar('#bt-novo-macro');
      await s.teclar('warp');
      await escolherIntervalo();
      await s.teclar('4');
    } finally {
      // The count is written again once the save's answer was taken.
      soltos = await s.executar(`document.getElementById('conta-comandos').textContent = '';
        return window.__soltarSalvar();`);
    }
    assert.equal(soltos, 1);
    await s.esperarNaPagina('a resposta do salvar', `document.getElementById('conta-comandos').textContent !== ''`);
    assert.ok(noArquivo('macro.1.comando=/warp') && noArquivo('autoclick.intervalo=3'), 'o macro salvo');
    assert.equal(await s.executar(`return ${campo}.value;`), '4');
    await s.teclar('00');
    await s.teclas('\uE004');
    await v.esperar('o 400 no arquivo', () => noArquivo('autoclick.intervalo=400'));
    assert.deepEqual(await s.executar(`return [${campo}.value,
      document.getElementById('ac-por-segundo').textContent];`), ['400', '2,5 por segundo']);
    await s.capturar('janela-intervalo-durante-salvar');
    await s.clicar('#lista-comandos .cmd-linha:last-child .cmd-apagar');
  });
  // This launcher has no browser: a site link leaves the address to type, a fixed notice that
  // Escape closes too. Each Escape here closes only what lies on top.
  it('um Escape fecha só o que está por cima, não o endereço a digitar', CASO, async () => {
    const prints = path.join(s.raiz, 'screenshots');
    fs.mkdirSync(prints, { recursive: true });
    fs.writeFileSync(path.join(prints, '2024-01-01_000.png'), png(320, 180, { cor: [30, 90, 160] }));
    await s.executar(`QUORVEL_APP.trocarAba('jogar');`);
    const endereco = NAO_ABRIU + SITE + '/comunidade/anuncios';
    await v.avisoDe(s, () => s.clicar('#ver-todas-nov'), endereco);
    const avisoFica = `[...document.querySelectorAll('.aviso-fixo')].map((a) => a.textContent).join() ===
      ${JSON.stringify(endereco)}`;
    const escape = async (oQue, fechou) => {
      await s.teclas('\uE00C');
      await s.esperarNaPagina(oQue, fechou);
      assert.ok(await s.executar(`return ${avisoFica};`), `o endereço depois de ${oQue}`);
    };

    // The screenshot zoom.
    await v.abrirModulo(s, 'prints');
    await s.clicar('#grade-prints .miniatura-print');
    await s.clicar('#print-grande');
    await s.esperarNaPagina('o print ampliado', `!!document.getElementById('lupa-print')`);
    await escape('a lupa fechada', `!document.getElementById('lupa-print')`);

    // The report dialog, and a picture over it.
    await s.executar(`QUORVEL_APP.trocarAba('amigos');`);
    await v.esperar('um clique na linha do Caio', () => s.clicar('.am-amigo[data-nick="Caio"]').then(() => true));
    await s.esperarNaPagina('a conversa com o Caio', `document.querySelector('#am-chat-topo .am-nick')?.textContent ===
      'Caio'`);
    const denuncia = `!document.getElementById('jan-denuncia').hidden`;
    await s.clicar('#am-chat-topo .am-acoes button:last-child');
    await s.esperarNaPagina('a denúncia aberta', denuncia);
    await s.capturar('janela-denuncia-sobre-o-endereco');
    await escape('a denúncia fechada', `!(${denuncia})`);
    await s.clicar('#am-chat-topo .am-acoes button:last-child');
    await s.esperarNaPagina('a denúncia aberta de novo', denuncia);
    await s.executarAsync(`const c = document.createElement('canvas');
      c.width = 32; c.height = 32;
      const blob = await new Promise((ok) => c.toBlob(ok, 'image/png'));
      QUORVEL_APP.suporte.abrirFoto(URL.createObjectURL(blob));`);
    await s.esperarNaPagina('a foto aberta', `!document.getElementById('foto-vidro').hidden`);
    await escape('a foto fechada', `document.getElementById('foto-vidro').hidden && ${denuncia}`);
    await escape('a denúncia fechada sob a foto', `!(${denuncia})`);
    await s.teclas('\uE00C');
    await s.esperarNaPagina('o endereço fechado pelo último Escape', `!document.querySelector('.aviso-fixo')`);
  });
});
