#!/usr/bin/env python3
"""The cycle table of the real studio: the run build playing a song on each audio back end, under
memory pressure, as root and as a normal user at the default memory-lock limit.

    sudo bench/RuruvavOzed/studio-pressure.py [--studio build/run/OxbaneStudio/oxbane-studio]
        [--who root,user] [--backends jack,pulse,pipewire,pipewire-jack,pipewire-pwjack] [--seconds 20]
        [--pageout 0.2] [--threads] [--perf] [--keep] [--user-limit-kb 8192] [--plugins URI,URI]

The cgroup's reclaim alone spares the pages a cycle touched lately, locked or not (the same rows with
nothing locked, --user-limit-kb 0, met no fault either); --pageout adds the kernel's hardest taking
back, every file mapping of the studio paged out every 0.2 s, under which an unlocked audio thread
faults hundreds of times in 20 s: the table is run with it.

For each (who, back end): a sound server of the run's own (jackd's dummy driver; PulseAudio with a null
sink; PipeWire with a dummy driver), the studio on a song of four tracks of a 90-second take, on an X
server of the run's own (Xvfb, openbox), Space pressed to play. Then a memory cgroup (v1 or v2, below
this process's own) round the studio and its server is limited to a little above what they hold
(--headroom-mib), and a neighbour in it takes anonymous memory a few MiB at a time, touching all it
holds, until the kernel has taken back all but a share (--taken) of the group's evictable file pages
(no swap: only file pages can go, the unlocked code of the studio and its libraries among them), and
holds it while the studio plays on (--seconds). Major faults of every thread (/proc/PID/task/*/stat,
field 12) are counted over that stretch, with VmLck, RssFile before and after, the group's faults,
and what the studio said about memory locking (the sentences it writes as its message line shows
them; a picture of the screen is kept in each run's folder with --keep).

A page another process maps stays charged to that process's cgroup, out of this one's reach: the
client libraries the audio threads run (libasound, libjack, libpipewire with SPA's plug-ins and
PipeWire's modules, libpulse, the pcms' ALSA modules) are copies of the run's own, and every file the
studio maps is dropped from the page cache before it starts (where no other process maps it), so that
what it reads in is the group's. Each row also says how much of each copy was still resident after
the pressure (fincore): what the kernel took back of the libraries. libc, libm and libstdc++ are every
process's: the pressure does not reach them here.

The user is nobody (65534) with no capabilities, its hard RLIMIT_MEMLOCK the machine's default
(8 MiB unless --user-limit-kb says otherwise). JACK served by PipeWire's libjack needs pipewire-jack
unpacked by tools/install-deps.sh --tests (OXB_PIPEWIRE_JACK_DIR, /usr/local/share/oxbane/pipewire-jack);
so does pipewire-pwjack, PipeWire's pcm in a studio whose libjack is PipeWire's (as where that libjack is
the system's: Fedora, or pipewire-jack's ld.so.conf.d file), which loads libpipewire before main.
Runs in a mount namespace of its own with a private /dev/shm (JACK's registry), so it meets no other
run's JACK servers.
"""
import argparse
import ctypes
import glob
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LIBDIR = "/usr/lib/x86_64-linux-gnu"
NOBODY = 65534
RATE = 48000

# The studio's audio threads, by their names: the device's own ("oxb-alsa-io"; on JACK, libjack's
# process thread, which takes the name of the thread that made it, the studio's "oxb-server" calls,
# as do libjack's other threads), PipeWire's thread loops ("alsa-pipewire", libpipewire-jack's
# "pw-..." ) and its data loops (unnamed: the name of the thread that opened the pcm, the studio's
# main one), libpulse's threaded main loop ("threaded-ml").
AUDIO_NAMES = ["unnamed-loop", "oxb-alsa-io", "oxb-server", "alsa-pipewire", "pw-", "data-loop", "threaded-ml",
               "jack"]


def say(*words):
    print(*words, file=sys.stderr, flush=True)


# --- the song -----------------------------------------------------------------------------------------

