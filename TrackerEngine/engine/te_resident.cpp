// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_resident.h"

#include "TrackerEngine/engine/te_cycle_memory.h"
#include "TrackerEngine/engine/te_cycle_spans.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace te_resident {

std::vector<Span> keptSegments(uintptr_t base, const ElfW(Phdr)* headers, size_t count, uintptr_t page)
{
    std::vector<Span> kept;
    for (size_t i = 0; i < count; ++i) {
        const ElfW(Phdr)& h = headers[i];
        if (!(h.p_type == PT_LOAD && !(h.p_flags & PF_W)) && h.p_type != PT_GNU_RELRO)
            continue;
        // A segment is kept to its mapping's ends, rounded out; the table to where the loader's
        // protection of it ends, rounded down, beside data the object writes.
        const uintptr_t from = (base + h.p_vaddr) / page * page;
        const uintptr_t end = base + h.p_vaddr + h.p_memsz;
        const uintptr_t to = h.p_type == PT_GNU_RELRO ? end / page * page : (end + page - 1) / page * page;
        if (to > from)
            kept.push_back({from, to});
    }
    return kept;
}

Way wayUnder(rlim_t limit, size_t mapped)
{
    return limit == RLIM_INFINITY || mapped <= limit ? Way::lockAll : Way::keep;
}

size_t Object::bytes() const
{
    size_t sum = 0;
    for (const Span& s : kept)
        sum += s.bytes();
    return sum;
}

bool Object::holds(uintptr_t at) const
{
    return std::any_of(kept.begin(), kept.end(), [at](const Span& s) { return at >= s.from && at < s.to; });
}

