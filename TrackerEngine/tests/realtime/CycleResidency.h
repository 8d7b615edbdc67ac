#pragma once
// What the cycle-residency tests share: memory pressure on the program's own pages, the counts /proc
// keeps of each thread, and a walk of the machine code the device's cycle runs (every function laid
// out with it and what those call), read from the program's file.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "TrackerEngine/engine/te_cycle_spans.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/engine/te_resident.h"
#include "TrackerEngine/record/te_record_bank.h"
#include "TrackerEngine/tests/MemoryLockLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <link.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The control page below is the including program's own, one for each test program however many of
// its files include this.
namespace CycleResidency {

// Code of the program's own, outside the engine, which nothing runs (it is only read): the kernel
// may take it back. The page cache holds a program in folios, taken back only whole and never while
// a page of one is in use: the control page is the middle of 16 MiB of it, so that its folio holds
// nothing else. With 4 MiB of control, one test program's control page never left (every run), its
// code asking the pages back 2 MiB past it, within one 4-MiB-aligned stretch of the file: a folio
// that large would hold both, and be touched at every ask.
__attribute__((noinline, used)) inline void controlCode()
{
    asm volatile(".skip 16777216, 0xcc");
}
inline const void* const controlPage = reinterpret_cast<const char*>(&controlCode) + (8 << 20);

// From now on this process locks as a user without the right to lock past the memory-lock limit
// (CAP_IPC_LOCK given up), at a limit that holds the audio code but not all the process maps (a
// studio maps hundreds of MB: its threads' stacks, its heaps): the default 8 MB where the hard
// limit allows no more, with address space reserved past the limit, as the studio's is. So the
// cycle's code is kept object by object rather than all the process maps at once. Then kept.
inline int32_t keepTheCycleAsAUser()
{
    constexpr rlim_t limitHeld = rlim_t(64) << 20;
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? limitHeld : std::min(limit.rlim_max, limitHeld);
    ::setrlimit(RLIMIT_MEMLOCK, &limit);
    MemoryLockLimit::mayLockPastTheLimit(false);
    static void* const reserved = ::mmap(nullptr, size_t(limit.rlim_cur) * 4, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    (void)reserved;
    return te_keep_cycle_resident();
}

// From now on this process may lock past the limit again (CAP_IPC_LOCK, where it was given up), the
// way of keeping already chosen.
inline void lockPastTheLimit() { MemoryLockLimit::mayLockPastTheLimit(true); }

// A device's client library (the one holding `client`, a function of it) locked as the device's
// start keeps it: its own segments, alone, an engine's farthest record rings giving their locks up
// for it where the limit leaves no room.
inline bool lockAsItsDeviceDoes(const char* client)
{
    const void* const at = ::dlsym(RTLD_DEFAULT, client);
    const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
    const auto lock = [](const te_resident::Span& s) {
        void* const from = reinterpret_cast<void*>(s.from);
        return ::mlock(from, s.bytes()) == 0 || (te_record_banks_yield(s.bytes()) && ::mlock(from, s.bytes()) == 0);
    };
    for (const te_resident::Object& o : loaded)
        if (at && !o.program && o.holds(reinterpret_cast<uintptr_t>(at)))
            return std::all_of(o.kept.begin(), o.kept.end(), lock);
    return false;
}

inline bool resident(const void* at)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
    unsigned char in = 0;
    return ::mincore(start, page, &in) == 0 && (in & 1) != 0;
}

// The mappings of `file` in this process, with whether each is locked (mlock), as /proc lists them.
struct Mapping {
    uintptr_t from = 0, to = 0;
    bool locked = false;
};
inline std::vector<Mapping> mappingsOf(const std::string& file)
{
    std::vector<Mapping> found;
    std::ifstream smaps("/proc/self/smaps");
    bool ours = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        char access[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, access) == 3) {
            ours = line.size() >= file.size() && line.compare(line.size() - file.size(), std::string::npos, file) == 0;
            if (ours)
                found.push_back({from, to, false});
        } else if (ours && line.rfind("VmFlags:", 0) == 0) {
            found.back().locked = line.find(" lo") != std::string::npos;
        }
    }
    return found;
}

// Asks the kernel to take back the pages of `file` that this process maps and holds unlocked, a
// mapping at a time (a locked one refuses): the page cache holds a file in folios of several pages,
// which the kernel takes back only whole. False where it cannot be asked.
inline bool pageOutMappings(const std::string& file)
{
    bool asked = false;
    for (const Mapping& m : mappingsOf(file))
        if (!m.locked)
            asked = ::madvise(reinterpret_cast<void*>(m.from), m.to - m.from, MADV_PAGEOUT) == 0 || asked;
    return asked;
}

// Which pages of [from, to) this process has mapped now (present in its page table, as
// /proc/self/pagemap says), one flag a page: a page a lock holds that was never read in is not,
// whatever the page cache holds of its file (which is all mincore says).
inline std::vector<bool> presentPages(uintptr_t from, uintptr_t to)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    std::vector<uint64_t> entries((to - from) / page);
    std::vector<bool> present(entries.size(), false);
    const int map = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    const auto bytes = ssize_t(entries.size() * sizeof(uint64_t));
    if (map >= 0 && ::pread(map, entries.data(), size_t(bytes), off_t(from / page * sizeof(uint64_t))) == bytes)
        for (size_t i = 0; i < entries.size(); ++i)
            present[i] = (entries[i] >> 63) & 1;
    if (map >= 0)
        ::close(map);
    return present;
}

