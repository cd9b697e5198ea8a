# shellcheck shell=bash
# Pieces the monitor's long-run scripts share: their set-up, simulators started and stopped, and what /proc
# tells about the monitor process. Source it after setting ROOT, SIM and MONITOR (the two programs), then
# call begin_monitor_run.

# shellcheck source=scripts/lib/services.sh
source "$ROOT/scripts/lib/services.sh"

sim_pids=()
monitor_pid=

stop_pid() {
    if [[ -n ${1:-} ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

stop_run() {
    local pid
    stop_pid "$monitor_pid"
    monitor_pid=
    for pid in "${sim_pids[@]}"; do
        stop_pid "$pid"
    done
    sim_pids=()
}

_monitor_run_cleanup() {
    local rc=$?
    stop_run
    vtr_services_stop
    exit "$rc"
}

# begin_monitor_run NAME: checks that both programs are built, starts a private sound server and stops
# everything this run started when the script ends, however it ends.
begin_monitor_run() {
    local program
    for program in "$SIM" "$MONITOR"; do
        [[ -x $program ]] || { echo "$1: $program is not built" >&2; exit 1; }
    done
    trap _monitor_run_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    vtr_services_init
    vtr_start_pulseaudio >/dev/null
    # Passwords come from the settings file in their old clear-text form; no keyring is ever reached.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$VTR_RUN_DIR/no-bus
    export QT_QPA_PLATFORM=offscreen
}

rss_kb() { sed -nE 's/^VmRSS:\s+([0-9]+) kB/\1/p' "/proc/$1/status"; }
# utime + stime in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
open_files() { find "/proc/$1/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
# Established TCP connections of a process: its socket inodes looked up in the kernel's TCP tables.
connections() {
    local inodes
    inodes=$(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
    awk -v list="$inodes" 'BEGIN { n = split(list, a, "\n"); for (i = 1; i <= n; i++) mine[a[i]] = 1 }
        FNR > 1 && $4 == "01" && ($10 in mine) { c++ } END { print c + 0 }' /proc/net/tcp /proc/net/tcp6
}

# start_simulator OUTPUT_FILE [vtrsim options...]: starts one simulator on a free port and prints the port.
start_simulator() {
    local out=$1 port=
    shift
    "$SIM" --port 0 --map-type M --quiet "$@" >"$out" 2>/dev/null &
    sim_pids+=("$!")
    for _ in $(seq 200); do
        port=$(sed -nE '1s/^listening on ([0-9]+)$/\1/p' "$out")
        [[ -n $port ]] && { echo "$port"; return 0; }
        sleep 0.1
    done
    echo "a simulator did not start" >&2
    return 1
}

# start_monitor CONFIG_HOME LOG SERVERS SECONDS: runs panopta with that settings folder and waits until it
# holds SERVERS established connections; false (with a message) when that takes longer than SECONDS.
# Its data (player store, server history) goes to a folder beside the settings: a run neither writes the
# user's own store nor measures a store that earlier or concurrent runs have filled.
start_monitor() {
    local deadline=$((SECONDS + $4))
    mkdir -p "$1/data" "$1/cache"
    XDG_CONFIG_HOME=$1 XDG_DATA_HOME=$1/data XDG_CACHE_HOME=$1/cache "$MONITOR" >"$2" 2>&1 &
    monitor_pid=$!
    while (($(connections "$monitor_pid") < $3)); do
        if ((SECONDS > deadline)); then
            echo "only $(connections "$monitor_pid") of $3 servers connected" >&2
            return 1
        fi
        sleep 0.5
    done
}

# write_saved_servers CONFIG_FILE PORT...: one saved server per port, with the simulators' demo account.
write_saved_servers() {
    local file=$1 i=0 port
    shift
    {
        echo "[servers]"
        echo "count=$#"
        for port in "$@"; do
            echo "${i}_name=Server $i"
            echo "${i}_ip=127.0.0.1"
            echo "${i}_port=$port"
            echo "${i}_username=demo"
            echo "${i}_password=demo"
            i=$((i + 1))
        done
    } >"$file"
}
