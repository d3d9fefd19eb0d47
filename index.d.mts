// The types of the ES module face (index.mjs): index.d.ts's function as a
// named export, and the whole module as the default export.
import type * as orvelTamble from './index.js';

export * from './index.js';

declare const addon: typeof orvelTamble;
export default addon;
