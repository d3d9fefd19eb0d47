'use strict';
// Loads the native addon for this machine (see choose-binary.js), or throws
// one error that names the platform and, where a source build can run, the
// command that makes one.

const { chooseBinary } = require('./choose-binary.js');
const { describe, installCommands } = require('./requirements.js');

// A bin of the package: npx, pnpm exec and yarn run it alike, with or
// without install scripts.
const REMEDY = 'npx orvel-tamble-build';

// The first line says it all, for the command and the plugins, which print
// only that; the packages a source build needs follow.
function loadError(message, { cause, buildable = true } = {}) {
  const text = buildable
    ? `orvel-tamble: ${message}; build it from source with: ${REMEDY}\n` +
      `That needs ${describe()}:\n${installCommands()}`
    : `orvel-tamble: ${message}.\nThe siblings can be made on Linux: in CI or in a Linux container.`;
  const error = new Error(text, cause ? { cause } : undefined);
  error.code = 'ORVEL_TAMBLE_NO_ADDON';
  return error;
}

/** The loader's error in one line, without the package's prefix. */
function loadErrorLine(error) {
  return error.message
    .split('\n')[0]
    .replace(/^orvel-tamble: /, '')
    .replace(/\.$/, '');
}

/**
 * Runs on the JavaScript thread, when the package is first required.
 */
function loadAddon(root) {
  const choice = chooseBinary(root);
  if (!choice.file) {
    throw loadError(`no native addon for ${choice.target}: ${choice.reason}`, { buildable: !choice.linuxOnly });
  }
  try {
    return require(choice.file);
  } catch (cause) {
    if (choice.kind === 'local') {
      // A source build that cannot load here (made where a library it links,
      // libdeflate, was installed, and copied where it is not) gives way to
      // a prebuilt binary that fits this system.
      const prebuilt = chooseBinary(root, { local: false });
      if (prebuilt.file) {
        try {
          return require(prebuilt.file);
        } catch {}
      }
      // The local build is the developer's own: its error is the useful one.
      throw cause;
    }
    throw loadError(`the prebuilt addon ${choice.file} did not load: ${cause.message.split('\n')[0]}`, { cause });
  }
}

module.exports = { REMEDY, loadAddon, loadError, loadErrorLine };
