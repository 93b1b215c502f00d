// The support tab against the fake network: the ticket list and an open ticket, the new-ticket
// checks in order, closing with two clicks, the photo picker (a large PNG shrunk to a JPEG, a
// 26 MiB file refused, an upload that ends after its photo was taken out), the report dialog,
// the quiet refresh and an account switch, and what the player typed kept through "+ Novo ticket", a
// failed quiet refresh, a ticket closed elsewhere, a late refresh and a report that fails out of
// sight; a reload after a reply or at a tab return that fails (a reply that went stays through
// the returns), "Responder" per ticket, a reply refused for a closed ticket, what the tab lets go
// of while hidden and draws again, a reply that lands meanwhile (at the end of a conversation
// left there), and the frame while the first list is on its way; screenshots of each view.
'use strict';
const { test, before, after, esperarAte } = require('./bancada.js');
const assert = require('node:assert/strict');
const { montar } = require('./bancada.js');
const { png } = require('./png.js');
const { API } = require('../rede-falsa/hosts.js');
const { entrarNoSuporte, pedidosDeSuporte, segurar, contarRespostas, ESPERA_DE_ENTRADA } = require('./contas.js');

let b;
before(async () => { b = await montar({ redeFalsa: true }); });
after(async () => { await b.fechar(); });

const ANA = ['ana@quorvel.test', 'senha-da-ana'];
async function comoAna() {
  await b.rede.controle('limpar');
  const p = await entrarNoSuporte(b, ...ANA);
  await p.waitForSelector('#sup-lista .sup-linha');
  return p;
}
const esperarAviso = (p, texto) => p.waitForFunction((t) =>
  [...document.querySelectorAll('.aviso-flutuante')].some((a) => a.textContent === t), texto);
const textos = (p, sel) => p.$$eval(sel, (els) => els.map((e) => e.textContent));
const rotas = async () => (await pedidosDeSuporte(b)).map((x) => x.rota);
const contar = async (rota) => (await rotas()).filter((r) => r === rota).length;
// Width and height from a JPEG's start-of-frame marker.
function tamanhoJpeg(bytes) {
  const d = Buffer.from(bytes);
  assert.equal(d.readUInt16BE(0), 0xFFD8);
  for (let i = 2; i < d.length;) {
    const marca = d[i + 1];
    if (marca >= 0xC0 && marca <= 0xC2) return [d.readUInt16BE(i + 7), d.readUInt16BE(i + 5)];
    i += 2 + d.readUInt16BE(i + 2);
  }
  throw new Error('sem SOF');
}
// A file with a tamanho is made inside the page, its buffer padded with zeros to that size, and
// picked as the picker would: 26 MiB need not cross the browser's protocol.
const escolher = (p, seletor, arquivos) => (arquivos.tamanho === undefined
  ? p.setInputFiles(seletor + ' input[type=file]', arquivos)
  : p.$eval(seletor + ' input[type=file]', (entrada, a) => {
    const dados = new Uint8Array(a.tamanho);
    dados.set(a.inicio);
    const escolha = new DataTransfer();
    escolha.items.add(new File([dados], a.name, { type: a.mimeType }));
    entrada.files = escolha.files;
    entrada.dispatchEvent(new Event('input', { bubbles: true }));
    entrada.dispatchEvent(new Event('change', { bubbles: true }));
  }, { name: arquivos.name, mimeType: arquivos.mimeType, inicio: [...arquivos.buffer], tamanho: arquivos.tamanho }));

test('the list, an open ticket with staff and photos, and the closed view', async () => {
  const p = await comoAna();
  assert.deepEqual(await textos(p, '#sup-lista .sl-titulo'), ['Não recebi o VIP', 'Minha capa sumiu']);
  assert.deepEqual(await textos(p, '#sup-lista .sup-chip'), ['RESPONDIDO', 'FECHADO']);
  // "com Bruno" only on the ticket that is not closed.
  assert.deepEqual(await textos(p, '#sup-lista .sup-com'), ['com Bruno']);
  assert.equal(await p.getAttribute('#sup-lista .sup-origem.or-site', 'title'), 'Aberto no site');
  assert.equal(await p.getAttribute('#sup-lista .sup-origem.or-launcher', 'title'), 'Aberto pelo Launcher');

  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForFunction(() => document.getElementById('sup-tk-titulo').textContent === 'Não recebi o VIP');
  assert.equal(await p.textContent('#sup-tk-linha'), '#1001 · Loja e pagamentos · aberto em ' +
    await p.evaluate(() => QUORVEL_SUPORTE.dataHora('2024-07-01T12:00:00Z')) + ' · assumido por Bruno, da equipe');
  // The staff answer is signed by the team with the member's nick in a chip.
  assert.deepEqual(await textos(p, '#sup-conversa .sup-bolha.staff .sb-cab b, #sup-conversa .sup-bolha.staff .sb-chip'),
    ['Equipe Quorvel', 'Bruno']);
  assert.equal(await p.isVisible('#sup-resposta'), true);
  await b.capturar(p, 'suporte-ticket');

  // The photo's signed link has expired: the API answers an error, and the thumbnail says so.
  await b.rede.controle('falha', { caminho: '/suporte/foto/capa-1.svg', status: 403,
    corpo: { ok: false, erro: 'link_vencido' } });
  await p.click('#sup-lista .sup-linha[data-id="1003"]');
  await p.waitForSelector('#sup-fechado-nota:not([hidden])');
  assert.equal(await p.isVisible('#sup-resposta'), false);
  assert.equal(await p.isVisible('#sup-fechar'), false);
  await p.waitForSelector('#sup-conversa .sb-foto.venceu');
  assert.equal(await p.$eval('#sup-conversa .sb-foto img', (i) => i.getAttribute('src')), null);
  assert.equal(await p.getAttribute('#sup-conversa .sb-foto', 'title'), 'O link da foto venceu: abra o ticket de novo');
  await b.capturar(p, 'suporte-fechado');
  await p.close();
});

test('another tab lets go of the ticket rows and the conversation; the return draws them again where the reader ' +
    'was, with the draft', async () => {
  const p = await comoAna();
  await p.evaluate(async () => {
    for (let i = 1; i <= 12; i++) {
      await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/responder',
        corpo: { id: 1001, texto: 'Mais um detalhe, o ' + i + '.\nCom uma segunda linha.' } });
    }
  });
  await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForFunction(() => document.querySelectorAll('#sup-conversa .sb-texto').length === 14);
  await p.fill('#sup-resp-texto', 'rascunho da resposta');
  await p.evaluate(() => { document.getElementById('sup-conversa').scrollTop = 120; });
  await p.waitForFunction(() => document.getElementById('sup-conversa').scrollTop === 120);
  await b.respondidas(p);
  const vista = () => p.evaluate(() => ({ linhas: [...document.querySelectorAll('#sup-lista .sup-linha')]
    .map((l) => l.dataset.id + (l.classList.contains('ativo') ? '*' : '')),
    bolhas: [...document.querySelectorAll('#sup-conversa .sb-texto')].map((e) => e.textContent),
    rolagem: document.getElementById('sup-conversa').scrollTop,
    rascunho: document.getElementById('sup-resp-texto').value,
    titulo: document.getElementById('sup-tk-titulo').textContent }));
  const antes = await vista();
  assert.equal(antes.bolhas.length, 14);
  for (let volta = 0; volta < 2; volta++) {
    const tickets = await contar('GET /suporte/ticket?id=1001');
    await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
    await b.respondidas(p);
    assert.deepEqual(await p.evaluate(() => ({ nos: document.querySelectorAll('#sup-lista *, #sup-conversa *').length,
      rascunho: document.getElementById('sup-resp-texto').value })), { nos: 0, rascunho: 'rascunho da resposta' });
    await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
    // Drawn at once from what it showed, then reloaded in place.
    assert.deepEqual(await vista(), antes);
    await esperarAte('o ticket recarregado', async () => (await contar('GET /suporte/ticket?id=1001')) === tickets + 1);
    await b.respondidas(p);
    assert.deepEqual(await vista(), antes);
  }
  await p.close();
});

