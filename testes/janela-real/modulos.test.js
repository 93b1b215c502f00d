'use strict';
// The Modules screen and JOGAR in the real window, with real clicks and keys: macro rows the
// player is still writing stay through reloads, the HUD preview's sample texts keep apart at
// the default and the smallest window size, and a launch without the client's jar says so.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const v = require('./vista.js');

const LINHAS = `return [...document.querySelectorAll('#lista-comandos .cmd-linha')]
  .map((l) => l.querySelector('select').value + ' ' + l.querySelector('input').value);`;

describe('módulos na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao) => { s = sessao; });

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

  // The client was installed once (its class-path list is there) and its jar is gone.
  it('JOGAR sem o cliente.jar diz o que sumiu e oferece conferir o cliente de novo', CASO, async () => {
    fs.writeFileSync(path.join(s.raiz, 'bibliotecas.txt'), 'lwjgl.jar\n');
    await s.executar(`QUORVEL_APP.trocarAba('jogar'); Object.assign(QUORVEL_APP.estado, { alerta: false });
      QUORVEL_APP.abrirAplicativo();`);
    const rotulo = `document.querySelector('#btn-jogar .btn-jogar-rot').textContent`;
    await s.esperarNaPagina('o JOGAR livre', `${rotulo} === 'JOGAR' && !document.getElementById('btn-jogar').disabled`);
    await v.avisoDe(s, () => s.clicar('#btn-jogar'),
      'Sumiu um arquivo do cliente instalado (cliente.jar). Clique em REPARAR para conferir o cliente de novo.');
    await s.capturar('janela-jogar-cliente-sumiu');
    const tela = await s.executar(`return [document.querySelector('#trilho .tr-cliente b').textContent, ${rotulo}];`);
    assert.deepEqual(tela, ['Verificação pendente', 'REPARAR']);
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
});