namespace {

// Where a dynamic entry points: the loader relocated the table's addresses in place where it could
// write them (not the kernel's vDSO's).
uintptr_t dynamicAddress(uintptr_t base, const ElfW(Dyn)& d) { return d.d_un.d_ptr >= base ? d.d_un.d_ptr : base + d.d_un.d_ptr; }

// The number of an object's dynamic symbols, from its hash table (the classic one holds it; GNU's
// holds the last symbol's index at the end of its longest chain).
size_t symbolCount(const uint32_t* hash, const uint32_t* gnuHash)
{
    if (hash)
        return hash[1];
    if (!gnuHash)
        return 0;
    const uint32_t buckets = gnuHash[0], offset = gnuHash[1], words = gnuHash[2];
    const auto* bucket = reinterpret_cast<const uint32_t*>(reinterpret_cast<const ElfW(Addr)*>(gnuHash + 4) + words);
    const uint32_t* chain = bucket + buckets;
    uint32_t last = 0;
    for (uint32_t b = 0; b < buckets; ++b)
        last = std::max(last, bucket[b]);
    if (last < offset)
        return offset;
    while (!(chain[last - offset] & 1))
        ++last;
    return size_t(last) + 1;
}

// The functions an object loaded at `base` exports, from its dynamic section: defined, global (not
// weak: a C++ object's inline functions and templates, which many objects define alike, are no
// entry of it).
std::vector<std::string> exportedFunctions(uintptr_t base, const ElfW(Dyn)* dynamic)
{
    uintptr_t strings = 0, symbols = 0;
    const uint32_t *hash = nullptr, *gnuHash = nullptr;
    for (const ElfW(Dyn)* d = dynamic; d && d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB)
            strings = dynamicAddress(base, *d);
        else if (d->d_tag == DT_SYMTAB)
            symbols = dynamicAddress(base, *d);
        else if (d->d_tag == DT_HASH)
            hash = reinterpret_cast<const uint32_t*>(dynamicAddress(base, *d));
        else if (d->d_tag == DT_GNU_HASH)
            gnuHash = reinterpret_cast<const uint32_t*>(dynamicAddress(base, *d));
    }
    std::vector<std::string> entries;
    if (!strings || !symbols)
        return entries;
    const auto* table = reinterpret_cast<const ElfW(Sym)*>(symbols);
    for (size_t i = 0, count = symbolCount(hash, gnuHash); i < count; ++i) {
        const ElfW(Sym)& sym = table[i];
        const unsigned type = ELF64_ST_TYPE(sym.st_info);
        if (sym.st_shndx != SHN_UNDEF && sym.st_value != 0 && ELF64_ST_BIND(sym.st_info) == STB_GLOBAL &&
            (type == STT_FUNC || type == STT_GNU_IFUNC))
            entries.emplace_back(reinterpret_cast<const char*>(strings + sym.st_name));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool neededByAny(const std::vector<Object>& loaded, const Object& o)
{
    return std::any_of(loaded.begin(), loaded.end(), [&o](const Object& by) {
        return std::find(by.needed.begin(), by.needed.end(), o.soname) != by.needed.end();
    });
}

} // namespace

std::vector<Object> loadedObjects()
{
    struct Listing {
        std::vector<Object> objects;
    } listing;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* into = static_cast<Listing*>(data);
            Object o;
            o.file = info->dlpi_name ? info->dlpi_name : "";
            // The loader lists the program first.
            o.program = into->objects.empty();
            o.base = info->dlpi_addr;
            o.kept = keptSegments(info->dlpi_addr, info->dlpi_phdr, info->dlpi_phnum, uintptr_t(::sysconf(_SC_PAGESIZE)));
            const ElfW(Dyn)* dynamic = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
                    dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            uintptr_t strings = 0;
            for (const ElfW(Dyn)* d = dynamic; d && d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_STRTAB)
                    strings = dynamicAddress(info->dlpi_addr, *d);
            for (const ElfW(Dyn)* d = dynamic; strings && d->d_tag != DT_NULL; ++d) {
                const char* name = reinterpret_cast<const char*>(strings + d->d_un.d_val);
                if (d->d_tag == DT_NEEDED)
                    o.needed.emplace_back(name);
                else if (d->d_tag == DT_SONAME)
                    o.soname = name;
            }
            if (o.soname.empty())
                o.soname = o.file.substr(o.file.rfind('/') + 1);
            into->objects.push_back(std::move(o));
            return 0;
        },
        &listing);
    // The entries of the objects loaded at run time alone: a few plug-ins and modules, where the
    // libraries' tables (Qt's) hold tens of thousands of symbols. Read in a second walk of the
    // loader's list, whose lock keeps each object mapped while it is read: another thread's dlclose
    // between the walks (ALSA closing a module it looked at) unmapped a table read after the first
    // one, and the read faulted. An object gone meanwhile is left without entries.
    struct Reading {
        std::vector<Object>* objects;
        std::vector<bool> wanted;
    } reading{&listing.objects, std::vector<bool>(listing.objects.size())};
    for (size_t i = 0; i < listing.objects.size(); ++i) {
        const Object& o = listing.objects[i];
        reading.wanted[i] = !o.program && o.file.rfind('/', 0) == 0 && !neededByAny(listing.objects, o);
    }
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* into = static_cast<Reading*>(data);
            for (size_t i = 0; i < into->objects->size(); ++i) {
                Object& o = (*into->objects)[i];
                if (!into->wanted[i] || o.base != info->dlpi_addr || !info->dlpi_name || o.file != info->dlpi_name)
                    continue;
                for (int h = 0; h < info->dlpi_phnum; ++h)
                    if (info->dlpi_phdr[h].p_type == PT_DYNAMIC)
                        o.entries = exportedFunctions(
                            o.base, reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[h].p_vaddr));
                into->wanted[i] = false;
            }
            return 0;
        },
        &reading);
    return std::move(listing.objects);
}

