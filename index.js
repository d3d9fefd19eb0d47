'use strict';
// Loads the native addon: a local source build, else the prebuilt binary for
// this platform (lib/native/load.js). ORVEL_TAMBLE_ADDON names another build
// of it (a sanitizer build, say).
const path = require('node:path');
const { loadAddon } = require('./lib/native/load.js');

const override = process.env.ORVEL_TAMBLE_ADDON ? path.resolve(process.env.ORVEL_TAMBLE_ADDON) : null;
const { runTambler } = loadAddon(__dirname, override);

module.exports = { runTambler };
