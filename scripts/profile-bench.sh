#!/usr/bin/env bash
# Profiles one benchmark with perf: records where its threads spend their
# time (call graphs, every thread) and writes the reports by thread and by
# symbol.
# Usage: scripts/profile-bench.sh [options] BENCH [bench arguments...]
#   --flavour x64|x86   the build whose bench runs (default x64)
#   --out DIR           where the recording and the reports go (default
#                       build/<flavour>/profile/BENCH)
#   --freq HZ           samples a second and thread (default 999)
#   --window SYMBOL[:N] report only the N-th stretch of time (default 1) in
#                       which SYMBOL is on some thread's stack, all threads
#                       of that time: one phase of a bench that has several
#                       (stretches are apart by more than 100 ms without it)
#   --again             no new recording: the reports of DIR's perf.data again
#                       (another --window, say)
#   e.g. scripts/profile-bench.sh --window PAPageBody::Read bench_pa_page /tmp 20000000
# BENCH is a benchmark's name (build/<flavour>/bench/BENCH, built first when
# missing). DIR gets perf.data, bench.txt (the bench's own figures),
# threads.txt (the share of each thread), report.txt (self time by thread
# and symbol) and callers.txt (call graphs, the time below each symbol).
# Installs Debian's linux-perf when perf is missing; works as root or as a
# user with sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
flavour=x64
out=""
freq=999
window=""
again=0
while [ $# -gt 0 ]; do
  case "$1" in
    --flavour) flavour=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --freq) freq=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --again) again=1; shift ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ]; then
  echo "usage: $0 [--flavour x64|x86] [--out DIR] [--freq HZ] [--window SYMBOL[:N]] [--again] BENCH [bench arguments...]" >&2
  exit 2
fi
bench=$1
shift

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if ! command -v perf >/dev/null 2>&1 || ! perf --version >/dev/null 2>&1; then
  echo "Installing: linux-perf"
  apt=(apt-get -o DPkg::Lock::Timeout=300)
  $SUDO "${apt[@]}" update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends linux-perf
fi

binary="$here/build/$flavour/bench/$bench"
if [ ! -x "$binary" ]; then
  "$here/scripts/build.sh" "$flavour" "$bench"
fi
out=${out:-"$here/build/$flavour/profile/$bench"}
mkdir -p "$out"

# A kernel that keeps events from users other than root says so; let it
# count ours when sudo may.
paranoid=$(cat /proc/sys/kernel/perf_event_paranoid 2>/dev/null || echo 0)
if [ "$(id -u)" -ne 0 ] && [ "$paranoid" -gt 1 ]; then
  echo "perf_event_paranoid is $paranoid: trying sudo sysctl kernel.perf_event_paranoid=1" >&2
  $SUDO sysctl -q kernel.perf_event_paranoid=1 || true
fi

data="$out/perf.data"
# The build has no frame pointers: call graphs come from the stack copies.
[ "$again" -eq 1 ] || perf record -o "$data" -F "$freq" --call-graph dwarf,8192 -- "$binary" "$@" | tee "$out/bench.txt"

range=()
if [ -n "$window" ]; then
  symbol=$window
  nth=1
  if [[ $window =~ ^(.*[^:]):([0-9]+)$ ]]; then
    symbol=${BASH_REMATCH[1]}
    nth=${BASH_REMATCH[2]}
  fi
  # Sample headers are "tid time:", the frames below them "ip symbol"; awk
  # stops reading after the stretch (perf script then ends on a closed pipe).
  span=$(perf script -i "$data" -F tid,time,ip,sym 2>/dev/null | awk -v s="$symbol" -v n="$nth" '
    /^ *[0-9]+ +[0-9]+\.[0-9]+:/ { t = $2; sub(":", "", t); seen = 0; next }
    !seen && index($0, s) {
      seen = 1
      if (first == "" || t - last > 0.1) { k++; if (k == n) first = t; else if (k > n) exit }
      if (k == n) last = t
    }
    END { if (first != "") printf "%s,%s", first, last }' || true)
  if [ -z "$span" ]; then
    echo "no stretch $nth with $symbol on a stack" >&2
    exit 1
  fi
  echo "window: $symbol, stretch $nth, $span (perf time, s)"
  range=(--time "$span")
fi

report=(perf report -i "$data" --stdio "${range[@]}")
"${report[@]}" --no-children --sort pid -g none 2>/dev/null >"$out/threads.txt"
"${report[@]}" --no-children --sort pid,dso,symbol -g none --percent-limit 0.3 2>/dev/null >"$out/report.txt"
"${report[@]}" --children --sort symbol --percent-limit 2 -G 2>/dev/null >"$out/callers.txt"
echo "profile: $out/threads.txt, $out/report.txt, $out/callers.txt"
grep -v '^#' "$out/threads.txt" | grep -v '^$' | head -12
grep -v '^#' "$out/report.txt" | grep -v '^$' | head -40
