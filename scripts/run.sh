#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit program and starts it.
# Without an instrument the program runs with its demo instruments.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" x64
exec "$here/build/x64/bin/LUMIDEX" "$@"