std::vector<const Object*> withNeeded(const std::vector<Object>& loaded, const std::vector<const Object*>& roots, int levels,
                                     const std::function<bool(const Object&)>& leaveOut)
{
    // Level by level, so that an object two roads reach (a diamond) counts at its nearest level and
    // its own needs are followed from there.
    std::vector<const Object*> found;
    std::vector<const Object*> level;
    const auto meet = [&found, &level](const Object* o) {
        if (o && std::find(found.begin(), found.end(), o) == found.end()) {
            found.push_back(o);
            level.push_back(o);
        }
    };
    for (const Object* root : roots)
        meet(root);
    for (int deep = 0; !level.empty() && (levels < 0 || deep < levels); ++deep) {
        const std::vector<const Object*> these = std::exchange(level, {});
        for (const Object* o : these)
            for (const std::string& name : o->needed) {
                // The first loaded by that name, as the loader binds to it.
                const auto by = std::find_if(loaded.begin(), loaded.end(), [&name](const Object& l) {
                    return !l.program && (l.soname == name || l.file.substr(l.file.rfind('/') + 1) == name);
                });
                if (by != loaded.end() && !(leaveOut && leaveOut(*by)))
                    meet(&*by);
            }
    }
    return found;
}

std::vector<const Object*> loadedAtRunTime(const std::vector<Object>& loaded, const std::vector<std::string>& files)
{
    std::vector<const Object*> found;
    for (const Object& o : loaded) {
        if (o.program || std::find(files.begin(), files.end(), o.file) == files.end())
            continue;
        if (!neededByAny(loaded, o))
            found.push_back(&o);
    }
    return found;
}

std::vector<const Object*> ownPlugIns(const std::vector<Object>& loaded, const std::vector<const Object*>& plugIns,
                                      const Object* client, const std::vector<const Object*>& allowed)
{
    const std::vector<const Object*> atStart = loaded.empty() ? std::vector<const Object*>{} : withNeeded(loaded, {&loaded.front()}, -1);
    const auto among = [](const std::vector<const Object*>& objects, const Object* o) {
        return std::find(objects.begin(), objects.end(), o) != objects.end();
    };
    // What the client's own plug-ins link is the client's too, whoever loaded it first: PipeWire's
    // pcm module links libpipewire, which the program holds from its start where its libjack is
    // PipeWire's, and PipeWire's modules, loaded by that libpipewire, link it too. So the list grows
    // with each plug-in found to be the client's, until none is added.
    std::vector<const Object*> may = allowed;
    std::vector<const Object*> own;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Object* p : plugIns) {
            if (!p || among(own, p))
                continue;
            const std::vector<const Object*> links = withNeeded(loaded, {p}, 1);
            const bool clients = (client && among(links, client) && p != client) ||
                                 std::all_of(links.begin(), links.end(), [&](const Object* o) {
                                     return o == p || !among(atStart, o) || among(may, o);
                                 });
            if (!clients)
                continue;
            own.push_back(p);
            for (const Object* o : links)
                if (!among(may, o))
                    may.push_back(o);
            grew = true;
        }
    }
    std::vector<const Object*> inOrder;
    for (const Object* p : plugIns)
        if (among(own, p) && !among(inOrder, p))
            inOrder.push_back(p);
    return inOrder;
}

std::vector<const Object*> plugInsOfTheirKind(const std::vector<Object>& loaded, const std::vector<const Object*>& own)
{
    std::vector<std::string> theirs;
    for (const Object* o : own)
        theirs.insert(theirs.end(), o->entries.begin(), o->entries.end());
    std::sort(theirs.begin(), theirs.end());
    theirs.erase(std::unique(theirs.begin(), theirs.end()), theirs.end());
    std::vector<const Object*> found;
    for (const Object& o : loaded) {
        // An object exporting no function of its own is nobody's plug-in by its entries.
        if (o.program || o.entries.empty() || std::find(own.begin(), own.end(), &o) != own.end() || neededByAny(loaded, o))
            continue;
        if (std::includes(theirs.begin(), theirs.end(), o.entries.begin(), o.entries.end()))
            found.push_back(&o);
    }
    return found;
}

} // namespace te_resident

