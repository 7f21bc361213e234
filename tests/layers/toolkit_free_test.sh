#!/usr/bin/env bash
# The window, the sheet, the base and the platform core name no toolkit: no include of Qt, of
# the Windows API or of a platform implementation's folder. (Their libraries cannot see those
# headers anyway; this says which file broke the rule, before a compiler's error does.)
# Usage: toolkit_free_test.sh SOURCE_DIR
set -euo pipefail
cd "$1/src"
pattern='^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[a-z]*/|Qt[A-Za-z]*/|windows\.h|winuser\.h|commctrl\.h|platform/(qt|win32)/)'
if offending=$(grep -nE "$pattern" -r window sheet base platform/core); then
    echo "FAIL: a toolkit-free file includes a toolkit or platform header:" >&2
    echo "$offending" >&2
    exit 1
fi
echo "toolkit-free: window, sheet, base and platform/core include no toolkit"
