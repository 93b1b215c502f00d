// The hub of the page: the bridge wrapper, the shared state, notices, stages, the rail, tabs,
// window buttons, links and the start-up sequence. Each screen is a section made by a factory
// (criar...) from what it uses (chamar, ouvir, estado, aviso and the hub functions it needs);
// it keeps its own flags and exposes only what others call. The sections are wired together
// once, after the hub. Screens not built yet (the store) hook in through the function
// names checked with typeof; until one exists its hook is skipped.
(function () {
  'use strict';

  const CASCA = window.__CASCA__;
  const temPonte = !!CASCA;
  const QUORVEL = window.QUORVEL;
  const esc = QUORVEL.esc;

  // Production site origin; the shell's link opener checks the address again against the
  // origins of the build settings.
  const SITE = 'https://quorvel.com.br';
  const BINARIOS = new Set(['ler_print', 'icone_textura', 'imagem_item', 'skin_atual', 'skin_importada']);
  const SO_O_SITE = new RegExp('^' + SITE.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&') + '(?:/[^\\s"\'<>\\\\]*)?$');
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

  const { seHouver, definirTexto, ligarUmaVez, textoDeRejeicao, rotularJogar } = QUORVEL;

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

  // One notice at a time: a new one removes the one on screen at once.
  function criarAviso() {
    let avisoNaTela = null;
    let avisoTimer = 0;

    return function aviso(texto) {
      if (avisoNaTela) {
        clearTimeout(avisoTimer);
        avisoNaTela.remove();
      }
      const d = document.createElement('div');
      d.className = 'aviso-flutuante';
      d.setAttribute('role', 'status');
      d.textContent = texto === null || texto === undefined ? '' : String(texto);
      document.body.appendChild(d);
      avisoNaTela = d;
      avisoTimer = setTimeout(() => {
        d.remove();
        if (avisoNaTela === d) avisoNaTela = null;
      }, AVISO_MS);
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
      seHouver(QUORVEL, 'montarArte');
      setTimeout(() => {
        const email = $('email');
        const alvo = email && email.value ? $('senha') : email;
        if (alvo) alvo.focus();
      }, FOCO_MS);
    }
  }

  function seguirParaSplash() {
    irPara('splash');
    cliente.preparar();
  }

  // ---- application stage ----

  function abrirAplicativo() {
    const amigos = window.QUORVEL_AMIGOS;
    if (estado.appMontado) {
      montarTrilho();
      conta.preencher();
      skins.carregarSkinVestida();
      seHouver(amigos, 'montar', chamar);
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
    if (typeof montarLoja === 'function') montarLoja();
    seHouver(window.QUORVEL_SUPORTE, 'iniciar', window.QUORVEL_APP);
    seHouver(amigos, 'montar', chamar);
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
    seHouver(window.QUORVEL_AMIGOS, 'repintar');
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

  function trocarAba(aba) {
    estado.aba = aba;
    for (const t of document.querySelectorAll('#v-app .tela')) t.hidden = t.dataset.tela !== aba;
    for (const a of document.querySelectorAll('#trilho .tr-item[data-aba]')) {
      a.classList.toggle('ativo', a.dataset.aba === aba);
    }
    seHouver(window.QUORVEL_AMIGOS, 'visivel', aba === 'amigos');
    if (aba === 'suporte') seHouver(window.QUORVEL_SUPORTE, 'montarTickets');
    if (aba === 'modulos' || aba === 'loja') redesenharSkins();
    if (aba === 'loja' && typeof carregarCatalogo === 'function') carregarCatalogo();
    if (aba === 'modulos') recarregarConfig();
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

  function abrirNoNavegador(url) {
    if (typeof url !== 'string' || !SO_O_SITE.test(url)) return false;
    if (temPonte) CASCA.abrir(url).catch(nada);
    return true;
  }

  function abrirNoSite(caminho) {
    if (typeof caminho !== 'string' || !CAMINHO_DO_SITE.test(caminho) || caminho.includes('//')) return false;
    return abrirNoNavegador(SITE + caminho);
  }

  // ---- sign-in stage and session ----

  function criarEntrada({ chamar, estado, aviso, preferencias, gravarPreferencias, irPara, abrirAplicativo, montarTrilho,
    preencherConta }) {
    const CODIGO_VALIDO = /^(?:[0-9]{6}|[A-Za-z0-9]{4}-?[A-Za-z0-9]{4})$/;
    const VOLTA_DO_CODIGO_MS = 2600;
    const FOCO_CODIGO_MS = 30;
    let emailDoDesafio = '';
    // The return to the password form after an expired code; dropped whenever the form changes.
    let voltaDoCodigo = 0;

    function cancelarVoltaDoCodigo() {
      clearTimeout(voltaDoCodigo);
      voltaDoCodigo = 0;
    }

    function mostrarErro(id, texto) {
      const el = $(id);
      if (!el) return;
      el.textContent = texto;
      el.hidden = false;
    }

    function esconderErro(id) {
      const el = $(id);
      if (el) el.hidden = true;
    }

    function ocupar(botao, rotulo) {
      botao.disabled = true;
      botao.textContent = rotulo;
    }

    function liberar(botao, rotulo) {
      botao.disabled = false;
      botao.textContent = rotulo;
    }

    function mostrarFormCodigo(email) {
      cancelarVoltaDoCodigo();
      emailDoDesafio = email;
      $('form-senha').hidden = true;
      esconderErro('erro-codigo');
      const campo = $('codigo');
      campo.value = '';
      $('form-codigo').hidden = false;
      setTimeout(() => campo.focus(), FOCO_CODIGO_MS);
    }

    function voltarParaSenha() {
      cancelarVoltaDoCodigo();
      $('form-codigo').hidden = true;
      $('form-senha').hidden = false;
      chamar('esquecer_desafio').catch(nada);
      setTimeout(() => $('senha').focus(), FOCO_CODIGO_MS);
    }

    function terminarEntrada(r, email) {
      estado.jogador = r.jogador || null;
      $('senha').value = '';
      const lembrar = $('lembrar').getAttribute('aria-pressed') === 'true';
      gravarPreferencias({ lembrar_email: lembrar, email: lembrar ? email : null });
      abrirAplicativo();
      if (r.aviso) aviso(r.aviso);
    }

    function entrarComSenha(e) {
      e.preventDefault();
      const email = $('email').value.trim();
      const senha = $('senha').value;
      const bt = $('bt-entrar');
      esconderErro('erro-entrar');
      ocupar(bt, 'Entrando…');
      chamar('entrar', { email, senha }).then((r) => {
        liberar(bt, 'Entrar');
        r = r || {};
        if (r.mfa_necessario === true) {
          $('senha').value = '';
          mostrarFormCodigo(email);
        } else if (r.ok !== true) {
          mostrarErro('erro-entrar', r.erro || 'Não consegui entrar.');
        } else {
          terminarEntrada(r, email);
        }
      }, (erro) => {
        liberar(bt, 'Entrar');
        mostrarErro('erro-entrar', erro || 'Não consegui entrar.');
      });
    }

    function entrarComCodigo(e) {
      e.preventDefault();
      const campo = $('codigo');
      const codigo = campo.value.trim();
      esconderErro('erro-codigo');
      if (!CODIGO_VALIDO.test(codigo)) {
        mostrarErro('erro-codigo', 'Digite os 6 dígitos do app ou um código de recuperação.');
        return;
      }
      const bt = $('bt-codigo');
      ocupar(bt, 'Conferindo…');
      const falhou = (texto) => {
        texto = texto || 'Não consegui conferir o código.';
        mostrarErro('erro-codigo', texto);
        if (texto.includes('tempo para digitar') || texto.includes('Entre de novo com a senha')) {
          cancelarVoltaDoCodigo();
          voltaDoCodigo = setTimeout(voltarParaSenha, VOLTA_DO_CODIGO_MS);
        } else {
          campo.select();
        }
      };
      chamar('entrar_codigo', { codigo }).then((r) => {
        liberar(bt, 'Confirmar');
        r = r || {};
        if (r.ok !== true) return falhou(r.erro);
        cancelarVoltaDoCodigo();
        campo.value = '';
        $('form-codigo').hidden = true;
        $('form-senha').hidden = false;
        terminarEntrada(r, emailDoDesafio);
        return undefined;
      }, (erro) => {
        liberar(bt, 'Confirmar');
        falhou(erro);
      });
    }

    function ligarEntrar() {
      const lembrar = $('lembrar');
      ligarUmaVez(lembrar, () => {
        lembrar.setAttribute('aria-pressed', lembrar.getAttribute('aria-pressed') === 'true' ? 'false' : 'true');
      });
      const senha = $('form-senha');
      if (!senha.dataset.ligado) {
        senha.dataset.ligado = '1';
        senha.addEventListener('submit', entrarComSenha);
      }
      const codigo = $('form-codigo');
      if (!codigo.dataset.ligado) {
        codigo.dataset.ligado = '1';
        codigo.addEventListener('submit', entrarComCodigo);
      }
      ligarUmaVez($('bt-voltar-senha'), voltarParaSenha);
    }

    function preencherEmailLembrado() {
      const campo = $('email');
      if (typeof preferencias.email === 'string' && preferencias.email && !campo.value) campo.value = preferencias.email;
      if (preferencias.lembrar_email === false) $('lembrar').setAttribute('aria-pressed', 'false');
    }

    // -- session --

    function sessaoTerminou() {
      if (!estado.jogador) return;
      estado.jogador = null;
      irPara('entrar');
      mostrarErro('erro-entrar', 'A sua sessão terminou. Entre de novo para continuar.');
    }

    // True while the player is (or may still be) signed in; an unreachable API keeps them in.
    function conferirSessao() {
      if (!estado.jogador) return Promise.resolve(false);
      return chamar('eu').then((j) => {
        if (j && j.nick) {
          estado.jogador = j;
          montarTrilho();
          preencherConta();
          return true;
        }
        return chamar('sessao_ativa').then((ativa) => {
          if (ativa === false) {
            sessaoTerminou();
            return false;
          }
          return true;
        });
      }).catch(() => true);
    }

    return { ligar: ligarEntrar, preencherEmailLembrado, sessaoTerminou, conferirSessao };
  }

  // ---- Play tab ----

  function criarAbaJogar({ chamar, estado, abrirNoSite, abrirNoNavegador, pintarBotaoJogar }) {
    const INTERVALO_SERVIDOR_MS = 15000;
    let intervaloServidor = 0;

    function pintarValor(id, valor, unidade) {
      const el = $(id);
      if (!el) return;
      el.classList.remove('indisponivel');
      el.textContent = String(valor);
      if (unidade) {
        const u = document.createElement('small');
        u.textContent = unidade;
        el.append(' ', u);
      }
    }

    function pintarIndisponivel(id, texto) {
      const el = $(id);
      if (!el) return;
      el.textContent = texto;
      el.classList.add('indisponivel');
    }

    function atualizarServidor() {
      const neutro = () => null;
      return Promise.all([chamar('estado_servidor').catch(neutro), chamar('medir_servidor').catch(neutro)]).then(([st, m]) => {
        st = st || {};
        m = m || {};
        estado.servidorAberto = st.aberto !== false;
        if (estado.servidorAberto) pintarValor('v-tps', (Number(st.tps) || 0).toFixed(1), '/ 20');
        else pintarIndisponivel('v-tps', 'Manutenção');
        const online = m.alcancado === true && m.maximo > 0 ? m.online : st.online;
        pintarValor('v-online', Number(online) || 0);
        if (m.alcancado === true) pintarValor('v-ping', Number(m.ping) || 0, 'ms');
        else pintarIndisponivel('v-ping', '—');
        pintarBotaoJogar();
      });
    }

    // Longer than 110 characters (code points): the first 107, without the last partial word, and "...".
    function cortarResumo(texto) {
      const letras = Array.from(String(texto || ''));
      if (letras.length <= 110) return letras.join('');
      let corte = letras.slice(0, 107).join('');
      if (!/\s/.test(letras[107])) {
        const espaco = corte.search(/\s\S*$/);
        if (espaco > 0) corte = corte.slice(0, espaco);
      }
      return corte.trimEnd() + '...';
    }

    function pintarBanner(lista) {
      const item = lista.find((n) => n && n.banner);
      const banner = $('banner-nov');
      if (!item || !banner) return;
      banner.classList.add('com-foto');
      banner.innerHTML =
        `<img class="ban-foto" src="${esc(item.banner)}" alt="" draggable="false"><span class="ban-veu"></span>` +
        `<span class="ban-texto"><span class="ban-tag">${esc(item.etiqueta || 'NOVIDADE')}</span>` +
        `<b class="ban-titulo">${esc(item.titulo)}</b><span class="ban-resumo">${esc(cortarResumo(item.resumo))}</span></span>`;
      banner.dataset.url = item.url || '';
    }

    function pintarNovidades(lista) {
      const el = $('lista-nov');
      if (!el) return;
      el.innerHTML = QUORVEL.montarNovidades(lista);
      for (const a of el.querySelectorAll('.nov-linha')) {
        a.addEventListener('click', (e) => {
          e.preventDefault();
          const n = lista[Number(a.dataset.i)];
          if (n) abrirNoNavegador(n.url);
        });
      }
      pintarBanner(lista);
    }

    function carregarJogar() {
      atualizarServidor();
      if (!intervaloServidor) {
        intervaloServidor = setInterval(() => {
          if (!document.hidden && estado.etapa === 'app' && estado.aba === 'jogar' && !estado.jogando) atualizarServidor();
        }, INTERVALO_SERVIDOR_MS);
      }
      ligarUmaVez($('ver-todas-nov'), (e) => {
        e.preventDefault();
        abrirNoSite('/comunidade/anuncios');
      });
      ligarUmaVez($('banner-nov'), (e) => {
        e.preventDefault();
        const url = $('banner-nov').dataset.url;
        if (url) abrirNoNavegador(url);
      });
      chamar('novidades').then((lista) => {
        if (!Array.isArray(lista) || !lista.length) return;
        estado.novidades = lista;
        pintarNovidades(lista);
      }, nada);
    }

    return { carregar: carregarJogar, atualizarServidor };
  }

  // ---- account tab ----

  function criarConta({ chamar, estado, abrirNoSite, trocarAba, pintarAvatares }) {
    function preencherConta() {
      const j = estado.jogador;
      if (!j) return;
      definirTexto('conta-nick', j.nick || '');
      const placas = $('conta-placas');
      if (placas) {
        const rank = j.rank ? String(j.rank).toUpperCase() : 'SEM RANK';
        placas.innerHTML = `<span class="pl-rank">${esc(rank)}</span>` + QUORVEL.placaVip(j.vip);
      }
      definirTexto('conta-dias', j.vip ? j.vip_dias + ' dias restantes' : 'sem plano');
      definirTexto('conta-id', 'jogador #' + j.id + ' · desde ' + (j.desde || ''));
      pintarAvatares();
      chamar('impressao_dispositivo').then((d) => {
        if (!d) return;
        const curto = String(d.curto || '');
        definirTexto('conta-pc', (d.plataforma || '') + ' · ' + curto.slice(0, 4) + ' ' + curto.slice(4, 8));
      }, nada);
      ligarUmaVez($('bt-editar-perfil'), () => abrirNoSite('/painel/perfil'));
      ligarUmaVez($('bt-conta-seguranca'), () => abrirNoSite('/painel/seguranca'));
      ligarUmaVez($('bt-conta-pcs'), () => abrirNoSite('/painel'));
      ligarUmaVez($('bt-conta-tickets'), () => trocarAba('suporte'));
    }

    return { preencher: preencherConta };
  }

  // ---- splash: client install and repair ----

  function criarCliente({ chamar, ouvir, estado, aviso, irPara, montarTrilho, assumirDoSplash }) {
    const SPLASH_OK_MS = 420;
    const SPLASH_FALHA_MS = 1600;
    const TXT_CONFERINDO = 'Conferindo arquivos do cliente';
    // The repair draws its own progress on the JOGAR button until it ends.
    let reparando = false;

    const contagem = (v) => (Number.isFinite(Number(v)) && Number(v) > 0 ? Math.trunc(Number(v)) : 0);
    const porcentagem = (feitos, total) => Math.round((feitos / total) * 100);

    // One run of preparar_cliente with its progress events. The local flag drops events that
    // arrive after the reply, even when the shell delivers them before the unlisten lands.
    async function rodarInstalacao(aoProgresso) {
      let ativo = true;
      const parar = await ouvir('instalacao', (ev) => {
        const p = ev && ev.payload;
        if (ativo && p && typeof p === 'object') {
          aoProgresso({ etapa: p.etapa, feitos: contagem(p.feitos), total: contagem(p.total), baixado_mb: Number(p.baixado_mb) || 0 });
        }
      }).catch(() => nada);
      let r;
      try {
        r = await chamar('preparar_cliente');
      } catch (e) {
        // The command never rejects; a broken bridge must not leave the splash waiting forever.
        r = { ok: false, erro: typeof e === 'string' && e ? e : 'sem resposta' };
      }
      ativo = false;
      if (typeof parar === 'function') parar();
      if (!r || typeof r !== 'object') r = { ok: false, erro: 'sem resposta' };
      const ok = r.ok === true;
      const erro = ok ? null : (typeof r.erro === 'string' && r.erro ? r.erro : 'sem resposta');
      const res = { ok, erro, baixados: contagem(r.baixados), total: contagem(r.total) };
      if (res.total) {
        estado.conferidos = res.total;
        estado.total = res.total;
      }
      estado.alerta = !res.ok;
      estado.erroCliente = erro;
      return res;
    }

    function pintarSplash(largura, texto, numero) {
      $('barra-prog').style.width = largura + '%';
      $('splash-txt').textContent = texto;
      if (numero !== undefined) $('splash-num').textContent = numero;
    }

    async function prepararCliente() {
      const r = await rodarInstalacao((p) => {
        let numero = '';
        if (p.total) numero = (p.baixado_mb > 0.05 ? p.baixado_mb.toFixed(1) + ' MB · ' : '') + p.feitos + '/' + p.total;
        pintarSplash(p.total ? porcentagem(p.feitos, p.total) : 0, p.etapa || TXT_CONFERINDO, numero);
        estado.conferidos = p.feitos;
        if (p.total) estado.total = p.total;
      });
      let texto = 'Não consegui baixar o cliente';
      if (r.ok) texto = r.baixados ? 'Cliente instalado' : 'Cliente verificado';
      pintarSplash(100, texto, r.ok ? r.total + '/' + r.total : undefined);
      // An update found during the install goes first; it returns to the sign-in when it fails.
      setTimeout(() => { if (!assumirDoSplash()) irPara('entrar'); }, r.ok ? SPLASH_OK_MS : SPLASH_FALHA_MS);
    }

    async function repararCliente() {
      const b = $('btn-jogar');
      if (b) b.disabled = true;
      reparando = true;
      rotularJogar('REPARANDO…');
      const r = await rodarInstalacao((p) => {
        if (p.total) rotularJogar(porcentagem(p.feitos, p.total) + '%');
      });
      reparando = false;
      montarTrilho();
      aviso(r.ok ? 'Cliente reparado. Pode jogar.' : 'Ainda não deu: ' + r.erro);
    }

    return { preparar: prepararCliente, reparar: repararCliente, reparando: () => reparando };
  }

  // ---- preferences ----

  function criarPreferencias({ chamar, estado, aviso, preferencias }) {
    const CHAVES_ANTIGAS = ['quorvel.memoriaMb', 'quorvel.email', 'quorvel.trilhoRecolhido', 'quorvel.nickTeste'];
    const MEMORIA_PADRAO = 2048;

    function lerAntigo(chave) {
      try {
        return window.localStorage.getItem(chave);
      } catch {
        return null;
      }
    }

    function apagarAntigos() {
      for (const chave of CHAVES_ANTIGAS) {
        try {
          window.localStorage.removeItem(chave);
        } catch {
          // storage may be unavailable; the flag on disk already stops a second move
        }
      }
    }

    const vazio = (r) => !r || typeof r !== 'object' || Object.keys(r).length === 0;

    // Other sections hold the same object, so it is refilled in place.
    function trocarPreferencias(novas) {
      for (const k of Object.keys(preferencias)) delete preferencias[k];
      Object.assign(preferencias, novas);
    }

    const semValor = (v) => v === null || v === undefined || v === 0 || v === '';

    function mudancaDosAntigos() {
      const mudanca = { migrado_do_navegador: true };
      const memoria = Number.parseInt(lerAntigo('quorvel.memoriaMb'), 10);
      if (memoria >= 1024 && memoria <= 4096 && semValor(preferencias.memoria_mb)) mudanca.memoria_mb = memoria;
      const email = lerAntigo('quorvel.email');
      if (email && email.indexOf('@') !== 0 && semValor(preferencias.email)) {
        mudanca.email = email.trim();
        mudanca.lembrar_email = true;
      }
      const trilho = lerAntigo('quorvel.trilhoRecolhido');
      if (trilho !== null && (preferencias.trilho_recolhido === undefined || preferencias.trilho_recolhido === null)) {
        mudanca.trilho_recolhido = trilho === '1';
      }
      return mudanca;
    }

    async function carregarPreferencias() {
      let r;
      try {
        r = await chamar('ler_preferencias');
      } catch (e) {
        console.warn('preferências:', e);
        return preferencias;
      }
      trocarPreferencias(vazio(r) ? {} : r);
      if (preferencias.migrado_do_navegador === true) return preferencias;
      try {
        r = await chamar('salvar_preferencias', { mudanca: mudancaDosAntigos() });
      } catch (e) {
        // The legacy keys stay, so the move runs again at the next start.
        console.warn('preferências:', e);
        return preferencias;
      }
      if (!vazio(r)) trocarPreferencias(r);
      apagarAntigos();
      return preferencias;
    }

    async function gravarPreferencias(mudanca) {
      Object.assign(preferencias, mudanca);
      try {
        const r = await chamar('salvar_preferencias', { mudanca });
        if (!vazio(r)) trocarPreferencias(r);
      } catch (e) {
        console.warn('preferências:', e);
      }
      return preferencias;
    }

    function lerMemoria() {
      const v = Number(preferencias.memoria_mb);
      return Number.isInteger(v) && v >= 1024 && v <= 4096 ? v : MEMORIA_PADRAO;
    }

    function gravarMemoria(v) {
      return gravarPreferencias({ memoria_mb: v });
    }

    function ligarMemoria() {
      const sel = $('sel-memoria');
      if (!sel) return;
      ligarUmaVez(sel, () => {
        const v = Number.parseInt(sel.value, 10);
        estado.memoria = Number.isInteger(v) ? v : MEMORIA_PADRAO;
        gravarMemoria(estado.memoria);
        const opcao = sel.options[sel.selectedIndex];
        aviso('Memória do jogo: ' + (opcao ? opcao.text : sel.value) + '. Vale na próxima vez que abrir o jogo.');
      }, 'change');
      sel.value = String(estado.memoria);
    }

    return { carregar: carregarPreferencias, gravar: gravarPreferencias, lerMemoria, gravarMemoria, ligarMemoria };
  }

  // ---- self-update ----

  // The update commands go to the shell's invoke service itself (invocar), not through chamar.
  function criarAtualizacao({ chamar, ouvir, invocar, estado, aviso, irPara, pintarBotaoJogar }) {
    // The last release found and not installed (read by the Play button and the top-bar badge),
    // an install under way, a manual check under way.
    let atualizacaoPendente = null;
    let atualizando = false;
    let verificandoManual = false;
    let vigiaAtualizacoes = 0;
    // A release found while the splash installs the client waits for the splash to hand over.
    let seguradaNoSplash = false;

    const MINIMO_ETAPA_ATUALIZACAO_MS = 900;
    const DESISTENCIA_ATUALIZACAO_MS = 1400;
    const VIGIA_ATUALIZACAO_MS = 2 * 60 * 1000;
    const MIB = 1048576;


    // Title, subtitle and bar of one update view; a null text stays, a null pct moves the bar
    // back and forth.
    function pintarAtualizacao(ids, titulo, sub, pct) {
      if (titulo !== null) $(ids.titulo).textContent = titulo;
      if (sub !== null) $(ids.sub).textContent = sub;
      const barra = $(ids.barra);
      barra.classList.toggle('indeterminado', pct === null);
      barra.firstElementChild.style.width = pct === null ? '' : pct + '%';
    }
    const ETAPA = { titulo: 'atual-titulo', sub: 'atual-sub', barra: 'atual-prog' };
    const SOBREPOSTA = { titulo: 'ta-titulo', sub: 'ta-sub', barra: 'ta-prog' };

    function textoAtualizacao(titulo, sub, pct) {
      pintarAtualizacao(ETAPA, titulo, sub, pct);
    }

    // "3.2 de 18.7 MB" and its percentage, or only the megabytes and a moving bar without a total.
    function progressoEmMb(p) {
      const baixado = Number(p && p.baixado) || 0;
      const total = p && p.total ? Number(p.total) : 0;
      const texto = (baixado / MIB).toFixed(1) + (total ? ' de ' + (total / MIB).toFixed(1) : '') + ' MB';
      return { texto, pct: total ? Math.round((baixado / total) * 100) : null };
    }

    function repintarJogar() {
      const selo = $('selo-desatualizado');
      if (selo) selo.hidden = !atualizacaoPendente;
      pintarBotaoJogar();
    }

    // Listens to the download's progress, then asks for the install; calls falhou on rejection
    // once the listener is gone. The process ends when the install succeeds.
    function baixarEInstalar(aoProgresso, falhou) {
      let parar = null;
      ouvir('atualizacao-progresso', (ev) => aoProgresso(ev && ev.payload))
        .then((f) => { parar = f; }, nada)
        .then(() => invocar('instalar_atualizacao'))
        .then(nada, (erro) => {
          if (parar) parar();
          falhou(erro);
        });
    }

    function instalarAtualizacao(nova, aoFalhar) {
      textoAtualizacao('Baixando a versão ' + nova.versao, 'Começando', 0);
      baixarEInstalar((p) => {
        const mb = progressoEmMb(p);
        textoAtualizacao(null, mb.texto, mb.pct);
      }, () => {
        textoAtualizacao('Não deu para atualizar agora', 'Seguindo com a versão atual', 100);
        setTimeout(aoFalhar, DESISTENCIA_ATUALIZACAO_MS);
      });
    }

    // The update stage at start: continuar lets the start go on to the splash.
    function procurarAtualizacao(continuar) {
      const inicio = Date.now();
      const depoisDoMinimo = () => setTimeout(continuar, Math.max(0, MINIMO_ETAPA_ATUALIZACAO_MS - (Date.now() - inicio)));
      textoAtualizacao('Verificando atualizações', 'Só um instante', null);
      invocar('verificar_atualizacao').then((nova) => {
        if (!nova) {
          textoAtualizacao('Tudo atualizado', 'Abrindo o Korrin Anti-Cheat', 100);
          depoisDoMinimo();
          return;
        }
        atualizacaoPendente = nova;
        atualizando = true;
        instalarAtualizacao(nova, () => {
          atualizando = false;
          continuar();
        });
      }, () => {
        textoAtualizacao('Sem resposta do servidor', 'Seguindo assim mesmo', 100);
        depoisDoMinimo();
      });
    }

    // Install now, or as soon as the game closes or the running install ends.
    function forcarAtualizacao(nova) {
      atualizacaoPendente = nova;
      repintarJogar();
      if (estado.jogando || atualizando) return;
      atualizando = true;
      irPara('atualizacao');
      instalarAtualizacao(nova, () => {
        atualizando = false;
        irPara(estado.jogador ? 'app' : 'entrar');
        repintarJogar();
        aviso('Não deu para atualizar o launcher. Clique em ATUALIZAR para tentar de novo.');
      });
    }

    // Hold it for the player; the notice only for a release not already pending.
    function guardarAtualizacao(nova) {
      if (!atualizacaoPendente || atualizacaoPendente.versao !== nova.versao) {
        aviso('Saiu a versão ' + nova.versao + ' do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
      }
      atualizacaoPendente = nova;
      repintarJogar();
    }

    // Resolves to the release found, or null (none, no answer, or an install under way).
    function conferirAtualizacao(forcar) {
      if (atualizando) return Promise.resolve(null);
      return invocar('verificar_atualizacao').then((nova) => {
        if (!nova) return null;
        if (estado.etapa === 'splash') {
          atualizacaoPendente = nova;
          seguradaNoSplash = true;
          repintarJogar();
        } else if (!forcar && estado.etapa === 'app' && estado.jogador) guardarAtualizacao(nova);
        else forcarAtualizacao(nova);
        return nova;
      }, () => null);
    }

    // The splash's hand-over: installs a release held during the splash; true when it did.
    function assumirDoSplash() {
      if (!seguradaNoSplash) return false;
      seguradaNoSplash = false;
      if (!atualizacaoPendente || atualizando || estado.jogando) return false;
      forcarAtualizacao(atualizacaoPendente);
      return true;
    }

    function vigiarAtualizacoes() {
      if (!vigiaAtualizacoes) vigiaAtualizacoes = setInterval(() => { conferirAtualizacao(false); }, VIGIA_ATUALIZACAO_MS);
    }

    function instalarComTelaCheia(nova) {
      atualizando = true;
      const tela = $('tela-atualizando');
      tela.hidden = false;
      pintarAtualizacao(SOBREPOSTA, 'Baixando a versão ' + nova.versao, 'Começando', 0);
      baixarEInstalar((p) => {
        if (p && p.total && p.baixado >= p.total) {
          pintarAtualizacao(SOBREPOSTA, 'Instalando a versão ' + nova.versao, 'O launcher fecha e abre sozinho', null);
          return;
        }
        const mb = progressoEmMb(p);
        pintarAtualizacao(SOBREPOSTA, null, mb.texto, mb.pct);
      }, () => {
        tela.hidden = true;
        atualizando = false;
        repintarJogar();
        aviso('Não deu para atualizar agora (internet ou o “Sim” do Windows). Tente de novo pelo botão de atualizar.');
      });
    }

    // The top-bar button and the window control atualizar.
    function verificarAtualizacaoManual() {
      if (verificandoManual) return;
      if (atualizando) {
        aviso('A atualização já está em andamento.');
        return;
      }
      if (estado.jogando) {
        aviso('Feche o jogo antes de atualizar o launcher.');
        return;
      }
      verificandoManual = true;
      const bt = $('bt-procurar-atual');
      if (bt) {
        bt.disabled = true;
        bt.classList.add('verificando');
      }
      const conferir = () => invocar('verificar_atualizacao', { manual: true }).then((nova) => {
        if (!nova) {
          aviso('Você já está na versão mais recente.');
          return;
        }
        atualizacaoPendente = nova;
        repintarJogar();
        instalarComTelaCheia(nova);
      }, () => {
        aviso('Não consegui conferir as atualizações agora. Confira a sua internet e tente de novo.');
      });
      chamar('jogo_aberto').then((aberto) => aberto === true, () => false).then((aberto) => {
        if (!aberto) return conferir();
        estado.jogando = true;
        repintarJogar();
        aviso('Feche o jogo antes de atualizar o launcher.');
        return undefined;
      }).then(() => {
        verificandoManual = false;
        if (bt) {
          bt.disabled = false;
          bt.classList.remove('verificando');
        }
      });
    }

    return {
      procurar: procurarAtualizacao,
      conferir: conferirAtualizacao,
      forcar: forcarAtualizacao,
      verificarManual: verificarAtualizacaoManual,
      vigiar: vigiarAtualizacoes,
      assumirDoSplash,
      pendente: () => atualizacaoPendente,
      emAndamento: () => atualizando,
    };
  }

  // ---- Play button ----

  function criarBotaoJogar({ chamar, ouvir, estado, aviso, atualizacao, cliente, irPara, trocarAba, conferirSessao,
    sessaoTerminou, atualizarServidor }) {
    let iniciandoJogo = false;
    let ouvindoFimDoJogo = false;

    function pintarBotaoJogar() {
      const nova = atualizacao.pendente();
      const selo = $('selo-desatualizado');
      if (selo) selo.hidden = !nova;
      const b = $('btn-jogar');
      if (!b || cliente.reparando()) return;
      let rotulo = 'JOGAR';
      let travado = false;
      if (estado.jogando) [rotulo, travado] = ['JOGO ABERTO', true];
      // While the launch call runs nothing else may start: no second launch, no update install.
      else if (iniciandoJogo) [rotulo, travado] = ['INICIANDO…', true];
      else if (nova) rotulo = 'ATUALIZAR';
      else if (!estado.servidorAberto) [rotulo, travado] = ['MANUTENÇÃO', true];
      else if (estado.alerta) rotulo = 'REPARAR';
      b.disabled = travado;
      b.classList.toggle('sem-icone', rotulo !== 'JOGAR');
      rotularJogar(rotulo);
    }

    async function aposRecusaPorVersao(r) {
      aviso(r.mensagem);
      let nova = null;
      try {
        nova = await atualizacao.conferir(true);
      } catch {
        nova = null;
      }
      if (!nova) aviso('Saiu uma versão nova do launcher. Use o botão de atualizar, no topo, ou feche e abra o launcher.');
    }

    async function iniciarJogo() {
      const nova = atualizacao.pendente();
      if (nova) {
        atualizacao.forcar(nova);
        return;
      }
      if (estado.alerta) {
        cliente.reparar();
        return;
      }
      if (estado.jogando || !estado.servidorAberto || iniciandoJogo) return;
      iniciandoJogo = true;
      pintarBotaoJogar();
      let r;
      try {
        r = await chamar('iniciar_jogo', { memoriaMb: estado.memoria });
      } catch (e) {
        // A refused call must not leave the button on INICIANDO… for good.
        iniciandoJogo = false;
        pintarBotaoJogar();
        aviso(textoDeRejeicao(e));
        return;
      }
      iniciandoJogo = false;
      estado.jogando = !!(r && r.jvm === true);
      pintarBotaoJogar();
      if (!r || typeof r !== 'object') return;
      if (r.atualizar === true) {
        await aposRecusaPorVersao(r);
        return;
      }
      if (r.ok === false) {
        aviso(r.mensagem);
        chamar('sessao_ativa').then((ativa) => {
          if (ativa === false) sessaoTerminou();
        }, nada);
      }
      if (r.comando_seguro) console.log('[quorvel] comando:', r.comando_seguro);
    }

    function fimDoJogo(codigo) {
      estado.jogando = false;
      if (estado.jogador && !atualizacao.emAndamento()) {
        if (estado.etapa !== 'app') irPara('app');
        trocarAba('jogar');
      }
      conferirSessao();
      const nova = atualizacao.pendente();
      if (nova) aviso('Saiu a versão ' + nova.versao + ' do launcher. Clique em ATUALIZAR quando quiser jogar de novo.');
      else atualizacao.conferir(false).catch(nada);
      pintarBotaoJogar();
      atualizarServidor();
      if (typeof codigo === 'number' && codigo !== 0) {
        aviso('O jogo fechou com erro (código ' + codigo + '). Se repetir, abra um ticket no Suporte.');
      }
    }

    function ouvirFimDoJogo() {
      if (ouvindoFimDoJogo) return;
      ouvindoFimDoJogo = true;
      ouvir('jogo-fechou', (ev) => fimDoJogo(ev ? ev.payload : null)).catch(nada);
    }

    return { pintar: pintarBotaoJogar, iniciar: iniciarJogo, ouvirFim: ouvirFimDoJogo };
  }

  // ---- Modules screen, HUD panel and macros ----

  function criarModulos({ chamar, estado, aviso, redesenharSkins }) {
    const TECLAS = [
      ...Array.from({ length: 12 }, (_, i) => 'F' + (i + 1)),
      ...'0123456789'.split(''),
      ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split(''),
      ...Array.from({ length: 10 }, (_, i) => 'NUMPAD' + i),
    ];
    const TECLAS_MOUSE = [['MOUSE4', 'Mouse 4'], ['MOUSE5', 'Mouse 5'], ['MOUSE3', 'Roda']];
    const TECLAS_NOVO_MACRO = ['F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12'];
    const MAX_COMANDOS = 20;
    const SALVAR_MS = 300;
    const INTERVALO_MAXIMO = 10000;
    const TECLAS_PADRAO = { zoomTecla: 'C', brilhoTecla: 'G', agacharTecla: 'V', andarTecla: 'B' };

    let salvarTimer = 0;
    // Bumped by every change of the settings on the page; a reload that started before the
    // latest change would bring back older values, so its reply is dropped.
    let edicoes = 0;
    // Set while the page holds changes that the last save could not write.
    let salvarFalhou = false;

    const modulosDaLista = () => (window.QUORVEL_MACROS && Array.isArray(window.QUORVEL_MACROS.lista) ? window.QUORVEL_MACROS.lista : []);

    // -- Modules screen --

    const telaModulos = () => document.querySelector('#v-app .tela[data-tela="modulos"]');

    function abrirPainelModulo(nome) {
      const tela = telaModulos();
      if (!tela) return;
      for (const el of tela.querySelectorAll('[data-mod]')) el.hidden = el.dataset.mod !== nome;
      seHouver(window.QUORVEL_GR, 'abriu', nome);
      redesenharSkins();
    }

    const nomeDaTecla = (t) => (t.startsWith('NUMPAD') ? 'Num ' + t.slice(6) : t);

    function preencherTeclas(sel, extras) {
      sel.replaceChildren();
      for (const [valor, texto] of [...(extras || []), ...TECLAS.map((t) => [t, nomeDaTecla(t)])]) {
        sel.add(new Option(texto, valor));
      }
    }

    // Panels that later work rebuilds keep working: one listener on the screen finds the
    // card or back button that was clicked.
    function ligarModulos() {
      const tela = telaModulos();
      if (!tela || tela.dataset.ligado) return;
      tela.dataset.ligado = '1';
      tela.addEventListener('click', (e) => {
        const alvo = e.target instanceof Element ? e.target.closest('[data-abrir], [data-voltar]') : null;
        if (!alvo || !tela.contains(alvo)) return;
        abrirPainelModulo(alvo.hasAttribute('data-voltar') ? 'escolha' : alvo.dataset.abrir);
      });

      const arquivo = $('arquivo-preset');
      $('bt-importar-preset').addEventListener('click', () => arquivo.click());
      arquivo.addEventListener('change', () => escolheuPreset(arquivo));

      for (const sel of tela.querySelectorAll('select[data-estado]')) {
        preencherTeclas(sel);
        sel.addEventListener('change', () => {
          estado[sel.dataset.estado] = sel.value;
          salvarConfigJogo();
        });
      }
      preencherTeclas($('ac-tecla'), TECLAS_MOUSE);
      $('ac-ligar').addEventListener('click', () => {
        estado.autoclick.ligado = !estado.autoclick.ligado;
        pintarAutoClick();
        salvarConfigJogo();
      });
      $('ac-tecla').addEventListener('change', (e) => {
        estado.autoclick.tecla = e.target.value;
        salvarConfigJogo();
      });
      $('ac-botao').addEventListener('change', (e) => {
        estado.autoclick.botao = e.target.value;
        salvarConfigJogo();
      });
      $('ac-intervalo').addEventListener('input', (e) => {
        const v = Number.parseInt(e.target.value, 10);
        // An empty or non-positive field is typing in progress.
        if (!(v > 0)) return;
        estado.autoclick.intervalo = Math.min(v, INTERVALO_MAXIMO);
        $('ac-por-segundo').textContent = rotuloIntervalo(estado.autoclick.intervalo);
        salvarConfigJogo();
      });
      $('bt-novo-macro').addEventListener('click', novoMacro);
      pintarAutoClick();
      pintarTeclasDosModulos();
    }

    // -- HUD panel --

    function montarMacros() {
      const el = $('lista-macros');
      if (!el) return;
      const linhas = modulosDaLista().map((m) => {
        const linha = document.createElement('div');
        linha.className = 'mod-linha' + (m.on ? ' ligado' : '') + (m.id === estado.macro ? ' sel' : '');
        linha.dataset.id = m.id;
        linha.title = m.desc;
        const txt = document.createElement('span');
        txt.className = 'ml-txt';
        const nome = document.createElement('b');
        nome.textContent = m.nome;
        const sub = document.createElement('small');
        sub.textContent = m.d;
        txt.append(nome, sub);
        const chave = document.createElement('button');
        chave.type = 'button';
        chave.className = 'chave';
        chave.setAttribute('role', 'switch');
        chave.setAttribute('aria-checked', m.on ? 'true' : 'false');
        chave.setAttribute('aria-label', m.nome);
        chave.addEventListener('click', () => {
          m.on = !m.on;
          linha.classList.toggle('ligado', m.on);
          chave.setAttribute('aria-checked', m.on ? 'true' : 'false');
          contarMacros();
          salvarConfigJogo();
        });
        linha.append(txt, chave);
        linha.addEventListener('click', () => selecionarMacro(m.id));
        return linha;
      });
      el.replaceChildren(...linhas);
      contarMacros();
      selecionarMacro(estado.macro);
    }

    function selecionarMacro(id) {
      const m = modulosDaLista().find((x) => x.id === id);
      if (!m) return;
      estado.macro = id;
      for (const l of document.querySelectorAll('#lista-macros .mod-linha')) l.classList.toggle('sel', l.dataset.id === id);
      definirTexto('prev-nome', m.nome);
      definirTexto('prev-desc', m.desc);
      definirTexto('prev-tecla', m.tecla || '—');
      pintarTelaJogo();
    }

    function contarMacros() {
      const lista = modulosDaLista();
      const texto = lista.filter((m) => m.on).length + ' de ' + lista.length + ' ligados';
      definirTexto('conta-macros', texto);
      definirTexto('pe-macros', texto);
    }

    function pintarTelaJogo() {
      const tela = $('tela-jogo');
      if (!tela) return;
      const textos = modulosDaLista().filter((m) => m.on && m.hud).map((m) => {
        const s = document.createElement('span');
        s.className = 'hud-txt' + (m.id === estado.macro ? ' sel' : '');
        s.style.cssText = m.hud.estilo;
        s.textContent = m.hud.texto;
        return s;
      });
      tela.replaceChildren(...textos);
    }

    function falhaDoPreset(e) {
      aviso(textoDeRejeicao(e));
    }

    async function escolheuPreset(campo) {
      const arquivo = campo.files && campo.files[0];
      // Cleared at once, so choosing the same file again fires another change.
      campo.value = '';
      if (!arquivo || !window.QUORVEL_MACROS || typeof window.QUORVEL_MACROS.importarPreset !== 'function') return;
      let r;
      try {
        r = await window.QUORVEL_MACROS.importarPreset(arquivo);
      } catch (e) {
        falhaDoPreset(e);
        return;
      }
      montarMacros();
      salvarConfigJogo();
      aviso('Preset “' + r.nome + '” aplicado: ' + r.aplicados + ' módulos.' +
        (r.ignorados ? ' ' + r.ignorados + ' módulo(s) do preset não existem aqui.' : ''));
    }

    // -- Macros panel --

    function comandoValido(m) {
      return !!m && TECLAS.includes(m.tecla) && /^\/\S/.test(String(m.comando === undefined || m.comando === null ? '' : m.comando).trim());
    }

    function rotuloIntervalo(ms) {
      const c = 1000 / Math.max(1, ms);
      return (c >= 10 ? String(Math.round(c)) : c.toFixed(1).replace('.', ',')) + ' por segundo';
    }

    function pintarAutoClick() {
      const bloco = $('bloco-autoclick');
      if (!bloco) return;
      const ac = estado.autoclick;
      bloco.classList.toggle('desligado', !ac.ligado);
      $('ac-ligar').setAttribute('aria-pressed', ac.ligado ? 'true' : 'false');
      $('ac-tecla').value = ac.tecla;
      $('ac-botao').value = ac.botao;
      $('ac-intervalo').value = String(ac.intervalo);
      $('ac-por-segundo').textContent = rotuloIntervalo(ac.intervalo);
    }

    function pintarTeclasDosModulos() {
      for (const sel of document.querySelectorAll('#v-app select[data-estado]')) sel.value = estado[sel.dataset.estado];
    }

    function montarComandos() {
      const el = $('lista-comandos');
      if (!el) return;
      if (!estado.comandos.length) {
        const vazio = document.createElement('p');
        vazio.className = 'cmd-vazio';
        vazio.textContent = 'Nenhum macro ainda. Clique em “Novo macro”.';
        el.replaceChildren(vazio);
        contarComandos();
        return;
      }
      const linhas = estado.comandos.map((m) => {
        const linha = document.createElement('div');
        linha.className = 'cmd-linha';
        const sel = document.createElement('select');
        sel.className = 'ctrl-campo';
        sel.setAttribute('aria-label', 'Tecla do macro');
        preencherTeclas(sel);
        sel.value = m.tecla;
        const campo = document.createElement('input');
        campo.type = 'text';
        campo.className = 'ctrl-campo';
        campo.maxLength = 100;
        campo.placeholder = '/bau';
        campo.spellcheck = false;
        campo.setAttribute('aria-label', 'Comando do macro');
        campo.value = m.comando;
        const marcar = () => campo.classList.toggle('invalido', !comandoValido(m));
        marcar();
        sel.addEventListener('change', () => {
          m.tecla = sel.value;
          marcar();
          contarComandos();
          salvarConfigJogo();
        });
        campo.addEventListener('input', () => {
          m.comando = campo.value;
          marcar();
          contarComandos();
          salvarConfigJogo();
        });
        const apagar = document.createElement('button');
        apagar.type = 'button';
        apagar.className = 'cmd-apagar';
        apagar.title = 'Apagar este macro';
        apagar.setAttribute('aria-label', 'Apagar este macro');
        apagar.textContent = '×';
        apagar.addEventListener('click', () => {
          estado.comandos = estado.comandos.filter((x) => x !== m);
          montarComandos();
          salvarConfigJogo();
        });
        linha.append(sel, campo, apagar);
        return linha;
      });
      el.replaceChildren(...linhas);
      contarComandos();
    }

    function contarComandos() {
      const v = estado.comandos.filter(comandoValido).length;
      definirTexto('conta-comandos', v + ' de ' + MAX_COMANDOS);
      let pe = v + ' macros';
      if (v === 0) pe = 'nenhum macro';
      else if (v === 1) pe = '1 macro';
      definirTexto('pe-comandos', pe);
    }

    function novoMacro() {
      if (estado.comandos.length >= MAX_COMANDOS) {
        aviso('O máximo é ' + MAX_COMANDOS + ' macros.');
        return;
      }
      const usadas = new Set(estado.comandos.map((m) => m.tecla));
      estado.comandos.push({ tecla: TECLAS_NOVO_MACRO.find((t) => !usadas.has(t)) || 'F6', comando: '/' });
      montarComandos();
      const campos = document.querySelectorAll('#lista-comandos .cmd-linha input');
      const campo = campos[campos.length - 1];
      if (campo) {
        campo.focus();
        campo.setSelectionRange(1, 1);
      }
    }

    // -- loading and saving --

    function configDaPagina() {
      const modulos = {};
      for (const m of modulosDaLista()) modulos[m.id] = m.on === true;
      modulos.autoclick = estado.autoclick.ligado === true;
      const ac = estado.autoclick;
      return {
        modulos,
        macros: estado.comandos.filter(comandoValido).map((m) => ({ tecla: m.tecla, comando: m.comando })),
        autoclick: { tecla: ac.tecla, botao: ac.botao, intervalo: ac.intervalo },
        zoom_tecla: estado.zoomTecla,
        brilho_tecla: estado.brilhoTecla,
        agachar_tecla: estado.agacharTecla,
        andar_tecla: estado.andarTecla,
      };
    }

    function enviarConfig() {
      clearTimeout(salvarTimer);
      salvarTimer = 0;
      return chamar('salvar_config_jogo', { config: configDaPagina() })
        .then(() => { salvarFalhou = false; }, (e) => {
          salvarFalhou = true;
          aviso('Não consegui salvar os módulos: ' + textoDeRejeicao(e));
        })
        .then(contarComandos);
    }

    function salvarConfigJogo() {
      edicoes += 1;
      clearTimeout(salvarTimer);
      salvarTimer = setTimeout(enviarConfig, SALVAR_MS);
    }

    function aplicarConfig(c) {
      const modulos = c.modulos && typeof c.modulos === 'object' ? c.modulos : {};
      for (const m of modulosDaLista()) {
        if (Object.prototype.hasOwnProperty.call(modulos, m.id)) m.on = modulos[m.id] === true;
      }
      estado.comandos = (Array.isArray(c.macros) ? c.macros : [])
        .filter((m) => m && typeof m === 'object')
        .map((m) => ({ tecla: String(m.tecla || ''), comando: String(m.comando || '') }));
      const ac = c.autoclick && typeof c.autoclick === 'object' ? c.autoclick : {};
      estado.autoclick.tecla = ac.tecla || 'MOUSE4';
      estado.autoclick.botao = ac.botao || 'esq';
      estado.autoclick.intervalo = Number(ac.intervalo) || 100;
      estado.autoclick.ligado = modulos.autoclick === true;
      estado.zoomTecla = c.zoom_tecla || TECLAS_PADRAO.zoomTecla;
      estado.brilhoTecla = c.brilho_tecla || TECLAS_PADRAO.brilhoTecla;
      estado.agacharTecla = c.agachar_tecla || TECLAS_PADRAO.agacharTecla;
      estado.andarTecla = c.andar_tecla || TECLAS_PADRAO.andarTecla;
      pintarAutoClick();
      pintarTeclasDosModulos();
      montarMacros();
      montarComandos();
      return Object.keys(modulos).length === 0;
    }

    // A save still waiting for its timer goes out first, so the reload never brings back the
    // file as it was before the player's last change; after a failed save the page keeps its
    // edits and tries that save again instead of reading the older file.
    async function carregarConfigJogo() {
      if (salvarTimer || salvarFalhou) await enviarConfig();
      if (salvarFalhou) return;
      const pedidoEm = edicoes;
      let c;
      try {
        c = await chamar('ler_config_jogo');
      } catch {
        return;
      }
      if (!c || typeof c !== 'object' || edicoes !== pedidoEm) return;
      if (aplicarConfig(c)) await enviarConfig();
    }

    return { ligar: ligarModulos, montarMacros, montarComandos, carregarConfig: carregarConfigJogo };
  }

  // ---- skins: catalogue grid, imported skins, the selected and the worn skin, heads ----

  function criarSkins({ chamar, estado, aviso, preferencias, gravarPreferencias }) {
    const SK = window.QUORVEL_SKINS;
    const gr = () => window.QUORVEL_GR;
    const ALTURA_GRADE = 40;
    const TXT_IMPORTADA = 'Skin que você importou. Ela vai para o servidor quando você clicar em Vestir.';
    // Imported skin objects, in list order.
    let importadas = [];

    const el = (tag, classe, texto) => {
      const e = document.createElement(tag);
      if (classe) e.className = classe;
      if (texto !== undefined) e.textContent = texto;
      return e;
    };
    const itens = () => {
      const i = seHouver(gr(), 'itens');
      return Array.isArray(i) ? i : [];
    };
    const liberada = (skin) => SK.liberada(skin, estado.jogador, itens());
    const padrao = () => SK.catalogo[0];
    const comoDe = (skin) => skin.como || skin.tr;

    function objetoImportada(s, url) {
      return { id: 'importada-' + s.id, arquivo: s.id, importada: true, nome: s.nome, tr: 'SUA', desc: TXT_IMPORTADA, url };
    }

    function desenharCabeca(tela, url, altura) {
      tela.dataset.url = url;
      return SK.desenhar(tela, url, 'cabeca', altura).catch(nada);
    }

    // -- grid --

    function cabeca(skin) {
      const c = el('canvas', 'cab-skin');
      c.width = ALTURA_GRADE;
      c.height = ALTURA_GRADE;
      desenharCabeca(c, skin.url, ALTURA_GRADE);
      return c;
    }

    function ladrilhoImportar() {
      const b = el('button', 'ladrilho-skin importar');
      b.type = 'button';
      b.title = 'PNG 64x32 ou 64x64, até 12 KB';
      const txt = el('span', 'ls-nome');
      txt.append('Importar', document.createElement('br'), 'skin');
      b.append(el('span', 'ls-mais', '+'), txt, el('span', 'ls-tag', importadas.length + ' de ' + SK.MAX_SKINS));
      b.addEventListener('click', () => {
        if (importadas.length >= SK.MAX_SKINS) {
          aviso('Você já tem ' + SK.MAX_SKINS + ' skins importadas. Exclua uma (no ×) antes de importar outra.');
          return;
        }
        abrirSeletor();
      });
      return b;
    }

    function ladrilho(skin) {
      const livre = liberada(skin);
      const t = el('div', 'ladrilho-skin' + (livre ? '' : ' bloqueada') + (skin.importada ? ' importada' : ''));
      t.tabIndex = 0;
      t.setAttribute('role', 'option');
      t.dataset.id = skin.id;
      if (!livre) t.title = 'Bloqueada: ' + comoDe(skin);
      const nome = el('span', 'ls-nome', skin.nome);
      t.append(cabeca(skin), nome, el('span', 'ls-tag', (livre ? '' : '🔒 ') + skin.tr));
      t.addEventListener('click', () => selecionarSkin(skin));
      if (skin.importada) {
        nome.title = 'Clique para renomear';
        nome.addEventListener('click', (e) => {
          e.stopPropagation();
          selecionarSkin(skin);
          renomear(t, skin);
        });
        t.addEventListener('keydown', (e) => {
          if (e.target !== t || (e.key !== 'Enter' && e.key !== ' ')) return;
          e.preventDefault();
          selecionarSkin(skin);
        });
        const x = el('button', 'ls-excluir', '×');
        x.type = 'button';
        x.title = 'Excluir';
        x.setAttribute('aria-label', 'Excluir a skin');
        x.addEventListener('click', (e) => {
          e.stopPropagation();
          confirmarExclusao(t, skin);
        });
        t.append(x);
      }
      return t;
    }

    function montarSkins() {
      const grade = $('grade-skin');
      if (!grade) return;
      const emBreve = el('div', 'ladrilho-skin em-breve');
      const txt = el('span', 'ls-nome');
      txt.append('Coleção', document.createElement('br'), 'de parceria');
      emBreve.append(txt, el('span', 'ls-tag', 'EM BREVE'));
      grade.replaceChildren(
        ladrilhoImportar(),
        ...SK.catalogo.filter((s) => SK.visivel(s, estado.jogador)).map(ladrilho),
        ...importadas.map(ladrilho),
        emBreve,
      );
      marcar();
    }

    function marcar() {
      const id = estado.skin && estado.skin.id;
      for (const t of document.querySelectorAll('#grade-skin .ladrilho-skin[data-id]')) {
        t.setAttribute('aria-selected', t.dataset.id === id ? 'true' : 'false');
      }
    }

    // -- selection --

    // gravar false: a selection the page makes by itself, which must not replace the stored choice.
    function selecionarSkin(skin, gravar = true) {
      if (!skin) return;
      estado.skin = skin;
      marcar();
      definirTexto('gr-nome', skin.nome);
      const ren = $('bt-renomear-skin');
      if (ren) {
        ren.disabled = !skin.importada;
        ren.title = skin.importada ? 'Trocar o nome desta skin' : 'As skins do servidor não mudam de nome. Só as que você enviou';
      }
      definirTexto('gr-desc', liberada(skin) ? skin.desc + ' Clique em Vestir para usar.'
        : skin.desc + ' Bloqueada: ' + comoDe(skin) + ' Dá para provar, mas não vestir.');
      seHouver(gr(), 'skin', skin);
      if (gravar && skin.id && !skin.id.startsWith('visual-') && preferencias.skin_escolhida !== skin.id) {
        gravarPreferencias({ skin_escolhida: skin.id });
      }
    }

    // An imported choice is restored by carregarImportadas, once the imported skins are known.
    function escolherInicial() {
      const quer = preferencias.skin_escolhida;
      const s = SK.catalogo.find((x) => x.id === quer && SK.visivel(x, estado.jogador)) || padrao();
      selecionarSkin(s, false);
      return s;
    }

    // -- imported skins --

    // restaurar: the start-up's stand-in selection, replaced by the stored imported choice
    // unless the player has chosen another skin meanwhile.
    async function carregarImportadas(restaurar) {
      let lista;
      try {
        lista = await chamar('listar_skins');
      } catch (e) {
        console.warn('listar_skins:', e);
        return;
      }
      const novas = [];
      for (const s of Array.isArray(lista) ? lista : []) {
        if (!s || typeof s.id !== 'string') continue;
        let b;
        try {
          b = await chamar('skin_importada', { id: s.id });
        } catch {
          continue;
        }
        if (!(b instanceof ArrayBuffer) || b.byteLength < 24) continue;
        novas.push(objetoImportada(s, SK.blobDeBytes(b)));
      }
      importadas = novas;
      const escolhida = restaurar && estado.skin === restaurar && importadas.find((s) => s.id === preferencias.skin_escolhida);
      montarSkins();
      if (escolhida) selecionarSkin(escolhida, false);
    }

    function abrirSeletor() {
      const arq = $('arq-skin');
      if (arq) arq.click();
    }

    async function importarArquivo(arq) {
      // The checked file's address, until a new tile keeps it.
      let solta = null;
      try {
        const r = await SK.importar(arq.files && arq.files[0]);
        solta = r.url;
        const nome = SK.letras(r.nome).slice(0, SK.NOME_SKIN_MAX).join('');
        const resp = await chamar('importar_skin', { png: Array.from(new Uint8Array(r.bytes)), nome });
        const s = resp && resp.skin;
        if (!s || typeof s.id !== 'string') throw 'resposta inválida do launcher';
        let skin = importadas.find((x) => x.arquivo === s.id);
        if (skin) {
          aviso('Essa skin já está na sua lista: “' + skin.nome + '”.');
        } else {
          skin = objetoImportada(s, r.url);
          solta = null;
          importadas.push(skin);
          aviso('Skin importada. Clique em “Vestir” para aplicar.');
        }
        montarSkins();
        selecionarSkin(skin);
        seHouver(gr(), 'importou', skin);
      } catch (e) {
        aviso(textoDeRejeicao(e));
        seHouver(gr(), 'naoImportou');
      } finally {
        if (solta) SK.soltar(solta);
        arq.value = '';
      }
    }

    // -- rename and delete, inline on the tile --

    function renomear(t, skin) {
      const nome = t.querySelector('.ls-nome');
      if (!nome || t.querySelector('.ls-renomear')) return;
      const campo = el('input', 'ls-renomear');
      campo.type = 'text';
      campo.value = skin.nome;
      campo.spellcheck = false;
      campo.setAttribute('aria-label', 'Nome da skin');
      nome.replaceWith(campo);
      let fechado = false;
      const fechar = () => {
        if (fechado) return false;
        fechado = true;
        campo.replaceWith(nome);
        return true;
      };
      const salvar = async () => {
        const novo = campo.value.replace(/\s+/g, ' ').trim();
        if (!fechar()) return;
        if (novo === skin.nome) return;
        const n = SK.letras(novo).length;
        if (n < 1 || n > SK.NOME_SKIN_MAX) {
          aviso('O nome da skin precisa ter de 1 a ' + SK.NOME_SKIN_MAX + ' caracteres.');
          return;
        }
        try {
          const r = await chamar('renomear_skin', { id: skin.arquivo, nome: novo });
          skin.nome = r && typeof r.nome === 'string' ? r.nome : novo;
        } catch (e) {
          aviso(textoDeRejeicao(e));
          return;
        }
        nome.textContent = skin.nome;
        if (estado.skin === skin) {
          definirTexto('gr-nome', skin.nome);
          seHouver(gr(), 'skin', skin);
        }
      };
      // The field holds at most 24 characters, counted as the launcher counts them.
      campo.addEventListener('input', () => {
        const l = SK.letras(campo.value);
        if (l.length > SK.NOME_SKIN_MAX) campo.value = l.slice(0, SK.NOME_SKIN_MAX).join('');
      });
      campo.addEventListener('click', (e) => e.stopPropagation());
      campo.addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Enter') salvar();
        else if (e.key === 'Escape') fechar();
      });
      campo.addEventListener('blur', salvar);
      campo.focus();
      campo.select();
    }

    function confirmarExclusao(t, skin) {
      if (t.querySelector('.ls-confirmar')) return;
      const camada = el('div', 'ls-confirmar');
      const excluir = el('button', 'ls-sim', 'Excluir');
      const cancelar = el('button', 'ls-nao', 'Cancelar');
      excluir.type = 'button';
      cancelar.type = 'button';
      camada.append(el('span', '', 'Excluir esta skin?'), excluir, cancelar);
      camada.addEventListener('click', (e) => e.stopPropagation());
      camada.addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Escape') camada.remove();
      });
      cancelar.addEventListener('click', () => camada.remove());
      excluir.addEventListener('click', async () => {
        excluir.disabled = true;
        cancelar.disabled = true;
        let vestida;
        try {
          vestida = await chamar('excluir_skin', { id: skin.arquivo });
        } catch (e) {
          aviso(textoDeRejeicao(e));
          montarSkins();
          return;
        }
        importadas = importadas.filter((x) => x !== skin);
        const eraSelecionada = estado.skin === skin;
        montarSkins();
        if (eraSelecionada) selecionarSkin(padrao());
        if (vestida === true) seHouver(gr(), 'removerSkin');
        else aviso('“' + skin.nome + '” foi excluída.');
      });
      t.append(camada);
      cancelar.focus();
    }

    // -- worn skin and heads --

    async function carregarSkinVestida() {
      let b;
      try {
        b = await chamar('skin_atual');
      } catch {
        return;
      }
      if (!(b instanceof ArrayBuffer) || b.byteLength <= 24) return;
      estado.skinVestida = { url: SK.blobDeBytes(b) };
      pintarAvatares();
    }

    function vestiu(skin) {
      if (!skin || !skin.url) return;
      estado.skinVestida = { url: skin.url };
      if (skin.id && !skin.id.startsWith('visual-') && preferencias.skin_escolhida !== skin.id) {
        gravarPreferencias({ skin_escolhida: skin.id });
      }
      pintarAvatares();
    }

    function pintarAvatares() {
      const url = (estado.skinVestida && estado.skinVestida.url) || padrao().url;
      for (const c of document.querySelectorAll('canvas[data-skin-cabeca]')) desenharCabeca(c, url, 26);
      // A fresh canvas each time, in place of the one drawn before.
      const antiga = $('conta-cabeca');
      if (antiga) {
        const nova = el('canvas', antiga.className);
        nova.id = antiga.id;
        antiga.replaceWith(nova);
        desenharCabeca(nova, url, 56);
      }
    }

    let redesenhoPedido = false;
    function redesenharVisiveis() {
      if (redesenhoPedido) return;
      redesenhoPedido = true;
      requestAnimationFrame(() => {
        redesenhoPedido = false;
        seHouver(gr(), 'acordar');
        for (const c of document.querySelectorAll('#grade-skin canvas[data-url]')) desenharCabeca(c, c.dataset.url, ALTURA_GRADE);
        pintarAvatares();
      });
    }

    let ligado = false;
    function ligar() {
      if (ligado) return;
      ligado = true;
      const arq = $('arq-skin');
      if (arq) {
        arq.addEventListener('change', () => importarArquivo(arq));
        arq.addEventListener('cancel', () => seHouver(gr(), 'naoImportou'));
      }
      ligarUmaVez($('bt-renomear-skin'), () => {
        const skin = estado.skin;
        if (!skin || !skin.importada) return;
        const t = [...document.querySelectorAll('#grade-skin .ladrilho-skin[data-id]')].find((x) => x.dataset.id === skin.id);
        if (!t) return;
        t.scrollIntoView({ block: 'nearest' });
        renomear(t, skin);
      });
    }

    // Mount: the selected skin, the grid, the imported skins, then the worn skin.
    function iniciar() {
      ligar();
      const inicial = escolherInicial();
      montarSkins();
      carregarImportadas(inicial);
    }

    return {
      iniciar, montarSkins, carregarImportadas, carregarSkinVestida, selecionarSkin, vestiu, pintarAvatares,
      redesenharVisiveis, skinLiberada: liberada, abrirSeletor, importadas: () => importadas,
    };
  }

  // ---- store: the showcase and the cart are their own scripts; the hub mounts them, owns the
  // catalogue's timing and opens the categories ----

  function criarLoja({ chamar, estado, aviso, abrirNoSite }) {
    const INTERVALO_CATALOGO_MS = 60000;
    const loja = () => window.QUORVEL_LOJA;
    const carrinho = () => window.QUORVEL_CARRINHO;

    function desenharCategoria(manterRolagem) {
      const corpo = $('loja-corpo');
      const rolagem = corpo.scrollTop;
      corpo.innerHTML = loja().conteudoCategoria(estado.categoria);
      if (manterRolagem) corpo.scrollTop = rolagem;
    }

    function abrirCategoria(id, manterPlano) {
      if (!loja().categorias.some((c) => c.id === id)) return;
      if (!manterPlano) loja().planoInicial();
      estado.categoria = id;
      $('loja-inicio').hidden = true;
      $('loja-categoria').hidden = false;
      $('loja-titulo').textContent = loja().nomeDe(id);
      desenharCategoria(false);
      $('loja-corpo').scrollTop = 0;
    }

    function voltar() {
      estado.categoria = null;
      $('loja-categoria').hidden = true;
      $('loja-inicio').hidden = false;
    }

    // At most one request a minute, counted from its start; a refusal lets the next opening ask.
    function carregarCatalogo() {
      const agora = Date.now();
      if (estado.catalogoEm !== undefined && agora - estado.catalogoEm < INTERVALO_CATALOGO_MS) return Promise.resolve();
      estado.catalogoEm = agora;
      return chamar('catalogo_loja').then((r) => {
        if (!loja().usarCatalogo(r)) {
          estado.catalogoEm = undefined;
          return;
        }
        carrinho().conferir((codigo) => loja().produto(codigo));
        if (estado.categoria) desenharCategoria(true);
      }, () => { estado.catalogoEm = undefined; });
    }

    function clicar(e) {
      const alvo = e.target instanceof Element ? e.target : null;
      const plano = alvo && alvo.closest('button.loja-plano[data-plano]');
      if (plano) {
        loja().escolherPlano(plano.dataset.plano);
        for (const b of $('loja-corpo').querySelectorAll('button.loja-plano')) {
          b.setAttribute('aria-pressed', String(b.dataset.plano === plano.dataset.plano));
        }
        $('loja-pacote').innerHTML = loja().pacoteDe(plano.dataset.plano);
        return;
      }
      const b = alvo && alvo.closest('button[data-acao]');
      if (!b) return;
      if (b.dataset.acao === 'adicionar') {
        const d = b.dataset;
        if (carrinho().adicionar(d.codigo, d.nome, Number(d.centavos), d.icone)) aviso('“' + d.nome + '” foi para o carrinho.');
        else aviso('No máximo 10 de cada item por compra.');
      } else if (b.dataset.acao === 'site') {
        if (abrirNoSite(b.dataset.pagina)) aviso('A loja abriu no seu navegador. O pagamento é no site, com PIX ou cartão.');
      }
    }

    function montar() {
      $('loja-grade').innerHTML = loja().montarGrade();
      $('loja-grade').addEventListener('click', (e) => {
        const c = e.target instanceof Element ? e.target.closest('[data-categoria]') : null;
        if (c) abrirCategoria(c.dataset.categoria);
      });
      $('loja-voltar').addEventListener('click', voltar);
      $('loja-corpo').addEventListener('click', clicar);
      carrinho().montar(document.querySelector('[data-tela="loja"]'), abrirNoSite);
      carregarCatalogo();
    }

    return { montar, carregarCatalogo, abrirCategoria };
  }

  // ---- wiring: each section gets what it uses; the few that call each other back do it
  // through a function that looks the other section up when it runs ----

  const prefs = criarPreferencias({ chamar, estado, aviso, preferencias });
  const skins = criarSkins({ chamar, estado, aviso, preferencias, gravarPreferencias: prefs.gravar });
  const conta = criarConta({ chamar, estado, abrirNoSite, trocarAba, pintarAvatares: () => skins.pintarAvatares() });
  const cliente = criarCliente({
    chamar, ouvir, estado, aviso, irPara, montarTrilho, assumirDoSplash: () => atualizacao.assumirDoSplash(),
  });
  const modulos = criarModulos({ chamar, estado, aviso, redesenharSkins });
  const pintarBotaoJogar = () => botaoJogar.pintar();
  const atualizacao = criarAtualizacao({ chamar, ouvir, invocar, estado, aviso, irPara, pintarBotaoJogar });
  const abaJogar = criarAbaJogar({ chamar, estado, abrirNoSite, abrirNoNavegador, pintarBotaoJogar });
  const entrada = criarEntrada({
    chamar, estado, aviso, preferencias, gravarPreferencias: prefs.gravar, irPara, abrirAplicativo, montarTrilho,
    preencherConta: conta.preencher,
  });
  const lojaDoHub = criarLoja({ chamar, estado, aviso, abrirNoSite });
  function montarLoja() { lojaDoHub.montar(); }
  function carregarCatalogo() { return lojaDoHub.carregarCatalogo(); }
  const botaoJogar = criarBotaoJogar({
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
    temPonte,
    estado,
    irPara,
    abrirAplicativo,
    repararCliente: () => cliente.reparar(),
    abrirNoSite,
    abrirNoNavegador,
    recarregarConfig,
    trocarAba,
    montarLoja,
    carregarCatalogo,
    abrirCategoria: (id, manterPlano) => lojaDoHub.abrirCategoria(id, manterPlano),
    esc,
    skinAtual: () => estado.skin,
    vestiu: (skin) => skins.vestiu(skin),
    selecionarSkin: (skin) => skins.selecionarSkin(skin),
    skinLiberada: (skin) => skins.skinLiberada(skin),
    atualizarSkins: () => skins.montarSkins(),
    abrirSeletorDeSkin: () => skins.abrirSeletor(),
    get jogando() { return estado.jogando; },
    get jogador() { return estado.jogador; },
  };

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', iniciar);
  else iniciar();
})();
