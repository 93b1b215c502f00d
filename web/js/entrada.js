// The sign-in stage and the session.
// A section of the page: criarEntrada makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { ligarUmaVez } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);
  const nada = () => {};

  function criarEntrada({ chamar, estado, aviso, preferencias, gravarPreferencias, irPara, abrirAplicativo,
      montarTrilho,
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
      // An empty field is not a wrong password: the page says which one is missing and sends nothing.
      const falta = !email ? ['email', 'Digite o seu e-mail.'] : !senha ? ['senha', 'Digite a sua senha.'] : null;
      if (falta) {
        mostrarErro('erro-entrar', falta[1]);
        $(falta[0]).focus();
        return;
      }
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
      if (typeof preferencias.email === 'string' && preferencias.email
          && !campo.value) campo.value = preferencias.email;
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

  window.QUORVEL_ENTRADA = { criar: criarEntrada };
})();
