#include "TrackerEngine/record/te_record_bank.h"

#include "TrackerEngine/engine/te_engine.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Ring {
    std::atomic<int32_t> input{-1};
    float* buffer = nullptr;
    std::atomic<uint64_t> write{0};
    std::atomic<uint64_t> read{0};
    std::atomic<uint64_t> overflows{0};
    // The take's account of lost places (see te_bank_note_lost): the samples the file drops, the
    // device's count where the take's account starts and where it ends so far.
    std::atomic<uint64_t> skip{0};
    std::atomic<uint32_t> held{0}; // cycles that brought the file frames, up to 2
    std::atomic<uint64_t> lostFirst{0};
    // The count as the take's latest cycle left it, with two marks in its low bits, written and read
    // as one so that the finish never sees half of a cycle's tell: whether the cycle after that one
    // is still to tell of a place before it, and whether the device said it owes that place.
    std::atomic<uint64_t> last{0};
};

constexpr uint64_t kStillToTell = 1;
constexpr uint64_t kOwed = 2;

uint64_t lastOf(uint64_t lost, bool owed, bool stillToTell)
{
    return lost << 2 | (owed ? kOwed : 0) | (stillToTell ? kStillToTell : 0);
}

constexpr uint64_t kMask = TE_RING_SAMPLES - 1;
constexpr size_t kRingBytes = size_t(TE_RING_SAMPLES) * sizeof(float);
constexpr size_t kBankBytes = kRingBytes * TE_RECORD_RINGS;

// The bytes the process has locked so far (VmLck), which the memory-lock limit counts.
size_t lockedBytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmLck: %llu kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return size_t(kilobytes) * 1024;
}

// The memory-lock limit on what the process locks (VmLck), in bytes. SIZE_MAX where the process may
// lock past it (CAP_IPC_LOCK) or has none.
size_t lockLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_MEMLOCK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) == 0 && ((data[0].effective >> CAP_IPC_LOCK) & 1u))
        return SIZE_MAX;
    return size_t(limit.rlim_cur);
}

// Whether the kernel can page out anonymous memory at all: only to swap, which /proc/swaps lists
// once in use (a device, a file, or zram's compressed memory; a zram device that is no swap takes no
// process's pages). Without it, a ring's pages stay resident whatever its lock, and a lock keeps
// only the first touch of a page from a fault, which the bank's making did already (MAP_POPULATE):
// the rings' locks then give way to code down to none. Read at every decision, never once a
// process: a swap file added when memory ran short, or turned off, during a session changes which
// rings keep their locks from then on, and what is said. A test may decide it
// (te_record_banks_assume_pageable) or name the list read (te_record_banks_read_swaps_from).
std::atomic<int32_t> assumedPageable{-1};

struct SwapsList {
    std::mutex lock;
    std::string file = "/proc/swaps";
};
SwapsList& swapsList()
{
    // Never destroyed: a thread keeping code may still ask as the process ends.
    static auto* list = new SwapsList();
    return *list;
}

bool ringsPageable()
{
    const int32_t assumed = assumedPageable.load();
    if (assumed >= 0)
        return assumed != 0;
    SwapsList& list = swapsList();
    const std::lock_guard hold(list.lock);
    bool found = false;
    // The kernel's list: a line of headings, then one line a swap.
    if (std::FILE* swaps = std::fopen(list.file.c_str(), "r")) {
        char line[512];
        for (int at = 0; std::fgets(line, sizeof line, swaps); ++at)
            found = found || (at > 0 && line[0] != '\n');
        std::fclose(swaps);
    }
    return found;
}

// What the limit leaves a new bank's rings once the cycle's code has its room: te_keep_cycle_resident
// locks that code moments later, on the ring reader's thread, and the default limit of 8 MB is the
// eight rings' size exactly. Locking all eight only to give the farthest up again at once
// (te_record_banks_yield) would gain nothing. A bank made once the code is kept (the next song's
// engine) finds the code's locks among the process's own.
size_t roomForRings()
{
    const size_t limit = lockLimit();
    if (limit == SIZE_MAX)
        return SIZE_MAX;
    const size_t taken = lockedBytes() + te_cycle_resident_bytes_ahead();
    return taken < limit ? limit - taken : 0;
}

} // namespace

