// Wardrobe, texture-pack, profiles and screenshots panels; its screens fill this object.
(function () {
  'use strict';
  window.QUORVEL_GR = {};
})();
