# shellcheck shell=bash
# Pieces both demo scripts use. Source after scripts/lib/services.sh, with USER_RUNTIME_DIR holding the
# desktop's own XDG_RUNTIME_DIR (the private services replace it).

section() { printf '\n==== %s ====\n' "$*"; }

# Stops a child we started, if it still runs.
stop_child() {
    if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# The programs play voice; without a reachable sound server, give them a private one with a null sink
# so they run the same way (nothing is heard then).
demo_sound() {
    section "Sound"
    if XDG_RUNTIME_DIR=${USER_RUNTIME_DIR:-$XDG_RUNTIME_DIR} pactl info >/dev/null 2>&1; then
        echo "using the running sound server"
    else
        vtr_start_pulseaudio
        echo "no sound server was running: voice goes to a private null sink"
    fi
}

# A virtual X server of our own (not xvfb-run, which would leave the program running when we are
# stopped). Exports DISPLAY and sets xvfb_pid; the caller stops it with stop_child.
xvfb_pid=
start_virtual_display() {
    local file=$VTR_RUN_DIR/xvfb.display number=
    : >"$file"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$file" >"$VTR_RUN_DIR/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        number=$(head -n 1 "$file")
        if [[ -n $number ]]; then
            export DISPLAY=:$number
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "demo: the virtual X server did not start:" >&2
    cat "$VTR_RUN_DIR/xvfb.log" >&2
    return 1
}
