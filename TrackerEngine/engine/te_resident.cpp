// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_cycle_spans.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <link.h>
#include <malloc.h>
#include <mutex>
#include <string>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The span's bytes moved into memory of the process's own: anonymous pages holding the same code
// or constants at the same addresses, locked before they take the file's place. A program's pages in
// the page cache come in folios of up to 2 MiB (a file just written, copied or installed, is held so),
// and the kernel locks a folio only when the locked mapping holds all of it: one across an end of the
// span is taken back whole under pressure, the span's pages in it too, though they were locked. The
// span's ends fall wherever the link put them, so its first and last pages could be lost so: a fresh
// copy of the program, its file's pages asked back, faulted on the span's constants. Anonymous pages
// share no folio with the file's. The move is one call (mremap): a thread running the code meanwhile
// waits at most for the call, and finds the same bytes. False where the copy cannot be made
// executable or locked; the file's pages are locked in place then.
// The span is copied whole, its pages' bytes between the program's globals included: AddressSanitizer
// poisons those, and its memcpy would stop at the first.
__attribute__((no_sanitize("address"), optimize("no-tree-loop-distribute-patterns"))) void copyPages(unsigned char* to, const unsigned char* from, size_t length)
{
    for (size_t at = 0; at < length; ++at)
        to[at] = from[at];
}

bool lockAsOwnMemory(uintptr_t begin, size_t length, int protection)
{
    void* copy = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED)
        return false;
    copyPages(static_cast<unsigned char*>(copy), reinterpret_cast<const unsigned char*>(begin), length);
    void* const at = reinterpret_cast<void*>(begin);
    if (::mprotect(copy, length, protection) != 0 || ::mlock(copy, length) != 0 ||
        ::mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, at) == MAP_FAILED) {
        ::munmap(copy, length);
        return false;
    }
    return true;
}

// Locks [from, to) in whole pages, reading in now what is not in memory yet: a few hundred kB,
// every page of it, including code no cycle has run so far (a send turned on later, a reverb's
// kernel) which would otherwise first come from the disk inside the cycle that needs it. The
// program's own spans are moved into memory of the process's own first (lockAsOwnMemory). 0 when
// the memory-lock limit refuses; the disk is then asked for the pages ahead all the same.
int32_t lockWhole(const char* from, const char* to, int ownMemory = 0)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(from) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page;
    if (end <= begin)
        return 1;
    void* at = reinterpret_cast<void*>(begin);
    const auto lock = [&] { return (ownMemory && lockAsOwnMemory(begin, end - begin, ownMemory)) || ::mlock(at, end - begin) == 0; };
    // Where the limit refuses, the record rings give up what locks they can for it: code before rings.
    if (lock() || (te_record_banks_yield(end - begin) && lock()))
        return 1;
    ::madvise(at, end - begin, MADV_WILLNEED);
    return 0;
}

// A shared library the cycle calls into, its segments that are not written (code, constants) and
// the table of addresses its own calls go through (read-only once the loader filled it), each with
// the protection it has. Pressure takes a library's pages back as it does the program's own.
struct Segments {
    const char* from[6] = {};
    const char* to[6] = {};
    int protection[6] = {};
    int count = 0;
};

// The library whose segments hold `at`, an address the program calls, found as it is loaded rather
// than named; none when `at` is null or in the program itself (its own spans hold what it runs).
// The segment at the file's start holds the library's headers and symbol tables, which only the
// loader reads: it is left out.
Segments libraryHolding(const void* at)
{
    Segments s;
    if (at == nullptr)
        return s;
    struct Look {
        uintptr_t at;
        Segments* into;
    } look{reinterpret_cast<uintptr_t>(at), &s};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                holds = holds || (h.p_type == PT_LOAD && l->at >= from && l->at < from + h.p_memsz);
            }
            if (!holds || info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
                return holds ? 1 : 0;
            for (int i = 0; i < info->dlpi_phnum && l->into->count < 6; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const bool constants = h.p_type == PT_LOAD && !(h.p_flags & PF_W) &&
                                       (h.p_offset != 0 || (h.p_flags & PF_X));
                if (!constants && h.p_type != PT_GNU_RELRO)
                    continue;
                const char* from = reinterpret_cast<const char*>(info->dlpi_addr + h.p_vaddr);
                l->into->from[l->into->count] = from;
                l->into->to[l->into->count] = from + h.p_memsz;
                // The table ends where the loader's own protection of it ends, rounded down, beside
                // data the library writes: it is locked where it is, never moved (its written pages
                // are the process's own already).
                l->into->protection[l->into->count] =
                    h.p_type == PT_GNU_RELRO ? 0 : PROT_READ | ((h.p_flags & PF_X) ? PROT_EXEC : 0);
                ++l->into->count;
            }
            return 1;
        },
        &look);
    return s;
}

// The libraries a cycle calls into. The math library: the cycle's kernels call pow, exp, sin and
// tanh (a normal user's studio playing sends under pressure took 91 major faults in its JACK thread
// in 30 s, 64 of them in libm). The JACK library, where the program has it: the device's thread
// runs its loop, and its cycle waits and buffer lookups (jack_cycle_wait, jack_port_get_buffer),
// every cycle, about 270 kB of code and constants. Each is found by an address the program calls.
const std::array<Segments, 2>& cycleLibraries()
{
    static const std::array<Segments, 2> found = [] {
        double (*const pow)(double, double) = &std::pow;
        return std::array<Segments, 2>{libraryHolding(reinterpret_cast<const void*>(pow)),
                                       libraryHolding(::dlsym(RTLD_DEFAULT, "jack_cycle_wait"))};
    }();
    return found;
}

// Whether `at` lies in a segment of one of the libraries above, locked whole.
bool inCycleLibraries(uintptr_t at)
{
    for (const Segments& library : cycleLibraries())
        for (int i = 0; i < library.count; ++i)
            if (at >= reinterpret_cast<uintptr_t>(library.from[i]) && at < reinterpret_cast<uintptr_t>(library.to[i]))
                return true;
    return false;
}

int32_t readInt32(uintptr_t at)
{
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const void*>(at), sizeof v);
    return v;
}

// Code as it is loaded (the program's or a library's), and the starts of its functions as its
// unwinding table lists them (.eh_frame_hdr's search table, which every object GCC or Clang builds
// carries, sorted, symbols stripped or not): a function runs from its start to the next one's. The
// table's usual form only (offsets of four bytes from the table); another leaves `count` 0.
struct LoadedCode {
    uintptr_t from = 0, to = 0;
    uintptr_t table = 0;
    size_t count = 0;
    uintptr_t slotsFrom = 0, slotsTo = 0; // its table of addresses, read-only once bound
    uintptr_t writtenFrom = 0, writtenTo = 0; // the segment that table is in, its stubs' slots too
    bool program = false;

    uintptr_t start(size_t i) const { return table + uintptr_t(intptr_t(readInt32(table + 12 + 8 * i))); }
    // The function holding `at`: from its start to the next function's (or the code's end); `at`
    // alone where the table says nothing of it.
    std::pair<uintptr_t, uintptr_t> function(uintptr_t at) const
    {
        size_t low = 0, high = count;
        while (low < high) {
            const size_t mid = (low + high) / 2;
            if (start(mid) <= at)
                low = mid + 1;
            else
                high = mid;
        }
        if (low == 0)
            return {at, at + 1};
        return {start(low - 1), low < count ? std::min(start(low), to) : to};
    }
    bool isStart(uintptr_t at) const { return at >= from && at < to && count > 0 && function(at).first == at; }

    // Whether the stretch the table lists from `at` is a part of a function already running, not a
    // function's entry: its unwinding record starts with a frame set up already (a register saved,
    // the frame deeper than the return address). The compiler moves a function's paths it holds
    // never taken (a failed check's abort, a thread's cancellation, an error's report) out into
    // such a part of their own, its cold part.
    bool runningPart(uintptr_t at) const;
};

uint64_t readUleb(uintptr_t& at)
{
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const unsigned char byte = *reinterpret_cast<const unsigned char*>(at++);
        v |= uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    return v;
}

// The size of a pointer in the unwinding table's `encoding`; 0 for one this reading does not know.
size_t encodedSize(unsigned char encoding)
{
    switch (encoding & 0x0f) {
    case 0x03:
    case 0x0b:
        return 4;
    case 0x00:
    case 0x04:
    case 0x0c:
        return 8;
    default:
        return 0;
    }
}

bool LoadedCode::runningPart(uintptr_t at) const
{
    size_t low = 0, high = count;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (start(mid) < at)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == count || start(low) != at)
        return false;
    const uintptr_t fde = table + uintptr_t(intptr_t(readInt32(table + 12 + 8 * low + 4)));
    const auto length = uint32_t(readInt32(fde));
    if (length == 0 || length == 0xffffffff)
        return false;
    const uintptr_t end = fde + 4 + length;
    // Its common record: the augmentation ("zR", "zPLR") says how its addresses are written.
    const uintptr_t cie = fde + 4 - uintptr_t(intptr_t(readInt32(fde + 4)));
    const char* augmentation = reinterpret_cast<const char*>(cie + 9);
    if (augmentation[0] != 'z')
        return false;
    uintptr_t p = cie + 9 + std::strlen(augmentation) + 1;
    readUleb(p); // code alignment
    readUleb(p); // data alignment (signed, skipped alike)
    if (*reinterpret_cast<const unsigned char*>(cie + 8) == 1)
        ++p; // the return address's column, a byte in version 1
    else
        readUleb(p);
    readUleb(p); // the augmentation's length
    size_t addressSize = 0;
    for (const char* a = augmentation + 1; *a; ++a) {
        if (*a == 'S')
            continue; // a signal frame: no data
        const unsigned char encoding = *reinterpret_cast<const unsigned char*>(p++);
        if (*a == 'R')
            addressSize = encodedSize(encoding);
        else if (*a == 'P')
            p += encodedSize(encoding);
        else if (*a != 'L')
            return false;
    }
    if (addressSize == 0)
        return false;
    uintptr_t q = fde + 8 + 2 * addressSize;
    q += readUleb(q); // the record's own augmentation (its exception table's address)
    if (q >= end)
        return false;
    const unsigned char op = *reinterpret_cast<const unsigned char*>(q++);
    if ((op & 0xc0) == 0x80 || op == 0x05 || op == 0x0f) // a register saved; the frame as an expression
        return true;
    if (op == 0x0e) // the frame's size
        return readUleb(q) != 8;
    if (op == 0x0c) { // the frame's register and size: the stack pointer's and 8 at an entry
        const uint64_t reg = readUleb(q);
        return reg != 7 || readUleb(q) != 8;
    }
    return false;
}

