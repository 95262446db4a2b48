#!/usr/bin/env bash
# Gives Wine a printer: Wine takes its printers from CUPS, so this starts the CUPS scheduler
# when it is not running and adds the PDF queue as the default. The tests print through
# it into files with Wine's PostScript driver. Safe to run again; needs root (or sudo).
set -euo pipefail
export LC_ALL=C

# This machine's own scheduler, through its local socket: with no scheduler of its own, the
# CUPS tools fall back to localhost:631, where another system's scheduler on the same network
# (a container's, a chroot's left running) would answer with its queues and its paper.
export CUPS_SERVER=/run/cups/cups.sock

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# lpstat answers 0 either way; only its text tells.
scheduler_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }

if ! scheduler_running; then
  $sudo cupsd
  for _ in $(seq 100); do
    scheduler_running && break
    sleep 0.05
  done
fi
if ! lpstat -v PDF >/dev/null 2>&1; then
  $sudo lpadmin -p PDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
fi
[ "$(lpstat -d 2>/dev/null)" = "system default destination: PDF" ] || $sudo lpadmin -d PDF
