// The cycle's code and constants stay in memory once kept there: a page the kernel is asked to
// take back comes back only from the disk, inside the cycle that meets it.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "TrackerEngine/engine/te_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The spans the link lays out for the cycle (TrackerEngine/engine/cycle-code.ld).
extern "C" {
extern const char __oxb_cycle_code_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_code_end[] __attribute__((visibility("hidden")));
extern const char __oxb_device_cycle_start[] __attribute__((visibility("hidden")));
extern const char __oxb_device_cycle_end[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_end[] __attribute__((visibility("hidden")));
}

namespace {

// Code of the program's own, outside the engine, which nothing runs (it is only read): the kernel
// may take it back. The page cache holds a program in folios of up to 2 MiB, taken back only whole
// and never while a locked page is in one: the control page is the middle of 4 MiB of it, so that
// its folio holds nothing else.
__attribute__((noinline, used)) void controlCode()
{
    asm volatile(".skip 4194304, 0xcc");
}
const void* const controlPage = reinterpret_cast<const char*>(&controlCode) + (2 << 20);

bool resident(const void* at)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
    unsigned char in = 0;
    return ::mincore(start, page, &in) == 0 && (in & 1) != 0;
}

// Asks the kernel to take back every page of the program's own file that it can, as memory
// pressure would (locked pages stay); false where it cannot be asked.
bool pageOutTheProgram()
{
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    self[length] = '\0';
    std::ifstream maps("/proc/self/maps");
    bool asked = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.size() < std::strlen(self) || line.compare(line.size() - std::strlen(self), std::string::npos, self) != 0)
            continue;
        uintptr_t from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) != 2)
            continue;
        // A mapping at a time (a locked one refuses): the page cache holds a file in folios of
        // several pages, which the kernel takes back only whole.
        asked = ::madvise(reinterpret_cast<void*>(from), to - from, MADV_PAGEOUT) == 0 || asked;
    }
    // What the kernel could not take from the process's mappings at once it drops from the page
    // cache once no mapping holds it: the next touch of it reads the disk, as under pressure.
    const int file = ::open(self, O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        ::close(file);
    }
    return asked;
}

long majorFaultsOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_majflt;
}

enum class Pressed { taken, cannotAsk, tookNothing };

// The program's pages asked back until the control page has gone: a page the program met only just
// now may still wait in a processor's batch on its way to the kernel's lists, where it cannot be
// taken, so the kernel is asked again.
Pressed pressTheProgram()
{
    static_cast<void>(*static_cast<const volatile unsigned char*>(controlPage));
    if (!resident(controlPage))
        return Pressed::tookNothing;
    if (!pageOutTheProgram())
        return Pressed::cannotAsk;
    for (int ask = 0; ask < 200 && resident(controlPage); ++ask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pageOutTheProgram();
    }
    return resident(controlPage) ? Pressed::tookNothing : Pressed::taken;
}

// A tone on the first track, sent into both reverbs (the room, the plate), the master on: every
// kernel a song with its sends on runs. The tone is the caller's, to outlive the engine's use.
std::vector<float> toneIntoBothSends(te_engine* e, size_t frames)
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

// What /proc says of one thread of this process: its major faults and its voluntary switches (a
// wait each, such as the device thread's for its next cycle).
struct ThreadCounts {
    long majorFaults = 0;
    long waits = 0;
};

std::vector<std::pair<pid_t, ThreadCounts>> threadCounts()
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

} // namespace

