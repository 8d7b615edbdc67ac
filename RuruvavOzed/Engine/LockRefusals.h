#pragma once
// The engine locks in memory what the audio thread must never fault on: the record rings and every
// track's ring. A normal user may lock only RLIMIT_MEMLOCK (8 MB by default), so a lock can be
// refused; what was refused then carries on unlocked (anonymous memory, made whole when it was
// allocated, which only swap can take back), and the user is told once an engine, at the first
// refusal, however many follow, where the kernel can page anonymous memory out at all (a swap in
// use): elsewhere an unlocked ring is as resident as a locked one. So are the record rings whose locks code locked later took, as
// it found no other room (te_record_banks_yield). The cycle's code, which the kernel takes back
// first under memory pressure, is locked once a process, and its refusal told once a process; so
// is the first refusal of a plug-in's code (locked as its instances are made, see PlugInCode.h).
// Both name the limit and how to raise it, as JACK and Ardour do: in the log as they happen, and
// on the window's message line (told()).

#include "TrackerEngine/engine/te_cycle_memory.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace RuruvavOzed {

class LockRefusals {
public:
    // Any thread but the audio thread.
    void refused();
    // The cycle's own code and constants were locked (te_keep_cycle_resident), or could not be: a
    // refusal is said once a process, as they are locked once a process.
    static void codeTried(bool locked);
    // A plug-in's code (te_keep_library_resident, as its instance is first activated) was locked, or could
    // not be: the first refusal is said once a process, naming that plug-in and its size.
    static void plugInCodeTried(bool locked, const std::string& name, std::size_t bytes);
    // Where swap could take it, what the cycle touches of the process's own memory (its stack, the
    // engine's state, the tracks' rings: te_keep_cycle_memory) was kept, or some left: the first
    // keep once the device's cycles run that left some is said once a process, naming what it
    // left, and a later one again only where it left a kind not said before.
    static void cycleMemoryKept(const te_cycle_memory_account& account);
    // The refusals not told yet, each a sentence, the code's first; each is told once: an engine's
    // by its own, the code's by the first engine asked after it. Nothing until the code's lock has
    // been tried (on the ring reader's thread, moments after the engine is made), so that the
    // refusals of a studio's start come as one message rather than one after the other. Any thread.
    std::vector<std::string> told();

private:
    std::atomic<bool> refused_{false};
    std::atomic<bool> untold_{false};
};

} // namespace RuruvavOzed
