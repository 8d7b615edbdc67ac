// The anonymous memory a cycle touches, kept where swap could take it (see te_cycle_memory.h).

#include "TrackerEngine/engine/te_cycle_memory.h"

#include "TrackerEngine/engine/EngineRecord.h"
#include "TrackerEngine/engine/te_resident.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <mutex>
#include <utility>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// TE_CYCLE_STACK_REACH: measured on x86-64 (CycleMemoryTests: the stack below the cycle's frame
// painted, then the deepest byte a run of cycles changed), a cycle reaches 5,016 bytes below its
// frame with one track and nothing else on, and 8,152 with every kernel on (the rings and rides of
// 1, 8 or 16 tracks, both returns, the drum bus, the master, the meter, the click, eight inputs
// recorded), in buffers of 256 and of 4,096 frames alike: the tracks are walked in a loop, not
// deeper. The reach is eight times that: the live graphs' plug-ins run from the device's callback
// beside the cycle, on the same stack, and a compiler's inlining may add frames. Above the frame,
// the device's callback and the thread's start are a few kB, and the thread-local words at the
// stack's end are each library's static TLS: kept up to this far above, what a thread's stack
// holds above its loop. The engine's state and buffers noted at 48 kHz are 1.92 MB (1,921,024 to
// 1,925,120 bytes, as the heap lays them out) whatever the song (its sixteen slots are made with
// it); a track's ring of the reader's 101 blocks 1,658,880 (13.3 MB for 8 tracks, 26.5 MB for 16):
// beside the cycle's code (3.1 MB locked in the
// engine's tests) the default 8 MB limit holds the stack, the state and one track's ring.
constexpr uintptr_t kStackAbove = 256u * 1024u;

uintptr_t page() { return uintptr_t(::sysconf(_SC_PAGESIZE)); }

struct Noted {
    uintptr_t at = 0, bytes = 0;
    int32_t kind = TE_MEMORY_STATE;
    bool locked = false;
    int32_t* told = nullptr; // the maker's word for `locked` (a ring's), where it has one
    bool code = false;       // a written segment of the code's objects (writtenOfCode)
    void lockedNow(bool now)
    {
        locked = now;
        if (told)
            __atomic_store_n(told, now ? 1 : 0, __ATOMIC_RELAXED);
    }
    uintptr_t from() const { return at / page() * page(); }
    uintptr_t to() const { return (at + bytes + page() - 1) / page() * page(); }
};

// The stack an engine's cycle ran on as last kept: its span, and whether it is locked.
struct Stack {
    const te_engine* engine = nullptr;
    uintptr_t from = 0, to = 0;
    bool locked = false;
};

// A thread the device's open started, and the span of its stack kept as last kept.
struct Thread {
    pid_t id = 0;
    uintptr_t from = 0, to = 0;
    bool locked = false;
};

struct CycleMemory {
    std::mutex lock;
    std::vector<Noted> spans; // in the order noted
    std::vector<Stack> stacks;
    std::vector<Thread> threads;
};

CycleMemory& memory()
{
    // Never destroyed: a keeper thread may still run as the process ends.
    static auto* shared = new CycleMemory();
    return *shared;
}

bool lock(uintptr_t from, uintptr_t to) { return to <= from || ::mlock(reinterpret_cast<void*>(from), to - from) == 0; }

// Lets go of [from, to) but the pages another locked span holds, locked again at once: a span of the
// heap shares its first and last pages with its neighbours.
void letGo(CycleMemory& m, uintptr_t from, uintptr_t to, const Noted* self)
{
    if (to <= from)
        return;
    ::munlock(reinterpret_cast<void*>(from), to - from);
    for (const Noted& n : m.spans)
        if (&n != self && n.locked && n.from() < to && n.to() > from)
            lock(std::max(n.from(), from), std::min(n.to(), to));
}

using Spans = std::vector<std::pair<uintptr_t, uintptr_t>>;

