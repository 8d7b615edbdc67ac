#include "RuruvavOzed/Engine/LockRefusals.h"

#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <QtGlobal>

#include <mutex>
#include <utility>

#include <sys/resource.h>

namespace RuruvavOzed {

namespace {

// The process's code: whether its lock was tried, whether it was refused, and whether that is yet
// to be told on a message line (once a process, as the lock).
std::atomic<bool> codeLockTried{false};
std::atomic<bool> codeRefusedOnce{false};
std::atomic<bool> codeUntold{false};

std::string memoryLockLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    return limit.rlim_cur == RLIM_INFINITY ? std::string("unlimited")
                                           : std::to_string(static_cast<long long>(limit.rlim_cur / 1024)) + " kB";
}

const char* const raiseTheLimit =
    "Raise the memory-lock limit (ulimit -l; a memlock line in /etc/security/limits.conf, such as the audio group's "
    "“@audio - memlock unlimited” with you in the group) to keep it in memory.";

std::string memorySentence()
{
    return "Audio memory could not be locked (RLIMIT_MEMLOCK is " + memoryLockLimit() +
           "): recording and playback carry on unlocked, and under memory pressure the kernel may page out what the "
           "audio thread reads next. " +
           raiseTheLimit;
}

std::string codeSentence()
{
    return "The audio engine's code (" + std::to_string(static_cast<long long>(te_cycle_resident_bytes() / 1024)) +
           " kB) could not be locked in memory (RLIMIT_MEMLOCK is " + memoryLockLimit() +
           "): under memory pressure the audio thread may wait on the disk for it, and drop out. " + raiseTheLimit;
}

// The first plug-in whose code could not be locked, to be told once a process: set on the thread
// that locked it, read on any. Never destroyed: that thread may still run as the process ends.
struct PlugInRefusal {
    std::mutex lock;
    bool refused = false;
    bool untold = false;
    std::string name;
    std::size_t bytes = 0;
};

PlugInRefusal& plugInRefusal()
{
    static auto* shared = new PlugInRefusal();
    return *shared;
}

std::string plugInSentence(const std::string& name, std::size_t bytes)
{
    return "The code of the plug-in “" + name + "” (" + std::to_string(static_cast<long long>(bytes / 1024)) +
           " kB) could not be locked in memory (RLIMIT_MEMLOCK is " + memoryLockLimit() +
           "): under memory pressure the audio thread may wait on the disk for it, and drop out. " + raiseTheLimit;
}

// The keeps of the cycle's memory that left some, told once a process for each kind they left.
struct MemoryLeft {
    std::mutex lock;
    unsigned said = 0; // the kinds said left, a bit each
    bool untold = false;
    std::string sentence;
};

MemoryLeft& memoryLeft()
{
    static auto* shared = new MemoryLeft();
    return *shared;
}

std::string cycleMemorySentence(const te_cycle_memory_account& account)
{
    std::vector<std::string> parts;
    if (account.left[TE_MEMORY_STACK])
        parts.emplace_back("its stack");
    if (account.left[TE_MEMORY_STATE])
        parts.emplace_back("the engine's state and buffers");
    if (account.ringsLeft > 0)
        parts.push_back(account.ringsLeft == 1 ? std::string("the ring of 1 track")
                                               : "the rings of " + std::to_string(account.ringsLeft) + " tracks");
    std::string what;
    for (std::size_t i = 0; i < parts.size(); ++i)
        what += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    std::size_t bytes = 0;
    for (const std::size_t b : account.left)
        bytes += b;
    return "With swap in use, " + std::to_string(static_cast<long long>(bytes / 1024)) +
           " kB of the memory the audio thread touches every cycle (" + what +
           ") could not be locked in memory (RLIMIT_MEMLOCK is " + memoryLockLimit() +
           "): under memory pressure the kernel may swap it out, and the audio thread wait on the disk for it, and "
           "drop out. " +
           raiseTheLimit;
}

} // namespace

void LockRefusals::cycleMemoryKept(const te_cycle_memory_account& account)
{
    // Not before the device's first cycle: the engine is made before its device opens and its song's
    // tracks are read, and what a keep left then is not yet what the audio thread runs on.
    if (account.kept[TE_MEMORY_STACK] + account.left[TE_MEMORY_STACK] == 0)
        return;
    unsigned kinds = 0;
    for (int kind = 0; kind < TE_MEMORY_KINDS; ++kind)
        kinds |= account.left[kind] ? 1u << kind : 0u;
    MemoryLeft& left = memoryLeft();
    const std::lock_guard hold(left.lock);
    // Said again only where a kind not said before is left (the rings of a song opened later).
    if ((kinds & ~left.said) == 0)
        return;
    left.said |= kinds;
    left.untold = true;
    left.sentence = cycleMemorySentence(account);
    qWarning("%s", left.sentence.c_str());
}

void LockRefusals::plugInCodeTried(bool locked, const std::string& name, std::size_t bytes)
{
    PlugInRefusal& first = plugInRefusal();
    const std::lock_guard hold(first.lock);
    if (locked || first.refused)
        return;
    first.refused = first.untold = true;
    first.name = name;
    first.bytes = bytes;
    qWarning("%s", plugInSentence(name, bytes).c_str());
}

void LockRefusals::refused()
{
    // Where nothing can page anonymous memory out (no swap), a ring left unlocked stays resident all
    // the same: its lock only kept the first touch of a page from a fault, which its making did
    // already. Saying it "may be paged out" there would not be true, and the rings give their locks
    // to code there by design (te_record_banks_yield). Asked at each refusal, not once: a swap
    // turned on during the session makes the rings unlocked since worth saying (a kernel list, no
    // disk read).
    if (refused_.load() || !te_anonymous_memory_pageable() || refused_.exchange(true))
        return;
    qWarning("%s", memorySentence().c_str());
    untold_ = true;
}

void LockRefusals::codeTried(bool locked)
{
    if (!locked && !codeRefusedOnce.exchange(true)) {
        qWarning("%s", codeSentence().c_str());
        codeUntold = true;
    }
    codeLockTried = true;
}

std::vector<std::string> LockRefusals::told()
{
    std::vector<std::string> sentences;
    if (!codeLockTried)
        return sentences;
    if (codeUntold.exchange(false))
        sentences.push_back(codeSentence());
    if (untold_.exchange(false))
        sentences.push_back(memorySentence());
    {
        MemoryLeft& left = memoryLeft();
        const std::lock_guard hold(left.lock);
        if (std::exchange(left.untold, false))
            sentences.push_back(left.sentence);
    }
    PlugInRefusal& plugIn = plugInRefusal();
    const std::lock_guard hold(plugIn.lock);
    if (std::exchange(plugIn.untold, false))
        sentences.push_back(plugInSentence(plugIn.name, plugIn.bytes));
    return sentences;
}

} // namespace RuruvavOzed