// Readies `files` for pressure as the kernel's own reclaim would meet them. A folio may span a
// locked mapping and an unlocked one of a file: 64 kB folios where the file was just written (as
// the build writes the library copies the tests load), over a library's headers and the first page
// of its code, where its calls out jump. The kernel's reclaim leaves such a folio whole while a
// locked mapping maps it; asked back by madvise, it splits the folio instead, which unmaps the
// locked pages too, and those the pressure then drops from the page cache come back from the disk
// inside the cycle that meets them (1 to 5 times in 100 cycles of each ALSA pcm below, run on
// library copies just written). Asked back once and the locked pages touched again, each is mapped
// in a folio of its own, locked, as the keep left it. Only the pages the keep left locked and in
// memory, as they were before the asking: a lock that never read its pages in (one on fault, as
// MCL_ONFAULT's and MLOCK_ONFAULT's are, over pages nothing met yet) is left as it was, to meet the
// pressure as the studio's would. Before the faults are counted.
inline void settle(const std::vector<std::string>& files)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    std::vector<uintptr_t> kept;
    for (const std::string& file : files)
        for (const Mapping& m : mappingsOf(file)) {
            const std::vector<bool> present = m.locked ? presentPages(m.from, m.to) : std::vector<bool>();
            for (size_t i = 0; i < present.size(); ++i)
                if (present[i])
                    kept.push_back(m.from + i * page);
        }
    for (const std::string& file : files)
        pageOutMappings(file);
    for (const uintptr_t at : kept)
        static_cast<void>(*reinterpret_cast<const volatile unsigned char*>(at));
}

// A tone on the first track, sent into both reverbs (the room, the plate), the master on: every
// kernel a song with its sends on runs. The tone is the caller's, to outlive the engine's use.
inline std::vector<float> toneIntoBothSends(te_engine* e, size_t frames)
{
    std::vector<float> tone(frames);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(double(i) * 0.05));
    te_set_track_buffer(e, 0, tone.data(), int64_t(tone.size()));
    for (const int32_t ret : {0, 1}) {
        te_set_send(e, 0, ret, 0.7f);
        te_set_return_level(e, ret, 1.0f);
    }
    te_set_master_on(e, 1);
    return tone;
}

// Asks the kernel to take back every page of a file this process maps (the program, a library) that
// it can, as memory pressure would (locked pages stay); false where it cannot be asked.
inline bool pageOut(const std::string& file)
{
    const bool asked = pageOutMappings(file);
    // What the kernel could not take from the process's mappings at once it drops from the page
    // cache once no mapping holds it: the next touch of it reads the disk, as under pressure. A file
    // no name reaches (unnamed, as the song's audio files are) through the process's descriptor of it.
    const int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened >= 0) {
        ::posix_fadvise(opened, 0, 0, POSIX_FADV_DONTNEED);
        ::close(opened);
    } else if (DIR* descriptors = ::opendir("/proc/self/fd")) {
        while (const dirent* d = ::readdir(descriptors)) {
            char link[4096];
            const ssize_t length = ::readlinkat(::dirfd(descriptors), d->d_name, link, sizeof link);
            if (length > 0 && std::string(link, size_t(length)) == file)
                ::posix_fadvise(std::atoi(d->d_name), 0, 0, POSIX_FADV_DONTNEED);
        }
        ::closedir(descriptors);
    }
    return asked;
}

inline std::string programFile()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, size_t(length)) : std::string();
}

inline bool pageOutTheProgram()
{
    const std::string self = programFile();
    return !self.empty() && pageOut(self);
}

inline long majorFaultsOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_majflt;
}

enum class Pressed { taken, cannotAsk, tookNothing };

// A file's pages asked back until `control`, a page of it nothing locks, has gone: a page the
// process met only just now may still wait in a processor's batch on its way to the kernel's lists,
// where it cannot be taken, so the kernel is asked again.
// Every one of `files` asked back once; false when the kernel cannot be asked.
inline bool pageOutAll(const std::vector<std::string>& files)
{
    bool asked = true;
    for (const std::string& file : files)
        asked = pageOut(file) && asked;
    return asked;
}

// Several files so at once, until every one of `controls` (a page of any of them) has gone.
inline Pressed pressTheFiles(const std::vector<std::string>& files, const std::vector<const void*>& controls)
{
    const auto anyResident = [&controls] {
        return std::any_of(controls.begin(), controls.end(), [](const void* control) { return resident(control); });
    };
    for (const void* control : controls) {
        static_cast<void>(*static_cast<const volatile unsigned char*>(control));
        if (!resident(control))
            return Pressed::tookNothing;
    }
    if (!pageOutAll(files))
        return Pressed::cannotAsk;
    for (int ask = 0; ask < 200 && anyResident(); ++ask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pageOutAll(files);
    }
    return anyResident() ? Pressed::tookNothing : Pressed::taken;
}

inline Pressed pressTheFile(const std::string& file, const void* control) { return pressTheFiles({file}, {control}); }

// The program's pages so, the control page above the one of its own nothing runs.
inline Pressed pressTheProgram() { return pressTheFile(programFile(), controlPage); }

