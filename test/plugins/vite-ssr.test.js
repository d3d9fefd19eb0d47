'use strict';
// A server (SSR) bundle is not served to browsers: orvel-tamble/vite writes
// no sibling of it under every Vite major this Node.js runs. Vite 5 marks
// such a build otherwise (build.ssr) than Vite 6 on (the environment's
// consumer). The client builds are in vite.test.js.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { makeProject, removeProject, runIn, listFiles } = require('./fixtures/project.js');
const { viteMajors } = require('../support/node-support.js');

const files = {
  'vite.config.mjs': `import tamble from 'orvel-tamble/vite';\nexport default { plugins: [tamble()] };\n`,
  'server.js': `export const render = () => ${JSON.stringify('text that compresses '.repeat(40))};\n`,
};

for (const { installedAs, version } of viteMajors()) {
  test(`Vite ${version}: no sibling of a server bundle`, async (t) => {
    const dir = makeProject(files, [['vite', installedAs]]);
    t.after(() => removeProject(dir));
    const result = await runIn(dir, 'vite/bin/vite.js', ['build', '--ssr', 'server.js']);
    assert.equal(result.status, 0, result.stdout + result.stderr);
    const written = listFiles(path.join(dir, 'dist'));
    assert.ok(
      written.some((f) => /^server\.m?js$/.test(f)),
      written.join(' '),
    );
    assert.deepEqual(
      written.filter((f) => /\.(br|gz)$/.test(f)),
      [],
    );
  });
}
