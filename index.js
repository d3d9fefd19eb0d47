'use strict';
// Loads the native addon: a local source build, else the prebuilt binary for
// this platform (lib/native/load.js). Where none fits this machine (macOS,
// Windows, a Linux without a prebuilt binary), or TAMBLE_ENGINE=portable
// asks for it, the portable engine in JavaScript (lib/portable) runs
// instead. The tests and the benchmark put other builds in with loaders of
// their own.
const { chooseEngine } = require('./lib/engine.js');

const { runTambler } = chooseEngine(__dirname, { again: true });

module.exports = { runTambler };