test('a late answer for a ticket no longer open is dropped', async () => {
  const p = await comoAna();
  await b.rede.controle('falha', { caminho: '/suporte/ticket', atraso_ms: 1500 });
  // Counts the replies the page has received.
  await p.evaluate(() => {
    const chamar = QUORVEL_APP.chamar;
    window.respostas = 0;
    QUORVEL_APP.chamar = (...a) => chamar(...a).finally(() => { window.respostas++; });
  });
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.click('#sup-lista .sup-linha[data-id="1003"]');
  // Both answers are in, the held one for #1001 last.
  await p.waitForFunction(() => window.respostas >= 2);
  assert.equal(await p.textContent('#sup-tk-titulo'), 'Minha capa sumiu');
  assert.equal(await p.isVisible('#sup-fechado-nota'), true);
  await p.close();
});

test('bubbles: the automatic message of the bot, and only HTTPS photo addresses', async () => {
  const p = await comoAna();
  await b.rede.controle('falha', { caminho: '/suporte/ticket', vezes: 0, corpo: { ok: true,
    ticket: { id: 1001, titulo: 'Fotos', situacao: 'aberto', assunto_nome: 'Bug no jogo',
        criado_em: '2024-07-01T12:00:00Z', origem: 'x' },
    mensagens: [
      { autor: 'Korrin Bot', minha: false, criada_em: '2024-07-01T12:00:00Z', texto: 'Recebido.', fotos: [] },
      { autor: 'Ana', minha: true, criada_em: '2024-07-01T12:01:00Z', texto: 'Olha.',
        fotos: ['http://api.quorvel.test/a.svg', 'javascript:alert(1)',
            'https://api.quorvel.test/suporte/foto/b.svg'] },
    ] } });
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForSelector('#sup-conversa .sup-bolha.auto');
  assert.deepEqual(await textos(p, '#sup-conversa .sup-bolha.auto .sb-cab b, #sup-conversa .sup-bolha.auto .sb-chip'),
    ['Korrin', 'mensagem automática']);
  assert.deepEqual(await p.$$eval('#sup-conversa .sb-foto', (l) => l.map((x) => x.dataset.foto)),
      ['https://api.quorvel.test/suporte/foto/b.svg']);
  await b.respondidas(p);
  assert.deepEqual((await b.registro()).invocacoes.filter((i) => i.comando === 'foto_suporte')
    .map((i) => i.corpo.url), ['https://api.quorvel.test/suporte/foto/b.svg']);
  // An unknown origin gets no badge.
  assert.deepEqual(await textos(p, '#sup-tk-selos > *'), ['ESPERANDO A EQUIPE']);
  await p.close();
});

test('the photo viewer opens only the page\'s own blob addresses, takes the focus and closes on Escape', async () => {
  const p = await comoAna();
  const estado = await p.evaluate(() => {
    const v = document.getElementById('foto-vidro');
    const fechado = [];
    for (const u of ['javascript:alert(1)', 'https://api.quorvel.test/suporte/foto/x.svg']) {
      QUORVEL_APP.suporte.abrirFoto(u);
      fechado.push(v.hidden);
    }
    const svg = new Blob(['<svg xmlns="http://www.w3.org/2000/svg"/>'], { type: 'image/svg+xml' });
    const blob = URL.createObjectURL(svg);
    QUORVEL_APP.suporte.abrirFoto(blob);
    return { fechado, aberto: !v.hidden, foco: document.activeElement.className,
      img: v.querySelector('img').src === blob };
  });
  assert.deepEqual(estado, { fechado: [true, true], aberto: true, foco: 'fv-fechar', img: true });
  await p.keyboard.press('Escape');
  assert.equal(await p.evaluate(() => document.getElementById('foto-vidro').hidden), true);
  await p.close();
});

test('the new-ticket checks come in order; a photo taken out mid-upload is dropped; the text stays text', async () => {
  const p = await comoAna();
  await b.roteiro({ suporte_anexo: { segurar: true } });
  const casos = [
    [async () => {}, 'Escolha o assunto.'],
    [async () => { await p.selectOption('#sup-assunto', 'bug'); await p.fill('#sup-titulo', ' Erro '); },
        'Escreva um título de 5 a 80 caracteres.'],
    [async () => { await p.fill('#sup-titulo', 'Erro na arena'); await p.fill('#sup-mensagem', ' x '); },
        'Escreva a mensagem (de 2 a 2000 caracteres).'],
    [async () => {
      await p.fill('#sup-mensagem', '<img src=x onerror="window.xss=1">\nsegunda linha');
      await escolher(p, '#sup-fotos-novo', { name: 'a.png', mimeType: 'image/png', buffer: png(40, 30) });
      await p.waitForSelector('#sup-fotos-novo .sup-mini.enviando');
    }, 'Espere as fotos terminarem de subir.'],
  ];
  for (const [preparar, esperado] of casos) {
    await preparar();
    await p.click('#sup-abrir');
    await esperarAviso(p, esperado);
  }
  assert.equal(await p.$eval('#sup-titulo', (e) => e.maxLength), 80);
  assert.equal(await contar('POST /suporte/ticket/criar'), 0);

  // Taken out while it uploads: the late answer is dropped and the ticket goes without it.
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'suporte_anexo'));
  await p.click('#sup-fotos-novo .sm-tirar');
  assert.equal(await b.soltar('suporte_anexo', { json: { ok: true, arquivo: 'anexo-9.jpg' } }), 1);
  await p.click('#sup-abrir');
  await esperarAviso(p, 'Ticket #1004 aberto. A equipe responde por aqui, pelo site e pelo Discord.');
  const criar = (await pedidosDeSuporte(b)).find((x) => x.rota === 'POST /suporte/ticket/criar');
  assert.deepEqual(criar.corpo, { assunto: 'bug', titulo: 'Erro na arena',
      texto: '<img src=x onerror="window.xss=1">\nsegunda linha',
    anexos: [] });
  await p.waitForFunction(() => document.getElementById('sup-tk-titulo').textContent === 'Erro na arena');
  await p.waitForSelector('#sup-conversa .sb-texto');
  const msg = await p.$eval('#sup-conversa .sb-texto', (e) => ({ texto: e.textContent, filhos: e.children.length,
    espaco: getComputedStyle(e).whiteSpace }));
  assert.deepEqual(msg, { texto: '<img src=x onerror="window.xss=1">\nsegunda linha', filhos: 0, espaco: 'pre-wrap' });
  assert.equal(await p.evaluate(() => window.xss), undefined);
  // The form was emptied and the new ticket is the open row.
  assert.equal(await p.inputValue('#sup-titulo'), '');
  assert.equal(await p.$$eval('#sup-fotos-novo .sup-mini', (m) => m.length), 0);
  await p.waitForSelector('#sup-lista .sup-linha.ativo[data-id="1004"]');
  await b.capturar(p, 'suporte-novo-ticket');
  await p.close();
});

test('an unverified account sees the notice and a dimmed, disabled form', async () => {
  await b.rede.controle('limpar');
  await b.rede.controle('suporte', { verificada: false });
  const p = await entrarNoSuporte(b, ...ANA);
  await p.waitForSelector('#sup-nao-verificada:not([hidden])');
  assert.equal(await p.isDisabled('#sup-abrir'), true);
  assert.equal(await p.isDisabled('#sup-titulo'), true);
  await b.capturar(p, 'suporte-nao-verificada');
  await p.close();
});

test('closing needs a second click within 3,500 ms, once the confirmation has shown for half a second', async () => {
  const p = await comoAna();
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForSelector('#sup-fechar:not([hidden])');
  await p.click('#sup-fechar');
  assert.equal(await p.textContent('#sup-fechar'), 'Clique de novo para fechar');
  await b.capturar(p, 'suporte-fechar-armado');
  await p.clock.fastForward(3600);
  assert.equal(await p.textContent('#sup-fechar'), 'Fechar o ticket');
  // Two clicks 4 s apart only arm it twice.
  await p.click('#sup-fechar');
  await p.clock.fastForward(4000);
  assert.equal(await p.textContent('#sup-fechar'), 'Fechar o ticket');
  assert.equal(await contar('POST /suporte/ticket/fechar'), 0);
  // On a stopped clock a double click only arms it; the click that counts comes once the
  // confirmation has been on screen for 500 ms.
  await p.clock.pauseAt(await p.evaluate(() => Date.now()) + 1000);
  await p.dblclick('#sup-fechar');
  await p.clock.runFor(499);
  await p.click('#sup-fechar');
  await b.calma(p);
  assert.equal(await p.textContent('#sup-fechar'), 'Clique de novo para fechar');
  assert.equal(await contar('POST /suporte/ticket/fechar'), 0);
  await p.clock.runFor(1);
  await p.click('#sup-fechar');
  await p.waitForSelector('#sup-fechado-nota:not([hidden])');
  assert.equal(await contar('POST /suporte/ticket/fechar'), 1);
  await p.close();
});

