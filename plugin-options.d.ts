// The options that the Vite and the webpack plugin share.

/**
 * Which output files to compress, as the bundler's users write it: a
 * string, a regular expression or an array of them. Matched against the
 * path below the output directory (`assets/app.js`): by the Vite plugin as
 * Vite's `createFilter` matches (a string is a picomatch glob), by the
 * webpack plugin as webpack's `ModuleFilenameHelpers.matchObject` does (a
 * string is a prefix).
 */
export type PathPattern = string | RegExp | ReadonlyArray<string | RegExp>;

/** Options of the orvel-tamble Vite and webpack plugins. */
export interface TamblePluginOptions {
  /**
   * The extensions to compress, with or without the dot (`'.js'` or `'js'`),
   * as the command's `--ext` takes them.
   * Default: the `tamble` command's list (`.html`, `.css`, `.js`, `.svg`, ...).
   */
  extensions?: readonly string[];
  /** Write `<file>.br` (Brotli, quality 11, window 22). Default `true`. */
  brotli?: boolean;
  /** Write `<file>.gz` (gzip, level 9). Default `true`. */
  gzip?: boolean;
  /** Also write `<file>.zst` (zstd level 19, window at most 8 MiB). Default `false`. */
  zstd?: boolean;
  /**
   * Skip files whose siblings were made from the very same bytes with the
   * same settings (recorded in an extended attribute). Default `false`.
   */
  incremental?: boolean;
  /**
   * Write no sibling that is not smaller than its file, and remove a stale
   * one. Default `true`.
   */
  skipLarger?: boolean;
  /**
   * Remove the siblings whose file is gone (`old.js.br` beside no
   * `old.js`: a chunk of an earlier watch build), as runTambler's
   * `removeOrphans`; a build that emitted such a file itself (a
   * `public/data.json.gz` without its `data.json`) keeps every orphan.
   * Default `true`.
   */
  removeOrphans?: boolean;
  /**
   * Where encoded streams are kept between builds, so that a rebuild encodes
   * only the files whose bytes changed (Vite and webpack empty their output
   * on every build): a directory, relative to Vite's `root` or webpack's
   * `context`, or `false` for none. Default:
   * `node_modules/.cache/orvel-tamble` of the nearest directory at or above
   * that root with a `package.json` (none without one). Whoever may write
   * it chooses the siblings, as runTambler's `cache`.
   */
  cache?: false | string;
  /**
   * Keep the cache to this many bytes, least recently used removed first.
   * Default 2^30.
   */
  cacheMaxBytes?: number;
  /**
   * Encode the Brotli stream of a large file in parts on several cores where
   * it would end the pass late, as runTambler's `splitBrotli`: one standard
   * stream, at most 0.4 % more bytes, a fraction of the time. Default `true`.
   */
  splitBrotli?: boolean;
  /**
   * Compress only files of at least this many bytes; a smaller file gets no
   * sibling, and its stale ones are removed. Default 0.
   */
  threshold?: number;
  /**
   * Keep a sibling only when it is at most this ratio of its file's size
   * (0 < r <= 1), as compression-webpack-plugin's `minRatio`. Default none
   * (`skipLarger` drops what is not smaller).
   */
  minRatio?: number;
  /**
   * Compress only the files that match (among those of `extensions`).
   * Default: every file.
   */
  include?: PathPattern;
  /** Leave out the files that match. Default: none. */
  exclude?: PathPattern;
  /**
   * webpack only, as compression-webpack-plugin's `test`: compress only the
   * files that match (the Vite plugin refuses it: write `include`).
   */
  test?: PathPattern;
  /**
   * Dictionary deltas for returning visitors: keep the hashed files of the
   * last builds (`true`: 3; a number: that many) in the cache directory, by
   * content, and write each new file's `.dcb` (and with `zstd` `.dcz`)
   * against its versions there whose names differ only in the hash, and
   * the manifest `tamble-dictionaries.json` for the server (see
   * docs/dictionaries.md). Needs the cache. Default `false`.
   */
  dictionaries?: boolean | number;
  /**
   * With `dictionaries`: where the manifest goes (relative to Vite's root,
   * webpack's context) instead of `tamble-dictionaries.json` in the output.
   */
  manifest?: string;
  /**
   * `'k/n'` (1 <= k <= n): compress only shard k of n of the output's files,
   * as the command's `--shard`. Default: every file.
   */
  shard?: string;
  /**
   * Encode on at most this many CPUs (never more than the build may use), as
   * the command's `--cpus`: a shared CI runner keeps the rest. Default: all.
   */
  cpus?: number;
  /**
   * List every sibling written, with its file's size and its own, in the
   * bundler's log (as vite-plugin-compression2 does). Default `false`.
   */
  verbose?: boolean;
}
