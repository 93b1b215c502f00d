// Store cart; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_CARRINHO = {};
})();
