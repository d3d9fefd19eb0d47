'use strict';
// Loads the native addon for this machine (see choose-binary.js), or throws
// one error that names the platform and the way to a source build.

const { chooseBinary } = require('./choose-binary.js');
const { describe, installCommands } = require('./requirements.js');

const REMEDY = 'npm rebuild orvel-tamble --build-from-source';

function remedyText() {
  return `Build it from source with: ${REMEDY}\n` + `That needs ${describe()}:\n` + installCommands();
}

function loadError(message, cause) {
  const error = new Error(`orvel-tamble: ${message}.\n${remedyText()}`, cause ? { cause } : undefined);
  error.code = 'ORVEL_TAMBLE_NO_ADDON';
  return error;
}

/**
 * Runs on the JavaScript thread, when the package is first required.
 */
function loadAddon(root) {
  const choice = chooseBinary(root);
  if (!choice.file) throw loadError(`no native addon for ${choice.target}: ${choice.reason}`);
  try {
    return require(choice.file);
  } catch (cause) {
    // The local build is the developer's own: its error is the useful one.
    if (choice.kind === 'local') throw cause;
    throw loadError(`the prebuilt addon ${choice.file} did not load: ${cause.message}`, cause);
  }
}

module.exports = { REMEDY, loadAddon, loadError };
