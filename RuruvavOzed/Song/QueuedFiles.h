#pragma once
// The writes of the studio's smaller files that the window's thread makes (a night's listening
// page, a fitted pedal's unit file): each file has a queue of its own (QueuedWrites), so that its
// write and sync run off the window's thread, in order, a burst costing one write behind the one on
// its way; the quit renames what is left into place without waiting for the disk. Made, used and
// ended on the application's thread; `onItsThread` says whether the caller is on it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace RuruvavOzed {

class QueuedWrites;

class QueuedFiles {
public:
    QueuedFiles();
    // Waits for the writes given to land.
    ~QueuedFiles();
    QueuedFiles(const QueuedFiles&) = delete;
    QueuedFiles& operator=(const QueuedFiles&) = delete;

    // The studio's one set, for the writers that have no owner of their own.
    static QueuedFiles& shared();
    // Whether the calling thread is the application's, where the queues may be used.
    static bool onItsThread();

    // Queues `write` of the file `path` (it throws std::exception when the file could not be
    // written, the old file then untouched). When the newest write of that file fails, `failed`
    // hears why, on this thread.
    void start(const std::filesystem::path& path, std::function<void()> write,
               std::function<void(const std::string& why)> failed = {});
    // Runs `then` once the writes of `path` given so far have ended, whether they landed or not: at
    // once when none is on its way (a page opened only once it is there).
    void afterWrites(const std::filesystem::path& path, std::function<void()> then);
    // Waits until every write given has landed, and tells their failures (tests that read the files).
    void finish();
    // The quit's end of every file's writes, in QueuedWrites' two halves: every file's last write
    // started, then waited for until `deadline` in all.
    void beginQuit();
    void quitBy(std::chrono::steady_clock::time_point deadline);
    // Both halves, within `limit`.
    void finishWithin(std::chrono::milliseconds limit);

private:
    struct File;
    std::map<std::filesystem::path, std::unique_ptr<File>> files_;
};

} // namespace RuruvavOzed