// The loaded object whose code holds `at`; false for none and for the kernel's own page of time
// functions (the vDSO), which is never taken back.
bool codeHolding(uintptr_t at, LoadedCode& code)
{
    struct Look {
        uintptr_t at;
        uintptr_t vdso;
        LoadedCode* code;
        bool first, found;
    } look{at, uintptr_t(::getauxval(AT_SYSINFO_EHDR)), &code, true, false};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            const bool program = l->first; // the program itself comes first
            l->first = false;
            const ElfW(Phdr)* text = nullptr;
            const ElfW(Phdr)* unwind = nullptr;
            const ElfW(Phdr)* slots = nullptr;
            const ElfW(Phdr)* written = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                if (h.p_type == PT_LOAD && (h.p_flags & PF_X) && l->at >= from && l->at < from + h.p_memsz)
                    text = &h;
                unwind = h.p_type == PT_GNU_EH_FRAME ? &h : unwind;
                slots = h.p_type == PT_GNU_RELRO ? &h : slots;
                written = h.p_type == PT_LOAD && (h.p_flags & PF_W) ? &h : written;
            }
            if (!text)
                return 0;
            const auto phdrs = reinterpret_cast<uintptr_t>(info->dlpi_phdr);
            if (l->vdso && phdrs >= l->vdso && phdrs < l->vdso + 4096)
                return 1;
            l->found = true;
            l->code->program = program;
            l->code->from = info->dlpi_addr + text->p_vaddr;
            l->code->to = l->code->from + text->p_memsz;
            if (slots) {
                l->code->slotsFrom = info->dlpi_addr + slots->p_vaddr;
                l->code->slotsTo = l->code->slotsFrom + slots->p_memsz;
            }
            if (written) {
                l->code->writtenFrom = info->dlpi_addr + written->p_vaddr;
                l->code->writtenTo = l->code->writtenFrom + written->p_memsz;
            }
            if (unwind) {
                const auto* hdr = reinterpret_cast<const unsigned char*>(info->dlpi_addr + unwind->p_vaddr);
                // version 1; the frame table's pointer and the count as four bytes each; the search
                // table's entries as four-byte offsets from the table's own start
                if (hdr[0] == 1 && (hdr[1] & 0x0f) == 0x0b && hdr[2] == 0x03 && hdr[3] == 0x3b) {
                    l->code->table = reinterpret_cast<uintptr_t>(hdr);
                    l->code->count = size_t(uint32_t(readInt32(l->code->table + 8)));
                }
            }
            return 1;
        },
        &look);
    return look.found;
}

// The slot of the object's table that the stub at `at` jumps through (jmp *slot(%rip), behind an
// endbr64 and a bnd prefix where the object is built with them): a library calls its imports, and
// its own exported functions, through such stubs. 0 where `at` is no stub.
uintptr_t stubSlot(const LoadedCode& code, uintptr_t at)
{
    if (at < code.from || at + 16 > code.to)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    size_t i = b[0] == 0xf3 && b[1] == 0x0f && b[2] == 0x1e && b[3] == 0xfa ? 4 : 0;
    i += b[i] == 0xf2 ? 1 : 0;
    if (b[i] != 0xff || b[i + 1] != 0x25)
        return 0;
    const uintptr_t slot = at + i + 6 + uintptr_t(intptr_t(readInt32(at + i + 2)));
    return slot >= code.writtenFrom && slot + 8 <= code.writtenTo && slot % 8 == 0 ? slot : 0;
}

// The length of the x86-64 instruction at `b` (at most `room` bytes there), as the processor reads
// it: its prefixes, its opcode (of one, two or three bytes, or a VEX or EVEX one), its ModRM operand
// with what follows it, and its immediate. 0 for a byte this reading does not know (an opcode gone in
// 64-bit mode, 3DNow!, an instruction running past `room`): the caller then reads the code as bytes.
size_t instructionLength(const unsigned char* b, size_t room)
{
    size_t i = 0;
    bool operand16 = false, address32 = false, wide = false;
    for (; i < room && i < 15; ++i) {
        const unsigned char p = b[i];
        if (p == 0x66)
            operand16 = true;
        else if (p == 0x67)
            address32 = true;
        else if (p != 0x26 && p != 0x2e && p != 0x36 && p != 0x3e && p != 0x64 && p != 0x65 && p != 0xf0 && p != 0xf2 && p != 0xf3)
            break;
    }
    if (i < room && (b[i] & 0xf0) == 0x40) {
        wide = (b[i] & 8) != 0;
        ++i;
    }
    if (i >= room)
        return 0;
    const size_t immediate32 = operand16 ? 2 : 4;
    // The ModRM operand at b[at], with its SIB byte and displacement: its length, 0 past `room`.
    const auto operand = [&](size_t at) -> size_t {
        if (at >= room)
            return 0;
        const unsigned mod = b[at] >> 6, rm = b[at] & 7;
        size_t n = 1;
        if (mod != 3 && rm == 4) {
            if (at + 1 >= room)
                return 0;
            n += 1;
            if (mod == 0 && (b[at + 1] & 7) == 5)
                n += 4;
        }
        if (mod == 0 && rm == 5)
            n += 4;
        n += mod == 1 ? 1 : mod == 2 ? 4 : 0;
        return n;
    };
    const auto done = [room](size_t length) { return length <= room ? length : 0; };
    // An opcode of a map of two or three bytes (1: 0F, 2: 0F 38, 3: 0F 3A) at b[at], its ModRM
    // operand after it, and the immediate byte of those that take one; `legacy` where no VEX prefix
    // came before it (the jumps, the operand-less and the unknown opcodes of map 1 are legacy's).
    const auto mapped = [&](int map, size_t at, bool legacy) -> size_t {
        const unsigned char op = b[at];
        const bool byteImmediate = map == 3 || (map == 1 && ((op >= 0x70 && op <= 0x73) || op == 0xc2 || op == 0xc4 || op == 0xc5 || op == 0xc6 ||
                                                             (legacy && (op == 0xa4 || op == 0xac || op == 0xba))));
        if (map == 1 && op == 0x77)
            return done(at + 1); // emms, vzeroupper
        if (map == 1 && legacy) {
            if ((op >= 0x80 && op <= 0x8f))
                return done(at + 5); // jcc rel32
            if (op == 0x05 || op == 0x06 || op == 0x07 || op == 0x08 || op == 0x09 || op == 0x0b || op == 0x0e || (op >= 0x30 && op <= 0x37) ||
                op == 0xa0 || op == 0xa1 || op == 0xa2 || op == 0xa8 || op == 0xa9 || op == 0xaa || (op >= 0xc8 && op <= 0xcf))
                return done(at + 1);
            if (op == 0x0f || op == 0x04 || op == 0x0a || op == 0x0c || op == 0x24 || op == 0x25 || op == 0x26 || op == 0x27 || op == 0x36 ||
                op == 0x39 || (op >= 0x3b && op <= 0x3f))
                return 0;
        }
        const size_t n = operand(at + 1);
        return n ? done(at + 1 + n + (byteImmediate ? 1 : 0)) : 0;
    };
    const unsigned char op = b[i];
    if (op == 0x0f) {
        if (i + 1 >= room)
            return 0;
        if (b[i + 1] == 0x38 || b[i + 1] == 0x3a)
            return i + 2 < room ? mapped(b[i + 1] == 0x38 ? 2 : 3, i + 2, true) : 0;
        return mapped(1, i + 1, true);
    }
    if (op == 0xc5 || op == 0xc4) { // VEX
        const size_t at = i + (op == 0xc5 ? 2 : 3);
        if (at >= room)
            return 0;
        const int map = op == 0xc5 ? 1 : (b[i + 1] & 0x1f);
        return map >= 1 && map <= 3 ? mapped(map, at, false) : 0;
    }
    if (op == 0x62) { // EVEX
        const size_t at = i + 4;
        if (at >= room)
            return 0;
        const int map = b[i + 1] & 7;
        if (map < 1 || map > 3)
            return 0;
        const size_t n = operand(at + 1);
        const unsigned char e = b[at];
        const bool byteImmediate = map == 3 || (map == 1 && ((e >= 0x70 && e <= 0x73) || e == 0xc2 || e == 0xc4 || e == 0xc5 || e == 0xc6));
        return n ? done(at + 1 + n + (byteImmediate ? 1 : 0)) : 0;
    }
    const auto withOperand = [&](size_t immediate) -> size_t {
        const size_t n = operand(i + 1);
        return n ? done(i + 1 + n + immediate) : 0;
    };
    if (op < 0x40) {
        const unsigned low = op & 7;
        if (low <= 3)
            return withOperand(0);
        if (low == 4)
            return done(i + 2);
        if (low == 5)
            return done(i + 1 + immediate32);
        return 0; // push/pop of a segment, the decimal adjustments: gone in 64-bit mode
    }
    if (op >= 0x50 && op <= 0x5f)
        return done(i + 1);
    switch (op) {
    case 0x63:
    case 0x84: case 0x85: case 0x86: case 0x87: case 0x88: case 0x89: case 0x8a: case 0x8b:
    case 0x8c: case 0x8d: case 0x8e: case 0x8f:
    case 0xd0: case 0xd1: case 0xd2: case 0xd3:
    case 0xd8: case 0xd9: case 0xda: case 0xdb: case 0xdc: case 0xdd: case 0xde: case 0xdf:
    case 0xfe: case 0xff:
        return withOperand(0);
    case 0x69: case 0x81: case 0xc7:
        return withOperand(immediate32);
    case 0x6b: case 0x80: case 0x83: case 0xc0: case 0xc1: case 0xc6:
        return withOperand(1);
    case 0xf6: case 0xf7:
        if (i + 1 >= room)
            return 0;
        return withOperand(((b[i + 1] >> 3) & 7) <= 1 ? (op == 0xf6 ? 1 : immediate32) : 0);
    case 0x68: case 0xa9:
        return done(i + 1 + immediate32);
    case 0x6a: case 0xa8: case 0xcd: case 0xeb: case 0xe0: case 0xe1: case 0xe2: case 0xe3:
    case 0xe4: case 0xe5: case 0xe6: case 0xe7:
        return done(i + 2);
    case 0xe8: case 0xe9:
        return done(i + 5);
    case 0xc2: case 0xca:
        return done(i + 3);
    case 0xc8:
        return done(i + 4);
    case 0xa0: case 0xa1: case 0xa2: case 0xa3:
        return done(i + 1 + (address32 ? 4 : 8));
    case 0x6c: case 0x6d: case 0x6e: case 0x6f: case 0x90: case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96:
    case 0x97: case 0x98: case 0x99: case 0x9b: case 0x9c: case 0x9d: case 0x9e: case 0x9f: case 0xa4: case 0xa5: case 0xa6:
    case 0xa7: case 0xaa: case 0xab: case 0xac: case 0xad: case 0xae: case 0xaf: case 0xc3: case 0xc9: case 0xcb: case 0xcc:
    case 0xcf: case 0xd7: case 0xec: case 0xed: case 0xee: case 0xef: case 0xf1: case 0xf4: case 0xf5: case 0xf8: case 0xf9:
    case 0xfa: case 0xfb: case 0xfc: case 0xfd:
        return done(i + 1);
    default:
        break;
    }
    if (op >= 0x70 && op <= 0x7f)
        return done(i + 2);
    if (op >= 0xb0 && op <= 0xb7)
        return done(i + 2);
    if (op >= 0xb8 && op <= 0xbf)
        return done(i + 1 + (wide ? 8 : immediate32));
    return 0;
}

