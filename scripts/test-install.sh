#!/usr/bin/env bash
# Checks the build as a desktop and a package manager see it:
#   1. installs into a temporary prefix and validates the desktop entries, the AppStream metainfo and the
#      systemd user unit;
#   2. starts each installed program with the working directory / : the console finds its pictures and
#      sounds there, logs in by name (--server) to the installed simulator and plays its chat sound into the
#      test sound server, and the monitor comes up;
#   3. builds the two Debian packages, reads their files and metadata with dpkg-deb and checks them with
#      lintian (no error or warning; resources/debian/*.lintian-overrides lists the exceptions).
#
#   scripts/test-install.sh <build dir>
#
# Wants a session bus with a Secret Service and a PulseAudio with the null sink vtr_null (scripts/test.sh
# starts both) for the saved server's password and the sound,
# and prints "install checks: N passed, M failed" at the end; exits non-zero when anything failed.
set -uo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(cd "${1:?usage: test-install.sh <build dir>}" && pwd)
WORK=$(mktemp -d)
PREFIX=$WORK/prefix
SIM_PID=
CONSOLE_PID=

cleanup() {
    local pid
    for pid in $CONSOLE_PID $SIM_PID; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

passed=0
failed=0
check() { # check <what> <command...>
    local what=$1
    shift
    if "$@" >"$WORK/check.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok    $what"
    else
        failed=$((failed + 1))
        echo "FAIL  $what"
        sed 's/^/      /' "$WORK/check.log" | tail -n 30
    fi
}

# Everything the programs need at run time from the prefix; a missing file fails with its name.
has_files() { # has_files <root> <path...>
    local root=$1 path missing=0
    shift
    for path in "$@"; do
        [[ -e $root/$path ]] || { echo "missing: $path"; missing=1; }
    done
    return $missing
}
installed_files=(
    bin/vtrpanel bin/panopta bin/vtrsim
    share/vtrpanel/sound/talk_tfc.wav share/vtrpanel/sound/talk_hl2.wav
    share/vtrpanel/images/overviews/cp_saltworks.jpg share/vtrpanel/images/overviews/cp_saltworks.txt
    share/vtrpanel/images/maps/cp_saltworks.jpg
    share/applications/example.vantor.vtrpanel.desktop share/applications/example.vantor.panopta.desktop
    share/metainfo/example.vantor.vtrpanel.metainfo.xml share/metainfo/example.vantor.panopta.metainfo.xml
    share/man/man1/vtrpanel.1.gz share/man/man1/panopta.1.gz share/man/man1/vtrsim.1.gz
    share/doc/vtrpanel/copyright share/doc/vtrpanel-simulator/copyright
    lib/systemd/user/panopta.service
)
for size in 16 22 24 32 48 64 128 256; do
    installed_files+=("share/icons/hicolor/${size}x${size}/apps/example.vantor.vtrpanel.png"
        "share/icons/hicolor/${size}x${size}/apps/example.vantor.panopta.png")
done
installed_files+=(share/icons/hicolor/scalable/apps/example.vantor.vtrpanel.svg
    share/icons/hicolor/scalable/apps/example.vantor.panopta.svg)

# --- 1. install and validate ---------------------------------------------------------------------------
check "cmake --install into a temporary prefix" cmake --install "$BUILD" --prefix "$PREFIX"
check "installed files" has_files "$PREFIX" "${installed_files[@]}"
check "desktop-file-validate" desktop-file-validate "$PREFIX"/share/applications/*.desktop
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$PREFIX"/share/metainfo/*.xml
check "the console's entry handles vtrpanel:// links" \
    grep -qx 'MimeType=x-scheme-handler/vtrpanel;' "$PREFIX/share/applications/example.vantor.vtrpanel.desktop"

# systemd-analyze only warns about a misspelt key or value, so any word from it fails. The service manager
# finds the bare command name in /usr/bin; this prefix is not there, so a copy names the installed program.
unit_verifies() {
    local unit=$WORK/unit/panopta.service out
    mkdir -p "$WORK/unit"
    sed "s|^ExecStart=panopta |ExecStart=$PREFIX/bin/panopta |" "$PREFIX/lib/systemd/user/panopta.service" >"$unit"
    grep -q "^ExecStart=$PREFIX/bin/panopta " "$unit" || { echo "no ExecStart=panopta … in the unit"; return 1; }
    out=$(MANPATH=$PREFIX/share/man systemd-analyze verify "$unit" 2>&1) || { echo "$out"; return 1; }
    [[ -z $out ]] || { echo "$out"; return 1; }
}
check "systemd-analyze verify panopta.service" unit_verifies

# --- 2. start the installed programs from / --------------------------------------------------------------
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data
# Only the prefix may hold the data: no system or user data folder does.
export XDG_DATA_DIRS=$WORK/nodata
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# The one version of the build, as project() in CMakeLists.txt gives it to the packaging.
VERSION=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]+)"\)$/\1/p' "$BUILD/CPackConfig.cmake")

# No display at all, as over ssh: the answer must not need one.
data_from_prefix() {
    local out
    out=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/bin/vtrpanel" --data-files) ||
        { echo "$out"; return 1; }
    echo "$out"
    grep -qx "sound/talk_tfc.wav: $PREFIX/share/vtrpanel/sound/talk_tfc.wav" <<<"$out" &&
        grep -qx "images/overviews/cp_saltworks.jpg: $PREFIX/share/vtrpanel/images/overviews/cp_saltworks.jpg" <<<"$out"
}
check "the installed console finds its data from /, without a display" data_from_prefix
check "the build has a version" test -n "$VERSION"
check "vtrpanel --version from /" bash -c "cd / && '$PREFIX/bin/vtrpanel' --version | grep -qx 'vtrpanel $VERSION'"
check "panopta --version from /" bash -c "cd / && '$PREFIX/bin/panopta' --version | grep -qx 'panopta $VERSION'"

# Still running after a few seconds: it came up and waits for the user.
stays_up() { # stays_up <seconds> <program> <args...>
    local seconds=$1 rc
    shift
    (cd / && timeout "$seconds" "$@")
    rc=$?
    [[ $rc == 124 ]] || { echo "ended with $rc"; return 1; }
}
check "the installed monitor starts from /" stays_up 3 "$PREFIX/bin/panopta"

# The installed simulator (more arguments after the usual ones) and the installed console logged in to it
# by name (--server), both started from /. Logs: $WORK/<name>-sim.log and $WORK/<name>-console.log.
start_console_on_simulator() { # <name> <simulator arguments...>
    local name=$1 sim_log=$WORK/$1-sim.log port fingerprint i
    shift
    (cd / && exec "$PREFIX/bin/vtrsim" --port 0 --players 4 --voice off --user admin --password pw "$@") \
        >"$sim_log" 2>&1 &
    SIM_PID=$!
    for ((i = 0; i < 100; i++)); do
        grep -q '^sha256:' "$sim_log" && break
        sleep 0.1
    done
    port=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$sim_log")
    fingerprint=$(grep -m1 '^sha256:' "$sim_log")
    [[ -n $port && -n $fingerprint ]] || { cat "$sim_log"; return 1; }
    # The console's own classes write the saved server, its password and the certificate pin.
    echo pw | "$BUILD/vtrpanel/vtrpanel_demosettings" prepare "$port" "$fingerprint" admin || return 1
    (cd / && exec "$PREFIX/bin/vtrpanel" --server "Demo server (simulated)") >"$WORK/$name-console.log" 2>&1 &
    CONSOLE_PID=$!
}

stop_console_and_simulator() {
    kill $CONSOLE_PID $SIM_PID 2>/dev/null
    wait $CONSOLE_PID $SIM_PID 2>/dev/null
    CONSOLE_PID= SIM_PID=
    "$BUILD/vtrpanel/vtrpanel_demosettings" forget >/dev/null 2>&1
}

login_by_name() {
    local i
    start_console_on_simulator login || { stop_console_and_simulator; return 1; }
    for ((i = 0; i < 150; i++)); do
        grep -q 'logged in as admin' "$WORK/login-sim.log" && break
        sleep 0.1
    done
    stop_console_and_simulator
    grep -q 'logged in as admin' "$WORK/login-sim.log" ||
        { tail -n 20 "$WORK/login-sim.log" "$WORK/login-console.log"; return 1; }
}
check "the installed console logs in to the installed simulator with --server" login_by_name

# The chat sound, read from the prefix's share/vtrpanel/sound/, plays into the test sound server: the
# simulator sends chat lines, its players stay silent, so whatever the null sink hears is the chat sound.
chat_sound_from_prefix() {
    local peak
    [[ -n ${PULSE_SERVER:-} ]] || { echo "no sound server: run through scripts/test.sh"; return 1; }
    start_console_on_simulator sound --chat-flood 2 || { stop_console_and_simulator; return 1; }
    timeout 8 parec --device=vtr_null.monitor --raw --format=s16le --rate=11025 --channels=1 \
        >"$WORK/sound.raw" 2>/dev/null
    stop_console_and_simulator
    peak=$(od -An -v -td2 -w2 "$WORK/sound.raw" | awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}')
    echo "loudest sample recorded: $peak"
    grep -i 'sound' "$WORK/sound-console.log" | head -n 5
    ((peak > 1000))
}
check "the installed console plays its chat sound from the prefix into the sound server" chat_sound_from_prefix

# The real program on a real X server, as a German desktop starts it: the window title the window system
# shows is German. Qt reads LANG itself, so no generated system locale is needed.
german_under_x() {
    local display_file=$WORK/display display xvfb i title
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb=$!
    for ((i = 0; i < 50; i++)); do
        [[ -s $display_file ]] && break
        sleep 0.1
    done
    display=:$(head -n1 "$display_file")
    (cd / && DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=de_DE.UTF-8 LC_ALL= LANGUAGE= \
        exec "$PREFIX/bin/vtrpanel") >"$WORK/console-de.log" 2>&1 &
    CONSOLE_PID=$!
    title=$(DISPLAY=$display timeout 15 xdotool search --sync --onlyvisible --pid "$CONSOLE_PID" --name . getwindowname 2>/dev/null |
        head -n1)
    kill "$CONSOLE_PID" 2>/dev/null
    wait "$CONSOLE_PID" 2>/dev/null
    CONSOLE_PID=
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    echo "window title: $title"
    [[ $title == "Am Vantor-Server anmelden" ]]
}
check "the installed console speaks German under LANG=de_DE.UTF-8 (window title on X)" german_under_x

# --- 3. the Debian packages ----------------------------------------------------------------------------
# vtrpanel holds the two programs and their files, vtrpanel-simulator the simulator.
package() {
    mkdir -p "$WORK/package" && (cd "$WORK/package" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package")
}
check "cpack -G DEB" package
DEB=$(find "$WORK/package" -maxdepth 1 -name "vtrpanel_${VERSION}_*.deb" | head -n1)
SIM_DEB=$(find "$WORK/package" -maxdepth 1 -name "vtrpanel-simulator_${VERSION}_*.deb" | head -n1)

# package_holds <deb> <installed path...>: every path under usr/, and nothing of the other package's.
package_holds() {
    local deb=$1 listed=$WORK/package/listed path
    shift
    dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$listed"
    for path in "$@"; do
        grep -qx "usr/$path" "$listed" || { echo "not in $(basename "$deb"): usr/$path"; return 1; }
    done
}
package_files() {
    local path console_files=()
    for path in "${installed_files[@]}"; do
        [[ $path == *vtrsim* || $path == *vtrpanel-simulator* ]] || console_files+=("$path")
    done
    package_holds "$DEB" "${console_files[@]}" share/doc/vtrpanel/changelog.gz || return 1
    # The simulator, a test server with a demo account, is not installed with the programs.
    ! grep -q 'vtrsim' "$WORK/package/listed" || { echo "the users' package holds the simulator"; return 1; }
}
simulator_package_files() {
    package_holds "$SIM_DEB" bin/vtrsim share/man/man1/vtrsim.1.gz share/doc/vtrpanel-simulator/copyright \
        share/doc/vtrpanel-simulator/changelog.gz
}
# Depends are computed from the programs (shlibdeps), not written by hand.
package_metadata() { # package_metadata <deb> <name> <field: pattern>...
    local deb=$1 name=$2 field value
    shift 2
    dpkg-deb -f "$deb" Package Version Depends Suggests
    [[ $(dpkg-deb -f "$deb" Package) == "$name" && $(dpkg-deb -f "$deb" Version) == "$VERSION" ]] || return 1
    while (($#)); do
        field=${1%%:*} value=${1#*: }
        grep -q -- "$value" <<<"$(dpkg-deb -f "$deb" "$field")" || { echo "$field lacks $value"; return 1; }
        shift
    done
}
# Any error or warning fails; the exceptions are the packages' own overrides, each with its reason.
lintian_clean() {
    local out
    out=$(lintian --fail-on error,warning --pedantic --tag-display-limit 0 "$@" 2>&1)
    local rc=$?
    grep -v 'running with root privileges' <<<"$out"
    return $rc
}
# The licence and changelog as Debian places them; the changelog is compressed without a time stamp, so
# every build of the same sources gives the same package.
package_docs() {
    local tree=$WORK/package/tree
    rm -rf "$tree" && dpkg-deb -x "$DEB" "$tree" || return 1
    grep -q '^License: GPL-3+$' "$tree/usr/share/doc/vtrpanel/copyright" || return 1
    [[ $(od -An -tx1 -j4 -N4 "$tree/usr/share/doc/vtrpanel/changelog.gz" | tr -d ' ') == 00000000 ]] ||
        { echo "changelog.gz carries a time stamp"; return 1; }
    zcat "$tree/usr/share/doc/vtrpanel/changelog.gz" | head -n1 | grep -q "^vtrpanel ($VERSION) "
}
# Each page is what man shows, and names every option its program's --help lists (the pages are written
# from --help at build time; this keeps them from falling behind).
man_pages_complete() {
    local program page options option missing=0
    for program in vtrpanel panopta vtrsim; do
        page=$(LC_ALL=C MANWIDTH=200 man -E ascii -P cat -l "$PREFIX/share/man/man1/$program.1.gz" 2>&1) ||
            { echo "$page"; return 1; }
        grep -q "^NAME" <<<"$page" || { echo "$program: no NAME section"; return 1; }
        options=$(cd / && LC_ALL=C env -u DISPLAY -u WAYLAND_DISPLAY "$PREFIX/bin/$program" --help |
            grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z0-9-]+')
        [[ -n $options ]] || { echo "$program --help lists no options"; return 1; }
        for option in $options; do
            grep -q -- "$option" <<<"$page" || { echo "$program(1) lacks $option"; missing=1; }
        done
    done
    return $missing
}
# Reproducible programs: neither the source nor the build folder is written into them.
no_build_paths() {
    local tree=$WORK/package/programs deb program found=0
    rm -rf "$tree" && mkdir -p "$tree" || return 1
    for deb in "$DEB" "$SIM_DEB"; do
        dpkg-deb -x "$deb" "$tree" || return 1
    done
    for program in "$tree"/usr/bin/*; do
        if strings -a "$program" | grep -F -e "$ROOT" -e "$BUILD"; then
            echo "$(basename "$program") holds a path of the build"
            found=1
        fi
    done
    return $found
}
check "every manual page shows and names every option of --help" man_pages_complete
if [[ -n $DEB && -n $SIM_DEB ]]; then
    check "the package holds programs, data, desktop entries, icons, metainfo, manual pages and docs" package_files
    check "the simulator's package holds the simulator and its manual page" simulator_package_files
    check "the package's metadata and computed dependencies" package_metadata "$DEB" vtrpanel \
        'Depends: libqt5widgets5' 'Depends: libspeex1' 'Depends: libqt5keychain1' 'Suggests: vtrpanel-simulator'
    check "the simulator package's metadata and computed dependencies" package_metadata "$SIM_DEB" \
        vtrpanel-simulator 'Depends: libssl3' 'Depends: libspeex1' 'Suggests: espeak-ng'
    check "copyright and changelog in /usr/share/doc/vtrpanel" package_docs
    check "no build folder in the packaged programs" no_build_paths
    check "lintian: no error or warning in either package" lintian_clean "$DEB" "$SIM_DEB"
else
    failed=$((failed + 1))
    echo "FAIL  the two packages were not built (vtrpanel: ${DEB:-none}, vtrpanel-simulator: ${SIM_DEB:-none})"
fi

echo "install checks: $passed passed, $failed failed"
((failed == 0))
