#!/usr/bin/env bash
# Builds the Debian package from the build folder as a packager would (cpack -G DEB), checks it
# with lintian, and runs the packaged program from a tree unpacked with dpkg-deb.
# Usage: debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
package=$work/korvane_${version}_amd64.deb
[ -f "$package" ] || fail "no $package"

# Errors and warnings fail; informational tags are listed for the reader.
lintian --fail-on error,warning --info "$package" || fail "lintian (above)"

# Run-time dependencies worked out from the binary, which is stripped.
depends=$(dpkg-deb --field "$package" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends: $depends"
dpkg-deb -x "$package" "$work/root"
file "$work/root/usr/bin/korvane" | grep -q ', stripped' || fail "the binary is not stripped"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/korvane" --version)
[ "$answer" = "korvane $version" ] || fail "--version of the packaged binary: $answer"
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes; Depends: $depends"
