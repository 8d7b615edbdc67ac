#!/usr/bin/env bash
# Runs inside dbus-run-session for the keyring tests: unlocks a fresh keyring that lives in the
# temporary home the test gave us, tells the test the private bus address, and keeps the bus up
# until the test closes our standard input.
set -eu
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '%s' "$KEYRING_TEST_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
echo "BUS $DBUS_SESSION_BUS_ADDRESS"
cat >/dev/null
