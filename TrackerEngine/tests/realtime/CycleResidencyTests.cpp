// The cycle's code and constants stay in memory once kept there: a page the kernel is asked to
// take back comes back only from the disk, inside the cycle that meets it.
#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/engine/te_resident.h"

#include "TrackerEngine/tests/realtime/CycleResidency.h"
#include "TrackerEngine/tests/realtime/PipeWireTestServer.h"
#include "TrackerEngine/tests/realtime/PulseTestServer.h"
#include "tools/testing/JoinedThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <link.h>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace CycleResidency;

// Under memory pressure the kernel takes back every page of the program it can; a cycle that then
// meets one of its own waits on the disk for it. A cycle with everything on (both sends into their
// reverbs, the master, the meter) meets none, though the kernel took back the pages around it.
TEST(CycleResidency, ACycleWithItsSendsOnMeetsNoPageTheKernelTookBack)
{
    const int32_t locked = keepTheCycleAsAUser();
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

    settle({programFile()});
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

// The cycle calls into shared libraries: the math library (the kernels' pow, exp, sin), the C
// library (its copies, its clock); a device's cycle into its client library too (JACK's, ALSA's),
// which its device keeps as it starts (the JACK loop's walk and the ALSA pcms' pressing below show
// those). Their pages are taken back by pressure as the program's are. Unlocked, a normal user's
// studio playing its sends under pressure waited on the disk for libm's sin and pow inside its JACK
// callbacks. So each of a library's segments the cycle
// runs or reads is locked whole, where the library's file is mapped: a tracer's breakpoint in it
// (a uprobe) and a debugger's or a profiler's names of its functions hold as in any process.
TEST(CycleResidency, TheLibrariesTheCycleCallsAreLockedWithIt)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    struct Mapping {
        uintptr_t from, to;
        std::string path;
        bool locked = false;
    };
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        int pathAt = 0;
        if (line.rfind("VmFlags:", 0) == 0 && !mappings.empty())
            mappings.back().locked = line.find(" lo") != std::string::npos;
        else if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &pathAt) >= 2)
            mappings.push_back({from, to, pathAt > 0 ? line.substr(size_t(pathAt)) : ""});
    }
    double (*const pow)(double, double) = &std::pow;
    const struct {
        const char* name;
        const void* calls;
    } libraries[] = {{"the math library (pow)", reinterpret_cast<const void*>(pow)},
                     {"the C library (memcpy)", ::dlsym(RTLD_DEFAULT, "memcpy")}};
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.name);
        ASSERT_NE(library.calls, nullptr) << "the program does not call it";
        // The library's segments that are not written, but for the headers at its file's start.
        struct Look {
            uintptr_t at;
            std::vector<std::pair<uintptr_t, uintptr_t>> segments;
            std::string file;
        } look{reinterpret_cast<uintptr_t>(library.calls), {}, {}};
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* l = static_cast<Look*>(data);
                std::vector<std::pair<uintptr_t, uintptr_t>> found;
                bool holds = false;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& h = info->dlpi_phdr[i];
                    const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                    holds = holds || (h.p_type == PT_LOAD && l->at >= from && l->at < from + h.p_memsz);
                    if (h.p_type == PT_LOAD && !(h.p_flags & PF_W) && (h.p_offset != 0 || (h.p_flags & PF_X)))
                        found.emplace_back(from, from + h.p_memsz);
                }
                if (holds) {
                    l->segments = found;
                    l->file = std::filesystem::canonical(info->dlpi_name).string();
                }
                return holds ? 1 : 0;
            },
            &look);
        ASSERT_GE(look.segments.size(), 2u) << "its code and its constants";
        for (const auto& [from, to] : look.segments) {
            size_t covered = 0;
            for (const Mapping& m : mappings) {
                if (m.to <= from || m.from >= to)
                    continue;
                covered += std::min(m.to, to) - std::max(m.from, from);
                EXPECT_TRUE(m.locked) << std::hex << m.from << "-" << m.to << " " << m.path << " is not locked";
                EXPECT_EQ(m.path, look.file) << std::hex << m.from << "-" << m.to << " is no longer the library's file";
            }
            EXPECT_EQ(covered, to - from) << "a segment not mapped whole";
        }
    }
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

// What the studio's keeper does with a device's code (RuruvavOzed's PlugInCode): the files its open
// loaded, handed to the engine.
int32_t keepDevicesCode(const void* client, const std::vector<std::string>& loaded, size_t* bytes)
{
    std::vector<const char*> files;
    for (const std::string& file : loaded)
        files.push_back(file.c_str());
    return te_keep_device_resident(client, files.data(), files.size(), bytes);
}

// A private JACK server with the dummy driver, its one device opened by an engine playing a tone
// into both sends, and the device's own thread, found as the one that waits once a cycle.
struct EngineOnJack {
    explicit EngineOnJack(const std::string& name) : dummy{"oxb-test-" + name, OXB_TEST_TMP "/jackd-" + name + ".log"} {}
    ~EngineOnJack()
    {
        if (engine)
            te_destroy(engine);
    }
    // Why the engine does not run on the server's device; empty once it does.
    std::string start()
    {
        if (!dummy.server().waitUntilUp())
            return "the test's JACK server did not start: " + dummy.server().account();
        const uint32_t device = dummy.device();
        if (device == 0)
            return "the server is not listed";
        engine = te_create();
        if (!engine || te_open(engine, device, 256, 48000) != 0)
            return "the engine did not open the server's device";
        tone = toneIntoBothSends(engine, 48000 * 30);
        uint64_t ran = 0;
        deviceThread = threadWaitingOnceACycle([&] { return waitCycles(50); }, ran);
        if (ran < 50)
            return "the server ran too few cycles";
        return deviceThread == 0 ? "no thread of this process waits once a cycle" : "";
    }
    uint64_t waitCycles(uint64_t cycles) const
    {
        const uint64_t from = te_cycles_begun(engine);
        for (int wait = 0; wait < 500 && te_cycles_begun(engine) < from + cycles; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return te_cycles_begun(engine) - from;
    }
    DummyJack dummy;
    te_engine* engine = nullptr;
    std::vector<float> tone;
    pid_t deviceThread = 0;
};

} // namespace

