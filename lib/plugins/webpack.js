'use strict';
// orvel-tamble/webpack: a webpack 5 plugin that writes the .br and .gz
// siblings (and the opt-in .zst) of a compilation's output once webpack has
// emitted it, on every build and every rebuild of `--watch`. A compiler that
// writes elsewhere than the disk (`webpack serve`, a test's in-memory file
// system) is left alone: there are no files to compress, and the dev server
// must not wait for us.

const fs = require('node:fs');
const { promisify } = require('node:util');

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

const NAME = 'TamblePlugin';

// Sizes and times as webpack writes them in its stats.
const WEBPACK_STYLE = {
  size(bytes) {
    if (bytes <= 0) return '0 bytes';
    const units = ['bytes', 'KiB', 'MiB', 'GiB'];
    const index = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), units.length - 1);
    return `${+(bytes / 1024 ** index).toPrecision(3)} ${units[index]}`;
  },
  duration: (ms) => `${Math.round(ms)} ms`,
};

// Whether `outputFileSystem` writes to the disk. webpack's own is a patched
// copy of fs (graceful-fs), never fs itself, and in-memory ones differ from
// build to build: ask it about the output directory and compare with the disk.
async function writesToDisk(outputFileSystem, directory) {
  if (outputFileSystem === fs) return true;
  if (!outputFileSystem || typeof outputFileSystem.stat !== 'function') return false;
  try {
    const [theirs, disk] = await Promise.all([
      promisify(outputFileSystem.stat.bind(outputFileSystem))(directory),
      fs.promises.stat(directory),
    ]);
    return theirs.dev === disk.dev && theirs.ino === disk.ino && theirs.mtimeMs === disk.mtimeMs;
  } catch {
    return false;
  }
}

class TamblePlugin {
  /**
   * Its options, their defaults and checks: lib/option-table.js (types:
   * plugin-options.d.ts). Throws a TypeError for an unknown option or a
   * wrong value; `cache` is relative to webpack's context.
   */
  constructor(options) {
    ({ runOptions: this.runOptions, patterns: this.patterns } = splitPatterns(
      tamblerOptions(options, `orvel-tamble/webpack`),
    ));
  }

  // test, include and exclude as compression-webpack-plugin matches them:
  // webpack's own matchObject, on the path below the output directory.
  listedPaths(compiler, directory) {
    if (!this.patterns) return {};
    const { matchObject } = compiler.webpack.ModuleFilenameHelpers;
    return { paths: selectPaths(directory, (file) => matchObject(this.patterns, file)) };
  }

  apply(compiler) {
    // When this build began: a build, a watch rebuild, or at the latest its
    // compilation (a compiler run by hand).
    let startedAt;
    const started = () => {
      startedAt ??= Date.now();
    };
    compiler.hooks.beforeRun.tap(NAME, started);
    compiler.hooks.watchRun.tap(NAME, started);
    compiler.hooks.thisCompilation.tap(NAME, started);
    compiler.hooks.afterEmit.tapPromise(NAME, async (compilation) => {
      const buildStartedAt = startedAt ?? Date.now();
      startedAt = undefined;
      const directory = compilation.outputOptions.path;
      if (!(await writesToDisk(compiler.outputFileSystem, directory))) return;
      const { WebpackError } = compiler.webpack;
      setEngineEnvironment({ colour: Boolean(process.stdout.isTTY) });
      const logger = compilation.getLogger(NAME);
      // Every asset of this compilation, emitted now or kept from the last one.
      const assets = compilation.getAssets().map((asset) => asset.name);
      const own = this.runOptions.removeOrphans ? emittedOrphans(directory, assets, this.runOptions) : [];
      if (own.length > 0) {
        logger.info(
          `orphans kept in this build: it emitted ${escapePath(own[0])}${own.length > 1 ? ` and ${own.length - 1} more like it` : ''}`,
        );
      }
      const { found, failed, skipped, orphansFailed, passes, deltas, cacheWarning, warnings, written } =
        await compressOutput(
          directory,
          {
            ...withCache(this.runOptions, compiler.context),
            ...orphanOptions(this.runOptions, own, buildStartedAt),
            ...this.listedPaths(compiler, directory),
          },
          { base: compilation.outputOptions.publicPath, patterns: contentHashPatterns(compilation) },
        );
      for (const warning of warnings) compilation.warnings.push(new WebpackError(`${NAME}: ${warning}`));
      if (cacheWarning) compilation.warnings.push(new WebpackError(`${NAME}: ${cacheWarning}`));
      if (skipped.length > 0) compilation.warnings.push(new WebpackError(describeSkipped(NAME, skipped)));
      if (orphansFailed.length > 0)
        compilation.warnings.push(new WebpackError(describeOrphansFailed(NAME, orphansFailed)));
      if (found === 0) {
        compilation.warnings.push(
          new WebpackError(`${NAME}: ${describeNothing(directory, this.runOptions.fileExtensions, this.patterns)}`),
        );
        return;
      }
      // In the stats, as "LOG from TamblePlugin"; their logging level may leave it out.
      if (this.runOptions.reportFiles) for (const line of describeWritten(written, WEBPACK_STYLE)) logger.info(line);
      for (const line of describePasses(passes, WEBPACK_STYLE)) logger.info(line);
      if (deltas) logger.info(describeDeltas(deltas, WEBPACK_STYLE));
      if (failed.length > 0) compilation.errors.push(new WebpackError(describeFailures(NAME, failed)));
    });
  }
}

// Each asset whose name holds its content hash (webpack's asset info says
// which), with that hash as "*": the pattern that pairs it with its
// previous versions, whatever the hash's length.
function contentHashPatterns(compilation) {
  const patterns = new Map();
  for (const { name, info } of compilation.getAssets()) {
    const hash = [info.contenthash ?? []].flat().find((h) => typeof h === 'string' && h !== '' && name.includes(h));
    if (hash) patterns.set(name, name.replace(hash, '*'));
  }
  return patterns;
}

module.exports = TamblePlugin;
module.exports.TamblePlugin = TamblePlugin;
module.exports.default = TamblePlugin;
