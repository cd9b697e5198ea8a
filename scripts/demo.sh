#!/usr/bin/env bash
# Builds the programs and runs them against the bundled simulated server. Installs only what building and
# running them needs (scripts/install-deps.sh run build): no test suites, fuzzing or benchmark tools.
#
#   scripts/demo.sh
#   scripts/demo.sh --monitor    the monitor against several simulated servers (scripts/demo-monitor.sh)
#
# Environment:
#   VTR_BUILD_DIR        build directory (default: build-demo/ in the repository; built without tests)
#   VTR_SKIP_DEPS=1      do not check the Debian packages
#   VTR_JOBS             parallel build jobs (default: all cores)
#   VTR_DEMO_PLAYERS     players on the simulated server (default: the simulator's own default)
#   VTR_DEMO_XVFB=1      without a display, run the console on a virtual X server (nothing is visible)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

if [[ ${1:-} == --monitor ]]; then
    shift
    exec "$ROOT/scripts/demo-monitor.sh" "$@"
fi

JOBS=${VTR_JOBS:-$(nproc)}
DEMO_USER=demo
DEMO_PASSWORD=demo

# The private services take over XDG_RUNTIME_DIR; the desktop's own (display, sound, keyring) lives here.
USER_RUNTIME_DIR=${XDG_RUNTIME_DIR:-}

# shellcheck source=scripts/lib/services.sh
source "$ROOT/scripts/lib/services.sh"

# shellcheck source=scripts/lib/demo.sh
source "$ROOT/scripts/lib/demo.sh"
BUILD_DIR=$DEMO_BUILD_DIR
SIM=$BUILD_DIR/tools/vtrsim/vtrsim
CONSOLE=$BUILD_DIR/vtrpanel/vtrpanel

sim_pid=
console_pid=
log_pid=
cleanup() {
    local rc=$?
    stop_child "$console_pid"
    if declare -F console_cleanup >/dev/null; then
        console_cleanup || true
    fi
    stop_child "$log_pid"
    stop_child "$sim_pid"
    vtr_services_stop
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

section "Dependencies"
demo_install run build
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && ${VTR_DEMO_XVFB:-0} == 1 ]]; then
    demo_install virtual-display
fi

demo_build all
if [[ ! -x $SIM ]]; then
    echo "demo: the simulator was not built ($SIM)" >&2
    exit 1
fi

vtr_services_init

demo_sound

# Passwords go to the desktop's credential store. Without a session bus there is none; a private bus
# with an unlocked keyring of its own lets the demo keep the password for this run.
section "Credential store"
private_keyring=0
if [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} || -S ${USER_RUNTIME_DIR:-/nonexistent}/bus ]]; then
    echo "using the desktop's session bus"
elif demo_install keyring && vtr_start_dbus && vtr_start_keyring; then
    private_keyring=1
    echo "no session bus was running: passwords go to a private keyring that ends with the demo"
else
    echo "no credential store could be started: the login window will ask for the password"
fi

section "Simulated server"
sim_args=(--port 0 --user "$DEMO_USER" --password "$DEMO_PASSWORD")
if [[ -n ${VTR_DEMO_PLAYERS:-} ]]; then
    sim_args+=(--players "$VTR_DEMO_PLAYERS")
fi
# Standard output is read for the start-up lines; diagnostics go straight to the terminal.
sim_out=$VTR_RUN_DIR/vtrsim.out
"$SIM" "${sim_args[@]}" >"$sim_out" &
sim_pid=$!

# Its first two lines are "listening on PORT" and "sha256:<hex>".
SIM_PORT=
SIM_FINGERPRINT=
for _ in $(seq 200); do
    SIM_PORT=$(sed -nE '1s/^listening on ([0-9]+)$/\1/p' "$sim_out")
    SIM_FINGERPRINT=$(sed -nE '2{/^sha256:[0-9a-f]+$/p}' "$sim_out")
    [[ -n $SIM_PORT && -n $SIM_FINGERPRINT ]] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [[ -z $SIM_PORT || -z $SIM_FINGERPRINT ]]; then
    echo "demo: the simulator did not start:" >&2
    cat "$sim_out" >&2
    exit 1
fi

