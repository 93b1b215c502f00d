'use strict';
// Where the address notices go in the real window: at its smallest size two of them, from real
// clicks on the site's links with no browser, keep off the friends list's rows and buttons and
// off each other when the conversation pane is empty; one keeps off the texture panel's drop
// zone, a control that is no button, at both sizes and with the packs scrolled to their end.
const { describe, it, before, after } = require('node:test');

const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const v = require('./vista.js');
const { png } = require('../pagina/png.js');
const { zip } = require('../pagina/zip.js');

const SITE = 'https://' + require('../rede-falsa/hosts.js').SITE;
const NAO_ABRIU = 'Não consegui abrir o site no navegador. Digite este endereço nele: ';

// The texts of the shown controls under `alvos` that a fixed notice covers, and whether the
// notices on screen overlap one another.
const LEITURA = `const fixos = [...document.querySelectorAll('.aviso-fixo')].map((d) => d.getBoundingClientRect());
  const cobre = (a, o) => a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
  const cobertos = [...document.querySelectorAll(arguments[0])].filter((e) => !e.closest('.aviso-flutuante'))
    .filter((e) => { const r = e.getBoundingClientRect();
      return r.width > 0 && r.bottom > 0 && r.top < innerHeight && fixos.some((f) => cobre(f, r)); })
    .map((e) => e.textContent.trim());
  const todos = [...document.querySelectorAll('.aviso-flutuante')].map((d) => d.getBoundingClientRect());
  const juntos = todos.some((a, i) => todos.some((o, j) => i !== j && cobre(a, o)));
  return { cobertos, juntos, quantos: fixos.length };`;

describe('avisos pela janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao) => { s = sessao; });

  it('a 1000 x 680 dois endereços a digitar ficam fora das linhas da lista de amigos', CASO, async () => {
    try {
      await s.pedir('POST', '/window/rect', { width: 1000, height: 680 });
      await s.esperarNaPagina('a janela em 1000 x 680', 'innerWidth === 1000 && innerHeight === 680');
      await s.esperarNaPagina('as notícias', `document.querySelectorAll('#lista-nov .nov-linha').length > 0`);
      const linha = await s.executar('return QUORVEL_APP.estado.novidades[0].url;');
      await v.avisoDe(s, () => s.clicar('#ver-todas-nov'), NAO_ABRIU + SITE + '/comunidade/anuncios');
      await v.avisoDe(s, () => s.clicar('#lista-nov .nov-linha'), NAO_ABRIU + linha);
      await s.clicar('#trilho .tr-item[data-aba="amigos"]');
      await s.esperarNaPagina('a lista de amigos', `!!document.querySelector('#am-lista .am-amigo')`);
      const alvos = '#am-lista .am-linha, #v-app button, #v-app input';
      let lido = null;
      try {
        const leitura = LEITURA.replace('arguments[0]', 'alvos');
        await s.esperarNaPagina('os avisos longe das linhas',
          `((alvos) => { ${leitura} })(${JSON.stringify(alvos)}).cobertos.length === 0`);
      } finally {
        lido = await s.executar(LEITURA, alvos);
        await s.capturar('janela-avisos-amigos-1000x680');
      }
      assert.deepEqual(lido, { cobertos: [], juntos: false, quantos: 2 });
    } finally {
      await s.pedir('POST', '/window/rect', { width: 1140, height: 740 });
    }
  });

  it('o endereço a digitar fica fora da área de soltar pacotes, com a grade rolada até o fim', CASO, async () => {
    const pasta = path.join(s.raiz, 'texturepacks');
    fs.mkdirSync(pasta, { recursive: true });
    for (let i = 1; i <= 14; i++) {
      fs.writeFileSync(path.join(pasta, `Pacote ${String(i).padStart(2, '0')}.zip`), zip([['pack.txt', 'P\n'],
        ['pack.png', png(16, 16)], ['textures/blocks/stone.png', png(16, 16)]]));
    }
    await s.executar(`for (const b of document.querySelectorAll('.aviso-fixo .aviso-fechar')) b.click();
      QUORVEL_APP.trocarAba('jogar');`);
    await v.avisoDe(s, () => s.clicar('#ver-todas-nov'), NAO_ABRIU + SITE + '/comunidade/anuncios');
    await v.abrirModulo(s, 'texturas');
    await s.esperarNaPagina('os 14 pacotes e o padrão',
      `document.querySelectorAll('#grade-texturas .cartao-textura').length === 15`);
    // The panel's buttons and its drop zone, a control that is no button.
    const cobertos = v.cobertos('.aviso-fixo', '[data-mod="texturas"] button, #soltar-textura');
    await v.emCadaTamanho(s, async (nome) => {
      // The default size with the packs scrolled to their end, the smallest one from their start.
      const fim = nome === 'padrao';
      await s.executar(`const g = document.getElementById('grade-texturas'); g.scrollTop = arguments[0] ?
        g.scrollHeight : 0;`, fim);
      await s.esperarNaPagina('a grade rolada', `(() => { const g = document.getElementById('grade-texturas');
        return g.scrollHeight > g.clientHeight && (${fim} ? g.scrollTop + g.clientHeight >= g.scrollHeight - 1
          : g.scrollTop === 0); })()`);
      let lido;
      try {
        await s.esperarNaPagina(`o aviso fora dos controles (${nome})`, `${cobertos}.length === 0`, 10000);
      } finally {
        lido = await s.executar(`return ${cobertos};`);
        await s.capturar(`janela-aviso-texturas-${nome}`);
      }
      assert.deepEqual(lido, [], nome);
      const dentro = await s.executar(`const a = document.querySelector('.aviso-fixo').getBoundingClientRect();
        return a.top >= 0 && a.left >= 0 && a.bottom <= innerHeight && a.right <= innerWidth;`);
      assert.ok(dentro, nome);
    });
    await s.executar(`for (const b of document.querySelectorAll('.aviso-fixo .aviso-fechar')) b.click();`);
  });
});
