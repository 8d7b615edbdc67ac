#include "ReadyTime.h"

#include "Platform/ViewKit/tests/ThreadTimes.h"

#include <algorithm>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace OxbaneStudioDesktop {

namespace {

constexpr auto every = std::chrono::milliseconds(2);
// Long enough for the longest visit a test watches, and a bound on what the readings hold.
constexpr auto kept = std::chrono::seconds(60);

} // namespace

ReadyTime::ReadyTime(pid_t pid, pid_t tid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat";
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0)
        reader_ = std::thread([this] { read(); });
}

ReadyTime::~ReadyTime()
{
    if (fd_ < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    reader_.join();
    ::close(fd_);
}

void ReadyTime::read()
{
    for (;;) {
        const auto times = PlatformViewKitTest::readThreadTimes(fd_);
        const Clock::time_point at = Clock::now();
        {
            std::lock_guard lock(mutex_);
            // A thread that has ended reads nothing more.
            if (stopping_ || !times)
                return;
            readings_.push_back({at, std::uint64_t(times->queued), std::uint64_t(times->running)});
            while (!readings_.empty() && at - readings_.front().at > kept)
                readings_.pop_front();
        }
        std::this_thread::sleep_for(every);
    }
}

std::chrono::nanoseconds ReadyTime::readyBetween(Clock::time_point from, Clock::time_point to) const
{
    return between(from, to, &Reading::ready);
}

std::chrono::nanoseconds ReadyTime::runningBetween(Clock::time_point from, Clock::time_point to) const
{
    return between(from, to, &Reading::running);
}

std::chrono::nanoseconds ReadyTime::between(Clock::time_point from, Clock::time_point to,
                                            std::uint64_t Reading::*figure) const
{
    std::lock_guard lock(mutex_);
    // The first reading at or after `from` and the last at or before `to`: the span between them lies
    // inside the wait, so what it shows ready the thread truly stood ready during the wait.
    const auto first = std::lower_bound(readings_.begin(), readings_.end(), from,
                                        [](const Reading& reading, Clock::time_point at) { return reading.at < at; });
    const auto after = std::upper_bound(readings_.begin(), readings_.end(), to,
                                        [](Clock::time_point at, const Reading& reading) { return at < reading.at; });
    if (first == readings_.end() || after == readings_.begin() || std::prev(after) <= first)
        return {};
    return std::chrono::nanoseconds((*std::prev(after)).*figure - (*first).*figure);
}

} // namespace OxbaneStudioDesktop
