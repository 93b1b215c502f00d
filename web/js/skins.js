// Skin catalogue and 2-D skin renderer; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_SKINS = {};
})();
