#!/usr/bin/env bash
# Installs the Debian packages the project needs, by purpose, so that each script asks only for what it uses.
#
#   scripts/install-deps.sh [PURPOSE...]     e.g.  scripts/install-deps.sh build run
#   scripts/install-deps.sh --list [PURPOSE...]   print the packages, install nothing
#
# Purposes (no purpose: all of them):
#   run             what running the programs needs beyond what building them brings
#   build           compiler, CMake and the libraries' development files
#   keyring         a Secret Service of our own (for a run without a session bus or with a private one)
#   sound-server    a PulseAudio daemon of our own (only where no sound server answers: a desktop with
#                   PipeWire or PulseAudio keeps its own, whose user units this one would clash with)
#   virtual-display an X server without a screen (Xvfb)
#   test            everything the test run uses: real services, validators, lintian, a database server
#   fuzz            clang and its fuzzing runtime
#   bench           the benchmark library, valgrind, hyperfine, heaptrack (where the heap goes)
#
# Safe to run again: when everything is present it changes nothing and does not touch apt. Without root and
# without sudo it prints the command to run as root and exits with 2.
set -euo pipefail

purpose_packages() {
    case $1 in
    run)
        # Qt's own translations, the store's SQL drivers, a client to ask the sound server with,
        # certificates for the https lookups, the simulator's voices.
        echo qttranslations5-l10n libqt5sql5-sqlite libqt5sql5-psql \
            pulseaudio-utils ca-certificates dbus espeak-ng
        ;;
    build)
        echo cmake g++ make pkg-config \
            qtbase5-dev qttools5-dev-tools qttools5-dev libqt5svg5-dev \
            libspeex-dev libpulse-dev qt5keychain-dev libssl-dev zlib1g-dev
        ;;
    keyring) echo dbus gnome-keyring libsecret-tools ;;
    sound-server) echo pulseaudio pulseaudio-utils ;;
    virtual-display) echo xvfb ;;
    test)
        # The services of the test run (bus, keyring, sound server, X server, a database server, a metrics
        # scraper), the checks of the installation and the packages, certificates made by hand.
        echo "$(purpose_packages keyring) $(purpose_packages sound-server) $(purpose_packages virtual-display)" \
            dbus-x11 xdotool openssl postgresql prometheus \
            desktop-file-utils appstream dpkg-dev file lintian man-db systemd
        ;;
    fuzz) echo clang-14 libclang-rt-14-dev llvm-14 ;;
    bench) echo libbenchmark-dev valgrind hyperfine heaptrack ;;
    *) return 1 ;;
    esac
}
ALL_PURPOSES=(run build keyring sound-server virtual-display test fuzz bench)

list_only=0
if [[ ${1:-} == --list ]]; then
    list_only=1
    shift
fi
purposes=("$@")
((${#purposes[@]} > 0)) || purposes=("${ALL_PURPOSES[@]}")

packages=()
for purpose in "${purposes[@]}"; do
    if ! wanted=$(purpose_packages "$purpose"); then
        echo "install-deps: unknown purpose '$purpose' (one of: ${ALL_PURPOSES[*]})" >&2
        exit 1
    fi
    for pkg in $wanted; do
        [[ " ${packages[*]} " == *" $pkg "* ]] || packages+=("$pkg")
    done
done

if ((list_only)); then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    if [[ $status != installed ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages for ${purposes[*]} are installed"
    exit 0
fi

install_command=(apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${missing[@]}")
if [[ $(id -u) -eq 0 ]]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
    # env passes the variable through sudo, which would otherwise drop it.
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    cat >&2 <<EOF
install-deps: missing for ${purposes[*]}: ${missing[*]}
Installing them needs root, and there is no sudo here. Run this as root, then start the script again:

    apt-get update && ${install_command[*]}

EOF
    exit 2
fi

echo "install-deps: installing for ${purposes[*]}: ${missing[*]}"
# The lock timeout lets a concurrent apt run finish instead of failing this one.
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 update -q
"${as_root[@]}" "${install_command[@]}"