test('photos: a large PNG goes up as a JPEG of at most 1,600 px; 26 MiB and other types are refused; at most 3',
    async () => {
  const p = await comoAna();
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForSelector('#sup-resposta:not([hidden])');
  // The bench records a body's size, not the body: the photo is read as the page sent it.
  const pedidoDaFoto = p.waitForRequest((r) => new URL(r.url()).pathname === '/__ipc/suporte_anexo');
  await escolher(p, '#sup-fotos-resp', { name: 'grande.png', mimeType: 'image/png', buffer: png(3200, 2000) });
  const corpoEnviado = (await pedidoDaFoto).postDataBuffer();
  const reg = await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'suporte_anexo'));
  assert.equal(reg.invocacoes.find((i) => i.comando === 'suporte_anexo').tamanho, corpoEnviado.length);
  const envio = JSON.parse(corpoEnviado.toString('utf8'));
  assert.equal(envio.tipo, 'image/jpeg');
  assert.deepEqual(tamanhoJpeg(envio.bytes), [1600, 1000]);
  await p.waitForSelector('#sup-fotos-resp .sup-mini:not(.enviando)');

  const casos = [
    [{ name: 'enorme.png', mimeType: 'image/png', buffer: png(8, 8), tamanho: 26 * 1024 * 1024 },
        'A foto ficou grande demais. Tente um print menor.'],
    [{ name: 'a.bmp', mimeType: 'image/bmp', buffer: Buffer.from('BM') }, 'Use uma imagem JPG, PNG, WebP ou GIF.'],
  ];
  for (const [arquivo, aviso] of casos) {
    await escolher(p, '#sup-fotos-resp', arquivo);
    await esperarAviso(p, aviso);
  }
  // Five files with one attached: two are taken and the button goes away.
  const cinco = [1, 2, 3, 4, 5].map((n) => ({ name: n + '.png', mimeType: 'image/png', buffer: png(20 + n, 20) }));
  await escolher(p, '#sup-fotos-resp', cinco);
  await p.waitForFunction(() => document.querySelectorAll('#sup-fotos-resp .sup-mini:not(.enviando)').length === 3);
  assert.equal(await p.isVisible('#sup-fotos-resp .sup-anexar'), false);
  assert.equal((await b.registro()).invocacoes.filter((i) => i.comando === 'suporte_anexo').length, 3);
  await b.capturar(p, 'suporte-fotos');
  await p.fill('#sup-resp-texto', 'Seguem os prints.');
  await p.click('#sup-responder');
  await b.esperarRegistro((r) => r.invocacoes.some((i) => i.comando === 'suporte'
      && i.corpo.caminho === '/suporte/ticket/responder'));
  const resp = (await pedidosDeSuporte(b)).find((x) => x.rota === 'POST /suporte/ticket/responder');
  // The two last uploads run side by side, so the server's names come in either order.
  assert.deepEqual({ ...resp.corpo, anexos: resp.corpo.anexos.slice().sort() },
    { id: 1001, texto: 'Seguem os prints.', anexos: ['anexo-1.jpg', 'anexo-2.jpg', 'anexo-3.jpg'] });
  // Sent: the box and its photos are emptied and the answer is in the conversation.
  await p.waitForFunction(() => [...document.querySelectorAll('#sup-conversa .sb-texto')].some((e) =>
      e.textContent === 'Seguem os prints.'));
  assert.equal(await p.inputValue('#sup-resp-texto'), '');
  assert.equal(await p.$$eval('#sup-fotos-resp .sup-mini', (m) => m.length), 0);
  // Its three photos come back as the API's addresses, and the conversation shows them: the
  // launcher fetches each JPEG and the page draws it from a blob address.
  // The reply's bubble shows once the server took it; its photos come with the reload after.
  await p.waitForFunction(() =>
    document.querySelectorAll('#sup-conversa .sup-bolha.minha:last-child .sb-foto').length === 3);
  const fotos = await p.$$eval('#sup-conversa .sup-bolha.minha:last-child .sb-foto',
      (l) => l.map((x) => x.dataset.foto).sort());
  assert.deepEqual(fotos, ['anexo-1.jpg', 'anexo-2.jpg', 'anexo-3.jpg'].map((a) => `https://${API}/suporte/foto/${a}`));
  await p.waitForFunction(() => [...document.querySelectorAll('#sup-conversa .sup-bolha.minha:last-child .sb-foto img')]
    .every((i) => i.src.startsWith('blob:') && i.complete && i.naturalWidth > 0));
  await p.close();
});

test('the report dialog: reason first, then 10 to 1,000 characters, then the conversation flag', async () => {
  const p = await comoAna();
  await p.evaluate(() => QUORVEL_APP.suporte.abrirDenuncia('Caio', { conversa: true }));
  await p.waitForFunction(() => document.activeElement && document.activeElement.dataset.motivo === 'cheat');
  assert.equal(await p.textContent('#jd-titulo'), 'Denunciar Caio');
  assert.equal(await p.$eval('#jd-texto', (e) => e.maxLength), 1000);
  const casos = [
    [async () => {}, 'Escolha o motivo.'],
    [async () => { await p.click('.jd-motivo[data-motivo="golpe"]'); await p.fill('#jd-texto', '  123456789  '); },
        'Conte o que aconteceu em 10 a 1000 caracteres.'],
  ];
  for (const [preparar, esperado] of casos) {
    await preparar();
    await p.click('#jd-enviar');
    assert.equal(await p.textContent('#jd-erro'), esperado);
  }
  await b.capturar(p, 'suporte-denuncia');
  await p.fill('#jd-texto', 'Pediu a minha senha.');
  await p.click('#jd-enviar');
  await esperarAviso(p, 'Denúncia #1004 enviada para a equipe. Obrigado por ajudar.');
  assert.equal(await p.evaluate(() => document.getElementById('jan-denuncia').hidden), true);
  const den = (await pedidosDeSuporte(b)).filter((x) => x.rota === 'POST /suporte/denunciar');
  assert.deepEqual(den.map((x) => x.corpo), [{ nick: 'Caio', motivo: 'golpe', descricao: 'Pediu a minha senha.',
      anexos: [], com_conversa: true }]);

  // Opened outside a chat: no conversation box, and the flag stays false; Escape closes.
  await p.evaluate(() => QUORVEL_APP.suporte.abrirDenuncia('Caio'));
  assert.equal(await p.isVisible('#jd-conversa-linha'), false);
  assert.equal(await p.inputValue('#jd-texto'), '');
  await p.keyboard.press('Escape');
  assert.equal(await p.evaluate(() => document.getElementById('jan-denuncia').hidden), true);
  await p.close();
});

test('the quiet refresh runs every 30 s only while the tab is shown', async () => {
  const p = await comoAna();
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForFunction(() => document.getElementById('sup-tk-titulo').textContent === 'Não recebi o VIP');
  const antes = await contar('GET /suporte/tickets');
  await p.clock.fastForward(30000);
  await b.esperarRegistro((r) => r.invocacoes.filter((i) => i.comando === 'suporte'
      && i.corpo.caminho === '/suporte/tickets').length === antes + 1);
  // Quiet: the conversation is not blanked with "Carregando...".
  assert.equal(await p.textContent('#sup-tk-titulo'), 'Não recebi o VIP');
  await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
  await p.clock.fastForward(60000);
  await b.calma(p);
  assert.equal(await contar('GET /suporte/tickets'), antes + 1);
  await p.close();
});