bool neverReturns(uintptr_t at);

// Where the instruction at `at` (`length` bytes) goes on to, read from its opcode past its
// prefixes: on to the next (`next`), to `target` or the next (a conditional jump), to `target`
// only (a jump), nowhere the function's code says (a return, a jump through a register or a table:
// `away`), or into a function that never returns (`end`: a call or a jump to one, directly, through
// a stub or through the object's table of addresses; ud2, the trap the compiler puts where the code
// cannot go on).
enum class Flow { next, branch, jump, away, end };
Flow flowOf(const LoadedCode& code, uintptr_t at, size_t length, uintptr_t& target)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    size_t i = 0;
    while (i + 1 < length && (b[i] == 0x66 || b[i] == 0x67 || b[i] == 0xf2 || b[i] == 0xf3 || b[i] == 0x2e || b[i] == 0x3e ||
                              b[i] == 0x26 || b[i] == 0x36 || b[i] == 0x64 || b[i] == 0x65 || b[i] == 0xf0))
        ++i;
    const bool rex = (b[i] & 0xf0) == 0x40 && i + 1 < length;
    i += rex ? 1 : 0;
    const auto relative = [at, length](int32_t offset) { return at + length + uintptr_t(intptr_t(offset)); };
    // The function a call or a jump to `place` runs: the one its stub or its slot names.
    const auto ends = [&code](uintptr_t place) {
        const uintptr_t stub = stubSlot(code, place);
        return neverReturns(stub ? *reinterpret_cast<const uintptr_t*>(stub) : place);
    };
    const auto slotEnds = [&code](uintptr_t slot) {
        const bool bound = (slot >= code.slotsFrom && slot + 8 <= code.slotsTo) || (slot >= code.writtenFrom && slot + 8 <= code.writtenTo);
        return bound && slot % 8 == 0 && neverReturns(*reinterpret_cast<const uintptr_t*>(slot));
    };
    const unsigned char op = b[i];
    if (op == 0xe8)
        return ends(relative(readInt32(at + length - 4))) ? Flow::end : Flow::next;
    if (op == 0xe9 || op == 0xeb) {
        target = relative(op == 0xe9 ? readInt32(at + length - 4) : int8_t(b[length - 1]));
        return ends(target) ? Flow::end : Flow::jump;
    }
    if ((op >= 0x70 && op <= 0x7f) || (op >= 0xe0 && op <= 0xe3)) {
        target = relative(int8_t(b[length - 1]));
        return Flow::branch;
    }
    if (op == 0x0f && i + 1 < length) {
        if ((b[i + 1] & 0xf0) == 0x80) {
            target = relative(readInt32(at + length - 4));
            return Flow::branch;
        }
        return b[i + 1] == 0x0b ? Flow::end : Flow::next;
    }
    if (op == 0xc3 || op == 0xc2 || op == 0xcf)
        return Flow::away;
    if (op == 0xff && i + 1 < length) {
        const unsigned modrm = b[i + 1], reg = (modrm >> 3) & 7;
        if (reg == 2 || reg == 4) {
            const bool ripSlot = !rex && modrm == (reg == 2 ? 0x15 : 0x25);
            if (ripSlot && slotEnds(relative(readInt32(at + length - 4))))
                return Flow::end;
            return reg == 4 ? Flow::away : Flow::next;
        }
    }
    return Flow::next;
}

// The instructions of the function [from, to) as the processor reads them from its start, without
// those a cycle runs only on its way into a function that never returns (`neverReturns`): the
// report of a failed check before its abort, a fatal error's printing before the process's end. A
// library built without cold parts of its functions (see runningPart) keeps those paths inline; a
// cycle that takes one is its last, as one that takes a cold part. A stretch of code is such a path
// where every way on from it leads into such an end within the function. Empty where a byte of the
// function is not one this reading knows (instructionLength): the caller reads it byte by byte then.
std::vector<uintptr_t> livingInstructions(const LoadedCode& code, uintptr_t from, uintptr_t to)
{
    struct Instruction {
        uintptr_t at = 0, target = 0;
        Flow flow = Flow::next;
        bool leads = false; // begins a stretch: the function's start, a place a jump lands, one after a jump
    };
    std::vector<Instruction> instructions;
    for (uintptr_t at = from; at < to;) {
        const size_t length = instructionLength(reinterpret_cast<const unsigned char*>(at), to - at);
        if (length == 0)
            return {};
        Instruction in{at};
        in.flow = flowOf(code, at, length, in.target);
        instructions.push_back(in);
        at += length;
    }
    if (instructions.empty())
        return {};
    const auto indexOf = [&instructions](uintptr_t at) -> ptrdiff_t {
        const auto found = std::lower_bound(instructions.begin(), instructions.end(), at, [](const Instruction& in, uintptr_t a) { return in.at < a; });
        return found != instructions.end() && found->at == at ? found - instructions.begin() : -1;
    };
    instructions.front().leads = true;
    for (size_t k = 0; k < instructions.size(); ++k) {
        if (instructions[k].flow == Flow::next)
            continue;
        if (k + 1 < instructions.size())
            instructions[k + 1].leads = true;
        if (instructions[k].flow == Flow::branch || instructions[k].flow == Flow::jump) {
            const ptrdiff_t t = indexOf(instructions[k].target);
            if (t >= 0)
                instructions[size_t(t)].leads = true;
        }
    }
    // Stretches, each from a leading instruction to the next; a stretch dies where each way on from
    // its last instruction dies: into an end, or into stretches that die. A jump out of the function,
    // or to a place that is no instruction's start, lives.
    std::vector<size_t> firstOf(instructions.size());
    std::vector<size_t> starts;
    for (size_t k = 0; k < instructions.size(); ++k) {
        if (instructions[k].leads)
            starts.push_back(k);
        firstOf[k] = starts.size() - 1;
    }
    std::vector<char> dead(starts.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t s = 0; s < starts.size(); ++s) {
            if (dead[s])
                continue;
            const size_t last = s + 1 < starts.size() ? starts[s + 1] - 1 : instructions.size() - 1;
            const Instruction& in = instructions[last];
            const auto dies = [&](uintptr_t at) {
                const ptrdiff_t t = indexOf(at);
                return t >= 0 && dead[firstOf[size_t(t)]];
            };
            const bool fallsDead = last + 1 < instructions.size() && dead[s + 1];
            bool d = false;
            if (in.flow == Flow::end)
                d = true;
            else if (in.flow == Flow::jump)
                d = dies(in.target);
            else if (in.flow == Flow::branch)
                d = dies(in.target) && fallsDead;
            else if (in.flow == Flow::next)
                d = fallsDead;
            if (d) {
                dead[s] = 1;
                changed = true;
            }
        }
    }
    std::vector<uintptr_t> living;
    for (size_t k = 0; k < instructions.size(); ++k)
        if (!dead[firstOf[k]])
            living.push_back(instructions[k].at);
    return living;
}

