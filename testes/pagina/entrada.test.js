// The sign-in stage, the Play tab's tiles and news, and the account tab, against the fake
// network through the real dispatcher.
'use strict';
const { test, before, after } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');
// The fake network's site: the one the build's settings name, so its links open.
const SITE = 'https://' + require('../rede-falsa/hosts.js').SITE;

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

const texto = (p, sel) => p.$eval(sel, (e) => e.textContent);
const visivel = (p, sel) => p.$eval(sel, (e) => !e.hidden && getComputedStyle(e).display !== 'none');
const comandos = async (nome) => (await b.registro()).invocacoes.filter((i) => i.comando === nome);

async function naEntrada(opcoes) {
  const p = await b.pagina(opcoes);
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  return p;
}

async function entrar(p, email, senha) {
  await p.fill('#email', email);
  await p.fill('#senha', senha);
  await p.click('#bt-entrar');
}

test('a player signs in with e-mail and password and reaches the Play tab and a filled account page', async () => {
  const p = await naEntrada();
  await p.waitForSelector('#entrar-arte img.arte');
  const arte = await p.$eval('#entrar-arte img.arte', (i) => [i.getAttribute('src'), i.alt]);
  assert.match(arte[0], /^assets\/arte-(tesouro|taverna|mesa|arena|cidade|mina)\.jpg$/);
  await p.waitForFunction(() => document.querySelector('#entrar-arte img.arte').complete);
  await b.capturar(p, 'entrar');

  await entrar(p, '  ana@quorvel.test ', 'senha-da-ana');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'app');
  assert.equal(await p.evaluate(() => QUORVEL_APP.jogador.nick), 'Ana');
  assert.equal(await p.inputValue('#senha'), '');
  assert.equal(await texto(p, '#bt-entrar'), 'Entrar');
  const pedido = (await comandos('entrar')).at(-1).corpo;
  assert.deepEqual(pedido, { email: 'ana@quorvel.test', senha: 'senha-da-ana' });

  // Tiles: the fake game server reports 37 of 500, so its count wins over the status's 128.
  await p.waitForFunction(() => /ms$/.test(document.getElementById('v-ping').textContent));
  await p.waitForFunction(() => document.querySelectorAll('#lista-nov .nov-linha').length === 4);
  assert.equal(await texto(p, '#v-online'), '37');
  assert.equal(await texto(p, '#v-tps'), '20.0 / 20');
  assert.match(await texto(p, '#v-ping'), /^\d+ ms$/);
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.servidorAberto), true);
  const linhas = await p.$$eval('#lista-nov .nov-linha', (ls) => ls.map((l) => ({
    classe: l.className, data: l.querySelector('.nov-data').textContent, tag: l.querySelector('.nov-tag').textContent,
    contagem: l.querySelector('.nov-contagem')?.textContent ?? null, foto: !!l.querySelector('img.nov-img'),
        titulo: l.title,
  })));
  assert.deepEqual(linhas.map((l) => [l.classe, l.data, l.tag, l.contagem, l.foto]), [
    ['nov-linha nov-evento', '5 JUL', 'EVENTO', '42 reações · 7 comentários', true],
    ['nov-linha nov-atualizacao', '20 JUN', 'ATUALIZAÇÃO', '1 reação', false],
    ['nov-linha nov-manutencao', '12 JUN', 'MANUTENÇÃO', '1 comentário', false],
    ['nov-linha nov-anuncio', '30 MAI', 'ANÚNCIO', null, false],
  ]);
  assert.ok(linhas.every((l) => l.titulo === 'Abre a notícia no site oficial'));
  assert.equal(await texto(p, '#banner-nov .ban-titulo'), 'Temporada de Inverno começou');
  await p.waitForFunction(() => [...document.querySelectorAll('#v-app img')].every((i) => i.complete));
  await b.capturar(p, 'jogar-novidades');

  await p.evaluate(() => QUORVEL_APP.trocarAba('conta'));
  await p.waitForFunction(() => document.getElementById('conta-pc').textContent !== '...');
  assert.equal(await texto(p, '#conta-nick'), 'Ana');
  assert.equal(await texto(p, '#conta-placas'), 'FERROVIP');
  assert.equal(await texto(p, '#conta-dias'), '12 dias restantes');
  assert.equal(await texto(p, '#conta-id'), 'jogador #101 · desde 04/2023');
  assert.match(await texto(p, '#conta-pc'), /^linux x86_64 · [0-9a-f]{4} [0-9a-f]{4}$/);
  await b.capturar(p, 'conta');
  // The site buttons open the fake network's site, one request each.
  for (const [n, [botao, caminho]] of [['#bt-editar-perfil', '/painel/perfil'],
      ['#bt-conta-seguranca', '/painel/seguranca'],
    ['#bt-conta-pcs', '/painel']].entries()) {
    await p.click(botao);
    const r = await b.esperarRegistro((x) => x.abertos.length === n + 1);
    assert.equal(r.abertos[n], SITE + caminho);
  }
  await p.click('#bt-conta-tickets');
  // The support tab shows once its scripts ran.
  await p.waitForFunction(() => QUORVEL_APP.estado.aba === 'suporte');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