namespace {

using namespace te_resident;

// What is kept: each object by where it is loaded and its file, with the bytes it took, so that the
// limit's room counts each once; whether the cycle's keep ran. The account is no proof of a lock: a
// library unloaded (its munmap takes its locks) and loaded again where it was has the same place and
// file, and every keep locks its objects again (keepObjects).
// Each is kept for the cycle, the running device or a plug-in, or for several of them.
enum Keeper : unsigned { forTheCycle = 1, forTheDevice = 2, forAPlugIn = 4 };
struct Kept {
    uintptr_t base;
    std::string file;
    size_t bytes;
    unsigned keepers;
};
struct Keeping {
    std::mutex lock;
    std::vector<Kept> objects;
    bool decided = false;
    bool all = false; // all the process mapped was locked at once (Way::lockAll)
    int32_t cycleLocked = 0;
};
Keeping& keeping()
{
    // Never destroyed: a plug-in's keeper thread may still run as the process ends.
    static auto* shared = new Keeping();
    return *shared;
}

// The bytes the process maps (VmSize), what mlockall must find room for under the limit.
size_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return size_t(std::stoull(line.substr(7))) * 1024;
    return SIZE_MAX;
}

Way chosenWay()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    return wayUnder(limit.rlim_cur, mappedBytes());
}

// Locks a span where it is mapped, reading in now what is not in memory yet (code no cycle has run
// so far, a send turned on later, would otherwise first come from the disk inside the cycle that
// needs it). Where the limit refuses, the record rings give up what locks they can for it first,
// then the tracks' rings and the engine's state (te_cycle_memory_yield): code before anonymous
// memory, which only swap can take. False when still refused; the disk is asked for the pages ahead
// all the same.
bool lockSpan(const Span& s)
{
    void* const at = reinterpret_cast<void*>(s.from);
    if (::mlock(at, s.bytes()) == 0 || (te_record_banks_yield(s.bytes()) && ::mlock(at, s.bytes()) == 0) ||
        (te_cycle_memory_yield(s.bytes()) && ::mlock(at, s.bytes()) == 0))
        return true;
    ::madvise(at, s.bytes(), MADV_WILLNEED);
    return false;
}

// The objects no longer loaded where they were kept leave the account: their pages went with them.
void forgetUnloaded(Keeping& k, const std::vector<Object>& loaded)
{
    std::erase_if(k.objects, [&loaded](const Kept& kept) {
        return std::none_of(loaded.begin(), loaded.end(), [&kept](const Object& o) { return o.base == kept.base && o.file == kept.file; });
    });
}

// Locks each of `objects` whole, those kept already too: the loader may have unloaded one and loaded
// it again at its old place since its last keep (a device's modules at every start, a plug-in's
// library with its last instance gone), its locks gone with its old mapping; a lock of pages locked
// already takes no more of the limit. False when the limit refused some. `taken` grows by the bytes of
// those newly kept, refused or not: the room the limit must leave for them; `refused`, where given,
// by the bytes of each object the limit refused some of.
bool keepObjects(Keeping& k, const std::vector<const Object*>& objects, size_t& taken, Keeper keeper, size_t* refused = nullptr)
{
    bool locked = true;
    for (const Object* o : objects) {
        bool whole = true;
        for (const Span& s : o->kept)
            whole = lockSpan(s) && whole;
        if (!whole && refused)
            *refused += o->bytes();
        locked = whole && locked;
        const auto same = [o](const Kept& kept) { return kept.base == o->base && kept.file == o->file; };
        if (const auto kept = std::find_if(k.objects.begin(), k.objects.end(), same); kept != k.objects.end()) {
            kept->keepers |= keeper;
        } else {
            k.objects.push_back({o->base, o->file, o->bytes(), keeper});
            taken += o->bytes();
        }
    }
    return locked;
}