// Pressure that lasts, while a device's thread runs on: a file's pages asked back until `control`
// has gone, then again over a stretch of cycles, since a page that thread met only just now cannot
// be taken yet (see pressTheFile).
inline Pressed pressTheFilesAWhile(const std::vector<std::string>& files, const std::vector<const void*>& controls)
{
    const Pressed pressed = pressTheFiles(files, controls);
    for (int ask = 0; pressed == Pressed::taken && ask < 20; ++ask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        pageOutAll(files);
    }
    return pressed;
}

inline Pressed pressTheFileAWhile(const std::string& file, const void* control) { return pressTheFilesAWhile({file}, {control}); }

inline Pressed pressTheProgramAWhile() { return pressTheFileAWhile(programFile(), controlPage); }

// What /proc says of one thread of this process: its major faults and its voluntary switches (a
// wait each, such as the device thread's for its next cycle).
struct ThreadCounts {
    long majorFaults = 0;
    long waits = 0;
};

inline std::vector<std::pair<pid_t, ThreadCounts>> threadCounts()
{
    std::vector<std::pair<pid_t, ThreadCounts>> counts;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return counts;
    while (const dirent* task = ::readdir(tasks)) {
        const pid_t tid = pid_t(std::atol(task->d_name));
        if (tid <= 0)
            continue;
        ThreadCounts c;
        const std::string at = std::string("/proc/self/task/") + task->d_name;
        std::ifstream stat(at + "/stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the name, which may hold spaces: state is the third field, majflt the 12th.
        const size_t after = line.rfind(')');
        if (after == std::string::npos)
            continue;
        std::sscanf(line.c_str() + after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %ld", &c.majorFaults);
        std::ifstream status(at + "/status");
        for (std::string field; std::getline(status, field);)
            std::sscanf(field.c_str(), "voluntary_ctxt_switches: %ld", &c.waits);
        counts.emplace_back(tid, c);
    }
    ::closedir(tasks);
    return counts;
}

// One thread's counts now, -1 each when it has gone.
inline ThreadCounts countsOf(pid_t tid)
{
    for (const auto& [each, counts] : threadCounts())
        if (each == tid)
            return counts;
    return ThreadCounts{-1, -1};
}

// The other processes that map `file` now, each by its id and its command line (an id alone names
// nothing once the process has ended, long before anyone reads the log): the kernel takes back at a
// process's asking only the pages no other process maps, so a page of the file that another
// process runs too stays whatever this process's locks do. Empty when none.
inline std::string otherProcessesMapping(const std::string& file)
{
    std::vector<std::string> found;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return "";
    while (const dirent* process = ::readdir(processes)) {
        const pid_t pid = pid_t(std::atol(process->d_name));
        if (pid <= 0 || pid == ::getpid())
            continue;
        const std::string at = std::string("/proc/") + process->d_name;
        std::ifstream maps(at + "/maps");
        bool mapping = false;
        for (std::string line; !mapping && std::getline(maps, line);)
            mapping = line.size() >= file.size() && line.compare(line.size() - file.size(), std::string::npos, file) == 0;
        if (!mapping)
            continue;
        // Its arguments, each ended by a NUL; where it has none to show (it is ending), its name.
        std::ifstream cmdline(at + "/cmdline");
        std::string command((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        while (!command.empty() && command.back() == '\0')
            command.pop_back();
        std::replace(command.begin(), command.end(), '\0', ' ');
        if (command.empty()) {
            std::ifstream comm(at + "/comm");
            std::getline(comm, command);
            command = "[" + command + "]";
        }
        found.push_back("process " + std::to_string(pid) + " (" + command + ")");
    }
    ::closedir(processes);
    std::string said;
    for (const std::string& each : found)
        said += (said.empty() ? "" : ", ") + each;
    return found.empty() ? "" : std::to_string(found.size()) + " other processes map " + file + ": " + said;
}

// The thread of this process that waited once a cycle while `run` let cycles pass (`ran` of them,
// as `run` counted): a device's own thread. 0 when none waited for half of them.
template <class Run>
pid_t threadWaitingOnceACycle(Run run, uint64_t& ran)
{
    const auto before = threadCounts();
    ran = run();
    pid_t found = 0;
    long mostWaits = 0;
    for (const auto& [tid, counts] : before) {
        const long waits = countsOf(tid).waits - counts.waits;
        if (tid != pid_t(::gettid()) && waits > mostWaits) {
            mostWaits = waits;
            found = tid;
        }
    }
    return mostWaits >= long(ran / 2) ? found : 0;
}

// A private JACK server with the dummy driver at 48 kHz and 256 frames (see JackTestServer), the only
// backend the audio system lists while it runs. One name for each test in every run.
class DummyJack {
public:
    DummyJack(std::string name, std::string log) : name_(name), server_(prepared(name), {"--no-realtime"},
                                                                         {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                                                                         std::move(log))
    {
    }
    ~DummyJack()
    {
        server_.stop();
        Platform::Audio::AudioSystem::shared().rescanHardware();
        ::setenv("OXB_AUDIO_BACKENDS", "none", 1);
        ::unsetenv("JACK_DEFAULT_SERVER");
    }
    Platform::Audio::Test::JackTestServer& server() { return server_; }
    // The server's device as the audio system lists it; 0 when it is not listed.
    Platform::Audio::DeviceID device() const
    {
        auto& system = Platform::Audio::AudioSystem::shared();
        system.rescanHardware();
        for (const Platform::Audio::DeviceID id : system.devices()) {
            std::string uid;
            const auto d = system.device(id);
            if (d && d->uid(uid) == Platform::Audio::kNoError && uid == "jack:" + name_)
                return id;
        }
        return 0;
    }

private:
    static std::string prepared(const std::string& name)
    {
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        ::setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        return name;
    }
    const std::string name_;
    Platform::Audio::Test::JackTestServer server_;
};

// The program's own machine code as the disassembler reads it from its file, a function at a time:
// where each one calls or jumps directly, and each address it reads or takes beside its own
// instruction (the constants a compiler puts in tables and pools, the table of library addresses).
struct Function {
    std::string name;
    std::vector<std::pair<uintptr_t, std::string>> jumps, reads;
};

// Where an instruction in objdump's listing calls or jumps directly: the address after its mnemonic,
// prefixes included (a call the linker made direct from one through the address table reads
// "addr32 call").
inline const std::regex& directJump()
{
    static const std::regex jump(R"(^\s*[0-9a-f]+:\s+(?:(?:addr32|bnd|notrack|data16|rex\.?\w*)\s+)*(j[a-z]+|call[a-z]*)\s+([0-9a-f]+) <([^>]+)>)");
    return jump;
}

inline std::map<uintptr_t, Function> disassemble(const std::string& program, uintptr_t from, uintptr_t to, std::string& error)
{
    std::map<uintptr_t, Function> functions;
    char command[8192];
    std::snprintf(command, sizeof command, "objdump -d --no-show-raw-insn --start-address=0x%lx --stop-address=0x%lx '%s' 2>&1",
                  static_cast<unsigned long>(from), static_cast<unsigned long>(to), program.c_str());
    FILE* out = ::popen(command, "r");
    if (!out) {
        error = "objdump could not be started";
        return functions;
    }
    const std::regex head(R"(^([0-9a-f]+) <(.+)>:$)");
    const std::regex& jump = directJump();
    const std::regex read(R"(\(%rip\).*# ([0-9a-f]+) <([^>]+)>)");
    Function* at = nullptr;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            at = &functions[std::stoul(m[1], nullptr, 16)];
            at->name = m[2];
        } else if (at && std::regex_search(line, m, jump)) {
            at->jumps.emplace_back(std::stoul(m[2], nullptr, 16), m[3]);
        } else if (at && std::regex_search(line, m, read)) {
            at->reads.emplace_back(std::stoul(m[1], nullptr, 16), m[2]);
        }
    }
    if (::pclose(out) != 0 || functions.empty())
        error = "objdump read no functions from " + program;
    return functions;
}

// The pages of this process that a lock holds, as /proc says of its mappings now.
inline std::vector<std::pair<uintptr_t, uintptr_t>> lockedMappings()
{
    std::vector<std::pair<uintptr_t, uintptr_t>> locked;
    std::ifstream smaps("/proc/self/smaps");
    uintptr_t from = 0, to = 0;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t f = 0, t = 0;
        if (line.rfind("VmFlags:", 0) == 0) {
            if (line.find(" lo") != std::string::npos)
                locked.emplace_back(from, to);
        } else if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx ", &f, &t) == 2) {
            from = f;
            to = t;
        }
    }
    return locked;
}

// A shared library's machine code, read from its file by the disassembler a stretch at a time as a
// walk reaches it, and walked from a function the cycle calls: every instruction of it that can run,
// through its direct jumps (into its cold part, a shared tail), up to a return or a jump through a
// register, and through its stubs and its table of addresses to the functions they are bound to:
// its own (a library calls its exported functions so) are walked here, another library's are handed
// back to be walked in theirs. In a library the lock holds whole the functions it calls directly are
// walked too, for what they call out of it (libjack's wait for a cycle calls libc's syscall so).
// Elsewhere what a function calls directly is not walked: in libc that leads on, through a clock
// call's cancel path, into the unwinder and the printing of a fatal error, most of the library.
class LibraryCode {
public:
    // The library whose code holds `at` (an address as loaded); false for the program itself and
    // for the kernel's own page of time functions, which is never taken back.
    static bool holding(uintptr_t at, LibraryCode& library)
    {
        struct Look {
            uintptr_t at;
            LibraryCode* library;
            bool found;
        } look{at, &library, false};
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* l = static_cast<Look*>(data);
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& h = info->dlpi_phdr[i];
                    const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                    if (h.p_type != PT_LOAD || !(h.p_flags & PF_X) || l->at < from || l->at >= from + h.p_memsz)
                        continue;
                    if (info->dlpi_name && info->dlpi_name[0] == '/') {
                        l->library->path = info->dlpi_name;
                        l->library->base = info->dlpi_addr;
                        l->library->codeFrom = from;
                        l->library->codeTo = from + h.p_memsz;
                        l->found = true;
                    }
                    return 1;
                }
                return 0;
            },
            &look);
        return look.found;
    }

    std::string name() const { return path.substr(path.rfind('/') + 1); }

    // Whether every page of its code is on a page a lock in `locked` holds.
    bool lockedWhole(const std::vector<std::pair<uintptr_t, uintptr_t>>& locked) const
    {
        const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
        for (uintptr_t at = codeFrom / page * page; at < codeTo; at += page)
            if (std::none_of(locked.begin(), locked.end(), [at](const auto& m) { return at >= m.first && at < m.second; }))
                return false;
        return true;
    }

    // Every instruction reached from `entry` (as loaded) that lies on a page no lock in `locked`
    // holds, the first of each page. The functions of other libraries it reaches through its stubs
    // and table are added to `out` (as loaded, with the name the table gives them); the calls it
    // does not follow are named in `notFollowed`. `error` when the code could not be read.
    std::vector<uintptr_t> unlockedFrom(uintptr_t entry, const std::vector<std::pair<uintptr_t, uintptr_t>>& locked,
                                        std::vector<std::pair<uintptr_t, std::string>>& out,
                                        std::set<std::string>& notFollowed, std::string& error)
    {
        const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
        const auto isLocked = [&](uintptr_t at) {
            return std::any_of(locked.begin(), locked.end(), [at](const auto& m) { return at >= m.first && at < m.second; });
        };
        const bool whole = lockedWhole(locked);
        std::vector<uintptr_t> unlocked;
        std::set<uintptr_t> seenPages;
        // Each place with how many calls deep it was reached from `entry`: 0 or 1.
        std::vector<std::pair<uintptr_t, int>> toVisit{{entry - base, 0}};
        while (!toVisit.empty() && error.empty()) {
            auto [at, depth] = toVisit.back();
            toVisit.pop_back();
            const auto reached = [this](uintptr_t place, int deep) {
                const auto [was, first] = visited_.emplace(place, deep);
                if (!first && was->second <= deep)
                    return false;
                was->second = deep;
                return true;
            };
            while (error.empty() && reached(at, depth)) {
                const Instruction* i = instructionAt(at, error);
                if (!i)
                    break;
                if (!isLocked(base + at) && seenPages.insert((base + at) / page).second)
                    unlocked.push_back(base + at);
                const std::string& text = i->text;
                std::smatch m;
                const bool direct = std::regex_search(text, m, directJump());
                const std::string mnemonic = direct ? std::string(m[1]) : "";
                const bool call = mnemonic.rfind("call", 0) == 0;
                // Calls that never return (objdump cannot say so): the walk ends with them.
                static const std::regex noReturn(R"(^(__stack_chk_fail|__assert_fail|__assert_perror_fail|abort|__fortify_fail|__chk_fail|__libc_fatal|_exit|exit|quick_exit|pthread_exit|__pthread_unwind_next|_Unwind_Resume|__cxa_throw|__cxa_rethrow|_ZSt9terminatev)(@plt|@@?[A-Z_0-9.]+)?$)");
                if (direct && std::regex_match(std::string(m[3]), noReturn)) {
                    notFollowed.insert(name() + " → " + std::string(m[3]));
                    break;
                }
                if (direct && std::string(m[3]).find("@plt") != std::string::npos) {
                    toVisit.emplace_back(std::stoul(m[2], nullptr, 16), depth); // the stub, and its jump through the table
                    if (mnemonic == "jmp")
                        break;
                } else if (direct && call) {
                    // One call deep from the function the cycle calls (libc's sleep entering its
                    // cancellation's state), but for what a cold part calls (see coldAt); every call
                    // in a library the lock holds whole.
                    if (whole || (depth == 0 && !coldAt(at, error)))
                        toVisit.emplace_back(std::stoul(m[2], nullptr, 16), whole ? 0 : 1);
                    else
                        notFollowed.insert(name() + " → " + std::string(m[3]));
                } else if (direct && mnemonic != "jmp") {
                    toVisit.emplace_back(std::stoul(m[2], nullptr, 16), depth);
                } else if (direct) {
                    at = std::stoul(m[2], nullptr, 16);
                    continue;
                }
                std::smatch slot;
                static const std::regex throughTable(R"((?:jmp|call)\s+\*0x[0-9a-f]+\(%rip\)\s+# ([0-9a-f]+))");
                if (std::regex_search(text, slot, throughTable) && inTable(std::stoul(slot[1], nullptr, 16), error)) {
                    const uintptr_t target = *reinterpret_cast<const uintptr_t*>(base + std::stoul(slot[1], nullptr, 16));
                    if (target >= codeFrom && target < codeTo) {
                        toVisit.emplace_back(target - base, depth);
                    } else {
                        Dl_info named{};
                        const bool known = ::dladdr(reinterpret_cast<void*>(target), &named) && named.dli_sname;
                        out.emplace_back(target, name() + " calls " + (known ? named.dli_sname : "an unnamed function"));
                    }
                }
                static const std::regex ends(R"(^\s*[0-9a-f]+:\s+(?:(?:bnd|notrack|rep|repz)\s+)*(ret|hlt|ud2|int3|jmp\s+\*))");
                // 0: the library's code ends. Running on into the next symbol, or the next function
                // the unwinding table lists, comes only after a call that does not return (the stack
                // guard's, a failed assertion's, the printing of a fatal error's).
                readFrames(error);
                if (std::regex_search(text, ends) || i->next == 0 || symbols_.count(i->next) || starts_.count(i->next))
                    break;
                at = i->next;
            }
            if (visited_.size() > 200000)
                error = "the walk of " + path + " reached more than 200,000 instructions";
        }
        return unlocked;
    }

