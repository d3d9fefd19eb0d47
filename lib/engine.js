'use strict';
// Which engine runTambler is: the native addon wherever one loads, else the
// portable engine, which says so once, at its first run: as a warning (in
// its log and in the run's first progress report, which the command and
// the plugins show) where no native addon fits, as an INFO line where
// TAMBLE_ENGINE=portable chose it.

const path = require('node:path');

const { loadAddon, loadErrorLine } = require('./native/load.js');

// The portable engine's speed beside the native one's, on the benchmark's
// bundle and small corpora (docs/install.md).
const SLOWER = 'about 1.3 times slower';

let chosen = null;

function portable(reason, { chosenByUser }) {
  const engine = require('./portable/run.js');
  engine.setEngineNotice(
    `${reason}: the portable engine (JavaScript on Node.js's zlib) compresses instead, ${SLOWER} than the native addon`,
    { warning: !chosenByUser },
  );
  return { runTambler: engine.runTambler, portable: true };
}

function choose(root) {
  if (process.env.TAMBLE_ENGINE === 'portable') return portable('TAMBLE_ENGINE=portable', { chosenByUser: true });
  try {
    return { runTambler: loadAddon(root).runTambler, portable: false };
  } catch (error) {
    if (error.code !== 'ORVEL_TAMBLE_NO_ADDON') throw error;
    return portable(loadErrorLine(error), { chosenByUser: false });
  }
}

/**
 * `{ runTambler, portable }`: the engine index.js chose (the package's own
 * entry chooses `again`, each time it is loaded: a fresh load of the addon
 * is a module instance of its own). Throws what a local source build that
 * does not load threw: it is the developer's own, and its error the useful
 * one.
 */
function chooseEngine(root = path.join(__dirname, '..'), { again = false } = {}) {
  if (again || chosen === null) chosen = choose(root);
  return chosen;
}

module.exports = { chooseEngine };
