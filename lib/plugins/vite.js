'use strict';
// orvel-tamble/vite: a Vite plugin that writes the .br and .gz siblings of
// a build's output once Vite has written it, on every build and every
// rebuild of `vite build --watch`; the dev server is left alone.

const path = require('node:path');

const { tamblerOptions } = require('./options.js');
const { setEngineEnvironment, compressOutput, describeFailures } = require('./compress.js');

const NAME = 'orvel-tamble';

// Vite's logLevel, as the engine's log filter.
const LOG_FILTERS = { silent: 'off', error: 'error', warn: 'warn' };

/**
 * Returns the plugin. Options: `extensions` (default: the `tamble`
 * command's list), `brotli`, `gzip` and `skipLarger` (default true), `zstd`
 * and `incremental` (default false). Throws a TypeError for an unknown
 * option or a wrong value.
 */
function tamble(options) {
  const runOptions = tamblerOptions(options, `${NAME}/vite`);
  let config;
  return {
    name: NAME,
    apply: 'build',
    // After every other plugin's writeBundle, so that their files are there.
    enforce: 'post',
    configResolved(resolved) {
      config = resolved;
    },
    writeBundle: {
      sequential: true,
      order: 'post',
      async handler(outputOptions) {
        // A server bundle is not served to browsers.
        const environment = this.environment;
        if (environment ? environment.config.consumer === 'server' : config.build.ssr) return;
        const directory = outputOptions.dir ?? path.dirname(outputOptions.file);
        setEngineEnvironment({ colour: Boolean(process.stdout.isTTY), logFilter: LOG_FILTERS[config.logLevel] });
        const { found, failed } = await compressOutput(directory, runOptions);
        if (found === 0) {
          this.warn(`no file in ${directory} matches ${runOptions.fileExtensions.join(', ')}: nothing to compress`);
          return;
        }
        if (failed.length > 0) this.error(describeFailures(NAME, failed));
      },
    },
  };
}

module.exports = tamble;
module.exports.tamble = tamble;
module.exports.default = tamble;
