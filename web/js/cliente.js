// The splash: client install and repair.
// A section of the page: criarCliente makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { rotularJogar } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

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
          aoProgresso({ etapa: p.etapa, feitos: contagem(p.feitos), total: contagem(p.total),
              baixado_mb: Number(p.baixado_mb) || 0 });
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
        if (p.total) numero = (p.baixado_mb > 0.05 ? p.baixado_mb.toFixed(1) + ' MB · ' : '') + p.feitos + '/'
            + p.total;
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

    // The launch found a client file missing: the rail stops claiming a verified client and
    // JOGAR offers the repair, which checks every file again.
    function faltamArquivos() {
      estado.alerta = true;
      montarTrilho();
    }

    return { preparar: prepararCliente, reparar: repararCliente, reparando: () => reparando, faltamArquivos };
  }

  window.QUORVEL_CLIENTE = { criar: criarCliente };
})();