test('another account signing in drops the tickets, the open ticket and the drafts of the first', async () => {
  const p = await comoAna();
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForSelector('#sup-resposta:not([hidden])');
  await p.fill('#sup-resp-texto', 'rascunho da Ana');
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  // The stage moves the focus to the password a moment after it shows (the e-mail is filled);
  // typing before that would send the e-mail's text into the password.
  await p.waitForFunction(() => document.activeElement && document.activeElement.id === 'senha');
  await p.fill('#email', 'elisa@quorvel.test');
  await p.fill('#senha', 'senha-da-elisa');
  await p.click('#bt-entrar');
  await p.waitForFunction(() => QUORVEL_APP.jogador && QUORVEL_APP.jogador.nick === 'Elisa'
      && QUORVEL_APP.estado.etapa === 'app',
    null, { timeout: ESPERA_DE_ENTRADA });
  await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
  await p.waitForSelector('#sup-equipe:not([hidden])');
  const resto = await p.evaluate(() => ({ lista: document.querySelectorAll('#sup-lista .sup-linha').length,
    rascunho: document.getElementById('sup-resp-texto').value,
        conversa: document.getElementById('sup-conversa').children.length,
    tickets: document.getElementById('sup-tickets').hidden }));
  assert.deepEqual(resto, { lista: 0, rascunho: '', conversa: 0, tickets: true });
  await p.close();
});

test('"Abrir ticket" stays disabled while its request runs, through a list refresh', async () => {
  const p = await comoAna();
  await segurar(p, '/suporte/ticket/criar');
  await p.selectOption('#sup-assunto', 'bug');
  await p.fill('#sup-titulo', 'Erro na arena');
  await p.fill('#sup-mensagem', 'Caiu duas vezes.');
  await p.click('#sup-abrir');
  await p.waitForFunction(() => window.presos.length === 1);
  // Leaving and coming back refreshes the list while the ticket is on its way.
  await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
  await p.waitForFunction(() => window.respondidas['/suporte/tickets'] >= 1);
  assert.equal(await p.isDisabled('#sup-abrir'), true);
  await p.click('#sup-abrir', { force: true });
  await p.evaluate(() => window.soltar());
  await esperarAviso(p, 'Ticket #1004 aberto. A equipe responde por aqui, pelo site e pelo Discord.');
  await b.calma(p);
  assert.equal(await contar('POST /suporte/ticket/criar'), 1);
  assert.equal(await p.isDisabled('#sup-abrir'), false);
  await p.close();
});

test('"+ Novo ticket" brings the half-written form back; only "Limpar" or a ticket opened empties it', async () => {
  const p = await comoAna();
  const form = () => p.evaluate(() => ['sup-assunto', 'sup-titulo', 'sup-mensagem']
    .map((id) => document.getElementById(id).value)
    .concat(document.querySelectorAll('#sup-fotos-novo .sup-mini').length));
  const escrito = ['bug', 'Meio escrito', 'x'.repeat(100), 1];
  await p.selectOption('#sup-assunto', 'bug');
  await p.fill('#sup-titulo', 'Meio escrito');
  await p.fill('#sup-mensagem', 'x'.repeat(100));
  await escolher(p, '#sup-fotos-novo', { name: 'a.png', mimeType: 'image/png', buffer: png(40, 30) });
  await p.waitForSelector('#sup-fotos-novo .sup-mini:not(.enviando)');
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForFunction(() => document.getElementById('sup-tk-titulo').textContent === 'Não recebi o VIP');
  await p.click('#sup-novo');
  assert.equal(await p.isVisible('#sup-form'), true);
  assert.deepEqual(await form(), escrito);
  await b.capturar(p, 'suporte-novo-rascunho');
  // A failed opening keeps it too.
  await b.rede.controle('falha', { caminho: '/suporte/ticket/criar', status: 429,
    corpo: { ok: false, erro: 'muitas_tentativas' } });
  await p.click('#sup-abrir');
  await esperarAviso(p, 'Muitas tentativas seguidas. Espere alguns minutos.');
  assert.deepEqual(await form(), escrito);
  await p.click('#sup-limpar');
  assert.deepEqual(await form(), ['', '', '', 0]);
  await p.selectOption('#sup-assunto', 'bug');
  await p.fill('#sup-titulo', 'Erro na arena');
  await p.fill('#sup-mensagem', 'Caiu duas vezes.');
  await p.click('#sup-abrir');
  await p.waitForFunction(() => document.getElementById('sup-tk-titulo').textContent === 'Erro na arena');
  await p.click('#sup-novo');
  assert.deepEqual(await form(), ['', '', '', 0]);
  await p.close();
});

test('a report keeps its description through Escape and the veil, its failure out of sight is a notice, ' +
  '"Cancelar" clears it', async () => {
  const p = await comoAna();
  const aberta = () => p.evaluate(() => !document.getElementById('jan-denuncia').hidden);
  const rascunho = () => p.evaluate(() => ({ texto: document.getElementById('jd-texto').value,
    motivo: document.querySelector('.jd-motivo[aria-pressed="true"]')?.dataset.motivo || null }));
  const abrir = (nick) => p.evaluate((n) => QUORVEL_APP.suporte.abrirDenuncia(n, { conversa: true }), nick);
  await abrir('Caio');
  await p.click('.jd-motivo[data-motivo="ofensa"]');
  await p.fill('#jd-texto', 'Xingou no chat do lobby.');
  const fechar = [['Escape', () => p.keyboard.press('Escape')], ['the veil', () => p.mouse.click(5, 5)]];
  for (const [como, acao] of fechar) {
    await acao();
    assert.equal(await aberta(), false, como);
    await abrir('Caio');
    assert.deepEqual(await rascunho(), { texto: 'Xingou no chat do lobby.', motivo: 'ofensa' }, como);
  }
  // Another nick has a draft of its own; Caio's comes back with Caio.
  await abrir('Duda');
  assert.deepEqual(await rascunho(), { texto: '', motivo: null });
  await abrir('Caio');
  assert.deepEqual(await rascunho(), { texto: 'Xingou no chat do lobby.', motivo: 'ofensa' });

  // Sent, then Escape while on its way, then a failure: a notice names the nick, the draft stays.
  await b.rede.controle('falha', { caminho: '/suporte/denunciar', status: 409, vezes: 2,
    corpo: { ok: false, erro: 'denuncia_repetida' } });
  await segurar(p, '/suporte/denunciar');
  await p.click('#jd-enviar');
  await p.waitForFunction(() => window.presos.length === 1);
  await p.keyboard.press('Escape');
  await p.evaluate(() => window.soltar());
  await esperarAviso(p, 'Não consegui enviar a denúncia contra Caio: ' +
    'Você já tem uma denúncia aberta contra esse jogador. A equipe vai analisar.');
  await abrir('Caio');
  assert.deepEqual(await rascunho(), { texto: 'Xingou no chat do lobby.', motivo: 'ofensa' });
  assert.equal(await p.isDisabled('#jd-enviar'), false);
  // Shown, the failure is in the dialog.
  await p.click('#jd-enviar');
  await p.waitForFunction(() => window.presos.length === 1);
  await p.evaluate(() => window.soltar());
  await p.waitForFunction(() => document.getElementById('jd-erro').textContent ===
    'Você já tem uma denúncia aberta contra esse jogador. A equipe vai analisar.');
  await b.capturar(p, 'suporte-denuncia-falhou');
  await p.click('#jd-cancelar');
  await abrir('Caio');
  assert.deepEqual(await rascunho(), { texto: '', motivo: null });
  await p.close();
});

// Once the page has run a task: what an answer already counted brought is on screen (a message
// task, which the page's fake clock does not hold back; the friends poll the 30 s also let go
// stays open, so the bench's count of answers cannot be waited on).
const umaTarefa = (p) => p.evaluate(() => new Promise((ok) => {
  const c = new MessageChannel();
  c.port1.onmessage = () => ok();
  c.port2.postMessage(0);
}));

