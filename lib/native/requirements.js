'use strict';
// What a source build of the addon needs, with the package that brings each
// piece on the distributions users ask about. The loader's error and the
// build's check before CMake both print from this one table.

const REQUIREMENTS = [
  { name: 'cmake', what: 'cmake', debian: 'cmake', fedora: 'cmake', alpine: 'cmake' },
  { name: 'make', what: 'make', debian: 'make', fedora: 'make', alpine: 'make' },
  { name: 'g++', what: 'g++ 12 or later', debian: 'g++', fedora: 'gcc-c++', alpine: 'g++' },
  {
    name: 'libdeflate',
    what: 'libdeflate (libdeflate.h)',
    debian: 'libdeflate-dev',
    fedora: 'libdeflate-devel',
    alpine: 'libdeflate-dev',
  },
  {
    name: 'zstd',
    what: 'zstd (zstd.h, libzstd.a)',
    debian: 'libzstd-dev',
    fedora: 'libzstd-devel libzstd-static',
    alpine: 'zstd-dev zstd-static',
  },
  { name: 'xxhash', what: 'xxHash (xxhash.h)', debian: 'libxxhash-dev', fedora: 'xxhash-devel', alpine: 'xxhash-dev' },
  { name: 'asio', what: 'Asio (asio.hpp)', debian: 'libasio-dev', fedora: 'asio-devel', alpine: 'asio-dev' },
  { name: 'libmd', what: 'libmd (sha2.h)', debian: 'libmd-dev', fedora: 'libmd-devel', alpine: 'libmd-dev' },
];

// The install commands for the requirements named (all by default), one line
// per distribution family.
function installCommands(names = REQUIREMENTS.map((r) => r.name)) {
  const wanted = REQUIREMENTS.filter((r) => names.includes(r.name));
  const list = (key) => wanted.map((r) => r[key]).join(' ');
  return [
    `  Debian/Ubuntu: apt-get install ${list('debian')}`,
    `  Fedora/RHEL:   dnf install ${list('fedora')}`,
    `  Alpine:        apk add ${list('alpine')}`,
  ].join('\n');
}

function describe(names = REQUIREMENTS.map((r) => r.name)) {
  return REQUIREMENTS.filter((r) => names.includes(r.name))
    .map((r) => r.what)
    .join(', ');
}

module.exports = { REQUIREMENTS, installCommands, describe };