// What a function calls, read from its machine code: the functions of its own object it calls
// directly (`calls`: a call lands on a function's start), where it jumps directly outside itself
// (`jumps`: a function's start, or, with `jumpsInside`, any place of its object's code: its cold
// part, the string functions' shared tails), and the functions it calls through its object's table
// of addresses (`out`, as bound: a call or a jump through a slot, a slot read into a register to
// call more than once, or a call or jump to one of its stubs, the stub in `stubs`). Read instruction
// by instruction from the function's start, but for the paths into a function that never returns
// (livingInstructions); byte by byte where the function holds a byte that reading does not know, and
// a byte pattern that is not an instruction would then have to name a function's start, a slot or a
// place of the same code exactly to count (two did: snd_strerror's and snd_pcm_prepare's).
struct Calls {
    std::vector<uintptr_t> calls, jumps, out, stubs;
};
void callsOf(const LoadedCode& code, uintptr_t from, uintptr_t to, Calls& found, bool jumpsInside)
{
    const auto* b = reinterpret_cast<const unsigned char*>(from);
    // An instruction of `length` bytes at `at` whose last four are an offset from its end.
    const auto after = [to](uintptr_t at, size_t length) {
        return at + length <= to ? at + length + uintptr_t(intptr_t(readInt32(at + length - 4))) : 0;
    };
    const std::vector<uintptr_t> living = livingInstructions(code, from, to);
    const size_t places = living.empty() ? to - from : living.size();
    for (size_t k = 0; k < places; ++k) {
        const size_t i = living.empty() ? k : living[k] - from;
        if (from + i + 2 > to)
            break;
        const uintptr_t at = from + i;
        uintptr_t call = 0, jump = 0, slot = 0;
        if (b[i] == 0xe8) // call rel32
            call = after(at, 5);
        else if (b[i] == 0xe9) // jmp rel32
            jump = after(at, 5);
        else if (b[i] == 0x0f && (b[i + 1] & 0xf0) == 0x80) // jcc rel32
            jump = after(at, 6);
        else if (b[i] == 0xff && (b[i + 1] == 0x15 || b[i + 1] == 0x25)) // call/jmp *slot(%rip)
            slot = after(at, 6);
        else if ((b[i] == 0x48 || b[i] == 0x4c) && b[i + 1] == 0x8b && from + i + 3 <= to && (b[i + 2] & 0xc7) == 0x05)
            slot = after(at, 7); // mov slot(%rip), %reg
        const auto outside = [from, to](uintptr_t target) { return target && (target < from || target >= to); };
        if (const uintptr_t stubs = outside(call | jump) ? stubSlot(code, call | jump) : 0) {
            found.out.push_back(*reinterpret_cast<const uintptr_t*>(stubs));
            found.stubs.push_back(call | jump);
            continue;
        }
        if (outside(call) && code.isStart(call))
            found.calls.push_back(call);
        if (outside(jump) && (code.isStart(jump) || (jumpsInside && jump >= code.from && jump < code.to)))
            found.jumps.push_back(jump);
        if (slot >= code.slotsFrom && slot + 8 <= code.slotsTo && slot % 8 == 0)
            found.out.push_back(*reinterpret_cast<const uintptr_t*>(slot));
    }
}

// The functions of the C and C++ runtimes that never return (the process's or the thread's end, a
// failed check's, an exception's): a cycle that calls one is its last, and what they call on leads
// into most of libc (the unwinder, the printing of a fatal error).
bool neverReturns(uintptr_t at)
{
    static const std::vector<uintptr_t> ends = [] {
        std::vector<uintptr_t> found;
        for (const char* name : {"abort", "__assert_fail", "__assert_perror_fail", "__stack_chk_fail", "__fortify_fail", "__chk_fail",
                                 "__libc_fatal", "_exit", "exit", "quick_exit", "pthread_exit", "__pthread_unwind_next", "__cxa_throw",
                                 "__cxa_rethrow", "_Unwind_Resume", "_ZSt9terminatev"})
            if (void* f = ::dlsym(RTLD_DEFAULT, name))
                found.push_back(reinterpret_cast<uintptr_t>(f));
        return found;
    }();
    return std::find(ends.begin(), ends.end(), at) != ends.end();
}

// Walks `code` from the functions `found` holds, each once (`visited`), where each jumps and what it
// calls directly, to the end. With `keep`, what they call is not walked but left in `found.calls`
// (but for what a cold part calls, see runningPart), a function that never returns is not walked,
// each function walked is one to keep, added to `kept`, and every place its jumps land in joins (its
// cold part, a shared tail).
void walkFunctions(const LoadedCode& code, Calls& found, std::vector<uintptr_t>& visited, bool keep,
                   std::vector<std::pair<uintptr_t, uintptr_t>>& kept)
{
    std::vector<uintptr_t> calls;
    while ((!keep && !found.calls.empty()) || !found.jumps.empty()) {
        std::vector<uintptr_t>& next = !keep && !found.calls.empty() ? found.calls : found.jumps;
        const auto [from, to] = code.function(next.back());
        next.pop_back();
        if (std::find(visited.begin(), visited.end(), from) != visited.end() || (keep && neverReturns(from)))
            continue;
        visited.push_back(from);
        if (keep)
            kept.emplace_back(from, to);
        const size_t before = found.calls.size();
        callsOf(code, from, to, found, keep);
        if (keep && code.runningPart(from))
            found.calls.resize(before);
    }
}

using Functions = std::vector<std::pair<uintptr_t, uintptr_t>>;

// What the library functions at `entries` run, into `functions`, library by library: a library
// locked whole (the cycle's, or `whole`: a plug-in's) is walked through what it calls directly for
// its calls out of it; another library's function is kept whole, and its calls through its stubs
// are followed in turn.
void libraryCodeFrom(std::vector<uintptr_t> entries, const LoadedCode* whole, Functions& functions)
{
    std::vector<uintptr_t> visited, walkedEntries, visitedOnce;
    while (!entries.empty()) {
        const uintptr_t entry = entries.back();
        entries.pop_back();
        if (std::find(walkedEntries.begin(), walkedEntries.end(), entry) != walkedEntries.end())
            continue;
        walkedEntries.push_back(entry);
        LoadedCode library;
        if (!codeHolding(entry, library) || library.program)
            continue;
        if (inCycleLibraries(entry) || (whole && entry >= whole->from && entry < whole->to)) {
            // Its pages are locked already: its code is walked for what it calls out of it, through
            // its own functions it calls directly.
            Calls its;
            its.calls.push_back(entry);
            walkFunctions(library, its, visited, false, functions);
            entries.insert(entries.end(), its.out.begin(), its.out.end());
            continue;
        }
        Calls its;
        its.jumps.push_back(entry);
        walkFunctions(library, its, visited, true, functions);
        // And what those call directly, one level on: libc's lock waits on its futex and wakes the
        // next waiter so, and a thread's naming formats its file's name so.
        Calls next;
        next.jumps = std::move(its.calls);
        walkFunctions(library, next, visitedOnce, true, functions);
        // The stubs run too: a stub is a jump through its slot, behind an endbr64 and a bnd prefix
        // at most (16 bytes).
        for (const Calls* c : {&its, &next}) {
            for (const uintptr_t stub : c->stubs)
                functions.emplace_back(stub, stub + 16);
            entries.insert(entries.end(), c->out.begin(), c->out.end());
        }
    }
}

// The code of other libraries that the cycle calls, function by function: walked from the cycle's
// roots (the functions laid out as the device's cycle, and the engine's te_cycle, which the device
// calls through its client's pointer) through the program's own code to every call out of it (which
// goes through its table of addresses: it builds without stubs, -fno-plt, and binds every call as it
// loads): libc's memcpy and memset, its clock and cancel calls, ALSA's reads and writes, and
// whatever a later change calls, without a list. Each is kept whole, with the stretches its jumps
// lead to, and what it calls through its library's stubs is followed on (ALSA's read takes its
// lock in libc, its recovery calls ALSA's own exported functions), the stubs kept too, and what it
// calls directly, one level on (below). Not what those call in turn: in libc that leads on into
// the printing of errors and numbers, the conversion of characters and the loading of libraries
// (310 kB more, where these functions are a few kB); nor the functions that never return, nor
// what a cold part calls (a failed check's abort, a cancellation's unwinding: a cycle that takes one
// is its last); nor what a library calls through a pointer of its own.
// The libraries above are whole already: what they call out of themselves is found by walking them
// from the cycle's calls into them, and, for the JACK library, from its waits for a cycle and its
// signal of one done (jack_cycle_wait, jack_cycle_signal): its own thread calls the device's callback
// between the same two, reached through virtual calls no walk follows (its futex, by libc's syscall).
Functions calledLibraryCode()
{
    Functions functions;
    LoadedCode program;
    void (*const cycle)(te_engine*, const oxb_audio_buffer_list*, oxb_audio_buffer_list*, uint32_t) = &te_cycle;
    if (!codeHolding(reinterpret_cast<uintptr_t>(cycle), program) || program.count == 0)
        return functions;
    Calls found;
    found.calls.push_back(reinterpret_cast<uintptr_t>(cycle));
    for (size_t i = 0; i < program.count; ++i)
        if (program.start(i) >= reinterpret_cast<uintptr_t>(__oxb_device_cycle_start) &&
            program.start(i) < reinterpret_cast<uintptr_t>(__oxb_device_cycle_end))
            found.calls.push_back(program.start(i));
    std::vector<uintptr_t> visited;
    walkFunctions(program, found, visited, false, functions);

    // Out of the program.
    std::vector<uintptr_t> entries = std::move(found.out);
    for (const char* name : {"jack_cycle_wait", "jack_cycle_signal"})
        if (void* at = ::dlsym(RTLD_DEFAULT, name))
            entries.push_back(reinterpret_cast<uintptr_t>(at));
    libraryCodeFrom(std::move(entries), nullptr, functions);
    return functions;
}