struct te_record_bank {
    Ring rings[TE_RECORD_RINGS];
    // Which rings hold their lock, changed under the banks' list's mutex once the bank is on it;
    // `locked` counts them for any thread to read.
    bool ringLocked[TE_RECORD_RINGS] = {};
    std::atomic<int32_t> locked{0};
    // One mapping holds all eight rings, each a whole number of pages.
    void* memory = MAP_FAILED;
    te_record_bank* next = nullptr; // on the banks' list
};

namespace {

// Every bank there is, for the code that asks their rings' locks of them (te_record_banks_yield):
// a bank joins it once made and leaves it before it goes, under its mutex, so no ask ever reaches
// a bank that went. Never destroyed: a thread keeping code may still ask as the process ends. The
// audio thread never takes it.
struct Banks {
    std::mutex mutex;
    te_record_bank* first = nullptr;
};

Banks& banks()
{
    static auto* all = new Banks();
    return *all;
}

} // namespace

extern "C" {

te_record_bank* te_record_bank_create(void)
{
    auto* bank = new (std::nothrow) te_record_bank();
    if (!bank)
        return nullptr;
    // The I/O thread writes these pages every cycle, so none of them may fault there:
    // - MAP_POPULATE gives every page its frame now (anonymous pages read as zero);
    // - MADV_DONTFORK keeps them out of a child process. Without it any fork (a helper program the
    //   studio starts, a QProcess) marks every page copy-on-write, and the next lap of each armed
    //   ring takes one fault per 4 KB page on the audio thread;
    // - mlock keeps them out of swap. Locking is allowed up to RLIMIT_MEMLOCK (8 MB by default),
    //   so it goes ring by ring, leaving room for the cycle's code (roomForRings): where the limit
    //   stops it, the rings it did lock stay locked and the rest still record, unlocked. Code the
    //   cycle calls that comes later (a device's, a plug-in's) takes the farthest rings' locks
    //   where it finds no room (te_record_banks_yield).
    bank->memory = mmap(nullptr, kBankBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                        -1, 0);
    if (bank->memory == MAP_FAILED) {
        delete bank;
        return nullptr;
    }
    madvise(bank->memory, kBankBytes, MADV_DONTFORK);
    auto* bytes = static_cast<char*>(bank->memory);
    size_t room = roomForRings();
    int32_t locked = 0;
    for (int32_t i = 0; i < TE_RECORD_RINGS; ++i) {
        bank->rings[i].buffer = reinterpret_cast<float*>(bytes + size_t(i) * kRingBytes);
        if (room >= kRingBytes && mlock(bank->rings[i].buffer, kRingBytes) == 0) {
            bank->ringLocked[i] = true;
            ++locked;
            room -= room == SIZE_MAX ? 0 : kRingBytes;
        }
    }
    bank->locked.store(locked);
    Banks& all = banks();
    const std::lock_guard hold(all.mutex);
    bank->next = all.first;
    all.first = bank;
    return bank;
}

void te_record_bank_destroy(te_record_bank* bank)
{
    if (!bank)
        return;
    {
        Banks& all = banks();
        const std::lock_guard hold(all.mutex);
        for (te_record_bank** at = &all.first; *at; at = &(*at)->next)
            if (*at == bank) {
                *at = bank->next;
                break;
            }
    }
    // Unmapping unlocks the pages too.
    if (bank->memory != MAP_FAILED)
        munmap(bank->memory, kBankBytes);
    delete bank;
}

int32_t te_record_banks_yield(size_t bytes)
{
    const size_t limit = lockLimit();
    const size_t taken = lockedBytes();
    if (limit == SIZE_MAX || taken + bytes <= limit)
        return 0;
    int32_t wanted = int32_t((taken + bytes - limit + kRingBytes - 1) / kRingBytes);
    Banks& all = banks();
    const std::lock_guard hold(all.mutex);
    const int32_t floor = ringsPageable() ? TE_RECORD_RINGS_KEPT : 0;
    int32_t above = 0;
    for (const te_record_bank* bank = all.first; bank; bank = bank->next)
        for (int32_t i = floor; i < TE_RECORD_RINGS; ++i)
            above += bank->ringLocked[i] ? 1 : 0;
    if (above < wanted)
        return 0;
    // The farthest first: a ring is written only by a recording of that many inputs or more.
    for (int32_t i = TE_RECORD_RINGS - 1; i >= floor && wanted > 0; --i)
        for (te_record_bank* bank = all.first; bank && wanted > 0; bank = bank->next)
            if (bank->ringLocked[i] && munlock(bank->rings[i].buffer, kRingBytes) == 0) {
                bank->ringLocked[i] = false;
                bank->locked.fetch_sub(1);
                --wanted;
            }
    return wanted == 0;
}

void te_record_banks_assume_pageable(int32_t pageable) { assumedPageable.store(pageable < 0 ? -1 : pageable != 0); }

void te_record_banks_read_swaps_from(const char* file)
{
    SwapsList& list = swapsList();
    const std::lock_guard hold(list.lock);
    list.file = file ? file : "/proc/swaps";
}

int32_t te_anonymous_memory_pageable(void) { return ringsPageable() ? 1 : 0; }

void te_bank_set_rec_slot(te_record_bank* bank, int32_t ring, int32_t input)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return;
    Ring& r = bank->rings[ring];
    // Disarmed first and armed last, so the I/O thread never writes while the counters reset.
    r.input.store(-1);
    r.write.store(0);
    r.read.store(0);
    r.overflows.store(0);
    r.held.store(0);
    r.lostFirst.store(0);
    r.last.store(0);
    r.input.store(input);
}

