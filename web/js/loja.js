// Store showcase; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_LOJA = {};
})();
