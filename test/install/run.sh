#!/usr/bin/env bash
# The packed package installed as users install it. `npm pack` (which builds
# the prebuilt binaries) makes the tarball; its binaries are checked with
# readelf; then, on a minimal Debian 12 root with Debian's Node.js and npm
# and no compiler, make, cmake or -dev package (debootstrap + chroot), a new
# project installs it with npm with and without install scripts, on x64 and
# on arm64 (Debian's arm64 node under qemu-user-static), and with pnpm (its
# defaults) and yarn classic on x64, each without a warning about the
# package, and the command writes siblings that decode; the arm64 .gz
# and .br siblings match the x64 ones byte for byte. Then the ways out: with the
# prebuilt binary gone, the error names the source-build command, which in
# the root names every missing tool, and on this machine (which has the
# tools) builds an addon that works.
# Needs root (debootstrap, chroot, mounts) and the packages .ci/run installs.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
work=$(mktemp -d /tmp/tamble-install.XXXXXX)
rootfs=$work/root
passed=0
failed=0
started=$SECONDS

cleanup() {
  [ -n "${registry_pid:-}" ] && kill "$registry_pid" 2>/dev/null
  for m in dev sys proc; do
    mountpoint -q "$rootfs/$m" 2>/dev/null && umount -l "$rootfs/$m"
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

step() { echo "--- $* ($((SECONDS - started)) s)"; }
check() {
  local name=$1
  shift
  if "$@" >"$work/check.log" 2>&1; then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "not ok - $name"
    sed 's/^/    /' "$work/check.log" | tail -40
  fi
}

# The root is made from the mirror this machine's apt uses.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
else
  mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
fi
step "debootstrap bookworm (in the background)"
debootstrap --variant=minbase --include=ca-certificates bookworm "$rootfs" "$mirror" >"$work/debootstrap.log" 2>&1 &
debootstrap_pid=$!

# Debian's arm64 node and the libraries it loads, unpacked for qemu -L.
step "arm64 node"
arm64_packages=(nodejs libnode108 libc6 libgcc-s1 gcc-12-base libstdc++6 libbrotli1 libc-ares2 libicu72 libnghttp2-14 libssl3 libuv1 zlib1g)
mkdir -p "$work/arm64-debs"
(cd "$work/arm64-debs" && apt-get download -q -o APT::Sandbox::User=root "${arm64_packages[@]/%/:arm64}" >/dev/null)

step "npm pack (builds the prebuilt binaries)"
npm pack --pack-destination "$work" >"$work/pack.log" 2>&1 || { cat "$work/pack.log"; exit 1; }
tarball=$(ls "$work"/orvel-tamble-*.tgz)
mkdir -p "$work/extracted"
tar -xzf "$tarball" -C "$work/extracted"

shipped_binaries() {
  local listed
  listed=$(tar -tzf "$tarball" | grep '\.node$' | sort | tr '\n' ' ')
  [ "$listed" = "package/prebuilds/linux-arm64/node.napi.glibc.node package/prebuilds/linux-x64/node.napi.glibc.node " ] ||
    { echo "shipped: $listed"; return 1; }
  node -e '
    const { checkBinary } = require(process.argv[1]);
    let ok = true;
    for (const arch of ["x64", "arm64"]) {
      const r = checkBinary(`${process.argv[2]}/prebuilds/linux-${arch}/node.napi.glibc.node`, arch);
      console.log(arch, r.machine, "| glibc", r.glibc, "|", r.needed.join(" "), "| exports", r.exported.join(" "));
      if (r.problems.length) { console.log(r.problems.join("\n")); ok = false; }
    }
    process.exit(ok ? 0 : 1);' "$repo/scripts/check-binary.js" "$work/extracted/package"
}
check "the tarball ships both prebuilt binaries, each needing only libc, libm, libgcc_s and the loader, glibc at most the floor, exporting only napi_register_module_v1" shipped_binaries
cat "$work/check.log"

step "waiting for debootstrap"
wait "$debootstrap_pid" || { tail -30 "$work/debootstrap.log"; exit 1; }

step "Node.js and npm in the root, then no compiler"
cp /etc/resolv.conf "$rootfs/etc/resolv.conf"
rm -f "$rootfs/etc/apt/sources.list"
cp -r /etc/apt/sources.list.d/. "$rootfs/etc/apt/sources.list.d/"
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$rootfs/etc/apt/sources.list"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -r /usr/local/share/ca-certificates/. "$rootfs/usr/local/share/ca-certificates/"
fi
mount --bind /proc "$rootfs/proc"
mount --bind /sys "$rootfs/sys"
mount --bind /dev "$rootfs/dev"
in_root() {
  local proxies=()
  for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [ -n "${!v:-}" ] && proxies+=("$v=${!v}")
  done
  chroot "$rootfs" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    npm_config_update_notifier=false npm_config_cache=/tmp/npm-cache "${proxies[@]}" "$@"
}
in_root update-ca-certificates >/dev/null 2>&1
in_root apt-get update -qq >"$work/apt.log" 2>&1
in_root apt-get install -y -qq --no-install-recommends nodejs npm >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; exit 1; }
# Debian's npm pulls in g++ and make through node-gyp.
in_root dpkg --purge --force-depends cpp cpp-12 g++ g++-12 gcc gcc-12 make libgcc-12-dev libstdc++-12-dev >>"$work/apt.log" 2>&1
no_build_tools() {
  local found
  found=$(in_root sh -c 'for t in cc c++ gcc g++ make cmake ld; do command -v $t; done; ls /usr/include/brotli /usr/include/libdeflate.h /usr/include/zstd.h /usr/include/xxhash.h /usr/include/asio.hpp 2>/dev/null' || true)
  [ -z "$found" ] || { echo "found: $found"; return 1; }
  in_root node --version
}
check "the root has Node.js and no compiler, make, cmake or -dev headers" no_build_tools

