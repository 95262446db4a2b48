#!/usr/bin/env bash
# Makes the files a new installation comes with from the readable sources in vexlor6/install
# into vexlor6/install/files (committed). Run it again after a source changed; it builds its
# maker and runs it under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
[ -f build/CMakeCache.txt ] || cmake --preset mingw >/dev/null
cmake --build --preset mingw --target make_installation >/dev/null
out=vexlor6/install/files
rm -rf "$out"
mkdir -p "$out"
export VX_WINEPATH=$PWD/build/bin
scripts/winrun build/tools/make_installation.exe "Z:$PWD/vexlor6/install" "Z:$PWD/$out"
ls "$out"
