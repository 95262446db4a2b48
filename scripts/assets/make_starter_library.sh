#!/usr/bin/env bash
# Makes the starter libraries from vexlor6/starter/drawings.txt into vexlor6/starter/files
# (committed). Run it again only to change a drawing; it builds its maker and runs it under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
[ -f build/CMakeCache.txt ] || cmake --preset mingw >/dev/null
cmake --build --preset mingw --target make_starter_library >/dev/null
out=vexlor6/starter/files
rm -rf "$out"
mkdir -p "$out"
export VX_WINEPATH=$PWD/build/bin
scripts/winrun build/tools/make_starter_library.exe "Z:$PWD/vexlor6/starter/drawings.txt" "Z:$PWD/$out"
ls -R "$out"
