#!/usr/bin/env bash
# Draws the program's pictures (every tool bar's buttons, the icons, the welcome picture) from
# their shape lists in vexlor6/art into the files that outputs.txt there names (committed). Run it
# again after changing a shape list; it builds its maker and runs it under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
[ -f build/CMakeCache.txt ] || cmake --preset mingw >/dev/null
cmake --build --preset mingw --target make_pictures >/dev/null
export VX_WINEPATH=$PWD/build/bin
scripts/winrun build/tools/make_pictures.exe "Z:$PWD"