test('a second-factor account signs in through the code form; badly formed codes never leave the page', async () => {
  const p = await naEntrada();
  await entrar(p, 'bruno@quorvel.test', 'senha-do-bruno');
  await p.waitForSelector('#form-codigo:not([hidden])');
  assert.equal(await visivel(p, '#form-senha'), false);
  assert.equal(await p.inputValue('#senha'), '');
  await p.waitForFunction(() => document.activeElement && document.activeElement.id === 'codigo');
  assert.equal(await p.$eval('#codigo', (e) => e.maxLength), 9);

  for (const codigo of ['12345', '1234567', 'ABC-D1234', 'ABCD--1234', 'ABCD_1234']) {
    await p.fill('#codigo', codigo);
    await p.click('#bt-codigo');
    assert.equal(await texto(p, '#erro-codigo'), 'Digite os 6 dígitos do app ou um código de recuperação.', codigo);
  }
  assert.deepEqual(await comandos('entrar_codigo'), []);

  // A wrong six-digit code keeps the challenge: the error shows and the code is selected.
  await p.fill('#codigo', '654321');
  await p.click('#bt-codigo');
  await p.waitForFunction(() => document.getElementById('bt-codigo').textContent === 'Confirmar' &&
    !document.getElementById('erro-codigo').hidden);
  assert.equal(await p.evaluate(() => window.getSelection().toString() || document.activeElement.value.slice(
    document.activeElement.selectionStart, document.activeElement.selectionEnd)), '654321');

  await p.fill('#codigo', ' 123456 ');
  await p.click('#bt-codigo');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'app');
  assert.equal(await p.inputValue('#codigo'), '');
  assert.equal(await visivel(p, '#form-senha'), true);
  assert.deepEqual((await comandos('entrar_codigo')).map((c) => c.corpo.codigo), ['654321', '123456']);
  await p.evaluate(() => QUORVEL_APP.trocarAba('conta'));
  assert.equal(await texto(p, '#conta-nick'), 'Bruno');
  assert.equal(await texto(p, '#conta-dias'), 'sem plano');
  assert.equal(await texto(p, '#conta-id'), 'jogador #102 · desde 11/2021');
  assert.deepEqual(b.errosDaPagina, []);
  await p.close();
});

const VENCIDO = 'O tempo para digitar o código acabou. Entre de novo com a senha.';
// The code form on a stopped clock, every code answered as expired.
async function noCodigoVencido() {
  const p = await b.pagina({
    semEsperar: true,
    antes: async (pg) => { await pg.clock.install({ time: 0 }); await pg.clock.pauseAt(10_000); },
    roteiro: {
      entrar: { json: { ok: true, mfa_necessario: true } },
      entrar_codigo: { json: { ok: false, erro: VENCIDO } },
      esquecer_desafio: { json: null },
    },
  });
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await entrar(p, 'x@y.z', 'segredo');
  await p.waitForSelector('#form-codigo:not([hidden])');
  return p;
}

