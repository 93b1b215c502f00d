'use strict';
// The Play tab in the real window while the network misbehaves: a status read that fails is no
// maintenance, and the game ticket's slow request leaves the window answering.
const { describe, it, before, after } = require('node:test');

// Each case and hook has its own bound; a start with sign-in takes longer on a loaded machine.
const CASO = { timeout: 120000 };
const INICIO = { timeout: 300000 };
const assert = require('node:assert/strict');
const fs = require('node:fs');
const v = require('./vista.js');
const { pedirControle } = require('../rede-falsa/controle.js');

const ROTULO = `document.querySelector('#btn-jogar .btn-jogar-rot').textContent`;

describe('aba jogar na janela real', () => {
  let rede, s;
  const controle = async (rota, corpo) => assert.equal((await pedirControle(rede.estado, rota, corpo)).status, 200,
      rota);
  const pedidosDe = async (caminho) =>
    JSON.parse((await pedirControle(rede.estado, 'pedidos')).texto).filter((p) => p.caminho === caminho).length;
  // No client is installed here (the vendor's hosts are left out), so the button would read
  // REPARAR; the page is told the client is fine.
  const clienteBom = () =>
      s.executar(`Object.assign(QUORVEL_APP.estado, { alerta: false }); QUORVEL_APP.abrirAplicativo();`);
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao, daRede) => {
    s = sessao;
    rede = daRede;
  });

  it('um status que falha deixa os números desconhecidos e o JOGAR como estava', CASO, async () => {
    await s.esperarNaPagina('o TPS do status', `/\\/ 20$/.test(document.getElementById('v-tps').textContent)`);
    await clienteBom();
    // The next three reads fail (the tab reads every 15 s); the game server still answers.
    await controle('falha', { caminho: '/publico/status', status: 500, vezes: 3 });
    const antes = await pedidosDe('/publico/status');
    await v.esperar('um pedido de status que falha', async () => (await pedidosDe('/publico/status')) > antes, 60000);
    await s.esperarNaPagina('o TPS desconhecido', `document.getElementById('v-tps').textContent === '—'`);
    const tela = await s.executar(`return [${ROTULO}, document.getElementById('btn-jogar').disabled,
      document.getElementById('v-online').textContent];`);
    await s.capturar('janela-jogar-status-falhou');
    // The fake game server reports 37 online.
    assert.deepEqual(tela, ['JOGAR', false, '37']);
  });

  it('com o bilhete demorando, o botão diz INICIANDO… e a página é atendida', CASO, async (t) => {
    await controle('falha', { caminho: '/launcher/bilhete', atraso_ms: 8000 });
    await clienteBom();
    await s.esperarNaPagina('o JOGAR livre', `${ROTULO} === 'JOGAR' && !document.getElementById('btn-jogar').disabled`);
    const antes = await pedidosDe('/launcher/bilhete');
    await s.clicar('#btn-jogar');
    await s.esperarNaPagina('o INICIANDO…', `${ROTULO} === 'INICIANDO…'`);
    await v.esperar('o pedido do bilhete', async () => (await pedidosDe('/launcher/bilhete')) > antes);
    const r = await s.executarAsync(`const t = performance.now();
      const resposta = await QUORVEL_APP.chamar('versao_de_teste');
      return { resposta, ms: performance.now() - t, rotulo: ${ROTULO} };`);
    await s.capturar('janela-jogar-iniciando');
    t.diagnostic(`versao_de_teste durante o pedido do bilhete: ${r.ms.toFixed(1)} ms`);
    // Answered while the ticket was still on its way.
    assert.deepEqual([r.resposta, r.rotulo], [false, 'INICIANDO…']);
    // Without a client installed the launch then ends with its notice, and the button is free
    // and offers the repair that fetches the client.
    await s.esperarNaPagina('o fim do lançamento',
      `${ROTULO} === 'REPARAR' && !document.getElementById('btn-jogar').disabled`, 60000);
  });
});