cat <<EOF
Simulated server running (pid $sim_pid).
  address      127.0.0.1
  port         $SIM_PORT
  user name    $DEMO_USER
  password     $DEMO_PASSWORD
  certificate  $SIM_FINGERPRINT
EOF

# --- Console -----------------------------------------------------------------------------------
# Runs vtrpanel against the simulator in a settings location of its own, never the user's: a
# private XDG_CONFIG_HOME in the run directory, which goes when the demo ends. The saved server,
# its password and the certificate pin are written by a helper built from the console's own classes.
DEMO_SETTINGS=$BUILD_DIR/vtrpanel/vtrpanel_demosettings
DEMO_SERVER_NAME="Demo server (simulated)"
demo_password_stored=0

# With the desktop's runtime directory, through which the console reaches display, sound and keyring.
console_env() {
    XDG_RUNTIME_DIR=${USER_RUNTIME_DIR:-$XDG_RUNTIME_DIR} "$@"
}

run_console() {
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        if [[ ${VTR_DEMO_XVFB:-0} == 1 ]]; then
            start_virtual_display
            echo "no display: the console runs on a virtual X server ($DISPLAY); nothing is visible"
        else
            cat >&2 <<EOF
demo: there is no display (DISPLAY and WAYLAND_DISPLAY are empty), and the console is a desktop
program. Run scripts/demo.sh from a terminal of a desktop session, or set VTR_DEMO_XVFB=1 to run
the console on a virtual X server (it runs, but nothing is visible).
EOF
            return 1
        fi
    fi
    export XDG_CONFIG_HOME=$VTR_RUN_DIR/config
    mkdir -p "$XDG_CONFIG_HOME"
    prepare_console_settings
    section "Console"
    echo "starting $CONSOLE; the simulator stops when it exits"
    echo "\"$DEMO_SERVER_NAME\" is selected in the login window: press Login."
    # The working directory holds the sounds and map pictures. In the background so that a signal
    # reaches our trap at once (wait is interruptible).
    (cd "$ROOT/resources/data" && exec env XDG_RUNTIME_DIR="${USER_RUNTIME_DIR:-$XDG_RUNTIME_DIR}" "$CONSOLE") &
    console_pid=$!
    wait "$console_pid"
    console_pid=
    forget_console_password
}

prepare_console_settings() {
    local rc=0
    printf '%s\n' "$DEMO_PASSWORD" |
        console_env "$DEMO_SETTINGS" prepare "$SIM_PORT" "$SIM_FINGERPRINT" "$DEMO_USER" || rc=$?
    case $rc in
    0)
        demo_password_stored=1
        echo "saved server \"$DEMO_SERVER_NAME\" (127.0.0.1:$SIM_PORT, user $DEMO_USER), password in the"
        echo "credential store, certificate pinned; settings in $XDG_CONFIG_HOME"
        ;;
    3)
        echo "saved server \"$DEMO_SERVER_NAME\" (127.0.0.1:$SIM_PORT, user $DEMO_USER), certificate pinned;"
        echo "settings in $XDG_CONFIG_HOME"
        echo
        echo "  No credential store answered, so the password could not be saved."
        echo "  Type the password  $DEMO_PASSWORD  into the Password field of the login window."
        ;;
    *)
        echo "demo: could not prepare the console's settings ($DEMO_SETTINGS exited with $rc)" >&2
        return 1
        ;;
    esac
}

# The demo's password leaves the credential store together with the demo's settings.
forget_console_password() {
    # A private keyring goes with the run directory; only the desktop's needs the password taken out.
    if [[ $demo_password_stored == 1 && $private_keyring == 0 ]]; then
        demo_password_stored=0
        console_env "$DEMO_SETTINGS" forget || true
    fi
}

# From the exit trap, after the console has been stopped.
console_cleanup() {
    forget_console_password
    stop_child "$xvfb_pid"
    xvfb_pid=
}
# -----------------------------------------------------------------------------------------------

if [[ -x $CONSOLE ]]; then
    run_console
else
    section "Simulator log (Ctrl-C stops it)"
    echo "The console is not built yet; connect a console to 127.0.0.1:$SIM_PORT."
    # Everything after the two start-up lines, until the simulator ends.
    tail -n +3 -f --pid="$sim_pid" "$sim_out" &
    log_pid=$!
    wait "$sim_pid"
fi
