// How the cycle's code is kept in memory, decided from the objects' headers and the memory-lock
// limit alone.
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/engine/te_resident.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <tuple>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using te_resident::Span;
using te_resident::Way;

namespace {

ElfW(Phdr) header(ElfW(Word) type, ElfW(Word) flags, ElfW(Off) offset, ElfW(Addr) at, ElfW(Xword) size)
{
    ElfW(Phdr) h{};
    h.p_type = type;
    h.p_flags = flags;
    h.p_offset = offset;
    h.p_vaddr = at;
    h.p_filesz = h.p_memsz = size;
    return h;
}

constexpr uintptr_t kBase = 0x7f0000000000;
constexpr uintptr_t kPage = 0x1000;

} // namespace

// What of an object a keep locks, from its program headers: its headers, its code and its constants
// to their mappings' ends, and its table of addresses to where the loader's protection of it ends;
// never what it writes. The headers' segment too: the page cache's folio holding the first page of
// code holds its last pages, and a page-out of their mapping, unlocked, took that code page with it
// (1 to 6 faults in 30 s of a client library's first code page under pressure).
TEST(Resident, AnObjectsCodeConstantsAndBoundTableAreKeptFromItsHeaders)
{
    const struct {
        const char* layout;
        std::vector<ElfW(Phdr)> headers;
        std::vector<Span> kept;
    } cases[] = {
        {"GNU ld's: headers, code, constants, written data with the bound table at its start",
         {header(PT_LOAD, PF_R, 0, 0, 0x2400), header(PT_LOAD, PF_R | PF_X, 0x3000, 0x3000, 0x10010),
          header(PT_LOAD, PF_R, 0x14000, 0x14000, 0x5000), header(PT_LOAD, PF_R | PF_W, 0x19d00, 0x1ad00, 0x2000),
          header(PT_GNU_RELRO, PF_R, 0x19d00, 0x1ad00, 0x1300), header(PT_DYNAMIC, PF_R | PF_W, 0x19e00, 0x1ae00, 0x200)},
         {{kBase, kBase + 0x3000}, {kBase + 0x3000, kBase + 0x14000}, {kBase + 0x14000, kBase + 0x19000}, {kBase + 0x1a000, kBase + 0x1c000}}},
        {"lld's: the constants with the headers, then code, then written data",
         {header(PT_LOAD, PF_R, 0, 0, 0x8800), header(PT_LOAD, PF_R | PF_X, 0x8800, 0x9800, 0x4000),
          header(PT_LOAD, PF_R | PF_W, 0xc800, 0xe800, 0x900)},
         {{kBase, kBase + 0x9000}, {kBase + 0x9000, kBase + 0xe000}}},
        {"a bound table within one page: nothing of it", {header(PT_LOAD, PF_R | PF_X, 0, 0, 0x1000), header(PT_GNU_RELRO, PF_R, 0x1100, 0x2100, 0x800)},
         {{kBase, kBase + 0x1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(te_resident::keptSegments(kBase, c.headers.data(), c.headers.size(), kPage), c.kept);
    }
}

// All the process maps is locked at once where the limit holds it; else the keep, object by object,
// root's at the default limit too (it locks past the limit, and keeps all the keep needs).
TEST(Resident, TheMemoryLockLimitChoosesBetweenLockingAllAndTheKeep)
{
    constexpr size_t mapped = size_t(900) << 20;
    const struct {
        const char* who;
        rlim_t limit;
        Way way;
    } cases[] = {
        {"an audio group's user, memlock unlimited", RLIM_INFINITY, Way::lockAll},
        {"a limit as large as all the process maps", size_t(1) << 30, Way::lockAll},
        {"a limit of exactly what it maps", mapped, Way::lockAll},
        {"a limit that holds all but a page of it", mapped - 4096, Way::keep},
        {"the default 8 MiB (a normal user, root)", 8 << 20, Way::keep},
        {"no room at all", 0, Way::keep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(te_resident::wayUnder(c.limit, mapped), c.way) << c.who;
}

// Of what a device's open loaded, the objects loaded at run time (dlopen) are the ones no loaded
// object needs by name, whatever their files are called: a pcm's module, a LADSPA plug-in, a sound
// server's client's plug-ins; not the libraries those brought in, which the keep reaches through
// them, nor anything the open did not load.
TEST(Resident, WhatADevicesOpenLoadedAtRunTimeIsWhatNoLoadedObjectNeeds)
{
    const auto object = [](std::string file, std::string soname, std::vector<std::string> needed, bool program = false) {
        te_resident::Object o;
        o.file = std::move(file);
        o.soname = std::move(soname);
        o.needed = std::move(needed);
        o.program = program;
        return o;
    };
    const std::vector<te_resident::Object> loaded{
        object("", "", {"libasound.so.2", "libc.so.6"}, true),
        object("/lib/libasound.so.2", "libasound.so.2", {"libc.so.6"}),
        object("/lib/libc.so.6", "libc.so.6", {}),
        object("/lib/libpulse.so.0", "libpulse.so.0", {"libpulsecommon-16.1.so", "libc.so.6"}),
        object("/lib/pulseaudio/libpulsecommon-16.1.so", "libpulsecommon-16.1.so", {"libc.so.6"}),
        object("/lib/alsa-lib/libasound_module_pcm_pulse.so", "libasound_module_pcm_pulse.so", {"libpulse.so.0", "libasound.so.2"}),
        object("/opt/eq/caps-eq.so", "caps-eq.so", {"libc.so.6"}),
        object("/lib/spa-0.2/support/libspa-support.so", "libspa-support.so", {"libc.so.6"}),
    };
    const struct {
        const char* open;
        std::vector<std::string> files;
        std::vector<std::string> atRunTime;
    } cases[] = {
        {"the pulse pcm's, with libpulse", {"/lib/alsa-lib/libasound_module_pcm_pulse.so", "/lib/libpulse.so.0", "/lib/pulseaudio/libpulsecommon-16.1.so"},
         {"/lib/alsa-lib/libasound_module_pcm_pulse.so"}},
        {"a LADSPA pcm's plug-in, by no name the keep knows", {"/opt/eq/caps-eq.so"}, {"/opt/eq/caps-eq.so"}},
        {"a sound server's client's support plug-in", {"/lib/spa-0.2/support/libspa-support.so"}, {"/lib/spa-0.2/support/libspa-support.so"}},
        {"a card's: nothing", {}, {}},
        {"a file no object is loaded from", {"/lib/alsa-lib/libasound_module_pcm_gone.so"}, {}},
        {"a library the program needs", {"/lib/libasound.so.2"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const te_resident::Object* o : te_resident::loadedAtRunTime(loaded, c.files))
            found.push_back(o->file);
        EXPECT_EQ(found, c.atRunTime) << c.open;
    }
}

// While a device opens, the window's thread loads plug-ins of its own (an image format, a GL driver):
// the device keeps those of its client alone, told apart by what they link. A client's links its
// client library, or only what the program did not load at its start, its client library, the
// runtimes and what another of the client's plug-ins links; the window's links the program's own
// libraries. (The JACK device's keep took 29 MB of Qt's libraries with an image format's plug-in.)
// Where the program's libjack is PipeWire's, libpipewire is loaded at the program's start, and
// PipeWire's pcm module and the modules its client loads link it: they are the pcm's all the same
// (none of them was kept, and PipeWire's loops took 478 to 607 faults in 30 s).
TEST(Resident, ADeviceKeepsTheClientsPlugInsNotThoseOtherThreadsLoadedMeanwhile)
{
    const auto object = [](std::string file, std::vector<std::string> needed, bool program = false) {
        te_resident::Object o;
        o.soname = file.substr(file.rfind('/') + 1);
        o.file = std::move(file);
        o.needed = std::move(needed);
        o.program = program;
        return o;
    };
    const auto loadedWith = [&object](const char* libjack) {
        return std::vector<te_resident::Object>{
            object("", {"libQt6Gui.so.6", "libasound.so.2", "libjack.so.0", "libc.so.6"}, true),
            object("/lib/libQt6Gui.so.6", {"libc.so.6", "libstdc++.so.6"}),
            object("/lib/libasound.so.2", {"libm.so.6", "libc.so.6"}),
            std::string(libjack) == "PipeWire's" ? object("/lib/pipewire-0.3/jack/libjack.so.0", {"libpipewire-0.3.so.0", "libc.so.6"})
                                                 : object("/lib/libjack.so.0", {"libc.so.6"}),
            object("/lib/libc.so.6", {}),
            object("/lib/libm.so.6", {"libc.so.6"}),
            object("/lib/libstdc++.so.6", {"libc.so.6"}),
            object("/lib/libpipewire-0.3.so.0", {"libc.so.6"}),
            object("/lib/libpulse.so.0", {"libc.so.6"}),
            object("/lib/alsa-lib/libasound_module_pcm_pulse.so", {"libpulse.so.0", "libasound.so.2", "libc.so.6"}),
            object("/opt/eq/caps-eq.so", {"libm.so.6", "libc.so.6", "libstdc++.so.6"}),
            object("/lib/qt6/plugins/imageformats/libqjpeg.so", {"libQt6Gui.so.6", "libc.so.6"}),
            object("/lib/alsa-lib/libasound_module_pcm_jack.so", {"libjack.so.0", "libasound.so.2", "libc.so.6"}),
            object("/lib/alsa-lib/libasound_module_pcm_pipewire.so", {"libpipewire-0.3.so.0", "libasound.so.2", "libc.so.6"}),
            object("/lib/pipewire-0.3/libpipewire-module-protocol-native.so", {"libpipewire-0.3.so.0", "libc.so.6"}),
            object("/lib/spa-0.2/support/libspa-support.so", {"libc.so.6"}),
        };
    };
    const struct {
        const char* open;
        const char* libjack; // the program's
        std::vector<std::string> loaded; // meanwhile
        std::vector<std::string> own;
    } cases[] = {
        {"the pulse pcm", "JACK's", {"/lib/alsa-lib/libasound_module_pcm_pulse.so"}, {"/lib/alsa-lib/libasound_module_pcm_pulse.so"}},
        {"a LADSPA pcm's plug-in", "JACK's", {"/opt/eq/caps-eq.so"}, {"/opt/eq/caps-eq.so"}},
        {"a pcm while the window loads an image format", "JACK's",
         {"/lib/alsa-lib/libasound_module_pcm_pulse.so", "/lib/qt6/plugins/imageformats/libqjpeg.so"},
         {"/lib/alsa-lib/libasound_module_pcm_pulse.so"}},
        {"JACK's pcm, linking the JACK library the program loaded", "JACK's", {"/lib/alsa-lib/libasound_module_pcm_jack.so"},
         {"/lib/alsa-lib/libasound_module_pcm_jack.so"}},
        {"PipeWire's pcm with its client's modules", "JACK's",
         {"/lib/alsa-lib/libasound_module_pcm_pipewire.so", "/lib/pipewire-0.3/libpipewire-module-protocol-native.so",
          "/lib/spa-0.2/support/libspa-support.so"},
         {"/lib/alsa-lib/libasound_module_pcm_pipewire.so", "/lib/pipewire-0.3/libpipewire-module-protocol-native.so",
          "/lib/spa-0.2/support/libspa-support.so"}},
        {"PipeWire's pcm with its client's modules, libpipewire loaded at start by PipeWire's libjack", "PipeWire's",
         {"/lib/pipewire-0.3/libpipewire-module-protocol-native.so", "/lib/alsa-lib/libasound_module_pcm_pipewire.so",
          "/lib/spa-0.2/support/libspa-support.so", "/lib/qt6/plugins/imageformats/libqjpeg.so"},
         {"/lib/pipewire-0.3/libpipewire-module-protocol-native.so", "/lib/alsa-lib/libasound_module_pcm_pipewire.so",
          "/lib/spa-0.2/support/libspa-support.so"}},
        {"PipeWire's modules alone, libpipewire loaded at start: no pcm of the client's links it", "PipeWire's",
         {"/lib/pipewire-0.3/libpipewire-module-protocol-native.so"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        const std::vector<te_resident::Object> loaded = loadedWith(c.libjack);
        const auto named = [&loaded](const std::string& file) {
            for (const auto& o : loaded)
                if (o.file == file)
                    return &o;
            return static_cast<const te_resident::Object*>(nullptr);
        };
        // ALSA's device: its client library, with the C, math and C++ libraries.
        std::vector<const te_resident::Object*> allowed;
        for (const char* file : {"/lib/libasound.so.2", "/lib/libm.so.6", "/lib/libc.so.6", "/lib/libstdc++.so.6"})
            allowed.push_back(named(file));
        std::vector<const te_resident::Object*> plugIns;
        for (const std::string& file : c.loaded)
            plugIns.push_back(named(file));
        std::vector<std::string> own;
        for (const te_resident::Object* o : te_resident::ownPlugIns(loaded, plugIns, named("/lib/libasound.so.2"), allowed))
            own.push_back(o->file);
        EXPECT_EQ(own, c.own);
    }
}

// A device's client's host loads plug-ins of the client's before the device opens: where the
// program's libjack is PipeWire's, its libpipewire loads SPA's support plug-in before main, whose loop
// PipeWire's pcm runs its data loop in, though the pcm's open never lists it (193 of the loops'
// faults in 30 s were in it). The pcm keeps those of its plug-ins' kind, by the entries they export,
// and no plug-in of another host that another thread loaded, whatever it links.
TEST(Resident, ADeviceKeepsItsClientsPlugInsLoadedBeforeItsOpenByTheirEntriesAlone)
{
    const auto object = [](std::string file, std::vector<std::string> needed, std::vector<std::string> entries, bool program = false) {
        te_resident::Object o;
        o.soname = file.substr(file.rfind('/') + 1);
        o.file = std::move(file);
        o.needed = std::move(needed);
        o.entries = std::move(entries);
        o.program = program;
        return o;
    };
    const std::vector<te_resident::Object> loaded{
        object("", {"libasound.so.2", "libjack.so.0", "libc.so.6"}, {}, true),
        object("/lib/libasound.so.2", {"libc.so.6"}, {}),
        object("/lib/pipewire-0.3/jack/libjack.so.0", {"libpipewire-0.3.so.0", "libc.so.6"}, {}),
        object("/lib/libpipewire-0.3.so.0", {"libc.so.6"}, {}),
        object("/lib/libc.so.6", {}, {}),
        // Loaded before the open:
        object("/lib/spa-0.2/support/libspa-support.so", {"libc.so.6"}, {"spa_handle_factory_enum"}),
        object("/lib/qt6/plugins/imageformats/libqjpeg.so", {"libc.so.6"}, {"qt_plugin_instance", "qt_plugin_query_metadata_v2"}),
        object("/usr/lib/lv2/amp.lv2/amp.so", {"libc.so.6"}, {"lv2_descriptor"}),
        object("/lib/alsa-lib/libasound_module_ctl_pulse.so", {"libasound.so.2", "libc.so.6"}, {"_snd_ctl_pulse_open", "pulse_new"}),
        object("/lib/gconv/UTF-16.so", {"libc.so.6"}, {}),
        // Loaded by the open:
        object("/lib/alsa-lib/libasound_module_pcm_pipewire.so", {"libpipewire-0.3.so.0", "libasound.so.2", "libc.so.6"},
               {"_snd_pcm_pipewire_open"}),
        object("/lib/alsa-lib/libasound_module_pcm_pulse.so", {"libasound.so.2", "libc.so.6"}, {"_snd_pcm_pulse_open", "pulse_new"}),
        object("/lib/spa-0.2/audioconvert/libspa-audioconvert.so", {"libc.so.6"}, {"spa_handle_factory_enum"}),
    };
    const struct {
        const char* open;
        std::vector<std::string> own; // the client's plug-ins the open loaded
        std::vector<std::string> before;
    } cases[] = {
        {"PipeWire's pcm, its converter loaded by its stream",
         {"/lib/alsa-lib/libasound_module_pcm_pipewire.so", "/lib/spa-0.2/audioconvert/libspa-audioconvert.so"},
         {"/lib/spa-0.2/support/libspa-support.so"}},
        {"the pulse pcm beside the pulse control a scan left loaded, which shares code of it", {"/lib/alsa-lib/libasound_module_pcm_pulse.so"}, {}},
        {"a card's: nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        std::vector<const te_resident::Object*> own;
        for (const std::string& file : c.own)
            for (const auto& o : loaded)
                if (o.file == file)
                    own.push_back(&o);
        std::vector<std::string> before;
        for (const te_resident::Object* o : te_resident::plugInsOfTheirKind(loaded, own))
            before.push_back(o->file);
        EXPECT_EQ(before, c.before);
    }
}

// The entries are read from the objects' own tables as the loader lists them: a plug-in loaded at
// run time exports its host's entry; a library others need is no plug-in, and is not read.
TEST(Resident, APlugInsEntriesAreReadFromItsDynamicSymbols)
{
    void* const library = ::dlopen(OXB_TEST_DRAWING_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
    ::dlclose(library);
    const auto named = [&loaded](const std::string& soname) -> const te_resident::Object* {
        for (const auto& o : loaded)
            if (o.soname == soname)
                return &o;
        return nullptr;
    };
    const te_resident::Object* plugIn = named("drawing-plugin.so");
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(plugIn->entries, (std::vector<std::string>{"drawing_picture", "drawing_run"}));
    ASSERT_NE(named("libm.so.6"), nullptr);
    EXPECT_TRUE(named("libm.so.6")->entries.empty());
}

// The loader's list is read while another thread opens and closes a plug-in, as ALSA does with the
// modules a configuration's hooks name: a plug-in's table of entries read after the walk of the list
// was unmapped by such a close meanwhile, and the read faulted (the studio's ring reader, once in a
// few hundred capture runs).
TEST(Resident, TheLoadedObjectsAreReadWhileAnotherThreadClosesAPlugIn)
{
    // Its libraries held open, so that each close unmaps the plug-in alone, and quickly.
    void* const cairo = ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_GLOBAL);
    void* const fftw = ::dlopen("libfftw3f.so.3", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(cairo, nullptr) << ::dlerror();
    ASSERT_NE(fftw, nullptr) << ::dlerror();
    std::atomic<bool> done = false;
    std::atomic<int> closes = 0;
    std::thread churning([&] {
        while (!done) {
            if (void* const plugIn = ::dlopen(OXB_TEST_DRAWING_PLUGIN, RTLD_NOW | RTLD_LOCAL)) {
                ::dlclose(plugIn);
                ++closes;
            }
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int reads = 0;
    while (std::chrono::steady_clock::now() < until || closes < 500) {
        (void)te_resident::loadedObjects();
        ++reads;
    }
    done = true;
    churning.join();
    ::dlclose(fftw);
    ::dlclose(cairo);
    std::printf("%d reads of the list beside %d closes of the plug-in\n", reads, closes.load());
}

// The keep's levels count from the roots by the nearest road: a library two objects need, one a level
// nearer than the other, has its own needs followed from the nearer (a walk that met it by the
// farther road first stopped there, and never followed them).
TEST(Resident, ALibraryReachedByTwoRoadsCountsAtTheNearest)
{
    const auto object = [](std::string soname, std::vector<std::string> needed) {
        te_resident::Object o;
        o.file = "/lib/" + soname;
        o.soname = std::move(soname);
        o.needed = std::move(needed);
        return o;
    };
    const std::vector<te_resident::Object> loaded{
        object("libmodule.so", {"libd.so", "libb.so"}), object("libb.so", {"libd.so"}), object("libd.so", {"libe.so"}),
        object("libe.so", {"libf.so"}), object("libf.so", {})};
    const struct {
        int levels;
        std::vector<std::string> found;
    } cases[] = {{0, {"libmodule.so"}},
                 {1, {"libmodule.so", "libd.so", "libb.so"}},
                 {2, {"libmodule.so", "libd.so", "libb.so", "libe.so"}},
                 {-1, {"libmodule.so", "libd.so", "libb.so", "libe.so", "libf.so"}}};
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const te_resident::Object* o : te_resident::withNeeded(loaded, {&loaded.front()}, c.levels))
            found.push_back(o->soname);
        EXPECT_EQ(found, c.found) << c.levels << " levels";
    }
}

// The libraries an object needs are found in the loader's list by the names it needs them by, as
// deep as asked: this program's C library needs the loader's.
TEST(Resident, AnObjectsNeededLibrariesAreFoundInTheLoadersList)
{
    const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
    ASSERT_FALSE(loaded.empty());
    EXPECT_TRUE(loaded.front().program);
    const auto named = [&loaded](const std::string& soname) -> const te_resident::Object* {
        for (const auto& o : loaded)
            if (o.soname == soname)
                return &o;
        return nullptr;
    };
    const te_resident::Object* libm = named("libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_GT(libm->bytes(), 0u);
    EXPECT_TRUE(libm->holds(reinterpret_cast<uintptr_t>(::dlsym(RTLD_DEFAULT, "sin"))));
    const auto files = [](const std::vector<const te_resident::Object*>& objects) {
        std::vector<std::string> names;
        for (const auto* o : objects)
            names.push_back(o->soname);
        return names;
    };
    EXPECT_EQ(files(te_resident::withNeeded(loaded, {libm}, 0)), std::vector<std::string>{"libm.so.6"});
    const std::vector<std::string> all = files(te_resident::withNeeded(loaded, {libm}, -1));
    for (const char* needed : {"libm.so.6", "libc.so.6", "ld-linux-x86-64.so.2"})
        EXPECT_NE(std::find(all.begin(), all.end(), needed), all.end()) << needed;
}

namespace {

// Whether the mapping holding `at` is locked, as /proc says.
bool lockedMapping(const void* at)
{
    std::ifstream smaps("/proc/self/smaps");
    bool in = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t from = 0, to = 0;
        if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2)
            in = reinterpret_cast<uintptr_t>(at) >= from && reinterpret_cast<uintptr_t>(at) < to;
        else if (in && line.rfind("VmFlags:", 0) == 0)
            return line.find(" lo") != std::string::npos;
    }
    return false;
}

// The pages of [at, at + bytes) in memory now.
size_t residentPages(const void* at, size_t bytes)
{
    std::vector<unsigned char> in(bytes / 4096);
    ::mincore(const_cast<void*>(at), bytes, in.data());
    return size_t(std::count_if(in.begin(), in.end(), [](unsigned char page) { return page & 1; }));
}

// In a process of its own: a file of the song's audio mapped (named so, as the studio names its
// scratch files) and 8 MB of memory reserved (a thread's stack) before all is locked, a mapping made
// after; what it saw written to `into`.
[[noreturn]] void lockAllThenMap(const std::string& into)
{
    const std::string data = into + ".data";
    std::ofstream(data) << std::string(1 << 20, 'x');
    const int fd = ::open(data.c_str(), O_RDONLY);
    te_note_audio_file(fd);
    void* const file = ::mmap(nullptr, 1 << 20, PROT_READ, MAP_PRIVATE, fd, 0);
    constexpr size_t stack = 8 << 20;
    void* const reserved = ::mmap(nullptr, stack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const int32_t locked = te_resident::keepCycle(te_resident::Way::lockAll);
    void* const later = ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    static_cast<char*>(later)[0] = 1;
    std::ofstream(into) << locked << ' ' << lockedMapping(::dlsym(RTLD_DEFAULT, "sin")) << ' ' << lockedMapping(reserved) << ' '
                        << residentPages(reserved, stack) << ' ' << lockedMapping(file) << ' ' << lockedMapping(later) << '\n';
    std::remove(data.c_str());
    std::exit(0);
}

} // namespace

// Where the limit holds the process, all it maps is locked as the cycle's code is kept, each page as
// it is met, but for files of data (a song's audio), and nothing it maps later (a render's scratch
// file, a picture): its memory does not grow with the song.
TEST(ResidentDeathTest, WhereTheLimitAllowsAllTheProcessMapsIsLockedAndNothingLater)
{
    // All the process maps must fit under the child's limit: where it does not (a user at the
    // default limit), the way is the keep, whose tests are below. Root may lock past any limit.
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    if (limit.rlim_cur != RLIM_INFINITY && ::geteuid() != 0)
        GTEST_SKIP() << "the memory-lock limit is " << limit.rlim_cur / 1024 << " kB, and this process may not lock past it";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string told = OXB_TEST_TMP "/locked-all";
    EXPECT_EXIT(lockAllThenMap(told), ::testing::ExitedWithCode(0), "");
    int locked = -1, libm = -1, memory = -1, file = -1, later = -1;
    size_t resident = 1;
    std::ifstream(told) >> locked >> libm >> memory >> resident >> file >> later;
    std::remove(told.c_str());
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(libm, 1) << "the math library's code is not locked";
    EXPECT_EQ(memory, 1) << "the process's own memory is not locked";
    EXPECT_EQ(resident, 0u) << "memory no thread had met yet was made whole";
    EXPECT_EQ(file, 0) << "a file of data (a song's audio) was locked";
    EXPECT_EQ(later, 0) << "a mapping made after the lock was locked too";
}

// A plug-in's library goes with its last instance (lilv unloads it) and comes back with the next,
// mostly where the loader mapped it before: its old mapping's locks went with it. Its keep locks it
// again, its code and its constants, where the keep skipped it as kept (24 kB, then 0 kB).
TEST(Resident, APlugInsLibraryLoadedAgainIsLockedAgain)
{
    for (const char* load : {"loaded", "unloaded with its last instance and loaded again"}) {
        SCOPED_TRACE(load);
        void* const library = ::dlopen(OXB_TEST_HEAVY_CODE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const void* const run = ::dlsym(library, "heavy_run");
        const void* const table = ::dlsym(library, "heavy_table");
        ASSERT_TRUE(run && table);
        size_t bytes = 0;
        if (te_keep_library_resident(run, &bytes) == 0) {
            ::dlclose(library);
            GTEST_SKIP() << "the memory-lock limit refused the plug-in's " << bytes << " bytes";
        }
        EXPECT_TRUE(lockedMapping(run)) << "its code is not locked";
        EXPECT_TRUE(lockedMapping(table)) << "its constants are not locked";
        ::dlclose(library);
    }
}

// A plug-in keeps its own code and what its run() can enter: the libraries it links for its sound
// (FFTW's transforms, FFmpeg's resampler) with the runtimes, whatever those link, not a library that
// draws (cairo, which x42's plug-ins link for the picture a host shows in a mixer strip) nor what
// only that one links (pixman, the fonts, X's libraries): x42's limiter, 32 kB of code, kept 9,336 kB
// with them, past the default limit. A library that merely links a display backend is kept: the
// resampler's libavutil links libX11 and VA-API's X backend, and a keep that left out whatever linked
// X at any depth kept the plug-in's 16 kB alone, and said it had kept all.
TEST(Resident, APlugInKeepsWhatItsRunCanEnterNotTheLibrariesThatDraw)
{
    const struct {
        const char* plugIn;
        const char* run;
        std::vector<std::tuple<const char*, const char*, bool>> functions; // function, of, locked
    } plugIns[] = {
        {OXB_TEST_DRAWING_PLUGIN,
         "drawing_run",
         {{"drawing_run", "the plug-in's run()", true},
          {"fftwf_execute", "FFTW, which its run() calls", true},
          {"sinf", "the math library", true},
          {"cairo_image_surface_create", "cairo, which draws its picture", false},
          {"pixman_image_create_bits", "pixman, which only cairo links", false},
          {"FcInit", "fontconfig, which only cairo links", false},
          {"xcb_connect", "X's client library", false}}},
        {OXB_TEST_RESAMPLING_PLUGIN,
         "resampling_run",
         {{"resampling_run", "the plug-in's run()", true},
          {"swr_convert", "libswresample, which its run() calls", true},
          {"av_get_cpu_flags", "libavutil, which links libX11", true},
          {"soxr_process", "libsoxr, which the resampler links", true},
          {"vaInitialize", "VA-API's library, which libavutil links", true},
          {"linked_filter", "a DSP library linking libX11", true},
          {"vaGetDisplay", "VA-API's X backend", false},
          {"vdp_device_create_x11", "VDPAU, which presents video on X", false},
          {"XOpenDisplay", "libX11", false},
          {"xcb_connect", "X's client library", false}}},
    };
    for (const auto& p : plugIns) {
        SCOPED_TRACE(p.plugIn);
        void* const library = ::dlopen(p.plugIn, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const void* const run = ::dlsym(library, p.run);
        ASSERT_NE(run, nullptr);
        size_t bytes = 0;
        EXPECT_EQ(te_keep_library_resident(run, &bytes), 1) << "the memory-lock limit refused " << bytes << " bytes";
        for (const auto& [function, of, locked] : p.functions) {
            const void* const at = ::dlsym(library, function);
            ASSERT_NE(at, nullptr) << function;
            EXPECT_EQ(lockedMapping(at), locked) << of;
        }
        ::dlclose(library);
    }
}

namespace {

// What draws, as a test of the keep sees it: the window systems' libraries (X's, Wayland's), GL and
// the drawing and widget toolkits installed plug-ins link.
bool drawsForTheTest(const std::string& soname)
{
    for (const char* stem : {"libX", "libxcb", "libwayland", "libGL", "libEGL", "libOpenGL", "libcairo", "libpixman", "libpango",
                             "libgtk", "libgdk", "libfreetype", "libfontconfig", "libharfbuzz", "libQt6Gui", "libQt6Widgets"})
        if (soname.rfind(stem, 0) == 0)
            return true;
    return false;
}

// Whether every segment the keep locks of `o` is locked where it is mapped.
bool lockedWhole(const te_resident::Object& o)
{
    return !o.kept.empty() && std::all_of(o.kept.begin(), o.kept.end(), [](const Span& s) {
        return lockedMapping(reinterpret_cast<const void*>(s.from)) && lockedMapping(reinterpret_cast<const void*>(s.to - 1));
    });
}

// In a process of its own (fork: nothing locked yet, nothing of another plug-in's), `file` loaded as
// a host loads it and its first plug-in's run() kept; a line for each library it reaches, through
// `into`: its name, whether locked whole, whether some road reaches it from the plug-in through no
// drawing library, whether it draws; then a line of what the keep said, with the bytes it holds
// locked of them all (the account of what is kept, the parent's copy, counts the runtimes the
// parent kept as kept already), or where it refused, those it left unlocked.
[[noreturn]] void keepAPlugInAndSay(const std::string& file, int into)
{
    std::string said;
    void* const library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Descriptors = const LV2_Descriptor* (*)(uint32_t);
    const auto descriptors = library ? reinterpret_cast<Descriptors>(::dlsym(library, "lv2_descriptor")) : nullptr;
    const LV2_Descriptor* const descriptor = descriptors ? descriptors(0) : nullptr;
    if (!descriptor || !descriptor->run) {
        said = "unloadable\n";
    } else {
        size_t bytes = 0;
        const int32_t locked = te_keep_library_resident(reinterpret_cast<const void*>(descriptor->run), &bytes);
        const std::vector<te_resident::Object> loaded = te_resident::loadedObjects();
        const te_resident::Object* plugIn = nullptr;
        for (const auto& o : loaded)
            if (o.holds(reinterpret_cast<uintptr_t>(descriptor->run)))
                plugIn = &o;
        const auto reached = te_resident::withNeeded(loaded, {plugIn}, -1);
        const auto notThroughDrawing =
            te_resident::withNeeded(loaded, {plugIn}, -1, [](const te_resident::Object& o) { return drawsForTheTest(o.soname); });
        size_t kept = 0;
        for (const te_resident::Object* o : reached)
            kept += lockedWhole(*o) ? o->bytes() : 0;
        for (const te_resident::Object* o : reached)
            said += o->soname + ' ' + std::to_string(lockedWhole(*o)) + ' ' +
                    std::to_string(std::find(notThroughDrawing.begin(), notThroughDrawing.end(), o) != notThroughDrawing.end()) + ' ' +
                    std::to_string(drawsForTheTest(o->soname)) + '\n';
        said += "keep " + std::to_string(locked) + ' ' + std::to_string(locked ? kept : bytes) + '\n';
    }
    for (size_t at = 0; at < said.size();) {
        const ssize_t wrote = ::write(into, said.data() + at, said.size() - at);
        if (wrote <= 0)
            break;
        at += size_t(wrote);
    }
    ::_exit(0);
}

// The files of the installed LV2 plug-ins, each once (a bundle's plug-ins share one), as lilv finds
// them on the machine's LV2 path.
std::vector<std::string> installedPlugInFiles()
{
    std::vector<std::string> files;
    LilvWorld* const world = lilv_world_new();
    lilv_world_load_all(world);
    const LilvPlugins* const plugins = lilv_world_get_all_plugins(world);
    LILV_FOREACH (plugins, i, plugins) {
        const LilvNode* const uri = lilv_plugin_get_library_uri(lilv_plugins_get(plugins, i));
        char* const path = uri ? lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr) : nullptr;
        if (path && std::find(files.begin(), files.end(), path) == files.end())
            files.emplace_back(path);
        lilv_free(path);
    }
    lilv_world_free(world);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Every LV2 plug-in installed, kept as the studio keeps one as its instance is first activated: its
// own code and every library its run() can reach through no drawing library locked whole, and no
// drawing library (cairo, pango, GTK, GL, X's) ever; with the kilobytes kept and what was left out,
// each. Where the memory-lock limit refuses (a user at 8 MiB, a plug-in with many codecs), what it
// locked is still no drawing library's, and the plug-in's own code is locked first.
TEST(Resident, EveryInstalledPlugInKeepsWhatItsRunCanReachAndNothingThatDraws)
{
    const std::vector<std::string> files = installedPlugInFiles();
    ASSERT_FALSE(files.empty()) << "no LV2 plug-in is installed (x42-plugins comes with the test packages)";
    std::printf("%-44s %9s  %s\n", "plug-in", "kB kept", "left out");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            keepAPlugInAndSay(file, pipe[1]);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, size_t(got));
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the plug-in's process ended " << status;
        ASSERT_NE(said, "unloadable\n") << "no plug-in with a run() in it";
        std::istringstream lines(said);
        int keep = -1;
        size_t bytes = 0;
        std::string leftOut;
        bool ownLocked = false, first = true;
        std::vector<std::string> unlocked;
        for (std::string name; lines >> name;) {
            if (name == "keep") {
                lines >> keep >> bytes;
                continue;
            }
            int locked = 0, reachable = 0, drawing = 0;
            lines >> locked >> reachable >> drawing;
            if (first)
                ownLocked = locked;
            first = false;
            EXPECT_FALSE(drawing && locked) << name << " draws, and was locked";
            if (reachable && !locked)
                unlocked.push_back(name);
            if (!locked)
                leftOut += (leftOut.empty() ? "" : ", ") + name;
        }
        EXPECT_TRUE(ownLocked) << "its own code is not locked";
        if (keep == 1) {
            for (const std::string& name : unlocked)
                ADD_FAILURE() << name << ", which its run() can reach through no drawing library, is not locked";
        }
        std::printf("%-44s %9s  %s\n", std::filesystem::path(file).filename().c_str(),
                    keep == 1 ? std::to_string(bytes / 1024).c_str() : ("refused " + std::to_string(bytes / 1024)).c_str(),
                    leftOut.empty() ? "-" : leftOut.c_str());
    }
}
