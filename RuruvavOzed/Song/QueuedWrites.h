#pragma once
// Writes of one file that its owner's thread hands off: each runs on a thread of its own, one at a
// time and in the order given, as a write's flush to the disk can take seconds on a busy disk and
// the window must not wait for it. Every write holds the whole file, so a write not yet begun when a
// newer one is given is dropped (a burst of changes costs one write behind the one on its way). Only
// the newest write's outcome is told, on the owner's thread: an older one that lands after a newer
// was given says nothing about what the file will hold.
// Made, used and ended on one thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace RuruvavOzed {

class QueuedWrites {
public:
    // `told` hears whether the newest write given so far landed, once it has.
    explicit QueuedWrites(std::function<void(bool ok)> told = {});
    // Waits for the writes given to land, the quit's own writer's too; what they tell is then not told.
    ~QueuedWrites();
    QueuedWrites(const QueuedWrites&) = delete;
    QueuedWrites& operator=(const QueuedWrites&) = delete;

    // Queues the write (true when it landed) behind the one on its way, in place of any not begun.
    void start(std::function<bool()> write);
    // Waits until every write given has landed and the writer has let go (also the quit's end's own
    // writer), and tells the newest one's outcome now, if it was not told yet (the
    // answer on its way is then dropped).
    void finish();

    // The quit's end of the writes, in two halves, so that a quit of several files starts every
    // file's last write before it waits for any (see OxbaneStudio::QuitPlan).
    //
    // beginQuit starts the newest write given on its way to its place and returns at once: one not
    // begun while the writer is held by an older one is written by a thread of its own, renamed into
    // place without waiting for the disk (its bytes' and folder's flush left to the kernel after the
    // process ends), and that older write then never renames its bytes over the newer ones; one the
    // writer has on its way is never written a second time beside it: once its bytes are all written,
    // a thread of the quit's renames them into place without waiting for their flush. No thread of
    // the quit's waits for a lock a rename holds. `landed` runs once that write is in place or has
    // failed (at once when nothing was left to write), on whichever thread saw it: what must wait for
    // the file to be whole (a song's lock) waits for it, whether the quit still waits or has gone on
    // without it.
    void beginQuit(std::function<void()> landed = {});
    // Waits until `deadline` for the write beginQuit started, and then, within the same deadline, for
    // its `landed` to return: the threads running either end with the process, which may come next.
    // Tells the newest outcome now when the write came in time, and returns whether it did (or nothing
    // was left to write); past the deadline the file the disk holds stays in place, and the write (or
    // its `landed`) may still land while the process ends.
    bool quitBy(std::chrono::steady_clock::time_point deadline);
    // Both halves at once, for a quit of this file alone.
    bool finishWithin(std::chrono::milliseconds limit)
    {
        beginQuit();
        return quitBy(std::chrono::steady_clock::now() + limit);
    }
    // Whether a write was given whose outcome has not been told yet.
    bool pending() const { return given_ > told_; }

private:
    struct Shared;
    void tell(uint64_t write, bool ok);

    std::function<void(bool)> onTold_;
    std::shared_ptr<Shared> shared_;
    // Answers are posted to it; they go with it when the writes end.
    std::unique_ptr<QObject> answers_;
    uint64_t given_ = 0;
    uint64_t told_ = 0;
};

} // namespace RuruvavOzed
