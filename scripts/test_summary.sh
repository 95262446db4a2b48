#!/usr/bin/env bash
# Adds up the GoogleTest result files into one closing line: "Tests: N passed, N failed, N skipped".
set -euo pipefail
folder=${1:-build/tests/results}
shopt -s nullglob
files=("$folder"/*.xml)
if [ ${#files[@]} -eq 0 ]; then
  echo "no test results found in $folder" >&2
  exit 1
fi
attr() { sed -n "s/.*<testsuites[^>]* $1=\"\([0-9]*\)\".*/\1/p" "$2" | head -n 1; }
total=0 failed=0 skipped=0
for f in "${files[@]}"; do
  total=$((total + $(attr tests "$f")))
  failed=$((failed + $(attr failures "$f") + $(attr errors "$f")))
  skipped=$((skipped + $(attr disabled "$f") + $(grep -c 'result="skipped"' "$f" || true)))
done
echo "Tests: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
