'use strict';
// The options the bundler plugins take, turned into runTambler's. Plugin
// options are named as the command's (`extensions`); runTambler's own
// switches pass through as they are.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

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
  // A large file's Brotli stream on several cores.
  splitBrotli: true,
};

// Where build tools keep their caches: node_modules/.cache of the project.
const CACHE_BELOW_PROJECT = path.join('node_modules', '.cache', 'orvel-tamble');

/**
 * Checks a plugin's options and returns runTambler's, its `cache` still the
 * plugin's option (undefined, false or a directory): withCache() resolves
 * it once the bundler's root is known. Throws a TypeError
 * naming the plugin for an unknown key or a value of the wrong type, so that
 * a typo fails the bundler's start, not the end of its build.
 */
function tamblerOptions(options, pluginName) {
  if (options === undefined) options = {};
  if (options === null || typeof options !== 'object' || Array.isArray(options)) {
    throw new TypeError(`${pluginName}: the options must be an object`);
  }
  // Own keys only: `in` would take "toString" for an option, and a value
  // read through the prototype is no option the caller gave.
  for (const key of Object.keys(options)) {
    if (key !== 'extensions' && key !== 'cache' && key !== 'cacheMaxBytes' && !Object.hasOwn(PASSED_THROUGH, key)) {
      throw new TypeError(`${pluginName}: unknown option "${key}"`);
    }
  }
  const own = (key) => (Object.hasOwn(options, key) ? options[key] : undefined);
  const extensions = own('extensions') ?? DEFAULT_EXTENSIONS;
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
    const value = own(key) ?? fallback;
    if (typeof value !== typeof fallback) {
      throw new TypeError(`${pluginName}: "${key}" must be a ${typeof fallback}`);
    }
    result[key] = value;
  }
  const cache = own('cache');
  const cacheMaxBytes = own('cacheMaxBytes');
  if (cache !== undefined && cache !== false && (typeof cache !== 'string' || cache === '' || cache.includes('\0'))) {
    throw new TypeError(`${pluginName}: "cache" must be false or a directory`);
  }
  if (cacheMaxBytes !== undefined && !(Number.isSafeInteger(cacheMaxBytes) && cacheMaxBytes >= 0)) {
    throw new TypeError(`${pluginName}: "cacheMaxBytes" must be a whole number of bytes`);
  }
  result.cache = cache;
  if (cacheMaxBytes !== undefined) result.cacheMaxBytes = cacheMaxBytes;
  return result;
}

/**
 * runTambler's options with the plugin's `cache` resolved against `root`
 * (Vite's root, webpack's context): a directory given is taken from there;
 * by default node_modules/.cache/orvel-tamble of the nearest directory at or
 * above it that holds a package.json (none without one); false: none.
 */
function withCache(runOptions, root) {
  const { cache, ...rest } = runOptions;
  if (cache === false) return rest;
  if (typeof cache === 'string') return { ...rest, cache: path.resolve(root, cache) };
  for (let dir = path.resolve(root); ; dir = path.dirname(dir)) {
    if (fs.existsSync(path.join(dir, 'package.json'))) return { ...rest, cache: path.join(dir, CACHE_BELOW_PROJECT) };
    if (path.dirname(dir) === dir) return rest;
  }
}

module.exports = { tamblerOptions, withCache };