// A server's cycle runs more of the studio than the engine's: the device's callback around it (the
// server's clock read, the inputs copied, the cycle's times counted, every client of the device
// called, their outputs summed). Under memory pressure that code is taken back as the engine's would
// be, and the device's thread waits on the disk for it, playing or stopped (a stopped song's cycles
// still run). A cycle of either meets no page the kernel took back, counted in the device's thread.
TEST(CycleResidency, ADevicesCycleStoppedOrPlayingMeetsNoPageTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    EngineOnJack jack("residency");
    const std::string why = jack.start();
    ASSERT_EQ(why, "");
    te_engine* e = jack.engine;
    const pid_t deviceThread = jack.deviceThread;
    const auto waitCycles = [&jack](uint64_t cycles) { return jack.waitCycles(cycles); };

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
        // From the first page taken: the device's thread runs on meanwhile.
        settle({programFile()});
        const long faults = countsOf(deviceThread).majorFaults;
        const Pressed pressed = pressTheProgramAWhile();
        if (pressed == Pressed::cannotAsk)
            GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
        ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
        ASSERT_GE(waitCycles(100), 100u);
        std::printf("%s under pressure: the device's thread %ld major faults, %zu bytes kept\n", c.name,
                    countsOf(deviceThread).majorFaults - faults, te_cycle_resident_bytes());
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

// What the device's side of a cycle runs is all in what is locked: every function its callbacks
// call, directly or through others they call, is in the cycle's code, and every constant they read
// is in the cycle's constants (or in memory the program writes, as the loader's table of library
// addresses). The engine's own cycle, reached through its callback's pointer, is its whole library,
// which the code span holds whole. Read from the program's machine code, so that it holds whatever
// the compiler made of the source (a constant it put in a shared pool, a small call it did not
// inline), which pressure in a test run meets only by chance.
TEST(CycleResidency, WhatTheDevicesCycleCallsAndReadsIsAllLockedWithIt)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    // Each device's client library, alone, as its start keeps it: the walk covers both devices'
    // cycles, and a device's start lets go of another's, so both are locked here as a device's start
    // locks its own (not with all they link: JACK's 6.4 MB with its database's library).
    for (const char* client : {"jack_cycle_wait", "snd_pcm_writei"})
        ASSERT_TRUE(lockAsItsDeviceDoes(client)) << client;
    const CycleWalk walk = walkTheCycle();
    ASSERT_TRUE(walk.error.empty()) << walk.error;
    EXPECT_TRUE(walked(walk, "JackDevice7process")) << "the JACK device's callback is not among the cycle's code";
    EXPECT_TRUE(walked(walk, "te_cycle")) << "the engine's cycle is not among the cycle's code";
    for (const char* call : {"libc.so.6: memcpy@", "libc.so.6: memset@", "libc.so.6: pthread_setcancelstate@"})
        EXPECT_TRUE(std::any_of(walk.outside.begin(), walk.outside.end(), [call](const std::string& o) { return o.rfind(call, 0) == 0; }))
            << "the walk did not follow the cycle's call of " << call;
    std::string notFollowed;
    for (const std::string& call : walk.notFollowed)
        notFollowed += "\n  " + call;
    std::printf("Locked for the cycle: %zu bytes. Calls out of the cycle's libraries, not followed:%s\n",
                te_cycle_resident_bytes(), notFollowed.c_str());
    EXPECT_TRUE(walk.faults.empty()) << walk.faults.size() << " of the cycle's calls or reads meet pages no lock holds:"
                                     << walk.allFaults();
}

// Between cycles the device's thread runs the JACK library's own loop, which calls the device's
// callback through pointers no walk of the program reaches: it waits for the server's signal of the
// next cycle and, the cycle done, wakes the next client, each through libc (its futex, by syscall).
// Those calls, and what the library calls out of itself on the way, are on pages a lock holds:
// walked from where the waiting thread stands, as its stack says. A sound server's JACK library
// (PipeWire's) runs its loops in plug-ins it loads as the client joins: the device hands them to the
// studio's keeper as it starts, before the client's first cycle (JACK's own library loads none).
TEST(CycleResidency, WhatTheJackLibrarysLoopCallsBetweenCyclesIsAllLockedWithIt)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    static std::atomic<int> keeps{0}, refused{0};
    Platform::Audio::JackDevice::setCodeKeeper([](const void* client, const std::vector<std::string>& loaded) {
        ++keeps;
        refused += keepDevicesCode(client, loaded, nullptr) == 0 ? 1 : 0;
    });
    EngineOnJack jack("jack-loop");
    const std::string why = jack.start();
    Platform::Audio::JackDevice::setCodeKeeper(nullptr);
    ASSERT_EQ(why, "");
    EXPECT_EQ(keeps.load(), 1) << "the device's start did not hand its client's plug-ins to the keeper";
    EXPECT_EQ(refused.load(), 0);
    const auto from = returnsOf(jack.deviceThread, "the device's thread", "libjack.so.0");
    ASSERT_TRUE(std::any_of(from.begin(), from.end(), [](const auto& f) { return f.second.find("returns to libjack") != std::string::npos; }))
        << "the device's thread was not seen waiting in the JACK library";
    // The walk covers the ALSA device's cycle too, whose library its own start keeps (here locked
    // as that start locks it: a device's start lets go of another's).
    ASSERT_TRUE(lockAsItsDeviceDoes("snd_pcm_writei"));
    const CycleWalk walk = walkTheCycle(from);
    ASSERT_TRUE(walk.error.empty()) << walk.error;
    EXPECT_TRUE(walk.outside.count("libc.so.6: syscall")) << "the walk did not follow the JACK library's futex call";
    EXPECT_TRUE(walk.faults.empty()) << walk.faults.size() << " of the cycle's calls or reads meet pages no lock holds:"
                                     << walk.allFaults();
}