void te_bank_set_rec_skip(te_record_bank* bank, int32_t ring, uint64_t samples)
{
    if (bank && ring >= 0 && ring < TE_RECORD_RINGS)
        bank->rings[ring].skip.store(samples);
}

void te_bank_note_lost(te_record_bank* bank, uint64_t lost, int32_t owed, uint32_t count, int32_t late)
{
    if (!bank)
        return;
    for (Ring& r : bank->rings) {
        if (r.input.load(std::memory_order_acquire) < 0 || !r.buffer)
            continue;
        const uint32_t held = r.held.load(std::memory_order_relaxed);
        // Only a cycle that brings the file a frame is the take's: one whose samples all fall in
        // the part the file drops, or one after the stop, leaves no place in it.
        const uint64_t written = r.write.load(std::memory_order_relaxed);
        if (count == 0 || written + count <= r.skip.load(std::memory_order_relaxed)) {
            // Where jumps show late, the cycle after the take's last tells of a place before it;
            // the finish may have closed the account already (te_bank_ring_gaps), and that stands.
            uint64_t was = r.last.load(std::memory_order_acquire);
            if (late && held > 0 && (was & kStillToTell))
                r.last.compare_exchange_strong(was, lastOf(lost, false, false), std::memory_order_acq_rel);
            continue;
        }
        // Places lost up to the take's first cycle lie before its first frame; where jumps show
        // late, the jump of its second cycle too.
        if (held < 2) {
            r.held.store(held + 1, std::memory_order_release);
            if (held == 0 && late)
                continue;
            if (held == 0 || late)
                r.lostFirst.store(lost, std::memory_order_relaxed);
        }
        r.last.store(lastOf(lost, late && owed, late != 0), std::memory_order_release);
    }
}

