#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, benchmark, fuzz and run its demo.
# Safe to run again: when everything is present it changes nothing and does not touch apt.
set -euo pipefail

# One list; add a package here and every script that calls this one gets it.
PACKAGES=(
    # build
    cmake g++ make pkg-config
    qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins qttools5-dev-tools
    libspeex-dev libpulse-dev qt5keychain-dev libssl-dev openssl
    # translations (lupdate/lrelease from CMake, Qt's own texts), the scalable desktop icon
    qttools5-dev qttranslations5-l10n libqt5svg5-dev
    # the player store: Qt SQL's drivers for the embedded file and a shared server
    libqt5sql5-sqlite libqt5sql5-psql
    # benchmarks and fuzzing
    libbenchmark-dev clang-14 libclang-rt-14-dev llvm-14 valgrind hyperfine
    # real services for the test run and the demo: Secret Service, sound server
    dbus dbus-x11 gnome-keyring libsecret-tools pulseaudio pulseaudio-utils
    # voice for the simulator, a real X server for tests that need one
    espeak-ng xvfb xdotool
    # a real database server for the shared store, a real metrics scraper (and its linter)
    postgresql prometheus
    # install and package checks: desktop entry and metainfo validators, cpack's DEB tools
    desktop-file-utils appstream dpkg-dev file lintian man-db
    ca-certificates
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    if [[ $status != installed ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#PACKAGES[@]} packages are installed"
    exit 0
fi

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}

echo "install-deps: installing ${missing[*]}"
# env passes the variable through sudo, which would otherwise drop it. The lock timeout lets a
# concurrent apt run finish instead of failing this one.
as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q \
    --no-install-recommends "${missing[@]}"
