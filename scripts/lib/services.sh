# shellcheck shell=bash
# Private services for a test run or the demo: a D-Bus session bus, an unlocked Secret Service
# (gnome-keyring) on it, and a PulseAudio daemon with a null sink. Everything lives in one temp dir,
# nothing touches the user's own bus, keyrings or sound server, and vtr_services_stop undoes it all.
#
# Source this file, then:
#   vtr_services_init            # creates VTR_RUN_DIR, sets XDG_RUNTIME_DIR
#   vtr_start_dbus               # exports DBUS_SESSION_BUS_ADDRESS
#   vtr_start_keyring            # needs the bus; checks a store/lookup round trip
#   vtr_start_pulseaudio         # exports PULSE_SERVER (and the cookie path)
#   vtr_start_postgres           # a private PostgreSQL; exports VTR_TEST_PG_HOST/PORT/USER/PASSWORD/DB
#   vtr_services_stop            # call from an EXIT trap; safe to call more than once
# Each function returns non-zero with a message on stderr when its service does not come up.

VTR_RUN_DIR=${VTR_RUN_DIR:-}
_vtr_pids=()
_vtr_pg_dir=
_VTR_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

_vtr_log() { echo "services: $*" >&2; }

# Waits up to $1 tenths of a second for the command that follows to succeed.
_vtr_wait_for() {
    local tries=$1
    shift
    while ((tries-- > 0)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

vtr_services_init() {
    if [[ -z $VTR_RUN_DIR ]]; then
        VTR_RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vtr-run.XXXXXX")
    fi
    chmod 700 "$VTR_RUN_DIR"
    export VTR_RUN_DIR
    export XDG_RUNTIME_DIR=$VTR_RUN_DIR
}

vtr_start_dbus() {
    local conf=$VTR_RUN_DIR/dbus-session.conf out
    # The stock session config would activate services from the system's service files (a second
    # keyring with the real home, for one); this bus knows only what we start on it.
    cat >"$conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path=$VTR_RUN_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    if ! out=$(dbus-daemon --config-file="$conf" --fork --nopidfile --print-address=1 --print-pid=1); then
        _vtr_log "dbus-daemon did not start"
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    _vtr_pids+=("$(sed -n 2p <<<"$out")")
    export DBUS_SESSION_BUS_ADDRESS
    _vtr_log "D-Bus session bus at $DBUS_SESSION_BUS_ADDRESS"
}

_vtr_secrets_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true'
}

vtr_start_keyring() {
    local data=$VTR_RUN_DIR/keyring-data pass=$VTR_RUN_DIR/keyring-pass probe
    mkdir -p "$data"
    # A throw-away password for a throw-away keyring: it unlocks the "login" collection the daemon
    # creates on first start, so clients are never prompted.
    printf 'vtr-run-%s' "$RANDOM$RANDOM" >"$pass"
    XDG_DATA_HOME=$data gnome-keyring-daemon --foreground --unlock --components=secrets \
        <"$pass" >"$VTR_RUN_DIR/keyring.log" 2>&1 &
    _vtr_pids+=("$!")
    if ! _vtr_wait_for 100 _vtr_secrets_owned; then
        _vtr_log "gnome-keyring-daemon did not take the Secret Service name"
        cat "$VTR_RUN_DIR/keyring.log" >&2
        return 1
    fi
    probe="probe-$RANDOM"
    if ! printf '%s' "$probe" | timeout 20 secret-tool store --label='vtr run check' vtr-run check ||
        [[ $(timeout 20 secret-tool lookup vtr-run check) != "$probe" ]]; then
        _vtr_log "the Secret Service does not store and return a secret"
        cat "$VTR_RUN_DIR/keyring.log" >&2
        return 1
    fi
    timeout 20 secret-tool clear vtr-run check || true
    _vtr_log "Secret Service (gnome-keyring) unlocked"
}

vtr_start_pulseaudio() {
    local dir=$VTR_RUN_DIR/pulse
    mkdir -p "$dir"
    cat >"$dir/default.pa" <<EOF
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=vtr_null
set-default-sink vtr_null
EOF
    # --system=false with -n and our own script: a per-run user daemon even when we are root
    # (it warns about that and carries on). HOME points at the run dir so its cookie and state
    # stay there.
    HOME=$dir PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir/state \
        pulseaudio -n -F "$dir/default.pa" --daemonize=no --system=false --exit-idle-time=-1 \
        --use-pid-file=false --realtime=false --high-priority=false --log-target=stderr \
        >"$VTR_RUN_DIR/pulseaudio.log" 2>&1 &
    _vtr_pids+=("$!")
    export PULSE_SERVER=unix:$dir/native
    # Clients would otherwise create a cookie in the real home directory.
    export PULSE_COOKIE=$dir/cookie
    if ! _vtr_wait_for 150 pactl info; then
        _vtr_log "PulseAudio did not answer on $PULSE_SERVER"
        cat "$VTR_RUN_DIR/pulseaudio.log" >&2
        return 1
    fi
    if ! pactl list short sinks | grep -q vtr_null; then
        _vtr_log "PulseAudio has no null sink"
        return 1
    fi
    _vtr_log "PulseAudio on $PULSE_SERVER, default sink vtr_null"
}

# A PostgreSQL server of the run's own (scripts/lib/pgcluster.sh), for the shared player store's tests.
# Its folder sits in a folder of its own beside the run dir: the server runs as the postgres user, who
# may pass through that folder but not into the run dir.
vtr_start_postgres() {
    local port
    _vtr_pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/vtr-pg.XXXXXX")
    if ! port=$("$_VTR_LIB_DIR/pgcluster.sh" start "$_vtr_pg_dir/server"); then
        _vtr_log "PostgreSQL did not start"
        return 1
    fi
    export VTR_TEST_PG_HOST=127.0.0.1 VTR_TEST_PG_PORT=$port VTR_TEST_PG_USER=vtr VTR_TEST_PG_DB=postgres
    VTR_TEST_PG_PASSWORD=$(cat "$_vtr_pg_dir/server/password")
    export VTR_TEST_PG_PASSWORD
    _vtr_log "PostgreSQL on 127.0.0.1:$port"
}

_vtr_stop_postgres() {
    [[ -n $_vtr_pg_dir ]] || return 0
    "$_VTR_LIB_DIR/pgcluster.sh" stop "$_vtr_pg_dir/server" || true
    rm -rf "$_vtr_pg_dir"
    _vtr_pg_dir=
}

# Stops what was started, newest first, then removes the run dir.
vtr_services_stop() {
    local i pid
    _vtr_stop_postgres
    for ((i = ${#_vtr_pids[@]} - 1; i >= 0; i--)); do
        pid=${_vtr_pids[i]}
        kill "$pid" 2>/dev/null || continue
        # Give it a moment to exit cleanly, then insist.
        _vtr_wait_for 30 _vtr_gone "$pid" || kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    _vtr_pids=()
    if [[ -n $VTR_RUN_DIR && -d $VTR_RUN_DIR ]]; then
        rm -rf "$VTR_RUN_DIR"
    fi
    VTR_RUN_DIR=
}

# A zombie counts as gone: the bus daemon forks away from us and may never be reaped.
_vtr_gone() {
    local state
    kill -0 "$1" 2>/dev/null || return 0
    state=$(sed 's/.*) //; s/ .*//' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ $state == Z ]]
}