test('results of the account that signed out reach no one after another signs in', async () => {
  const p = await comoAna();
  await p.click('#sup-lista .sup-linha[data-id="1001"]');
  await p.waitForSelector('#sup-resposta:not([hidden])');
  await p.fill('#sup-resp-texto', 'Resposta da Ana');
  await segurar(p, '/suporte/');
  await p.click('#sup-responder');
  await p.evaluate(() => QUORVEL_APP.suporte.abrirDenuncia('Caio'));
  await p.click('.jd-motivo[data-motivo="golpe"]');
  await p.fill('#jd-texto', 'Pediu a minha senha.');
  await p.click('#jd-enviar');
  await p.waitForFunction(() => window.presos.length === 2);
  await b.rede.controle('falha', [
    { caminho: '/suporte/ticket/responder', status: 503, corpo: { ok: false, erro: 'sem_conexao' } },
    { caminho: '/suporte/denunciar', status: 409, corpo: { ok: false, erro: 'denuncia_repetida' } }]);
  await p.keyboard.press('Escape');
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await p.waitForFunction(() => document.activeElement && document.activeElement.id === 'senha');
  await p.fill('#email', 'elisa@quorvel.test');
  await p.fill('#senha', 'senha-da-elisa');
  await p.click('#bt-entrar');
  await p.waitForFunction(() => QUORVEL_APP.jogador && QUORVEL_APP.jogador.nick === 'Elisa' &&
    QUORVEL_APP.estado.etapa === 'app', null, { timeout: ESPERA_DE_ENTRADA });
  // Every notice from here on.
  await p.evaluate(() => {
    window.avisosVistos = [];
    new MutationObserver((ms) => { for (const m of ms) for (const n of m.addedNodes)
      if (n.classList && n.classList.contains('aviso-flutuante')) window.avisosVistos.push(n.textContent); })
      .observe(document.body, { childList: true, subtree: true });
  });
  await p.evaluate(() => window.soltar());
  await p.waitForFunction(() => window.respondidas['/suporte/ticket/responder'] === 1 &&
    window.respondidas['/suporte/denunciar'] === 1);
  await umaTarefa(p);
  assert.deepEqual(await p.evaluate(() => window.avisosVistos), []);
  // Elisa's dialog starts empty.
  await p.evaluate(() => QUORVEL_APP.suporte.abrirDenuncia('Caio'));
  assert.equal(await p.inputValue('#jd-texto'), '');
  assert.equal(await p.isDisabled('#jd-enviar'), false);
  await p.close();
});

// The player's tickets and the staff desk: the reply to ticket a is held by the bench while
// ticket b is opened and a draft with a photo is written there. `lista` is the list path
// whose answer refreshes a's row, `chip` that row's situation once a's reply is in.
const VISTAS = [
  { nome: 'the player', v: 'sup', fotos: '#sup-fotos-resp', a: 1001, b: 1004, lista: '/suporte/tickets',
      chip: 'ESPERANDO A EQUIPE', comFotos: 1003, figuras: ['capa-1'],
    async entrar() {
      const p = await comoAna();
      // A second ticket that takes answers, beside #1001 (#1003 is closed).
      await p.evaluate(() => QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/criar',
        corpo: { assunto: 'bug', titulo: 'Erro na arena', texto: 'Caiu duas vezes.', anexos: [] } }));
      await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
      await p.waitForSelector('#sup-lista .sup-linha[data-id="1004"]');
      return p;
    } },
  { nome: 'the staff desk', v: 'eq', fotos: '#eq-fotos', a: 1002, b: 1001,
      lista: '/moderacao/tickets?filtro=todos&pagina=1', chip: 'RESPONDIDO', comFotos: 1002,
      figuras: ['arena-1', 'arena-2'],
    async entrar() {
      await b.rede.controle('limpar');
      const p = await entrarNoSuporte(b, 'elisa@quorvel.test', 'senha-da-elisa');
      await p.waitForSelector('#eq-lista .sup-linha');
      await p.click('.eq-filtro[data-filtro="todos"]');
      await p.waitForSelector('#eq-lista .sup-linha[data-id="1001"]');
      return p;
    } },
];
const abrirNa = (p, c) => async (id) => {
  await p.click(`#${c.v}-lista .sup-linha[data-id="${id}"]`);
  await p.waitForFunction(([v, i]) => document.querySelector(`#${v}-lista .sup-linha.ativo[data-id="${i}"]`) &&
    !['', 'Carregando...'].includes(document.getElementById(v + '-tk-titulo').textContent) &&
    !document.getElementById(v + '-resposta').hidden, [c.v, id]);
};
const foto = (nome) => ({ name: nome, mimeType: 'image/png', buffer: png(40, 30) });
// Photos in the box once every upload is done.
const fotosProntas = (p, sel, n) => p.waitForFunction(([s, k]) =>
    document.querySelectorAll(s + ' .sup-mini').length === k &&
  !document.querySelector(s + ' .sup-mini.enviando'), [sel, n]);
const contarFotos = (p, sel) => p.$$eval(sel + ' .sup-mini', (m) => m.length);
// Signed in to the view with ticket a open, its replies held by the bench; `responder` sends
// the box and waits until the bench holds the reply.
async function comRespostaSegurada(c) {
  const p = await c.entrar();
  const abrir = abrirNa(p, c);
  await abrir(c.a);
  const seguradas = await b.segurados();
  await b.roteiro({ suporte: { segurar: true, caminho: '/suporte/ticket/responder' } });
  const responder = async () => {
    await p.click(`#${c.v}-responder`);
    await esperarAte('a resposta segurada na bancada', async () => (await b.segurados()) === seguradas + 1);
  };
  return { p, abrir, responder };
}
for (const c of VISTAS) {
  test(`${c.nome}: a reply that ends after another ticket was opened leaves that ticket and its draft alone`,
      async () => {
    const { p, abrir, responder } = await comRespostaSegurada(c);
    await p.fill(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
    await responder();
    await abrir(c.b);
    await p.fill(`#${c.v}-resp-texto`, 'Rascunho do ' + c.b);
    await escolher(p, c.fotos, foto('a.png'));
    await p.waitForSelector(`${c.fotos} .sup-mini:not(.enviando)`);
    const titulo = await p.textContent(`#${c.v}-tk-titulo`);
    await contarRespostas(p);
    const antes = (await pedidosDeSuporte(b)).length;
    assert.equal(await b.soltar('suporte', { repassar: true }), 1);
    // Sent: the list is asked again and a's row says so.
    await p.waitForFunction(([v, i, t, lista]) => window.respondidas[lista] >= 1 &&
      document.querySelector(`#${v}-lista .sup-linha[data-id="${i}"] .sup-chip`).textContent === t,
          [c.v, c.a, c.chip, c.lista]);
    await b.calma(p);
    const depois = (await pedidosDeSuporte(b)).slice(antes).map((x) => x.rota);
    assert.ok(depois.includes('GET ' + c.lista), JSON.stringify(depois));
    assert.ok(!depois.includes('GET /suporte/ticket?id=' + c.a), JSON.stringify(depois));
    assert.equal(await p.textContent(`#${c.v}-tk-titulo`), titulo);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), 'Rascunho do ' + c.b);
    assert.equal(await p.$$eval(`${c.fotos} .sup-mini`, (m) => m.length), 1);
    assert.deepEqual(await p.$$eval(`#${c.v}-lista .sup-linha.ativo`, (l) => l.map((x) => x.dataset.id)),
        [String(c.b)]);
    await b.capturar(p, `suporte-resposta-de-outro-ticket-${c.v}`);
    await p.close();
  });

  test(`${c.nome}: what was typed and added while a reply was on its way stays once it lands`, async () => {
    const { p, responder } = await comRespostaSegurada(c);
    await escolher(p, c.fotos, foto('enviada.png'));
    await fotosProntas(p, c.fotos, 1);
    await p.fill(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
    await responder();
    await p.focus(`#${c.v}-resp-texto`);
    await p.keyboard.press('Control+End');
    await p.keyboard.type(' e mais uma coisa');
    await escolher(p, c.fotos, [foto('b.png'), foto('c.png')]);
    await fotosProntas(p, c.fotos, 3);
    await contarRespostas(p);
    assert.equal(await b.soltar('suporte', { repassar: true }), 1);
    // Once the reply is in, the box no longer holds all it held, and the list was asked again.
    await p.waitForFunction(([v, t, lista]) => document.getElementById(v + '-resp-texto').value !== t &&
      window.respondidas[lista] >= 1, [c.v, 'Resposta para o ' + c.a + ' e mais uma coisa', c.lista]);
    const envio = (await pedidosDeSuporte(b)).filter((x) => x.rota === 'POST /suporte/ticket/responder');
    assert.deepEqual(envio.map((x) => [x.corpo.texto, x.corpo.anexos.length]), [['Resposta para o ' + c.a, 1]]);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), ' e mais uma coisa');
    assert.equal(await contarFotos(p, c.fotos), 2);
    await b.capturar(p, `suporte-resposta-enviada-rascunho-mantido-${c.v}`);
    await p.close();
  });

  test(`${c.nome}: a reply that fails after another ticket was opened goes back to its ticket, named in the notice`,
      async () => {
    const { p, abrir, responder } = await comRespostaSegurada(c);
    await p.fill(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
    await escolher(p, c.fotos, foto('a.png'));
    await fotosProntas(p, c.fotos, 1);
    await responder();
    await abrir(c.b);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), '');
    await p.fill(`#${c.v}-resp-texto`, 'Rascunho do ' + c.b);
    assert.equal(await b.soltar('suporte', { json: { ok: false, erro: 'sem_conexao' } }), 1);
    await esperarAviso(p,
        `Não consegui enviar a resposta do ticket #${c.a}: Sem conexão com o servidor. Confira a internet.`);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), 'Rascunho do ' + c.b);
    assert.equal(await contarFotos(p, c.fotos), 0);
    await b.capturar(p, `suporte-resposta-falhou-em-outro-ticket-${c.v}`);
    await b.roteiro({ suporte: null });
    await abrir(c.a);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), 'Resposta para o ' + c.a);
    await fotosProntas(p, c.fotos, 1);
    // And the other ticket's draft is where it was left.
    await abrir(c.b);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), 'Rascunho do ' + c.b);
    await p.close();
  });
}

