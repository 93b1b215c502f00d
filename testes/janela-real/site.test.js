'use strict';
// Links to the site in the real window, on the fake network's site: with a stand-in browser
// the sign-in links, a news row, the banner, the account page and the cart reach it (and the
// cart empties), a double click once; with no browser the cart stays and the notice gives the
// address to type, clear of its link, until closed, for the mouse to select and copy.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const v = require('./vista.js');

const SITE = 'https://' + require('../rede-falsa/hosts.js').SITE;
const CARRINHO = SITE + '/loja?carrinho=vip_ametista.2,creditos_500.1';
const NAO_ABRIU = 'Não consegui abrir o site no navegador. Digite este endereço nele: ';

// Two of the highlighted plan and the first credits pack, through the store's own buttons;
// then the cart's panel is open.
async function encherCarrinho(s) {
  await s.executar(`QUORVEL_APP.trocarAba('loja');`);
  await s.esperarNaPagina('o catálogo da loja', `QUORVEL_LOJA.temCatalogo()`);
  await s.clicar('.loja-cat-cartao[data-categoria="vips"]');
  for (let n = 1; n <= 2; n++) {
    await s.clicar('.loja-pacote button[data-acao="adicionar"]');
    await s.esperarNaPagina(`${n} no carrinho`, `QUORVEL_CARRINHO.contagem() === ${n}`);
  }
  await s.clicar('#loja-voltar');
  await s.clicar('.loja-cat-cartao[data-categoria="creditos"]');
  await s.clicar('.loja-item button[data-acao="adicionar"]');
  await s.esperarNaPagina('3 no carrinho', `QUORVEL_CARRINHO.contagem() === 3`);
  await s.clicar('#carrinho-pilula');
  await s.esperarNaPagina('o painel do carrinho', `!document.getElementById('carrinho-painel').hidden`);
}

const doCarrinho = (s) => s.executar(`return QUORVEL_CARRINHO.itens.map((i) => [i.codigo, i.qtd]);`);

