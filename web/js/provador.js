// 3-D fitting room; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_PROVADOR = {};
})();