def lv2_component(uri):
    """The component codes the studio gives an LV2 plug-in (its URI's 64-bit FNV-1a hash, halved)."""
    h = 14695981039346656037
    for c in uri.encode():
        h = ((h ^ c) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    def half(v):
        while v in (0, 0x4F78626E, 0x6170706C):  # 'Oxbn', 'appl'
            v = (v + 1) & 0xFFFFFFFF
        return v
    return {"type": 0x61756678, "subType": half(h >> 32), "manufacturer": half(h & 0xFFFFFFFF)}


def write_song(folder, device, seconds=90, tracks=4, plugins=()):
    """A song of `tracks` tracks on `device`, each playing one 16-bit mono take of a low note with hiss;
    the first through a board of the LV2 plug-ins `plugins` (URIs), at their defaults."""
    audio = os.path.join(folder, "audio")
    os.makedirs(audio, exist_ok=True)
    os.makedirs(os.path.join(folder, "exports"), exist_ok=True)
    frames = seconds * RATE
    wav = os.path.join(audio, "T01-take.wav")
    if not os.path.exists(wav):
        noise = 1
        body = bytearray()
        for i in range(frames):
            noise = (noise * 1664525 + 1013904223) & 0xFFFFFFFF
            v = 0.3 * math.sin(2 * math.pi * 82.4 * i / RATE) + ((noise >> 8) - (1 << 23)) / float(1 << 27)
            body += struct.pack("<h", max(-32767, min(32767, int(v * 32767))))
        with open(wav, "wb") as f:
            f.write(b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE")
            f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
            f.write(b"data" + struct.pack("<I", len(body)) + bytes(body))
    song = {
        "version": 1, "name": "Pressure", "bpm": 120, "numerator": 4, "denominator": 4, "countInBars": 0,
        "sampleRate": RATE, "bitDepth": 24, "key": "", "notes": "", "deviceUID": device, "bufferFrames": 256,
        "compensationSamples": 0, "trimSamples": 0, "clickOn": False, "clickLevel": 0.5, "clickOutput": 0,
        "clickSound": "drums", "musicOutput": 0, "ridesOn": True,
        "tracks": [{"armed": False, "id": t, "input": 0, "level": 0.5, "muted": False, "name": "Track %d" % t,
                    "pan": 0, "plate": 0, "room": 0, "solo": False} for t in range(1, tracks + 1)],
        "takes": [{"id": str(uuid.UUID(int=0x5EED0000000040008000000000000000 + t)).upper(), "track": t, "file": "T01-take.wav", "startSample": 0,
                   "lengthSamples": frames, "fileOffset": 0, "createdAt": "2026-01-01T00:00:00Z",
                   "kind": "import", "dropouts": 0} for t in range(1, tracks + 1)],
    }
    if plugins:
        board = str(uuid.UUID(int=0xB0A2D000000040008000000000000001)).upper()
        song["tracks"][0]["board"] = board
        song["boards"] = [{"id": board, "name": "Plug-ins", "slots": [
            {"pedal": str(uuid.UUID(int=0x9EDA1000000040008000000000000000 + i)).upper(), "name": uri.rsplit("/", 1)[-1],
             "component": lv2_component(uri), "values": {}, "on": True} for i, uri in enumerate(plugins)]}]
    with open(os.path.join(folder, "song.json"), "w") as f:
        json.dump(song, f, indent=2)


# --- the memory cgroup -------------------------------------------------------------------------------

class Group:
    """A memory cgroup below this process's own: v2's memory.max, or v1's limit_in_bytes."""

    def __init__(self, name):
        own = open("/proc/self/cgroup").read().splitlines()
        v1 = [l.split(":", 2)[2] for l in own if l.split(":")[1] == "memory"]
        if v1 and os.path.isdir("/sys/fs/cgroup/memory"):
            self.v2 = False
            self.path = "/sys/fs/cgroup/memory" + v1[0].rstrip("/") + "/" + name
        else:
            self.v2 = True
            base = [l.split(":", 2)[2] for l in own if l.startswith("0::")][0]
            self.path = "/sys/fs/cgroup" + base.rstrip("/") + "/" + name
        os.mkdir(self.path)

    def _write(self, name, value):
        with open(os.path.join(self.path, name), "w") as f:
            f.write(str(value))

    def limit(self, limit):
        if self.v2:
            self._write("memory.max", "max" if limit is None else limit)
        else:
            self._write("memory.limit_in_bytes", -1 if limit is None else limit)

    def current(self):
        name = "memory.current" if self.v2 else "memory.usage_in_bytes"
        return int(open(os.path.join(self.path, name)).read())

    def stat(self):
        values = {}
        for line in open(os.path.join(self.path, "memory.stat")):
            key, value = line.split()
            values[key] = int(value)
        if not self.v2:  # v1 names the hierarchy's totals "total_*", its own pages without
            values = {k[len("total_"):]: v for k, v in values.items() if k.startswith("total_")}
            values["anon"] = values.get("rss", 0)
            values["file"] = values.get("cache", 0)
        return values

    def join(self):
        """An argv prefix that puts the command into the group before it runs."""
        return ["sh", "-c", 'echo $$ >"%s/cgroup.procs" && exec "$@"' % self.path, "sh"]

    def remove(self):
        for _ in range(50):
            try:
                os.rmdir(self.path)
                return
            except OSError:
                time.sleep(0.1)


# --- processes ----------------------------------------------------------------------------------------

def as_who(who, limit_kb):
    if who == "root":
        return []
    # A normal user: no capability at all (CAP_IPC_LOCK neither), the machine's default limit.
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--inh-caps=-all",
            "--bounding-set=-all", "prlimit", "--memlock=%d:%d" % (limit_kb * 1024, limit_kb * 1024), "--"]


class Started:
    def __init__(self, argv, env, log, fds=(), stdin=subprocess.DEVNULL):
        self.log = log
        self.out = open(log, "wb")
        self.proc = subprocess.Popen(argv, env=env, stdout=self.out, stderr=subprocess.STDOUT, pass_fds=fds,
                                     stdin=stdin, start_new_session=True)

    def pid(self):
        return self.proc.pid

    def stop(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.out.close()

    def text(self):
        return open(self.log, errors="replace").read()


def wait_for(test, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.1)
    say("  gave up waiting for " + what)
    return False


def exec_pid(started, name):
    """The pid of the process `name` that `started` (through sh, setpriv, prlimit) became or started."""
    def find():
        todo = [started.pid()]
        while todo:
            pid = todo.pop()
            try:
                if os.path.basename(os.readlink("/proc/%d/exe" % pid)) == name:
                    return pid
                for task in os.listdir("/proc/%d/task" % pid):
                    todo += [int(c) for c in open("/proc/%d/task/%s/children" % (pid, task)).read().split()]
            except OSError:
                pass
        return None
    found = [None]
    wait_for(lambda: found.__setitem__(0, find()) or found[0], 30, name)
    return found[0]


def threads(pid):
    each = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            stat = open("/proc/%d/task/%s/stat" % (pid, task)).read()
            comm = open("/proc/%d/task/%s/comm" % (pid, task)).read().strip()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        each[int(task)] = (comm, int(fields[9]))  # field 12: majflt (the 10th after the name and state)
    return each


def status(pid, key):
    for line in open("/proc/%d/status" % pid):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


# --- what the studio maps, out of the page cache -------------------------------------------------------

libc = ctypes.CDLL(None, use_errno=True)
libc.syscall.restype = ctypes.c_long
POSIX_FADV_DONTNEED = 4


def drop_from_cache(paths):
    for path in paths:
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        os.fsync(fd)  # a page not yet written stays
        libc.posix_fadvise(fd, ctypes.c_long(0), ctypes.c_long(0), POSIX_FADV_DONTNEED)
        os.close(fd)


class Pageout:
    """The kernel's taking back of file pages at its hardest, from outside: every file mapping of the
    process paged out (process_madvise MADV_PAGEOUT) every `every` seconds, the pages the process
    maps alone (a locked page stays). Where the cgroup's reclaim spares what was touched lately, this
    takes it too: the code an audio thread runs each cycle and a loop's rarely taken paths."""
    SYS_pidfd_open, SYS_process_madvise, MADV_PAGEOUT = 434, 440, 21

    class IOVec(ctypes.Structure):
        _fields_ = [("base", ctypes.c_void_p), ("len", ctypes.c_size_t)]

    def __init__(self, pid):
        self.pid = pid
        self.fd = libc.syscall(self.SYS_pidfd_open, pid, 0)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "pidfd_open")

    def once(self):
        spans = []
        try:
            for line in open("/proc/%d/maps" % self.pid):
                parts = line.split(None, 5)
                if len(parts) == 6 and parts[5].startswith("/") and not parts[5].startswith("/dev/"):
                    start, end = (int(x, 16) for x in parts[0].split("-"))
                    spans.append((start, end - start))
        except OSError:
            return
        # One mapping a call: a call stops at the first it may not page out (a locked one: EINVAL).
        for base, length in spans:
            vec = self.IOVec(base, length)
            libc.syscall(self.SYS_process_madvise, self.fd, ctypes.byref(vec), 1, self.MADV_PAGEOUT, 0)

    def run_for(self, seconds, every):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.once()
            time.sleep(every)

    def close(self):
        os.close(self.fd)


def locked_by_file(pid):
    """kB locked of each file the process maps (/proc/PID/smaps' Locked), largest first."""
    each, name = {}, None
    for line in open("/proc/%d/smaps" % pid):
        parts = line.split()
        if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
            name = parts[5] if len(parts) >= 6 else "[anonymous]"
        elif parts[0] == "Locked:" and int(parts[1]):
            each[name] = each.get(name, 0) + int(parts[1])
    return sorted(each.items(), key=lambda kv: -kv[1])


class PlugInWatch:
    """The LV2 libraries the studio maps while it plays, and the most of each that was locked: a track's
    board is printed offline (the track then plays its print), and the plug-ins' instances, with their
    libraries, go when the print is done, so they are watched while they are there."""

    def __init__(self, pid):
        import threading
        self.pid, self.peak, self.now, self.stopped = pid, {}, set(), False
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        while not self.stopped:
            try:
                mapped = {p for p in mapped_files(self.pid) if ".lv2/" in p}
                for name, kb in locked_by_file(self.pid):
                    if ".lv2/" in name:
                        self.peak[name] = max(self.peak.get(name, 0), kb)
            except OSError:
                return
            for name in mapped:
                self.peak.setdefault(name, 0)
            self.now = mapped
            time.sleep(0.02)

    def printed(self, count):
        """Whether `count` plug-in libraries came and went again (their print is done)."""
        return len(self.peak) >= count and not self.now

    def stop(self):
        self.stopped = True
        self.thread.join()


def mapped_files(pid):
    files = set()
    for line in open("/proc/%d/maps" % pid):
        parts = line.split(None, 5)
        if len(parts) == 6 and parts[5].startswith("/"):
            files.add(parts[5].strip())
    return files


# --- the back ends -------------------------------------------------------------------------------------

def pipewire_version():
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libpipewire-0.3-0"], capture_output=True,
                          text=True).stdout.strip()