// Whether an object is one of what draws, by what it is (its name, DT_SONAME, as every distribution
// ships it): a window system's client (X's, Wayland's, and another API's backend for one: VA-API's
// for X, X's for xcb), a graphics API (GL, EGL, Vulkan, VDPAU's video presented on X, GBM), a drawing
// or text-drawing library (cairo, pixman, pango, HarfBuzz, FreeType, fontconfig, librsvg,
// gdk-pixbuf) or a widget toolkit (GTK, GDK, ATK, Qt's GUI modules, FLTK and NTK, wxWidgets, SDL,
// GLFW, suil). Not a library that merely links one: a resampler, a codec or a synth whose run the
// cycle calls links a display backend for a use of its own (libavutil links VA-API's X backend
// and libX11 for hardware frames, libpulse's common library X's for the server's address on the
// display), and its code is entered all the same.
bool draws(const Object& o)
{
    const std::string name = o.soname.substr(0, o.soname.find(".so"));
    const auto starts = [&name](std::initializer_list<const char*> stems) {
        return std::any_of(stems.begin(), stems.end(), [&name](const char* stem) { return name.rfind(stem, 0) == 0; });
    };
    const auto names = [&name](std::initializer_list<const char*> backends) {
        return std::any_of(backends.begin(), backends.end(), [&name](const char* b) { return name.find(b) != std::string::npos; });
    };
    // X's own libraries are libX11 and its kin, capitalised (libXext, libXrender, libXau); libx264's
    // lower case is a codec.
    const bool xs = name.size() > 4 && name.rfind("libX", 0) == 0;
    return xs || names({"-x11", "-xcb", "-wayland", "-glx", "-egl"}) ||
           starts({"libxcb", "libxkbcommon", "libxshmfence", "libICE", "libSM", "libwayland-", "libdecor-", "libGL", "libEGL",
                   "libOpenGL", "libGLU", "libGLEW", "libglut", "libepoxy", "libvulkan", "libvdpau", "libgbm", "libcairo",
                   "libpixman", "libpango", "libharfbuzz", "libfreetype", "libfontconfig", "librsvg", "libgdk_pixbuf", "libgtk",
                   "libgdk", "libatk", "libQt5Gui", "libQt6Gui", "libQt5Widgets", "libQt6Widgets", "libQt5OpenGL", "libQt6OpenGL",
                   "libQt5Quick", "libQt6Quick", "libQt5Xcb", "libQt6Xcb", "libQt5Wayland", "libQt6Wayland", "libQt5Svg",
                   "libQt6Svg", "libfltk", "libntk", "libwx_", "libSDL", "libglfw", "libsuil"});
}

// The code the device that ran before kept and the one starting now does not run (the pulse pcm's
// client, after a song moved to a card) is let go, but what the cycle or a plug-in keeps too: a
// device keeps only what it runs, and the limit's room is the running device's. Under the lock-all
// way all stays locked.
void letGoOfTheLastDevice(Keeping& k, const std::vector<Object>& loaded, const std::vector<const Object*>& kept)
{
    for (Kept& was : k.objects) {
        const auto same = [&was](const Object* o) { return o->base == was.base && o->file == was.file; };
        if (!(was.keepers & forTheDevice) || std::any_of(kept.begin(), kept.end(), same))
            continue;
        was.keepers &= ~unsigned(forTheDevice);
        if (was.keepers != 0 || k.all)
            continue;
        for (const Object& o : loaded)
            if (same(&o))
                for (const Span& s : o.kept)
                    ::munlock(reinterpret_cast<void*>(s.from), s.bytes());
    }
    std::erase_if(k.objects, [&k](const Kept& was) { return was.keepers == 0 && !k.all; });
}

const Object* holding(const std::vector<Object>& loaded, const void* at)
{
    for (const Object& o : loaded)
        if (at && !o.program && o.holds(reinterpret_cast<uintptr_t>(at)))
            return &o;
    return nullptr;
}

