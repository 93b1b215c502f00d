// The screens of the application stage, one row each, in the rail's order. The hub draws the
// rail from the rows with a name, loads a row's scripts (in their order) the first time its
// screen is shown or something first needs them, then makes its section with
// window[secao].criar(nucleo), and runs `mostrar` each time the screen shows and `esconder` each
// time another one does. A row without `aba` is a group of scripts only (the Modules panels).
//   aba       the screen's data-tela, and the name of its group of scripts
//   nome      its label on the rail (none: not on the rail)
//   icone     its icon on the rail; contador: the id of its badge there
//   scripts   the scripts loaded at its first opening (none: index.html loads them at start)
//   secao     the global whose criar(nucleo) makes its section once those scripts ran
//   montar    (nucleo) runs once, at the application's mount, before the scripts load
//   pronto    (nucleo, section) runs once, when the section was made
//   mostrar   (nucleo, section) runs each time the screen shows; esconder when another does
(function () {
  'use strict';

  const { svg, traco } = window.QUORVEL;
  const nada = () => {};

  window.QUORVEL_TELAS = [
    { aba: 'jogar', nome: 'Jogar', icone: svg(`<path d="M5 3.5l7.5 4.5L5 12.5z" ${traco}/>`) },
    {
      aba: 'modulos', nome: 'Módulos',
      icone: svg(`<rect x="2.5" y="2.5" width="4.5" height="4.5" rx="1.2" ${traco}/><rect x="9" y="2.5" ` +
        `width="4.5" height="4.5" rx="1.2" ${traco}/><rect x="2.5" y="9" width="4.5" height="4.5" rx="1.2" ` +
        `${traco}/><rect x="9" y="9" width="4.5" height="4.5" rx="1.2" ${traco}/>`),
      // The screen's cards, the HUD and Macros panels; the settings are read from the mount.
      scripts: ['js/macros.js', 'js/modulos.js'], secao: 'QUORVEL_MODULOS',
      mostrar: (n) => {
        n.redesenharSkins();
        n.recarregarConfig();
        n.carregarPaineis().catch(nada);
      },
    },
    {
      aba: 'loja', nome: 'Loja',
      icone: svg(`<path d="M3 5.5h10l-.8 7.5H3.8zM5.8 5.5V4.5a2.2 2.2 0 0 1 4.4 0v1" ${traco}/>`),
      // The showcase and the cart; aba-loja.js mounts them. The catalogue is asked for from the
      // mount (catalogo.js keeps the replies for the showcase).
      scripts: ['js/loja.js', 'js/carrinho.js', 'js/aba-loja.js'], secao: 'QUORVEL_ABA_LOJA',
      montar: (n) => { n.carregarCatalogo(); },
      pronto: (n, loja) => loja.montar(),
      mostrar: (n, loja) => {
        n.redesenharSkins();
        loja.mostrar();
        loja.carregarCatalogo();
      },
      // What it drew goes while another tab shows (none before its first opening).
      esconder: (n, loja) => { if (loja) loja.esconder(); },
    },
    {
      aba: 'amigos', nome: 'Amigos', contador: 'am-cont-nav',
      icone: svg(`<circle cx="6" cy="5.5" r="2.3" ${traco}/><path d="M2 13c.4-2.3 2-3.6 4-3.6s3.6 1.3 4 3.6M10.5 ` +
        `3.4a2.2 2.2 0 0 1 0 4.2M12 9.6c1.2.5 1.9 1.7 2.1 3.4" ${traco}/>`),
      // The screen only: the list, the poll and the rail's count run from the sign-in (amigos.js).
      scripts: ['js/amigos-tela.js'], secao: 'QUORVEL_AMIGOS_TELA',
      mostrar: (n) => n.amigos.visivel(true),
      esconder: (n) => n.amigos.visivel(false),
    },
    {
      aba: 'suporte', nome: 'Suporte',
      icone: svg(`<path d="M2.5 4.5a2 2 0 0 1 2-2h7a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2H7l-3 2.2V11.5h.5a2 2 0 0 1-2-2z" ` +
        `${traco}/>`),
      // The tickets and the staff desk (equipe.js takes its helpers from suporte.js as it runs).
      scripts: ['js/suporte.js', 'js/equipe.js'], secao: 'QUORVEL_SUPORTE',
      mostrar: (n, suporte) => suporte.montarTickets(),
      esconder: (n, suporte) => { if (suporte) suporte.esconder(); },
    },
    // Opened from the rail's player menu.
    { aba: 'conta' },
    // The Modules panels, loaded when that screen first shows (guarda.js reads the other panels;
    // the fitting room is the wardrobe's); the skins grid is made with them and puts the chosen
    // skin on the fitting room.
    {
      grupo: 'paineis',
      scripts: ['js/prints.js', 'js/texturas.js', 'js/grade-skins.js', 'js/provador.js', 'js/guarda-roupa.js',
        'js/guarda.js'],
      secao: 'QUORVEL_GRADE_SKINS',
      pronto: (n, grade) => grade.iniciar(),
    },
  ];
})();
