#!/usr/bin/env bash
# Sets up a Debian 12 machine for Veltrax, builds it, then starts the program
# ("start") or runs every test ("test"). Safe to run again: it installs only
# what is missing and rebuilds only what changed.
set -euo pipefail

mode=${1:-start}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(
    build-essential cmake ninja-build git
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libxkbcommon-dev libgl-dev
    libqt6sql6-sqlite libqt6sql6-psql
    qt6-qpa-plugins qt6-translations-l10n fonts-wqy-microhei
    xvfb xauth xdg-utils poppler-utils fp-utils clang-format
)

# A viewer for the compiled help, for the dealer who starts the program.
[ "$mode" = start ] && packages+=(xchm)
# The inventory's tests start a throwaway PostgreSQL cluster of their own.
[ "$mode" = test ] && packages+=(postgresql)
# One test walks the windows over the real accessibility bus, as Orca does.
[ "$mode" = test ] && packages+=(at-spi2-core python3-pyatspi dbus)

source scripts/install-packages.sh
install_packages "${packages[@]}"

cmake --preset default
cmake --build --preset default

case "$mode" in
start)
    exec build/bin/veltrax
    ;;
test)
    QT_QPA_PLATFORM=offscreen ctest --preset default
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