// The program's spans the link lays out for the cycle (engine/cycle-code.ld).
std::vector<Span> cycleSpans()
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto span = [page](const char* from, const char* to) {
        return Span{reinterpret_cast<uintptr_t>(from) / page * page, (reinterpret_cast<uintptr_t>(to) + page - 1) / page * page};
    };
    return {span(__oxb_cycle_code_start, __oxb_cycle_code_end), span(__oxb_cycle_constants_start, __oxb_cycle_constants_end)};
}

// The libraries the cycle calls into, each found by a function of it the program calls: the math
// library (the kernels' pow, exp, sin) and the C library (the copies, the clock, the cancel calls),
// with the library that one needs (the loader's, which the C library calls to look up its own). Not
// the C++ library nor the unwinder it needs (1.6 MB): a cycle enters them only once something threw
// (a catch of what a unit threw, an empty function called), and a throw's own way (the exception's
// allocation, the unwinder, every object's unwinding tables) no lock could hold whole anyway. Nor a
// device's client library: JACK's and ALSA's are kept by their devices as they start
// (te_keep_device_resident), so that a device keeps no code of another's.
std::vector<const Object*> cycleLibraries(const std::vector<Object>& loaded)
{
    double (*const pow)(double, double) = &std::pow;
    const void* const runtimes[] = {reinterpret_cast<const void*>(pow), ::dlsym(RTLD_DEFAULT, "memcpy")};
    std::vector<const Object*> roots;
    for (const void* call : runtimes)
        roots.push_back(holding(loaded, call));
    return withNeeded(loaded, roots, -1);
}

size_t cycleBytes(const std::vector<Object>& loaded)
{
    size_t bytes = 0;
    for (const Span& s : cycleSpans())
        bytes += s.bytes();
    for (const Object* o : cycleLibraries(loaded))
        bytes += o->bytes();
    return bytes;
}

} // namespace

int32_t te_keep_cycle_resident(void) { return te_resident::keepCycle(chosenWay()); }

int32_t te_resident::keepCycle(Way way)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    // Once per process: the pages are the program's, whichever engine runs them.
    if (k.decided)
        return k.cycleLocked;
    k.decided = true;
    const std::vector<Object> loaded = loadedObjects();
    size_t taken = 0;
    // All the process maps now, as JACK's clients keep theirs, where the limit holds it; never what
    // it maps later (MCL_FUTURE): the scratch files a render maps and the pictures would be locked,
    // and the studio's memory would grow with the song. What a cycle loads later is kept as it loads.
    // Each page as it is met (MCL_ONFAULT), not read in at once: every thread's stack would be made
    // whole (8 MB each) and the files the song's audio is read from read whole, 134 MB and 247 MB
    // more of a studio opening sixteen tracks; and the song's audio files are let go again, the
    // reader's pages, and only they (te_note_audio_file): a sound server's shared memory (JACK's
    // files in /dev/shm, PipeWire's memfd) is locked by its client library for its ports' buffers,
    // and a mapping of any other file may be some library's lock as well, which a let-go would undo.
    // The cycle's own objects are read in whole then, as under the keep.
    if (way == Way::lockAll && ::mlockall(MCL_CURRENT | MCL_ONFAULT) == 0) {
        for (const Span& s : audioFileMappings())
            ::munlock(reinterpret_cast<void*>(s.from), s.bytes());
        for (const Span& s : cycleSpans())
            lockSpan(s);
        keepObjects(k, cycleLibraries(loaded), taken, forTheCycle);
        k.all = true;
        return k.cycleLocked = 1;
    }
    bool locked = true;
    for (const Span& s : cycleSpans())
        locked = lockSpan(s) && locked;
    locked = keepObjects(k, cycleLibraries(loaded), taken, forTheCycle) && locked;
    return k.cycleLocked = locked ? 1 : 0;
}

std::vector<uintptr_t> te_resident::keptObjectBases(bool& all)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    all = k.all;
    std::vector<uintptr_t> bases;
    for (const Kept& kept : k.objects)
        bases.push_back(kept.base);
    return bases;
}

