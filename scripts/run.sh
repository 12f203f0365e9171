#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit program and starts it.
# Without an instrument the program runs with its demo instruments.
# Only the program is built, with what it loads at run time (the target
# depends on the instrument stand-in and the plug-ins); the test programs
# are built by scripts/test.sh or scripts/build.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" x64 LUMIDEX
exec "$here/build/x64/bin/LUMIDEX" "$@"
