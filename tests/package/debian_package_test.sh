#!/usr/bin/env bash
# Builds the Debian package as a packager would (scripts/package), checks it with lintian and
# apt, checks Debian's hardening in the binary and the Installed-Size dpkg counts, runs the
# packaged program from a tree unpacked with dpkg-deb, and builds it again from a copy of the
# sources elsewhere, with new file dates, to find the same bytes.
# Usage: debian_package_test.sh SOURCE_DIR VERSION
set -euo pipefail
source=$1 version=$2
source "$(dirname "$0")/../e2e/common.sh"

package=$("$source/scripts/package" "$work/build" 2>"$work/package.log") ||
    { cat "$work/package.log"; fail "scripts/package"; }
[ "$package" = "$work/build/korvane_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package at $package"

# Not a single tag, informational and pedantic ones included.
tags=$(lintian --pedantic --display-info "$package" 2>&1 | sed '/running with root privileges/d')
[ -z "$tags" ] || fail "lintian: $tags"

# apt takes it as it is, dependencies and all.
apt-get install --simulate --no-install-recommends "$package" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get cannot install the package"; }
grep -q '^Inst korvane ' "$work/apt.log" || fail "apt would not install korvane: $(cat "$work/apt.log")"

depends=$(dpkg-deb --field "$package" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends: $depends"
grep -q 'qt6-wayland' <<<"$(dpkg-deb --field "$package" Recommends)" ||
    fail "the package does not recommend qt6-wayland"

dpkg-deb -x "$package" "$work/root"
binary=$work/root/usr/bin/korvane
file "$binary" | grep -q ', stripped' || fail "the binary is not stripped"
dynamic=$(readelf -d "$binary") headers=$(readelf -l "$binary") sections=$(readelf -S -W "$binary")
symbols=$(readelf --dyn-syms -W "$binary")
grep -q 'BIND_NOW' <<<"$dynamic" || fail "no immediate binding"
grep -q 'GNU_RELRO' <<<"$headers" || fail "no read-only relocations"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "no fortified functions"
for section in .comment .note; do
    ! grep -q " $section " <<<"$sections" || fail "the binary keeps $section"
done

# What dpkg counts: every file in whole KiB, one KiB for anything else, DEBIAN/ included.
counted=$(cd "$work/root" && find . \( -type f -o -type l \) -printf '%s\n' |
    awk -v others="$(find "$work/root" -not -type f -not -type l | wc -l)" \
        '{ kib += int(($1 + 1023) / 1024) } END { print kib + others + 1 }')
installed=$(dpkg-deb --field "$package" Installed-Size)
[ "$installed" = "$counted" ] || fail "Installed-Size $installed, dpkg counts $counted"

# Every date inside is the changelog's, as dpkg-buildpackage would have set it.
epoch=$(dpkg-parsechangelog -l"$source/data/changelog" -STimestamp)
expected=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
dates=$(for part in --ctrl-tarfile --fsys-tarfile; do
    dpkg-deb "$part" "$package" | TZ=UTC tar -t -v --full-time | awk '{ print $4, $5 }'
done | sort -u)
[ "$dates" = "$expected" ] || fail "dates in the package other than the changelog's $expected: $dates"
# And the archive's own members'.
members=$(TZ=UTC ar tv "$package" | awk '{ print $4, $5, $6, $7 }' | sort -u)
[ "$members" = "$(TZ=UTC date -d "@$epoch" '+%b %-d %H:%M %Y')" ] ||
    fail "archive member dates: $members"

# The same sources at another path, with the dates of a new checkout, give the same bytes.
mkdir "$work/source"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/source" -x --touch
again=$("$work/source/scripts/package" "$work/again" 2>"$work/package.log") ||
    { cat "$work/package.log"; fail "scripts/package from the copy"; }
if ! cmp -s "$package" "$again"; then
    dpkg-deb -x "$again" "$work/root-again"
    fail "two builds differ: $(diff -r -q "$work/root" "$work/root-again" || true)"
fi

answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --version)
[ "$answer" = "korvane $version" ] || fail "--version of the packaged binary: $answer"
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes; Depends: $depends"
