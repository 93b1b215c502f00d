// Friends tab; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_AMIGOS = {};
})();