private:
    // Whether `at` (as linked) is a slot of the library's table of addresses (.got, and .got.plt,
    // its stubs'), which the loader binds as it loads the library: a pointer elsewhere in its data
    // it sets as it runs (ld.so's to libc's free) is not followed.
    bool inTable(uintptr_t at, std::string& error)
    {
        if (!tablesRead_) {
            tablesRead_ = true;
            FILE* out = ::popen(("readelf -SW '" + path + "' 2>/dev/null").c_str(), "r");
            if (!out) {
                error = "readelf could not be started";
                return false;
            }
            static const std::regex section(R"(\]\s+\.got(?:\.plt)?\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+))");
            char buffer[4096];
            while (std::fgets(buffer, sizeof buffer, out)) {
                const std::string line(buffer);
                std::smatch m;
                if (std::regex_search(line, m, section)) {
                    const uintptr_t from = std::stoul(m[1], nullptr, 16);
                    tables_.emplace_back(from, from + std::stoul(m[2], nullptr, 16));
                }
            }
            ::pclose(out);
        }
        return std::any_of(tables_.begin(), tables_.end(), [at](const auto& t) { return at >= t.first && at < t.second; });
    }

    // Whether the library's code at `at` (as linked) is a function's cold part: the stretch the
    // compiler moved out of it as never taken (a failed check, a cancellation, an error's report),
    // whose unwinding record, as readelf reads it, starts in a frame set up already: a register
    // saved, or the frame deeper than a return address.
    bool coldAt(uintptr_t at, std::string& error)
    {
        readFrames(error);
        return std::any_of(cold_.begin(), cold_.end(), [at](const auto& c) { return at >= c.first && at < c.second; });
    }
    // The unwinding table's records, as readelf reads them: where each function (or part) starts, and
    // which are cold parts.
    void readFrames(std::string& error)
    {
        if (!framesRead_) {
            framesRead_ = true;
            FILE* out = ::popen(("readelf --debug-dump=frames '" + path + "' 2>/dev/null").c_str(), "r");
            if (!out) {
                error = "readelf could not be started";
                return;
            }
            static const std::regex fde(R"(FDE cie=[0-9a-f]+ pc=([0-9a-f]+)\.\.([0-9a-f]+))");
            static const std::regex running(R"(^\s+(DW_CFA_offset|DW_CFA_def_cfa_expression|DW_CFA_def_cfa_offset: (\d+)|DW_CFA_def_cfa: r(\d+) \S+ ofs (\d+)))");
            std::pair<uintptr_t, uintptr_t> open{0, 0};
            char buffer[4096];
            while (std::fgets(buffer, sizeof buffer, out)) {
                const std::string line(buffer);
                std::smatch m;
                if (std::regex_search(line, m, fde)) {
                    open = {std::stoul(m[1], nullptr, 16), std::stoul(m[2], nullptr, 16)};
                    starts_.insert(open.first);
                    continue;
                }
                if (open.second == 0 || line.find("Augmentation data:") != std::string::npos)
                    continue;
                if (std::regex_search(line, m, running)) {
                    const bool deeper = m[2].matched ? m[2] != "8" : m[3].matched ? (m[3] != "7" || m[4] != "8") : true;
                    if (deeper)
                        cold_.push_back(open);
                }
                open = {0, 0}; // its first instruction read
            }
            ::pclose(out);
        }
    }

    struct Instruction {
        std::string text;
        uintptr_t next = 0; // 0: the stretch read ended here (perhaps cutting it): read again from it
    };
    const Instruction* instructionAt(uintptr_t at, std::string& error)
    {
        auto found = code_.find(at);
        if (found != code_.end() && found->second.next != 0)
            return &found->second;
        char command[8192];
        std::snprintf(command, sizeof command, "objdump -d --no-show-raw-insn --start-address=0x%lx --stop-address=0x%lx '%s' 2>&1",
                      static_cast<unsigned long>(at), static_cast<unsigned long>(at + 0x4000), path.c_str());
        FILE* out = ::popen(command, "r");
        if (!out) {
            error = "objdump could not be started";
            return nullptr;
        }
        static const std::regex line(R"(^\s*([0-9a-f]+):\s+\S)");
        static const std::regex symbol(R"(^([0-9a-f]+) <.+>:)");
        Instruction* previous = nullptr;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out)) {
            const std::string text(buffer);
            std::smatch m;
            if (std::regex_search(text, m, symbol))
                symbols_.insert(std::stoul(m[1], nullptr, 16));
            if (!std::regex_search(text, m, line))
                continue;
            const uintptr_t address = std::stoul(m[1], nullptr, 16);
            if (previous)
                previous->next = address;
            previous = &code_[address];
            previous->text = text;
            previous->next = 0;
        }
        ::pclose(out);
        found = code_.find(at);
        if (found == code_.end()) {
            error = "objdump read nothing of " + path + " at 0x" + hex(at);
            return nullptr;
        }
        return &found->second;
    }
    static std::string hex(uintptr_t v)
    {
        char s[32];
        std::snprintf(s, sizeof s, "%lx", static_cast<unsigned long>(v));
        return s;
    }