PIPEWIRE_SERVER_CONF = """context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
    default.clock.rate = 48000
    default.clock.quantum = 256
    default.clock.min-quantum = 256
    default.clock.allowed-rates = [ 48000 ]
    log.level = 2
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access args = { } }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
]
context.objects = [
    # A sink of the graph's own for PipeWire's JACK, whose clients are given only a server with
    # physical ports: a null sink whose ports say they are (with no session manager to set its ports
    # up, it makes its own).
    { factory = adapter args = { factory.name = support.null-audio-sink node.name = oxb-null media.class = Audio/Sink
      audio.position = [ FL FR ] object.linger = true node.always-process = true node.physical = true
      port.physical = true adapter.auto-port-config = { mode = dsp monitor = false control = false position = preserve } } }
    { factory = spa-node-factory args = { factory.name = support.node.driver node.name = oxb-dummy-driver
      priority.driver = 20000 } }
]
"""

def pipewire_client_conf(last_module, properties):
    """A PipeWire client's configuration: its modules (the native protocol, client nodes, and
    `last_module`), SPA's converter and support, and the properties of what it makes."""
    return """context.properties = {
    support.dbus = false
    log.level = 1
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-%s }
]
%s
""" % (last_module, properties)


# What the pipewire pcm's client loads: with no session manager to link its stream, the stream makes
# its own ports and is processed unlinked by the dummy driver.
PIPEWIRE_CLIENT_CONF = pipewire_client_conf("adapter", """stream.properties = {
    node.always-process = true
    adapter.auto-port-config = { mode = dsp monitor = false control = false position = preserve }
}""")

