#pragma once
// The quit's last writes: what keeps the user's work on the disk, in one order, within its bounds.
//
// The controller's quit (AppModel::terminate) runs, in this order, each step within its own limit:
//   a. the transport stops; a recording's take files still being finished are waited for, one after
//      another in the order stopped, `takeLimit` (5 s) for them all: what was recorded is the work
//      least to be lost, and its takes join the song the quit saves;
//   b. a long job (an export, a print, an import, a match) is stopped as its Stop does and waited for
//      up to `jobLimit` (1.5 s); one that does not end by then is left, its files unswept;
//   c. the open song is saved (its sweep only when nothing can still be writing into its folder);
//   d. the interface closes, waited for up to `deviceLimit` (1 s): a server that stopped answering
//      would hold the close for ever;
//   e. this plan: the songs' last writes within `songLimit` (5 s), then the rest within `writeLimit`
//      (500 ms).
// The process's end follows (endProcess: the keyring, then the settings' last changes).
//
// Every last write is started before any is waited for, in this order:
//   1. the open song's song.json (the edit the user made last);
//   2. the songs closed whose writes are still on their way, in the order they were closed;
//   3. the files the user exported (a sheet's CSV) still being written, in the order asked for
//      (Platform::Files::ExportWrites);
//   4. the studio's own files: inputs.json, latency.json, the interface used last, then the smaller
//      files of QueuedFiles (a listening page, a fitted pedal's unit);
//   5. the settings, as they stand now.
// Each goes into place without waiting for its flush (QueuedWrites::beginQuit): on a disk whose
// syncs take seconds, every write is on its way at once, and none waits behind another's sync.
//
// The songs' writes are the user's work, as a finishing take is: the open song's is waited for first,
// then the closing songs', all up to one deadline `songLimit` (5 s) from the start. A song's write
// looks at its folder a few times before its rename (song.json, its backup, the temporary file), and
// a disk can take 300 ms a look (a USB stick, a network home): half a second would lose the last edit
// there at every quit. What follows shares one bound, `writeLimit` (500 ms), counted from when the
// songs' waits ended, in the same order: every wait ends at that one deadline, each step spending what
// the ones before it left, and a write already in place costs nothing. No step waits past its
// deadline: a write not in place by then goes on while the process ends and lands if the disk lets it
// before the end; the file the disk holds stays in place until then. An export is the exception: one
// not in place by the deadline never is (its file stays as it was, and nothing is left beside it, since
// an export's folder is the user's and no start of the studio sweeps it); only one whose file is being
// named right at the deadline is waited for, up to ExportWrites::namingLimit (200 ms) more.
//
// A song's lock goes once its last write is in place or has failed, on whichever thread sees it,
// within the bound or after it; a write that never lands keeps the lock until the process has ended
// (SongOwner::beginQuit). A reopen of a closing song that waited for its end is dropped. What changes
// in the settings after this step (the windows' sizes, kept as the windows go) is written by the
// process's end (endProcess), whose write of the settings is ordered behind this one.
//
// Main thread only; made, run and dropped within one quit.

#include <chrono>
#include <functional>
#include <vector>

namespace Platform::Files {
class ExportWrites;
}
namespace Platform::Settings {
class SettingsStore;
}
namespace RuruvavOzed {
class QueuedFiles;
class QueuedWrites;
namespace AudioDevices {
class LastUsed;
}
} // namespace RuruvavOzed

namespace OxbaneStudio {

class SongOwner;

class QuitPlan {
public:
    static constexpr std::chrono::milliseconds takeLimit{5000};
    static constexpr std::chrono::milliseconds jobLimit{1500};
    static constexpr std::chrono::milliseconds deviceLimit{1000};
    // The bound of the songs' last writes, and the one the other waits then share.
    static constexpr std::chrono::milliseconds songLimit{5000};
    static constexpr std::chrono::milliseconds writeLimit{500};

    // The steps, each in its place of the order above whatever order they are given in.
    void openSong(SongOwner& owner);
    void closingSong(SongOwner& owner); // in the order closed
    void exports(Platform::Files::ExportWrites& writes);
    void studioFile(RuruvavOzed::QueuedWrites& writes);
    void lastUsedDevice(RuruvavOzed::AudioDevices::LastUsed& lastUsed);
    void studioFiles(RuruvavOzed::QueuedFiles& files);
    void settings(Platform::Settings::SettingsStore& settings);

    // Starts every step's write, then waits for the songs' until `songBound` from now and for the
    // others' until `bound` after that. True when every write was in place by its deadline.
    bool run(std::chrono::milliseconds songBound = songLimit, std::chrono::milliseconds bound = writeLimit);

private:
    enum class Rank { openSong, closingSong, exports, studioFile, lastUsedDevice, studioFiles, settings };
    struct Step {
        Rank rank;
        std::function<void()> begin;
        std::function<bool(std::chrono::steady_clock::time_point)> waitBy;
    };
    void add(Rank rank, std::function<void()> begin, std::function<bool(std::chrono::steady_clock::time_point)> waitBy);

    std::vector<Step> steps_;
};

} // namespace OxbaneStudio