mkdir -p "$rootfs/test" "$rootfs/opt/arm64" "$rootfs/opt/arm64-bin"
cp "$tarball" "$rootfs/test/orvel-tamble.tgz"
cp -r examples/site "$rootfs/test/site"
cp test/install/in-root.sh test/install/verify-siblings.js "$rootfs/test/"
for deb in "$work"/arm64-debs/*.deb; do dpkg -x "$deb" "$rootfs/opt/arm64"; done
cp /usr/bin/qemu-aarch64-static "$rootfs/usr/bin/"
# First on PATH, this makes npm, its install scripts and npx run arm64 node.
cat >"$rootfs/opt/arm64-bin/node" <<'WRAP'
#!/bin/sh
exec /usr/bin/qemu-aarch64-static -L /opt/arm64 /opt/arm64/usr/bin/node "$@"
WRAP
chmod +x "$rootfs/opt/arm64-bin/node"
arm64() { in_root env PATH=/opt/arm64-bin:/usr/bin:/bin "$@"; }

step "x64 installs"
check "x64: npm install of the tarball compiles nothing and tamble's siblings decode" in_root /test/in-root.sh /app-x64 /test/orvel-tamble.tgz npm
check "x64: npm install --ignore-scripts gives a working package" in_root /test/in-root.sh /app-x64-noscripts /test/orvel-tamble.tgz npm --ignore-scripts
# pnpm with its defaults fails an install over a dependency's build script.
in_root npm install -g --no-audit --no-fund pnpm@12 yarn@1 >"$work/managers.log" 2>&1 || { tail -30 "$work/managers.log"; exit 1; }
check "x64: pnpm add with its defaults gives a working package, no warning" in_root /test/in-root.sh /app-pnpm /test/orvel-tamble.tgz pnpm
check "x64: yarn (classic) add gives a working package, no warning" in_root /test/in-root.sh /app-yarn /test/orvel-tamble.tgz yarn

step "arm64 installs under qemu"
arm64_node() { [ "$(arm64 node -p 'process.arch + " " + process.report.getReport().header.glibcVersionRuntime')" = "arm64 2.36" ]; }
check "arm64: Debian's arm64 node runs under qemu" arm64_node
check "arm64: npm install of the tarball compiles nothing and tamble's siblings decode" arm64 /test/in-root.sh /app-arm64 /test/orvel-tamble.tgz npm
check "arm64: npm install --ignore-scripts gives a working package" arm64 /test/in-root.sh /app-arm64-noscripts /test/orvel-tamble.tgz npm --ignore-scripts
# The Brotli compiled in is built without fused multiply-adds, so its cost
# model, and with it every .br byte, is the same on both.
same_siblings() {
  local ext n
  for ext in gz br; do
    n=0
    while IFS= read -r -d '' file; do
      cmp "$file" "$rootfs/app-arm64/site/${file#"$rootfs/app-x64/site/"}" || return 1
      n=$((n + 1))
    done < <(find "$rootfs/app-x64/site" -name "*.$ext" -print0)
    [ "$n" -gt 0 ] || { echo "no .$ext siblings"; return 1; }
    echo "$n .$ext siblings identical"
  done
}
check "arm64 .gz and .br siblings are byte-identical to x64's" same_siblings
cat "$work/check.log"

step "ways out"
# Without a prebuilt binary the portable engine compresses; its one warning
# names the platform and the remedy.
missing_prebuilt() {
  in_root sh -c 'cd /app-x64 && rm -r node_modules/orvel-tamble/prebuilds && cp -r /test/site portable-site &&
    NO_COLOR=1 npx tamble portable-site 2>&1' >"$work/err.log" || { cat "$work/err.log"; return 1; }
  cat "$work/err.log"
  grep -q 'no native addon for linux-x64 (glibc 2.36)' "$work/err.log" &&
    grep -q 'build it from source with: npx orvel-tamble-build: the portable engine' "$work/err.log" &&
    in_root node /test/verify-siblings.js /app-x64/portable-site
}
check "x64 without the prebuilt binary: the portable engine's siblings decode, and its warning names the platform and the remedy" missing_prebuilt
no_tools_message() {
  ! in_root sh -c 'cd /app-x64 && npx orvel-tamble-build' >"$work/rebuild.log" 2>&1
  cat "$work/rebuild.log"
  grep -q 'missing: cmake, make, g++ 12 or later, libdeflate (libdeflate.h), zstd (zstd.h, libzstd.a), xxHash (xxhash.h), Asio (asio.hpp), libmd (sha2.h)' "$work/rebuild.log" &&
    grep -q 'apt-get install cmake make g++ libdeflate-dev libzstd-dev libxxhash-dev libasio-dev libmd-dev' "$work/rebuild.log" &&
    ! grep -q 'CMake Error' "$work/rebuild.log"
}
check "the root's source build names every missing tool and library, and CMake never runs" no_tools_message
other_managers_build() {
  for app in "pnpm exec:/app-pnpm" "yarn:/app-yarn"; do
    ! in_root sh -c "cd ${app#*:} && ${app%%:*} orvel-tamble-build" >"$work/rebuild.log" 2>&1 || return 1
    cat "$work/rebuild.log"
    grep -q 'missing: cmake, make, g++ 12 or later' "$work/rebuild.log" &&
      grep -q 'Install them, then run npx orvel-tamble-build' "$work/rebuild.log" || return 1
  done
}
check "pnpm exec and yarn run the same source-build command" other_managers_build
# This machine's npm (newer than the root's) warns about any install script,
# and about prepare in a package from a file: it installs from a registry
# here, as users install it, one on 127.0.0.1 that serves the tarball and its
# dependencies, each at the version this checkout installed (none of them
# has dependencies of its own).
mapfile -t dependencies < <(node -e '
  for (const name of Object.keys(require("./package.json").dependencies))
    console.log(`${name}@${require(`./node_modules/${name}/package.json`).version}`);')
mkdir -p "$work/dependencies"
npm pack --pack-destination "$work/dependencies" "${dependencies[@]}" >/dev/null 2>&1
node test/install/registry.js "$work/registry.url" "$tarball" "$work"/dependencies/*.tgz &
registry_pid=$!
source_build() {
  local app=$work/host-app
  while [ ! -s "$work/registry.url" ]; do sleep 0.1; done
  # Called as a condition, where set -e does not hold: each step must pass.
  mkdir -p "$app" && cd "$app" &&
    npm init -y >/dev/null &&
    npm install --no-audit --no-fund --registry "$(cat "$work/registry.url")" --cache "$work/npm-cache" \
      "orvel-tamble@$(node -p 'require(process.argv[1]).version' "$repo/package.json")" >install.log 2>&1 &&
    cat install.log &&
    ! grep -i 'orvel-tamble' install.log | grep -iE 'warn|ignored|error|script' &&
    rm -r node_modules/orvel-tamble/prebuilds &&
    npx orvel-tamble-build &&
    test -f node_modules/orvel-tamble/build/Release/orvel_tamble.node &&
    cp -r "$repo/examples/site" site &&
    npx tamble site --quiet &&
    node "$repo/test/install/verify-siblings.js" site
}
check "on this machine: npm installs from a registry without a warning; with the prebuilt binary removed, npx orvel-tamble-build builds one that works" source_build

step "done"
echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
