// The skins grid of the wardrobe: catalogue, imported skins and the selected skin, loaded with
// the Modules panels (the worn skin's heads are cabecas.js's).
// A section of the page: criarSkins makes it from its inputs, and the hub (app.js) wires it.
(function () {
  'use strict';

  const { el, seHouver, definirTexto, ligarUmaVez, textoDeRejeicao } = window.QUORVEL;
  const $ = (id) => document.getElementById(id);
  const { desenharCabeca } = window.QUORVEL_CABECAS;

  function criarSkins({ chamar, estado, aviso, preferencias, gravarPreferencias }) {
    const SK = window.QUORVEL_SKINS;
    const gr = () => window.QUORVEL_GR;
    const ALTURA_GRADE = 40;
    const TXT_IMPORTADA = 'Skin que você importou. Ela vai para o servidor quando você clicar em Vestir.';
    // Imported skin objects, in list order.
    let importadas = [];

    const itens = () => {
      const i = seHouver(gr(), 'itens');
      return Array.isArray(i) ? i : [];
    };
    const liberada = (skin) => SK.liberada(skin, estado.jogador, itens());
    const padrao = () => SK.catalogo[0];
    const comoDe = (skin) => skin.como || skin.tr;

    function objetoImportada(s, url) {
      return { id: 'importada-' + s.id, arquivo: s.id, importada: true, nome: s.nome, tr: 'SUA', desc: TXT_IMPORTADA,
          url };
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
      const tag = el('span', 'ls-tag', livre ? skin.tr : ' ' + skin.tr);
      if (!livre) tag.prepend(el('span', 'ls-cadeado', '🔒'));
      t.append(cabeca(skin), nome, tag);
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
        ren.title = skin.importada ? 'Trocar o nome desta skin'
            : 'As skins do servidor não mudam de nome. Só as que você enviou';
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
      const escolhida = restaurar && estado.skin === restaurar
          && importadas.find((s) => s.id === preferencias.skin_escolhida);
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
        else if (e.key === 'Escape') {
          e.preventDefault();
          fechar();
        }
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
        if (e.key !== 'Escape') return;
        e.preventDefault();
        camada.remove();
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

    function redesenhar() {
      for (const c of document.querySelectorAll('#grade-skin canvas[data-url]')) desenharCabeca(c, c.dataset.url,
          ALTURA_GRADE);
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
        const t = [...document.querySelectorAll('#grade-skin .ladrilho-skin[data-id]')].find((x) =>
            x.dataset.id === skin.id);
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
      iniciar, montarSkins, carregarImportadas, selecionarSkin, redesenhar, skinLiberada: liberada, abrirSeletor,
    };
  }

  window.QUORVEL_GRADE_SKINS = { criar: criarSkins };
})();
