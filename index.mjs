// The ES module face of the package: the same function as index.js.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const { runTambler } = require('./index.js');
