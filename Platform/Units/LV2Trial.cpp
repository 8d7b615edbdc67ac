#include "Platform/Units/LV2Trial.h"

#include "Platform/Units/LV2Instance.h"
#include "Platform/Units/LV2Plugins.h"
#include "Platform/Process/UserEnvironment.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Platform::Units {
namespace LV2 {

namespace {

// A plug-in that spins is stopped after this much of the processor; one that sleeps or waits on
// something that never comes, after the wall time below. Counting processor time keeps a busy
// machine from turning a slow but sound plug-in into a stalled one.
constexpr double cpuSeconds = 5;
constexpr double wallSeconds = 30;

constexpr uint32_t trialBlocks = 64;
constexpr uint32_t largestBlock = 4096;   // the largest block a board or a live graph hands a unit

// Seconds of processor the process has used so far; 0 when it cannot be read.
double cpuTime(pid_t child) {
    std::ifstream in("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {   // state is field 3, utime 14, stime 15
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

std::string number(double value) { return std::to_string(int(std::lround(value))); }

} // namespace

std::optional<std::string> tryInChild(const std::filesystem::path& program, const std::string& uri, double rate,
                                      const std::atomic<bool>* stop) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return "could not be tried (the probe did not start)";
    const std::string path = program.string(), rateText = number(rate);
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(uri.c_str()),
                    const_cast<char*>(rateText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, Platform::Process::userEnvironmentBlock());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        return "could not be tried (the probe did not start)";
    }

    const auto started = std::chrono::steady_clock::now();
    std::string said;
    bool open = true;
    int status = 0;
    std::string stalled;
    for (;;) {
        if (open) {
            pollfd wait{ends[0], POLLIN, 0};
            if (::poll(&wait, 1, 50) > 0) {
                char chunk[512];
                const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
                if (got > 0) said.append(chunk, size_t(got));
                else if (got == 0) open = false;
            }
        } else {
            ::usleep(20000);
        }
        if (::waitpid(child, &status, WNOHANG) == child) break;
        if (stop && stop->load()) {
            // Stopped from outside: no verdict, whatever the child was doing.
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ::close(ends[0]);
            return std::nullopt;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (cpuTime(child) > cpuSeconds) stalled = number(cpuSeconds);
        else if (wall > wallSeconds) stalled = number(wallSeconds);
        if (!stalled.empty()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
    }
    // What the child wrote just before it ended.
    for (char chunk[512]; open;) {
        pollfd wait{ends[0], POLLIN, 0};
        const ssize_t got = ::poll(&wait, 1, 0) > 0 ? ::read(ends[0], chunk, sizeof chunk) : 0;
        if (got <= 0) break;
        said.append(chunk, size_t(got));
    }
    ::close(ends[0]);

    if (!stalled.empty()) return "stalled when it was tried and was stopped after " + stalled + " seconds";
    if (WIFSIGNALED(status)) return "crashed when it was tried (signal " + std::to_string(WTERMSIG(status)) + ")";
    const bool instantiated = said.find("instantiated\n") != std::string::npos;
    const bool passed = said.find("\npassed ") != std::string::npos;
    if (WEXITSTATUS(status) == 0 && passed) return std::string();
    if (!instantiated) return "could not be instantiated";
    // It quit the process on its own: in the studio that would end the studio.
    return "crashed when it was tried (it ended the process with status " + std::to_string(WEXITSTATUS(status)) + ")";
}

} // namespace LV2

int LV2Plugins::probeMain(const std::string& uri, double rate) {
    using namespace LV2;
    const LilvPlugin* plugin = nullptr;
    Ports p;
    {
        std::lock_guard hold(world().lock);
        plugin = world().plugin(uri);
        if (!plugin) return 2;
        p = ports(plugin);
    }
    std::vector<float> controls(p.all.size(), 0.0f);
    for (uint32_t index : p.controlIn) controls[index] = p.all[index].initial;
    std::unique_ptr<Instance> instance;
    try {
        instance = std::make_unique<Instance>(plugin, p, rate, largestBlock, controls.data());
    } catch (...) {
        return 3;
    }
    std::fputs("instantiated\n", stdout);
    std::fflush(stdout);

    std::vector<std::vector<float>> inputs(p.audioIn.size(), std::vector<float>(largestBlock));
    std::vector<std::vector<float>> outputs(p.audioOut.size(), std::vector<float>(largestBlock));
    for (size_t i = 0; i < p.audioIn.size(); ++i) instance->connectAudio(p.audioIn[i], inputs[i].data());
    for (size_t i = 0; i < p.audioOut.size(); ++i) instance->connectAudio(p.audioOut[i], outputs[i].data());
    instance->activate();
    // Blocks of every size from one frame to the largest, over noise peaking at -20 dBFS, while
    // every control walks from its minimum to its maximum.
    uint32_t seed = 0x2545f491;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (uint32_t block = 0; block < trialBlocks; ++block) {
        const uint32_t frames = block == 0 ? largestBlock : block == 1 ? 1 : 1 + next() % largestBlock;
        const float along = float(block) / float(trialBlocks - 1);
        for (uint32_t index : p.controlIn)
            controls[index] = p.all[index].minimum + (p.all[index].maximum - p.all[index].minimum) * along;
        for (auto& channel : inputs)
            for (uint32_t i = 0; i < frames; ++i) channel[i] = 0.1f * (float(next() & 0xffff) / 32768.0f - 1.0f);
        instance->run(frames);
    }
    const long latency = p.latency >= 0 ? std::lround(instance->output(uint32_t(p.latency))) : 0;
    instance->deactivate();
    instance.reset();
    std::printf("passed %ld\n", latency);
    std::fflush(stdout);
    return 0;
}

} // namespace Platform::Units