# What PipeWire's libjack reads (jack.conf): its JACK nodes processed with no session manager to
# link them (node.always-process).
PIPEWIRE_JACK_CONF = pipewire_client_conf("metadata", """jack.properties = {
    node.always-process = true
    jack.self-connect-mode = allow
}""")


def own_copies(folder, pipewire_jack=None, alsa_extra=()):
    """Copies of the client libraries the audio threads run, in `folder`, that no other process of the
    machine maps: a page another process maps stays charged to that process's cgroup, out of this
    one's reach. Kept by the same names (the keep chooses by file name and the loader's list). The
    environment that makes the studio load them."""
    libs = os.path.join(folder, "libs")
    os.makedirs(libs + "/alsa-lib")
    for name in ("libasound.so.2", "libjack.so.0", "libpipewire-0.3.so.0", "libpulse.so.0", "libpulsecommon-16.1.so"):
        if os.path.exists(LIBDIR + "/" + name):
            shutil.copy(os.path.realpath(LIBDIR + "/" + name), libs + "/" + name)
    if pipewire_jack:
        shutil.copy(os.path.realpath(pipewire_jack), libs + "/libjack.so.0")
    shutil.copytree(LIBDIR + "/spa-0.2", libs + "/spa-0.2", symlinks=True)
    shutil.copytree(LIBDIR + "/pipewire-0.3", libs + "/pipewire-0.3", symlinks=True,
                    ignore=shutil.ignore_patterns("jack", "v4l2", "*.conf"))
    for module in glob.glob(LIBDIR + "/alsa-lib/*.so"):
        os.symlink(module, libs + "/alsa-lib/" + os.path.basename(module))
    for module in [LIBDIR + "/alsa-lib/libasound_module_pcm_pulse.so"] + list(alsa_extra):
        target = libs + "/alsa-lib/" + os.path.basename(module)
        if os.path.lexists(target):
            os.unlink(target)
        shutil.copy(os.path.realpath(module), target)
    return {"LD_LIBRARY_PATH": libs, "SPA_PLUGIN_DIR": libs + "/spa-0.2", "PIPEWIRE_MODULE_DIR": libs + "/pipewire-0.3",
            "ALSA_PLUGIN_DIR": libs + "/alsa-lib"}


def resident(folder):
    """Of each client library copied (those the studio maps), its resident kB against its size (fincore)."""
    each = []
    for path in sorted(glob.glob(folder + "/libs/*.so*") + glob.glob(folder + "/libs/alsa-lib/*.so") +
                       glob.glob(folder + "/libs/spa-0.2/*/*.so") + glob.glob(folder + "/libs/pipewire-0.3/*.so")):
        if os.path.islink(path):
            continue
        out = subprocess.run(["fincore", "-b", "-n", "-o", "RES,SIZE", path], capture_output=True, text=True).stdout.split()
        if len(out) == 2 and int(out[0]) > 0:
            each.append((os.path.relpath(path, folder + "/libs"), int(out[0]) >> 10, int(out[1]) >> 10))
    return each


