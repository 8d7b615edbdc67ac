#!/usr/bin/env python3
"""The preloaded slow disk (tools/testing/SlowSync.cpp) holds up and records every call it says it does.

Run by CTest as: test_slow_sync.py <SlowSync module> <SlowSyncCalls program> <scratch folder>.
The program makes each call once in a folder of its own, on its main thread, and times it: run without
the preload and with it (every look and every sync of that folder held up 100 ms), each call must take
the hold with it, and the main thread's record must name it with its backtrace. The table of both runs
is printed. A held disk (a hold file) keeps every call waiting until the file goes.
"""
import os
import shutil
import subprocess
import sys
import unittest

MODULE, PROGRAM, SCRATCH = sys.argv[1:4]
HOLD_MS = 100
# The name each call has in the main thread's record, where it differs from the call's.
RECORDED = {
    "open64": "open", "__open_2": "open", "openat": "open", "openat64": "open", "__openat_2": "open", "creat": "open",
    "lstat": "lstat64", "stat": "stat64", "faccessat": "access", "euidaccess": "access", "scandirat": "scandir",
    "std::filesystem::directory_iterator": "open", "std::filesystem::exists": "stat",
    "mkdirat": "mkdir", "std::filesystem::create_directory": "mkdir", "mkostemp": "mkstemp", "mkstemps": "mkstemp",
    "renameat": "rename", "renameat2": "rename", "std::filesystem::rename": "rename", "linkat": "link",
    "readlinkat": "readlink", "unlinkat": "unlink", "unlinkat(AT_REMOVEDIR)": "rmdir",
    "remove (a file)": "remove", "remove (a folder)": "remove", "std::filesystem::remove": "remove",
}


def run_calls(folder, preload):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    environment = dict(os.environ)
    record = folder + ".record"
    if os.path.exists(record):
        os.remove(record)
    if preload:
        environment.update({"LD_PRELOAD": MODULE, "OXB_SLOW_FOLDERS": folder, "OXB_SLOW_LOOK_MS": str(HOLD_MS),
                            "OXB_SLOW_SYNC_MS": str(HOLD_MS), "OXB_MAIN_THREAD_FILES": record})
    done = subprocess.run([PROGRAM, folder], env=environment, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    times = {}
    for line in done.stdout.splitlines():
        name, ms = line.rsplit("\t", 1)
        times[name] = float(ms)
    recorded = []
    if preload and os.path.exists(record):
        with open(record, errors="replace") as lines:
            recorded = [line.split(" ", 1) for line in lines if " " in line and not line.startswith((" ", "#", "="))]
    return times, recorded


class SlowSync(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plain, _ = run_calls(os.path.join(SCRATCH, "plain"), preload=False)
        folder = os.path.join(SCRATCH, "held")
        cls.held, cls.recorded = run_calls(folder, preload=True)
        cls.folder = folder
        print(f"\n{'call':40} {'alone':>8} {'held':>8}  (ms; every look and sync held {HOLD_MS} ms)")
        for name, ms in cls.plain.items():
            print(f"{name:40} {ms:8.0f} {cls.held.get(name, float('nan')):8.0f}")

    def test_every_call_waits_for_the_hold(self):
        self.assertEqual(set(self.held), set(self.plain))
        for name, ms in self.held.items():
            with self.subTest(name):
                self.assertGreaterEqual(ms, HOLD_MS, f"{name} took {ms:.0f} ms on the slow folder")

    def test_every_call_is_in_the_main_threads_record(self):
        names = {(call, path.strip()) for call, path in self.recorded}
        for number, name in enumerate(self.plain, start=1):
            with self.subTest(name):
                call = RECORDED.get(name, name)
                path = os.path.join(self.folder, f"call-{number}")
                self.assertTrue(any(c == call and p.startswith(path) for c, p in names),
                                f"no \"{call} {path}\" in the record")


    def test_a_held_disk_waits_until_the_hold_is_let_go(self):
        # Every look at the folder waits for as long as the hold file stands, however long that is.
        folder = os.path.join(SCRATCH, "hold")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        hold = folder + ".hold"
        with open(hold, "w"):
            pass
        environment = dict(os.environ)
        environment.update({"LD_PRELOAD": MODULE, "OXB_SLOW_FOLDERS": folder, "OXB_SLOW_LOOK_MS": "0",
                            "OXB_SLOW_SYNC_MS": "0", "OXB_SLOW_HOLD": hold})
        program = subprocess.Popen([PROGRAM, folder], env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        try:
            with self.assertRaises(subprocess.TimeoutExpired, msg="the calls went on while the disk was held"):
                program.wait(timeout=2)
            os.remove(hold)
            output, errors = program.communicate(timeout=300)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        self.assertEqual(program.returncode, 0, errors)
        made = {line.rsplit("\t", 1)[0] for line in output.splitlines()}
        self.assertEqual(made, set(self.plain), "not every call was made once the hold was let go")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
