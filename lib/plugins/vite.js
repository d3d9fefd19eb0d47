'use strict';
// orvel-tamble/vite: a Vite plugin that writes the .br and .gz siblings (and
// the opt-in .zst) of a build's output once Vite has written it, on every
// build and every rebuild of `vite build --watch`; the dev server and server
// (SSR) bundles are left alone.

const fs = require('node:fs');
const { createRequire } = require('node:module');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const { tamblerOptions, withCache, splitPatterns } = require('./options.js');
const { selectPaths } = require('../select-paths.js');
const {
  setEngineEnvironment,
  compressOutput,
  emittedOrphans,
  orphanOptions,
  describeFailures,
  describeNothing,
  describeSkipped,
  describeOrphansFailed,
  describePasses,
  describeDeltas,
  describeWritten,
} = require('./compress.js');
const { escapePath } = require('../escape-path.js');

const NAME = 'orvel-tamble';

// Sizes and times as Vite writes them in its build report.
const VITE_STYLE = {
  size: (bytes) => `${(bytes / 1000).toFixed(2)} kB`,
  duration: (ms) => (ms < 1000 ? `${Math.round(ms)}ms` : `${(ms / 1000).toFixed(2)}s`),
};

// The Vite of the project being built, found from its root: a linked or
// workspace copy of this package may have another Vite beside it (this
// checkout's tests build with an older major than its own 'vite'). The Vite
// this file finds where the root resolves none.
async function projectVite(root) {
  let entry;
  try {
    const manifestPath = createRequire(path.join(root, 'package.json')).resolve('vite/package.json');
    const exported = JSON.parse(fs.readFileSync(manifestPath, 'utf8')).exports['.'];
    const file = typeof exported === 'string' ? exported : (exported.import.default ?? exported.import);
    entry = pathToFileURL(path.join(path.dirname(manifestPath), file)).href;
  } catch {
    return import('vite');
  }
  return import(entry);
}

/**
 * Returns the plugin. Its options, their defaults and checks:
 * lib/option-table.js (types: plugin-options.d.ts). Throws a TypeError for
 * an unknown option or a wrong value; `cache` is relative to Vite's root.
 */
function tamble(options) {
  const { runOptions, patterns } = splitPatterns(tamblerOptions(options, `${NAME}/vite`));
  if (patterns && patterns.test !== undefined) {
    throw new TypeError(
      `${NAME}/vite: "test" is webpack's option: write include (globs or regular expressions) instead`,
    );
  }
  // Vite's own createFilter, as vite-plugin-compression2 matches, on the
  // path below the output directory (not resolved against the root).
  let matches = null;
  let config;
  let startedAt = Date.now();
  return {
    name: NAME,
    apply: 'build',
    // After every other plugin's writeBundle, so that their files are there.
    enforce: 'post',
    async configResolved(resolved) {
      config = resolved;
      if (patterns) {
        const { createFilter } = await projectVite(resolved.root);
        matches = createFilter(patterns.include, patterns.exclude, { resolve: false });
      }
    },
    // When this build began, however many outputs it writes.
    buildStart() {
      startedAt = Date.now();
    },
    writeBundle: {
      sequential: true,
      order: 'post',
      async handler(outputOptions, bundle) {
        // A server bundle is not served to browsers.
        const environment = this.environment;
        if (environment ? environment.config.consumer === 'server' : config.build.ssr) return;
        const directory = outputOptions.dir ?? path.dirname(outputOptions.file);
        setEngineEnvironment({ colour: Boolean(process.stdout.isTTY) });
        const own = runOptions.removeOrphans ? emittedOrphans(directory, emittedFiles(config, bundle), runOptions) : [];
        if (own.length > 0) {
          config.logger.info(
            `${NAME}: orphans kept in this build: it emitted ${escapePath(own[0])}${own.length > 1 ? ` and ${own.length - 1} more like it` : ''}`,
          );
        }
        const { found, failed, skipped, orphansFailed, passes, deltas, cacheWarning, warnings, written } =
          await compressOutput(
            directory,
            {
              ...withCache(runOptions, config.root),
              ...orphanOptions(runOptions, own, startedAt),
              ...(matches ? { paths: selectPaths(directory, matches) } : {}),
            },
            { base: config.base },
          );
        for (const warning of warnings) this.warn(warning);
        // this.warn and this.error name the plugin themselves.
        if (cacheWarning) this.warn(cacheWarning);
        if (skipped.length > 0) this.warn(describeSkipped(null, skipped));
        if (orphansFailed.length > 0) this.warn(describeOrphansFailed(null, orphansFailed));
        if (found === 0) {
          this.warn(describeNothing(directory, runOptions.fileExtensions, patterns));
          return;
        }
        // Vite's logger leaves it out below its logLevel "info".
        // verbose: every sibling first, as Vite lists its own files.
        if (runOptions.reportFiles) {
          for (const line of describeWritten(written, VITE_STYLE)) config.logger.info(`${NAME}: ${line}`);
        }
        for (const line of describePasses(passes, VITE_STYLE)) config.logger.info(`${NAME}: ${line}`);
        if (deltas) config.logger.info(`${NAME}: ${describeDeltas(deltas, VITE_STYLE)}`);
        if (failed.length > 0) this.error(describeFailures(null, failed));
      },
    },
  };
}

// What this build wrote into the output: the bundle's files and, when Vite
// copies it, the public directory's.
function emittedFiles(config, bundle) {
  const files = Object.keys(bundle ?? {});
  if (config.build.copyPublicDir !== false && config.publicDir && fs.existsSync(config.publicDir)) {
    // By hand: readdir's `recursive` is newer than the Node.js 18 we support.
    const walk = (relative) => {
      for (const entry of fs.readdirSync(path.join(config.publicDir, relative), { withFileTypes: true })) {
        const name = path.join(relative, entry.name);
        if (entry.isDirectory()) walk(name);
        else files.push(name);
      }
    };
    walk('');
  }
  return files;
}

module.exports = tamble;
module.exports.tamble = tamble;
module.exports.default = tamble;