test('codes of the accepted shapes are sent; an expired code returns to the password form 2600 ms later', async () => {
  const vencido = VENCIDO;
  const p = await noCodigoVencido();
  for (const codigo of ['ABCD-1234', 'abcd1234']) {
    await p.fill('#codigo', codigo);
    await p.click('#bt-codigo');
    // Sending hides the last error; the same text shown again is this code's answer.
    await p.waitForFunction((c) => { const e = document.getElementById('erro-codigo');
        return !e.hidden && e.textContent === c; }, vencido);
  }
  assert.deepEqual((await comandos('entrar_codigo')).map((c) => c.corpo.codigo), ['ABCD-1234', 'abcd1234']);
  await p.clock.runFor(2599);
  assert.equal(await visivel(p, '#form-codigo'), true);
  await p.clock.runFor(1);
  await p.waitForFunction(() => !document.getElementById('form-senha').hidden);
  assert.equal(await visivel(p, '#form-codigo'), false);
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'esquecer_desafio'));
  await p.close();
});

test('a failed sign-in shows the error unchanged, or the fallback text; the remember mark toggles', async () => {
  const p = await naEntrada();
  for (const [resposta, esperado] of [[{ ok: false, erro: 'Senha <b>errada</b>.' }, 'Senha <b>errada</b>.'],
      [{ ok: false }, 'Não consegui entrar.']]) {
    await b.roteiro({ entrar: { json: resposta } });
    await p.evaluate(() => { document.getElementById('erro-entrar').hidden = true; });
    await entrar(p, 'carla@quorvel.test', 'errada');
    await p.waitForFunction(() => !document.getElementById('erro-entrar').hidden);
    assert.equal(await texto(p, '#erro-entrar'), esperado);
    assert.equal(await texto(p, '#bt-entrar'), 'Entrar');
  }
  assert.equal(await p.evaluate(() => QUORVEL_APP.estado.etapa), 'entrar');
  assert.equal(await p.$eval('#lembrar', (e) => e.getAttribute('aria-pressed')), 'true');
  await p.click('#lembrar');
  assert.equal(await p.$eval('#lembrar', (e) => e.getAttribute('aria-pressed')), 'false');
  await p.close();
});

test('the counts line: singular, plural, a zero part left out, absent when both are zero', async () => {
  const p = await b.pagina();
  const casos = [[0, 0, null], [1, 0, '1 reação'], [2, 0, '2 reações'], [0, 1, '1 comentário'],
    [0, 5, '5 comentários'], [1, 1, '1 reação · 1 comentário'], [3, 2, '3 reações · 2 comentários']];
  const obtidos = await p.evaluate((cs) => cs.map(([r, c]) => {
    const d = document.createElement('div');
    d.innerHTML = QUORVEL.montarNovidades([{ titulo: 't', etiqueta: 'X', reacoes: r, comentarios: c }]);
    const l = d.querySelector('.nov-contagem');
    return l ? l.textContent : null;
  }), casos);
  assert.deepEqual(obtidos, casos.map((c) => c[2]));
  // Texts from the API are escaped, never markup.
  const linha = await p.evaluate(() => QUORVEL.montarNovidades([{ titulo: '<img src=x onerror=alert(1)>',
      etiqueta: '<b>', data: 'a' }]));
  assert.ok(!linha.includes('<img src=x'), linha);
  await p.close();
});

