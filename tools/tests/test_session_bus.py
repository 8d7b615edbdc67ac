#!/usr/bin/env python3
"""The tests' private session bus starts nothing of the machine's desktop, and a test inherits no bus.

Run by CTest as: test_session_bus.py <dbus-run-session> --config-file=<the tests' bus configuration>.
On a desktop machine (xdg-desktop-portal with its GTK backend, at-spi2-core, gnome-keyring installed)
the bus of the stock configuration starts the portal on a program's first question for the colour
scheme, and the portal's GTK backend then brings up the accessibility bus beside the test.
"""
import os
import subprocess
import sys
import unittest

RUNNER = sys.argv[1:]

# What the tests' bus may start when asked: the keyring, for the studio's keys.
ALLOWED = {"org.freedesktop.secrets", "org.gnome.keyring"}


def on_the_bus(*command):
    """Runs `command` on a fresh bus of the tests' configuration, returning its exit status and output."""
    done = subprocess.run(RUNNER + ["--"] + list(command), capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout + done.stderr


def dbus_send(*arguments):
    return ["dbus-send", "--session", "--print-reply"] + list(arguments)


class PrivateSessionBus(unittest.TestCase):
    def test_only_the_keyring_can_be_started(self):
        status, said = on_the_bus(*dbus_send("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus.ListActivatableNames"))
        self.assertEqual(status, 0, said)
        names = {line.strip().split('"')[1] for line in said.splitlines() if line.strip().startswith("string")}
        self.assertLessEqual(names - {"org.freedesktop.DBus"}, ALLOWED, said)

    def test_the_machines_portal_and_accessibility_bus_are_not_started(self):
        cases = [
            ("the portal's colour scheme", dbus_send("--dest=org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.Settings.Read",
                                                     "string:org.freedesktop.appearance", "string:color-scheme")),
            ("the accessibility bus", dbus_send("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")),
        ]
        for what, command in cases:
            with self.subTest(what):
                status, said = on_the_bus(*command)
                self.assertNotEqual(status, 0, said)
                self.assertIn("org.freedesktop.DBus.Error.ServiceUnknown", said)

    def test_a_test_inherits_no_bus(self):
        # CTest gives this test the environment every test gets: no accessibility bus of the machine's,
        # and a session bus address where no bus is (so neither the user's bus nor an autolaunch).
        self.assertNotIn("AT_SPI_BUS_ADDRESS", os.environ)
        self.assertNotIn("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", os.environ)
        address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
        self.assertTrue(address.startswith("unix:path="), address)
        self.assertFalse(os.path.exists(address[len("unix:path="):]), address)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