// The pages of the code's objects (the program, whose cycle code is kept, and every object the code
// keep keeps whole) that the loader or the code writes: the tables of addresses the loader bound
// (PT_GNU_RELRO: the program's calls out go through its table, every cycle, and a library's
// partial RELRO leaves its table of calls out among its data), its data and its zeroed data. Once
// written each page is a private copy, which nothing but swap takes back. What the code keep locks
// of an object it keeps whole (its table's whole pages) is left to it.
Spans writtenOfCode()
{
    bool all = false;
    struct Walk {
        std::vector<uintptr_t> bases;
        Spans found;
        uintptr_t page;
    } walk{te_resident::keptObjectBases(all), {}, page()};
    if (all)
        return {}; // all the process maps is locked already
    std::sort(walk.bases.begin(), walk.bases.end());
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& w = *static_cast<Walk*>(data);
            const bool program = !info->dlpi_name || !*info->dlpi_name;
            const bool whole = std::binary_search(w.bases.begin(), w.bases.end(), uintptr_t(info->dlpi_addr));
            if (!program && !whole)
                return 0;
            // What the code keep locks of an object it keeps whole is its own to let go.
            const std::vector<te_resident::Span> kept =
                whole ? te_resident::keptSegments(info->dlpi_addr, info->dlpi_phdr, info->dlpi_phnum, w.page)
                      : std::vector<te_resident::Span>{};
            for (size_t i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (!((h.p_type == PT_LOAD && (h.p_flags & PF_W)) || h.p_type == PT_GNU_RELRO))
                    continue;
                Spans pieces{{(info->dlpi_addr + h.p_vaddr) / w.page * w.page,
                              (info->dlpi_addr + h.p_vaddr + h.p_memsz + w.page - 1) / w.page * w.page}};
                for (const te_resident::Span& k : kept) {
                    Spans rest;
                    for (const auto& [from, to] : pieces) {
                        if (k.to <= from || k.from >= to) {
                            rest.emplace_back(from, to);
                            continue;
                        }
                        if (k.from > from)
                            rest.emplace_back(from, std::min(to, k.from));
                        if (k.to < to)
                            rest.emplace_back(std::max(from, k.to), to);
                    }
                    std::erase_if(rest, [](const auto& p) { return p.second <= p.first; });
                    pieces = std::move(rest);
                }
                w.found.insert(w.found.end(), pieces.begin(), pieces.end());
            }
            return 0;
        },
        &walk);
    std::sort(walk.found.begin(), walk.found.end());
    walk.found.erase(std::unique(walk.found.begin(), walk.found.end()), walk.found.end());
    return walk.found;
}

// The bytes of [from, to) that the spans `in` cover, each page once.
size_t pagesOf(std::vector<std::pair<uintptr_t, uintptr_t>> in, uintptr_t from, uintptr_t to)
{
    std::sort(in.begin(), in.end());
    size_t sum = 0;
    uintptr_t reached = from;
    for (auto [a, b] : in) {
        a = std::max(a, reached);
        b = std::min(b, to);
        if (b > a) {
            sum += b - a;
            reached = b;
        }
    }
    return sum;
}

// The mapping holding `at`, from the kernel's list of the process's own.
bool mappingOf(uintptr_t at, uintptr_t& from, uintptr_t& to)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        uintptr_t a = 0, b = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR, &a, &b) == 2 && at >= a && at < b) {
            from = a;
            to = b;
            found = true;
        }
    }
    std::fclose(maps);
    return found;
}

// Where a thread's stack pointer stands, from the kernel's account of the call it is in or last
// made ("nr args... sp pc", or "-1 sp pc" where it waits outside one): 0 while it runs, false once
// it has ended. (The stat file's kstkesp field reads 0 on the kernels of these years.)
bool stackPointerOf(pid_t thread, uintptr_t& sp)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(thread));
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    char line[512] = {};
    sp = 0;
    if (std::fgets(line, sizeof line, file) && std::strncmp(line, "running", 7) != 0) {
        uintptr_t words[9] = {};
        int count = 0;
        char* save = nullptr;
        for (char* word = ::strtok_r(line, " \n", &save); word && count < 9; word = ::strtok_r(nullptr, " \n", &save))
            words[count++] = uintptr_t(std::strtoull(word, nullptr, 0));
        sp = count >= 3 ? words[count - 2] : 0;
    }
    std::fclose(file);
    return true;
}

// A stack's span from where its frame or pointer stands: as far as a cycle reaches below, and its
// thread's words above, within the stack's mapping.
bool stackSpan(uintptr_t at, uintptr_t& from, uintptr_t& to)
{
    uintptr_t a = 0, b = 0;
    if (!at || !mappingOf(at, a, b))
        return false;
    const uintptr_t down = at > TE_CYCLE_STACK_REACH ? (at - TE_CYCLE_STACK_REACH) / page() * page() : 0;
    from = std::max(a, down);
    to = std::min(b, (at + kStackAbove) / page() * page());
    return to > from;
}