// The pages holding `functions`, in runs, each run whole pages apart from the next.
Functions pagesOf(const Functions& functions)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    Functions pages;
    for (const auto& [from, to] : functions)
        pages.emplace_back(from / page * page, (to + page - 1) / page * page);
    std::sort(pages.begin(), pages.end());
    Functions merged;
    for (const auto& run : pages) {
        if (!merged.empty() && run.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    return merged;
}

// The functions the cycle calls in other libraries, and the pages holding them.
const Functions& calledLibraryFunctions()
{
    static const Functions functions = calledLibraryCode();
    return functions;
}

const Functions& calledLibraryPages()
{
    static const Functions runs = pagesOf(calledLibraryFunctions());
    return runs;
}

// One lock at a time: the cycle's, a device's and plug-ins' may be asked for at once, on threads of
// their own, and each moves pages another may be moving.
std::mutex& keeping()
{
    static std::mutex one;
    return one;
}

// The bytes the devices' code has taken (te_keep_device_resident), for the limit's room.
std::atomic<size_t> deviceBytes{0};

// The bytes each plug-in's library has taken with what it reaches (te_keep_library_resident), by
// its file, as loaded at `at`: a second instance of it adds only what it locked anew, and a library
// loaded again (elsewhere, its old pages gone with it) counts afresh. Changed under keeping(); the
// sum is read without it (the room is asked for on threads that may not wait on a lock being made).
struct PlugInBytes {
    std::string file;
    uintptr_t at = 0;
    size_t bytes = 0;
};
std::vector<PlugInBytes>& plugInsKept()
{
    static std::vector<PlugInBytes> kept;
    return kept;
}
std::atomic<size_t> plugInBytes{0};

void countPlugIn(const void* entry, uintptr_t at, size_t segments, size_t taken)
{
    Dl_info in{};
    const std::string file = ::dladdr(entry, &in) && in.dli_fname ? in.dli_fname : "";
    std::vector<PlugInBytes>& kept = plugInsKept();
    auto found = std::find_if(kept.begin(), kept.end(), [&file](const PlugInBytes& p) { return p.file == file; });
    if (found == kept.end())
        found = kept.insert(kept.end(), PlugInBytes{file, at, 0});
    if (found->at == at && found->bytes > 0)
        found->bytes += taken - segments;
    else
        found->bytes = taken;
    found->at = at;
    size_t sum = 0;
    for (const PlugInBytes& p : kept)
        sum += p.bytes;
    plugInBytes.store(sum);
}

// A mapping of the process as /proc says of it now.
struct Mapping {
    uintptr_t from = 0, to = 0;
    bool readable = false, written = false, code = false;
    bool file = false; // a file's pages (a library's), not memory of the process's own
    bool heap = false; // memory of its own it allocates from: the heap, another arena's mapping
};

std::vector<Mapping> mappingsNow()
{
    std::vector<Mapping> found;
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return found;
    char line[4096 + 256];
    while (std::fgets(line, sizeof line, maps)) {
        Mapping m;
        unsigned long from = 0, to = 0, inode = 0;
        char access[5] = {};
        int named = 0;
        if (std::sscanf(line, "%lx-%lx %4s %*x %*s %lu %n", &from, &to, access, &inode, &named) < 4)
            continue;
        const char* name = line + named;
        m.from = from;
        m.to = to;
        m.readable = access[0] == 'r';
        m.written = access[1] == 'w';
        m.code = access[2] == 'x';
        m.file = inode != 0;
        // A thread's stack, the kernel's pages ([stack], [vvar]) are named; an arena's mapping is not.
        m.heap = !m.file && m.readable && m.written && (name[0] != '[' || std::strncmp(name, "[heap]", 6) == 0);
        found.push_back(m);
    }
    std::fclose(maps);
    return found;
}

// The mapping holding `at`, of mappings in the order /proc lists them (by address); null for none.
const Mapping* mappingOf(const std::vector<Mapping>& maps, uintptr_t at)
{
    const auto after = std::upper_bound(maps.begin(), maps.end(), at, [](uintptr_t a, const Mapping& m) { return a < m.from; });
    return after != maps.begin() && at < std::prev(after)->to ? &*std::prev(after) : nullptr;
}

// Locks the pages of `runs` that are still a file's, moved into memory of the process's own as the
// cycle's (the pages moved already are locked already): another library's code, with `protection`
// PROT_READ | PROT_EXEC, or its constants, with PROT_READ; with 0, a table the loader wrote once (its
// relocated constants), locked where it is. `taken` gets the bytes newly locked (or asked for,
// where the limit refused).
int32_t lockFilePages(const Functions& runs, size_t& taken, int protection)
{
    // The relocated constants locked in place so far, counted once: a lock leaves them the file's.
    static Functions lockedInPlace;
    const std::vector<Mapping> maps = mappingsNow();
    int32_t locked = 1;
    for (const auto& [from, to] : runs) {
        for (const Mapping& m : maps) {
            const uintptr_t begin = std::max(from, m.from), end = std::min(to, m.to);
            const bool kind = (protection & PROT_EXEC) ? m.code : !m.code && !m.written;
            if (begin >= end || !m.file || !kind)
                continue;
            if (protection != 0 || std::find(lockedInPlace.begin(), lockedInPlace.end(), std::pair{begin, end}) == lockedInPlace.end())
                taken += end - begin;
            if (protection == 0)
                lockedInPlace.emplace_back(begin, end);
            locked &= lockWhole(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end), protection);
        }
    }
    return locked;
}

// The constants the `functions` of the libraries whose code is `within` read where their library
// keeps them: a switch's table of jumps, a conversion's table of labels, a table of values. Each is a
// place their code names by its distance from an instruction's end (lea or mov off(%rip)) in the
// library's read-only data, or in its table of relocated constants (`relocated`), with the kilobyte
// after it, a table's length at most. A byte pattern that is no instruction would have to land in
// that data to count.
void constantsOf(const Functions& functions, const Functions& within, Functions& readOnly, Functions& relocated)
{
    for (const auto& [from, to] : functions) {
        if (std::none_of(within.begin(), within.end(), [at = from](const auto& code) { return at >= code.first && at < code.second; }))
            continue;
        const Segments library = libraryHolding(reinterpret_cast<const void*>(from));
        const auto* b = reinterpret_cast<const unsigned char*>(from);
        for (uintptr_t i = 0; from + i + 5 <= to; ++i) {
            if ((b[i] & 0xc7) != 0x05) // a ModRM byte naming off(%rip)
                continue;
            const uintptr_t at = from + i + 5 + uintptr_t(intptr_t(readInt32(from + i + 1)));
            for (int k = 0; k < library.count; ++k) {
                const auto segmentFrom = reinterpret_cast<uintptr_t>(library.from[k]), segmentTo = reinterpret_cast<uintptr_t>(library.to[k]);
                if (at < segmentFrom || at >= segmentTo || (library.protection[k] & PROT_EXEC))
                    continue;
                (library.protection[k] == 0 ? relocated : readOnly).emplace_back(at, std::min(at + 1024, segmentTo));
            }
        }
    }
}

// The places in a library's read-only data that its code takes the address of (lea off(%rip), %reg
// into a 64-bit register): where its tables and strings begin, as the library itself names them (a
// shipped library keeps no symbols for its own static data). Sorted.
std::vector<uintptr_t> namedConstants(const Segments& library)
{
    std::vector<uintptr_t> named;
    for (int k = 0; k < library.count; ++k) {
        if (!(library.protection[k] & PROT_EXEC))
            continue;
        const auto from = reinterpret_cast<uintptr_t>(library.from[k]), to = reinterpret_cast<uintptr_t>(library.to[k]);
        const auto* b = reinterpret_cast<const unsigned char*>(from);
        for (uintptr_t i = 0; from + i + 7 <= to; ++i) {
            if ((b[i] & 0xfb) != 0x48 || b[i + 1] != 0x8d || (b[i + 2] & 0xc7) != 0x05)
                continue;
            const uintptr_t at = from + i + 7 + uintptr_t(intptr_t(readInt32(from + i + 3)));
            for (int d = 0; d < library.count; ++d)
                if (library.protection[d] == PROT_READ && at >= reinterpret_cast<uintptr_t>(library.from[d]) &&
                    at < reinterpret_cast<uintptr_t>(library.to[d]))
                    named.push_back(at);
        }
    }
    std::sort(named.begin(), named.end());
    return named;
}

// The constants an open object points to (`pointers`, as functionsHeldBy finds them), each from
// where it points to the next place its library's code names (namedConstants), or its segment's end:
// the table the pointer is into, whatever its length, and none of the tables beside it. A resampling
// plug's filter points to its sinc's coefficients so, which its cycles step through at a fractional
// stride, so over every coefficient in time: libsamplerate's fastest table, 9,932 bytes from the
// pointer to the next place its code names (of 178), where its read-only segment is 1.4 MB (the best
// converter's table, read whole by that converter, is most of it). Unkept, 11 of 100 cycles met a
// page of the table taken back. A place wrongly named (a byte pattern that is no lea) would cut a
// table short, so only a lea into a 64-bit register counts, the way code takes a table's address.
Functions constantsPointedTo(const std::vector<uintptr_t>& pointers)
{
    Functions extents;
    std::vector<std::pair<const char*, std::vector<uintptr_t>>> named; // by library, each read once
    for (const uintptr_t at : pointers) {
        const Segments library = libraryHolding(reinterpret_cast<const void*>(at));
        if (library.count == 0)
            continue;
        auto names = std::find_if(named.begin(), named.end(), [&library](const auto& n) { return n.first == library.from[0]; });
        if (names == named.end())
            names = named.insert(named.end(), {library.from[0], namedConstants(library)});
        for (int k = 0; k < library.count; ++k) {
            const auto segmentFrom = reinterpret_cast<uintptr_t>(library.from[k]), segmentTo = reinterpret_cast<uintptr_t>(library.to[k]);
            if (library.protection[k] != PROT_READ || at < segmentFrom || at >= segmentTo)
                continue;
            const auto next = std::upper_bound(names->second.begin(), names->second.end(), at);
            extents.emplace_back(at, next != names->second.end() ? std::min(*next, segmentTo) : segmentTo);
        }
    }
    return extents;
}

