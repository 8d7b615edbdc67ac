#pragma once
// The parser's speed tests time the processor time of their own thread, not the wall clock: on a
// busy machine the wall clock also counts the time other programs ran.
#include <ctime>

namespace vorn_parse::testing {

// Seconds of processor time the calling thread spends in `work()`.
template <class Work>
double cpu_seconds_of(Work&& work)
{
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

} // namespace vorn_parse::testing
