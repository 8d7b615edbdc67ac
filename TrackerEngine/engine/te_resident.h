#pragma once
// The parts of keeping the cycle's code in memory (te_keep_cycle_resident and its kin in
// te_engine.h), each decided from the loader's list and the objects' own headers alone: the same on
// every machine with the same packages, whatever memory holds.

#include <link.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace te_resident {

struct Span {
    uintptr_t from = 0, to = 0;
    size_t bytes() const { return to - from; }
    bool operator==(const Span&) const = default;
};

// The stretches of a loaded object that a keep locks, from its program headers (loaded at `base`),
// in whole pages: every loaded segment the object does not write (its code, its constants), and the
// table of addresses the loader made read-only once bound (PT_GNU_RELRO), through which its calls
// out go. The segment at the file's start that holds only the headers and symbol tables the loader
// reads is left out, where the constants have a segment of their own (GNU ld's layout; lld's puts
// them together, and that segment is kept then).
std::vector<Span> keptSegments(uintptr_t base, const ElfW(Phdr)* headers, size_t count, uintptr_t page);

// How a process keeps its audio code in memory: all it maps, locked at once (mlockall), where the
// memory-lock limit holds the process (unlimited, or as large as all it maps); else the chosen
// objects' segments alone. A process that may lock past the limit (CAP_IPC_LOCK: root at the default
// limit) keeps those whole whatever the limit.
enum class Way { lockAll, keep };
Way wayUnder(rlim_t limit, size_t mapped);
// te_keep_cycle_resident the way given, whatever the limit: what it does once a way is chosen.
int32_t keepCycle(Way way);
// The mappings of the song's audio files (te_note_audio_file) as /proc lists them now: what the
// lock-all way lets go of again.
std::vector<Span> audioFileMappings();

// A loaded object as the loader lists it: its file, the name others need it by, where it is, what
// of it a keep locks and the libraries it needs (DT_NEEDED).
struct Object {
    std::string file;
    std::string soname;
    uintptr_t base = 0;
    std::vector<Span> kept;
    std::vector<std::string> needed;
    bool program = false;
    size_t bytes() const;
    bool holds(uintptr_t at) const;
};
std::vector<Object> loadedObjects();

// The objects of `loaded` that `roots` are, with the libraries they need, and those need, `levels`
// deep (all of them where negative), as the loader found them (by the name needed, an object's
// DT_SONAME or its file's name).
std::vector<const Object*> withNeeded(const std::vector<Object>& loaded, const std::vector<const Object*>& roots, int levels);

// The objects of `loaded` whose files are among `files` that were loaded at run time (dlopen): those
// no loaded object needs by name (DT_NEEDED), such as a pcm's module, a sound server's client's
// plug-ins and modules, a LADSPA plug-in, rather than the libraries those brought in with them.
std::vector<const Object*> loadedAtRunTime(const std::vector<Object>& loaded, const std::vector<std::string>& files);

// Of `plugIns`, loaded at run time while a device opened, those of the device's client: the other
// threads load plug-ins of their own meanwhile (the window's image formats, its GL drivers: a JACK
// device's keep took 29 MB with the Qt libraries they link). A client's plug-in links only libraries
// the program did not load at its start, or those of them in `allowed` (the client library and what
// it links, the C and C++ runtimes): an ALSA pcm's module links libasound and libpulse, a LADSPA
// plug-in the C and math libraries, PipeWire's modules libpipewire; another's links the program's
// own (Qt's). Chosen from the objects' headers alone.
std::vector<const Object*> ownPlugIns(const std::vector<Object>& loaded, const std::vector<const Object*>& plugIns,
                                      const std::vector<const Object*>& allowed);

} // namespace te_resident
