#!/usr/bin/env bash
# Memory and CPU of the monitor watching many streaming servers, measured on the real program.
#
#   bench/monitor/measure-rss-cpu.sh <build dir> [result file]
#
# For every count N it starts simulators streaming 24 moving players each (voice on), saves N servers
# pointing at them (spread over at most VTR_MEASURE_SIMS simulators; each saved entry is a connection and
# a stream of its own), starts panopta offscreen with voice into a private null sink, waits until all N
# are connected plus a settling time, and then samples for VTR_MEASURE_SECONDS:
#   rss_connected  VmRSS once connected (kB)      rss_end  VmRSS at the end (kB)
#   rss_max        highest VmRSS seen (kB)         cpu      CPU seconds per second of streaming (1.0 = a core)
#   rss_series     VmRSS once a minute (kB), to tell growth from a plateau
# One JSON object per count goes to the result file (default: stdout only), and a table to stderr.
#
# Environment:
#   VTR_MEASURE_COUNTS    saved server counts (default "0 1 20 100"; 0 gives the program's own baseline)
#   VTR_MEASURE_SECONDS   sampling window after connecting (default 600)
#   VTR_MEASURE_SETTLE    seconds between "all connected" and the first sample (default 15)
#   VTR_MEASURE_SIMS      simulators at most (default 10)
#   VTR_MEASURE_PLAYERS   players per simulator (default 24)
#   VTR_MEASURE_VOICE     on (default): players talk now and then; off: every server is idle of voice
#   VTR_MEASURE_CHAT      lines the merged chat keeps (default: the monitor's own default, 5000)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${1:?build directory}" && pwd)
RESULT=${2:-}
SIM=$BUILD_DIR/tools/vtrsim/vtrsim
MONITOR=$BUILD_DIR/panopta/panopta
COUNTS=${VTR_MEASURE_COUNTS:-0 1 20 100}
SECONDS_WINDOW=${VTR_MEASURE_SECONDS:-600}
SETTLE=${VTR_MEASURE_SETTLE:-15}
MAX_SIMS=${VTR_MEASURE_SIMS:-10}
PLAYERS=${VTR_MEASURE_PLAYERS:-24}
VOICE=${VTR_MEASURE_VOICE:-on}
CHAT_LINES=${VTR_MEASURE_CHAT:-}
CLK_TCK=$(getconf CLK_TCK)

# shellcheck source=bench/monitor/lib/monitorrun.sh
source "$ROOT/bench/monitor/lib/monitorrun.sh"
begin_monitor_run measure

measure() {
    local n=$1 sims ports=() i config rss0 rss_max rss c0 c1 t0 t1 cpu deadline series next_minute
    config=$VTR_RUN_DIR/config-$n
    mkdir -p "$config/Vantor"
    sims=$((n < MAX_SIMS ? n : MAX_SIMS))
    for ((i = 0; i < sims; i++)); do
        start_simulator "$VTR_RUN_DIR/sim-$n-$i.out" --players "$PLAYERS" --voice "$VOICE" >"$VTR_RUN_DIR/port"
        ports+=("$(<"$VTR_RUN_DIR/port")")
    done
    local saved=()
    for ((i = 0; i < n; i++)); do
        saved+=("${ports[i % sims]}")
    done
    write_saved_servers "$config/Vantor/Zodizi Rovav.conf" "${saved[@]}"
    if [[ -n $CHAT_LINES ]]; then
        printf '[settings]\nchatLineLimit=%d\n' "$CHAT_LINES" >"$config/Vantor/Panopta.conf"
    fi

    start_monitor "$config" "$VTR_RUN_DIR/monitor-$n.log" "$n" 90 || return 1
    sleep "$SETTLE"

    rss0=$(rss_kb "$monitor_pid")
    rss_max=$rss0
    c0=$(cpu_ticks "$monitor_pid")
    t0=$(date +%s.%N)
    deadline=$((SECONDS + SECONDS_WINDOW))
    series=$rss0
    next_minute=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        sleep 5
        rss=$(rss_kb "$monitor_pid")
        ((rss > rss_max)) && rss_max=$rss
        if ((SECONDS >= next_minute)); then
            series+=", $rss"
            next_minute=$((next_minute + 60))
        fi
    done
    c1=$(cpu_ticks "$monitor_pid")
    t1=$(date +%s.%N)
    rss=$(rss_kb "$monitor_pid")
    local connected
    connected=$(connections "$monitor_pid")
    cpu=$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v hz="$CLK_TCK" \
        'BEGIN { printf "%.4f", (b - a) / hz / (e - s) }')
    stop_run

    printf '%6d %9d %9d %9d %8s %10d\n' "$n" "$rss0" "$rss" "$rss_max" "$cpu" "$connected" >&2
    local json
    json=$(printf '{"servers": %d, "players_per_server": %d, "voice": "%s", "chat_lines": "%s", "window_s": %d, "rss_connected_kb": %d, "rss_end_kb": %d, "rss_max_kb": %d, "rss_series_kb": [%s], "cpu_per_s": %s, "connected_at_end": %d}' \
        "$n" "$PLAYERS" "$VOICE" "${CHAT_LINES:-default}" "$SECONDS_WINDOW" "$rss0" "$rss" "$rss_max" "$series" "$cpu" "$connected")
    echo "$json"
    [[ -n $RESULT ]] && echo "$json" >>"$RESULT"
    return 0
}

printf '%6s %9s %9s %9s %8s %10s\n' servers rss_conn rss_end rss_max cpu connected >&2
for n in $COUNTS; do
    measure "$n"
done
