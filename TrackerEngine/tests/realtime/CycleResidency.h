#pragma once
// What the cycle-residency tests share: memory pressure on the program's own pages, the counts /proc
// keeps of each thread, and a walk of the machine code the device's cycle runs (every function laid
// out with it and what those call), read from the program's file.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

// Included by one file of each test program: the control page below is that program's own.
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

inline bool resident(const void* at)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(at) / page * page);
    unsigned char in = 0;
    return ::mincore(start, page, &in) == 0 && (in & 1) != 0;
}

// Asks the kernel to take back every page of the program's own file that it can, as memory
// pressure would (locked pages stay); false where it cannot be asked.
inline bool pageOutTheProgram()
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

inline long majorFaultsOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_majflt;
}

enum class Pressed { taken, cannotAsk, tookNothing };

// The program's pages asked back until the control page has gone: a page the program met only just
// now may still wait in a processor's batch on its way to the kernel's lists, where it cannot be
// taken, so the kernel is asked again.
inline Pressed pressTheProgram()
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

// Pressure that lasts, while a device's thread runs on: the program's pages asked back until the
// control page has gone, then again over a stretch of cycles, since a page that thread met only
// just now cannot be taken yet (see pressTheProgram).
inline Pressed pressTheProgramAWhile()
{
    const Pressed pressed = pressTheProgram();
    for (int ask = 0; pressed == Pressed::taken && ask < 20; ++ask) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        pageOutTheProgram();
    }
    return pressed;
}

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

// What the walk of the device's cycle found: every function it reached, and each call or read that
// meets a page no lock holds. `error` when the program's code could not be read.
struct CycleWalk {
    std::set<std::string> names;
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

// Walks this program's machine code from every function laid out as the device's cycle (marked
// OXB_CYCLE_CODE, or placed there by the link): every function they call, directly or through others
// they call, must be in the cycle's code, and every constant they read in the cycle's constants (or
// in memory the program writes, as the loader's table of library addresses). A call through a stub of
// the program's own (@plt) is code outside what is locked. A call the disassembler cannot follow (a
// virtual one, a pointer's) reaches a function that is a root by being marked.
inline CycleWalk walkTheCycle()
{
    CycleWalk walk;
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

    std::vector<uintptr_t> toVisit;
    for (const auto& [start, function] : functions)
        if (start >= deviceFrom && start < deviceTo)
            toVisit.push_back(start);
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
        for (const auto& [address, name] : function.reads)
            if (!kept(address))
                walk.faults.insert(function.name + " reads " + name + ", in no locked span");
    }
    return walk;
}

// Whether the walk reached a function whose name holds `part` (its mangled name, as objdump gives it).
inline bool walked(const CycleWalk& walk, const std::string& part)
{
    return std::any_of(walk.names.begin(), walk.names.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

} // namespace CycleResidency
