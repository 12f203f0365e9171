#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit, 32-bit and sanitizer flavours
# and runs every test of each through CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${LUMIDEX_JOBS:-$(nproc 2>/dev/null || echo 4)}
"$here/scripts/install-deps.sh" --with-32bit

# Tests that need a real window run under a private X server.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      sleep 1
      break
    fi
  done
fi

status=0
for flavour in ${LUMIDEX_FLAVOURS:-x64 x86 asan}; do
  echo "== $flavour: build"
  "$here/scripts/build.sh" "$flavour"
  echo "== $flavour: test"
  if ! (cd "$here/build/$flavour" && ctest --output-on-failure -j "$jobs"); then
    status=1
  fi
done
exit $status
