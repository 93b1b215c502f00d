// Rules that depend on the stage on screen: an update found during the splash waits for its
// hand-over, the server tiles poll only on the application stage, the return after an expired
// code never closes a newer code form; and a few shared looks of the sign-in and the rail.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');

let b;
before(async () => { b = await montar(); });
after(async () => { await b.fechar(); });

const NOVA = { versao: '1.20.1', atual: '1.20.0', notas: null };
const VENCIDO = 'O tempo para digitar o código acabou. Entre de novo com a senha.';

async function relogioParado(p) {
  await p.clock.install({ time: 0 });
  await p.clock.pauseAt(10_000);
}

const contar = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome).length;
const etapa = (p) => p.evaluate(() => QUORVEL_APP.estado.etapa);

const soltar = (comando, resposta) => b.soltarAoChegar(comando, resposta);

// The splash on a stopped clock, its install held.
async function paginaNoSplash(roteiro) {
  const p = await b.pagina({ antes: relogioParado, semEsperar: true, roteiro });
  await b.passarDaAtualizacao(p);
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'splash');
  return p;
}

test('a release found by the watch during the splash waits, then installs when the splash hands over', async () => {
  const p = await paginaNoSplash({ instalar_atualizacao: { segurar: true } });
  await b.roteiro({ verificar_atualizacao: { json: NOVA } });
  await b.calma(p);
  const antes = await contar('verificar_atualizacao');
  await p.clock.runFor(120_000);
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'verificar_atualizacao').length > antes);
  // The release is in the page's hands, and an install it started would be in the record.
  await b.respondidas(p);
  await p.clock.runFor(100);
  await b.calma(p);
  assert.equal(await etapa(p), 'splash');
  assert.equal(await contar('instalar_atualizacao'), 0);

  await soltar('preparar_cliente', { json: { ok: true, erro: null, baixados: 3, total: 214, java_proprio: true } });
  await p.waitForFunction(() => document.getElementById('splash-txt').textContent === 'Cliente instalado');
  await p.clock.runFor(420);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'instalar_atualizacao'));
  assert.equal(await etapa(p), 'atualizacao');
  assert.equal(await p.$eval('#atual-titulo', (e) => e.textContent), 'Baixando a versão 1.20.1');

  // A failed install goes on to the sign-in, the release still pending.
  await soltar('instalar_atualizacao', { rejeitar: 'HTTP 503' });
  await p.waitForFunction(() => document.getElementById('atual-titulo').textContent === 'Não deu para atualizar agora');
  await p.clock.runFor(1400);
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'entrar');
  assert.equal(await contar('instalar_atualizacao'), 1);
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('the server tiles poll every 15 s only on the application stage with the Play tab shown', async () => {
  const p = await paginaNoSplash({
    estado_servidor: { json: { aberto: true, tps: 19.9, online: 12 } },
    medir_servidor: { json: { alcancado: true, ping: 31, online: 12, maximo: 100 } },
  });
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Ana', rank: 'ferro', progresso: 10 };
    QUORVEL_APP.abrirAplicativo();
  });
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'estado_servidor'));
  const casos = [
    { etapa: 'entrar', polls: 0 },
    { etapa: 'atualizacao', polls: 0 },
    { etapa: 'app', polls: 2 },
  ];
  for (const c of casos) {
    await p.evaluate((e) => QUORVEL_APP.irPara(e), c.etapa);
    const antes = await contar('estado_servidor');
    await p.clock.runFor(30_000);
    if (c.polls) await b.esperarRegistro((r) => r.invocacoes.filter((i) =>
        i.comando === 'estado_servidor').length >= antes + c.polls);
    // A stray request would be in the record by now.
    await b.calma(p);
    assert.equal(await contar('estado_servidor') - antes, c.polls, c.etapa);
  }
  await p.close();
});

