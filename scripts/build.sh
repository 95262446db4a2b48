#!/usr/bin/env bash
# Configures (once, and again when the presets change) and builds everything with the mingw preset.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[ build/CMakeCache.txt -nt CMakePresets.json ] || cmake --preset mingw >/dev/null
cmake --build --preset mingw