public:
    std::string path;
    uintptr_t base = 0;
    uintptr_t codeFrom = 0, codeTo = 0; // its code as loaded

private:
    std::map<uintptr_t, Instruction> code_;
    std::map<uintptr_t, int> visited_; // each place walked, and how many calls deep it was reached
    std::vector<std::pair<uintptr_t, uintptr_t>> cold_; // the cold parts (see coldAt)
    std::set<uintptr_t> starts_; // where the unwinding table's records start
    bool framesRead_ = false;
    std::vector<std::pair<uintptr_t, uintptr_t>> tables_; // its table's sections (see inTable)
    bool tablesRead_ = false;
    std::set<uintptr_t> symbols_; // where the library's named functions start
};

// What the walk of the device's cycle found: every function it reached, and each call or read that
// meets a page no lock holds. `error` when the program's code could not be read.
struct CycleWalk {
    std::set<std::string> names;
    std::set<std::string> outside;     // the libraries' functions it reached: "libc.so.6: memcpy@GLIBC_2.14"
    std::set<std::string> notFollowed; // what those call and the walk does not follow: "libc.so.6 → __libc_fatal+0x10"
    std::set<std::string> faults;
    std::string error;
    std::string allFaults() const
    {
        std::string all;
        for (const std::string& fault : faults)
            all += "\n  " + fault;
        return all;
    }
};