// Locks other libraries' `functions`, and the constants read by those of the libraries whose code is
// `within`, as lockFilePages.
int32_t lockFunctions(const Functions& functions, const Functions& within, size_t& taken)
{
    Functions readOnly, relocated;
    constantsOf(functions, within, readOnly, relocated);
    return lockFilePages(pagesOf(functions), taken, PROT_READ | PROT_EXEC) & lockFilePages(pagesOf(readOnly), taken, PROT_READ) &
           lockFilePages(pagesOf(relocated), taken, 0);
}

} // namespace

int32_t te_keep_cycle_resident(void)
{
    // Once per process: the pages are the program's, whichever engine runs them.
    static std::once_flag once;
    static int32_t locked = 0;
    std::call_once(once, [] {
        const std::lock_guard hold(keeping());
        locked = lockWhole(__oxb_cycle_code_start, __oxb_cycle_code_end, PROT_READ | PROT_EXEC) &
                 lockWhole(__oxb_cycle_constants_start, __oxb_cycle_constants_end, PROT_READ);
        // A library's pages are moved into memory of the process's own too: its segments begin and
        // end on pages of the same file as its headers and its written data, which a folio can hold
        // together with them (see lockAsOwnMemory).
        for (const Segments& library : cycleLibraries())
            for (int i = 0; i < library.count; ++i)
                locked &= lockWhole(library.from[i], library.to[i], library.protection[i]);
        // The functions of other libraries it calls, their pages alone: libc's code is 1.3 MB, and
        // every process maps it. Moved into the process's own memory as the rest: a page of libc
        // locked in place shares its folio with pages no lock holds.
        for (const auto& [from, to] : calledLibraryPages())
            locked &= lockWhole(reinterpret_cast<const char*>(from), reinterpret_cast<const char*>(to), PROT_READ | PROT_EXEC);
    });
    return locked;
}

namespace {

// Whether the page at `at` is memory of the process's own already (a lock moved it there), not a
// file's, as /proc says of its mappings now.
bool movedAlready(const char* at)
{
    const std::vector<Mapping> maps = mappingsNow();
    const Mapping* m = mappingOf(maps, reinterpret_cast<uintptr_t>(at));
    return m && !m->file;
}

// The bytes of the heap's block that starts at `at`, in the mapping `in`; 0 where no block in use
// starts there (a pointer into one, into a block freed, or into data that is no block). Asked of the
// allocator only once the block's own words say it is one: the C library's allocator answers for a
// start of its blocks alone, and reads past a false one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" int __sanitizer_get_ownership(const volatile void* at);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* at);
size_t heapBlockAt(uintptr_t at, const Mapping&)
{
    const auto* block = reinterpret_cast<const void*>(at);
    return __sanitizer_get_ownership(block) ? __sanitizer_get_allocated_size(block) : 0;
}
#else
size_t heapBlockAt(uintptr_t at, const Mapping& in)
{
    // The C library's block: its size word just before it (its low three bits flags: 2 a block of a
    // mapping of its own), and the next block's size word, whose lowest bit says this one is in use.
    if (at % 16 != 0 || at < in.from + 16)
        return 0;
    const uintptr_t size = *reinterpret_cast<const uintptr_t*>(at - 8);
    const uintptr_t block = size & ~uintptr_t(7);
    if ((size & 2) != 0 || block < 32 || block > (64u << 10) || at - 16 + block + 16 > in.to)
        return 0;
    if ((*reinterpret_cast<const uintptr_t*>(at - 16 + block + 8) & 1) == 0)
        return 0;
    return ::malloc_usable_size(reinterpret_cast<void*>(at));
}
#endif

// A function's address an open device object holds: where it is (`offset` bytes into its object or
// table) and what it is.
struct HeldFunction {
    uintptr_t at = 0;
    uint32_t offset = 0;
};

// Whether the heap block at `at` (`bytes` long) is a plan of FFTW's that is ready to run, by FFTW's
// public layout (kernel/ifftw.h): every plan begins with its kind's table of operations in its
// library's read-only data (its solve, or none for a plan only its parent applies, then its waking,
// its printing and its end: four functions), then its counts of operations and its cost (five
// doubles, none negative), then how awake it is (a plan that can run is awake: 1 to 3, where a plan
// put to sleep to be ended is 0) and whether it may be pruned (0 or 1), then its apply function. Its
// table's library in `library`.
__attribute__((no_sanitize("address", "thread"))) bool readyPlan(uintptr_t at, size_t bytes, const std::vector<Mapping>& maps,
                                                                const auto& functionStart, LoadedCode& library)
{
    if (bytes < 64)
        return false;
    const uintptr_t first = *reinterpret_cast<const uintptr_t*>(at);
    const Mapping* m = mappingOf(maps, first);
    if (!m || !m->file || m->code || m->written || first % 8 != 0 || first + 32 > m->to)
        return false;
    const auto* table = reinterpret_cast<const uintptr_t*>(first);
    for (int i = 0; i < 4; ++i)
        if ((i > 0 || table[i] != 0) && !functionStart(table[i]))
            return false;
    for (int i = 0; i < 5; ++i) {
        double count = 0;
        std::memcpy(&count, reinterpret_cast<const void*>(at + 8 + 8 * i), sizeof count);
        if (!(count >= 0 && count < 1e300))
            return false;
    }
    const int32_t awake = readInt32(at + 48), prunable = readInt32(at + 52);
    return awake >= 1 && awake <= 3 && (prunable == 0 || prunable == 1) && codeHolding(table[1], library);
}

// Of the functions `held` (each in the object or table `holders` says), those of the libraries in
// `libraries` that a plan of `plans` holds, or its table, and every other library's.
__attribute__((no_sanitize("address", "thread"))) std::vector<HeldFunction>
heldByPlans(const std::vector<HeldFunction>& held, const std::vector<uintptr_t>& holders, const std::vector<uintptr_t>& plans,
            const Functions& libraries)
{
    std::vector<uintptr_t> planned = plans;
    for (const uintptr_t plan : plans)
        planned.push_back(*reinterpret_cast<const uintptr_t*>(plan));
    std::vector<HeldFunction> kept;
    for (size_t i = 0; i < held.size(); ++i) {
        const auto in = [at = held[i].at](const auto& l) { return at >= l.first && at < l.second; };
        const bool ofPlans = std::any_of(libraries.begin(), libraries.end(), in);
        if (!ofPlans || std::find(planned.begin(), planned.end(), holders[i]) != planned.end())
            kept.push_back(held[i]);
    }
    return kept;
}

// The functions an open device object holds the addresses of, where the library it belongs to keeps
// what it chose as it opened: ALSA's pcm points to its tables of operations (a read-only table in
// the library, or a loaded module's) and to the pcm it sends to in turn (a plug's slave), each a
// block of the heap. Read without knowing their layout: every word of the object that is the start
// of a function in a library (by its unwinding table) is one; a word that points to a block of the
// heap is an object read so in turn, one to a library's data a table, read while its words are
// functions' starts (or empty) and until its first function comes again. The library's written data
// counts too: a table of functions that is not const sits there (libsamplerate's converters' tables,
// which a resampling plug's cycle calls through: unread, 11 of 100 cycles met its sinc's code taken
// back). Tables of one kind lie
// side by side, each starting with the same function or with none (FFTW's plans' tables, four words
// each, every one starting with its kind's solve or with none: read as one, a plan's table named the
// next tables' wake-up and destruction functions at the offsets its apply functions call their
// codelets through). A word that points into a block of the heap, not to its start, is a table the
// object keeps inside itself, read so too, but to its first word that is neither: such a table is
// its own object's, one of a kind, and a table of methods of PipeWire's begins with its version (0)
// and leaves methods out (none). PipeWire's stream builds its node's methods so, inside itself, with
// its processing of its output or its input for the node's process: its client's data loop, the
// thread that carries a pipewire pcm's audio in the process, calls that through the table every
// cycle of the server's graph (unread, 58 to 147 faults in 100 cycles under pressure). Bounded:
// eight objects deep, 256 objects, 4 kB each, tables of 64 words. The objects an object holding a
// function points to are read first (a plan's children, each holding its apply function, a plug's
// slave), the others in the order they are found: a
// plug-in's instance also points to what its host gave it (the URIs' map, whose thousands of
// nodes hold no function), which would otherwise take the bound before its plans are reached. In a
// library whose plans are found (FFTW's, readyPlan), a function of it counts only where a plan that is
// ready to run holds it, or that plan's table: what its planner made plans with (its solvers, each
// holding its codelet as its plans do), the plans it tried and ended, and blocks the heap hands out
// again with their words, hold its functions as well, and no cycle runs those. Read, they held 18
// pages of FFTW's code that an FFT plug-in's runs never touch, beside the 21 they do.
// With `constants`, the places in a library's read-only data (not written) the objects point to where
// no function is: what the cycle reads through them (a converter's coefficients), see
// constantsPointedTo; a pointer of any alignment (floats, strings), read no further.
__attribute__((no_sanitize("address", "thread"))) std::vector<HeldFunction> functionsHeldBy(const void* object,
                                                                                          std::vector<uintptr_t>* constants = nullptr)
{
    constexpr int deepest = 8;
    constexpr size_t mostObjects = 256, mostBytes = 4096, mostTableWords = 64;
    const std::vector<Mapping> maps = mappingsNow();
    std::vector<HeldFunction> held;
    std::vector<uintptr_t> holders, plans; // the object or table each of `held` is in; the plans found
    Functions planLibraries;
    std::vector<uintptr_t> seen;
    std::vector<std::pair<uintptr_t, int>> near, others{{reinterpret_cast<uintptr_t>(object), 0}};
    size_t nextOther = 0;
    LoadedCode code;
    const auto functionStart = [&](uintptr_t word) {
        const Mapping* m = mappingOf(maps, word);
        return m && m->code && codeHolding(word, code) && !code.program && code.isStart(word);
    };
    while ((!near.empty() || nextOther < others.size()) && seen.size() < mostObjects) {
        const auto [at, depth] = !near.empty() ? near.back() : others[nextOther];
        if (!near.empty())
            near.pop_back();
        else
            ++nextOther;
        if (std::find(seen.begin(), seen.end(), at) != seen.end())
            continue;
        seen.push_back(at);
        const Mapping* m = mappingOf(maps, at);
        if (!m)
            continue;
        const bool inBlock = m->heap && heapBlockAt(at, *m) == 0;
        if ((m->file && !m->code) || inBlock) {
            const size_t heldBefore = held.size();
            for (size_t i = 0; i < mostTableWords && at + 8 * (i + 1) <= m->to; ++i) {
                const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at + 8 * i);
                if ((word != 0 && !functionStart(word)) || (!inBlock && i > 0 && word == *reinterpret_cast<const uintptr_t*>(at)))
                    break;
                if (word != 0) {
                    held.push_back({word, uint32_t(8 * i)});
                    holders.push_back(at);
                }
            }
            // No function in it: constants the object reads through the pointer.
            if (constants && held.size() == heldBefore && !m->written)
                constants->push_back(at);
            continue;
        }
        const size_t bytes = std::min(heapBlockAt(at, *m), mostBytes);
        if (LoadedCode library; readyPlan(at, bytes, maps, functionStart, library)) {
            plans.push_back(at);
            const std::pair span{library.from, library.to};
            if (std::find(planLibraries.begin(), planLibraries.end(), span) == planLibraries.end())
                planLibraries.push_back(span);
        }
        const size_t heldBefore = held.size();
        std::vector<std::pair<uintptr_t, int>> pointed;
        for (size_t i = 0; i + 8 <= bytes; i += 8) {
            const uintptr_t word = *reinterpret_cast<const uintptr_t*>(at + i);
            const Mapping* points = mappingOf(maps, word);
            if (!points || !points->readable)
                continue;
            if (points->code) {
                if (functionStart(word)) {
                    held.push_back({word, uint32_t(i)});
                    holders.push_back(at);
                }
            } else if (constants && word % 8 != 0 && points->file && !points->written) {
                // Constants no table of functions starts at: a float's, a string's.
                constants->push_back(word);
            } else if (depth < deepest && word % 8 == 0 && (points->heap || points->file)) {
                pointed.emplace_back(word, depth + 1);
            }
        }
        // A table (read-only data) is read at once, where a function may be held through it.
        for (const auto& next : pointed) {
            const Mapping* points = mappingOf(maps, next.first);
            (held.size() > heldBefore || !points->heap ? near : others).push_back(next);
        }
    }
    return plans.empty() ? held : heldByPlans(held, holders, plans, planLibraries);
}

