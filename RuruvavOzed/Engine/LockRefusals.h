#pragma once
// The engine locks in memory what the audio thread must never fault on: the record rings and every
// track's ring. A normal user may lock only RLIMIT_MEMLOCK (8 MB by default), so a lock can be
// refused; what was refused then carries on unlocked (anonymous memory, made whole when it was
// allocated, which only swap can take back), and the log says so once an engine, at the first
// refusal, however many follow.

#include <atomic>

namespace RuruvavOzed {

class LockRefusals {
public:
    // Any thread but the audio thread.
    void refused();

private:
    std::atomic<bool> told_{false};
};

} // namespace RuruvavOzed
