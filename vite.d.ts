import type { Plugin } from 'vite';

/** Options of the orvel-tamble Vite plugin. */
export interface TamblePluginOptions {
  /**
   * The extensions to compress, each with its leading dot (`'.js'`).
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
}

/**
 * A Vite plugin that writes the `.br` and `.gz` siblings of every listed
 * file of a build's output (`vite build`, every rebuild of `--watch`
 * included); the dev server and server (SSR) bundles are left alone. A file
 * whose sibling cannot be written fails the build, naming it; an output with
 * no listed file is a warning.
 */
export declare function tamble(options?: TamblePluginOptions): Plugin;
export default tamble;
