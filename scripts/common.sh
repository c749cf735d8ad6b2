#!/bin/sh
# Shared by the quick-start commands: installs missing Debian packages and
# builds the program into build/ (set QUORLIN_BUILD_DIR to build elsewhere).
set -eu
QUORLIN_SOURCE_DIR=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
QUORLIN_BUILD_DIR=${QUORLIN_BUILD_DIR:-$QUORLIN_SOURCE_DIR/build}

quorlin_install_packages() {
    missing=""
    for pkg in $(grep -v '^#' "$QUORLIN_SOURCE_DIR/scripts/packages.txt") "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

quorlin_build() {
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ ! -f "$QUORLIN_BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$QUORLIN_SOURCE_DIR" -B "$QUORLIN_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$QUORLIN_BUILD_DIR" -j "$jobs"
}