// The stack the engine's cycle last ran on, as far as a cycle reaches below its frame and its
// thread's words above it reach; nothing before the first cycle.
bool cycleStack(const te_engine* e, uintptr_t& from, uintptr_t& to)
{
    return stackSpan(e ? e->cycleStack.load(std::memory_order_relaxed) : 0, from, to);
}

} // namespace

extern "C" {

void te_note_cycle_memory(const void* at, size_t bytes, int32_t kind, int32_t* locked)
{
    if (!at || bytes == 0 || kind < TE_MEMORY_STATE || kind >= TE_MEMORY_KINDS)
        return;
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);
    m.spans.push_back({reinterpret_cast<uintptr_t>(at), bytes, kind, locked && __atomic_load_n(locked, __ATOMIC_RELAXED) != 0, locked});
}

void te_forget_cycle_memory(const void* at)
{
    if (!at)
        return;
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);
    const auto n = std::find_if(m.spans.begin(), m.spans.end(), [at](const Noted& s) { return s.at == reinterpret_cast<uintptr_t>(at); });
    if (n == m.spans.end())
        return;
    // A ring's maker unmaps it, which takes its locks; the heap's pages stay, and stay the heap's.
    if (n->locked && n->kind != TE_MEMORY_RING)
        letGo(m, n->from(), n->to(), &*n);
    m.spans.erase(n);
}

void te_note_device_threads(const int32_t* threads, size_t count)
{
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);
    for (const Thread& t : m.threads)
        if (t.locked)
            ::munlock(reinterpret_cast<void*>(t.from), t.to - t.from);
    m.threads.clear();
    for (size_t i = 0; threads && i < count; ++i)
        m.threads.push_back({pid_t(threads[i])});
}

