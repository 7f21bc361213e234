#!/usr/bin/env bash
# A package built on another release, installed here as a user installs it and used: apt
# installs it with this release's libraries, the installed program passes the end-to-end test,
# the accessibility test and the hostile AT-SPI client, and apt removes it again. Needs root.
# Usage: installed_package_test.sh PACKAGE.deb XPROBE QT_FAULTS_TEST
set -euo pipefail
package=$(realpath "$1") xprobe=$(realpath "$2") qt_faults_test=$(realpath "$3")
here=$(cd "$(dirname "$0")/../e2e" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-query -W -f='${Status}' korvane 2>/dev/null | grep -q 'install ok installed' &&
    fail "korvane is installed already"
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korvane >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >/dev/null ||
    fail "apt cannot install $(basename "$package")"
echo "installed $(dpkg-query -W -f='${Package} ${Version}' korvane) on Debian $(cat /etc/debian_version)"

# The Qt the package was built with, from the lowest version of Qt's core library it accepts.
KORVANE_BUILT_WITH_QT=$(dpkg-deb --field "$package" Depends |
    grep -o 'libqt6core6[a-z0-9]* (>= [0-9]*\.[0-9]*' | grep -o '[0-9]*\.[0-9]*$') ||
    fail "no Qt version in the package's dependencies"
export KORVANE_BUILT_WITH_QT
echo "built with Qt $KORVANE_BUILT_WITH_QT"

bash "$here/e2e_test.sh" /usr/bin/korvane "$xprobe"
bash "$here/accessibility_test.sh" /usr/bin/korvane "$qt_faults_test"
bash "$here/hostile_client_test.sh" /usr/bin/korvane 1000

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korvane >/dev/null || fail "apt cannot remove it"
[ ! -e /usr/bin/korvane ] || fail "/usr/bin/korvane is left after removal"
trap - EXIT
echo "installed, used and removed"
