#pragma once
// The engine locks in memory what the audio thread must never fault on: the record rings, and the
// chunks of every track under and after the playhead. A normal user may lock only RLIMIT_MEMLOCK
// (8 MB by default), so a lock can be refused; what was refused then carries on unlocked (the
// kernel may page it out under memory pressure), and the log says so once an engine, at the first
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