// The quiet refresh of ticket a (every 30 s) as the view sees it.
const refrescar = async (p, c) => {
  const antes = await p.evaluate((i) => window.respondidas['/suporte/ticket?id=' + i] || 0, c.a);
  await p.clock.fastForward(30000);
  await p.waitForFunction(([i, n]) => (window.respondidas['/suporte/ticket?id=' + i] || 0) > n, [c.a, antes]);
  await umaTarefa(p);
};
const vistaDe = (p, c) => p.evaluate((v) => ({ titulo: document.getElementById(v + '-tk-titulo').textContent,
  bolhas: document.querySelectorAll('#' + v + '-conversa .sup-bolha').length,
  linhas: document.querySelectorAll('#' + v + '-lista .sup-linha').length,
  caixa: !document.getElementById(v + '-resposta').hidden, foco: document.activeElement && document.activeElement.id,
  texto: document.getElementById(v + '-resp-texto').value }), c.v);
for (const c of VISTAS) {
  test(`${c.nome}: a failed quiet refresh leaves the ticket, the list and the box typed in as they are`, async () => {
    const p = await c.entrar();
    await abrirNa(p, c)(c.a);
    await contarRespostas(p);
    await p.click(`#${c.v}-resp-texto`);
    await p.keyboard.type('Estou digitando');
    const antes = await vistaDe(p, c);
    assert.equal(antes.foco, c.v + '-resp-texto');
    await b.rede.controle('falha', [
      { caminho: '/suporte/ticket', status: 503, corpo: { ok: false, erro: 'sem_conexao' } },
      { caminho: '/suporte/tickets', status: 503, corpo: { ok: false, erro: 'sem_conexao' } }]);
    await refrescar(p, c);
    assert.deepEqual(await vistaDe(p, c), antes);
    assert.equal(await p.textContent(`#${c.v}-nota-falha`),
      'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.');
    await p.keyboard.type(' e mais');
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), 'Estou digitando e mais');
    await b.capturar(p, `suporte-atualizacao-falhou-${c.v}`);
    // The next good refresh takes the note away.
    await refrescar(p, c);
    assert.equal(await p.isVisible(`#${c.v}-nota-falha`), false);
    await p.close();
  });

  test(`${c.nome}: a ticket closed elsewhere keeps the unsent draft to read, read-only, until discarded`, async () => {
    const p = await c.entrar();
    await abrirNa(p, c)(c.a);
    await contarRespostas(p);
    const rascunho = 'Segue o que aconteceu: '.padEnd(95, 'x');
    await p.fill(`#${c.v}-resp-texto`, rascunho);
    const ticket = await p.evaluate((i) => QUORVEL_APP.chamar('suporte',
      { metodo: 'GET', caminho: '/suporte/ticket?id=' + i, corpo: null }), c.a);
    await b.rede.controle('falha', { caminho: '/suporte/ticket', vezes: 0,
      corpo: { ...ticket, ticket: { ...ticket.ticket, situacao: 'fechado' } } });
    await refrescar(p, c);
    const caixa = await p.evaluate((v) => ({ visivel: !document.getElementById(v + '-resposta').hidden,
      soLeitura: document.getElementById(v + '-resp-texto').readOnly,
      texto: document.getElementById(v + '-resp-texto').value,
      enviar: !!document.getElementById(v + '-responder').offsetParent }), c.v);
    assert.deepEqual(caixa, { visivel: true, soLeitura: true, texto: rascunho, enviar: false });
    assert.match(await p.textContent(`#${c.v}-resposta .sup-resp-fechada`),
      /^Ticket fechado: esta resposta não foi enviada\./);
    await b.capturar(p, `suporte-fechado-com-rascunho-${c.v}`);
    await p.click(`#${c.v}-resposta .sup-descartar`);
    assert.equal(await p.isVisible(`#${c.v}-resposta`), false);
    assert.equal(await p.inputValue(`#${c.v}-resp-texto`), '');
    await b.rede.controle('limpar');
    await p.close();
  });

  test(`${c.nome}: a refresh answered after a reply and its reload leaves the reply on screen`, async () => {
    const p = await c.entrar();
    await abrirNa(p, c)(c.a);
    await contarRespostas(p);
    // The next answer for ticket a is held after it came, as a slow one.
    await p.evaluate((i) => {
      const chamar = QUORVEL_APP.chamar;
      window.atrasadas = [];
      let uma = true;
      QUORVEL_APP.chamar = (cmd, a) => {
        const r = chamar(cmd, a);
        if (!uma || !a || a.caminho !== '/suporte/ticket?id=' + i) return r;
        uma = false;
        return r.then((x) => new Promise((ok) => window.atrasadas.push(() => ok(x))));
      };
    }, c.a);
    await p.clock.fastForward(30000);
    await p.waitForFunction(() => window.atrasadas.length === 1);
    await p.fill(`#${c.v}-resp-texto`, 'Minha resposta nova');
    await p.click(`#${c.v}-responder`);
    const comResposta = () => p.evaluate((v) => [...document.querySelectorAll('#' + v + '-conversa .sb-texto')]
      .some((e) => e.textContent === 'Minha resposta nova'), c.v);
    await p.waitForFunction((v) => [...document.querySelectorAll('#' + v + '-conversa .sb-texto')]
      .some((e) => e.textContent === 'Minha resposta nova'), c.v);
    await p.evaluate(() => window.atrasadas.splice(0).forEach((f) => f()));
    await umaTarefa(p);
    assert.equal(await comResposta(), true);
    await p.close();
  });

  // The web view fetches no photo: each comes from the launcher once, behind a blob address
  // that the thumbnails and the viewer share, kept through a quiet refresh and revoked when
  // another ticket replaces the conversation; an answer that lands after that makes none.
  test(`${c.nome}: ticket photos come from the launcher as one blob each, let go with their conversation`,
      async () => {
    const p = await c.entrar();
    await p.evaluate(() => {
      const [criar, revogar] = [URL.createObjectURL, URL.revokeObjectURL];
      // Answers the page got, by command and path.
      window.blobs = { feitos: [], soltos: [], respostas: {} };
      const chamar = QUORVEL_APP.chamar;
      QUORVEL_APP.chamar = (cmd, a) => chamar(cmd, a).finally(() => {
        const k = cmd + ' ' + ((a && a.caminho) || '');
        window.blobs.respostas[k] = (window.blobs.respostas[k] || 0) + 1;
      });
      URL.createObjectURL = (o) => { const u = criar(o); window.blobs.feitos.push(u); return u; };
      URL.revokeObjectURL = (u) => { window.blobs.soltos.push(u); revogar(u); };
    });
    const figuras = c.figuras.map((f) => `https://${API}/suporte/foto/${f}.svg`);
    const pedidas = async () => (await b.registro()).invocacoes.filter((i) => i.comando === 'foto_suporte')
      .map((i) => i.corpo.url);
    const miniaturas = () => p.$$eval(`#${c.v}-conversa .sb-foto img`, (l) => l.map((i) => i.src));
    const blobs = () => p.evaluate(() => window.blobs);
    const abrir = async (id) => {
      await p.click(`#${c.v}-lista .sup-linha[data-id="${id}"]`);
      await p.waitForFunction(([v, i]) => document.querySelector(`#${v}-lista .sup-linha.ativo[data-id="${i}"]`) &&
        !['', 'Carregando...'].includes(document.getElementById(v + '-tk-titulo').textContent), [c.v, id]);
    };
    await abrir(c.comFotos);
    await p.waitForFunction(([v, n]) => {
      const l = [...document.querySelectorAll(`#${v}-conversa .sb-foto img`)];
      return l.length === n && l.every((i) => i.src.startsWith('blob:') && i.complete && i.naturalWidth > 0);
    }, [c.v, figuras.length]);
    // The photos are fetched at once, so they are asked and answered in any order.
    const emOrdem = (l) => [...l].sort();
    assert.deepEqual(emOrdem(await pedidas()), emOrdem(figuras));
    const mostradas = await miniaturas();
    assert.deepEqual(emOrdem((await blobs()).feitos), emOrdem(mostradas));
    await b.capturar(p, `suporte-fotos-da-conversa-${c.v}`);

    // The viewer shows the thumbnail's own blob.
    await p.click(`#${c.v}-conversa .sb-foto`);
    await p.waitForSelector('#foto-vidro:not([hidden]) img');
    assert.equal(await p.$eval('#foto-vidro img', (i) => i.src), mostradas[0]);
    await p.keyboard.press('Escape');

    // A quiet refresh draws the conversation again with the same photos: nothing asked again.
    const ticket = `suporte /suporte/ticket?id=${c.comFotos}`;
    const respostas = (k) => p.evaluate((x) => window.blobs.respostas[x] || 0, k);
    const antes = await respostas(ticket);
    await p.clock.fastForward(30000);
    await p.waitForFunction(([k, n]) => window.blobs.respostas[k] === n, [ticket, antes + 1]);
    await umaTarefa(p);
    assert.deepEqual(await miniaturas(), mostradas);
    assert.deepEqual(emOrdem(await pedidas()), emOrdem(figuras));
    assert.deepEqual((await blobs()).soltos, []);

    // So do returns to the tab while the conversation stays open.
    for (let volta = 0; volta < 2; volta++) {
      const vistas = await respostas(ticket);
      await p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
      await p.waitForFunction(([k, n]) => window.blobs.respostas[k] === n, [ticket, vistas + 1]);
      await umaTarefa(p);
      assert.deepEqual(await miniaturas(), mostradas);
      assert.deepEqual(emOrdem(await pedidas()), emOrdem(figuras));
      assert.deepEqual((await blobs()).soltos, []);
    }

    // Another ticket replaces the conversation: every photo's address is revoked.
    await abrir(1001);
    await p.waitForFunction((n) => window.blobs.soltos.length === n, mostradas.length);
    assert.deepEqual(emOrdem((await blobs()).soltos), emOrdem(mostradas));

    // Answers held until yet another ticket is shown: they make no blob and draw nothing.
    const seguradas = await b.segurados();
    await b.roteiro({ foto_suporte: { segurar: true } });
    await abrir(c.comFotos);
    await esperarAte('as fotos seguradas na bancada',
        async () => (await b.segurados()) === seguradas + figuras.length);
    await abrir(1001);
    await b.soltar('foto_suporte', { repassar: true });
    await b.roteiro({ foto_suporte: null });
    await p.waitForFunction((n) => window.blobs.respostas['foto_suporte '] === n, 2 * figuras.length);
    await umaTarefa(p);
    assert.deepEqual(emOrdem((await blobs()).feitos), emOrdem(mostradas));
    assert.deepEqual(await miniaturas(), []);
    await p.close();
  });
}