// Whether a call (as the walk names it: "caller calls symbol@version") enters the C++ runtime's
// exception handling: a throw (std::__throw_bad_function_call, an empty function called), or a catch
// of one thrown. A cycle runs none of it unless something threw, and the throw's own way (the
// exception's allocation, the unwinder, every object's unwinding tables) no lock holds whole: the
// C++ library is kept for none of it.
inline bool onlyOnceSomethingThrew(const std::string& via)
{
    const size_t at = via.rfind(" calls ");
    const std::string symbol = at == std::string::npos ? via : via.substr(at + 7);
    for (const char* name : {"__cxa_begin_catch@", "__cxa_end_catch@", "__cxa_rethrow@", "__cxa_throw@", "__cxa_allocate_exception@",
                             "_Unwind_Resume@", "__gxx_personality_v0@"})
        if (symbol.rfind(name, 0) == 0)
            return true;
    return symbol.rfind("_ZSt", 0) == 0 && symbol.find("__throw_") != std::string::npos;
}

// Walks this program's machine code from every function laid out as the device's cycle (marked
// OXB_CYCLE_CODE, or placed there by the link): every function they call, directly or through others
// they call, must be in the cycle's code, and every constant they read in the cycle's constants (or
// in memory the program writes, as the loader's table of library addresses). A call through a stub of
// the program's own (@plt) is code outside what is locked. A call the disassembler cannot follow (a
// virtual one, a pointer's) reaches a function that is a root by being marked; the engine's cycle,
// which the device calls through its client's pointer, is a root by name. A call out of the program
// (through its table of addresses, where its -fno-plt code makes every one) is followed into the
// library's code, as locked by te_keep_cycle_resident, which the caller has run.
// `alsoFrom`: places in libraries the cycle runs from besides the program's calls (a thread's loop in
// a library, as its stack shows it: see returnsOf), each with what to call it.
inline CycleWalk walkTheCycle(const std::vector<std::pair<uintptr_t, std::string>>& alsoFrom = {})
{
    CycleWalk walk;
    struct Program {
        uintptr_t base = 0;
        std::vector<std::pair<uintptr_t, uintptr_t>> written; // the program's writable segments
        uintptr_t tableFrom = 0, tableTo = 0;                 // its table of addresses, read-only once loaded
    } program;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* p = static_cast<Program*>(data);
            p->base = info->dlpi_addr;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type == PT_LOAD && (h.p_flags & PF_W))
                    p->written.emplace_back(h.p_vaddr, h.p_vaddr + h.p_memsz);
                if (h.p_type == PT_GNU_RELRO) {
                    p->tableFrom = h.p_vaddr;
                    p->tableTo = h.p_vaddr + h.p_memsz;
                }
            }
            return 1; // the program itself comes first
        },
        &program);
    const auto linked = [&](const char* at) { return reinterpret_cast<uintptr_t>(at) - program.base; };
    const uintptr_t codeFrom = linked(__oxb_cycle_code_start), codeTo = linked(__oxb_cycle_code_end);
    const uintptr_t deviceFrom = linked(__oxb_device_cycle_start), deviceTo = linked(__oxb_device_cycle_end);
    const uintptr_t constantsFrom = linked(__oxb_cycle_constants_start), constantsTo = linked(__oxb_cycle_constants_end);
    if (deviceFrom >= deviceTo) {
        walk.error = "no function is marked as the device's cycle";
        return walk;
    }
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        walk.error = "the program's file cannot be found";
        return walk;
    }
    self[length] = '\0';
    const std::map<uintptr_t, Function> functions = disassemble(self, codeFrom, codeTo, walk.error);
    if (!walk.error.empty())
        return walk;
    const auto holding = [&](uintptr_t address) -> const std::pair<const uintptr_t, Function>* {
        auto after = functions.upper_bound(address);
        return after == functions.begin() ? nullptr : &*std::prev(after);
    };
    const auto kept = [&](uintptr_t address) {
        if ((address >= codeFrom && address < codeTo) || (address >= constantsFrom && address < constantsTo))
            return true;
        return std::any_of(program.written.begin(), program.written.end(),
                           [address](const auto& segment) { return address >= segment.first && address < segment.second; });
    };

    // The device's functions, and the engine's cycle, which the device calls through a pointer.
    std::vector<uintptr_t> toVisit;
    for (const auto& [start, function] : functions)
        if ((start >= deviceFrom && start < deviceTo) || function.name == "te_cycle")
            toVisit.push_back(start);
    std::vector<std::pair<uintptr_t, std::string>> calledOut = alsoFrom; // a library's function as loaded, and who calls it
    std::set<uintptr_t> visited;
    while (!toVisit.empty()) {
        const uintptr_t start = toVisit.back();
        toVisit.pop_back();
        if (!visited.insert(start).second)
            continue;
        const Function& function = functions.at(start);
        walk.names.insert(function.name);
        for (const auto& [target, name] : function.jumps) {
            if (target >= codeFrom && target < codeTo) {
                if (const auto* callee = holding(target); callee && callee->first != start)
                    toVisit.push_back(callee->first);
            } else {
                // A call through the table of library addresses (the program links with -z now) is a
                // read of that table, below; a direct one outside, a stub's included, is code no lock
                // holds.
                walk.faults.insert(function.name + " calls " + name + ", outside the cycle's code");
            }
        }
        for (const auto& [address, name] : function.reads) {
            if (!kept(address))
                walk.faults.insert(function.name + " reads " + name + ", in no locked span");
            if (address >= program.tableFrom && address + sizeof(uintptr_t) <= program.tableTo)
                calledOut.emplace_back(*reinterpret_cast<const uintptr_t*>(program.base + address), function.name + " calls " + name);
        }
    }

    // Each function of a library the cycle calls, walked in that library's code: every instruction
    // must be on a page a lock holds.
    const auto locked = lockedMappings();
    std::map<std::string, LibraryCode> libraries;
    std::set<uintptr_t> walkedOut;
    while (!calledOut.empty() && walk.error.empty()) {
        const auto [entry, via] = calledOut.back();
        calledOut.pop_back();
        if (onlyOnceSomethingThrew(via)) {
            walk.notFollowed.insert(via + " (only once something threw)");
            continue;
        }
        LibraryCode found;
        if (!walkedOut.insert(entry).second || !LibraryCode::holding(entry, found))
            continue; // walked already, or no library's code (its data, the kernel's time page)
        LibraryCode& library = libraries.emplace(found.path, found).first->second;
        walk.outside.insert(library.name() + ": " + via.substr(via.rfind(' ') + 1));
        const std::vector<uintptr_t> unlocked = library.unlockedFrom(entry, locked, calledOut, walk.notFollowed, walk.error);
        if (!unlocked.empty()) {
            char at[64];
            std::snprintf(at, sizeof at, "+0x%lx", static_cast<unsigned long>(unlocked.front() - library.base));
            walk.faults.insert(via + ", which runs " + library.name() + at + " and " + std::to_string(unlocked.size() - 1) +
                               " more pages no lock holds");
        }
    }
    return walk;
}

