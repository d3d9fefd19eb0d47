'use strict';
// orvel-tamble/vite under every Vite major this Node.js runs (Vite 5 on
// Node.js 18, Vite 8 from 20.19): a build writes siblings of its output,
// and skips the server bundle, which Vite 5 marks otherwise than Vite 6 on.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { makeProject, removeProject, runIn, listFiles, assertSiblings } = require('./fixtures/project.js');
const { viteMajors } = require('../support/node-support.js');

const files = {
  'vite.config.mjs': `import tamble from 'orvel-tamble/vite';\nexport default { plugins: [tamble()] };\n`,
  'index.html': `<!doctype html><title>t</title>${'<p>some text</p>'.repeat(50)}<script type="module" src="/main.js"></script>\n`,
  'main.js': `import { text } from './shared.js';\ndocument.body.append(text);\n`,
  'shared.js': `export const text = ${JSON.stringify('text that compresses '.repeat(40))};\n`,
  'server.js': `import { text } from './shared.js';\nexport const render = () => text;\n`,
};

for (const { installedAs, version } of viteMajors()) {
  test(`Vite ${version}: siblings of the build's output, none of the server bundle's`, async (t) => {
    const dir = makeProject(files, [['vite', installedAs]]);
    t.after(() => removeProject(dir));
    const vite = ['vite/bin/vite.js', 'build'];
    const client = await runIn(dir, vite[0], [vite[1]]);
    assert.equal(client.status, 0, client.stdout + client.stderr);
    const dist = path.join(dir, 'dist');
    const listed = listFiles(dist).filter((f) => /\.(html|js)$/.test(f));
    assert.ok(listed.some((f) => f.endsWith('.js')) && listed.includes('index.html'), listed.join(' '));
    assertSiblings(dist, listed);

    const server = await runIn(dir, vite[0], [vite[1], '--ssr', 'server.js', '--outDir', 'dist-server']);
    assert.equal(server.status, 0, server.stdout + server.stderr);
    const written = listFiles(path.join(dir, 'dist-server'));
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
