// The code and constants the cycle runs, kept in memory (see te_keep_cycle_resident in te_engine.h).

#include "TrackerEngine/engine/te_resident.h"

#include "TrackerEngine/engine/te_cycle_spans.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace te_resident {

std::vector<Span> keptSegments(uintptr_t base, const ElfW(Phdr)* headers, size_t count, uintptr_t page)
{
    const auto readOnly = [](const ElfW(Phdr)& h) { return h.p_type == PT_LOAD && !(h.p_flags & PF_W); };
    const bool constantsApart = std::any_of(headers, headers + count, [&](const ElfW(Phdr)& h) {
        return readOnly(h) && h.p_offset != 0 && !(h.p_flags & PF_X);
    });
    std::vector<Span> kept;
    for (size_t i = 0; i < count; ++i) {
        const ElfW(Phdr)& h = headers[i];
        const bool headersOnly = h.p_offset == 0 && !(h.p_flags & PF_X) && constantsApart;
        if (!(readOnly(h) && !headersOnly) && h.p_type != PT_GNU_RELRO)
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

std::vector<Object> loadedObjects()
{
    std::vector<Object> loaded;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* into = static_cast<std::vector<Object>*>(data);
            Object o;
            o.file = info->dlpi_name ? info->dlpi_name : "";
            // The loader lists the program first.
            o.program = into->empty();
            o.base = info->dlpi_addr;
            o.kept = keptSegments(info->dlpi_addr, info->dlpi_phdr, info->dlpi_phnum, uintptr_t(::sysconf(_SC_PAGESIZE)));
            const ElfW(Dyn)* dynamic = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
                    dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            // The loader relocated the table's addresses in place where it could write them (not the
            // kernel's vDSO's).
            uintptr_t strings = 0;
            for (const ElfW(Dyn)* d = dynamic; d && d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_STRTAB)
                    strings = d->d_un.d_ptr >= info->dlpi_addr ? d->d_un.d_ptr : info->dlpi_addr + d->d_un.d_ptr;
            for (const ElfW(Dyn)* d = dynamic; strings && d->d_tag != DT_NULL; ++d) {
                const char* name = reinterpret_cast<const char*>(strings + d->d_un.d_val);
                if (d->d_tag == DT_NEEDED)
                    o.needed.emplace_back(name);
                else if (d->d_tag == DT_SONAME)
                    o.soname = name;
            }
            if (o.soname.empty())
                o.soname = o.file.substr(o.file.rfind('/') + 1);
            into->push_back(std::move(o));
            return 0;
        },
        &loaded);
    return loaded;
}

std::vector<const Object*> withNeeded(const std::vector<Object>& loaded, const std::vector<const Object*>& roots, int levels)
{
    std::vector<const Object*> found;
    std::vector<std::pair<const Object*, int>> next;
    for (const Object* root : roots)
        next.emplace_back(root, 0);
    while (!next.empty()) {
        const auto [o, level] = next.back();
        next.pop_back();
        if (!o || std::find(found.begin(), found.end(), o) != found.end())
            continue;
        found.push_back(o);
        for (const std::string& name : o->needed) {
            if (levels >= 0 && level >= levels)
                break;
            // The first loaded by that name, as the loader binds to it.
            const auto by = std::find_if(loaded.begin(), loaded.end(), [&name](const Object& l) {
                return !l.program && (l.soname == name || l.file.substr(l.file.rfind('/') + 1) == name);
            });
            if (by != loaded.end())
                next.emplace_back(&*by, level + 1);
        }
    }
    return found;
}

bool isClientPlugIn(const std::string& file)
{
    const std::string name = file.substr(file.rfind('/') + 1);
    const auto starts = [&name](const char* with) { return name.rfind(with, 0) == 0; };
    // ALSA's configuration hooks (conf_) run as its configuration is read, its controls' (ctl_) on
    // a mixer: neither in a cycle.
    return starts("libasound_module_pcm_") || starts("libasound_module_rate_") ||
           (starts("libspa-") && file.find("/spa-0.2/") != std::string::npos) ||
           (starts("libpipewire-module-") && file.find("/pipewire-0.3/") != std::string::npos);
}

} // namespace te_resident

