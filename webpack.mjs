// The ES module face of orvel-tamble/webpack.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const TamblePlugin = require('./lib/plugins/webpack.js');

export { TamblePlugin };
export default TamblePlugin;