namespace {

// The thread of this process named `name`, 0 when none.
pid_t threadNamed(const std::string& name)
{
    for (const auto& [tid, counts] : threadCounts()) {
        std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
        std::string named;
        std::getline(comm, named);
        if (named == name)
            return tid;
    }
    return 0;
}

// A file of the test's own that nothing locks, mapped for as long as it lives: a page of it pressed
// with the libraries shows the kernel took back what it could. The middle page of 16 MiB, so that
// its folio in the page cache holds nothing a read of the file's ends brings in.
class UnlockedFile {
public:
    explicit UnlockedFile(const std::string& file) : file_(file)
    {
        std::ofstream(file_) << std::string(kBytes, 'x');
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        // Written back at once: the kernel takes back only what the disk holds.
        mapped_ = fd < 0 || ::fsync(fd) != 0 ? MAP_FAILED : ::mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE, fd, 0);
        if (fd >= 0)
            ::close(fd);
    }
    ~UnlockedFile()
    {
        if (mapped_ != MAP_FAILED)
            ::munmap(mapped_, kBytes);
        std::remove(file_.c_str());
    }
    UnlockedFile(const UnlockedFile&) = delete;
    UnlockedFile& operator=(const UnlockedFile&) = delete;
    const std::string& file() const { return file_; }
    const void* page() const { return mapped_ == MAP_FAILED ? nullptr : static_cast<const char*>(mapped_) + kBytes / 2; }

private:
    static constexpr size_t kBytes = size_t(16) << 20;
    std::string file_;
    void* mapped_ = MAP_FAILED;
};

// The file of the library loaded as `name` (its file's name, or its start: a library named with its
// version), as its mappings name it; empty when none is loaded.
std::string loadedLibrary(const std::string& name)
{
    std::string found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* look = static_cast<std::string*>(data);
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.empty() || std::filesystem::path(path).filename().string().rfind(*look, 0) != 0)
                return 0;
            *look = std::filesystem::canonical(path).string();
            return 1;
        },
        &(found = name));
    return found == name ? std::string() : found;
}

// The files of the libraries loaded now at run time (dlopen), as their mappings name them: those no
// loaded object needs (DT_NEEDED names none by its DT_SONAME or its file's name), a client library's
// plug-ins.
std::vector<std::string> librariesLoadedAtRunTime()
{
    const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
    std::vector<std::string> found;
    for (const te_resident::Object& o : loaded) {
        const bool needed = std::any_of(loaded.begin(), loaded.end(), [&o](const te_resident::Object& by) {
            return std::find(by.needed.begin(), by.needed.end(), o.soname) != by.needed.end();
        });
        if (!needed && o.file.rfind('/', 0) == 0)
            found.push_back(std::filesystem::canonical(o.file).string());
    }
    return found;
}

// A device's cycles, counted: laid out as the cycle's code, which the program keeps in memory.
OXB_CYCLE_CODE int32_t countCycle(const oxb_audio_buffer_list*, const oxb_audio_time*, oxb_audio_buffer_list*, const oxb_audio_time*, void* cycles)
{
    static_cast<std::atomic<uint64_t>*>(cycles)->fetch_add(1);
    return 0;
}

// What a pcm's keeps took, over every pcm the keeper was handed (a device's playback and capture
// each): the figures the memory-lock limit's room is judged by.
struct Kept {
    std::atomic<int> pcms{0}, refused{0};
    std::atomic<size_t> bytes{0}, lastBytes{0};
    std::atomic<long> longestMs{0};
};
Kept kept;

// The studio's keeper, counted: hands what the device's open loaded to the engine as the studio does.
void keepCounted(const void* client, const std::vector<std::string>& loaded)
{
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    kept.refused += keepDevicesCode(client, loaded, &bytes) == 0 ? 1 : 0;
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    kept.longestMs.store(std::max(kept.longestMs.load(), ms));
    kept.bytes += bytes;
    kept.lastBytes = bytes;
    ++kept.pcms;
}

// The file of ALSA's library the program calls, as its mappings name it (the file itself, not the
// link the loader found it by); empty when none. The test's run loads a copy of its own
// (LD_LIBRARY_PATH, set by the build).
std::string alsaLibrary()
{
    Dl_info alsa{};
    void* const writes = ::dlsym(RTLD_DEFAULT, "snd_pcm_writei");
    return writes && ::dladdr(writes, &alsa) && alsa.dli_fname ? std::filesystem::canonical(alsa.dli_fname).string() : std::string();
}