namespace {

using namespace te_resident;

// What is kept: each object by where it is loaded and its file (a library unloaded and another
// loaded at its place is not the one kept), with the bytes it took; whether the cycle's keep ran.
struct Kept {
    uintptr_t base;
    std::string file;
    size_t bytes;
};
struct Keeping {
    std::mutex lock;
    std::vector<Kept> objects;
    bool decided = false;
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
// needs it). Where the limit refuses, the record rings give up what locks they can for it first:
// code before rings. False when still refused; the disk is asked for the pages ahead all the same.
bool lockSpan(const Span& s)
{
    void* const at = reinterpret_cast<void*>(s.from);
    if (::mlock(at, s.bytes()) == 0 || (te_record_banks_yield(s.bytes()) && ::mlock(at, s.bytes()) == 0))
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

// Locks each of `objects` not kept yet, whole; false when the limit refused some. `taken` grows by
// the bytes of those newly kept, refused or not: the room the limit must leave for them.
bool keepObjects(Keeping& k, const std::vector<const Object*>& objects, size_t& taken)
{
    bool locked = true;
    for (const Object* o : objects) {
        if (std::any_of(k.objects.begin(), k.objects.end(), [o](const Kept& kept) { return kept.base == o->base && kept.file == o->file; }))
            continue;
        for (const Span& s : o->kept)
            locked = lockSpan(s) && locked;
        k.objects.push_back({o->base, o->file, o->bytes()});
        taken += o->bytes();
    }
    return locked;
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
// library (the kernels' pow, exp, sin, tanh), the C library (the copies, the clock, the cancel
// calls) and the C++ library (a live graph's render catches what a unit throws), with the libraries
// those need (the loader's, which the C library calls to look up its own); and where the program
// has them, the device's client libraries: JACK's, whose loop the device's thread runs between
// cycles, and ALSA's, whose writes and reads it runs. Not what those need beyond the runtimes
// (JACK's database library, for its clients' metadata).
std::vector<const Object*> cycleLibraries(const std::vector<Object>& loaded)
{
    double (*const pow)(double, double) = &std::pow;
    const void* const runtimes[] = {reinterpret_cast<const void*>(pow), ::dlsym(RTLD_DEFAULT, "memcpy"),
                                    ::dlsym(RTLD_DEFAULT, "__cxa_begin_catch")};
    std::vector<const Object*> roots;
    for (const void* call : runtimes)
        roots.push_back(holding(loaded, call));
    std::vector<const Object*> found = withNeeded(loaded, roots, -1);
    for (const char* call : {"jack_cycle_wait", "snd_pcm_writei"})
        if (const Object* o = holding(loaded, ::dlsym(RTLD_DEFAULT, call)); o && std::find(found.begin(), found.end(), o) == found.end())
            found.push_back(o);
    return found;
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
        keepObjects(k, cycleLibraries(loaded), taken);
        return k.cycleLocked = 1;
    }
    bool locked = true;
    for (const Span& s : cycleSpans())
        locked = lockSpan(s) && locked;
    locked = keepObjects(k, cycleLibraries(loaded), taken) && locked;
    return k.cycleLocked = locked ? 1 : 0;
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
    size_t taken = 0;
    const Object* library = holding(loaded, entry);
    const bool locked = library && keepObjects(k, withNeeded(loaded, {library}, -1), taken);
    if (bytes)
        *bytes = taken;
    return locked ? 1 : 0;
}

int32_t te_keep_device_resident(size_t* bytes)
{
    Keeping& k = keeping();
    const std::lock_guard hold(k.lock);
    const std::vector<Object> loaded = loadedObjects();
    forgetUnloaded(k, loaded);
    std::vector<const Object*> plugIns;
    for (const Object& o : loaded)
        if (isClientPlugIn(o.file))
            plugIns.push_back(&o);
    size_t taken = 0;
    const bool locked = keepObjects(k, withNeeded(loaded, plugIns, 2), taken);
    if (bytes)
        *bytes = taken;
    return locked ? 1 : 0;
}
