// The stages stay hidden until the faces they use have loaded: the faces block text while they
// load, and a first frame would show a stage without its bold title. A face that never loads
// shows the page after a bound instead.
(function () {
  'use strict';
  const html = document.documentElement;
  const mostrar = () => html.classList.remove('fontes-carregando');
  const limite = setTimeout(mostrar, 2000);
  Promise.allSettled(['400 1em Archivo', '700 1em Archivo'].map((f) => document.fonts.load(f)))
    .then(() => { clearTimeout(limite); mostrar(); });
})();