// An ALSA device on `pcm` runs its cycles while the kernel takes back the pages of ALSA's library
// (its copy of the test's own, `library`) and of the libraries `loads` that no lock holds, and its
// thread meets none of them in 100 cycles: the device's thread's major faults, counted. Every library
// the pcm's open and start loaded at run time is pressed too, but one another process maps (a sound
// server's own modules), whose pages stay whatever this process keeps: a sound server's client loads
// the plug-ins its stream runs (PipeWire's converter) as it connects, by no name the test knows. With
// `ownThreadsCarryTheAudio`, the threads the pcm's open started in the process meet none either.
void cyclesUnderPressureMeetNoPage(const char* pcm, const std::string& library, const std::vector<std::string>& loads,
                                   bool ownThreadsCarryTheAudio = false)
{
    const std::string others = otherProcessesMapping(library);
    ASSERT_EQ(others, "") << "the pages they hold are not taken back, and the test proves nothing";
    std::vector<pid_t> threadsBefore;
    for (const auto& [tid, counts] : threadCounts())
        threadsBefore.push_back(tid);
    const std::vector<std::string> librariesBefore = librariesLoadedAtRunTime();
    auto device = Platform::Audio::AlsaDevice::probe(pcm);
    ASSERT_NE(device, nullptr) << pcm << " did not open (its module comes with libasound2-plugins)";
    ASSERT_EQ(device->setNominalSampleRate(48000), Platform::Audio::kNoError);
    device->setBufferFrameSize(256);
    std::atomic<uint64_t> cycles{0};
    Platform::Audio::IOProcID id = 0;
    ASSERT_EQ(device->createIOProcID(&countCycle, &cycles, id), Platform::Audio::kNoError);
    const int pcmsBefore = kept.pcms.load();
    const size_t bytesBefore = kept.bytes.load();
    ASSERT_EQ(device->start(id), Platform::Audio::kNoError);
    const auto waitCycles = [&cycles](uint64_t more) {
        const uint64_t until = cycles.load() + more;
        for (int look = 0; look < 5000 && cycles.load() < until; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return cycles.load() >= until;
    };
    ASSERT_TRUE(waitCycles(4)) << "the device ran no cycles";
    EXPECT_GE(kept.pcms.load() - pcmsBefore, 1) << "the keeper was not handed the open pcm";
    std::printf("%s: %zu bytes more kept\n", pcm, kept.bytes.load() - bytesBefore);
    ASSERT_EQ(kept.refused.load(), 0) << "the memory-lock limit refused " << kept.bytes.load() << " bytes";
    const pid_t io = threadNamed("oxb-alsa-io");
    ASSERT_NE(io, 0) << "no device thread";
    // The libraries' code, constants and headers are locked whole: a page of a file nothing locks,
    // pressed with them, shows the kernel took back what it could.
    const UnlockedFile unlocked(OXB_TEST_TMP "/unlocked-control");
    ASSERT_NE(unlocked.page(), nullptr) << "the control file could not be mapped: the test proves nothing";
    std::vector<std::string> files{library};
    const std::vector<const void*> controls{unlocked.page()};
    for (const std::string& load : loads) {
        files.push_back(loadedLibrary(load));
        ASSERT_NE(files.back(), "") << pcm << " did not load " << load;
        const std::string mapping = otherProcessesMapping(files.back());
        ASSERT_EQ(mapping, "") << "the test proves nothing";
    }
    for (const std::string& file : librariesLoadedAtRunTime()) {
        if (std::find(librariesBefore.begin(), librariesBefore.end(), file) == librariesBefore.end() &&
            std::find(files.begin(), files.end(), file) == files.end() && otherProcessesMapping(file).empty())
            files.push_back(file);
    }
    std::printf("%s: pressed", pcm);
    for (const std::string& file : files)
        std::printf(" %s", std::filesystem::path(file).filename().c_str());
    std::printf("\n");

    settle(files);
    files.push_back(unlocked.file());
    // The threads the pcm's open started in the process (a sound server's client's loops).
    std::vector<std::pair<pid_t, long>> pcmThreads;
    for (const auto& [tid, counts] : threadCounts())
        if (tid != io && std::find(threadsBefore.begin(), threadsBefore.end(), tid) == threadsBefore.end())
            pcmThreads.emplace_back(tid, counts.majorFaults);

    const long faults = countsOf(io).majorFaults;
    const Pressed pressed = pressTheFilesAWhile(files, controls);
    if (pressed == Pressed::cannotAsk)
        GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
    ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
    // And on while the 100 cycles run: a thread of the pcm's own (a sound server's client's loop)
    // that meets a page the device's cycle runs too brings it back first as often as not.
    const uint64_t until = cycles.load() + 100;
    for (int look = 0; look < 1500 && cycles.load() < until; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        pageOutAll(files);
    }
    EXPECT_GE(cycles.load(), until) << "the device stopped running cycles";
    for (size_t i = 1; i <= loads.size(); ++i) {
        const std::vector<Mapping> mapped = mappingsOf(files[i]);
        EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(), [](const Mapping& m) { return m.locked; }))
            << files[i] << ", loaded by the pcm's open, is not locked";
    }
    EXPECT_EQ(countsOf(io).majorFaults - faults, 0) << "the device's thread waited on the disk for its pcm's code or constants";
    long pcmThreadFaults = 0;
    std::string pcmThreadsSaid;
    for (const auto& [tid, before] : pcmThreads) {
        const long more = std::max(countsOf(tid).majorFaults - before, 0L);
        pcmThreadFaults += more;
        std::string name;
        std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
        std::getline(comm, name);
        pcmThreadsSaid += " " + name + " " + std::to_string(more);
    }
    std::ifstream status("/proc/self/status");
    std::string locked;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmLck:", 0) == 0)
            locked = line.substr(6);
    std::printf("%s under pressure: the device's thread %ld major faults, the pcm's %zu threads %ld (%s ); VmLck%s\n", pcm,
                countsOf(io).majorFaults - faults, pcmThreads.size(), pcmThreadFaults, pcmThreadsSaid.c_str(), locked.c_str());
    if (ownThreadsCarryTheAudio) {
        EXPECT_FALSE(pcmThreads.empty()) << pcm << " started no thread of its own";
        EXPECT_EQ(pcmThreadFaults, 0) << "the " << pcmThreads.size() << " threads of the pcm's own waited on the disk for their code:"
                                      << pcmThreadsSaid;
    }
    device->stop(id);
    device->destroyIOProcID(id);
}

// Variables of the process's environment set for as long as it lives, what they were put back after.
class EnvironmentSet {
public:
    explicit EnvironmentSet(const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name.c_str());
            before_.push_back({name, was != nullptr, was ? was : ""});
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~EnvironmentSet()
    {
        for (const Before& b : before_) {
            if (b.set)
                ::setenv(b.name.c_str(), b.value.c_str(), 1);
            else
                ::unsetenv(b.name.c_str());
        }
    }
    EnvironmentSet(const EnvironmentSet&) = delete;
    EnvironmentSet& operator=(const EnvironmentSet&) = delete;

private:
    struct Before {
        std::string name;
        bool set = false;
        std::string value;
    };
    std::vector<Before> before_;
};

