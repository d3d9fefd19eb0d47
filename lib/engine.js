'use strict';
// Which engine runTambler is: the native addon wherever one loads, else the
// portable engine, which says so once, at its first run.

const { loadAddon, loadErrorLine } = require('./native/load.js');

// The portable engine's speed beside the native one's, on the benchmark's
// bundle and small corpora (docs/install.md).
const SLOWER = 'about 1.3 times slower';

function portable(reason) {
  const engine = require('./portable/run.js');
  engine.setEngineNotice(
    `${reason}: the portable engine (JavaScript on Node.js's zlib) compresses instead, ${SLOWER} than the native addon`,
  );
  return { runTambler: engine.runTambler, portable: true };
}

/**
 * `{ runTambler, portable }`. Throws what a local source build that does
 * not load threw: it is the developer's own, and its error the useful one.
 */
function chooseEngine(root) {
  if (process.env.TAMBLE_ENGINE === 'portable') return portable('TAMBLE_ENGINE=portable');
  try {
    return { runTambler: loadAddon(root).runTambler, portable: false };
  } catch (error) {
    if (error.code !== 'ORVEL_TAMBLE_NO_ADDON') throw error;
    return portable(loadErrorLine(error));
  }
}

module.exports = { chooseEngine };
