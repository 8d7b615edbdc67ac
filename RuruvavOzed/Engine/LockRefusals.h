#pragma once
// The engine locks in memory what the audio thread must never fault on: the record rings and every
// track's ring. A normal user may lock only RLIMIT_MEMLOCK (8 MB by default), so a lock can be
// refused; what was refused then carries on unlocked (anonymous memory, made whole when it was
// allocated, which only swap can take back), and the log says so once an engine, at the first
// refusal, however many follow. The cycle's code, which the kernel takes back first under memory
// pressure, is locked once a process, and its refusal said once a process. Both name the limit
// and how to raise it, as JACK and Ardour do.

#include <atomic>

namespace RuruvavOzed {

class LockRefusals {
public:
    // Any thread but the audio thread.
    void refused();
    // The cycle's own code and constants could not be locked (te_keep_cycle_resident): said once a
    // process, as they are locked once a process.
    static void codeRefused();

private:
    std::atomic<bool> told_{false};
};

} // namespace RuruvavOzed
