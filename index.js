'use strict';
// Loads the native addon. ORVEL_TAMBLE_ADDON names another build of it (a
// sanitizer build, say); by default the one that `npm install` builds.
const path = require('node:path');

const addonPath = process.env.ORVEL_TAMBLE_ADDON
  ? path.resolve(process.env.ORVEL_TAMBLE_ADDON)
  : path.join(__dirname, 'build', 'Release', 'orvel_tamble.node');

const { runTambler } = require(addonPath);

module.exports = { runTambler };
