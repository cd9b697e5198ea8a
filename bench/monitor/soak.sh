#!/usr/bin/env bash
# Long run of the monitor: does it stay flat and keep reconnecting? Run by hand; not part of the tests.
#
#   bench/monitor/soak.sh <build dir> [result file]
#
# Starts VTR_SOAK_SERVERS simulators (players, chat, voice), each closing its console link a few minutes
# after every login (each simulator its own interval between VTR_SOAK_DROP_MIN and VTR_SOAK_DROP_MAX
# seconds), saves one server per simulator and runs panopta offscreen with voice into a private null sink for
# VTR_SOAK_MINUTES. Every 10 s it samples the monitor's RSS, open files and established connections. Then:
#   rss      at minute VTR_SOAK_BASELINE (the base), at the end and the highest after the base, growth in %
#   files    open files at the base, at the end and the highest after the base
#   logins   per simulator, from its record of what the monitor sent; every drop must be followed by a new
#            login within the monitor's retry wait plus slack, up to the end of the run
# and prints a verdict: RSS growth under 5 % after the base, open files flat (at most VTR_SOAK_FILE_SLACK
# more than at the base), every server reconnected after every drop. One JSON object goes to the result
# file (default: stdout only). Exit status 0 when the verdict is good, 1 otherwise.
#
# Environment: VTR_SOAK_SERVERS (50), VTR_SOAK_MINUTES (30), VTR_SOAK_BASELINE (5), VTR_SOAK_PLAYERS (16),
# VTR_SOAK_DROP_MIN (120), VTR_SOAK_DROP_MAX (300), VTR_SOAK_FILE_SLACK (4), VTR_SOAK_RETRY_SLACK (20 s on
# top of each drop interval before a missing login counts as a failed reconnect).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${1:?build directory}" && pwd)
RESULT=${2:-}
SIM=$BUILD_DIR/tools/vtrsim/vtrsim
MONITOR=$BUILD_DIR/panopta/panopta
SERVERS=${VTR_SOAK_SERVERS:-50}
MINUTES=${VTR_SOAK_MINUTES:-30}
BASELINE=${VTR_SOAK_BASELINE:-5}
PLAYERS=${VTR_SOAK_PLAYERS:-16}
DROP_MIN=${VTR_SOAK_DROP_MIN:-120}
DROP_MAX=${VTR_SOAK_DROP_MAX:-300}
FILE_SLACK=${VTR_SOAK_FILE_SLACK:-4}
RETRY_SLACK=${VTR_SOAK_RETRY_SLACK:-20}

# shellcheck source=bench/monitor/lib/monitorrun.sh
source "$ROOT/bench/monitor/lib/monitorrun.sh"
begin_monitor_run soak

config=$VTR_RUN_DIR/config
mkdir -p "$config/Vantor"
ports=()
drops=()
sim_starts=()
for ((i = 0; i < SERVERS; i++)); do
    sim_starts+=("$(date +%s)")
    drop=$((DROP_MIN + (i * 37) % (DROP_MAX - DROP_MIN + 1)))
    drops+=("$drop")
    start_simulator "$VTR_RUN_DIR/sim-$i.out" --players "$PLAYERS" --voice on --seed $((i + 1)) \
        --hostname "Soak $i" --drop-after "$drop" --record "$VTR_RUN_DIR/sim-$i.jsonl" >"$VTR_RUN_DIR/port"
    ports+=("$(<"$VTR_RUN_DIR/port")")
done
write_saved_servers "$config/Vantor/Zodizi Rovav.conf" "${ports[@]}"

start=$(date +%s)
start_monitor "$config" "$VTR_RUN_DIR/monitor.log" "$SERVERS" 120 || exit 1
echo "soak: $SERVERS servers connected after $(($(date +%s) - start)) s; running $MINUTES min" >&2

