#pragma once
// The parts of keeping the cycle's code in memory (te_keep_cycle_resident and its kin in
// te_engine.h), each decided from the loader's list and the objects' own headers alone: the same on
// every machine with the same packages, whatever memory holds.

#include <link.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace te_resident {

struct Span {
    uintptr_t from = 0, to = 0;
    size_t bytes() const { return to - from; }
    bool operator==(const Span&) const = default;
};

// The stretches of a loaded object that a keep locks, from its program headers (loaded at `base`),
// in whole pages: every loaded segment the object does not write (its code, its constants, and the
// headers and symbol tables at its file's start), and the table of addresses the loader made
// read-only once bound (PT_GNU_RELRO), through which its calls out go. The headers' segment too:
// the page cache holds a file in folios of many pages, and the one holding the first page of code
// holds the headers' last pages too, mapped by the headers' own mapping; where that mapping is not
// locked, a page-out of it splits the folio and takes the code's first page with it, which the next
// cycle then waits on the disk for. And the loader reads the symbol tables when a library's call
// out is bound at its first, which may be inside a cycle.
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
// of it a keep locks and the libraries it needs (DT_NEEDED); of an object loaded at run time (one no
// loaded object needs), the functions it exports (its dynamic symbols, defined, global): the entries
// its host looks it up by.
struct Object {
    std::string file;
    std::string soname;
    uintptr_t base = 0;
    std::vector<Span> kept;
    std::vector<std::string> needed;
    std::vector<std::string> entries;
    bool program = false;
    size_t bytes() const;
    bool holds(uintptr_t at) const;
};
std::vector<Object> loadedObjects();

// The objects of `loaded` that `roots` are, with the libraries they need, and those need, `levels`
// deep (all of them where negative), as the loader found them (by the name needed, an object's
// DT_SONAME or its file's name); each at the nearest level any road reaches it at. A library
// `leaveOut` names is neither among them nor followed (what only it needs is not reached).
std::vector<const Object*> withNeeded(const std::vector<Object>& loaded, const std::vector<const Object*>& roots, int levels,
                                     const std::function<bool(const Object&)>& leaveOut = {});

// The objects of `loaded` whose files are among `files` that were loaded at run time (dlopen): those
// no loaded object needs by name (DT_NEEDED), such as a pcm's module, a sound server's client's
// plug-ins and modules, a LADSPA plug-in, rather than the libraries those brought in with them.
std::vector<const Object*> loadedAtRunTime(const std::vector<Object>& loaded, const std::vector<std::string>& files);

// Of `plugIns`, loaded at run time while a device opened, those of the device's client: the other
// threads load plug-ins of their own meanwhile (the window's image formats, its GL drivers: a JACK
// device's keep took 29 MB with the Qt libraries they link). A client's plug-in links the client
// library itself (`client`: every ALSA pcm's module links libasound), or links only libraries the
// program did not load at its start, those of them in `allowed` (the client library and what it
// links, the C and C++ runtimes) and those another of the client's plug-ins links: a LADSPA plug-in
// links the C and math libraries, PipeWire's modules libpipewire, which PipeWire's pcm module links,
// whoever loaded it first (PipeWire's libjack, at the program's start). Another's links the
// program's own (Qt's) and no client's. Chosen from the objects' headers alone.
std::vector<const Object*> ownPlugIns(const std::vector<Object>& loaded, const std::vector<const Object*>& plugIns,
                                      const Object* client, const std::vector<const Object*>& allowed);

// Of `loaded`, the plug-ins of the kind of one of `own` (a device's client's plug-ins its open
// loaded) that were loaded at run time before: those no loaded object needs whose every entry is an
// entry of one of `own`. Their host loaded them for the same client, whoever loaded the host first:
// where the program's libjack is PipeWire's, its libpipewire loads SPA's support plug-in (the loops,
// the clock, the log) before main, and PipeWire's pcm, opened later, runs its loops there beside the
// converter its stream loads, both exporting SPA's entry alone. An image format's, a GL driver's or a
// board's plug-in another thread loaded exports entries of its own hosts' and is none of them.
std::vector<const Object*> plugInsOfTheirKind(const std::vector<Object>& loaded, const std::vector<const Object*>& own);

// Where the objects the code keeps whole are loaded (the cycle's libraries, the running device's,
// the plug-ins'); `all` where all the process maps is locked at once instead (Way::lockAll).
std::vector<uintptr_t> keptObjectBases(bool& all);

} // namespace te_resident
