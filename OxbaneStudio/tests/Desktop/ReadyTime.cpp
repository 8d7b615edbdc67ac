#include "ReadyTime.h"

#include "Platform/ViewKit/tests/ThreadTimes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace OxbaneStudioDesktop {

namespace {

constexpr auto every = std::chrono::milliseconds(2);
// Long enough for the longest visit a test watches, and a bound on what the readings hold.
constexpr auto kept = std::chrono::seconds(60);

// The state letter of a /proc/.../stat file opened as `fd`: after the name in parentheses, which may
// hold spaces and parentheses of its own; nothing when it reads nothing.
char stateOf(int fd)
{
    char text[512] = {};
    const ssize_t got = fd >= 0 ? ::pread(fd, text, sizeof text - 1, 0) : -1;
    if (got <= 0)
        return 0;
    const char* name = std::strrchr(text, ')');
    return name && name[1] == ' ' ? name[2] : 0;
}

int opened(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

} // namespace

ReadyTime::ReadyTime(pid_t pid, pid_t tid, std::vector<Thread> x)
{
    const auto taskOf = [](Thread thread) { return "/proc/" + std::to_string(thread.pid) + "/task/" + std::to_string(thread.tid); };
    fd_ = opened(taskOf({pid, tid}) + "/schedstat");
    state_ = opened(taskOf({pid, tid}) + "/stat");
    for (size_t i = 0; i < std::min(x.size(), x_.size()); ++i)
        if (x[i].pid > 0 && x[i].tid > 0)
            x_[i] = {opened(taskOf(x[i]) + "/schedstat"), opened(taskOf(x[i]) + "/stat")};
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
    for (const int fd : {fd_, state_, x_[0].first, x_[0].second, x_[1].first, x_[1].second})
        if (fd >= 0)
            ::close(fd);
}

void ReadyTime::read()
{
    for (;;) {
        const auto times = PlatformViewKitTest::readThreadTimes(fd_);
        const char state = stateOf(state_);
        std::array<Reading::Other, 2> x;
        for (size_t i = 0; i < x.size(); ++i)
            if (const auto times = PlatformViewKitTest::readThreadTimes(x_[i].first))
                x[i] = {stateOf(x_[i].second) == 'R', std::uint64_t(times->running)};
        const Clock::time_point at = Clock::now();
        {
            std::lock_guard lock(mutex_);
            // A thread that has ended reads nothing more.
            if (stopping_ || !times)
                return;
            readings_.push_back({at, std::uint64_t(times->queued), std::uint64_t(times->running), state == 'S' || state == 'D', x});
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

std::pair<std::deque<ReadyTime::Reading>::const_iterator, std::deque<ReadyTime::Reading>::const_iterator>
ReadyTime::inside(Clock::time_point from, Clock::time_point to) const
{
    // The first reading at or after `from`, and the one after the last at or before `to`.
    const auto first = std::lower_bound(readings_.begin(), readings_.end(), from,
                                        [](const Reading& reading, Clock::time_point at) { return reading.at < at; });
    const auto after = std::upper_bound(first, readings_.end(), to,
                                        [](Clock::time_point at, const Reading& reading) { return at < reading.at; });
    return {first, after};
}

std::chrono::nanoseconds ReadyTime::sleptWhileXReadyBetween(Clock::time_point from, Clock::time_point to) const
{
    std::lock_guard lock(mutex_);
    const auto [first, after] = inside(from, to);
    Clock::duration slept{};
    for (auto reading = first; reading != after && std::next(reading) != after; ++reading) {
        const Reading& begin = *reading;
        const Reading& end = *std::next(reading);
        const bool threadSlept = begin.asleep && end.asleep && end.ready == begin.ready && end.running == begin.running;
        bool xWaited = false;
        for (size_t i = 0; i < begin.x.size(); ++i)
            xWaited = xWaited || (begin.x[i].runnable && end.x[i].runnable && end.x[i].running == begin.x[i].running);
        if (threadSlept && xWaited)
            slept += end.at - begin.at;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(slept);
}

std::chrono::nanoseconds ReadyTime::between(Clock::time_point from, Clock::time_point to,
                                            std::uint64_t Reading::*figure) const
{
    std::lock_guard lock(mutex_);
    // The span between the first and last readings inside the wait lies inside it, so what it shows
    // ready the thread truly stood ready during the wait.
    const auto [first, after] = inside(from, to);
    if (first == readings_.end() || after == readings_.begin() || std::prev(after) <= first)
        return {};
    return std::chrono::nanoseconds((*std::prev(after)).*figure - (*first).*figure);
}

} // namespace OxbaneStudioDesktop