// The ways the ticket on screen is loaded again without the timer: after a reply that went,
// when the tab is shown again after another one, with a draft in the box, and at the returns
// that follow a reply that went; `recargas` reloads fail, one after another.
const voltarAAba = (p) => p.evaluate(() => { QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte'); });
const RECARGAS = [
  { nome: 'after a reply that went', enviada: 'Minha resposta que foi', captura: 'resposta', recargas: 1,
    async fazer(p, c) {
      await p.fill(`#${c.v}-resp-texto`, this.enviada);
      await p.click(`#${c.v}-responder`);
    } },
  { nome: 'at a return to the tab', rascunho: 'Rascunho guardado', captura: 'aba', recargas: 1,
    async fazer(p, c) {
      await p.fill(`#${c.v}-resp-texto`, this.rascunho);
      await voltarAAba(p);
    } },
  { nome: 'after a reply that went and at two returns to the tab', enviada: 'Minha resposta que foi',
      captura: 'resposta-e-voltas', recargas: 3,
    async fazer(p, c) {
      await RECARGAS[0].fazer.call(this, p, c);
      for (let n = 1; n < this.recargas; n++) {
        await p.waitForFunction(([i, k]) => window.respondidas['/suporte/ticket?id=' + i] === k, [c.a, n]);
        await voltarAAba(p);
      }
    } },
];
for (const c of VISTAS) {
  for (const r of RECARGAS) {
    test(`${c.nome}: a reload of the ticket on screen that fails ${r.nome} keeps it under the note`, async () => {
      const p = await c.entrar();
      await abrirNa(p, c)(c.a);
      const bolhas = await textos(p, `#${c.v}-conversa .sb-texto`);
      const cabecalho = await textos(p, `#${c.v}-tk-titulo, #${c.v}-tk-linha, #${c.v}-tk-selos > *`);
      await contarRespostas(p);
      await b.rede.controle('falha', { metodo: 'GET', caminho: '/suporte/ticket', status: 503, vezes: r.recargas,
        corpo: { ok: false, erro: 'sem_conexao' } });
      await r.fazer(p, c);
      await p.waitForFunction(([i, n]) => window.respondidas['/suporte/ticket?id=' + i] === n, [c.a, r.recargas]);
      await b.respondidas(p);
      assert.equal(await p.textContent(`#${c.v}-nota-falha`),
        'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.');
      assert.deepEqual(await textos(p, `#${c.v}-tk-titulo, #${c.v}-tk-linha, #${c.v}-tk-selos > *`), cabecalho);
      // The reply that went is in the conversation; a draft stays in the box, which stays.
      assert.deepEqual(await textos(p, `#${c.v}-conversa .sb-texto`), r.enviada ? [...bolhas, r.enviada] : bolhas);
      assert.equal(await p.isVisible(`#${c.v}-resposta`), true);
      assert.equal(await p.inputValue(`#${c.v}-resp-texto`), r.rascunho || '');
      assert.equal(await p.isDisabled(`#${c.v}-responder`), false);
      if (c.v === 'eq') assert.ok((await textos(p, '#eq-acoes button')).length > 0);
      await b.capturar(p, `suporte-recarga-falhou-${r.captura}-${c.v}`);
      // The next reload that holds takes the note away and draws what the server has.
      await refrescar(p, c);
      assert.equal(await p.isVisible(`#${c.v}-nota-falha`), false);
      assert.deepEqual(await textos(p, `#${c.v}-conversa .sb-texto`), r.enviada ? [...bolhas, r.enviada] : bolhas);
      await p.close();
    });
  }

  // A reply that lands while another tab shows, in a conversation long enough to scroll: left at
  // its end, the view comes back at its end with the reply in sight (drawn at once, and after the
  // return's reload); scrolled up, where the reader left it.
  for (const topo of [null, 120]) {
    test(`${c.nome}: a reply that lands while another tab shows comes back ` +
        (topo === null ? 'at the end of a conversation left there, in sight' : 'under a conversation scrolled up'),
    async () => {
      const p = await c.entrar();
      await p.evaluate(async (i) => {
        for (let k = 1; k <= 12; k++) {
          await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/responder',
            corpo: { id: i, texto: 'Mais um detalhe, o ' + k + '.\nCom uma segunda linha.' } });
        }
      }, c.a);
      await abrirNa(p, c)(c.a);
      const rolagem = () => p.evaluate((v) => {
        const caixa = document.getElementById(v + '-conversa');
        const ultima = caixa.lastElementChild;
        const [u, r] = [ultima.getBoundingClientRect(), caixa.getBoundingClientRect()];
        return { ultima: ultima.querySelector('.sb-texto').textContent, topo: caixa.scrollTop,
          noFim: caixa.scrollHeight - caixa.scrollTop - caixa.clientHeight <= 1,
          aVista: u.top >= r.top - 1 && u.bottom <= r.bottom + 1 };
      }, c.v);
      await p.waitForFunction((v) => document.getElementById(v + '-conversa').lastElementChild.textContent
        .endsWith('Mais um detalhe, o 12.\nCom uma segunda linha.'), c.v);
      // Where the reader scrolled: to the end, or up.
      await p.evaluate(([v, t]) => {
        const caixa = document.getElementById(v + '-conversa');
        caixa.scrollTop = t === null ? caixa.scrollHeight : t;
      }, [c.v, topo]);
      await p.waitForFunction(([v, t]) => {
        const caixa = document.getElementById(v + '-conversa');
        return t === null ? caixa.scrollHeight - caixa.scrollTop - caixa.clientHeight <= 1 : caixa.scrollTop === t;
      }, [c.v, topo]);
      assert.equal((await rolagem()).noFim, topo === null);
      await contarRespostas(p);
      const seguradas = await b.segurados();
      await b.roteiro({ suporte: { segurar: true, caminho: '/suporte/ticket/responder' } });
      const enviada = 'Resposta que chegou com outra aba à vista';
      await p.fill(`#${c.v}-resp-texto`, enviada);
      await p.click(`#${c.v}-responder`);
      await esperarAte('a resposta segurada na bancada', async () => (await b.segurados()) === seguradas + 1);
      await p.evaluate(() => QUORVEL_APP.trocarAba('jogar'));
      assert.equal(await b.soltar('suporte', { repassar: true }), 1);
      await b.roteiro({ suporte: null });
      // In, and the ticket reloaded, while the tab is hidden.
      await p.waitForFunction((i) => window.respondidas['/suporte/ticket?id=' + i] === 1, c.a);
      await b.respondidas(p);
      await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
      const esperado = topo === null ? { ultima: enviada, noFim: true, aVista: true } : { ultima: enviada, topo };
      const daVista = (r) => Object.fromEntries(Object.keys(esperado).map((k) => [k, r[k]]));
      assert.deepEqual(daVista(await rolagem()), esperado);
      await p.waitForFunction((i) => window.respondidas['/suporte/ticket?id=' + i] === 2, c.a);
      await b.respondidas(p);
      assert.deepEqual(daVista(await rolagem()), esperado);
      await b.capturar(p, `suporte-resposta-com-outra-aba-${topo === null ? 'no-fim' : 'acima'}-${c.v}`);
      await p.close();
    });
  }

  test(`${c.nome}: a close that went, whose reload fails, shows the ticket closed with its conversation`,
      async () => {
    const p = await c.entrar();
    await abrirNa(p, c)(c.a);
    const bolhas = await textos(p, `#${c.v}-conversa .sb-texto`);
    await contarRespostas(p);
    await b.rede.controle('falha', { metodo: 'GET', caminho: '/suporte/ticket', status: 503,
      corpo: { ok: false, erro: 'sem_conexao' } });
    if (c.v === 'sup') {
      await p.click('#sup-fechar');
      await p.clock.fastForward(600);
      await p.click('#sup-fechar');
    } else {
      await p.click('#eq-acoes button:text("Fechar o ticket")');
    }
    await p.waitForFunction((i) => window.respondidas['/suporte/ticket?id=' + i] === 1, c.a);
    await b.respondidas(p);
    assert.equal(await p.textContent(`#${c.v}-nota-falha`),
      'Conversa não atualizada: Sem conexão com o servidor. Confira a internet.');
    assert.deepEqual(await textos(p, `#${c.v}-conversa .sb-texto`), bolhas);
    assert.equal(await p.textContent(`#${c.v}-tk-selos .sup-chip`), 'FECHADO');
    assert.equal(await p.isVisible(`#${c.v}-resposta`), false);
    assert.deepEqual(await textos(p, c.v === 'sup' ? '#sup-fechado-nota:not([hidden])' : '#eq-acoes button'),
      [c.v === 'sup' ? 'Este ticket foi fechado. Se precisar de novo, abra outro.' : 'Reabrir']);
    await p.close();
  });

  test(`${c.nome}: "Responder" waits only on the ticket whose reply is on its way`, async () => {
    const { p, abrir, responder } = await comRespostaSegurada(c);
    await p.fill(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
    await responder();
    assert.equal(await p.isDisabled(`#${c.v}-responder`), true);
    await abrir(c.b);
    assert.equal(await p.isDisabled(`#${c.v}-responder`), false);
    await abrir(c.a);
    assert.equal(await p.isDisabled(`#${c.v}-responder`), true);
    await abrir(c.b);
    assert.equal(await b.soltar('suporte', { repassar: true }), 1);
    await b.roteiro({ suporte: null });
    await abrir(c.a);
    await p.waitForFunction((v) => !document.getElementById(v + '-responder').disabled, c.v);
    await p.close();
  });

  test(`${c.nome}: a reply refused because the ticket was closed elsewhere shows it closed at once`, async () => {
    const p = await c.entrar();
    await abrirNa(p, c)(c.a);
    await p.fill(`#${c.v}-resp-texto`, 'Resposta tarde demais');
    await b.rede.controle('falha', { metodo: 'POST', caminho: '/suporte/ticket/responder', status: 409,
      corpo: { ok: false, erro: 'ticket_fechado' } });
    // The reloads that follow are held: the view must say it before any of them answers.
    await segurar(p, '/suporte/ticket?id=');
    await p.click(`#${c.v}-responder`);
    await esperarAviso(p, 'Esse ticket está fechado. Se precisar, abra outro.');
    const vista = await p.evaluate((v) => ({
      chip: document.querySelector('#' + v + '-tk-selos .sup-chip').textContent,
      fechar: [...document.querySelectorAll('#sup-fechar, #eq-acoes button')].filter((e) => e.offsetParent)
        .map((e) => e.textContent),
      responder: !!document.getElementById(v + '-responder').offsetParent,
      soLeitura: document.getElementById(v + '-resp-texto').readOnly,
      texto: document.getElementById(v + '-resp-texto').value }), c.v);
    assert.deepEqual(vista, { chip: 'FECHADO', fechar: c.v === 'eq' ? ['Reabrir'] : [], responder: false,
      soLeitura: true, texto: 'Resposta tarde demais' });
    if (c.v === 'sup') {
      assert.equal(await p.isVisible('#sup-fechado-nota'), true);
      assert.doesNotMatch(await p.textContent('#sup-tk-linha'), /assumido por|esperando/);
    }
    await b.capturar(p, `suporte-resposta-recusada-fechado-${c.v}`);
    await p.evaluate(() => window.soltar());
    await p.close();
  });
}

test('while the first list is on its way the tab shows its frame with "Carregando…"', async () => {
  await b.rede.controle('limpar');
  const p = await b.pagina();
  await p.evaluate(() => QUORVEL_APP.irPara('entrar'));
  await p.fill('#email', ANA[0]);
  await p.fill('#senha', ANA[1]);
  await p.click('#bt-entrar');
  await p.waitForFunction(() => QUORVEL_APP.estado.etapa === 'app', null, { timeout: ESPERA_DE_ENTRADA });
  const seguradas = await b.segurados();
  await b.roteiro({ suporte: { segurar: true, caminho: '/suporte/tickets' } });
  await p.evaluate(() => QUORVEL_APP.trocarAba('suporte'));
  await esperarAte('a lista segurada na bancada', async () => (await b.segurados()) === seguradas + 1);
  await p.waitForSelector('#sup-carregando:not([hidden])');
  assert.equal(await p.textContent('#sup-carregando'), 'Carregando…');
  assert.equal(await p.isVisible('#sup-tickets'), false);
  assert.equal(await p.isVisible('#sup-equipe'), false);
  await b.capturar(p, 'suporte-primeira-lista-carregando');
  assert.equal(await b.soltar('suporte', { repassar: true }), 1);
  await b.roteiro({ suporte: null });
  await p.waitForSelector('#sup-lista .sup-linha');
  assert.equal(await p.isVisible('#sup-carregando'), false);
  await p.close();
});
