#pragma once
// The owner of one song this studio opened, from its open to the end of its last write. It holds
// what must outlive the song's place in the window: the song's lock (SongLock), the queue of its
// song.json writes (QueuedWrites) with what the last one left on the disk, the takes of its
// recordings still being finished, and the orphan sweep, which runs behind the close's write.
// AppModel keeps what the window shows; a closed song's owner lives on until its end.
//
// Its end runs once, in `end`, in this order: the song is closed (the window writes nothing more
// into it); the close's write, and the write of every take finished after the close, has landed or
// failed and what it came to has been said; then the lock goes. So no studio, this one reopening
// the song or another, reads song.json before the close's write is in it, and no take finished
// after the close lands in a folder nobody holds. The lock's file is removed on a worker (its folder
// may sit on a busy disk) and the end is told on this thread only once it is gone; meanwhile the
// owner still names the song as its own.
//
// The quit ends the owner in two halves (see QuitPlan): beginQuit starts its last write, and quitBy
// waits for it up to the quit's deadline and ends the owner whatever it came to. The lock is not let
// go by the quit's thread: it goes on the thread that sees the last write in place or failed, and
// quitBy waits for it to have gone (its file removed) within the same deadline, so that a studio that
// sees this one ended finds the song free. Past the bound it goes while the process ends; a write that
// never lands keeps it until the process has ended, when the kernel lets it go (the process's end
// leaves it alone: LockFile::Release), leaving its file, which the next taker takes over. So no other
// studio reads song.json while the quit's write may still land over it. What waited for the owner's
// end (a reopen of the song) is dropped by the quit, not run.
//
// Main thread only. When the open brought no lock (a song just made), the song's first write
// takes it on the writer's thread, as making the lock file waits for the disk; until it holds it,
// the song is known by its folder alone (identity() answers none).

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/QueuedWrites.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace OxbaneStudio {

class SongOwner {
public:
    // A take being recorded: the track, its file's name and where it starts.
    struct PendingTake {
        std::int64_t track = 0;
        std::string file;
        std::int64_t start = 0;
    };
    // A stopped recording whose take files are being finished on the take files' thread, and what
    // its takes join the song with once they are.
    struct TakesFinishing {
        std::uint64_t id = 0;
        std::shared_ptr<RuruvavOzed::AudioEngine::Stopped> stopped;
        std::vector<PendingTake> pending;
        std::string skipped; // the tracks left out, as said
        std::string lead;    // what the take's message follows (the recording stopped at the limit)
        std::string silence; // how long the interface's server did not answer during it, as said
        std::string shown;   // the message the stop left: one said after it stays
        bool filesFinished = false; // its files are finished: its takes join once those before them have
    };
    // What the newest write of song.json came to: why it failed, or where the song.json it could not
    // read back was moved aside.
    struct Outcome {
        bool ok = true;
        std::string error;
        std::optional<std::filesystem::path> movedAside;
    };

    // `lock`: the song's, when the open took it or tried to (else the first write takes it). `told`
    // hears every newest write's outcome, on this thread; `ended` runs once the owner's end ran.
    SongOwner(std::filesystem::path folder, std::optional<SongLock> lock, std::function<void(const Outcome&)> told,
              std::function<void()> ended);
    // Waits for the writes on their way.
    ~SongOwner();
    SongOwner(const SongOwner&) = delete;
    SongOwner& operator=(const SongOwner&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The song folder's device and inode, as its lock was taken on them; none without a lock.
    std::optional<SongLock::Identity> identity() const;

    // ----- writes
    // Hands song.json's write of `document` to the queue, unless the file holds it already (one that
    // does not encode is left to the write, which says why). With `sweep`, the song's WAV files no take
    // names go to the trash once that write has landed. `always`: written even when the file holds it.
    void save(const RuruvavOzed::SongDocument& document, bool sweep, bool always = false);
    // Notes that `file` holds `bytes` as it stands now (song.json as the open read it, `seen` the
    // file it read).
    void noteWritten(const std::filesystem::path& file, std::string bytes,
                     std::optional<RuruvavOzed::FileIdentity> seen = std::nullopt);
    // Whether a write was given whose outcome has not been told yet.
    bool writing() const { return queue_.pending(); }

    // ----- takes still being finished, in the order stopped
    std::vector<TakesFinishing> finishing;
    // The song as it was closed, when it was closed before its takes were in: every take finished
    // after the close joins this one copy, in the order stopped, and each save of it holds them all.
    std::optional<RuruvavOzed::SongDocument> closedSong;

    // ----- the end
    // The song left the window: the owner ends once its last write and its takes are in.
    void close();
    bool closed() const { return closed_; }
    bool ended() const { return ended_; }
    // Ends a closed owner whose writes and takes are all in (after a take joined its song).
    void endIfDone();
    // Runs `then` once the owner has ended: at once when it has.
    void whenEnded(std::function<void()> then);
    // Waits for every write given to land and tells it (tests that read the files, an open read on
    // this thread); a closed owner then ends unless takes are still being finished.
    void finish();
    // The quit's first half: the last write started (QueuedWrites::beginQuit), the lock to go once it
    // is in place or failed; what waited for the owner's end is dropped.
    void beginQuit();
    // The quit's second half: waits until `deadline` for that write, then the owner ends whatever it
    // came to. True when it was in place in time.
    bool quitBy(std::chrono::steady_clock::time_point deadline);

private:
    // What one write of song.json holds and how it went, filled on the writing thread before the
    // queue tells its outcome; every field the writer fills is read and written under `mutex`.
    struct Save {
        std::filesystem::path file;
        std::string bytes;
        std::mutex mutex;
        std::string error;
        std::optional<std::filesystem::path> movedAside;
        bool landed = false;
    };
    // The lock, shared with the writer's thread, which takes it when the open did not.
    struct Hold {
        std::mutex mutex;
        SongLock lock;
        std::filesystem::path folder;
        std::atomic<bool> asked{false}; // taken, or tried and not to be tried again
        void take();
        // `wait`: for a write or a worker still holding the lock; else a lock still being taken is
        // left to the kernel, as the process ends.
        void release(bool wait);
    };
    // What the last write left, and the file it left: a write of the same song over that same file
    // looks at the file and writes nothing when it still holds them.
    struct Written {
        std::filesystem::path file;
        std::string bytes;
    };

    static std::function<bool()> write(RuruvavOzed::SongDocument document, std::shared_ptr<Save> save,
                                       std::shared_ptr<Hold> hold, std::shared_ptr<RuruvavOzed::SongFilesSeen> seen,
                                       bool held, bool sweep);
    void told(bool ok);
    // The close's end: the lock let go on a worker, then `end`.
    void letGo();
    // How `end` treats the lock: let go now (waiting for a write taking it), or left to the last
    // write's landing (the quit).
    enum class Lock { letGoNow, leftToTheWrite };
    void end(Lock lock);

    std::filesystem::path folder_;
    std::shared_ptr<Hold> hold_;
    std::function<void(const Outcome&)> onTold_;
    std::function<void()> onEnded_;
    std::vector<std::function<void()>> whenEnded_;
    std::optional<Written> written_;
    // What the song's files were as its open and writes left them, shared with the writing threads.
    std::shared_ptr<RuruvavOzed::SongFilesSeen> seen_ = std::make_shared<RuruvavOzed::SongFilesSeen>();
    std::shared_ptr<Save> newest_; // of the newest write given
    bool closed_ = false;
    bool ended_ = false;
    bool releasing_ = false; // the lock is being let go on a worker; the end follows
    bool quitting_ = false;  // the quit has begun: the owner ends in quitBy, not by itself
    std::optional<SongLock::Identity> releasingIdentity_;
    std::unique_ptr<QObject> answers_; // the worker's answer comes only while the owner is there
    RuruvavOzed::QueuedWrites queue_; // last: it goes first, waiting for its writer
};

} // namespace OxbaneStudio
