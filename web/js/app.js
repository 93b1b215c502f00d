// The hub of the page: it wires. The bridge wrapper, the shared state, stages, the rail and the
// tabs (drawn and loaded from the table of screens, telas.js), window buttons, links and the
// start-up sequence. Every section is made by its factory, QUORVEL_<SECTION>.criar(nucleo), from
// the one core below (chamar, ouvir, estado, aviso, the stages and tabs, and functions that
// reach another section when they run); it keeps its own flags and returns what others call.
(function () {
  'use strict';

  const CASCA = window.__CASCA__;
  const QUORVEL = window.QUORVEL;
  const TELAS = window.QUORVEL_TELAS;

  // The site's origin is the build's setting, handed over by the shell, which checks every
  // address again before it opens one. Without it no link opens.
  const SITE = typeof CASCA.site === 'string' ? CASCA.site : '';
  const BINARIOS = new Set(['ler_print', 'icone_textura', 'imagem_item', 'skin_atual', 'skin_importada',
    'foto_amigo', 'foto_suporte']);
  const SO_O_SITE = SITE
    ? new RegExp('^' + SITE.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&') + '(?:/[^\\s"\'<>\\\\]*)?$')
    : /(?!)/;
  const CAMINHO_DO_SITE = /^\/[A-Za-z0-9_/-]*(?:\?[A-Za-z0-9_.,=&-]{1,600})?$/;

  const ETAPAS = ['atualizacao', 'splash', 'entrar', 'app'];
  const FOCO_MS = 60;
  const REDESENHO_TRILHO_MS = 220;
  const ATRASO_INICIO_MS = 200;

  const estado = {
    etapa: 'splash',
    aba: 'jogar',
    jogador: null,
    conferidos: 0,
    total: 214,
    alerta: false,
    novidades: [],
    skin: null,
    macro: null,
    categoria: null,
    // Set from `modo_simulado`'s reply at start-up.
    simulado: true,
    servidorAberto: true,
    jogando: false,
    memoria: 2048,
    comandos: [],
    autoclick: { ligado: false, tecla: 'MOUSE4', botao: 'esq', intervalo: 100 },
    zoomTecla: 'C',
    brilhoTecla: 'G',
    agacharTecla: 'V',
    andarTecla: 'B',
    versao: undefined,
    appMontado: undefined,
    ouvindoFoco: undefined,
    erroCliente: undefined,
    skinVestida: undefined,
    catalogoEm: undefined,
  };
  // This PC's preferences, refilled in place by the preferences section.
  const preferencias = {};

  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  const { ligarUmaVez } = QUORVEL;

  // ---- bridge ----

  // Every command goes through here, the one way the page sends one. `opcoes` ({cabecalhos,
  // corpo}) sends a raw request body, for bytes that would not fit in JSON.
  function chamar(comando, args, opcoes) {
    const p = CASCA.invocar(comando, args === undefined || args === null ? {} : args, opcoes);
    return BINARIOS.has(comando) ? p.then(emBytes) : p;
  }

  function emBytes(v) {
    if (Array.isArray(v) && v.every((n) => typeof n === 'number')) return new Uint8Array(v).buffer;
    return v;
  }

  function ouvir(evento, fn) {
    return CASCA.ouvir(evento, fn);
  }

  const { avisoMs } = window.QUORVEL_AVISOS;
  const aviso = window.QUORVEL_AVISOS.criar();

  // ---- stages ----

  function irPara(etapa) {
    estado.etapa = etapa;
    // Out of the application stage the session is over: what it asked for does not go on. Back
    // in it, what a section kept for another account goes before anything reads it.
    if (etapa !== 'app') denunciaPedida = null;
    else for (const f of aoEntrarNaConta) f(estado.jogador);
    for (const e of ETAPAS) {
      const v = $('v-' + e);
      if (v) v.hidden = e !== etapa;
    }
    chamar('redimensionar', { etapa }).catch(nada);
    if (etapa === 'entrar') {
      QUORVEL.montarArte();
      focarEntrar();
    }
  }

  // The field the sign-in starts in gets the focus 60 ms after the stage shows. A character typed
  // before that, with nothing shown focused, puts it there at once, and the timer then leaves the
  // focus where the player is typing: the character lands in the field instead of being lost.
  function focarEntrar() {
    let feito = false;
    const focar = () => {
      if (feito) return;
      feito = true;
      document.removeEventListener('keydown', cedo, true);
      const email = $('email');
      const campo = email && email.value ? $('senha') : email;
      if (campo) campo.focus();
    };
    const cedo = (e) => {
      const a = document.activeElement;
      const caractere = e.key && e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey;
      const focado = a && a !== document.body && a.getClientRects().length > 0;
      if (estado.etapa === 'entrar' && caractere && !focado) focar();
    };
    document.addEventListener('keydown', cedo, true);
    setTimeout(focar, FOCO_MS);
  }

  // The sign-in's picture is decoded and the faces of its text loaded while the splash waits,
  // so the first frame after the splash draws the sign-in whole. Both only start work that runs
  // on its own, so the client check, which the sign-in waits on, is asked for without delay.
  function prepararEntrar() {
    QUORVEL.montarArte();
    QUORVEL.carregarFaces();
  }

  function seguirParaSplash() {
    irPara('splash');
    cliente.preparar();
    prepararEntrar();
  }

  // ---- application stage ----

  function abrirAplicativo() {
    if (estado.appMontado) {
      montarTrilho();
      conta.preencher();
      cabecas.carregarSkinVestida();
      amigos.montar(chamar);
      irPara('app');
      trocarAba('jogar');
      return;
    }
    estado.appMontado = true;
    montarTrilho();
    abaJogar.carregar();
    prefs.ligarMemoria();
    amigos.montar(chamar);
    conta.preencher();
    cabecas.carregarSkinVestida();
    recarregarConfig();
    for (const t of TELAS) if (t.montar) t.montar(doHub);
    if (!estado.ouvindoFoco) {
      estado.ouvindoFoco = true;
      window.addEventListener('focus', () => recarregarConfig());
    }
    const app = $('v-app');
    QUORVEL.montarControles(app);
    ligarControlesJanela(app);
    irPara('app');
    if (estado.erroCliente) {
      // The installer's words end without a stop; the advice is a sentence of its own.
      const motivo = /[.!?]$/.test(estado.erroCliente) ? estado.erroCliente : estado.erroCliente + '.';
      aviso('O cliente não baixou: ' + motivo + ' Confira a internet e abra o launcher de novo.');
    }
  }

  function recarregarConfig() {
    return configJogo.carregar();
  }

  function redesenharSkins() {
    cabecas.redesenharVisiveis();
  }

  // ---- rail ----

  function rotularRecolher(recolhido) {
    const b = $('tr-recolher');
    if (!b) return;
    const rotulo = recolhido ? 'Abrir o menu' : 'Recolher o menu';
    b.setAttribute('aria-label', rotulo);
    b.title = rotulo;
  }

  function fecharPainelJogador() {
    const painel = $('tr-painel');
    const cartao = $('tr-cartao');
    if (painel) painel.hidden = true;
    if (cartao) cartao.setAttribute('aria-expanded', 'false');
  }

  // The rail is redrawn whole, so its listeners and its head's drawing go with the old elements:
  // both are made again here.
  function montarTrilho() {
    const el = $('trilho');
    if (!el) return;
    const j = estado.jogador || {};
    el.innerHTML = QUORVEL.trilho({
      aba: estado.aba, alerta: estado.alerta,
      nick: j.nick, rank: j.rank, vip: j.vip, proximo_rank: j.proximo_rank, progresso: j.progresso,
      conferidos: estado.conferidos, total: estado.total,
    });
    for (const a of el.querySelectorAll('.tr-item[data-aba]')) {
      a.addEventListener('click', (e) => {
        e.preventDefault();
        // The later presses of a double click show nothing again: the first one did, and each
        // showing asks for the tab's lists.
        if (e.detail > 1) return;
        trocarAba(a.dataset.aba);
      });
    }
    const app = $('v-app');
    const recolhido = preferencias.trilho_recolhido === true;
    app.classList.toggle('trilho-recolhido', recolhido);
    rotularRecolher(recolhido);
    $('tr-recolher').addEventListener('click', () => {
      const agora = app.classList.toggle('trilho-recolhido');
      prefs.gravar({ trilho_recolhido: agora });
      rotularRecolher(agora);
      if (agora) fecharPainelJogador();
      setTimeout(redesenharSkins, REDESENHO_TRILHO_MS);
    });
    const cartao = $('tr-cartao');
    const painel = $('tr-painel');
    cartao.addEventListener('click', () => {
      painel.hidden = !painel.hidden;
      cartao.setAttribute('aria-expanded', painel.hidden ? 'false' : 'true');
    });
    painel.querySelector('[data-acao="conta"]').addEventListener('click', () => {
      trocarAba('conta');
      fecharPainelJogador();
    });
    painel.querySelector('[data-acao="sair"]').addEventListener('click', () => {
      chamar('sair').catch(aviso);
    });
    amigos.repintar();
    cabecas.pintarTrilho();
    pintarVersao();
    $('btn-jogar').addEventListener('click', () => botaoJogar.iniciar());
    botaoJogar.pintar();
  }

  function pintarVersao() {
    const v = estado.versao;
    const rotulo = $('versao-app');
    if (rotulo) {
      rotulo.textContent = v ? 'v' + v : '';
      rotulo.title = v ? 'Launcher ' + v : '';
    }
    const pe = $('versao');
    if (pe && v) pe.textContent = 'launcher ' + v + ' · cliente 1.5.2';
  }

  // ---- tabs ----

  // The scripts of the screens not shown at start, by group (a row of the table of screens), each
  // group in its order: at start they would only hold memory. A group loads once, when its screen
  // is first shown or something first needs it. Its scripts run one after the other, so none runs
  // without those before it; a failed one is taken out of the page and the next call goes on from
  // it. Once the whole group ran its section is made and its `pronto` runs, before anyone waiting
  // on the load goes on.
  const NAO_ABRIU = 'Não consegui abrir este painel. Tente de novo.';
  const GRUPOS = new Map(TELAS.filter((t) => t.scripts).map((t) => [t.grupo || t.aba, t]));
  const TELA_DA_ABA = new Map(TELAS.filter((t) => t.aba).map((t) => [t.aba, t]));
  // The sections made from a group, by group.
  const secoesDeGrupo = new Map();
  const cargas = new Map();
  const rodados = new Map();
  function rodarScript(src) {
    return new Promise((ok, falha) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = ok;
      s.onerror = () => {
        s.remove();
        falha(new Error('não carregou ' + src));
      };
      document.body.append(s);
    });
  }
  async function rodarGrupo(nome) {
    const t = GRUPOS.get(nome);
    for (let i = rodados.get(nome) || 0; i < t.scripts.length; i++) {
      await rodarScript(t.scripts[i]);
      rodados.set(nome, i + 1);
    }
    const secao = t.secao ? window[t.secao].criar(nucleo) : undefined;
    secoesDeGrupo.set(nome, secao);
    if (t.pronto) t.pronto(doHub, secao);
  }
  function carregarGrupo(nome) {
    let carga = cargas.get(nome);
    if (!carga) {
      carga = rodarGrupo(nome).catch((e) => {
        cargas.delete(nome);
        throw e;
      });
      cargas.set(nome, carga);
    }
    return carga;
  }
  const carregarPaineis = () => carregarGrupo('paineis');
  // The Modules screen and the wardrobe's skins grid once their scripts ran, null until then.
  const telaModulos = () => secoesDeGrupo.get('modulos') || null;
  const gradeDeSkins = () => secoesDeGrupo.get('paineis') || null;
  const pronta = (t) => !t.scripts || secoesDeGrupo.has(t.aba);

  // A screen whose markup is not in index.html gets an empty one, which its section fills.
  const conteudo = document.querySelector('#v-app .conteudo');
  for (const t of TELA_DA_ABA.values()) {
    if (conteudo.querySelector(`.tela[data-tela="${t.aba}"]`)) continue;
    const tela = document.createElement('section');
    tela.className = 'tela';
    tela.dataset.tela = t.aba;
    tela.hidden = true;
    conteudo.append(tela);
  }

  // A tab whose scripts are not there yet shows once they ran, unless another tab was asked for
  // meanwhile; one that could not load says so and the rail stays where it was. Clicks while they
  // load wait on that one load together: the tab shows once.
  let abaPedida = null;
  const esperando = new Set();
  function trocarAba(aba) {
    abaPedida = aba;
    const t = TELA_DA_ABA.get(aba);
    if (!t || pronta(t)) {
      mostrarAba(aba);
      return;
    }
    if (esperando.has(aba)) return;
    esperando.add(aba);
    carregarGrupo(aba).then(() => {
      esperando.delete(aba);
      if (abaPedida === aba) mostrarAba(aba);
    }, () => {
      esperando.delete(aba);
      if (abaPedida === aba) aviso(NAO_ABRIU);
    });
  }

  function mostrarAba(aba) {
    estado.aba = aba;
    for (const t of document.querySelectorAll('#v-app .tela')) t.hidden = t.dataset.tela !== aba;
    for (const a of document.querySelectorAll('#trilho .tr-item[data-aba]')) {
      a.classList.toggle('ativo', a.dataset.aba === aba);
    }
    for (const t of TELA_DA_ABA.values()) {
      if (t.aba !== aba && t.esconder) t.esconder(doHub, secoesDeGrupo.get(t.aba));
    }
    const t = TELA_DA_ABA.get(aba);
    if (t && t.mostrar) t.mostrar(doHub, secoesDeGrupo.get(aba));
  }

  // ---- window buttons ----

  const verificarManual = () => atualizacao.verificarManual();

  const ACOES_JANELA = {
    min: () => chamar('minimizar').catch(aviso),
    max: () => chamar('alternar_maximizada').catch(aviso),
    fechar: () => chamar('esconder_janela').catch(aviso),
    atualizar: verificarManual,
  };

  function ligarControlesJanela(raiz) {
    if (!raiz) return;
    ligarUmaVez(raiz.querySelector('#bt-procurar-atual'), verificarManual);
    for (const grupo of raiz.querySelectorAll('.ctrl')) {
      for (const b of grupo.querySelectorAll('button')) {
        const acao = Object.keys(ACOES_JANELA).find((k) => b.classList.contains(k));
        if (acao) ligarUmaVez(b, ACOES_JANELA[acao]);
      }
    }
  }

  // ---- links ----

  // The control the player last pressed: a notice about its address keeps clear of it.
  let ultimoControle = null;

  // Addresses on their way to the browser, and when each last reached it: a click while one
  // opens, or just after it opened (the second click of a double click), is ignored, as it
  // would open the site twice. An opening the shell never answers gives the control back.
  const abrindo = new Set();
  const abertoEm = new Map();
  const QUIETO_MS = 1000;
  const PRAZO_DE_ABRIR_MS = 10000;
  const quieto = (url) => abrindo.has(url) || Date.now() - (abertoEm.get(url) ?? -Infinity) < QUIETO_MS;

  // Resolves true once the shell opened the address in the browser. An address off the site is
  // dropped silently; one the desktop could not open, or did not answer for in time, is told,
  // with the address to type, in a notice that stays until closed so it can be copied, whose
  // handle goes to `opcoes.avisado`.
  function abrirNoNavegador(url, opcoes) {
    if (typeof url !== 'string' || !SO_O_SITE.test(url) || quieto(url)) return Promise.resolve(false);
    const origem = ultimoControle;
    abrindo.add(url);
    let prazo = 0;
    const semResposta = new Promise((ok) => { prazo = setTimeout(() => ok(null), PRAZO_DE_ABRIR_MS); });
    const aberto = CASCA.abrir(url).then(() => true, () => false);
    return Promise.race([aberto, semResposta]).then((abriu) => {
      clearTimeout(prazo);
      abrindo.delete(url);
      if (abriu) {
        abertoEm.set(url, Date.now());
        return true;
      }
      const texto = abriu === null ? 'O navegador não respondeu. Se o site não abriu, digite este endereço nele: '
        : 'Não consegui abrir o site no navegador. Digite este endereço nele: ';
      const avisoFixo = aviso(texto + url, { fixo: true, longeDe: origem });
      if (opcoes && typeof opcoes.avisado === 'function') opcoes.avisado(avisoFixo);
      return false;
    });
  }

  function abrirNoSite(caminho, opcoes) {
    if (typeof caminho !== 'string' || !CAMINHO_DO_SITE.test(caminho)
        || caminho.includes('//')) return Promise.resolve(false);
    return abrirNoNavegador(SITE + caminho, opcoes);
  }

  // ---- wiring: one core for every section; what one needs of another is a function here that
  // looks the other up when it runs ----

  // A report asked for while the support scripts load opens once they ran; of those asked for
  // meanwhile (a double click), the last one. It belongs to the session it was asked in: the
  // end of that session drops it.
  let denunciaPedida = null;
  // Run each time the application stage shows, with the account signed in.
  const aoEntrarNaConta = [];
  function abrirDenuncia(nick, opcoes) {
    if (suporte()) {
      suporte().abrirDenuncia(nick, opcoes);
      return;
    }
    denunciaPedida = [nick, opcoes];
    carregarGrupo('suporte').then(() => {
      const pedida = denunciaPedida;
      denunciaPedida = null;
      if (pedida) suporte().abrirDenuncia(...pedida);
    }, () => {
      if (denunciaPedida) aviso(NAO_ABRIU);
      denunciaPedida = null;
    });
  }
  // The support section once its scripts ran, null until then.
  const suporte = () => secoesDeGrupo.get('suporte') || null;

  const nucleo = {
    chamar,
    ouvir,
    aviso,
    avisoMs,
    estado,
    preferencias,
    irPara,
    abrirAplicativo,
    montarTrilho,
    trocarAba,
    abrirNoSite,
    abrirNoNavegador,
    // Whether a click on that address now would be ignored (it is opening or just opened).
    abrindoAgora: (url) => quieto(url),
    recarregarConfig,
    salvarConfigJogo: () => configJogo.salvar(),
    redesenharSkins,
    carregarPaineis,
    carregarModulos: () => carregarGrupo('modulos'),
    abrirDenuncia,
    // fn(jogador) runs each time the application stage shows: a section drops what another
    // account left.
    aoEntrarNaConta: (fn) => { aoEntrarNaConta.push(fn); },
    // The store's catalogue, asked for now (at most once a minute).
    carregarCatalogo: () => catalogo.carregar(),
    repararCliente: () => cliente.reparar(),
    gravarPreferencias: (p) => prefs.gravar(p),
    preencherConta: () => conta.preencher(),
    pintarAvatares: () => cabecas.pintarAvatares(),
    pintarBotaoJogar: () => botaoJogar.pintar(),
    assumirDoSplash: () => atualizacao.assumirDoSplash(),
    conferirSessao: (...a) => entrada.conferirSessao(...a),
    sessaoTerminou: (...a) => entrada.sessaoTerminou(...a),
    atualizarServidor: (...a) => abaJogar.atualizarServidor(...a),
    skinAtual: () => estado.skin,
    vestiu: (skin) => cabecas.vestiu(skin),
    // The grid's, called from the panels that load with it.
    selecionarSkin: (skin) => gradeDeSkins().selecionarSkin(skin),
    skinLiberada: (skin) => gradeDeSkins().skinLiberada(skin),
    atualizarSkins: () => gradeDeSkins().montarSkins(),
    abrirSeletorDeSkin: () => gradeDeSkins().abrirSeletor(),
    get jogando() { return estado.jogando; },
    get jogador() { return estado.jogador; },
    get atualizacao() { return atualizacao; },
    get cliente() { return cliente; },
    // The friends list (from the sign-in), and the support section once its scripts ran.
    get amigos() { return amigos; },
    get suporte() { return suporte(); },
    get configJogo() { return configJogo; },
    get catalogo() { return catalogo; },
    get telaModulos() { return telaModulos(); },
    get gradeDeSkins() { return gradeDeSkins(); },
  };

  // The table's rows run the hub's own functions: a member replaced on QUORVEL_APP (a test's
  // spy) reaches the sections that read it there, not the tabs' switching.
  const doHub = Object.freeze(Object.defineProperties({}, Object.getOwnPropertyDescriptors(nucleo)));

  // Made in this order: a section that takes another whole (botao-jogar takes the update and the
  // client sections) comes after it.
  const criar = (global) => window[global].criar(nucleo);
  const prefs = criar('QUORVEL_PREFERENCIAS');
  const cabecas = criar('QUORVEL_CABECAS');
  const conta = criar('QUORVEL_CONTA');
  const cliente = criar('QUORVEL_CLIENTE');
  const configJogo = criar('QUORVEL_CONFIG_JOGO');
  const catalogo = criar('QUORVEL_CATALOGO');
  const atualizacao = criar('QUORVEL_ATUALIZACAO');
  const abaJogar = criar('QUORVEL_JOGAR');
  const entrada = criar('QUORVEL_ENTRADA');
  const amigos = criar('QUORVEL_AMIGOS');
  const botaoJogar = criar('QUORVEL_BOTAO_JOGAR');

  // ---- start-up ----

  function iniciar() {
    document.addEventListener('click', (e) => {
      const a = e.target instanceof Element ? e.target.closest('a') : null;
      if (a && a.getAttribute('href') === '#') e.preventDefault();
    });
    // Before any control's own listener runs, so an opener it calls knows where it came from.
    document.addEventListener('click', (e) => {
      ultimoControle = e.target instanceof Element ? e.target.closest('a, button') || e.target : null;
    }, true);

    const entrar = $('v-entrar');
    QUORVEL.montarControles(entrar);
    ligarControlesJanela(entrar);
    entrada.ligar();
    for (const a of entrar.querySelectorAll('a[data-site]')) {
      ligarUmaVez(a, (e) => {
        e.preventDefault();
        abrirNoSite(a.dataset.site);
      });
    }

    CASCA.versao().then((v) => {
      if (typeof v === 'string' && v) {
        estado.versao = v;
        pintarVersao();
      }
    }, nada);

    prefs.carregar().then(() => {
      estado.memoria = prefs.lerMemoria();
      entrada.preencherEmailLembrado();
    }, nada);

    botaoJogar.ouvirFim();

    chamar('modo_simulado').then((v) => { estado.simulado = v === true; }, nada);
    // Another program held the launcher's local port at start: the launcher runs without it.
    chamar('porta_local_ocupada').then((p) => {
      if (typeof p === 'number') aviso(`A porta local ${p} está ocupada por outro programa. O launcher abriu sem ela.`,
        { fixo: true });
    }, nada);
    chamar('jogo_aberto').then((v) => {
      estado.jogando = v === true;
      botaoJogar.pintar();
    }, nada);

    window.addEventListener('resize', redesenharSkins);

    irPara('atualizacao');
    // The update check calls its continuation when the start may go on.
    setTimeout(() => atualizacao.procurar(seguirParaSplash), ATRASO_INICIO_MS);
    atualizacao.vigiar();
  }

  window.QUORVEL_APP = nucleo;

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', iniciar);
  else iniciar();
})();
