#!/usr/bin/env bash
# The runner's first call, with no display of its own running and its output going to files,
# ends with its program: it returns the program's exit code and shows every line the program
# wrote, on its output and its error output.
#   winrun_test.sh LINESANDEXIT   (the build's testkit program of that name)
set -u
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${VX_BUILD_DIR:-$repo/build}
program=$1
lines=2000
code=7
# A runner of its own: its own folder, prefix and display, and no display from the caller.
state=$(mktemp -d)
trap 'VX_BUILD_DIR=$state "$repo/scripts/winrun" --stop; rm -rf "$state"' EXIT
mkdir -p "$state/wine" "$build/wine"
# Booting a prefix takes many seconds; the build's template, a prefix just booted, is taken as
# this runner's prefix in a fraction of one. The build's lock keeps the template whole while it
# is copied, and keeps this runner from choosing the same free display number as a runner of
# the build starting at the same time.
exec 9>"$build/wine/lock"
flock 9
if [ -f "$build/wine/template/.vx-ready" ]; then
  cp -a "$build/wine/template" "$state/wine/prefix"
fi
# A run that never ends fails here instead of holding up the tests.
env -u DISPLAY VX_BUILD_DIR="$state" timeout 300 "$repo/scripts/winrun" "$program" "$lines" "$code" \
  >"$state/out" 2>"$state/err" 9>&-
status=$?
flock -u 9
exec 9>&-

failed=0
if [ "$status" -ne "$code" ]; then
  echo "the runner returned $status, the program's exit code is $code"
  failed=1
fi
for i in $(seq "$lines"); do echo "line $i of $lines"; done >"$state/expected"
if ! tr -d '\r' <"$state/out" | cmp -s "$state/expected" -; then
  echo "the program's output was not shown whole: $(tr -d '\r' <"$state/out" | wc -l) of $lines lines"
  failed=1
fi
if ! tr -d '\r' <"$state/err" | grep -qx "no error"; then
  echo "the program's error output was not shown: $(head -c 300 "$state/err")"
  failed=1
fi
exit $failed