rss_series=()
file_series=()
conn_min=$SERVERS
end=$((start + MINUTES * 60))
next_minute=$((start + 60))
base_rss=
base_files=
max_rss=0
max_files=0
while (($(date +%s) < end)); do
    sleep 10
    kill -0 "$monitor_pid" 2>/dev/null || { echo "soak: the monitor died" >&2; exit 1; }
    now=$(date +%s)
    rss=$(rss_kb "$monitor_pid")
    files=$(open_files "$monitor_pid")
    conns=$(connections "$monitor_pid")
    ((conns < conn_min)) && conn_min=$conns
    if [[ -n $base_rss ]]; then
        ((rss > max_rss)) && max_rss=$rss
        ((files > max_files)) && max_files=$files
    elif ((now >= start + BASELINE * 60)); then
        base_rss=$rss
        base_files=$files
        max_rss=$rss
        max_files=$files
    fi
    if ((now >= next_minute)); then
        rss_series+=("$rss")
        file_series+=("$files")
        printf 'soak: minute %2d  rss %6d kB  open files %4d  connected %3d\n' \
            $(((now - start) / 60)) "$rss" "$files" "$conns" >&2
        next_minute=$((next_minute + 60))
    fi
done
end_rss=$(rss_kb "$monitor_pid")
end_files=$(open_files "$monitor_pid")
end_conns=$(connections "$monitor_pid")
cpu_s=$(awk -v t="$(cpu_ticks "$monitor_pid")" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }')
stopped=$(date +%s)
stop_run

# Logins per simulator and the longest wait for one: before the first, between two, and from the last to
# the end of the run. A wait longer than the drop interval plus the retry slack is a missed reconnect.
logins_total=0
missed=0
worst=
for ((i = 0; i < SERVERS; i++)); do
    read -r logins longest < <(awk -v end=$((stopped - sim_starts[i])) '
        /"name": *"login"/ { match($0, /"time": *[0-9.]+/); t = substr($0, RSTART, RLENGTH); sub(/.*: */, "", t)
                             if (n++ == 0) first = t; else if (t - last > gap) gap = t - last; last = t }
        END { if (n == 0) { print 0, end } else { if (end - last > gap) gap = end - last; print n, gap } }' \
        "$VTR_RUN_DIR/sim-$i.jsonl")
    logins_total=$((logins_total + logins))
    if awk -v g="$longest" -v d="${drops[i]}" -v s="$RETRY_SLACK" 'BEGIN { exit !(g > d + s) }'; then
        missed=$((missed + 1))
        worst+=" server $i (drop every ${drops[i]} s, longest wait ${longest} s)"
    fi
done

growth=$(awk -v a="$base_rss" -v b="$max_rss" 'BEGIN { printf "%.2f", (b - a) * 100 / a }')
verdict=good
awk -v g="$growth" 'BEGIN { exit !(g < 5) }' || verdict=bad
((max_files <= base_files + FILE_SLACK)) || verdict=bad
((missed == 0)) || verdict=bad

{
    echo "soak: $SERVERS servers, $PLAYERS players each, $MINUTES min, drops every $DROP_MIN-$DROP_MAX s"
    echo "soak: rss   base (minute $BASELINE) $base_rss kB, end $end_rss kB, highest after base $max_rss kB, growth $growth %"
    echo "soak: files base $base_files, end $end_files, highest after base $max_files"
    echo "soak: connections at the end $end_conns, fewest seen $conn_min; logins $logins_total; missed reconnects $missed${worst:+:$worst}"
    echo "soak: monitor CPU ${cpu_s} s; verdict $verdict"
} >&2

json=$(printf '{"servers": %d, "players": %d, "minutes": %d, "rss_base_kb": %d, "rss_end_kb": %d, "rss_max_after_base_kb": %d, "rss_growth_pct": %s, "rss_series_kb": [%s], "files_base": %d, "files_end": %d, "files_max_after_base": %d, "files_series": [%s], "connections_end": %d, "connections_min": %d, "logins": %d, "missed_reconnects": %d, "cpu_s": %s, "verdict": "%s"}' \
    "$SERVERS" "$PLAYERS" "$MINUTES" "$base_rss" "$end_rss" "$max_rss" "$growth" "$(IFS=,; echo "${rss_series[*]}")" \
    "$base_files" "$end_files" "$max_files" "$(IFS=,; echo "${file_series[*]}")" "$end_conns" "$conn_min" \
    "$logins_total" "$missed" "$cpu_s" "$verdict")
echo "$json"
[[ -n $RESULT ]] && echo "$json" >>"$RESULT"
[[ $verdict == good ]]
