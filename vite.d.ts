// The types of orvel-tamble/vite as require() gives it (lib/plugins/vite.js):
// the function itself, also as its own `tamble` and `default`.
// Vite's types are an ES module's; a CommonJS file may import its types.
import type { Plugin } from 'vite' with { 'resolution-mode': 'import' };

import type { TamblePluginOptions } from './plugin-options.js';

/**
 * A Vite plugin that writes the `.br` and `.gz` siblings (and, with `zstd`,
 * the `.zst`) of every listed file of a build's output (`vite build`, every rebuild of `--watch`
 * included); the dev server and server (SSR) bundles are left alone. A file
 * whose sibling cannot be written fails the build, naming it; an output with
 * no listed file is a warning, and so is a machine where no engine fits (no
 * siblings are written there).
 */
declare function tamble(options?: TamblePluginOptions): Plugin;
declare namespace tamble {
  export { tamble, tamble as default, type TamblePluginOptions };
}
export = tamble;
