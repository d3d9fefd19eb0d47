// The types of orvel-tamble/webpack as require() gives it
// (lib/plugins/webpack.js): the class itself, also as its own `TamblePlugin`
// and `default`.
import type { Compiler } from 'webpack';

import type { TamblePluginOptions } from './plugin-options.js';

/**
 * A webpack 5 plugin that writes the `.br` and `.gz` siblings (and, with
 * `zstd`, the `.zst`) of every listed file of the output once it is emitted (every rebuild of `--watch`
 * included). Compilers that do not write to the disk (`webpack serve`,
 * in-memory file systems) are left alone. A file whose sibling cannot be
 * written is a compilation error naming it; an output with no listed file is
 * a warning, and so is a machine where no engine fits (no siblings are
 * written there).
 */
declare class TamblePlugin {
  constructor(options?: TamblePluginOptions);
  apply(compiler: Compiler): void;
}
declare namespace TamblePlugin {
  export { TamblePlugin, TamblePlugin as default, type TamblePluginOptions };
}
export = TamblePlugin;
