#!/usr/bin/env python3
"""The README's commands compile as many jobs at once as the cores and the memory available hold
(tools/compile-jobs.sh), a container's or slice's memory cgroup included, whichever cgroup version.

Run by CTest as: test_compile_jobs.py <repository> <scratch folder>. Each case is a machine made of
files: its /proc (meminfo, the process's cgroups, the mounts) and its cgroup folders, read through
OXB_JOBS_SYSROOT by a copy of the script beside measured peaks of its own (the run command's light
compiles 600 MiB, its heavy pool's 1000 MiB; the tests' 800 and 1600 MiB besides), so the figures
below follow from the case alone."""
import os
import shutil
import subprocess
import sys
import unittest

REPOSITORY, SCRATCH = sys.argv[1:3]
GIB = 1 << 30
MIB = 1 << 20
V1_UNLIMITED = 9223372036854771712

# mountinfo lines of the hierarchies a case's cgroup files sit in.
V2_MOUNT = "30 25 0:27 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate"
V1_MOUNTS = ("40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
             "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
             "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw")


def machine(folder, available_mib, cgroup, mounts, files):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "proc/self"))
    with open(os.path.join(folder, "proc/meminfo"), "w") as f:
        f.write(f"MemTotal:       99999999 kB\nMemFree:          123456 kB\nMemAvailable:   {available_mib * 1024} kB\n")
    with open(os.path.join(folder, "proc/self/cgroup"), "w") as f:
        f.write(cgroup + "\n")
    with open(os.path.join(folder, "proc/self/mountinfo"), "w") as f:
        f.write("22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n" + mounts + "\n")
    for path, text in files.items():
        path = os.path.join(folder, path.lstrip("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(f"{text}\n")


# name, MemAvailable (MiB), /proc/self/cgroup, mounts, cgroup files, cores, OXB_JOBS, (jobs, heavy),
# the words the chosen limit is said with.
CASES = [
    ("a v2 container's limit", 20 * 1024, "0::/user.slice/build.scope", V2_MOUNT,
     {"/sys/fs/cgroup/user.slice/build.scope/memory.max": 5 * GIB,
      "/sys/fs/cgroup/user.slice/build.scope/memory.current": 0,
      "/sys/fs/cgroup/user.slice/build.scope/memory.stat": "anon 0\ninactive_file 0"},
     8, None, (7, 1), "/sys/fs/cgroup/user.slice/build.scope"),
    ("a v2 slice's limit above an unlimited scope", 20 * 1024, "0::/app.slice/build.scope", V2_MOUNT,
     {"/sys/fs/cgroup/app.slice/build.scope/memory.max": "max",
      "/sys/fs/cgroup/app.slice/build.scope/memory.current": 0,
      "/sys/fs/cgroup/app.slice/memory.max": 3 * GIB,
      "/sys/fs/cgroup/app.slice/memory.current": 0},
     8, None, (3, 1), "/sys/fs/cgroup/app.slice"),
    ("a v2 limit less what the cgroup holds, its inactive page cache given back", 20 * 1024, "0::/ci", V2_MOUNT,
     {"/sys/fs/cgroup/ci/memory.max": 8 * GIB,
      "/sys/fs/cgroup/ci/memory.current": 3 * GIB,
      "/sys/fs/cgroup/ci/memory.stat": f"anon {2 * GIB}\nactive_file 0\ninactive_file {GIB}"},
     8, None, (8, 2), "/sys/fs/cgroup/ci"),
    ("a v2 cgroup namespace's own root", 20 * 1024, "0::/", V2_MOUNT,
     {"/sys/fs/cgroup/memory.max": 6 * GIB, "/sys/fs/cgroup/memory.current": 0},
     16, None, (8, 2), "the memory cgroup's limit (v2, /sys/fs/cgroup)"),
    ("a v1 limit beside an unified hierarchy without memory", 20 * 1024,
     "4:memory:/oxb-8g\n1:cpu:/\n0::/", V1_MOUNTS,
     {"/sys/fs/cgroup/memory/oxb-8g/memory.limit_in_bytes": 8 * GIB,
      "/sys/fs/cgroup/memory/oxb-8g/memory.usage_in_bytes": GIB,
      "/sys/fs/cgroup/memory/oxb-8g/memory.stat": f"cache {GIB}\ntotal_inactive_file {GIB}",
      "/sys/fs/cgroup/memory/memory.limit_in_bytes": V1_UNLIMITED,
      "/sys/fs/cgroup/memory/memory.usage_in_bytes": 10 * GIB},
     8, None, (8, 7), "/sys/fs/cgroup/memory/oxb-8g"),
    ("an unlimited v1 cgroup: MemAvailable", 4 * 1024, "4:memory:/process_api/x", V1_MOUNTS,
     {"/sys/fs/cgroup/memory/process_api/x/memory.limit_in_bytes": V1_UNLIMITED,
      "/sys/fs/cgroup/memory/process_api/x/memory.usage_in_bytes": 10 * GIB,
      "/sys/fs/cgroup/memory/process_api/memory.limit_in_bytes": V1_UNLIMITED,
      "/sys/fs/cgroup/memory/memory.limit_in_bytes": V1_UNLIMITED},
     8, None, (5, 1), "MemAvailable"),
    ("no memory cgroup: the cores", 64 * 1024, "0::/", V2_MOUNT, {}, 8, None, (8, 8), "MemAvailable"),
    ("memory for less than one compile: one", 800, "0::/", V2_MOUNT, {}, 8, None, (1, 1), "MemAvailable"),
    ("OXB_JOBS above what memory holds: the heavy pool still bound", 20 * 1024, "0::/b", V2_MOUNT,
     {"/sys/fs/cgroup/b/memory.max": 5 * GIB, "/sys/fs/cgroup/b/memory.current": 0},
     8, "12", (12, 1), "OXB_JOBS"),
    ("OXB_JOBS below the cores", 64 * 1024, "0::/", V2_MOUNT, {}, 16, "2", (2, 2), "OXB_JOBS"),
]


class CompileJobs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tools = os.path.join(SCRATCH, "tools")
        shutil.rmtree(cls.tools, ignore_errors=True)
        os.makedirs(cls.tools)
        shutil.copy(os.path.join(REPOSITORY, "tools/compile-jobs.sh"), cls.tools)
        with open(os.path.join(cls.tools, "compile-peaks.txt"), "w") as f:
            f.write("# MiB pool target [run]\n600 light small_lib run\n450 light smaller_lib run\n1000 heavy big_lib run\n"
                    "800 light some_tests\n1600 heavy heavy_tests\n")

    def choose(self, folder, cores, jobs, command=("run",)):
        environment = {key: value for key, value in os.environ.items() if key != "OXB_JOBS"}
        environment.update({"OXB_JOBS_SYSROOT": folder, "OXB_JOBS_CORES": str(cores)})
        if jobs is not None:
            environment["OXB_JOBS"] = jobs
        return subprocess.run(["bash", os.path.join(self.tools, "compile-jobs.sh"), *command], env=environment,
                              capture_output=True, text=True, timeout=60)

    def test_jobs_fit_the_cores_and_the_memory_available(self):
        for index, (name, available, cgroup, mounts, files, cores, jobs, chosen, said) in enumerate(CASES):
            with self.subTest(name):
                folder = os.path.join(SCRATCH, f"machine-{index}")
                machine(folder, available, cgroup, mounts, files)
                done = self.choose(folder, cores, jobs)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(tuple(int(n) for n in done.stdout.split()), chosen)
                # What a user reads: the number chosen and what bounded it.
                self.assertIn(f"Compiling {chosen[0]} at once", done.stderr)
                self.assertIn(said, done.stderr)

    def test_the_test_command_counts_the_tests_compiles_too(self):
        folder = os.path.join(SCRATCH, "machine-commands")
        machine(folder, 20 * 1024, "0::/b", V2_MOUNT, {"/sys/fs/cgroup/b/memory.max": 8 * GIB})
        for command, chosen, light, heavy in [(("run",), (8, 7), "0.6", "1.0"), ((), (8, 1), "0.8", "1.6")]:
            with self.subTest(command=command):
                done = self.choose(folder, 8, None, command)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(tuple(int(n) for n in done.stdout.split()), chosen)
                self.assertIn(f"a compile takes up to {light} GB", done.stderr)
                self.assertIn(f"of the heaviest, {heavy} GB each", done.stderr)

    def test_a_bad_OXB_JOBS_is_refused_saying_so(self):
        folder = os.path.join(SCRATCH, "machine-bad")
        machine(folder, 64 * 1024, "0::/", V2_MOUNT, {})
        for bad in ["0", "four", "-3", "2.5", "8 "]:
            with self.subTest(bad):
                done = self.choose(folder, 8, bad)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertIn(f'OXB_JOBS must be a whole number of jobs of 1 or more, not "{bad}"', done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
