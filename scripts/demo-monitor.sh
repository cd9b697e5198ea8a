#!/usr/bin/env bash
# Builds the monitor and runs it against several simulated servers at once.
#
#   scripts/demo-monitor.sh        (also: scripts/demo.sh --monitor)
#
# Four simulators with different games and player counts, plus one saved server that is not there, so the
# server table shows its colours and a light red row walking through its reconnect cycle, while players
# talk and chat on several servers at once. The monitor runs with a settings location, a D-Bus session and
# a Secret Service of its own: your own saved servers and keyring are never touched.
#
# Environment:
#   VTR_BUILD_DIR        build directory (default: build-demo/ in the repository; built without tests)
#   VTR_SKIP_DEPS=1      do not check the Debian packages
#   VTR_JOBS             parallel build jobs (default: all cores)
#   VTR_DEMO_XVFB=1      without a display, run the monitor on a virtual X server (nothing is visible)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

JOBS=${VTR_JOBS:-$(nproc)}
DEMO_USER=demo
DEMO_PASSWORD=demo

# name | game | players | group (the simulator's limit is at least 32, so 32 players fill a server)
SERVERS=(
    "Demo TF2 busy|tf|24|EU"
    "Demo arena small|arena|6|EU"
    "Demo frontline full|frontline|32|US"
    "Demo TF2 empty|tf|0|US"
)
OFFLINE_NAME="Demo offline"

# The private services take over XDG_RUNTIME_DIR; the desktop's own (display, sound) lives here.
USER_RUNTIME_DIR=${XDG_RUNTIME_DIR:-}

# shellcheck source=scripts/lib/services.sh
source "$ROOT/scripts/lib/services.sh"

# shellcheck source=scripts/lib/demo.sh
source "$ROOT/scripts/lib/demo.sh"
BUILD_DIR=$DEMO_BUILD_DIR
SIM=$BUILD_DIR/tools/vtrsim/vtrsim
MONITOR=$BUILD_DIR/panopta/panopta

sim_pids=()
monitor_pid=
cleanup() {
    local rc=$? pid
    stop_child "$monitor_pid"
    stop_child "$xvfb_pid"
    for pid in "${sim_pids[@]}"; do
        stop_child "$pid"
    done
    vtr_services_stop
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

section "Dependencies"
# The monitor's passwords always go to a Secret Service of the demo's own.
demo_install run build keyring

use_xvfb=0
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    if [[ ${VTR_DEMO_XVFB:-0} == 1 ]]; then
        demo_install virtual-display
        use_xvfb=1
    else
        cat >&2 <<EOF
demo-monitor: there is no display (DISPLAY and WAYLAND_DISPLAY are empty), and the monitor is a desktop
program. Run it from a terminal of a desktop session, or set VTR_DEMO_XVFB=1 to run it on a virtual X
server (it runs, but nothing is visible).
EOF
        exit 1
    fi
fi

demo_build vtrsim panopta
for program in "$SIM" "$MONITOR"; do
    if [[ ! -x $program ]]; then
        echo "demo-monitor: $program was not built" >&2
        exit 1
    fi
done

vtr_services_init
export XDG_CONFIG_HOME=$VTR_RUN_DIR/config
mkdir -p "$XDG_CONFIG_HOME/Vantor"

if ((use_xvfb)); then
    section "Virtual X server"
    start_virtual_display
    echo "the monitor runs on $DISPLAY; nothing is visible"
fi

section "Session bus and Secret Service"
# The monitor keeps passwords in the Secret Service. A private one, or none at all: never the desktop's.
if vtr_start_dbus && vtr_start_keyring; then
    echo "passwords go to a private keyring"
else
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$VTR_RUN_DIR/no-bus
    echo "no private keyring: the demo passwords stay in the demo's settings file"
fi

demo_sound

# Starts one simulator; prints its port once its start-up lines are there.
start_simulator() {
    local game=$1 players=$2 name=$3 out=$4 port=
    local args=(--port 0 --user "$DEMO_USER" --password "$DEMO_PASSWORD" --map-type M --game "$game"
        --players "$players" --quiet)
    args+=(--hostname "$name")
    "$SIM" "${args[@]}" >"$out" &
    sim_pids+=("$!")
    for _ in $(seq 200); do
        port=$(sed -nE '1s/^listening on ([0-9]+)$/\1/p' "$out")
        if [[ -n $port ]] && sed -n 2p "$out" | grep -qE '^sha256:[0-9a-f]+$'; then
            echo "$port"
            return 0
        fi
        kill -0 "${sim_pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "demo-monitor: a simulator did not start:" >&2
    cat "$out" >&2
    return 1
}

# A loopback port with nobody listening: the offline entry.
free_port() {
    local port
    while true; do
        port=$((40000 + RANDOM % 20000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

section "Simulated servers"
settings=$XDG_CONFIG_HOME/Vantor/"Zodizi Rovav.conf"
{
    echo "[servers]"
    echo "count=$((${#SERVERS[@]} + 1))"
    echo "selected=0"
} >"$settings"
i=0
for entry in "${SERVERS[@]}"; do
    IFS='|' read -r name game players group <<<"$entry"
    # Our own start_simulator call appends to sim_pids, so not in a subshell.
    start_simulator "$game" "$players" "$name" "$VTR_RUN_DIR/vtrsim-$i.out" >"$VTR_RUN_DIR/port-$i"
    port=$(<"$VTR_RUN_DIR/port-$i")
    printf '  %-16s 127.0.0.1:%-6s game %-8s %s players\n' "$name" "$port" "$game" "$players"
    # The password key is the old clear-text form, which the monitor still reads (and moves into the
    # keyring at exit).
    {
        echo "${i}_name=$name"
        echo "${i}_ip=127.0.0.1"
        echo "${i}_port=$port"
        echo "${i}_username=$DEMO_USER"
        echo "${i}_password=$DEMO_PASSWORD"
        echo "${i}_group=$group"
    } >>"$settings"
    i=$((i + 1))
done
offline_port=$(free_port)
printf '  %-16s 127.0.0.1:%-6s nothing listens there\n' "$OFFLINE_NAME" "$offline_port"
{
    echo "${i}_name=$OFFLINE_NAME"
    echo "${i}_ip=127.0.0.1"
    echo "${i}_port=$offline_port"
    echo "${i}_username=$DEMO_USER"
    echo "${i}_password=$DEMO_PASSWORD"
} >>"$settings"

section "Monitor"
echo "starting $MONITOR; the simulators stop when it exits (or on Ctrl-C)"
echo "certificates are pinned on first sight; select a server row for its details and players"
# With the desktop's runtime directory, through which it reaches the display and the sound server.
(cd "$ROOT" && XDG_RUNTIME_DIR=${USER_RUNTIME_DIR:-$XDG_RUNTIME_DIR} exec "$MONITOR") &
monitor_pid=$!
wait "$monitor_pid"