class Backend:
    def __init__(self, name, work, who, limit_kb):
        self.name, self.work, self.who, self.limit_kb = name, work, who, limit_kb
        self.folder = os.path.join(work, "%s-%s" % (who, name))
        os.makedirs(self.folder)
        for sub in ("home", "runtime", "config"):
            os.makedirs(os.path.join(self.folder, sub))
        os.chmod(os.path.join(self.folder, "runtime"), 0o700)
        if who != "root":
            for top, dirs, files in os.walk(self.folder):
                os.chown(top, NOBODY, NOBODY)
        self.server = None
        self.client_env = {}
        self.device = ""

    def start(self, group):
        f, who = self.folder, self.who
        base_env = {"PATH": "/usr/bin:/bin", "HOME": f + "/home", "XDG_RUNTIME_DIR": f + "/runtime",
                    "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + f + "/no-bus"}
        prefix = group.join() + as_who(who, self.limit_kb)
        if self.name == "jack":
            self.server = Started(prefix + ["jackd", "--no-realtime", "-n", "oxb-pressure", "-d", "dummy", "-r",
                                            str(RATE), "-p", "256"], base_env, f + "/server.log")
            self.client_env = dict(own_copies(f), JACK_DEFAULT_SERVER="oxb-pressure", OXB_AUDIO_BACKENDS="jack")
            self.device = "jack:oxb-pressure"
            shm = "/dev/shm"
            return wait_for(lambda: any("oxb-pressure" in n for n in os.listdir(shm)) or
                            any("oxb-pressure" in n for n in sum([os.listdir(d) for d in glob.glob(shm + "/jack*")
                                                                  if os.path.isdir(d)], [])), 20, "jackd")
        if self.name == "pulse":
            socket = f + "/runtime/native"
            with open(f + "/client.conf", "w") as c:
                c.write("autospawn = no\n")
            with open(f + "/server.pa", "w") as s:
                s.write("load-module module-null-sink sink_name=oxb_null\n"
                        "load-module module-native-protocol-unix socket=%s auth-anonymous=1\n"
                        "set-default-sink oxb_null\n" % socket)
            env = dict(base_env, XDG_CONFIG_HOME=f + "/config")
            self.server = Started(prefix + ["pulseaudio", "--daemonize=no", "--use-pid-file=no", "--system=no", "-n",
                                            "-F", f + "/server.pa", "--exit-idle-time=-1", "--log-target=stderr",
                                            "--realtime=no", "--high-priority=no"], env, f + "/server.log")
            self.write_alsa_conf("pcm.!default { type pulse }\nctl.!default { type pulse }\n")
            self.client_env = {**own_copies(f), "PULSE_SERVER": "unix:" + socket, "PULSE_CLIENTCONFIG": f + "/client.conf",
                               "PULSE_COOKIE": f + "/cookie", "OXB_AUDIO_BACKENDS": "alsa",
                               "ALSA_CONFIG_PATH": f + "/asound.conf"}
            self.device = "alsa:default"
            return wait_for(lambda: os.path.exists(socket), 20, "pulseaudio")
        # PipeWire, for its pcm and for its libjack.
        with open(f + "/config/pipewire.conf", "w") as c:
            c.write(PIPEWIRE_SERVER_CONF)
        with open(f + "/config/client-rt.conf", "w") as c:
            c.write(PIPEWIRE_CLIENT_CONF)
        with open(f + "/config/client.conf", "w") as c:
            c.write(PIPEWIRE_CLIENT_CONF)
        with open(f + "/config/jack.conf", "w") as c:
            c.write(PIPEWIRE_JACK_CONF)
        if who != "root":
            for name in os.listdir(f + "/config"):
                os.chown(f + "/config/" + name, NOBODY, NOBODY)
        env = dict(base_env, PIPEWIRE_CONFIG_DIR=f + "/config")
        self.server = Started(prefix + ["pipewire"], env, f + "/server.log")
        self.client_env = {"PIPEWIRE_RUNTIME_DIR": f + "/runtime", "PIPEWIRE_CONFIG_DIR": f + "/config"}
        version = pipewire_version()
        unpacked_jack = os.environ.get("OXB_PIPEWIRE_JACK_DIR", "/usr/local/share/oxbane/pipewire-jack") + "/" + version
        libjack = glob.glob(unpacked_jack + LIBDIR + "/pipewire-0.3/jack/libjack.so.0")
        if self.name != "pipewire" and not libjack:
            raise SystemExit("pipewire-jack %s is not unpacked in %s (run tools/install-deps.sh --tests)" % (version, unpacked_jack))
        if self.name in ("pipewire", "pipewire-pwjack"):
            unpacked = os.environ.get("OXB_PIPEWIRE_ALSA_DIR", "/usr/local/share/oxbane/pipewire-alsa") + "/" + version
            module = unpacked + LIBDIR + "/alsa-lib/libasound_module_pcm_pipewire.so"
            conf = unpacked + "/usr/share/alsa/alsa.conf.d/50-pipewire.conf"
            if not os.path.exists(module):
                raise SystemExit("pipewire-alsa %s is not unpacked in %s (run tools/install-deps.sh --tests)" % (version, unpacked))
            self.write_alsa_conf("<%s>\npcm.!default pipewire\n" % conf)
            # pipewire-pwjack: the system's libjack is PipeWire's (Fedora's, or pipewire-jack's
            # ld.so.conf.d file), which loads libpipewire with the studio, before the pcm opens.
            self.client_env.update(own_copies(f, pipewire_jack=libjack[0] if self.name == "pipewire-pwjack" else None,
                                              alsa_extra=[module]))
            self.client_env.update({"OXB_AUDIO_BACKENDS": "alsa", "ALSA_CONFIG_PATH": f + "/asound.conf"})
            self.device = "alsa:default"
        else:
            self.client_env.update(own_copies(f, pipewire_jack=libjack[0]))
            self.client_env.update({"OXB_AUDIO_BACKENDS": "jack", "JACK_DEFAULT_SERVER": "default"})
            self.device = "jack:default"
        return wait_for(lambda: os.path.exists(f + "/runtime/pipewire-0"), 20, "pipewire")

    def write_alsa_conf(self, definitions):
        with open(self.folder + "/asound.conf", "w") as c:
            c.write("</usr/share/alsa/alsa.conf>\n" + definitions)
        if self.who != "root":
            os.chown(self.folder + "/asound.conf", NOBODY, NOBODY)

    def stop(self):
        if self.server:
            self.server.stop()


# --- what the studio said ------------------------------------------------------------------------------

def said(log):
    """What the studio said of memory locking: the sentences it writes on standard error as its message
    line shows them (the run's screen.png has the window)."""
    told = []
    for line in open(log, errors="replace"):
        if ("could not be locked" in line or "engine's code" in line) and line.strip() not in told:
            told.append(line.strip())
    return " / ".join(told)


# --- one run -------------------------------------------------------------------------------------------

def audio_thread(name):
    return any(name.startswith(n) for n in AUDIO_NAMES)


def run(args, work, who, backend_name, display_env):
    backend = Backend(backend_name, work, who, args.user_limit_kb)
    group = Group("oxb-studio-%d-%s-%s" % (os.getpid(), who, backend_name))
    studio = neighbour = bus = None
    row = {"who": who, "backend": backend_name}
    try:
        if not backend.start(group):
            row["error"] = "the server did not start: " + backend.server.text()[-400:]
            return row
        song = os.path.join(backend.folder, "Pressure.talvek")
        write_song(song, backend.device, plugins=args.plugins)
        shutil.copy(os.path.join(work, "T01-take.wav"), os.path.join(song, "audio", "T01-take.wav"))
        if who != "root":
            for top, dirs, files in os.walk(backend.folder):
                for name in dirs + files:
                    os.lchown(os.path.join(top, name), NOBODY, NOBODY)
        # What the studio and its libraries map, out of the page cache (what no other process maps):
        # read in again, their pages are the group's, and its limit takes them back.
        drop_from_cache(args.cached + [p for p in glob.glob(backend.folder + "/libs/**", recursive=True)
                                       if os.path.isfile(p) and not os.path.islink(p)])
        # A session bus of the run's own, its user's.
        bus = Started(as_who(who, args.user_limit_kb) + ["dbus-daemon", "--session", "--nofork", "--print-address",
                                                         "--nopidfile"], dict(display_env, HOME=backend.folder + "/home"),
                      backend.folder + "/bus.log")
        wait_for(lambda: "unix:" in bus.text(), 20, "the session bus")
        display_env = dict(display_env, DBUS_SESSION_BUS_ADDRESS=bus.text().split()[0])
        env = dict(display_env)
        env.update({"HOME": backend.folder + "/home", "XDG_RUNTIME_DIR": backend.folder + "/runtime",
                    "XDG_CONFIG_HOME": backend.folder + "/home/.config", "XDG_DATA_HOME": backend.folder + "/home/.local",
                    "XDG_CACHE_HOME": backend.folder + "/home/.cache", "PATH": "/usr/bin:/bin",
})
        env.update(backend.client_env)
        studio = Started(group.join() + as_who(who, args.user_limit_kb) + [args.studio, song], env,
                         backend.folder + "/studio.log")
        pid = exec_pid(studio, "oxbane-studio")
        if not pid:
            row["error"] = "the studio did not start: " + studio.text()[-400:]
            return row
        window = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid),
                                 "--name", "Oxbane Studio"], env=display_env, capture_output=True, text=True).stdout.split()
        if not window:
            row["error"] = "no window: " + studio.text()[-400:]
            return row
        watch = PlugInWatch(pid) if args.plugins else None
        time.sleep(3)
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], env=display_env, capture_output=True)
        time.sleep(1)
        subprocess.run(["xdotool", "key", "space"], env=display_env)
        time.sleep(5)
        if watch:
            # The board's plug-ins are made for the track's print once the studio has listed them (its
            # probe of every LV2 plug-in): their libraries mapped and their keep tried while it prints,
            # let go when the print is in. The track then plays its print.
            row["plugins_loaded"] = wait_for(lambda: watch.printed(len(args.plugins)), 180, "the board's print")
            watch.stop()
            row["plugins_peak"] = sorted(watch.peak.items())
            time.sleep(3)
        read_before = int(re.search(r"rchar: (\d+)", open("/proc/%d/io" % pid).read()).group(1))
        mapped = mapped_files(pid)
        locked = locked_by_file(pid)
        stat = group.stat()
        working = group.current()
        reclaimable = stat.get("active_file", 0) + stat.get("inactive_file", 0)
        # A little above what the studio and its server hold. The neighbour then takes memory a few
        # MiB at a time until the kernel has taken back a share (1 - --taken) of the group's file pages
        # that are not locked (no swap: only file pages can go), and holds it all while it plays.
        limit = working + args.headroom_mib * (1 << 20)
        group.limit(limit)
        neighbour = Started(group.join() + [sys.executable, "-u", "-c", """
import sys, threading, time
held = []
def grow():
    for line in sys.stdin:
        held.append(bytearray(int(line) << 20))
        print("held", sum(len(b) for b in held) >> 20, flush=True)
threading.Thread(target=grow, daemon=True).start()
while True:
    for b in list(held):
        for i in range(0, len(b), 4096): b[i] = (b[i] + 1) & 255
    time.sleep(0.02)
"""], {"PATH": "/usr/bin:/bin"}, backend.folder + "/neighbour.log", stdin=subprocess.PIPE)
        evictable = lambda: (lambda st: st.get("active_file", 0) + st.get("inactive_file", 0))(group.stat())
        start_evictable = evictable()
        hold = 0
        while hold < 4096 and evictable() > start_evictable * args.taken and studio.proc.poll() is None:
            step = args.headroom_mib if hold < reclaimable >> 20 else 2
            if neighbour.proc.poll() is not None:
                break
            neighbour.proc.stdin.write(b"%d\n" % step)
            neighbour.proc.stdin.flush()
            hold += step
            wait_for(lambda: "held %d\n" % hold in neighbour.text(), 30, "the neighbour")
            time.sleep(0.3)
        hold <<= 20
        time.sleep(1)
        before = threads(pid)
        file_before = status(pid, "RssFile")
        stat_before = group.stat()
        perf = None
        if args.perf:
            # Where each major fault was taken, by thread: `perf report -i <run>/perf.data --sort comm,dso,sym`.
            perf = subprocess.Popen(["perf", "record", "-q", "-e", "major-faults", "-d", "-g", "-p", str(pid), "-o",
                                     backend.folder + "/perf.data"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
        if args.pageout:
            pageout = Pageout(pid)
            pageout.run_for(args.seconds, args.pageout)
            pageout.close()
        else:
            time.sleep(args.seconds)
        after = threads(pid)
        if perf:
            perf.send_signal(signal.SIGINT)
            perf.wait()
        file_after = status(pid, "RssFile")
        stat_after = group.stat()
        subprocess.run("xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >%s/screen.png" % backend.folder, shell=True, env=display_env)
        read_after = int(re.search(r"rchar: (\d+)", open("/proc/%d/io" % pid).read()).group(1))
        row.update({
            "working_set_mib": working / 2**20, "file_mib": start_evictable / 2**20,
            "left_mib": evictable() / 2**20, "limit_mib": limit / 2**20,
            "neighbour_mib": hold / 2**20, "rss_file_kb": (file_before, file_after), "vmlck_kb": status(pid, "VmLck"),
            "vmswap_kb": status(pid, "VmSwap"),
            "read_mib": (read_after - read_before) / 2**20,
            "group_faults": stat_after.get("pgmajfault", 0) - stat_before.get("pgmajfault", 0),
            "group_file_mib": (stat_before.get("file", 0) / 2**20, stat_after.get("file", 0) / 2**20),
            "unevictable_mib": stat_after.get("unevictable", 0) / 2**20,
            "threads": {tid: (name, after[tid][1] - before.get(tid, (name, 0))[1]) for tid, (name, _) in after.items()},
            "libjack": sorted(p for p in mapped if "libjack" in p),
            "said": said(studio.log), "pid": pid, "locked": locked, "resident": resident(backend.folder),
        })
        group.limit(None)
        return row
    finally:
        if neighbour:
            neighbour.stop()
        if studio:
            studio.stop()
        backend.stop()
        if bus:
            bus.stop()
        group.remove()


def print_row(row):
    head = "%-4s %-13s" % (row["who"], row["backend"])
    if "error" in row:
        print(head, "ERROR", row["error"].replace("\n", " | "), flush=True)
        return
    audio = {}
    others = 0
    for tid, (name, faults) in sorted(row["threads"].items()):
        # A client library's loop thread that names itself nothing keeps the name of the thread that
        # made it: PipeWire's data loops, made as the pcm opens on the studio's main thread.
        if name == "oxbane-studio" and tid != row["pid"]:
            name = "unnamed-loop"
        if audio_thread(name):
            audio.setdefault(name, []).append(faults)
        else:
            others += faults
    if any(name == "oxb-virtual-io" for name, _ in row["threads"].values()):
        head += " (NOT ON ITS DEVICE: the studio played on its virtual device)"
    print(head, "audio threads: " + ", ".join("%s %s" % (n, "/".join("+%d" % f for f in fs)) for n, fs in audio.items()),
          "| other threads +%d" % others,
          "| VmLck %d kB | VmSwap %d kB | RssFile %d→%d kB | read %.1f MiB" % (
              row["vmlck_kb"], row["vmswap_kb"], row["rss_file_kb"][0], row["rss_file_kb"][1], row["read_mib"]),
          "| group: +%d major faults, file %.0f→%.0f MiB, unevictable %.0f MiB" % (
              row["group_faults"], row["group_file_mib"][0], row["group_file_mib"][1], row["unevictable_mib"]),
          "| limit %.0f MiB (working set %.0f, evictable file %.0f→%.0f), neighbour %.0f MiB" % (
              row["limit_mib"], row["working_set_mib"], row["file_mib"], row["left_mib"], row["neighbour_mib"]),
          "| libjack %s" % (",".join(row["libjack"]) or "-"),
          "| said: %s" % (row["said"] or "(nothing)"), flush=True)
    if "plugins_loaded" in row:
        print("     plug-ins %s; the most locked of each while it printed (kB): %s" % (
            "loaded for the track's print and let go" if row["plugins_loaded"] else "NOT PRINTED",
            ", ".join("%s %d" % (os.path.basename(n), k) for n, k in row["plugins_peak"]) or "none"), flush=True)
    print("     client libraries resident after the pressure (kB of kB): " +
          ", ".join("%s %d/%d" % r for r in row["resident"]), flush=True)
    if row.get("all"):
        print("     locked before the pressure (kB): " +
              ", ".join("%s %d" % (os.path.basename(n), k) for n, k in row["locked"]), flush=True)
        for tid, (name, faults) in sorted(row["threads"].items()):
            print("     %7d %-16s +%d" % (tid, name, faults))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--studio", default=os.path.join(ROOT, "build/run/OxbaneStudio/oxbane-studio"))
    parser.add_argument("--who", default="root,user")
    parser.add_argument("--backends", default="jack,pulse,pipewire,pipewire-jack,pipewire-pwjack")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--headroom-mib", type=int, default=8)
    parser.add_argument("--taken", type=float, default=0.3,
                        help="what is left of the group's evictable file pages once the neighbour holds its memory")
    parser.add_argument("--pageout", type=float, default=0, metavar="SECONDS",
                        help="also page out every file mapping of the studio's every SECONDS (process_madvise)")
    parser.add_argument("--perf", action="store_true", help="record the studio's major faults (perf.data in each run's folder)")
    parser.add_argument("--user-limit-kb", type=int, default=8192)
    parser.add_argument("--threads", action="store_true", help="every thread's faults under each row")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--plugins", default="", metavar="URIS",
                        help="LV2 plug-ins (URIs, comma-separated) on a board on the first track, such as x42's "
                             "limiter and EQ: http://gareus.org/oss/lv2/dpl#stereo,http://gareus.org/oss/lv2/fil4#stereo")
    args = parser.parse_args()
    args.plugins = [u for u in args.plugins.split(",") if u]
    if os.geteuid() != 0:
        raise SystemExit("run as root: the memory cgroup, the user's switch and the page cache's drops need it")
    # A stop (timeout's, ^C) ends what the run started, through the clean-ups of each step.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if os.environ.get("OXB_PRESSURE_NS") != "1":
        # A mount namespace with a /dev/shm of its own: JACK's registry meets no other run's servers.
        os.environ["OXB_PRESSURE_NS"] = "1"
        os.execvp("unshare", ["unshare", "-m", "--propagation", "private", "sh", "-c",
                              'mount -t tmpfs -o mode=1777 tmpfs /dev/shm && exec "$@"', "sh", sys.executable]
                  + sys.argv)
    args.studio = os.path.abspath(args.studio)
    work = tempfile.mkdtemp(prefix="oxb-studio-pressure.")
    os.chmod(work, 0o755)
    display = None
    try:
        write_song(os.path.join(work, "song-template"), "")
        shutil.move(os.path.join(work, "song-template", "audio", "T01-take.wav"), os.path.join(work, "T01-take.wav"))
        # A display of the run's own, the first free one (Xvfb says its number).
        read, write = os.pipe()
        display = Started(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24", "-ac", "-nolisten", "tcp"],
                          None, work + "/xvfb.log", fds=(write,))
        os.close(write)
        number = int(os.read(read, 32).decode().strip())
        os.close(read)
        display_env = {"DISPLAY": ":%d" % number, "PATH": "/usr/bin:/bin", "HOME": work}
        manager = Started(["openbox", "--sm-disable"], display_env, work + "/openbox.log")
        # The files the studio's run maps, for the drop before each run: its build, the machine's
        # libraries under /usr/lib (those no other process maps leave the cache).
        args.cached = [args.studio] + glob.glob(os.path.dirname(args.studio) + "/../**/*.so*", recursive=True)
        for pattern in ("/*.so*", "/qt6/**/*.so", "/alsa-lib/*.so", "/spa-0.2/**/*.so", "/pipewire-0.3/**/*.so",
                        "/pulseaudio/*.so", "/gio/**/*.so"):
            args.cached += glob.glob(LIBDIR + pattern, recursive=True)
        args.cached += glob.glob("/usr/local/share/oxbane/pipewire-*/**/*.so*", recursive=True)
        print("who  back end      (major faults of each thread over %d s of play under pressure)" % args.seconds,
              flush=True)
        for who in args.who.split(","):
            for backend in args.backends.split(","):
                say("%s on %s" % (who, backend))
                row = run(args, work, who, backend, display_env)
                row["all"] = args.threads
                print_row(row)
        manager.stop()
    finally:
        if display:
            display.stop()
        if args.keep:
            say("kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
