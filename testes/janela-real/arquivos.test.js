'use strict';
// Files picked through a real file input reach the launcher, and images made from the
// launcher's bytes are drawn: what the web view's scheme settings decide.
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

describe('arquivos e imagens na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, {
    opcoes: {
      dados: (raiz) => {
        fs.mkdirSync(path.join(raiz, 'screenshots'));
        fs.writeFileSync(path.join(raiz, 'screenshots', '2024-07-01_10.00.00.png'),
            png(854, 480, { cor: [30, 120, 200], ruido: true }));
      },
    },
    entrar: true, inicio: INICIO, fim: CASO,
  }, (sessao) => { s = sessao; });

  // Each pick goes through the input the page's own button opens, as the file chooser fills it.
  const importacoes = [
    { nome: 'skin', painel: 'skins', entrada: '#arq-skin', arquivo: 'Minha.png',
        bytes: () => png(64, 64, { cor: [200, 60, 160] }),
      texto: 'Skin importada. Clique em “Vestir” para aplicar.',
      noDisco: (raiz) => fs.readdirSync(path.join(raiz, 'quorvel', 'skins')).some((n) => n.endsWith('.png')) },
    { nome: 'pacote', painel: 'texturas', entrada: '#arq-textura', arquivo: 'Verde.zip',
      bytes: () => zip([['pack.txt', 'Verde\n'], ['pack.png',
          png(16, 16, { cor: [30, 160, 30], faixa: [30, 160, 30] })], ['textures/blocks/stone.png', png(16, 16)]]),
      texto: '“Verde” importado.', noDisco: (raiz) => fs.existsSync(path.join(raiz, 'texturepacks', 'Verde.zip')) },
  ];
  for (const c of importacoes) {
    it(`importa ${c.nome} escolhido num campo de arquivo`, CASO, async () => {
      await v.abrirModulo(s, c.painel);
      const arquivo = path.join(s.tmp, c.arquivo);
      fs.writeFileSync(arquivo, c.bytes());
      await v.avisoDe(s, () => s.escolherArquivo(c.entrada, arquivo), c.texto);
      assert.ok(c.noDisco(s.raiz), `${c.nome} não chegou ao launcher`);
      await s.capturar(`janela-importou-${c.nome}`);
    });
  }

  it('desenha o ícone do pacote importado', CASO, async () => {
    await v.abrirModulo(s, 'texturas');
    const css = '.cartao-textura[data-arquivo="Verde.zip"] img.icone';
    const px = await s.esperarNaPagina('o ícone do pacote', `(${v.PIXELS_DE})(document.querySelector('${css}'))`);
    assert.equal(px.largura, 16);
    assert.equal(px.opacos, 256);
    assert.deepEqual(await v.corNoMeio(s, 'janela-texturas', css), [30, 160, 30]);
  });

  it('desenha a miniatura e a imagem grande do print', CASO, async () => {
    await v.abrirModulo(s, 'prints');
    const mini = await s.esperarNaPagina('a miniatura do print',
        `(${v.PIXELS_DE})(document.querySelector('#grade-prints img'))`);
    assert.deepEqual([mini.largura, mini.altura, mini.opacos], [854, 480, 854 * 480]);
    assert.ok(mini.cores > 8, 'a miniatura não tem o ruído do arquivo');
    const grande = await s.esperarNaPagina('a imagem grande',
        `(${v.PIXELS_DE})(document.getElementById('print-grande'))`);
    assert.equal(grande.largura, 854);
    // The pixels on screen, not only the element: the thumbnail's middle is the file's blue.
    const [r, g, b] = await v.corNoMeio(s, 'janela-prints', '#grade-prints img');
    assert.ok(Math.abs(r - 227) < 12 && Math.abs(g - 47) < 12 && Math.abs(b - 47) < 12, `cor na tela ${[r, g, b]}`);
  });

  it('"Copiar imagem" deixa a página viva e a imagem na área de transferência', CASO, async () => {
    await v.abrirModulo(s, 'prints');
    await s.esperarNaPagina('o botão de copiar', `!document.getElementById('btn-copiar-print').disabled`);
    const antes = v.processoWeb(s);
    await v.avisoDe(s, () => s.clicar('#btn-copiar-print'),
        'Imagem copiada. Cole no Discord ou no WhatsApp com Ctrl+V.');
    assert.equal(v.processoWeb(s), antes, 'o processo da página mudou');
    const saida = path.join(s.tmp, 'colada.png');
    const dim = await v.esperar('a imagem na área de transferência', () => {
      const r = require('node:child_process').spawnSync(process.env.QUORVEL_LER_AREA, [saida],
          { timeout: 20000, encoding: 'utf8' });
      return r.status === 0 && r.stdout.trim();
    }, 30000);
    assert.equal(dim, '854x480');
  });

  // The driver's session ends with the web process, so the window is read from the X server:
  // the page's dark first stage instead of a blank view, in a new web process.
  it('a página volta quando o processo dela termina', CASO, async () => {
    const pid = v.processoWeb(s);
    assert.ok(pid, 'sem processo da página');
    process.kill(pid, 'SIGKILL');
    await v.esperar('um novo processo da página', () => { const p = v.processoWeb(s); return p && p !== pid; });
    const arquivo = path.join(v.CAPTURAS, 'janela-depois-do-processo.png');
    fs.mkdirSync(v.CAPTURAS, { recursive: true });
    await v.esperar('a página de volta na janela', () => {
      const img = v.janelaNoX(s, arquivo);
      if (!img) return false;
      const [r, g, b] = img.px(Math.floor(img.largura / 2), Math.floor(img.altura / 4));
      return r + g + b < 120;
    });
    assert.match(fs.readFileSync(path.join(s.tmp, 'driver.txt'), 'utf8'),
        /o processo da página da janela principal falhou; recarregando a página/);
  });
});