// Where a thread of this process stands in libraries' code while it waits in a system call, in the
// loop it runs in the library named `loop` (its next instruction, and each return address its stack
// holds into a library, a word just after a call instruction, up to its outermost one into `loop`),
// each named for `who`. Empty when the thread stood in no system call over a
// second of looks (a thread waiting for its next cycle stands in one nearly all the time).
inline std::string hexOf(uintptr_t v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%lx", static_cast<unsigned long>(v));
    return s;
}

inline std::vector<std::pair<uintptr_t, std::string>> returnsOf(pid_t tid, const std::string& who, const std::string& loop)
{
    std::vector<std::pair<uintptr_t, std::string>> found;
    unsigned long sp = 0, pc = 0;
    for (int look = 0; look < 1000 && sp == 0; ++look) {
        std::ifstream now("/proc/self/task/" + std::to_string(tid) + "/syscall");
        std::string line;
        std::getline(now, line);
        const size_t last = line.rfind(' '), before = last == std::string::npos ? last : line.rfind(' ', last - 1);
        if (line.empty() || line == "running" || line[0] == '-' || before == std::string::npos ||
            std::sscanf(line.c_str() + before, " %lx %lx", &sp, &pc) != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (sp == 0)
        return found;
    // The thread's stack, from its stack pointer to its mapping's end.
    unsigned long end = 0;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2 && sp >= from && sp < to)
            end = to;
    }
    std::vector<uintptr_t> words(std::min<unsigned long>(end - sp, 256 << 10) / sizeof(uintptr_t));
    iovec local{words.data(), words.size() * sizeof(uintptr_t)}, remote{reinterpret_cast<void*>(sp), local.iov_len};
    if (end <= sp || ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != ssize_t(local.iov_len))
        return found;
    const auto byteAt = [](uintptr_t at) { return *reinterpret_cast<const unsigned char*>(at); };
    LibraryCode library;
    if (LibraryCode::holding(pc, library))
        found.emplace_back(pc, who + " waits at " + library.name() + "+0x" + hexOf(pc - library.base));
    for (const uintptr_t word : words) {
        if (!LibraryCode::holding(word, library) || word < library.codeFrom + 8)
            continue;
        // call rel32; call *slot(%rip) or *disp32(reg); call *reg; call *disp8(reg) (with REX.B)
        const bool afterCall = byteAt(word - 5) == 0xe8 || (byteAt(word - 6) == 0xff && (byteAt(word - 5) & 0x38) == 0x10) ||
                               (byteAt(word - 2) == 0xff && (byteAt(word - 1) & 0xf8) == 0xd0) ||
                               (byteAt(word - 3) == 0xff && (byteAt(word - 2) & 0xf8) == 0x50);
        if (afterCall)
            found.emplace_back(word, who + " returns to " + library.name() + "+0x" + hexOf(word - library.base));
    }
    // The outermost frames, from the stack's end up to the first that returns into `loop`, the library
    // whose loop the thread runs, are the thread's start: they run on once it ends, not each cycle.
    while (!found.empty() && found.back().second.find(" returns to " + loop + "+") == std::string::npos)
        found.pop_back();
    return found;
}

// Whether the walk reached a function whose name holds `part` (its mangled name, as objdump gives it).
inline bool walked(const CycleWalk& walk, const std::string& part)
{
    return std::any_of(walk.names.begin(), walk.names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

} // namespace CycleResidency
