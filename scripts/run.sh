#!/usr/bin/env bash
# Sets up, builds and starts the main program (on $DISPLAY, or on a virtual display when none is set).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/build.sh
trap 'scripts/winrun --stop' EXIT
# The program lists every font of the machine, as it would on the user's own.
VX_FONTS=all scripts/winrun build/bin/Vexlor6.exe "$@"
