import type { Compiler } from 'webpack';

import type { TamblePluginOptions } from './plugin-options';

export type { TamblePluginOptions };

/**
 * A webpack 5 plugin that writes the `.br` and `.gz` siblings of every
 * listed file of the output once it is emitted (every rebuild of `--watch`
 * included). Compilers that do not write to the disk (`webpack serve`,
 * in-memory file systems) are left alone. A file whose sibling cannot be
 * written is a compilation error naming it; an output with no listed file is
 * a warning.
 */
export declare class TamblePlugin {
  constructor(options?: TamblePluginOptions);
  apply(compiler: Compiler): void;
}
export default TamblePlugin;