// The offsets at which the code [from, to) reads a function's address to call it, from a table or
// an object whose address is in a register: a call or jump through `offset(%reg)`, or a load of
// `offset(%reg)` into the register that a call or jump through a register uses a few instructions on
// (after a check that it is set: `if (pcm->fast_ops->writei) return pcm->fast_ops->writei(…)`). A
// byte pattern that is no instruction adds an offset at most.
void pointerCallOffsets(uintptr_t from, uintptr_t to, std::vector<uint32_t>& offsets)
{
    const auto* b = reinterpret_cast<const unsigned char*>(from);
    const size_t length = to - from;
    const auto add = [&offsets](int64_t offset) {
        if (offset >= 0 && offset < 4096 && offset % 8 == 0 &&
            std::find(offsets.begin(), offsets.end(), uint32_t(offset)) == offsets.end())
            offsets.push_back(uint32_t(offset));
    };
    // The offset a memory operand at `at` (its ModRM byte; `extended`: its base register is r8-r15)
    // names, -1 for none with a base register, and for the stack's (a function's address the code
    // put aside there: FFTW's apply functions keep their child plan's apply so, read from it at 56,
    // and the slot's 8 named the plans' wake-up functions).
    const auto offsetAt = [&](size_t at, bool extended) -> int64_t {
        const unsigned mod = b[at] >> 6, rm = b[at] & 7;
        const size_t disp = at + 1 + (rm == 4 ? 1 : 0);
        if (rm == 4 && !extended && at + 1 < length && (b[at + 1] & 7) == 4)
            return -1;
        if (mod == 0)
            return rm == 5 ? -1 : 0; // (%rip + disp) is the program's table, read elsewhere
        if (mod == 1 && disp < length)
            return int8_t(b[disp]);
        if (mod == 2 && disp + 4 <= length)
            return readInt32(from + disp);
        return -1;
    };
    for (size_t i = 0; i + 2 < length; ++i) {
        if (b[i] != 0xff)
            continue;
        const unsigned modrm = b[i + 1], reg = (modrm >> 3) & 7;
        if (reg != 2 && reg != 4)
            continue; // not a call (/2) or a jump (/4)
        if ((modrm >> 6) != 3) {
            add(offsetAt(i + 1, i > 0 && (b[i - 1] & 0xf1) == 0x41));
            continue;
        }
        // Through a register: the load into it, up to 64 bytes back (mov offset(%base), %reg), the
        // nearest first. ALSA's write loads its pcm's operation, checks it is set, puts its own
        // arguments in place and its saved registers back before it jumps: 33 bytes.
        const unsigned target = (modrm & 7) | (i > 0 && (b[i - 1] & 0xf1) == 0x41 ? 8 : 0);
        for (size_t back = 3; back <= 64 && back <= i; ++back) {
            const size_t at = i - back;
            const unsigned rex = b[at];
            if ((rex & 0xf8) != 0x48 || b[at + 1] != 0x8b)
                continue;
            const unsigned loaded = ((b[at + 2] >> 3) & 7) | ((rex & 4) ? 8 : 0);
            if (loaded == target && (b[at + 2] >> 6) != 3) {
                add(offsetAt(at + 2, (rex & 1) != 0));
                break;
            }
        }
    }
}

