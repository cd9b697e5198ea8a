# shellcheck shell=bash
# Pieces both demo scripts use. Source after scripts/lib/services.sh, with USER_RUNTIME_DIR holding the
# desktop's own XDG_RUNTIME_DIR (the private services replace it).

section() { printf '\n==== %s ====\n' "$*"; }

# The demos build without tests, benchmarks or fuzzing, in a folder of their own (test.sh's build/ holds all
# of them).
DEMO_BUILD_DIR=${VTR_BUILD_DIR:-$ROOT/build-demo}

# Installs the packages of the purposes given (scripts/install-deps.sh), unless VTR_SKIP_DEPS=1. Without
# root and sudo, install-deps prints the command to run as root and the demo ends there.
demo_install() {
    [[ ${VTR_SKIP_DEPS:-0} == 1 ]] || "$ROOT/scripts/install-deps.sh" "$@"
}

# Configures and builds the targets given ("all" for everything) for running, not testing.
demo_build() {
    section "Build ($DEMO_BUILD_DIR)"
    cmake -S "$ROOT" -B "$DEMO_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVTR_BUILD_TESTS=OFF -DVTR_BUILD_BENCH=OFF -DVTR_BUILD_FUZZ=OFF -DVTR_ONLY_FUZZ=OFF
    cmake --build "$DEMO_BUILD_DIR" -j "$JOBS" --target "$@"
}

# Stops a child we started, if it still runs.
stop_child() {
    if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

# The programs play voice; without a reachable sound server, give them a private one with a null sink
# so they run the same way (nothing is heard then). A desktop's own sound server (PipeWire or PulseAudio)
# answers pactl, and then no daemon is installed or started.
demo_sound() {
    section "Sound"
    if XDG_RUNTIME_DIR=${USER_RUNTIME_DIR:-$XDG_RUNTIME_DIR} pactl info >/dev/null 2>&1; then
        echo "using the running sound server"
    else
        demo_install sound-server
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