test('a status that could not be read shows unknown tiles and leaves JOGAR as it was; only a closed server reads ' +
    'MANUTENÇÃO', async () => {
  const FALHOU = { json: { online: 0, tps: 0, ping: 0, aberto: false, conhecido: false } };
  const p = await paginaNoSplash({ estado_servidor: FALHOU, medir_servidor: { json: { alcancado: false } } });
  const tela = () => p.evaluate(() => [document.querySelector('#btn-jogar .btn-jogar-rot').textContent,
    document.getElementById('btn-jogar').disabled, document.getElementById('v-tps').textContent,
    document.getElementById('v-online').textContent]);
  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Ana', rank: 'ferro', progresso: 10 };
    QUORVEL_APP.abrirAplicativo();
  });
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'estado_servidor'));
  await b.calma(p);
  // Never known: open.
  assert.deepEqual(await tela(), ['JOGAR', false, '—', '—'], 'first read failed');
  const casos = [
    ['open', { json: { online: 37, tps: 20, ping: 0, aberto: true, conhecido: true } },
        ['JOGAR', false, '20.0 / 20', '37']],
    ['failed after open', FALHOU, ['JOGAR', false, '—', '—']],
    ['closed', { json: { online: 9, tps: 18, ping: 0, aberto: false, conhecido: true } },
        ['MANUTENÇÃO', true, 'Manutenção', '9']],
    ['failed after closed', FALHOU, ['MANUTENÇÃO', true, '—', '—']],
    ['refused after closed', { rejeitar: 'sem resposta' }, ['MANUTENÇÃO', true, '—', '—']],
    ['open again', { json: { online: 40, tps: 19.5, ping: 0, aberto: true, conhecido: true } },
        ['JOGAR', false, '19.5 / 20', '40']],
  ];
  for (const [nome, resposta, esperado] of casos) {
    await b.roteiro({ estado_servidor: resposta });
    const antes = await contar('estado_servidor');
    await p.clock.runFor(15_000);
    await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'estado_servidor').length > antes);
    await b.calma(p);
    // The bench records the call before the page has its answer: the answer, then the view.
    await b.respondidas(p);
    assert.deepEqual(await tela(), esperado, nome);
    if (nome === 'failed after open') await b.capturar(p, 'jogar-estado-desconhecido');
  }
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('going back to the password and signing in again within 2.6 s keeps the new code form', async () => {
  const p = await b.pagina({
    antes: relogioParado,
    semEsperar: true,
    roteiro: {
      entrar: { json: { ok: true, mfa_necessario: true } },
      entrar_codigo: { json: { ok: false, erro: VENCIDO } },
      esquecer_desafio: { json: null },
    },
  });
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  const entrarComSenha = async () => {
    await p.fill('#email', 'x@y.z');
    await p.fill('#senha', 'segredo');
    await p.click('#bt-entrar');
    await p.waitForSelector('#form-codigo:not([hidden])');
  };
  await entrarComSenha();
  await p.fill('#codigo', '123456');
  await p.click('#bt-codigo');
  await p.waitForFunction((t) => document.getElementById('erro-codigo').textContent === t, VENCIDO);
  await p.clock.runFor(1000);
  await p.click('#bt-voltar-senha');
  await entrarComSenha();
  await p.clock.runFor(2600);
  await b.calma(p);
  assert.equal(await p.$eval('#form-codigo', (e) => e.hidden), false);
  assert.equal(await p.$eval('#form-senha', (e) => e.hidden), true);
  // Only the player's own return forgot a challenge.
  assert.equal(await contar('esquecer_desafio'), 1);
  await p.close();
});

test('buttons keep the arrow, button sizes keep their letter spacing, the footer link, the rail and account plates',
    async () => {
  const p = await b.pagina();
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  const entrada = await p.evaluate(() => {
    const s = (el) => getComputedStyle(el);
    const variantes = {};
    for (const v of ['peq', 'med', 'fio']) {
      const bt = document.createElement('button');
      bt.className = 'btn ' + v;
      document.body.appendChild(bt);
      variantes[v] = s(bt).letterSpacing;
      bt.remove();
    }
    const link = document.querySelector('.entrar-pe a');
    return {
      cursores: [s(document.getElementById('bt-entrar')).cursor, s(document.getElementById('bt-voltar-senha')).cursor,
        s(document.getElementById('email')).cursor],
      variantes,
      link: [link.textContent, s(link).fontSize, s(link).color],
    };
  });
  assert.deepEqual(entrada, {
    cursores: ['default', 'default', 'text'],
    // .14em of 12 px and of 13 px; only the outlined button has none.
    variantes: { peq: '1.68px', med: '1.82px', fio: 'normal' },
    link: ['Criar no site', '12.5px', 'rgb(100, 100, 106)'],
  });

  await p.evaluate(() => {
    QUORVEL_APP.estado.jogador = { nick: 'Ana', rank: '', vip: null, id: 7, desde: '2024' };
    QUORVEL_APP.abrirAplicativo();
    QUORVEL_APP.trocarAba('conta');
  });
  const app = await p.evaluate(() => ({
    jogar: !!document.querySelector('#trilho #btn-jogar.btn-jogar'),
    rail: document.querySelector('.tr-placas .pl-rank').textContent,
    conta: [...document.querySelectorAll('#conta-placas .pl-rank')].map((e) => e.textContent),
  }));
  assert.deepEqual(app, { jogar: true, rail: 'SEM RANK', conta: ['SEM RANK'] });
  await b.capturar(p, 'conta-sem-rank');
  await p.close();
});