// Of the functions `held`, those whose address some loaded object's code or data takes: a word of
// an object's data that holds it, relocated or written (a table of operations, another library's
// slot for it, a pointer kept where it was looked up), or a lea of its own library's code naming it
// (a callback it hands on, a table it fills). Only such a function can be called through a pointer
// a cycle reads. One found by its name alone is in none (a module's open function, which ALSA looks
// up with dlsym and keeps in the pcm beside its operations, for its close): held, it matched the
// offsets where other objects' code calls its own functions, and led into the client's connection,
// its configuration and its bus (a third of a sound server's pcm's keep). Sorted.
__attribute__((no_sanitize("address", "thread"))) std::vector<uintptr_t> addressesTaken(const std::vector<HeldFunction>& held)
{
    std::vector<uintptr_t> wanted;
    for (const HeldFunction& f : held)
        wanted.push_back(f.at);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<uintptr_t> taken;
    if (wanted.empty())
        return taken;
    const auto take = [&](uintptr_t word) {
        if (word < wanted.front() || word > wanted.back() || !std::binary_search(wanted.begin(), wanted.end(), word))
            return;
        if (std::find(taken.begin(), taken.end(), word) == taken.end())
            taken.push_back(word);
    };
    struct Look {
        const decltype(take)* taking;
    } look{&take};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const auto& take = *static_cast<Look*>(data)->taking;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type != PT_LOAD || !(h.p_flags & PF_W))
                    continue;
                const uintptr_t from = (info->dlpi_addr + h.p_vaddr + 7) / 8 * 8, to = info->dlpi_addr + h.p_vaddr + h.p_memsz;
                for (uintptr_t at = from; at + 8 <= to; at += 8)
                    take(*reinterpret_cast<const uintptr_t*>(at));
            }
            return 0;
        },
        &look);
    std::vector<std::pair<uintptr_t, uintptr_t>> scanned;
    for (const uintptr_t at : wanted) {
        LoadedCode code;
        if (!codeHolding(at, code) || std::find(scanned.begin(), scanned.end(), std::pair{code.from, code.to}) != scanned.end())
            continue;
        scanned.emplace_back(code.from, code.to);
        const auto* b = reinterpret_cast<const unsigned char*>(code.from);
        for (uintptr_t i = 0; code.from + i + 7 <= code.to; ++i)
            if ((b[i] & 0xfb) == 0x48 && b[i + 1] == 0x8d && (b[i + 2] & 0xc7) == 0x05)
                take(code.from + i + 7 + uintptr_t(intptr_t(readInt32(code.from + i + 3))));
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

// The functions of libraries an open object's cycle reaches through the functions it holds (`held`,
// as functionsHeldBy finds them): those at the offsets where the code already kept (`kept`) reads the
// functions it calls by pointer, to what those functions call so in turn, until no more join. A
// device's: from the cycle's own calls into the device's library (its reads and writes read their
// operation from the pcm's table so), a plug's write calling its slave's; a plug-in's: from what its
// run() calls out (FFTW's execute calls its plan's apply from the plan's table, which calls its child
// plans' and its codelets so). A table's other functions (a pcm's opening, its configuration, its
// printing; a plan's destruction) are not a cycle's. `libraries` gets the code of the libraries the
// object's functions are in (but `whole`'s, a plug-in's own, locked whole).
Functions heldCode(const std::vector<HeldFunction>& held, const Functions& kept, const LoadedCode* whole, Functions& libraries)
{
    for (const HeldFunction& f : held) {
        LoadedCode code;
        if (codeHolding(f.at, code) && !(whole && code.from == whole->from) &&
            std::find(libraries.begin(), libraries.end(), std::pair{code.from, code.to}) == libraries.end())
            libraries.emplace_back(code.from, code.to);
    }
    const auto inLibraries = [&libraries](uintptr_t at) {
        return std::any_of(libraries.begin(), libraries.end(), [at](const auto& l) { return at >= l.first && at < l.second; });
    };
    std::vector<uint32_t> offsets;
    for (const auto& [from, to] : kept)
        if (inLibraries(from))
            pointerCallOffsets(from, to, offsets);
    Functions functions;
    std::vector<uintptr_t> rooted;
    const std::vector<uintptr_t> taken = addressesTaken(held);
    for (size_t scanned = 0;;) {
        std::vector<uintptr_t> roots;
        for (const HeldFunction& f : held)
            if (inLibraries(f.at) && std::find(offsets.begin(), offsets.end(), f.offset) != offsets.end() &&
                std::binary_search(taken.begin(), taken.end(), f.at) &&
                std::find(rooted.begin(), rooted.end(), f.at) == rooted.end()) {
                roots.push_back(f.at);
                rooted.push_back(f.at);
            }
        if (roots.empty())
            return functions;
        libraryCodeFrom(std::move(roots), whole, functions);
        for (; scanned < functions.size(); ++scanned)
            if (inLibraries(functions[scanned].first))
                pointerCallOffsets(functions[scanned].first, functions[scanned].second, offsets);
    }
}

// Whether the loaded object whose code is `code` was loaded at run time (dlopen), not as a library
// another object needs: no loaded object lists its name (its DT_SONAME, or its file's name) among
// the libraries it needs (DT_NEEDED). A client library's plug-ins are loaded so: an ALSA pcm's module,
// the converter a sound server's client runs for its stream (PipeWire's audioconvert, chosen by
// the stream's format as it connects, its conversion functions set in its node as the format is,
// through pointers no walk of the open pcm reads).
bool loadedAtRunTime(const LoadedCode& code)
{
    struct Look {
        uintptr_t at;
        std::string name;
        std::vector<std::string> needed;
    } look{code.from, {}, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            const ElfW(Dyn)* dynamic = nullptr;
            bool holds = false;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const uintptr_t from = info->dlpi_addr + h.p_vaddr;
                dynamic = h.p_type == PT_DYNAMIC ? reinterpret_cast<const ElfW(Dyn)*>(from) : dynamic;
                holds = holds || (h.p_type == PT_LOAD && l->at >= from && l->at < from + h.p_memsz);
            }
            if (!dynamic)
                return 0;
            // The loader relocated the table's addresses in place where it could write them.
            uintptr_t strings = 0;
            for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_STRTAB)
                    strings = d->d_un.d_ptr >= info->dlpi_addr ? d->d_un.d_ptr : info->dlpi_addr + d->d_un.d_ptr;
            if (!strings)
                return 0;
            for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
                const char* name = reinterpret_cast<const char*>(strings + d->d_un.d_val);
                if (d->d_tag == DT_NEEDED)
                    l->needed.emplace_back(name);
                else if (d->d_tag == DT_SONAME && holds)
                    l->name = name;
            }
            if (holds && l->name.empty() && info->dlpi_name && info->dlpi_name[0] != '\0') {
                const char* slash = std::strrchr(info->dlpi_name, '/');
                l->name = slash ? slash + 1 : info->dlpi_name;
            }
            return 0;
        },
        &look);
    return !look.name.empty() && std::find(look.needed.begin(), look.needed.end(), look.name) == look.needed.end();
}

// The libraries of `libraries` (the code of those an open object's functions are in) that were
// loaded at run time, locked whole as a plug-in's library is: what of them a cycle runs may be chosen
// after the keep (a stream's converter, set as its format is), and such a library is a plug-in's
// size. What its functions the walk reached call out of it is kept with them already. As
// lockFilePages: `taken` gets the bytes newly locked; `whole` the code of the libraries so locked.
int32_t lockLoadedAtRunTime(const Functions& libraries, size_t& taken, Functions& whole)
{
    int32_t locked = 1;
    for (const auto& [from, to] : libraries) {
        LoadedCode code;
        if (!codeHolding(from, code) || code.program || !loadedAtRunTime(code))
            continue;
        whole.emplace_back(code.from, code.to);
        const Segments library = libraryHolding(reinterpret_cast<const void*>(from));
        for (int i = 0; i < library.count; ++i) {
            const Functions segment{{reinterpret_cast<uintptr_t>(library.from[i]), reinterpret_cast<uintptr_t>(library.to[i])}};
            locked &= lockFilePages(pagesOf(segment), taken, library.protection[i]);
        }
    }
    return locked;
}

} // namespace

size_t te_functions_held_by(const void* object, const void** functions, uint32_t* offsets, size_t capacity)
{
    const std::vector<HeldFunction> held = object ? functionsHeldBy(object) : std::vector<HeldFunction>{};
    for (size_t i = 0; i < held.size() && i < capacity; ++i) {
        functions[i] = reinterpret_cast<const void*>(held[i].at);
        offsets[i] = held[i].offset;
    }
    return held.size();
}

int32_t te_keep_library_resident(const void* const* entries, size_t count, const void* const* held, const uint32_t* offsets,
                                 size_t heldCount, size_t* bytes)
{
    const std::lock_guard hold(keeping());
    const Segments library = libraryHolding(count > 0 ? entries[0] : nullptr);
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    size_t segments = 0;
    for (int i = 0; i < library.count; ++i)
        segments += (reinterpret_cast<uintptr_t>(library.to[i]) + page - 1) / page * page -
                    reinterpret_cast<uintptr_t>(library.from[i]) / page * page;
    size_t taken = segments;
    int32_t locked = library.count > 0;
    for (int i = 0; i < library.count; ++i)
        if (library.protection[i] == 0 || !movedAlready(library.from[i]))
            locked &= lockWhole(library.from[i], library.to[i], library.protection[i]);
    // What its functions call in other libraries, as the cycle's calls into them are kept: the C
    // library's copies, its clock; the math library is whole already. And what those reach through
    // the functions its instance holds (FFTW's plans: their apply functions and codelets), with the
    // constants those read in their library (a codelet's factors).
    LoadedCode own;
    if (locked && codeHolding(reinterpret_cast<uintptr_t>(entries[0]), own) && !own.program) {
        std::vector<uintptr_t> roots;
        for (size_t i = 0; i < count; ++i)
            if (entries[i])
                roots.push_back(reinterpret_cast<uintptr_t>(entries[i]));
        Functions functions;
        libraryCodeFrom(std::move(roots), &own, functions);
        std::vector<HeldFunction> instance;
        for (size_t i = 0; i < heldCount; ++i)
            instance.push_back({reinterpret_cast<uintptr_t>(held[i]), offsets[i]});
        Functions libraries;
        const Functions reached = heldCode(instance, functions, &own, libraries);
        functions.insert(functions.end(), reached.begin(), reached.end());
        locked &= lockFunctions(functions, libraries, taken);
    }
    if (library.count > 0)
        countPlugIn(entries[0], reinterpret_cast<uintptr_t>(library.from[0]), segments, taken);
    if (bytes)
        *bytes = taken;
    return locked;
}

int32_t te_keep_device_resident(const void* object, size_t* bytes)
{
    const std::lock_guard hold(keeping());
    Functions libraries;
    std::vector<uintptr_t> constants;
    const Functions functions = heldCode(functionsHeldBy(object, &constants), calledLibraryFunctions(), nullptr, libraries);
    size_t taken = 0;
    Functions whole;
    int32_t locked = lockLoadedAtRunTime(libraries, taken, whole);
    // What of the functions lies in a library locked whole is locked with it, and counted once.
    Functions rest;
    for (const auto& run : functions)
        if (std::none_of(whole.begin(), whole.end(), [&run](const auto& w) { return run.first >= w.first && run.second <= w.second; }))
            rest.push_back(run);
    locked &= lockFunctions(rest, libraries, taken) & lockFilePages(pagesOf(constantsPointedTo(constants)), taken, PROT_READ);
    deviceBytes.fetch_add(taken);
    if (bytes)
        *bytes = taken;
    return locked;
}

size_t te_cycle_resident_bytes(void)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto span = [page](const char* from, const char* to) {
        return (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page - reinterpret_cast<uintptr_t>(from) / page * page;
    };
    size_t bytes = size_t(span(__oxb_cycle_code_start, __oxb_cycle_code_end) +
                          span(__oxb_cycle_constants_start, __oxb_cycle_constants_end));
    for (const Segments& library : cycleLibraries())
        for (int i = 0; i < library.count; ++i)
            bytes += size_t(span(library.from[i], library.to[i]));
    for (const auto& [from, to] : calledLibraryPages())
        bytes += size_t(to - from);
    return bytes + deviceBytes.load() + plugInBytes.load();
}