// Runs `device` a few cycles, `asStarting` called as its start begins and `whileRunning` before it
// stops (its keep done, its pcms open); false when it did not run.
bool runsAFewCycles(Platform::Audio::AlsaDevice& device, const std::function<void()>& whileRunning = {},
                    const std::function<void()>& asStarting = {})
{
    std::atomic<uint64_t> cycles{0};
    Platform::Audio::IOProcID id = 0;
    if (device.createIOProcID(&countCycle, &cycles, id) != Platform::Audio::kNoError)
        return false;
    if (asStarting)
        asStarting();
    if (device.start(id) != Platform::Audio::kNoError)
        return false;
    for (int look = 0; look < 5000 && cycles.load() < 4; ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (cycles.load() >= 4 && whileRunning)
        whileRunning();
    device.stop(id);
    device.destroyIOProcID(id);
    return cycles.load() >= 4;
}

// An ALSA device on `pcm` at 48 kHz and 256 frames; null when it does not open.
std::shared_ptr<Platform::Audio::AlsaDevice> alsaDeviceOn(const std::string& pcm)
{
    auto device = Platform::Audio::AlsaDevice::probe(pcm);
    if (!device || device->setNominalSampleRate(48000) != Platform::Audio::kNoError)
        return nullptr;
    device->setBufferFrameSize(256);
    return device;
}

// The pcms of ALSA's own configuration, and the test's (in `definitions`), with the keeper above
// handed to every device, for as long as it lives; what the keeps took counted from its start.
class AlsaKeeping {
public:
    explicit AlsaKeeping(const std::string& definitions)
    {
        kept.pcms = 0;
        kept.refused = 0;
        kept.bytes = 0;
        kept.longestMs = 0;
        std::ofstream(configuration_) << "</usr/share/alsa/alsa.conf>\n" << definitions;
        ::setenv("ALSA_CONFIG_PATH", configuration_.c_str(), 1);
        Platform::Audio::AlsaDevice::setCodeKeeper(&keepCounted);
    }
    ~AlsaKeeping()
    {
        Platform::Audio::AlsaDevice::setCodeKeeper(nullptr);
        ::unsetenv("ALSA_CONFIG_PATH");
    }
    AlsaKeeping(const AlsaKeeping&) = delete;
    AlsaKeeping& operator=(const AlsaKeeping&) = delete;

    // The figures the memory-lock limit's room is judged by, and that room: what the cycle's code
    // took before and what every device's keep took since.
    void sayWhatWasKept() const
    {
        std::printf("ALSA's code kept for the cycles of %d pcms: %zu bytes (%ld ms at most for one), the cycle's code %zu bytes "
                    "before, %zu after\n",
                    kept.pcms.load(), kept.bytes.load(), kept.longestMs.load(), cycleBytes_, te_cycle_resident_bytes());
        // Less what an earlier pcm's modules took, unloaded since (a device's start lets go of them).
        EXPECT_GE(te_cycle_resident_bytes(), cycleBytes_ + kept.lastBytes.load()) << "the limit's room leaves out the device's code";
    }

private:
    const std::string configuration_ = OXB_TEST_TMP "/alsa-pcms.conf";
    const size_t cycleBytes_ = te_cycle_resident_bytes();
};

} // namespace