uint64_t te_bank_ring_gaps(te_record_bank* bank, int32_t ring)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return 0;
    Ring& r = bank->rings[ring];
    if (r.held.load(std::memory_order_acquire) == 0)
        return 0;
    const uint64_t first = r.lostFirst.load(std::memory_order_relaxed);
    // The cycle after the take's last one has not told of the place before that last one: the
    // device's own word for it counts, and the account is closed, so that a cycle coming after
    // all (a server that goes on) cannot count it a second time.
    uint64_t was = r.last.load(std::memory_order_acquire);
    while (was & kStillToTell) {
        const uint64_t closed = lastOf((was >> 2) + ((was & kOwed) ? 1 : 0), false, false);
        if (r.last.compare_exchange_weak(was, closed, std::memory_order_acq_rel))
            was = closed;
    }
    const uint64_t last = was >> 2;
    // A device reopened during the take restarts its count: nothing more can be told then.
    return last >= first ? last - first : 0;
}

int32_t te_bank_ring_told(const te_record_bank* bank, int32_t ring)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return 1;
    return (bank->rings[ring].last.load(std::memory_order_acquire) & kStillToTell) ? 0 : 1;
}

int32_t te_bank_ring_input(const te_record_bank* bank, int32_t ring)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return -1;
    return bank->rings[ring].input.load();
}

uint32_t te_bank_ring_read(te_record_bank* bank, int32_t ring, float* destination, uint32_t max)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return 0;
    Ring& r = bank->rings[ring];
    uint64_t write = r.write.load(std::memory_order_acquire);
    uint64_t read = r.read.load(std::memory_order_relaxed);
    uint32_t available = uint32_t(write) - uint32_t(read);
    uint32_t n = available < max ? available : max;
    uint64_t place = read & kMask;
    uint32_t first = uint32_t(TE_RING_SAMPLES - place) < n ? uint32_t(TE_RING_SAMPLES - place) : n;
    std::memcpy(destination, r.buffer + place, first * sizeof(float));
    std::memcpy(destination + first, r.buffer, (n - first) * sizeof(float));
    r.read.store(read + n, std::memory_order_release);
    return n;
}

uint64_t te_bank_ring_overflows(const te_record_bank* bank, int32_t ring)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return 0;
    return bank->rings[ring].overflows.load();
}

uint32_t te_bank_ring_pending(const te_record_bank* bank, int32_t ring)
{
    if (!bank || ring < 0 || ring >= TE_RECORD_RINGS)
        return 0;
    const Ring& r = bank->rings[ring];
    uint64_t read = r.read.load(std::memory_order_acquire);
    return uint32_t(r.write.load(std::memory_order_acquire)) - uint32_t(read);
}

int32_t te_bank_rings_locked(const te_record_bank* bank)
{
    return bank ? bank->locked.load() : 0;
}

void te_bank_record(te_record_bank* bank, const oxb_audio_buffer_list* input, uint32_t skip, uint32_t n)
{
    if (!bank || n == 0)
        return;
    for (Ring& r : bank->rings) {
        int32_t channel = r.input.load(std::memory_order_acquire);
        if (channel < 0 || !r.buffer)
            continue;
        uint64_t write = r.write.load(std::memory_order_relaxed);
        uint32_t free = uint32_t(r.read.load(std::memory_order_acquire)) - uint32_t(write) + TE_RING_SAMPLES;
        uint32_t count = n;
        if (n > free) {
            r.overflows.fetch_add(n - free);
            count = free;
        }
        // The channel's buffer and its place within it; none when the list does not reach it.
        const float* samples = nullptr;
        uint32_t stride = 0;
        if (input) {
            uint32_t base = 0;
            for (uint32_t b = 0; b < input->count; ++b) {
                const oxb_audio_buffer& buf = input->buffers[b];
                if (uint32_t(channel) < base + buf.channels) {
                    uint32_t frames = buf.channels ? buf.bytes / (buf.channels * 4) : 0;
                    if (buf.data && skip + count <= frames) {
                        samples = buf.data + (uint32_t(channel) - base);
                        stride = buf.channels;
                    }
                    break;
                }
                base += buf.channels;
            }
        }
        for (uint32_t c = 0; c < count; ++c)
            r.buffer[(write + c) & kMask] = samples ? samples[size_t(skip + c) * stride] : 0.0f;
        r.write.store(write + count, std::memory_order_release);
    }
}

} // extern "C"
