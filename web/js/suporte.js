// Support tickets and reports; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_SUPORTE = {};
})();
