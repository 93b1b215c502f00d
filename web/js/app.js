// The hub of the page: the bridge wrapper, the shared state, notices, stages, the rail, tabs,
// window buttons, links and the start-up sequence. Each screen is a section in a script of its
// own, made by its factory (QUORVEL_<SECTION>.criar) from what it uses (chamar, ouvir, estado,
// aviso and the hub functions it needs); it keeps its own flags and exposes only what others
// call. The sections are wired together once, after the hub.
(function () {
  'use strict';

  const CASCA = window.__CASCA__;
  const temPonte = !!CASCA;
  const QUORVEL = window.QUORVEL;
  const esc = QUORVEL.esc;

  // The site's origin is the build's setting, handed over by the shell, which checks every
  // address again before it opens one. Without it no link opens.
  const SITE = temPonte && typeof CASCA.site === 'string' ? CASCA.site : '';
  const BINARIOS = new Set(['ler_print', 'icone_textura', 'imagem_item', 'skin_atual', 'skin_importada',
    'foto_amigo', 'foto_suporte']);
  const SO_O_SITE = SITE
    ? new RegExp('^' + SITE.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&') + '(?:/[^\\s"\'<>\\\\]*)?$')
    : /(?!)/;
  const CAMINHO_DO_SITE = /^\/[A-Za-z0-9_/-]*(?:\?[A-Za-z0-9_.,=&-]{1,600})?$/;

  const ETAPAS = ['atualizacao', 'splash', 'entrar', 'app'];
  const AVISO_MS = 4600;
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

  const { seHouver, ligarUmaVez } = QUORVEL;

  // ---- bridge ----

  function emBytes(v) {
    if (Array.isArray(v) && v.every((n) => typeof n === 'number')) return new Uint8Array(v).buffer;
    return v;
  }

  function chamar(comando, args) {
    if (!temPonte) return Promise.reject('sem ponte com o launcher');
    const p = CASCA.invocar(comando, args === undefined || args === null ? {} : args);
    return BINARIOS.has(comando) ? p.then(emBytes) : p;
  }

  function ouvir(evento, fn) {
    if (!temPonte) return Promise.resolve(nada);
    return CASCA.ouvir(evento, fn);
  }

  // The few calls that go to the shell's invoke service itself.
  function invocar(comando, args) {
    if (!temPonte) return Promise.reject('sem ponte com o launcher');
    return CASCA.invocar(comando, args || {});
  }

  // ---- notice ----

  // One ordinary notice at a time: a new one removes the one on screen at once. With {fixo:
  // true} it stays until the player closes it ("✕" or Escape) and its text can be selected and
  // copied (an address to type), so later notices go beside it and it keeps off every control
  // it would cover, placed again whenever the view under it changes; with {longeDe: element} a
  // notice keeps off that element (the control it came from). No notice covers a box marked
  // data-sem-aviso (where the player is typing).
  function criarAviso() {
    let avisoNaTela = null;
    let avisoTimer = 0;
    // Fixed notices, oldest first, each with the control it came from.
    const fixos = [];
    let observador = null;
    let quadro = 0;

    function tirar(d) {
      d.remove();
      if (avisoNaTela === d) avisoNaTela = null;
      const i = fixos.findIndex((f) => f.d === d);
      if (i >= 0) fixos.splice(i, 1);
      if (!fixos.length && observador) {
        observador.disconnect();
        observador = null;
        window.removeEventListener('resize', replanejar);
        document.removeEventListener('scroll', replanejar, true);
      }
    }

    const caixaDe = (e) => (e instanceof Element && e.isConnected ? e.getBoundingClientRect() : null);
    const cobre = (a, o) => !!o && o.width > 0 && o.height > 0 &&
      a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom;
    // A control's box as far as it shows: what its scrolling boxes clip away is not covered.
    // `cortes` keeps each ancestor's clip for one placing.
    function caixaVisivel(e, cortes) {
      const r = caixaDe(e);
      if (!r) return null;
      let [esq, topo, dir, baixo] = [r.left, r.top, r.right, r.bottom];
      for (let p = e.parentElement; p && p !== document.body; p = p.parentElement) {
        let c = cortes.get(p);
        if (c === undefined) {
          const st = getComputedStyle(p);
          c = st.overflowX !== 'visible' || st.overflowY !== 'visible' ? p.getBoundingClientRect() : null;
          cortes.set(p, c);
        }
        if (!c) continue;
        esq = Math.max(esq, c.left);
        topo = Math.max(topo, c.top);
        dir = Math.min(dir, c.right);
        baixo = Math.min(baixo, c.bottom);
      }
      if (dir <= esq || baixo <= topo) return null;
      return { left: esq, top: topo, right: dir, bottom: baixo, width: dir - esq, height: baixo - topo };
    }
    const outros = (d) => [...fixos.map((f) => f.d), avisoNaTela].filter((x) => x && x !== d && x.isConnected);

    // The first place that covers nothing it must keep off: its own place at the bottom, above
    // or below the control it came from or another notice, the top of the window.
    // With `manter`, a notice whose place still covers nothing stays where it is.
    function posicionar(d, origem, fixo, manter) {
      const o = caixaDe(origem);
      const vizinhos = outros(d).map(caixaDe);
      const zonas = [...document.querySelectorAll('[data-sem-aviso]')].map(caixaDe);
      const cortes = new Map();
      const controles = fixo
        ? [...document.querySelectorAll('a, button, input, select, textarea')].filter((e) => !d.contains(e))
          .map((e) => caixaVisivel(e, cortes))
        : [];
      const folga = 8;
      const alturas = [{ bottom: '', top: '' }];
      for (const r of [o, ...vizinhos, ...zonas]) {
        if (!r || !r.width) continue;
        alturas.push({ bottom: (window.innerHeight - r.top + folga) + 'px', top: 'auto' });
        alturas.push({ bottom: 'auto', top: (r.bottom + folga) + 'px' });
      }
      alturas.push({ bottom: 'auto', top: '18px' });
      const cabe = (todos) => {
        const a = d.getBoundingClientRect();
        return a.top >= 0 && a.bottom <= window.innerHeight && !cobre(a, o) && !vizinhos.some((v) => cobre(a, v)) &&
          (!todos || (!zonas.some((z) => cobre(a, z)) && !controles.some((c) => cobre(a, c))));
      };
      if (manter && cabe(true)) return;
      // Each height centred, then against the right edge, then the left one, as wide as centred.
      const centro = { left: '', right: '', transform: '', width: '' };
      Object.assign(d.style, centro);
      const largura = d.getBoundingClientRect().width + 'px';
      const lados = [centro, { left: 'auto', right: '18px', transform: 'none', width: largura },
        { left: '18px', right: 'auto', transform: 'none', width: largura }];
      const lugares = alturas.flatMap((h) => lados.map((l) => Object.assign({}, h, l)));
      for (const todos of [true, false]) {
        for (const l of lugares) {
          Object.assign(d.style, l);
          if (cabe(todos)) return;
        }
      }
      Object.assign(d.style, lugares[0]);
    }

    // Once per frame at most, after the view changed: each fixed notice finds its place again.
    function replanejar() {
      if (quadro) return;
      quadro = requestAnimationFrame(() => {
        quadro = 0;
        for (const f of fixos) posicionar(f.d, f.origem, true, true);
      });
    }
    function vigiar() {
      if (observador) return;
      observador = new MutationObserver((ms) => {
        if (ms.some((m) => !fixos.some((f) => f.d.contains(m.target)))) replanejar();
      });
      observador.observe(document.body, { childList: true, subtree: true, attributes: true,
        attributeFilter: ['hidden', 'class'] });
      window.addEventListener('resize', replanejar);
      // A list scrolled under it is a new view too.
      document.addEventListener('scroll', replanejar, true);
    }

    // Escape closes the newest fixed notice, unless something on the page already took the key.
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape' || e.defaultPrevented || !fixos.length) return;
      e.preventDefault();
      tirar(fixos[fixos.length - 1].d);
    });

    return function aviso(texto, opcoes) {
      const fixo = !!(opcoes && opcoes.fixo);
      const t = texto === null || texto === undefined ? '' : String(texto);
      if (fixo) {
        // The same address told again replaces its own notice, not another one.
        for (const f of fixos.filter((x) => x.texto === t)) tirar(f.d);
      } else if (avisoNaTela) {
        clearTimeout(avisoTimer);
        tirar(avisoNaTela);
      }
      const d = document.createElement('div');
      d.className = 'aviso-flutuante' + (fixo ? ' aviso-fixo' : '');
      d.setAttribute('role', 'status');
      d.textContent = t;
      const origem = opcoes && opcoes.longeDe;
      if (fixo) {
        // Its sign is drawn by the style sheet, so the notice's text stays what it says.
        const fechar = document.createElement('button');
        fechar.type = 'button';
        fechar.className = 'aviso-fechar';
        fechar.setAttribute('aria-label', 'Fechar aviso');
        fechar.addEventListener('click', () => tirar(d));
        d.appendChild(fechar);
      }
      document.body.appendChild(d);
      if (fixo) {
        fixos.push({ d, origem, texto: t });
        vigiar();
      } else {
        avisoNaTela = d;
        avisoTimer = setTimeout(() => tirar(d), AVISO_MS);
      }
      posicionar(d, origem, fixo);
    };
  }
  const aviso = criarAviso();

  // ---- stages ----

  function irPara(etapa) {
    estado.etapa = etapa;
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
      skins.carregarSkinVestida();
      amigos.montar(chamar);
      irPara('app');
      trocarAba('jogar');
      return;
    }
    estado.appMontado = true;
    const lista = window.QUORVEL_MACROS && window.QUORVEL_MACROS.lista;
    if (Array.isArray(lista) && lista.length) estado.macro = lista[0].id;
    montarTrilho();
    abaJogar.carregar();
    skins.iniciar();
    modulos.ligar();
    modulos.montarMacros();
    prefs.ligarMemoria();
    modulos.montarComandos();
    montarLoja();
    amigos.montar(chamar);
    conta.preencher();
    skins.carregarSkinVestida();
    recarregarConfig();
    if (!estado.ouvindoFoco) {
      estado.ouvindoFoco = true;
      window.addEventListener('focus', () => recarregarConfig());
    }
    const app = $('v-app');
    QUORVEL.montarControles(app);
    ligarControlesJanela(app);
    irPara('app');
    if (estado.erroCliente) {
      aviso('O cliente não baixou: ' + estado.erroCliente + ' Confira a internet e abra o launcher de novo.');
    }
  }

  function recarregarConfig() {
    return modulos.carregarConfig();
  }

  function redesenharSkins() {
    skins.redesenharVisiveis();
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

  // The rail is redrawn whole, so its listeners go with the old elements.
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

  // The scripts of the screens not shown at start, by group, each group in its order: at start they
  // would only hold memory. A group loads once, when its screen is first shown or something first
  // needs it. Its scripts run one after the other, so none runs without those before it; a failed
  // one is taken out of the page and the next call goes on from it. `pronto` runs once the whole
  // group ran, before anyone waiting on the load goes on.
  const NAO_ABRIU = 'Não consegui abrir este painel. Tente de novo.';
  const GRUPOS = {
    // The Modules panels (guarda.js reads the other three); the wardrobe learns the skin chosen meanwhile.
    paineis: { scripts: ['js/prints.js', 'js/texturas.js', 'js/guarda-roupa.js', 'js/guarda.js'],
      pronto: () => { if (estado.skin) seHouver(window.QUORVEL_GR, 'skin', estado.skin); } },
    // The store tab (aba-loja.js mounts the showcase and the cart).
    loja: { scripts: ['js/loja.js', 'js/carrinho.js', 'js/aba-loja.js'], pronto: () => criarLoja() },
    // The support tab and the staff desk (equipe.js takes its helpers from suporte.js as it runs).
    suporte: { scripts: ['js/suporte.js', 'js/equipe.js'], pronto: () => criarSuporte() },
    // The friends tab's screen; the list, the poll and the rail's count run from the sign-in.
    amigos: { scripts: ['js/amigos-tela.js'], pronto: () => amigos.ligarTela(window.QUORVEL_AMIGOS_TELA.criar) },
  };
  const cargas = new Map();
  const rodados = new Map();
  const prontos = new Set();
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
    const { scripts, pronto } = GRUPOS[nome];
    for (let i = rodados.get(nome) || 0; i < scripts.length; i++) {
      await rodarScript(scripts[i]);
      rodados.set(nome, i + 1);
    }
    pronto();
    prontos.add(nome);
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

  // A tab whose scripts are not there yet shows once they ran, unless another tab was asked for
  // meanwhile; one that could not load says so and the rail stays where it was.
  const GRUPO_DA_ABA = { loja: 'loja', suporte: 'suporte', amigos: 'amigos' };
  let abaPedida = null;
  function trocarAba(aba) {
    abaPedida = aba;
    // Asked for at the switch, before the store's scripts may have run: the reply waits for them.
    if (aba === 'loja') carregarCatalogo();
    const grupo = GRUPO_DA_ABA[aba];
    if (!grupo || prontos.has(grupo)) {
      mostrarAba(aba);
      return;
    }
    carregarGrupo(grupo).then(() => {
      if (abaPedida === aba) mostrarAba(aba);
    }, () => {
      if (abaPedida === aba) aviso(NAO_ABRIU);
    });
  }

  function mostrarAba(aba) {
    estado.aba = aba;
    for (const t of document.querySelectorAll('#v-app .tela')) t.hidden = t.dataset.tela !== aba;
    for (const a of document.querySelectorAll('#trilho .tr-item[data-aba]')) {
      a.classList.toggle('ativo', a.dataset.aba === aba);
    }
    amigos.visivel(aba === 'amigos');
    if (aba === 'suporte') suporte.montarTickets();
    if (aba === 'modulos' || aba === 'loja') redesenharSkins();
    if (aba === 'modulos') {
      recarregarConfig();
      carregarPaineis().catch(nada);
    }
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
  // with the address to type, in a notice that stays until closed so it can be copied.
  function abrirNoNavegador(url) {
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
      aviso(texto + url, { fixo: true, longeDe: origem });
      return false;
    });
  }

  function abrirNoSite(caminho) {
    if (typeof caminho !== 'string' || !CAMINHO_DO_SITE.test(caminho)
        || caminho.includes('//')) return Promise.resolve(false);
    return abrirNoNavegador(SITE + caminho);
  }

  // ---- wiring: each section gets what it uses; the few that call each other back do it
  // through a function that looks the other section up when it runs ----

  const prefs = window.QUORVEL_PREFERENCIAS.criar({ chamar, estado, aviso, preferencias });
  const skins = window.QUORVEL_GRADE_SKINS.criar({ chamar, estado, aviso, preferencias,
      gravarPreferencias: prefs.gravar });
  const conta = window.QUORVEL_CONTA.criar({ chamar, estado, abrirNoSite, trocarAba,
      pintarAvatares: () => skins.pintarAvatares() });
  const cliente = window.QUORVEL_CLIENTE.criar({
    chamar, ouvir, estado, aviso, irPara, montarTrilho, assumirDoSplash: () => atualizacao.assumirDoSplash(),
  });
  const modulos = window.QUORVEL_MODULOS.criar({ chamar, estado, aviso, redesenharSkins,
    carregarPaineis: () => carregarPaineis() });
  const pintarBotaoJogar = () => botaoJogar.pintar();
  const atualizacao = window.QUORVEL_ATUALIZACAO.criar({ chamar, ouvir, invocar, estado, aviso, irPara,
      pintarBotaoJogar });
  const abaJogar = window.QUORVEL_JOGAR.criar({ chamar, estado, abrirNoSite, abrirNoNavegador, pintarBotaoJogar });
  const entrada = window.QUORVEL_ENTRADA.criar({
    chamar, estado, aviso, preferencias, gravarPreferencias: prefs.gravar, irPara, abrirAplicativo, montarTrilho,
    preencherConta: conta.preencher,
  });
  // The support section takes the hub itself, so it is made once its scripts ran.
  let suporte = null;
  function criarSuporte() { suporte = window.QUORVEL_SUPORTE.criar(window.QUORVEL_APP); }
  // A report asked for while the support scripts load opens once they ran; of those asked for
  // meanwhile (a double click), the last one.
  let denunciaPedida = null;
  function abrirDenuncia(nick, opcoes) {
    if (suporte) {
      suporte.abrirDenuncia(nick, opcoes);
      return;
    }
    denunciaPedida = [nick, opcoes];
    carregarGrupo('suporte').then(() => {
      const pedida = denunciaPedida;
      denunciaPedida = null;
      if (pedida) suporte.abrirDenuncia(...pedida);
    }, () => {
      if (denunciaPedida) aviso(NAO_ABRIU);
      denunciaPedida = null;
    });
  }
  const amigos = window.QUORVEL_AMIGOS.criar({ abrirDenuncia });
  // The store is made once its scripts ran, and mounted then if the application already was.
  let lojaDoHub = null;
  function criarLoja() {
    lojaDoHub = window.QUORVEL_ABA_LOJA.criar({ estado, aviso, abrirNoSite });
    if (estado.appMontado) lojaDoHub.montar();
    if (catalogoGuardado) {
      const r = catalogoGuardado;
      catalogoGuardado = null;
      usarCatalogo(r);
    }
  }
  function montarLoja() {
    if (lojaDoHub) lojaDoHub.montar();
    carregarCatalogo();
  }

  // The catalogue is the hub's: asked for at the mount and at each switch to the store, at most
  // once a minute counted from the request's start; a refused reply lets the next opening ask
  // again. A reply that comes before the store's scripts ran waits for them, when it is one the
  // showcase would take (the shape its usarCatalogo accepts).
  const INTERVALO_CATALOGO_MS = 60000;
  let catalogoGuardado = null;
  function usarCatalogo(r) {
    if (!lojaDoHub.usarCatalogo(r)) estado.catalogoEm = undefined;
  }
  function carregarCatalogo() {
    const agora = Date.now();
    if (estado.catalogoEm !== undefined && agora - estado.catalogoEm < INTERVALO_CATALOGO_MS) return Promise.resolve();
    estado.catalogoEm = agora;
    return chamar('catalogo_loja').then((r) => {
      if (lojaDoHub) usarCatalogo(r);
      else if (r && r.ok === true && Array.isArray(r.produtos)) catalogoGuardado = r;
      else estado.catalogoEm = undefined;
    }, () => { estado.catalogoEm = undefined; });
  }
  const botaoJogar = window.QUORVEL_BOTAO_JOGAR.criar({
    chamar, ouvir, estado, aviso, atualizacao, cliente, irPara, trocarAba,
    conferirSessao: entrada.conferirSessao, sessaoTerminou: entrada.sessaoTerminou,
    atualizarServidor: abaJogar.atualizarServidor,
  });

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

    if (temPonte) {
      CASCA.versao().then((v) => {
        if (typeof v === 'string' && v) {
          estado.versao = v;
          pintarVersao();
        }
      }, nada);
    }

    prefs.carregar().then(() => {
      estado.memoria = prefs.lerMemoria();
      entrada.preencherEmailLembrado();
    }, nada);

    botaoJogar.ouvirFim();

    // The native mode is kept in the state the page exposes; the start-up tests read it there.
    chamar('modo_simulado').then((v) => { estado.simulado = v === true; }, nada);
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

  window.QUORVEL_APP = {
    chamar,
    emBytes,
    ouvir,
    aviso,
    avisoMs: AVISO_MS,
    temPonte,
    estado,
    irPara,
    abrirAplicativo,
    repararCliente: () => cliente.reparar(),
    abrirNoSite,
    abrirNoNavegador,
    // Whether a click on that address now would be ignored (it is opening or just opened).
    abrindoAgora: (url) => quieto(url),
    recarregarConfig,
    trocarAba,
    carregarGrupo,
    carregarPaineis,
    montarLoja,
    carregarCatalogo,
    abrirCategoria: (id, manterPlano) => carregarGrupo('loja').then(() => lojaDoHub.abrirCategoria(id, manterPlano)),
    esc,
    skinAtual: () => estado.skin,
    vestiu: (skin) => skins.vestiu(skin),
    selecionarSkin: (skin) => skins.selecionarSkin(skin),
    skinLiberada: (skin) => skins.skinLiberada(skin),
    atualizarSkins: () => skins.montarSkins(),
    abrirSeletorDeSkin: () => skins.abrirSeletor(),
    get jogando() { return estado.jogando; },
    get jogador() { return estado.jogador; },
    // The friends screen, and the support one once its scripts ran (null until then).
    amigos,
    get suporte() { return suporte; },
  };

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', iniciar);
  else iniciar();
})();
