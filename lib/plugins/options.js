'use strict';
// The options the bundler plugins take, turned into runTambler's. Plugin
// options are named as the command's (`extensions`); runTambler's own
// switches pass through as they are.

const os = require('node:os');

const { DEFAULT_EXTENSIONS } = require('../cli/args.js');

// runTambler's switches the plugins pass on, with the plugins' defaults.
// A new option of runTambler is one more line here.
const PASSED_THROUGH = {
  brotli: true,
  gzip: true,
  zstd: false,
  incremental: false,
  skipLarger: true,
  // Stale siblings of chunks gone in a watch rebuild; never a file the
  // bundler emitted (see emittedOrphans).
  removeOrphans: true,
};

/**
 * Checks a plugin's options and returns runTambler's. Throws a TypeError
 * naming the plugin for an unknown key or a value of the wrong type, so that
 * a typo fails the bundler's start, not the end of its build.
 */
function tamblerOptions(options, pluginName) {
  if (options === undefined) options = {};
  if (options === null || typeof options !== 'object' || Array.isArray(options)) {
    throw new TypeError(`${pluginName}: the options must be an object`);
  }
  for (const key of Object.keys(options)) {
    if (key !== 'extensions' && !(key in PASSED_THROUGH)) {
      throw new TypeError(`${pluginName}: unknown option "${key}"`);
    }
  }
  const extensions = options.extensions ?? DEFAULT_EXTENSIONS;
  if (!Array.isArray(extensions) || !extensions.every((e) => typeof e === 'string' && /^\.[^./]+$/.test(e))) {
    throw new TypeError(
      `${pluginName}: "extensions" must be an array of extensions with their dot, like ['.js', '.css']`,
    );
  }
  const result = {
    fileExtensions: [...extensions],
    // Required by runTambler, without effect.
    batchSize: os.availableParallelism(),
  };
  for (const [key, fallback] of Object.entries(PASSED_THROUGH)) {
    const value = options[key] ?? fallback;
    if (typeof value !== typeof fallback) {
      throw new TypeError(`${pluginName}: "${key}" must be a ${typeof fallback}`);
    }
    result[key] = value;
  }
  return result;
}

module.exports = { tamblerOptions };
