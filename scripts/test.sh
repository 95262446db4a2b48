#!/usr/bin/env bash
# Sets up, builds and runs every test under Wine; stops Wine and the virtual display at the end.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/build.sh
trap 'scripts/winrun --stop' EXIT
scripts/printer.sh
rm -rf build/tests/results
scripts/winrun --start
status=0
ctest --preset mingw -j "$(nproc)" || status=$?
scripts/test_summary.sh build/tests/results || status=1
exit $status
