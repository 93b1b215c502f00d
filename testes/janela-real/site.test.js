'use strict';
// Links to the site in the real window, on the fake network's site: with a stand-in browser
// the sign-in links, a news row, the banner, the account page and the cart reach it (and the
// cart empties); with no browser the cart stays and the notice gives the address to type.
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

    it('uma notícia, o banner e a conta chegam ao navegador', CASO, async () => {
      await v.entrar(s);
      await s.esperarNaPagina('as notícias', `document.querySelectorAll('#lista-nov .nov-linha').length > 0 &&
        document.getElementById('banner-nov').classList.contains('com-foto')`);
      const [linha, banner] = await s.executar(`return [QUORVEL_APP.estado.novidades[0].url, document.getElementById('banner-nov').dataset.url];`);
      assert.ok(linha.startsWith(SITE + '/'), linha);
      await chega(() => s.clicar('#lista-nov .nov-linha'), linha);
      await chega(() => s.clicar('#banner-nov'), banner);
      await s.executar(`QUORVEL_APP.trocarAba('conta');`);
      await chega(() => s.clicar('#bt-editar-perfil'), SITE + '/painel/perfil');
    });

    it('"Finalizar no site" leva o carrinho ao navegador e o esvazia', CASO, async () => {
      await encherCarrinho(s);
      await s.capturar('janela-carrinho-cheio');
      await chega(() => v.avisoDe(s, () => s.clicar('#carrinho-finalizar'),
        '3 itens · R$ 104,70. A loja abriu no navegador com o carrinho pronto: é só pagar com PIX ou cartão.'), CARRINHO);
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