int32_t te_keep_cycle_memory(const te_engine* e, te_cycle_memory_account* account)
{
    te_cycle_memory_account sum{};
    const bool pageable = te_anonymous_memory_pageable() != 0;
    // Before this memory's lock: the code keep asks this memory's yield under its own.
    const Spans written = pageable ? writtenOfCode() : Spans{};
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);

    // The code's written pages as its objects are now, kept with the state: the objects the code
    // keeps come and go with the device and the plug-ins.
    for (auto n = m.spans.begin(); n != m.spans.end();) {
        if (n->code && !std::binary_search(written.begin(), written.end(), std::pair(n->at, n->at + n->bytes))) {
            if (n->locked)
                letGo(m, n->from(), n->to(), &*n);
            n = m.spans.erase(n);
        } else {
            ++n;
        }
    }
    for (const auto& [from, to] : written)
        if (std::none_of(m.spans.begin(), m.spans.end(), [&](const Noted& n) { return n.code && n.at == from && n.at + n.bytes == to; }))
            m.spans.push_back({from, to - from, TE_MEMORY_STATE, false, nullptr, true});

    auto at = std::find_if(m.stacks.begin(), m.stacks.end(), [e](const Stack& s) { return s.engine == e; });
    if (e && at == m.stacks.end()) {
        m.stacks.push_back({e});
        at = m.stacks.end() - 1;
    }
    uintptr_t from = 0, to = 0;
    const bool running = e && cycleStack(e, from, to);
    if (at != m.stacks.end() && (!pageable || !running || at->from != from || at->to != to)) {
        // The cycle moved to another thread's stack (a device started again), or nothing needs it.
        if (at->locked)
            ::munlock(reinterpret_cast<void*>(at->from), at->to - at->from);
        *at = {e, running ? from : 0, running ? to : 0, false};
    }

    // The device's threads' stacks: let go where nothing needs them, or where the thread stands
    // elsewhere (the span grows to hold both), or it ended.
    for (auto t = m.threads.begin(); t != m.threads.end();) {
        uintptr_t sp = 0, a = 0, b = 0, mapFrom = 0, mapTo = 0;
        const bool alive = stackPointerOf(t->id, sp);
        uintptr_t tFrom = t->from, tTo = t->to;
        if (alive && stackSpan(sp, a, b)) {
            const bool same = t->to > t->from && mappingOf(sp, mapFrom, mapTo) && t->from >= mapFrom && t->to <= mapTo;
            tFrom = same ? std::min(t->from, a) : a;
            tTo = same ? std::max(t->to, b) : b;
        }
        if (t->locked && (!alive || !pageable || tFrom != t->from || tTo != t->to)) {
            ::munlock(reinterpret_cast<void*>(t->from), t->to - t->from);
            t->locked = false;
        }
        if (!alive) {
            t = m.threads.erase(t);
            continue;
        }
        t->from = tFrom;
        t->to = tTo;
        ++t;
    }

    if (!pageable) {
        // Nothing can swap it out: the limit's room goes back to code.
        for (Noted& n : m.spans)
            if (n.locked && n.kind != TE_MEMORY_RING) {
                n.lockedNow(false);
                letGo(m, n.from(), n.to(), &n);
            }
        if (account)
            *account = sum;
        return 1;
    }

    // Each kind before the next; where one finds no room the rest of it still tries, smaller.
    const auto keep = [](uintptr_t a, uintptr_t b, int32_t kind) {
        return lock(a, b) || (kind != TE_MEMORY_RING && te_record_banks_yield(b - a) && lock(a, b));
    };
    if (at != m.stacks.end() && at->to > at->from) {
        if (!at->locked)
            at->locked = keep(at->from, at->to, TE_MEMORY_STACK);
        (at->locked ? sum.kept : sum.left)[TE_MEMORY_STACK] += at->to - at->from;
    }
    for (Thread& t : m.threads)
        if (t.to > t.from) {
            if (!t.locked)
                t.locked = keep(t.from, t.to, TE_MEMORY_STACK);
            (t.locked ? sum.kept : sum.left)[TE_MEMORY_STACK] += t.to - t.from;
        }
    for (int32_t kind = TE_MEMORY_STATE; kind < TE_MEMORY_KINDS; ++kind)
        for (Noted& n : m.spans) {
            if (n.kind != kind)
                continue;
            if (!n.locked)
                n.lockedNow(keep(n.from(), n.to(), kind));
            (n.locked ? sum.kept : sum.left)[kind] += n.to() - n.from();
            sum.ringsLeft += kind == TE_MEMORY_RING && !n.locked ? 1 : 0;
        }
    if (account)
        *account = sum;
    return std::all_of(std::begin(sum.left), std::end(sum.left), [](size_t b) { return b == 0; }) ? 1 : 0;
}

int32_t te_cycle_memory_yield(size_t bytes)
{
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);
    // What a span's lock holds of the limit is its pages no other locked span shares: the heap's
    // spans share their first and last pages with their neighbours, which keep them locked. None
    // gives its lock where all of them would not make the room.
    std::vector<std::pair<uintptr_t, uintptr_t>> all;
    for (const Noted& n : m.spans)
        if (n.locked)
            all.emplace_back(n.from(), n.to());
    if (pagesOf(all, 0, UINTPTR_MAX) < bytes)
        return 0;
    size_t freed = 0;
    for (int32_t kind = TE_MEMORY_RING; kind >= TE_MEMORY_STATE && freed < bytes; --kind)
        for (auto n = m.spans.rbegin(); n != m.spans.rend() && freed < bytes; ++n)
            if (n->kind == kind && n->locked) {
                std::vector<std::pair<uintptr_t, uintptr_t>> others;
                for (const Noted& o : m.spans)
                    if (&o != &*n && o.locked)
                        others.emplace_back(o.from(), o.to());
                freed += (n->to() - n->from()) - pagesOf(others, n->from(), n->to());
                n->lockedNow(false);
                letGo(m, n->from(), n->to(), &*n);
            }
    return freed >= bytes ? 1 : 0;
}

size_t te_cycle_memory_bytes(int32_t kind)
{
    CycleMemory& m = memory();
    const std::lock_guard hold(m.lock);
    size_t sum = 0;
    if (kind == TE_MEMORY_STACK) {
        for (const Stack& s : m.stacks)
            sum += s.to - s.from;
        for (const Thread& t : m.threads)
            sum += t.to - t.from;
    }
    for (const Noted& n : m.spans)
        sum += n.kind == kind ? n.to() - n.from() : 0;
    return sum;
}

} // extern "C"