describe('o site pela janela real', () => {
  let rede;
  before(async () => {
    rede = await v.iniciarRede(fs.mkdtempSync('/tmp/rede-janela-'));
  }, INICIO);
  after(() => {
    if (rede) v.terminar(rede.processo);
  }, CASO);

  describe('com um navegador', () => {
    let s;
    before(async () => { s = await v.abrirLauncher(rede, { navegador: true }); }, INICIO);
    after(async () => { if (s) await s.fechar(); }, CASO);

    // The browser gets `endereco` once more, and nothing else, after `acao`; one click at a
    // time tells which one sent it.
    async function chega(acao, endereco) {
      const vezes = (a) => a.filter((x) => x === endereco).length;
      // A click just after the same address opened is a double click's second: ignored.
      await v.esperarLivre(s, endereco);
      const antes = s.abertos();
      await acao();
      const abertos = await v.esperar(`o navegador receber ${endereco}`, () => {
        const a = s.abertos();
        return a.length > antes.length && a;
      });
      assert.equal(abertos.length, antes.length + 1, JSON.stringify(abertos));
      assert.equal(vezes(abertos), vezes(antes) + 1, `${endereco} em ${JSON.stringify(abertos)}`);
    }

    it('os links da entrada chegam ao navegador', INICIO, async () => {
      await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
      await chega(() => s.clicar('a[data-site="/esqueci-senha"]'), SITE + '/esqueci-senha');
      await chega(() => s.clicar('a[data-site="/criar-conta"]'), SITE + '/criar-conta');
    });

    // Two clicks on `duplo` in one task, so the first opening is certainly pending at the
    // second; then one on `cerca`: once its address is in, the first had its chance to arrive
    // twice, and it came once.
    async function umaVez(duplo, enderecoDuplo, cerca, enderecoCerca) {
      const vezes = (a, e) => a.filter((x) => x === e).length;
      await v.esperarLivre(s, enderecoDuplo, enderecoCerca);
      const antes = s.abertos();
      await s.executar(`const e = document.querySelector(arguments[0]); e.click(); e.click();`, duplo);
      await s.clicar(cerca);
      const abertos = await v.esperar(`${enderecoDuplo} e ${enderecoCerca} no navegador`, () => {
        const a = s.abertos();
        return vezes(a, enderecoDuplo) > vezes(antes, enderecoDuplo)
            && vezes(a, enderecoCerca) > vezes(antes, enderecoCerca) && a;
      });
      assert.equal(vezes(abertos, enderecoDuplo), vezes(antes, enderecoDuplo) + 1, JSON.stringify(abertos));
      assert.equal(abertos.length, antes.length + 2, JSON.stringify(abertos));
    }

    it('um clique duplo num link da entrada abre o site uma vez', CASO, async () => {
      await umaVez('a[data-site="/esqueci-senha"]', SITE + '/esqueci-senha', 'a[data-site="/criar-conta"]',
          SITE + '/criar-conta');
      await umaVez('a[data-site="/criar-conta"]', SITE + '/criar-conta', 'a[data-site="/esqueci-senha"]',
          SITE + '/esqueci-senha');
    });

    it('uma notícia, o banner e a conta chegam ao navegador', CASO, async () => {
      await v.entrar(s);
      await s.esperarNaPagina('as notícias', `document.querySelectorAll('#lista-nov .nov-linha').length > 0 &&
        document.getElementById('banner-nov').classList.contains('com-foto')`);
      const [linha,
          banner] = await s.executar(`return [QUORVEL_APP.estado.novidades[0].url, ` +
              `document.getElementById('banner-nov').dataset.url];`);
      assert.ok(linha.startsWith(SITE + '/'), linha);
      await chega(() => s.clicar('#lista-nov .nov-linha'), linha);
      await chega(() => s.clicar('#banner-nov'), banner);
      await s.executar(`QUORVEL_APP.trocarAba('conta');`);
      await chega(() => s.clicar('#bt-editar-perfil'), SITE + '/painel/perfil');
      await umaVez('#bt-editar-perfil', SITE + '/painel/perfil', '#bt-conta-seguranca', SITE + '/painel/seguranca');
      await umaVez('#bt-conta-pcs', SITE + '/painel', '#bt-editar-perfil', SITE + '/painel/perfil');
    });

    it('"Finalizar no site" leva o carrinho ao navegador e o esvazia', CASO, async () => {
      await encherCarrinho(s);
      await s.capturar('janela-carrinho-cheio');
      await chega(() => v.avisoDe(s, () => s.clicar('#carrinho-finalizar'),
        '3 itens · R$ 104,70. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.'),
            CARRINHO);
      assert.deepEqual(await doCarrinho(s), []);
      assert.equal(await s.executar(`return document.getElementById('carrinho-valor').textContent;`), 'vazio');
      await s.capturar('janela-carrinho-no-site');
    });
  });

  describe('sem navegador', () => {
    let s;
    before(async () => { s = await v.abrirLauncher(rede); }, INICIO);
    after(async () => { if (s) await s.fechar(); }, CASO);

    it('"Esqueci a senha" diz o endereço a digitar', INICIO, async () => {
      await s.esperarNaPagina('a etapa de entrada', `!document.getElementById('v-entrar').hidden`, 120000);
      await v.avisoDe(s, () => s.clicar('a[data-site="/esqueci-senha"]'), NAO_ABRIU + SITE + '/esqueci-senha');
      // It stays beside later notices until closed: the player closes it.
      await s.clicar('.aviso-flutuante .aviso-fechar');
      await s.esperarNaPagina('o aviso fechado', `!document.querySelector('.aviso-flutuante')`);
    });

    it('"Criar no site" diz o endereço num aviso que fica, não cobre o link e deixa copiar', CASO, async () => {
      const endereco = SITE + '/criar-conta';
      await v.avisoDe(s, () => s.clicar('a[data-site="/criar-conta"]'), NAO_ABRIU + endereco);
      const caixas = await s.executar(`const a = document.querySelector('.aviso-flutuante');
        const t = a.firstChild, i = t.data.indexOf(arguments[0]), r = document.createRange();
        r.setStart(t, i); r.setEnd(t, i + arguments[0].length);
        const caixa = (q) => [q.left, q.top, q.right, q.bottom];
        return { aviso: caixa(a.getBoundingClientRect()),
          link: caixa(document.querySelector('a[data-site="/criar-conta"]').getBoundingClientRect()),
          endereco: [...r.getClientRects()].map(caixa) };`, endereco);
      const [a, l] = [caixas.aviso, caixas.link];
      assert.ok(a[2] <= l[0] || l[2] <= a[0] || a[3] <= l[1] || l[3] <= a[1], `o aviso ${a} cobre o link ${l}`);
      await s.capturar('janela-entrada-endereco-para-copiar');
      // Selected with the mouse from its first letter to its last, and copied with Ctrl+C.
      assert.equal(caixas.endereco.length, 1, 'o endereço numa linha só');
      const [x0, y0, x1, y1] = caixas.endereco[0];
      await s.arrastar([x0 + 1, (y0 + y1) / 2], [x1 - 1, (y0 + y1) / 2]);
      assert.equal(await s.executar(`return getSelection().toString();`), endereco);
      await s.teclas('\uE009', 'c');
      const copiado = await v.esperar('o endereço na área de transferência', () => {
        const r = require('node:child_process').spawnSync(process.env.QUORVEL_LER_AREA, ['--texto'],
            { timeout: 20000, encoding: 'utf8' });
        return r.status === 0 && r.stdout;
      }, 30000);
      assert.equal(copiado, endereco);
      assert.equal(await s.executar(`return document.querySelectorAll('.aviso-flutuante').length;`), 1,
          'o aviso ficou');
      await s.capturar('janela-entrada-endereco-copiado');
      await s.clicar('.aviso-flutuante .aviso-fechar');
      await s.esperarNaPagina('o aviso fechado', `!document.querySelector('.aviso-flutuante')`);
    });

    it('o carrinho fica e o aviso diz o endereço', CASO, async () => {
      await v.entrar(s);
      await encherCarrinho(s);
      await v.avisoDe(s, () => s.clicar('#carrinho-finalizar'), NAO_ABRIU + CARRINHO);
      assert.deepEqual(await doCarrinho(s), [['vip_ametista', 2], ['creditos_500', 1]]);
      assert.equal(await s.executar(`return document.getElementById('carrinho-finalizar').disabled;`), false);
      await s.capturar('janela-carrinho-sem-navegador');
    });
  });
});
