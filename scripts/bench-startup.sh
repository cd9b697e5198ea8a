#!/usr/bin/env bash
# Times the console from start to a painted login window (the vtrpanel_startupprobe build of the entry
# function, which ends there) with hyperfine: offscreen, on a virtual X server, and with one saved server
# whose password comes from a real Secret Service. Settings, bus and keyring are private to the run.
#
#   scripts/bench-startup.sh [build dir]      (default: build/ in the repository; must be built)
#
# Writes hyperfine's JSON next to its table: <build>/bench-startup.json
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${1:-$ROOT/build}
PROBE=$BUILD_DIR/vtrpanel/vtrpanel_startupprobe
SETTINGS=$BUILD_DIR/vtrpanel/vtrpanel_demosettings
for tool in "$PROBE" "$SETTINGS"; do
    if [[ ! -x $tool ]]; then
        echo "bench-startup: $tool is not built" >&2
        exit 1
    fi
done

# shellcheck source=scripts/lib/services.sh
source "$ROOT/scripts/lib/services.sh"
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    vtr_services_stop
}
trap cleanup EXIT
vtr_services_init

: >"$VTR_RUN_DIR/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$VTR_RUN_DIR/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $VTR_RUN_DIR/display ]] && break
    sleep 0.1
done
display=:$(head -n 1 "$VTR_RUN_DIR/display")

empty=$VTR_RUN_DIR/empty
saved=$VTR_RUN_DIR/saved
mkdir -p "$empty" "$saved"
vtr_start_dbus
vtr_start_keyring
printf 'secret\n' | XDG_CONFIG_HOME=$saved "$SETTINGS" prepare 2375 "sha256:$(printf '0%.0s' {1..64})" admin

hyperfine -N --warmup 5 --runs 40 --export-json "$BUILD_DIR/bench-startup.json" \
    -n "offscreen, no saved server" "env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$empty $PROBE" \
    -n "X server, no saved server" "env QT_QPA_PLATFORM=xcb DISPLAY=$display XDG_CONFIG_HOME=$empty $PROBE" \
    -n "X server, one saved server with its password in the Secret Service" \
    "env QT_QPA_PLATFORM=xcb DISPLAY=$display XDG_CONFIG_HOME=$saved $PROBE"
