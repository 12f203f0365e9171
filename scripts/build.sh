#!/usr/bin/env bash
# Configures and builds one flavour of the project.
# Usage: scripts/build.sh [x64|x86|asan] [target...]   (default x64, everything)
# Build folders: build/x64, build/x86 (32-bit), build/asan (64-bit with sanitizers).
# Targets limit the build to them and what they need, e.g. LUMIDEX alone.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-x64}
shift || true
targets=("$@")
jobs=${LUMIDEX_JOBS:-$(nproc 2>/dev/null || echo 4)}

args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$flavour" in
  x64)  ;;
  x86)  args+=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-i386.cmake") ;;
  asan) args+=(-DLUMIDEX_SANITIZE=ON -DLUMIDEX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "unknown flavour: $flavour (x64, x86 or asan)" >&2; exit 2 ;;
esac

dir="$here/build/$flavour"
cmake -S "$here" -B "$dir" "${args[@]}" >/dev/null
# Sources are globbed, so a new header with Q_OBJECT can join a target that was
# built before. Ninja's moc step does not see that (its dependency on the
# target's autogen info is order-only), so force it where the info changed.
find "$dir" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' -print0 2>/dev/null |
  while IFS= read -r -d '' info; do
    name=$(basename "$(dirname "$info")" .dir)
    stamp="$(dirname "$(dirname "$(dirname "$info")")")/$name/timestamp"
    if [ -e "$stamp" ] && [ "$info" -nt "$stamp" ]; then
      rm -f "$stamp"
    fi
  done
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$jobs"
fi
