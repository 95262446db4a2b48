#!/usr/bin/env bash
# Sets up, builds and runs the tests under Wine; stops Wine and the virtual display at the end.
#   test.sh                 every test, on the fonts set-up installs
#   test.sh --other-fonts   installs the Chinese and Latin fonts a Chinese Linux desktop usually
#                           carries besides (they stay) and runs the test programs whose results
#                           hang on fonts again (font table, text layout, glyph outlines, font
#                           bar, lettering road tests), in Wine prefixes made after they came in
# The first pass's Wine sees only the fonts of the set-up's packages, whatever else the machine
# carries; the second pass's every font of the machine (VX_FONTS in scripts/winrun).
# Fails when the tests changed the folder the user runs (build/bin) or the fresh installation the
# tests copy (build/installation), naming the files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
selection=()
export VX_FONTS=setup
scripts/setup.sh
if [ "${1:-}" = --other-fonts ]; then
  scripts/setup.sh --other-fonts
  scripts/winrun --stop
  rm -rf build/wine
  selection=(-R '^(itempool|geomstore|panelkit|vexlor6_road)_tests$')
  export VX_FONTS=all
fi
scripts/build.sh
before=$(mktemp)
after=$(mktemp)
trap 'rm -f "$before" "$after"; scripts/winrun --stop' EXIT
scripts/printer.sh
rm -rf build/tests/results
rm -f build/tests/figures/*.txt

# One line a file: its checksum and its path under build/; folders, with a slash, count as zeros.
checksums() {
  (
    cd build
    find bin installation -type d | sed "s|^|$(printf '%064d' 0)  |; s|\$|/|"
    find bin installation -type f -print0 | xargs -0 sha256sum
  ) | sort -k2
}
# "changed", "added" or "removed" and the path, for each file that differs between two lists.
differences() {
  awk '{ sum = substr($0, 1, 64); path = substr($0, 67) }
       NR == FNR { before[path] = sum; next }
       !(path in before) { print "added build/" path; next }
       before[path] != sum { print "changed build/" path }
       { delete before[path] }
       END { for (path in before) print "removed build/" path }' "$1" "$2" | sort -k2
}
checksums >"$before"

scripts/winrun --start
status=0
ctest --preset mingw -j "$(nproc)" "${selection[@]}" || status=$?
scripts/test_summary.sh build/tests/results || status=1
# The benchmarks that run with the tests, for their figures only.
for figures in build/tests/figures/*.txt; do
  [ -f "$figures" ] || continue
  echo "Figures of $(basename "$figures" .txt):"
  cat "$figures"
done

checksums >"$after"
changes=$(differences "$before" "$after" | paste -sd ',' | sed 's/,/, /g')
if [ -n "$changes" ]; then
  echo "The tests changed what the user runs or the tests copy: $changes"
  status=1
fi
exit $status