// Under memory pressure the kernel takes back every page of the program it can; a cycle that then
// meets one of its own waits on the disk for it. A cycle with everything on (both sends into their
// reverbs, the master, the meter) meets none, though the kernel took back the pages around it.
TEST(CycleResidency, ACycleWithItsSendsOnMeetsNoPageTheKernelTookBack)
{
    const int32_t locked = te_keep_cycle_resident();
    EXPECT_EQ(te_keep_cycle_resident(), locked) << "once per process";
    if (!locked)
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    te_engine* e = te_create();
    ASSERT_NE(e, nullptr);
    te_prepare(e, 48000);
    const std::vector<float> tone = toneIntoBothSends(e, 48000 * 4);
    te_play(e, 0, 0, 0);
    std::vector<float> out(2 * 256);
    te_test_cycle(e, nullptr, 0, out.data(), 2, 256);

    const Pressed pressed = pressTheProgram();
    if (pressed == Pressed::cannotAsk)
        GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
    ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";

    float loudest = 0;
    const long before = majorFaultsOfThisThread();
    for (int cycle = 0; cycle < 40; ++cycle)
        te_test_cycle(e, nullptr, 0, out.data(), 2, 256);
    const long faults = majorFaultsOfThisThread() - before;
    for (const float v : out)
        loudest = std::max(loudest, std::fabs(v));
    EXPECT_EQ(faults, 0) << "the cycle waited on the disk for its own pages";
    EXPECT_GT(loudest, 0.0f) << "the cycle played nothing";
    EXPECT_GT(te_return_peak(e, 1), 0.0f) << "the plate did not run";
    te_destroy(e);
}

// The cycle's kernels call into the math library (pow, exp, sin): its pages are a shared library's,
// which pressure takes back as it does the program's, and which this program cannot page out to show
// it (every program on the machine maps them). So each of that library's mappings that the cycle
// reads is locked with the cycle's code. Unlocked, a normal user's studio playing its sends under
// pressure waited on the disk for libm's sin and pow inside its JACK callbacks.
TEST(CycleResidency, TheMathLibraryTheCycleCallsIsLockedWithIt)
{
    if (!te_keep_cycle_resident())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    double (*const pow)(double, double) = &std::pow;
    const auto at = reinterpret_cast<uintptr_t>(pow);
    std::ifstream smaps("/proc/self/smaps");
    std::string library, line;
    struct Mapping {
        uintptr_t from, to, offset;
        std::string permissions, path;
        bool locked = false;
    };
    std::vector<Mapping> mappings;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0, offset = 0;
        char permissions[8] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %7s %lx %*s %*s %n", &from, &to, permissions, &offset, &pathAt) >= 4 &&
            line.find(':') != 8 && line.rfind("VmFlags:", 0) != 0) {
            mappings.push_back({from, to, offset, permissions, pathAt > 0 ? line.substr(size_t(pathAt)) : ""});
            if (at >= from && at < to)
                library = mappings.back().path;
        } else if (line.rfind("VmFlags:", 0) == 0 && !mappings.empty()) {
            mappings.back().locked = line.find(" lo") != std::string::npos;
        }
    }
    ASSERT_FALSE(library.empty()) << "no mapping holds pow";
    int seen = 0;
    for (const Mapping& m : mappings) {
        // Not the headers and symbol tables at the library's start, which only the loader reads.
        if (m.path != library || m.permissions[1] == 'w' || (m.offset == 0 && m.permissions[2] != 'x'))
            continue;
        ++seen;
        EXPECT_TRUE(m.locked) << library << " " << m.permissions << " at " << std::hex << m.from << " is not locked";
    }
    EXPECT_GE(seen, 2) << "the code and the constants of " << library;
}

// The program's calls into shared libraries are bound as it loads: the cycle's first call of one
// never runs the dynamic linker.
TEST(CycleResidency, CallsIntoLibrariesAreBoundAtLoad)
{
    bool now = false;
    for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
        now = now || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_BIND_NOW)) ||
              (d->d_tag == DT_FLAGS_1 && (d->d_un.d_val & DF_1_NOW)) || d->d_tag == DT_BIND_NOW;
    EXPECT_TRUE(now);
}