test('the banner: the first item with a picture, its summary whole at 110 characters and cut above', async () => {
  const de = (n, parte) => Array.from({ length: n }, (_, i) => parte[i % parte.length]).join('');
  const c110 = de(110, ['ã', 'b', '😀', ' ']);  // code points, not UTF-16 units
  const palavras = 'Arena nova e capas de gelo. '.repeat(4) + 'Fim';  // 115 characters
  const corrido = 'x'.repeat(111);
  const casos = [
    [c110, c110],
    [palavras, 'Arena nova e capas de gelo. Arena nova e capas de gelo. Arena nova e capas de gelo. Arena nova e ' +
        'capas de...'],
    [corrido, 'x'.repeat(107) + '...'],
  ];
  for (const [resumo, esperado] of casos) {
    const lista = [
      { data: '1 jan', titulo: 'Sem foto', etiqueta: 'NOTÍCIA', url: SITE + '/a', banner: null, resumo: 'nada',
          reacoes: 0, comentarios: 0 },
      { data: '2 jan', titulo: 'Com foto', etiqueta: '', url: SITE + '/comunidade/b', banner: 'assets/arte-mina.jpg',
          resumo, reacoes: 0, comentarios: 0 },
    ];
    const p = await b.pagina({ roteiro: { novidades: { json: lista },
        estado_servidor: { json: { online: 9, tps: 18.04, ping: 0, aberto: false } },
      medir_servidor: { json: { alcancado: true, ping: 41, online: 0, maximo: 0, versao: '' } } } });
    await p.evaluate(() => { QUORVEL_APP.estado.jogador = { nick: 'Ana' }; QUORVEL_APP.abrirAplicativo(); });
    await p.waitForSelector('#banner-nov.com-foto');
    assert.equal(await texto(p, '#banner-nov .ban-resumo'), esperado);
    assert.equal(await texto(p, '#banner-nov .ban-tag'), 'NOVIDADE');
    assert.equal(await texto(p, '#banner-nov .ban-titulo'), 'Com foto');
    if (resumo === c110) {
      // Closed server: maintenance; a ping without numbers shows its time and the status's count.
      await p.waitForFunction(() => document.getElementById('v-ping').textContent === '41 ms');
      assert.equal(await texto(p, '#v-tps'), 'Manutenção');
      assert.equal(await texto(p, '#v-online'), '9');
      assert.equal(await p.evaluate(() => QUORVEL_APP.estado.servidorAberto), false);
      // Each click's call reaches the bench on its own request: one at a time keeps their order.
      let registro;
      for (const [n, sel] of ['#banner-nov', '#lista-nov .nov-linha', '#ver-todas-nov'].entries()) {
        await p.click(sel);
        registro = await b.esperarRegistro((r) => r.abertos.length >= n + 1);
      }
      const abertos = registro.abertos.map((a) => a.url || a);
      assert.deepEqual(abertos, [SITE + '/comunidade/b', SITE + '/a', SITE + '/comunidade/anuncios']);
    }
    await p.close();
  }
});

test('a code accepted within 2600 ms of an expired one cancels the return to the password form', async () => {
  const p = await noCodigoVencido();
  await p.fill('#codigo', '123456');
  await p.click('#bt-codigo');
  await p.waitForFunction((c) => document.getElementById('erro-codigo').textContent === c, VENCIDO);
  await p.clock.runFor(1000);
  await b.roteiro({ entrar_codigo: { json: { ok: true, jogador: { nick: 'Xis' } } } });
  await p.fill('#codigo', '654321');
  await p.click('#bt-codigo');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'app');
  await p.clock.runFor(3000);
  // A call made after the timers ran comes in behind anything they sent.
  await p.evaluate(() => QUORVEL_APP.chamar('modo_simulado'));
  await b.calma(p);
  assert.deepEqual(await comandos('esquecer_desafio'), []);
  await p.close();
});

test('an empty e-mail or password is named on the page and nothing is sent', async () => {
  const p = await naEntrada();
  const CASOS = [
    ['', 'senha-da-ana', 'Digite o seu e-mail.', 'email'],
    ['   ', 'senha-da-ana', 'Digite o seu e-mail.', 'email'],
    ['ana@quorvel.test', '', 'Digite a sua senha.', 'senha'],
    ['', '', 'Digite o seu e-mail.', 'email'],
  ];
  for (const [email, senha, erro, foco] of CASOS) {
    await p.evaluate(() => { document.getElementById('erro-entrar').hidden = true; });
    await entrar(p, email, senha);
    await p.waitForFunction(() => !document.getElementById('erro-entrar').hidden);
    const focado = await p.evaluate(() => document.activeElement.id);
    assert.deepEqual([await texto(p, '#erro-entrar'), focado], [erro, foco], email + '/' + senha);
  }
  await b.calma(p);
  assert.deepEqual(await comandos('entrar'), []);
  await p.close();
});
