'use strict';
// Loads the native addon: a local source build, else the prebuilt binary for
// this platform (lib/native/load.js), and nothing else. The tests and the
// benchmark put other builds in with loaders of their own.
const { loadAddon } = require('./lib/native/load.js');

const { runTambler } = loadAddon(__dirname);

module.exports = { runTambler };