namespace {

// A private JACK server with the dummy driver, its one device opened by an engine (see JackTestServer).
struct EngineOnJack {
    EngineOnJack()
    {
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        ::setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    }
    ~EngineOnJack()
    {
        if (engine)
            te_destroy(engine);
        server.stop();
        Platform::Audio::AudioSystem::shared().rescanHardware();
        ::setenv("OXB_AUDIO_BACKENDS", "none", 1);
        ::unsetenv("JACK_DEFAULT_SERVER");
    }
    const std::string name = "oxb-test-residency"; // one name in every run (see JackTestServer)
    Platform::Audio::Test::JackTestServer server{name,
                                                 {"--no-realtime"},
                                                 {"-r", "48000", "-p", "256", "-C", "2", "-P", "2"},
                                                 OXB_TEST_TMP "/jackd-residency.log"};
    te_engine* engine = nullptr;
};

} // namespace

// A server's cycle runs more of the studio than the engine's: the device's callback around it (the
// server's clock read, the inputs copied, the cycle's times counted, every client of the device
// called, their outputs summed). Under memory pressure that code is taken back as the engine's would
// be, and the device's thread waits on the disk for it, playing or stopped (a stopped song's cycles
// still run). A cycle of either meets no page the kernel took back, counted in the device's thread.
TEST(CycleResidency, ADevicesCycleStoppedOrPlayingMeetsNoPageTheKernelTookBack)
{
    if (!te_keep_cycle_resident())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    EngineOnJack jack;
    ASSERT_TRUE(jack.server.waitUntilUp()) << "the test's JACK server did not start: " << jack.server.account();
    auto& system = Platform::Audio::AudioSystem::shared();
    system.rescanHardware();
    uint32_t device = 0;
    for (const Platform::Audio::DeviceID id : system.devices()) {
        std::string uid;
        const auto d = system.device(id);
        if (d && d->uid(uid) == Platform::Audio::kNoError && uid == "jack:" + jack.name)
            device = id;
    }
    ASSERT_NE(device, 0u) << "the server is not listed";
    jack.engine = te_create();
    te_engine* e = jack.engine;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(te_open(e, device, 256, 48000), 0);
    const std::vector<float> tone = toneIntoBothSends(e, 48000 * 30);

    // The device's thread is the one that waits once a cycle.
    const auto countsOf = [](pid_t tid) {
        for (const auto& [each, counts] : threadCounts())
            if (each == tid)
                return counts;
        return ThreadCounts{-1, -1};
    };
    const auto waitCycles = [e](uint64_t cycles) {
        const uint64_t from = te_cycles_begun(e);
        for (int wait = 0; wait < 500 && te_cycles_begun(e) < from + cycles; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return te_cycles_begun(e) - from;
    };
    const auto before = threadCounts();
    const uint64_t ran = waitCycles(50);
    ASSERT_GE(ran, 50u) << "the server ran too few cycles";
    pid_t deviceThread = 0;
    long mostWaits = 0;
    for (const auto& [tid, counts] : before) {
        const long waits = countsOf(tid).waits - counts.waits;
        if (tid != pid_t(::gettid()) && waits > mostWaits) {
            mostWaits = waits;
            deviceThread = tid;
        }
    }
    ASSERT_GE(mostWaits, long(ran / 2)) << "no thread of this process waits once a cycle";

    const struct {
        const char* name;
        bool playing;
    } cases[] = {{"stopped", false}, {"playing, both sends on", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playing) {
            te_play(e, 0, 0, 0);
            ASSERT_GE(waitCycles(4), 4u);
        }
        // From the first page taken: the device's thread runs on meanwhile. A page it met only just
        // now cannot be taken yet (see pressTheProgram), so the kernel is asked again over a stretch
        // of cycles, as pressure that lasts would.
        const long faults = countsOf(deviceThread).majorFaults;
        const Pressed pressed = pressTheProgram();
        if (pressed == Pressed::cannotAsk)
            GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
        ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
        for (int ask = 0; ask < 20; ++ask) {
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
            pageOutTheProgram();
        }
        ASSERT_GE(waitCycles(100), 100u);
        EXPECT_EQ(countsOf(deviceThread).majorFaults - faults, 0)
            << "the device's thread waited on the disk for its own code";
        if (c.playing) {
            EXPECT_GT(te_track_peak(e, 0), 0.0f) << "the cycle played nothing";
            EXPECT_GT(te_return_peak(e, 1), 0.0f) << "the plate did not run";
        }
    }
    te_stop(e);
    te_close(e);
}

namespace {

// The program's own machine code as the disassembler reads it from its file, a function at a time:
// where each one calls or jumps directly, and each address it reads or takes beside its own
// instruction (the constants a compiler puts in tables and pools, the table of library addresses).
struct Function {
    std::string name;
    std::vector<std::pair<uintptr_t, std::string>> jumps, reads;
};

std::map<uintptr_t, Function> disassemble(const std::string& program, uintptr_t from, uintptr_t to, std::string& error)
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
    const std::regex jump(R"(^\s*[0-9a-f]+:\s+(j[a-z]+|call[a-z]*)\s+([0-9a-f]+) <([^>]+)>)");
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

} // namespace

// What the device's side of a cycle runs is all in what is locked: every function its callbacks
// call, directly or through others they call, is in the cycle's code, and every constant they read
// is in the cycle's constants (or in memory the program writes, as the loader's table of library
// addresses). The engine's own cycle, reached through its callback's pointer, is its whole library,
// which the code span holds whole. Read from the program's machine code, so that it holds whatever
// the compiler made of the source (a constant it put in a shared pool, a small call it did not
// inline), which pressure in a test run meets only by chance.
TEST(CycleResidency, WhatTheDevicesCycleCallsAndReadsIsAllLockedWithIt)
{
    struct Program {
        uintptr_t base = 0;
        std::vector<std::pair<uintptr_t, uintptr_t>> written; // the program's writable segments
    } program;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* p = static_cast<Program*>(data);
            p->base = info->dlpi_addr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_LOAD && (info->dlpi_phdr[i].p_flags & PF_W))
                    p->written.emplace_back(info->dlpi_phdr[i].p_vaddr, info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
            return 1; // the program itself comes first
        },
        &program);
    const auto linked = [&](const char* at) { return reinterpret_cast<uintptr_t>(at) - program.base; };
    const uintptr_t codeFrom = linked(__oxb_cycle_code_start), codeTo = linked(__oxb_cycle_code_end);
    const uintptr_t deviceFrom = linked(__oxb_device_cycle_start), deviceTo = linked(__oxb_device_cycle_end);
    const uintptr_t constantsFrom = linked(__oxb_cycle_constants_start), constantsTo = linked(__oxb_cycle_constants_end);
    ASSERT_LT(deviceFrom, deviceTo) << "no function is marked as the device's cycle";

    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    std::string error;
    const std::map<uintptr_t, Function> functions = disassemble(self, codeFrom, codeTo, error);
    ASSERT_TRUE(error.empty()) << error;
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

    std::vector<uintptr_t> toVisit;
    for (const auto& [start, function] : functions)
        if (start >= deviceFrom && start < deviceTo)
            toVisit.push_back(start);
    std::set<uintptr_t> visited;
    std::set<std::string> faults, names;
    while (!toVisit.empty()) {
        const uintptr_t start = toVisit.back();
        toVisit.pop_back();
        if (!visited.insert(start).second)
            continue;
        const Function& function = functions.at(start);
        names.insert(function.name);
        for (const auto& [target, name] : function.jumps) {
            if (target >= codeFrom && target < codeTo) {
                if (const auto* callee = holding(target); callee && callee->first != start)
                    toVisit.push_back(callee->first);
            } else if (name.find("@plt") == std::string::npos) {
                // A call through the table of library addresses (the program links with -z now)
                // is a read of that table; a direct one outside is code no lock holds.
                faults.insert(function.name + " calls " + name + ", outside the cycle's code");
            }
        }
        for (const auto& [address, name] : function.reads)
            if (!kept(address))
                faults.insert(function.name + " reads " + name + ", in no locked span");
    }
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("JackDevice7process") != std::string::npos; }))
        << "the JACK device's callback is not among the cycle's code";
    std::string all;
    for (const std::string& fault : faults)
        all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " of the cycle's calls or reads meet pages no lock holds:" << all;
}
