#!/usr/bin/env bash
# Runs the program as a user's screen reader meets it: a private D-Bus
# session, the AT-SPI bus, a virtual display, the program with its
# accessibility on and a plan open, then the walk over the bus.
# usage: run_atspi.sh PROGRAM CLI WALK.py
set -euo pipefail
program=$1 cli=$2 walk=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$cli" new --plan frs-1-16 --output "$work/frs.dat" --quiet
mkdir -p "$work/config/Veltrax"
printf '[SysInfo]\nDefaultLanguage=1\n' > "$work/config/Veltrax/SysInfo.Ini"

dbus-run-session -- bash -c '
    set -euo pipefail
    program=$1 walk=$2 work=$3
    # The display, the bus and the program end with the walk, whatever it found.
    trap "kill \$(jobs -p) 2>/dev/null; wait 2>/dev/null" EXIT
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    until [ -s "$work/display" ]; do sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" "$work/frs.dat" \
        >"$work/program.log" 2>&1 &
    status=0
    /usr/bin/python3 "$walk" || status=$?
    [ $status -eq 0 ] || cat "$work/program.log" >&2
    exit $status
' _ "$program" "$walk" "$work"