// The studio's own Virtual Device (where no card is, or after a device was lost) runs its cycles on
// a clock thread of its own, the loop around them the device's as a card's is: its clock's reads
// and sleeps, the cycle's buffers laid out for the clients. Unkept, that loop's pages were taken back
// as any of the program's and the thread waited on the disk for them (+59 to +135 faults in 15 s of
// a studio under pressure). Playing on it, its thread meets no page the kernel took back.
TEST(CycleResidency, TheVirtualDevicesClockThreadMeetsNoPageTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    te_engine* e = te_create();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(te_open(e, Platform::Audio::AudioSystem::shared().builtInVirtualDevice(), 256, 48000), 0);
    const std::vector<float> tone = toneIntoBothSends(e, 48000 * 30);
    te_play(e, 0, 0, 0);
    const auto waitCycles = [e](uint64_t cycles) {
        const uint64_t from = te_cycles_begun(e);
        for (int wait = 0; wait < 1000 && te_cycles_begun(e) < from + cycles; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return te_cycles_begun(e) - from;
    };
    ASSERT_GE(waitCycles(4), 4u) << "the Virtual Device ran no cycles";
    const pid_t clock = threadNamed("oxb-virtual-io");
    ASSERT_NE(clock, 0) << "no clock thread";
    settle({programFile()});
    const long faults = countsOf(clock).majorFaults;
    const Pressed pressed = pressTheProgramAWhile();
    if (pressed == Pressed::cannotAsk)
        GTEST_SKIP() << "this kernel cannot be asked to take a page back (errno " << errno << ")";
    ASSERT_EQ(pressed, Pressed::taken) << "the kernel took nothing back: the test proves nothing";
    ASSERT_GE(waitCycles(100), 100u);
    std::printf("the Virtual Device's clock thread under pressure: %ld major faults\n", countsOf(clock).majorFaults - faults);
    EXPECT_EQ(countsOf(clock).majorFaults - faults, 0) << "the clock thread waited on the disk for its own code";
    EXPECT_GT(te_track_peak(e, 0), 0.0f) << "the cycle played nothing";
    te_stop(e);
    te_close(e);
    te_destroy(e);
}

// An ALSA pcm's reads and writes run code ALSA chose as it opened the pcm: the operations of its
// kind (null, a plug over it, a tee into a file, the conversions a plug puts in between). Under memory
// pressure the kernel takes those pages of ALSA's library back as any other's, its code and the
// constants it reads, and the device's thread waits on the disk for them inside its cycle (185 to
// 600 times in 100 cycles of each pcm below under lasting pressure, where nothing kept them). A
// desktop's pcm often goes through a module ALSA loads as it opens (a sound server's, a rate
// converter's) and the libraries that calls: a resampling plug's cycle runs libsamplerate's sinc and
// reads its coefficients, in that library's constants (21 to 78 faults in 100 cycles where only
// what a walk of the pcm's objects reached of them was kept: what it reached depended on the heap).
// ALSA's library is kept whole with the cycle's code, and the modules with the libraries they link
// as the device's run starts (the keeper the studio hands the device): its cycles meet no page the
// kernel took back, counted in the device's thread, while the kernel took back what it could.
TEST(CycleResidency, AnAlsaDevicesCycleMeetsNoPageOfItsPcmsCodeTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    const std::string library = alsaLibrary();
    ASSERT_NE(library, "") << "no ALSA library in the program";

    // A plug that converts: ALSA's own configuration, and a pcm of 16 bits at 44.1 kHz under a plug;
    // and one resampling through a converter ALSA loads at run time, as a desktop's default pcm does.
    // And one through a LADSPA plug-in (the test's, of one page), as a system-wide EQ on ALSA is: ALSA
    // loads it by the pcm's configuration, under no name of a module.
    const AlsaKeeping keeping("pcm.oxb_converting { type plug slave { pcm \"null\" format S16_LE rate 44100 } }\n"
                              "pcm.oxb_resampling { type plug slave { pcm \"null\" rate 44100 } rate_converter \"samplerate\" }\n"
                              "pcm.oxb_ladspa { type ladspa slave.pcm \"null\" path \"" OXB_TEST_LADSPA_DIR "\" channels 2\n"
                              "    plugins [ { label oxb_halver } ] }\n");
    // `loads`: the libraries the pcm's open loads, pressed with ALSA's; the converter's library with
    // a control page of its read-only data, where its coefficients are.
    const struct {
        const char* pcm;
        const char* what;
        std::vector<std::string> loads;
    } cases[] = {{"null", "the null pcm", {}},
                 {"plug:null", "a plug over it", {}},
                 {"tee:null,'/dev/null',raw", "a tee into a file", {}},
                 {"oxb_converting", "a plug converting to 16 bits at 44.1 kHz", {}},
                 {"oxb_resampling",
                  "a plug resampling to 44.1 kHz through libsamplerate",
                  {"libasound_module_rate_samplerate.so", "libsamplerate.so.0"}},
                 {"plug:oxb_ladspa", "a LADSPA plug-in's run() inside every write", {"oxb-test-ladspa.so"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(cyclesUnderPressureMeetNoPage(c.pcm, library, c.loads));
        if (::testing::Test::IsSkipped())
            return;
    }
    keeping.sayWhatWasKept();
}

// A desktop's default pcm is most often its sound server's: ALSA's pulse pcm (libasound2-plugins'
// module) hands each read and write to libpulse, a client of the server (PulseAudio's, or
// PipeWire's in its place). The device's thread calls, for every read and write, into the module and
// from there into libpulse and libpulsecommon: the main loop's lock, the stream's room and its write,
// the loop's wake-up (490 to 604 major faults in 100 cycles under lasting pressure where nothing
// kept them); libpulse's main loop, a thread of its own, runs the socket's reads and writes, the
// server's answers and the stream's timing. The module is kept with the libraries it links and those link (libpulse, its
// libpulsecommon and bus library), not further: the codecs, the journal's and X11's libraries that
// libpulsecommon links run in no cycle (with them the keep took 8.7 MB, past the default limit).
// Under pressure on the four libraries (ALSA's, the module, libpulse, libpulsecommon: copies of the
// test's own, as the test's server maps libpulsecommon too) neither the device's thread nor the main
// loop meets any of their pages in 100 cycles. And the keep, past ALSA's library (which the device
// keeps too), stays within a bound: 1,277,952 bytes here, the four objects' headers with them;
// past the bound it takes in more of what libpulse links; the bound leaves a tenth for another
// build of the same libraries.
TEST(CycleResidency, AnAlsaDevicesCycleOnASoundServersPcmMeetsNoPageOfItsClientsCodeTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    const std::string library = alsaLibrary();
    ASSERT_NE(library, "") << "no ALSA library in the program";
    PulseTestServer server(OXB_TEST_TMP "/pulse-server");
    if (!server.waitUntilUp()) {
        if (server.ended())
            GTEST_SKIP() << "the test's PulseAudio server could not start: " << server.account();
        FAIL() << server.account();
    }
    const EnvironmentSet client(server.clientEnvironment());
    // ALSA's pulse pcm as libasound2-plugins defines it, on the server's default sink.
    const AlsaKeeping keeping("");
    ASSERT_NO_FATAL_FAILURE(cyclesUnderPressureMeetNoPage(
        "pulse", library, {"libasound_module_pcm_pulse.so", "libpulse.so.0", "libpulsecommon-"}, true));
    if (::testing::Test::IsSkipped())
        return;
    keeping.sayWhatWasKept();
    // Beside ALSA's library, which the device keeps too.
    constexpr size_t bound = 1'409'024; // 344 pages
    size_t alsa = 0;
    for (const te_resident::Object& o : te_resident::loadedObjects())
        if (o.file.rfind('/', 0) == 0 && std::filesystem::canonical(o.file).string() == library)
            alsa = o.bytes();
    ASSERT_GT(alsa, 0u) << "ALSA's library is not loaded";
    EXPECT_LE(kept.bytes.load() - alsa, bound) << "the pulse pcm's keep grew past what its cycles and their error paths run";
}

// Most desktops of today run PipeWire, whose ALSA pcm (pipewire-alsa's module) is a client of the
// server in the studio's process, with threads of its own: each pcm opens a context of libpipewire,
// its main loop and its data loop. The data loop carries the audio: every cycle of the server's
// graph, it runs the stream's node (libpipewire's), the stream's converter (SPA's audioconvert,
// which libpipewire loads as the stream connects) and the module's process, which copies between the
// pcm's buffer and the server's and moves the pcm's pointer. The device's thread only writes into and
// reads from that buffer, and waits on the module's wake-up. The module, SPA's plug-ins and
// libpipewire's modules are kept whole as the device's run starts, with what they link: under
// pressure on ALSA's library, the module, libpipewire (copies of the test's own, as the test's server
// maps libpipewire too) and the converter, the device's thread meets none of their pages in 100
// cycles (0 to 42 where nothing kept them), nor do the threads the pcm's open started, its loops
// (769 to 947 where nothing kept them), as a user at the default limit, which now holds them beside
// the cycle's code.
TEST(CycleResidency, AnAlsaDevicesCycleOnPipeWiresPcmMeetsNoPageOfItsClientsCodeTheKernelTookBack)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    const std::string library = alsaLibrary();
    ASSERT_NE(library, "") << "no ALSA library in the program";
    const std::string definitions = OXB_PIPEWIRE_ALSA_CONF;
    ASSERT_NE(definitions, "") << OXB_PIPEWIRE_ALSA_MISSING;
    PipeWireTestServer server(OXB_TEST_TMP "/pipewire-server");
    if (!server.waitUntilUp()) {
        if (server.ended())
            GTEST_SKIP() << "the test's PipeWire server could not start: " << server.account();
        FAIL() << server.account();
    }
    const EnvironmentSet client(server.clientEnvironment());
    // SPA's support plug-in (the test's copy, by SPA_PLUGIN_DIR, set by the build) holds the loop the
    // pcm's data loop runs, and stays loaded once libpipewire loaded it: pressed at every start,
    // though the open again loads it no more (where the pcm's keep left it out, 193 of the loops'
    // faults in 30 s were in it).
    const std::vector<std::string> loads{"libasound_module_pcm_pipewire.so", "libpipewire-0.3.so.0", "libspa-support.so"};
    // Run again with PipeWire's libjack as the program's (its registration with "WhereLibjackIsPipeWires"
    // in its name), as where that libjack is the system's: libpipewire is loaded with the program,
    // before the pcm's open loads its module and its client's modules, which link it, and it loads
    // SPA's support plug-in before main.
    if (std::getenv("OXB_TEST_LIBJACK_IS_PIPEWIRES")) {
        const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
        const std::vector<const te_resident::Object*> atStart = te_resident::withNeeded(loaded, {&loaded.front()}, -1);
        ASSERT_TRUE(std::any_of(atStart.begin(), atStart.end(), [](const te_resident::Object* o) { return o->soname == "libpipewire-0.3.so.0"; }))
            << "libpipewire is not among what the program loads at its start: the test proves nothing";
        ASSERT_NE(loadedLibrary("libspa-support.so"), "") << "PipeWire's libjack did not load SPA's support plug-in before main";
    }
    // ALSA's pipewire pcm as its package defines it: a stream no session manager links, which the
    // server's dummy driver runs.
    const AlsaKeeping keeping("<" + definitions + ">\n");
    // And started again, as every start of a device does (a new song, a buffer size changed): the
    // pcm's close unloaded the client's modules and its converter, and its open loaded them again,
    // at their old places mostly, without the locks their old mappings had (its keep said "0 kB
    // newly kept" and locked nothing: the loops took 700 faults and more).
    for (const char* start : {"opened", "closed and opened again"}) {
        SCOPED_TRACE(start);
        ASSERT_NO_FATAL_FAILURE(cyclesUnderPressureMeetNoPage("pipewire", library, loads, true));
        if (::testing::Test::IsSkipped())
            return;
    }
    keeping.sayWhatWasKept();
}

// The device list opens ALSA's "default" to list it, and ALSA keeps the module of its pcm loaded
// (PulseAudio's, on a desktop whose default it is); a song that played on it and moved to a card
// leaves it loaded too. A device that does not run it (a card, another pcm) keeps none of it: its
// start keeps ALSA's library alone, lets go of what the device before it kept, and says nothing of
// code it could not lock, where it kept 1,052 kB of PulseAudio's client beside ALSA's (a user at the
// default limit was told the engine's code could not be locked, about code the device never runs).
TEST(CycleResidency, ADeviceBesideAListedPulseDefaultKeepsNoneOfIt)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    PulseTestServer server(OXB_TEST_TMP "/pulse-server-default");
    if (!server.waitUntilUp()) {
        if (server.ended())
            GTEST_SKIP() << "the test's PulseAudio server could not start: " << server.account();
        FAIL() << server.account();
    }
    const EnvironmentSet client(server.clientEnvironment());
    const AlsaKeeping keeping("pcm.!default { type pulse }\nctl.!default { type pulse }\n");
    const size_t cycleBytes = te_cycle_resident_bytes();
    size_t alsa = 0;
    for (const te_resident::Object& o : te_resident::loadedObjects())
        if (o.file.rfind('/', 0) == 0 && std::filesystem::canonical(o.file).string() == alsaLibrary())
            alsa = o.bytes();
    ASSERT_GT(alsa, 0u) << "ALSA's library is not loaded";

    const auto run = [](const std::string& pcm) {
        const auto device = alsaDeviceOn(pcm);
        return device && runsAFewCycles(*device);
    };
    const struct {
        const char* before;
        bool played; // the default ran before the card's device, not only listed
    } cases[] = {{"the default listed", false}, {"the default played on, then the song moved", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        if (c.played)
            ASSERT_TRUE(run("default")) << "the pulse default did not run";
        else
            ASSERT_NE(Platform::Audio::AlsaDevice::probe("default"), nullptr) << "the pulse default did not open";
        ASSERT_NE(loadedLibrary("libpulse.so.0"), "") << "the pulse default loaded no libpulse: the test proves nothing";
        const int pcms = kept.pcms.load(), refused = kept.refused.load();
        ASSERT_TRUE(run("null")) << "the card's stand-in did not run";
        EXPECT_EQ(kept.pcms.load(), pcms + 1) << "the keeper was not handed the device's start";
        EXPECT_EQ(kept.refused.load(), refused) << "the device's start said its code could not be locked";
        EXPECT_LE(kept.lastBytes.load(), alsa) << "the device kept more than ALSA's library";
        EXPECT_EQ(te_cycle_resident_bytes(), cycleBytes + alsa) << "the limit's room counts code the device does not run";
        for (const char* pulse : {"libasound_module_pcm_pulse.so", "libpulse.so.0", "libpulsecommon-"}) {
            const std::string file = loadedLibrary(pulse);
            for (const Mapping& m : file.empty() ? std::vector<Mapping>{} : mappingsOf(file))
                EXPECT_FALSE(m.locked) << file << " is locked, of a pcm the device does not run";
        }
    }
}

namespace {

// What the last start of a device handed its keeper, beside what the studio's keeper does with it.
std::mutex handedLock;
std::vector<std::string> handed;
void keepRecorded(const void* client, const std::vector<std::string>& loaded)
{
    {
        const std::lock_guard hold(handedLock);
        handed = loaded;
    }
    keepCounted(client, loaded);
}

} // namespace

// The device list scans ALSA's pcms on the hardware watch's thread when Settings opens, a card comes
// or goes, a device finds itself lost; the song's device starts on its own thread meanwhile (a buffer
// size picked in Settings just opened, a card plugged in while a song plays). The scan opens and
// closes its pcms and lets go of ALSA's modules; a device's start takes the loader's lists around its
// own open. Beside them the keep lacked PulseAudio's pcm module in 2 of 10 starts (the scan had
// loaded it first, or unloaded it between the lists), letting go of what the start before had kept,
// and handed the "null" device the pulse module the scan loaded in 43 of 50. With a scan begun as each
// of 60 starts begins (the list's default PulseAudio's), every start of a device on PulseAudio's pcm
// keeps its module and client locked while it plays, every start of "null" hands its keeper
// nothing, and no keep is refused.
TEST(CycleResidency, ADeviceStartedBesideTheDeviceListsScanKeepsItsOwnOpenAlone)
{
    if (!keepTheCycleAsAUser())
        GTEST_SKIP() << "the memory-lock limit refused " << te_cycle_resident_bytes() << " bytes";
    PulseTestServer server(OXB_TEST_TMP "/pulse-server-scanned");
    if (!server.waitUntilUp()) {
        if (server.ended())
            GTEST_SKIP() << "the test's PulseAudio server could not start: " << server.account();
        FAIL() << server.account();
    }
    // The cards' scan alone, as the watch's is: no JACK server's probe.
    std::vector<std::pair<std::string, std::string>> environment = server.clientEnvironment();
    environment.emplace_back("OXB_AUDIO_BACKENDS", "alsa");
    const EnvironmentSet client(environment);
    // And PulseAudio's pcm for playback alone: a capture of the server's monitor hands its reads over
    // by the server's fragments, which keep each start and stop a second or two.
    const AlsaKeeping keeping("pcm.!default { type pulse }\nctl.!default { type pulse }\n"
                              "pcm.oxb_pulse_out { type asym playback.pcm \"pulse\" }\n");
    Platform::Audio::AlsaDevice::setCodeKeeper(&keepRecorded);

    // A scan begun as each start begins, on a thread of its own as the watch's is; each over before
    // the next start.
    Platform::Audio::AudioSystem& list = Platform::Audio::AudioSystem::shared();
    std::mutex scanLock;
    std::condition_variable scanTold;
    int scansAsked = 0, scansDone = 0;
    bool ending = false;
    // Ended and joined however the test leaves, a failed assertion included.
    OxbTesting::JoinedThread scan(
        [&] {
            std::unique_lock hold(scanLock);
            for (;;) {
                scanTold.wait(hold, [&] { return ending || scansDone < scansAsked; });
                if (ending)
                    return;
                hold.unlock();
                list.rescanHardware();
                hold.lock();
                ++scansDone;
                scanTold.notify_all();
            }
        },
        [&] {
            const std::lock_guard hold(scanLock);
            ending = true;
            scanTold.notify_all();
        });
    const auto askForAScan = [&] {
        const std::lock_guard hold(scanLock);
        ++scansAsked;
        scanTold.notify_all();
    };
    const auto scanOver = [&] {
        std::unique_lock hold(scanLock);
        return scanTold.wait_for(hold, std::chrono::seconds(30), [&] { return scansDone == scansAsked; });
    };
    // PulseAudio's pcm is started fewer times: the server's null sink takes what it is given in
    // blocks of two seconds, which each of its runs waits for.
    const struct {
        const char* pcm;
        int starts;
        std::vector<std::string> client; // what its keep holds locked while it plays
    } cases[] = {{"oxb_pulse_out", 10, {"libasound_module_pcm_pulse.so", "libpulse.so.0"}}, {"null", 50, {}}};
    const int refused = kept.refused.load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcm);
        int unkept = 0, handedSome = 0;
        std::string firstUnkept;
        const auto device = alsaDeviceOn(c.pcm);
        ASSERT_NE(device, nullptr) << c.pcm << " did not open";
        const auto began = std::chrono::steady_clock::now();
        for (int start = 0; start < c.starts; ++start) {
            const bool ran = runsAFewCycles(
                *device,
                [&] {
                    for (const std::string& library : c.client) {
                        const std::string file = loadedLibrary(library);
                        const std::vector<Mapping> mapped = file.empty() ? std::vector<Mapping>{} : mappingsOf(file);
                        if (file.empty() || std::none_of(mapped.begin(), mapped.end(), [](const Mapping& m) { return m.locked; })) {
                            if (unkept++ == 0)
                                firstUnkept = library + " in start " + std::to_string(start + 1);
                            break;
                        }
                    }
                    const std::lock_guard hold(handedLock);
                    if (c.client.empty() && !handed.empty() && handedSome++ == 0)
                        firstUnkept = handed.front() + " handed in start " + std::to_string(start + 1);
                },
                askForAScan);
            ASSERT_TRUE(scanOver()) << "the scan beside start " << start + 1 << " did not end within 30 s";
            ASSERT_TRUE(ran) << "start " << start + 1 << " of " << c.pcm << " ran no cycles";
        }
        std::printf("%s: %d starts beside a scan each in %lld ms, %d without their client locked, %d handed what they did not "
                    "open\n",
                    c.pcm, c.starts, (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count(),
                    unkept, handedSome);
        EXPECT_EQ(unkept, 0) << "starts whose keep lost the pcm's client, the first: " << firstUnkept;
        EXPECT_EQ(handedSome, 0) << "starts handed code their open did not load, the first: " << firstUnkept;
    }
    scan.join();
    EXPECT_EQ(kept.refused.load(), refused) << "a start said its code could not be locked";
}
