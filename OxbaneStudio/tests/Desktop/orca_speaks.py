#!/usr/bin/python3
"""Runs the Orca screen reader of the machine as its own `orca` command does, writing its debug output
to a file line by line, so that a test reads what Orca says as it says it (each utterance is a
"SPEECH OUTPUT: '...'" line, with the events Orca handled around it).

Orca's command is not run itself for two reasons: it writes its debug file through a buffer of several
kilobytes, so that its last words reach the file only when it ends, and it refuses to start while any
other Orca of the same user runs anywhere on the machine (it looks with pgrep), which would make a test
depend on what else the machine runs. Everything else is Orca's own start: its settings manager with a
settings folder of the test's, then orca.main().

The settings differ from a new user's in what says nothing of the application: no echo of the keys
pressed (the test knows them), no braille (no braille display is there; each try writes a trace) and
no sounds.

Usage: orca_speaks.py <debug file> <settings folder>
"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {"enableKeyEcho": False, "enableBraille": False, "enableSound": False})
sys.exit(orca.main())
