'use strict';
// The options the bundler plugins take, turned into runTambler's, as
// lib/option-table.js describes them: named as the command's (`extensions`)
// or as runTambler's own keys, with the plugins' defaults.

const fs = require('node:fs');
const path = require('node:path');

const { OPTION_TABLE } = require('../option-table.js');
const { formatNamed } = require('../formats.js');

// The rows the plugins take or set, each with its option's name: the
// required ones, then the switches, then the rest, each in table order.
const rank = (row) => (row.required ? 0 : row.type === 'boolean' ? 1 : 2);
const PLUGIN_ROWS = OPTION_TABLE.filter((row) => row.plugin)
  .sort((a, b) => rank(a) - rank(b))
  .map((row) => ({ ...row, name: row.plugin.set ? undefined : (row.plugin.name ?? row.key) }));
const NAMES = new Set(PLUGIN_ROWS.map((row) => row.name).filter((name) => name !== undefined));

// Where build tools keep their caches: node_modules/.cache of the project.
const CACHE_BELOW_PROJECT = path.join('node_modules', '.cache', 'orvel-tamble');

// The options of compression-webpack-plugin and vite-plugin-compression2
// that have no counterpart here, each with what orvel-tamble does instead
// (docs/plugins.md has the whole table).
const FORMATS_FIXED =
  'orvel-tamble writes .br and .gz (and .zst with zstd: true) in one plugin; leave one out with brotli: false or gzip: false';
const [brotli, gzip, zstd] = ['brotli', 'gzip', 'zstd'].map(formatNamed);
const SETTINGS_FIXED = `the settings are fixed: Brotli quality ${brotli.level} (window ${brotli.windowLog}), gzip level ${gzip.level}, zstd level ${zstd.level}`;
const WAY_OVER = {
  algorithm: FORMATS_FIXED,
  algorithms: FORMATS_FIXED,
  compressionOptions: SETTINGS_FIXED,
  level: SETTINGS_FIXED,
  filename: 'a sibling is always named <file>.br, <file>.gz or <file>.zst, where servers look for it',
  deleteOriginalAssets: 'no file is ever removed or changed: a server needs the file beside its siblings',
  skipIfLargerOrEqual: 'write skipLarger (on by default): no sibling that is not smaller than its file',
  logLevel: "the plugin follows the bundler's own log level",
};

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
    if (Object.hasOwn(WAY_OVER, key)) {
      throw new TypeError(`${pluginName}: "${key}" is not an option of orvel-tamble: ${WAY_OVER[key]}`);
    }
    if (!NAMES.has(key)) throw new TypeError(`${pluginName}: unknown option "${key}"`);
  }
  const result = {};
  for (const { key, type, name, plugin } of PLUGIN_ROWS) {
    if (plugin.set) {
      result[key] = plugin.set();
      continue;
    }
    const given = Object.hasOwn(options, name) ? options[name] : undefined;
    // null takes the default, as undefined does; an option without a default is checked as given.
    const value = plugin.default === undefined ? given : (given ?? plugin.default);
    const message =
      type === 'boolean' ? (typeof value === 'boolean' ? null : `"${name}" must be a boolean`) : plugin.check(value);
    if (message !== null) throw new TypeError(`${pluginName}: ${message}`);
    if (value !== undefined)
      result[key] = plugin.normalize ? plugin.normalize(value) : Array.isArray(value) ? [...value] : value;
  }
  return result;
}

/**
 * runTambler's options with the plugin's `cache` resolved against `root`
 * (Vite's root, webpack's context): a directory given is taken from there;
 * by default node_modules/.cache/orvel-tamble of the nearest directory at or
 * above it that holds a package.json (none without one); false: none.
 */
function withCache(runOptions, root) {
  const { cache, ...given } = runOptions;
  const rest = given.manifest === undefined ? given : { ...given, manifest: path.resolve(root, given.manifest) };
  if (cache === false) return rest;
  if (typeof cache === 'string') return { ...rest, cache: path.resolve(root, cache) };
  for (let dir = path.resolve(root); ; dir = path.dirname(dir)) {
    if (fs.existsSync(path.join(dir, 'package.json'))) return { ...rest, cache: path.join(dir, CACHE_BELOW_PROJECT) };
    if (path.dirname(dir) === dir) return rest;
  }
}

/**
 * runTambler's options of a plugin (from tamblerOptions) with its patterns
 * (`include`, `exclude`, `test`) taken out: `{ runOptions, patterns }`,
 * `patterns` null when none is given.
 */
function splitPatterns(options) {
  const { include, exclude, test, ...runOptions } = options;
  const given = include !== undefined || exclude !== undefined || test !== undefined;
  return { runOptions, patterns: given ? { include, exclude, test } : null };
}

module.exports = { tamblerOptions, withCache, splitPatterns, WAY_OVER };