size_t te_cycle_resident_bytes(void)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    // Before the cycle's keep, what it will take. Since, what the keeps took, each as of its last
    // keep: a library unloaded since leaves the account at the next one.
    if (!k.decided)
        return cycleBytes(loadedObjects());
    size_t bytes = 0;
    for (const Span& s : cycleSpans())
        bytes += s.bytes();
    for (const Kept& kept : k.objects)
        bytes += kept.bytes;
    return bytes;
}

size_t te_cycle_resident_bytes_ahead(void)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    return k.decided ? 0 : cycleBytes(loadedObjects());
}

int32_t te_keep_library_resident(const void* entry, size_t* bytes)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    const std::vector<Object> loaded = loadedObjects();
    forgetUnloaded(k, loaded);
    size_t taken = 0, refused = 0;
    const Object* library = holding(loaded, entry);
    // The plug-in first, whole, then what its run() can enter: the libraries it links and those
    // link, the runtimes (C, math, C++), a DSP, codec or synth library (FFTW, libsamplerate,
    // libswresample with libavutil) whatever it links, but none that draws, nor what only such a
    // library links (its images, fonts, the window system's own): a library that draws waits on a
    // server, allocates and locks, so no run() the cycle calls can call it; a plug-in links one only
    // for what the host shows of it, on the window's thread (x42's limiter links cairo for its mixer
    // strip's picture: with cairo's 9 MB its keep passed the default limit, though the plug-in
    // itself is 32 kB).
    const bool locked = library && keepObjects(k, withNeeded(loaded, {library}, -1, draws), taken, forAPlugIn, &refused);
    // What is said of a refusal names what the limit left unlocked, not what it locked.
    if (bytes)
        *bytes = locked || !library ? taken : refused;
    return locked ? 1 : 0;
}

int32_t te_keep_device_resident(const void* client, const char* const* loaded, size_t count, size_t* bytes)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    const std::vector<Object> objects = loadedObjects();
    forgetUnloaded(k, objects);
    const std::vector<std::string> files(loaded, loaded + (loaded ? count : 0));
    const Object* const library = holding(objects, client);
    // What the device's open loaded at run time, each with the libraries it links and those link
    // (libpulse with libpulsecommon, libpipewire), not further: the codecs, the journal's and X11's
    // libraries that libpulsecommon links run in no cycle (with them the keep took 8.7 MB, past the
    // default limit). The client library itself alone: what it needs beyond the runtimes the
    // cycle keeps (JACK's database library, for its clients' metadata) runs in no cycle either.
    // The client's plug-ins may link the client library and what it links, the C and C++ runtimes.
    std::vector<const Object*> allowed = library ? withNeeded(objects, {library}, -1) : std::vector<const Object*>{};
    for (const Object* o : withNeeded(objects, {holding(objects, ::dlsym(RTLD_DEFAULT, "__cxa_begin_catch"))}, -1))
        allowed.push_back(o);
    for (const Object* o : cycleLibraries(objects))
        allowed.push_back(o);
    std::vector<const Object*> plugIns = loadedAtRunTime(objects, files);
    // With the plug-ins of their kind loaded before, whoever loaded them (PipeWire's support plug-in,
    // which PipeWire's libjack loads with the program): the client's by what they link too.
    for (const Object* o : plugInsOfTheirKind(objects, ownPlugIns(objects, plugIns, library, allowed)))
        plugIns.push_back(o);
    std::vector<const Object*> kept = withNeeded(objects, ownPlugIns(objects, plugIns, library, allowed), 2);
    if (library && std::find(kept.begin(), kept.end(), library) == kept.end())
        kept.push_back(library);
    size_t taken = 0;
    letGoOfTheLastDevice(k, objects, kept);
    const bool locked = keepObjects(k, kept, taken, forTheDevice);
    if (bytes)
        *bytes = taken;
    return locked ? 1 : 0;
}
