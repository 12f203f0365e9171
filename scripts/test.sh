#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit, 32-bit and sanitizer flavours
# and runs every test of each through CTest.
# LUMIDEX_JOBS: parallel jobs (default: the processors); LUMIDEX_FLAVOURS:
# the flavours (default "x64 x86 asan"); LUMIDEX_DISPLAYS: the private X
# servers for the suites that need one (default: half the jobs, 2 to 8).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${LUMIDEX_JOBS:-$(nproc 2>/dev/null || echo 4)}
"$here/scripts/install-deps.sh" --with-32bit

# The suites that need a real window run under private X servers, one suite
# per server at a time (CTest hands them out as the resource "display").
# Without Xvfb, or with LUMIDEX_DISPLAYS=0, they use $DISPLAY one at a time.
# They are a good part of the run's test time: half the jobs may be such
# suites.
displays=${LUMIDEX_DISPLAYS:-$(( jobs / 2 < 2 ? 2 : (jobs / 2 > 8 ? 8 : jobs / 2) ))}
work=$(mktemp -d)
xvfb_pids=()
cleanup() {
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
ids=()
if [ "$displays" -gt 0 ] && command -v Xvfb >/dev/null; then
  for n in $(seq 1 "$displays"); do
    # The server picks a free display number and writes it to the file.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display$n" >/dev/null 2>&1 &
    xvfb_pids+=($!)
  done
  for n in $(seq 1 "$displays"); do
    for _ in $(seq 1 100); do
      [ -s "$work/display$n" ] && break
      sleep 0.1
    done
    if [ -s "$work/display$n" ]; then
      ids+=("$(tr -d '[:space:]' <"$work/display$n")")
    fi
  done
fi
spec=()
if [ ${#ids[@]} -gt 0 ]; then
  entries=""
  for id in "${ids[@]}"; do
    entries+="${entries:+, }{\"id\": \"$id\", \"slots\": 1}"
  done
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [%s]}]}\n' "$entries" >"$work/displays.json"
  spec=(--resource-spec-file "$work/displays.json")
  # A suite's own display comes from CTest; this one serves anything else.
  export DISPLAY=":${ids[0]}"
  echo "== X servers for the display suites: ${ids[*]/#/:}"
elif [ -z "${DISPLAY:-}" ]; then
  echo "== no X server: the display suites will fail (install xvfb)" >&2
fi

status=0
for flavour in ${LUMIDEX_FLAVOURS:-x64 x86 asan}; do
  echo "== $flavour: build"
  "$here/scripts/build.sh" "$flavour"
  echo "== $flavour: test"
  if ! (cd "$here/build/$flavour" && ctest --output-on-failure -j "$jobs" "${spec[@]}"); then
    status=1
  fi
done
exit $status
