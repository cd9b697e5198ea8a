#!/usr/bin/env bash
# Where the monitor's heap goes, watching many streaming servers: panopta runs under heaptrack.
#
#   bench/monitor/heap-profile.sh <build dir> [servers] [seconds] [output dir]
#
# Starts simulators streaming 24 moving players each (voice on unless VTR_MEASURE_VOICE=off), saves that
# many servers pointing at them (spread over at most 10 simulators), runs panopta offscreen under heaptrack
# for that many seconds (default 100 servers, 180 s), then stops it. What is still allocated at the end,
# by place, goes to <output dir>/live.txt (default: a folder of the run, printed at the end); the heaptrack
# file beside it opens in heaptrack_gui or heaptrack_print for more.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${1:?build directory}" && pwd)
COUNT=${2:-100}
WINDOW=${3:-180}
OUT=${4:-}
SIM=$BUILD_DIR/tools/vtrsim/vtrsim
MONITOR=$BUILD_DIR/panopta/panopta
VOICE=${VTR_MEASURE_VOICE:-on}
command -v heaptrack >/dev/null || { echo "heaptrack is not installed (scripts/install-deps.sh bench)" >&2; exit 1; }

# shellcheck source=bench/monitor/lib/monitorrun.sh
source "$ROOT/bench/monitor/lib/monitorrun.sh"
begin_monitor_run heap-profile
[[ -n $OUT ]] || OUT=$(mktemp -d -t vtr-heap.XXXXXX)
mkdir -p "$OUT"

config=$VTR_RUN_DIR/config
mkdir -p "$config/Vantor"
sims=$((COUNT < 10 ? COUNT : 10))
ports=()
for ((i = 0; i < sims; i++)); do
    start_simulator "$VTR_RUN_DIR/sim-$i.out" --players 24 --voice "$VOICE" >"$VTR_RUN_DIR/port"
    ports+=("$(<"$VTR_RUN_DIR/port")")
done
saved=()
for ((i = 0; i < COUNT; i++)); do
    saved+=("${ports[i % sims]}")
done
write_saved_servers "$config/Vantor/Zodizi Rovav.conf" "${saved[@]}"

mkdir -p "$config/data" "$config/cache"
XDG_CONFIG_HOME=$config XDG_DATA_HOME=$config/data XDG_CACHE_HOME=$config/cache \
    heaptrack -o "$OUT/panopta" "$MONITOR" >"$OUT/monitor.log" 2>&1 &
tracer=$!
sleep "$WINDOW"
# The monitor is a child of heaptrack's script; it ends on SIGTERM and heaptrack then writes its file.
for child in $(pgrep -P "$tracer" || true); do
    [[ $(readlink "/proc/$child/exe" 2>/dev/null) == "$MONITOR" ]] && kill -TERM "$child"
done
wait "$tracer" || true
trace=
for file in "$OUT"/panopta*.zst "$OUT"/panopta*.gz; do
    [[ -f $file ]] && trace=$file && break
done
[[ -n $trace ]] || { echo "heaptrack wrote no file (see $OUT/monitor.log)" >&2; exit 1; }
heaptrack_print -f "$trace" --print-leaks=1 --print-peaks=0 --print-allocators=0 --print-temporary=0 \
    -n 40 -s 12 >"$OUT/live.txt" 2>&1
grep -E '^[0-9.]+[KMG]? leaked over [0-9]+ calls from$' -A1 "$OUT/live.txt" | grep -v '^--$' | paste - - | head -25
echo "heap profile: $OUT/live.txt ($trace)"
