'use strict';
// Answers that land after the player moved on, as the real window shows them: a friend list
// made before a conversation was read, a photo sent with a ticket reply, a ticket reply that
// ends after another ticket was opened (the player's tickets and the staff desk), packs dropped
// while one imports, packs dropped together with one refused and one gone, and an auto-click
// interval over the maximum. The answer that races is held inside the page.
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

// The page's `suporte` calls to `caminho` wait until window.soltar() runs; window.respondidas
// counts the answers the screens got, by path.
const SEGURAR_SUPORTE = `const alvo = arguments[0];
  const chamar = QUORVEL_APP.chamar;
  window.chamarOriginal = chamar;
  window.presos = [];
  window.respondidas = {};
  window.soltar = () => window.presos.splice(0).forEach((f) => f());
  QUORVEL_APP.chamar = (c, a) => {
    const caminho = a && a.caminho;
    const r = caminho === alvo ? new Promise((ok) => window.presos.push(ok)).then(() => chamar(c, a)) : chamar(c, a);
    return r.finally(() => { window.respondidas[caminho] = (window.respondidas[caminho] || 0) + 1; });
  };`;

describe('respostas atrasadas na janela real', () => {
  let s;
  v.launcherDoBloco({ before, after }, { entrar: true, inicio: INICIO, fim: CASO }, (sessao) => { s = sessao; });

  it('a lista feita antes de ler a conversa não traz de volta as não lidas', CASO, async () => {
    await s.executar(`QUORVEL_APP.trocarAba('amigos');`);
    await s.esperarNaPagina('Caio com não lidas',
        `!!document.querySelector('.am-amigo[data-nick="Caio"] .am-nao-lidas')`);
    // A list is asked now (the mount asks one), answered by the launcher and held in the page.
    await s.executar(`window.listasPresas = [];
      QUORVEL_APP.amigos.montar((c, a) => {
        const r = QUORVEL_APP.chamar(c, a);
        return a.caminho !== '/amigos' ? r : r.then((x) => new Promise((ok) => window.listasPresas.push(() => ok(x))));
      });`);
    await s.esperarNaPagina('a lista feita e segurada', `window.listasPresas.length === 1`);
    await s.clicar('.am-amigo[data-nick="Caio"]');
    await s.esperarNaPagina('a conversa com Caio',
        `!!document.querySelector('.am-bolha') && !document.querySelector('.am-amigo[data-nick="Caio"] ` +
            `.am-nao-lidas')`);
    await s.executar(`window.listasPresas.splice(0).forEach((f) => f());`);
    // The held answer is drawn (or dropped) before the driver's next command runs.
    const tela = await s.executar(`return { selo: !!document.querySelector('.am-amigo[data-nick="Caio"] .am-nao-lidas'),
      trilho: document.getElementById('am-cont-nav').textContent,
        aberta: document.querySelector('.am-amigo[data-nick="Caio"]').classList.contains('aberta') };`);
    await s.capturar('janela-amigos-lida-com-lista-atrasada');
    assert.deepEqual(tela, { selo: false, trilho: '2', aberta: true });
    await s.executar(`QUORVEL_APP.amigos.montar(QUORVEL_APP.chamar);`);
  });

  it('a foto de uma resposta do jogador aparece na conversa', CASO, async () => {
    await s.executar(`QUORVEL_APP.trocarAba('suporte');`);
    await s.clicar('#sup-lista .sup-linha[data-id="1001"]');
    await s.esperarNaPagina('o ticket 1001', `!document.getElementById('sup-resposta').hidden`);
    const foto = path.join(s.tmp, 'foto-da-resposta.png');
    fs.writeFileSync(foto, png(40, 30, { cor: [30, 120, 200] }));
    await s.escolherArquivo('#sup-fotos-resp input[type=file]', foto);
    await s.esperarNaPagina('a foto enviada', `!!document.querySelector('#sup-fotos-resp .sup-mini:not(.enviando)')`);
    await s.digitar('#sup-resp-texto', 'Segue a foto.');
    await s.clicar('#sup-responder');
    // The answer comes back with the photo's address on the API host; the launcher fetches it and
    // the picture loads from its bytes.
    const img = await s.esperarNaPagina('a foto na conversa', `(() => {
      const b = [...document.querySelectorAll('#sup-conversa .sup-bolha.minha')]
        .find((x) => x.querySelector('.sb-texto').textContent === 'Segue a foto.');
      const i = b && b.querySelector('.sb-foto img');
      return i && i.complete && i.naturalWidth > 0 && { src: i.getAttribute('src'),
        endereco: i.closest('.sb-foto').dataset.foto, largura: i.naturalWidth, altura: i.naturalHeight };
    })()`);
    assert.match(img.endereco, /^https:\/\/[^/]+\/suporte\/foto\/anexo-\d+\.(jpg|png)$/);
    assert.match(img.src, /^blob:/);
    assert.deepEqual([img.largura, img.altura], [40, 30]);
    await s.capturar('janela-suporte-foto-na-conversa');
  });

  // The player's tickets and the staff desk: ticket a's reply is held while ticket b is opened
  // and a draft with a photo written there; `chip` is a's row once its reply is in.
  const VISTAS = [
    { nome: 'do jogador', v: 'sup', fotos: '#sup-fotos-resp', a: 1001, b: 1004, chip: 'ESPERANDO A EQUIPE',
      async preparar() {
        await s.executar(`QUORVEL_APP.trocarAba('suporte');`);
        await s.esperarNaPagina('os tickets da Ana',
            `!!document.querySelector('#sup-lista .sup-linha[data-id="1001"]')`);
        // A second ticket that takes answers, beside #1001 (#1003 is closed).
        await s.executarAsync(`await QUORVEL_APP.chamar('suporte', { metodo: 'POST', caminho: '/suporte/ticket/criar',
          corpo: { assunto: 'bug', titulo: 'Erro na arena', texto: 'Caiu duas vezes.', anexos: [] } });
          QUORVEL_APP.trocarAba('jogar'); QUORVEL_APP.trocarAba('suporte');`);
        await s.esperarNaPagina('o ticket novo', `!!document.querySelector('#sup-lista .sup-linha[data-id="1004"]')`);
      } },
    { nome: 'da equipe', v: 'eq', fotos: '#eq-fotos', a: 1002, b: 1001, chip: 'RESPONDIDO',
      async preparar() {
        // Elisa, of the staff, signs in through the form in the same window.
        await s.executar(`QUORVEL_APP.irPara('entrar');`);
        await s.esperarNaPagina('o foco na senha', `document.activeElement && document.activeElement.id === 'senha'`);
        await s.digitar('#email', 'elisa@quorvel.test');
        await s.digitar('#senha', 'senha-da-elisa');
        await s.clicar('#bt-entrar');
        await s.esperarNaPagina('a Elisa no aplicativo',
            `QUORVEL_APP.jogador && QUORVEL_APP.jogador.nick === 'Elisa' && QUORVEL_APP.estado.etapa === 'app'`,
            120000);
        await s.executar(`QUORVEL_APP.trocarAba('suporte');`);
        await s.esperarNaPagina('a fila da equipe', `!!document.querySelector('#eq-lista .sup-linha')`);
        await s.clicar('.eq-filtro[data-filtro="todos"]');
        await s.esperarNaPagina('todos os tickets', `!!document.querySelector('#eq-lista .sup-linha[data-id="1001"]')`);
      } },
  ];
  for (const c of VISTAS) {
    it(`a resposta que termina depois de abrir outro ticket deixa o rascunho dele (vista ${c.nome})`, CASO,
        async () => {
      await c.preparar();
      const abrir = async (id) => {
        await s.clicar(`#${c.v}-lista .sup-linha[data-id="${id}"]`);
        await s.esperarNaPagina(`o ticket ${id}`,
            `!!document.querySelector('#${c.v}-lista .sup-linha.ativo[data-id="${id}"]') &&
          !['', 'Carregando...'].includes(document.getElementById('${c.v}-tk-titulo').textContent)
            && !document.getElementById('${c.v}-resposta').hidden`);
      };
      await abrir(c.a);
      await s.executar(SEGURAR_SUPORTE, '/suporte/ticket/responder');
      await s.digitar(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
      await s.clicar(`#${c.v}-responder`);
      await s.esperarNaPagina('a resposta segurada', `window.presos.length === 1`);
      await abrir(c.b);
      await s.digitar(`#${c.v}-resp-texto`, 'Rascunho do ' + c.b);
      const foto = path.join(s.tmp, 'print.png');
      fs.writeFileSync(foto, png(40, 30, { cor: [30, 120, 200] }));
      await s.escolherArquivo(`${c.fotos} input[type=file]`, foto);
      await s.esperarNaPagina('a foto enviada', `!!document.querySelector('${c.fotos} .sup-mini:not(.enviando)')`);
      const titulo = await s.executar(`return document.getElementById('${c.v}-tk-titulo').textContent;`);
      await s.executar(`window.soltar();`);
      await s.esperarNaPagina(`a linha do ${c.a} com ${c.chip}`,
          `window.respondidas['/suporte/ticket/responder'] === 1 &&
        document.querySelector('#${c.v}-lista .sup-linha[data-id="${c.a}"] .sup-chip').textContent ===
          ${JSON.stringify(c.chip)}`);
      const tela = await s.executar(`return { titulo: document.getElementById('${c.v}-tk-titulo').textContent,
        rascunho: document.getElementById('${c.v}-resp-texto').value,
          fotos: document.querySelectorAll('${c.fotos} .sup-mini').length,
        ativo: [...document.querySelectorAll('#${c.v}-lista .sup-linha.ativo')].map((l) => l.dataset.id) };`);
      await s.capturar(`janela-suporte-rascunho-mantido-${c.v}`);
      assert.deepEqual(tela, { titulo, rascunho: 'Rascunho do ' + c.b, fotos: 1, ativo: [String(c.b)] });
      await s.executar(`QUORVEL_APP.chamar = window.chamarOriginal;`);
    });

    // Right after the case above, in the same view: text typed and photos added while the
    // reply is on its way stay in the box once it lands.
    it(`o que foi escrito enquanto a resposta ia fica na caixa (vista ${c.nome})`, CASO, async () => {
      await s.clicar(`#${c.v}-lista .sup-linha[data-id="${c.a}"]`);
      await s.esperarNaPagina(`o ticket ${c.a} com a caixa vazia`,
          `!!document.querySelector('#${c.v}-lista .sup-linha.ativo[data-id="${c.a}"]') &&
        !document.getElementById('${c.v}-resposta').hidden
          && document.getElementById('${c.v}-resp-texto').value === ''`);
      await s.executar(SEGURAR_SUPORTE, '/suporte/ticket/responder');
      await s.digitar(`#${c.v}-resp-texto`, 'Resposta para o ' + c.a);
      await s.clicar(`#${c.v}-responder`);
      await s.esperarNaPagina('a resposta segurada', `window.presos.length === 1`);
      // Typed at the end of the box, without clearing it.
      await s.pedir('POST', `/element/${await s.elemento(`#${c.v}-resp-texto`)}/value`, { text: ' e mais uma coisa' });
      for (const [i, cor] of [[1, [200, 60, 60]], [2, [60, 160, 60]]]) {
        const foto = path.join(s.tmp, `depois-${i}.png`);
        fs.writeFileSync(foto, png(48, 32, { cor }));
        await s.escolherArquivo(`${c.fotos} input[type=file]`, foto);
      }
      await s.esperarNaPagina('as duas fotos enviadas',
          `document.querySelectorAll('${c.fotos} .sup-mini').length === 2 &&
        !document.querySelector('${c.fotos} .sup-mini.enviando')`);
      await s.executar(`window.soltar();`);
      await s.esperarNaPagina('a resposta entregue e a lista de novo',
          `window.respondidas['/suporte/ticket/responder'] === 1 &&
        !!document.querySelector('#${c.v}-lista .sup-linha.ativo[data-id="${c.a}"]')
          && document.getElementById('${c.v}-tk-titulo').textContent !== 'Carregando...'`);
      const tela = await s.executar(`return { rascunho: document.getElementById('${c.v}-resp-texto').value,
        fotos: document.querySelectorAll('${c.fotos} .sup-mini').length };`);
      await s.capturar(`janela-suporte-resposta-enviada-${c.v}`);
      assert.deepEqual(tela, { rascunho: ' e mais uma coisa', fotos: 2 });
      await s.executar(`QUORVEL_APP.chamar = window.chamarOriginal;`);
    });
  }

  it('pacotes soltos durante uma importação esperam na fila', CASO, async () => {
    await v.abrirModulo(s, 'texturas');
    const pacote = (nome) => [...zip([['pack.txt', nome + '\n'], ['pack.png', png(16, 16, { cor: [30, 160, 30] })],
      ['textures/blocks/stone.png', png(16, 16)]])];
    // The first pack's bytes are read only when the test says: its import is running meanwhile.
    await s.executar(`const painel = document.querySelector('[data-mod="texturas"]');
      const soltar = (arquivo) => {
        const ev = new Event('drop', { bubbles: true, cancelable: true });
        Object.defineProperty(ev, 'dataTransfer', { value: { files: [arquivo] } });
        painel.dispatchEvent(ev);
      };
      const arquivo = (nome, d) => new File([new Uint8Array(d)], nome);
      const um = arquivo('Um.zip', arguments[0]);
      const ler = um.arrayBuffer.bind(um);
      um.arrayBuffer = () => new Promise((ok) => { window.lerUm = () => ok(ler()); });
      soltar(um);
      soltar(arquivo('Dois.zip', arguments[1]));
      soltar(arquivo('Tres.zip', arguments[2]));`, pacote('Um'), pacote('Dois'), pacote('Tres'));
    const botao = await s.executar(`const b = document.getElementById('btn-importar-textura'); return ` +
        `[b.textContent, b.disabled];`);
    await s.capturar('janela-texturas-fila');
    assert.deepEqual(botao, ['Importando… (2 na fila)', true]);
    const pasta = path.join(s.raiz, 'texturepacks');
    const zips = () => (fs.existsSync(pasta) ? fs.readdirSync(pasta).filter((n) => n.endsWith('.zip')).sort() : []);
    assert.deepEqual(zips(), []);
    await v.avisoDe(s, () => s.executar(`window.lerUm();`), '“Tres” importado.');
    await s.esperarNaPagina('o botão de volta',
        `document.getElementById('btn-importar-textura').textContent === 'Importar pacote'`);
    assert.deepEqual(zips(), ['Dois.zip', 'Tres.zip', 'Um.zip']);
  });

  it('pacotes soltos juntos entram todos; o recusado e o que sumiu ficam num aviso até fechar', CASO, async () => {
    await v.abrirModulo(s, 'texturas');
    const pacote = (nome) => [...zip([['pack.txt', nome + '\n'], ['textures/blocks/stone.png', png(16, 16)]])];
    const resumo = 'Não entraram 2 pacotes: “Ruim.zip”: Esse arquivo não é um .zip válido. ' +
      '“Sumiu.zip”: Não consegui ler o pacote “Sumiu.zip”. Confira se ele ainda está na pasta e tente de novo.';
    // One drop of four files; the third can no longer be read when its turn comes.
    const vistos = await v.avisoDe(s,
        () => s.executar(`const lista = [['Quatro.zip', arguments[0]], ['Ruim.zip', [80, 75, 1, 2]], ['Sumiu.zip',
          [1]], ['Cinco.zip', arguments[1]]]
        .map(([n, d]) => new File([new Uint8Array(d)], n));
      lista[2].arrayBuffer = () => Promise.reject(new DOMException('A requested file or directory could not be found',
        'NotFoundError'));
      const ev = new Event('drop', { bubbles: true, cancelable: true });
      Object.defineProperty(ev, 'dataTransfer', { value: { files: lista } });
      document.querySelector('[data-mod="texturas"]').dispatchEvent(ev);`, pacote('Quatro'), pacote('Cinco')), resumo);
    assert.ok(!vistos.some((t) => /NotFoundError|requested file/.test(t)), JSON.stringify(vistos));
    const pasta = path.join(s.raiz, 'texturepacks');
    for (const n of ['Quatro.zip', 'Cinco.zip']) assert.ok(fs.existsSync(path.join(pasta, n)), n);
    await s.capturar('janela-texturas-resumo-da-fila');
    await s.clicar('.aviso-flutuante .aviso-fechar');
    await s.esperarNaPagina('o aviso fechado', `!document.querySelector('.aviso-flutuante')`);
  });

  it('o intervalo acima do máximo mostra o valor salvo', CASO, async () => {
    await v.abrirModulo(s, 'comandos');
    // The interval goes once the field is committed: its text replaced, then Enter.
    await s.clicar('#ac-intervalo');
    await s.teclas('\uE009', 'a');
    await s.teclar('99999');
    await s.teclas('\uE007');
    await s.esperarNaPagina('o intervalo salvo no campo', `document.getElementById('ac-intervalo').value === '10000'`);
    await s.capturar('janela-intervalo-salvo');
    assert.match(fs.readFileSync(path.join(s.raiz, 'quorvel', 'config.properties'), 'utf8'),
        /^autoclick\.intervalo=10000$/m);
    assert.equal(await s.executar(`return document.getElementById('ac-por-segundo').textContent;`), '0,1 por segundo');
  });
});
