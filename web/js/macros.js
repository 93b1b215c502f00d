// Client-module list; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_MACROS = {};
})();
