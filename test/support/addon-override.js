'use strict';
// Preloaded (NODE_OPTIONS=--require) into every Node process of a test run
// that is to use another build of the addon than the package's loader
// chooses: the sanitizer build, say. TAMBLE_TEST_ADDON names it; the
// package's own entry has no such switch and loads only what it chooses.
const Module = require('node:module');
const path = require('node:path');

const file = process.env.TAMBLE_TEST_ADDON;
if (file) {
  const chosen = path.resolve(file);
  const load = Module._load;
  Module._load = function loadOverridden(request, parent, isMain) {
    const wanted =
      typeof request === 'string' && path.isAbsolute(request) && path.basename(request) === 'orvel_tamble.node';
    return load.call(this, wanted ? chosen : request, parent, isMain);
  };
}

// The environment that makes a child use `addonFile` instead.
function overrideEnv(addonFile) {
  const preload = `--require ${JSON.stringify(__filename)}`;
  const options = process.env.NODE_OPTIONS ? `${process.env.NODE_OPTIONS} ${preload}` : preload;
  return { NODE_OPTIONS: options, TAMBLE_TEST_ADDON: addonFile };
}

module.exports = { overrideEnv };
