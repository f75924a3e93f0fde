#!/usr/bin/env bash
# Runs a test program in a private D-Bus session whose secret store (an unlocked keyring
# in a temporary folder) answers, as on a desktop.
# Usage: keychain_session.sh PROGRAM
set -euo pipefail
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$data
exec dbus-run-session -- bash -c \
    'echo -n norvel | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "$0"' "$1"
