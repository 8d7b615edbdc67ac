#include "RuruvavOzed/Song/QueuedWrites.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "Platform/Process/HandedOver.h"

#include <QObject>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace RuruvavOzed {

// What the owner and the writing threads share; it stays while any of them holds it, so a writer
// left behind at the quit never reaches a queue that went.
struct QueuedWrites::Shared {
    std::mutex mutex;
    std::condition_variable moved;
    std::function<bool()> next; // the newest write not begun, if any
    uint64_t nextNumber = 0;
    bool writing = false; // the writer thread is on its way
    int quitWriters = 0;  // the quit's own threads still on their way
    uint64_t done = 0;    // the newest write that ended, and how
    bool doneOk = true;
    // Renames pass one at a time, and never put back a write older than the one in place. A rename
    // may wait for the disk's journal while it holds `renames`: the quit never waits on it, and reads
    // `renamed` under `mutex` (it is written under both).
    std::mutex renames;
    uint64_t renamed = 0;
    // The writer's write whose bytes are all in its temporary file and that is not renamed yet (its
    // flush may take seconds): the quit renames it into place itself. Under `mutex`.
    struct Written {
        uint64_t number = 0;
        std::filesystem::path temporary, target;
    };
    std::optional<Written> written;
    // The write the quit waits for (0 before the quit), and what runs once it is in place or has
    // ended (see beginQuit). Under `mutex`; the hook runs outside it.
    uint64_t quitNumber = 0;
    std::function<void()> landed;
    // The hook was taken and has not returned yet. The quit waits for it as it waits for the write:
    // the thread running it (a writer's) ends with the process, and what the hook does (a song's lock
    // file removed) would otherwise be left half done by an exit that came first.
    bool landedRunning = false;

    // The quit's hook, taken to be run once the mutex is let go, when its write is in place or ended.
    std::function<void()> landedNowLocked()
    {
        if (quitNumber == 0 || !landed || (renamed < quitNumber && done < quitNumber))
            return {};
        landedRunning = true;
        return std::exchange(landed, nullptr);
    }
    // Whether the quit's hook is still to run or running. Under `mutex`.
    bool landedPending() const { return landed || landedRunning; }
    void runHook(const std::function<void()>& hook)
    {
        if (!hook)
            return;
        hook();
        std::lock_guard lock(mutex);
        landedRunning = false;
        moved.notify_all();
    }

    // Runs `write` as write `number` of this file on the calling thread.
    bool run(const std::function<bool()>& write, uint64_t number, AtomicFile::Flush flush)
    {
        AtomicFile::Landing landing;
        landing.flush = flush;
        landing.gate = [this, number](const std::function<bool()>& rename) {
            std::lock_guard lock(renames);
            {
                std::lock_guard told(mutex);
                written.reset();
            }
            // Older than the file in place, or put in place already by the quit.
            if (number < renamed || (number == renamed && renamedByTheQuit))
                return false;
            if (rename()) {
                std::function<void()> hook;
                {
                    std::lock_guard told(mutex);
                    renamed = number;
                    hook = landedNowLocked();
                    moved.notify_all();
                }
                runHook(hook);
            }
            return true;
        };
        if (flush == AtomicFile::Flush::bytesAndFolder)
            landing.written = [this, number](const std::filesystem::path& temporary, const std::filesystem::path& target) {
                std::lock_guard lock(mutex);
                written = Written{number, temporary, target};
                moved.notify_all();
            };
        AtomicFile::setLanding(&landing);
        bool ok = false;
        try {
            ok = write();
        } catch (...) {
            ok = false;
        }
        AtomicFile::setLanding(nullptr);
        std::lock_guard lock(mutex);
        if (written && written->number == number)
            written.reset();
        return ok;
    }

    // The quit's end: the writer's newest write, its bytes written and its flush still on its way,
    // is renamed into place now (the kernel writes the bytes back after the exit). Never waits on
    // `renames`: a writer inside its own rename is left to land it.
    bool renameWhatTheWriterWrote(uint64_t number)
    {
        std::unique_lock renaming(renames, std::try_to_lock);
        if (!renaming.owns_lock())
            return false;
        std::unique_lock lock(mutex);
        if (!written || written->number != number || renamed >= number)
            return false;
        const Written what = *written;
        lock.unlock();
        if (::rename(what.temporary.c_str(), what.target.c_str()) != 0)
            return false;
        lock.lock();
        renamed = number;
        renamedByTheQuit = true;
        std::function<void()> hook = landedNowLocked();
        moved.notify_all();
        lock.unlock();
        runHook(hook);
        return true;
    }
    bool renamedByTheQuit = false; // under `renames`


    // Write `number` ended, landed or not; `quitWriter`: it was the quit's own.
    void ended(uint64_t number, bool ok, bool quitWriter = false)
    {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex);
            if (quitWriter)
                --quitWriters;
            if (number >= done) {
                done = number;
                doneOk = ok;
            }
            hook = landedNowLocked();
            moved.notify_all();
        }
        runHook(hook);
    }
};

QueuedWrites::QueuedWrites(std::function<void(bool ok)> told)
    : onTold_(std::move(told)), shared_(std::make_shared<Shared>()), answers_(std::make_unique<QObject>())
{
}

QueuedWrites::~QueuedWrites()
{
    std::unique_lock lock(shared_->mutex);
    shared_->moved.wait(lock, [&] { return !shared_->writing && shared_->quitWriters == 0; });
}

void QueuedWrites::start(std::function<bool()> write)
{
    const uint64_t number = ++given_;
    std::lock_guard lock(shared_->mutex);
    shared_->next = std::move(write);
    shared_->nextNumber = number;
    if (shared_->writing)
        return;
    shared_->writing = true;
    std::thread([this, shared = shared_, answers = answers_.get()] {
        pthread_setname_np(pthread_self(), "oxb-disk"); // the queued writes' disk writer
        std::unique_lock lock(shared->mutex);
        while (shared->next) {
            const std::function<bool()> write = std::exchange(shared->next, nullptr);
            const uint64_t number = shared->nextNumber;
            lock.unlock();
            const bool ok = shared->run(write, number, AtomicFile::Flush::bytesAndFolder);
            shared->ended(number, ok);
            // The owner waits for this thread before `answers` goes; what is posted to it goes with it.
            QMetaObject::invokeMethod(answers, Platform::Process::handedOver([this, number, ok] { tell(number, ok); }),
                                      Qt::QueuedConnection);
            lock.lock();
        }
        shared->writing = false;
        shared->moved.notify_all();
    }).detach();
}

void QueuedWrites::finish()
{
    // The writer is waited for even when every outcome was told: after the quit's end the write
    // it was held in is still on its way, and what its caller reads or removes next must not race it.
    bool ok = true;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->moved.wait(lock, [&] { return !shared_->writing && shared_->quitWriters == 0; });
        ok = shared_->doneOk;
    }
    if (pending())
        tell(given_, ok);
}

void QueuedWrites::beginQuit(std::function<void()> landed)
{
    if (!pending()) {
        if (landed)
            landed();
        return;
    }
    const uint64_t newest = given_;
    std::unique_lock lock(shared_->mutex);
    shared_->quitNumber = newest;
    shared_->landed = std::move(landed);
    ++shared_->quitWriters;
    if (shared_->next && shared_->nextNumber == newest) {
        // The newest write waits behind an older one, whose sync may hold the writer for seconds: it
        // is taken from the writer and written by a thread of its own, renamed into place without
        // waiting for the disk. On a disk whose syncs take seconds (a USB stick, a network home) a
        // flush before the rename would outlast the quit's bound every time, and the user's last
        // edits would be lost at every quit; the kernel writes the bytes back after the exit instead.
        std::function<bool()> write = std::exchange(shared_->next, nullptr);
        std::thread([shared = shared_, write = std::move(write), newest] {
            pthread_setname_np(pthread_self(), "oxb-disk-quit"); // the quit's write of what is unsaved
            const bool ok = shared->run(write, newest, AtomicFile::Flush::nothing);
            shared->ended(newest, ok, true);
        }).detach();
    } else {
        // The writer has the newest write on its way: it is not written a second time beside it. Once
        // its bytes are all written, a thread of the quit's renames them into place without waiting
        // for their flush, whatever the quit's own thread is waiting for meanwhile (another file's
        // write), on a disk slow to rename too.
        std::thread([shared = shared_, newest] {
            pthread_setname_np(pthread_self(), "oxb-disk-quit"); // the quit's rename of what was written
            std::unique_lock lock(shared->mutex);
            const auto landed = [&] { return shared->done >= newest || shared->renamed >= newest; };
            const auto toRename = [&] { return shared->written && shared->written->number == newest; };
            shared->moved.wait(lock, [&] { return landed() || toRename(); });
            if (!landed()) {
                lock.unlock();
                // A writer inside its own rename keeps `renames`: it lands the write itself.
                shared->renameWhatTheWriterWrote(newest);
                lock.lock();
            }
            --shared->quitWriters;
            shared->moved.notify_all();
        }).detach();
    }
    std::function<void()> hook = shared_->landedNowLocked();
    lock.unlock();
    shared_->runHook(hook);
}

bool QueuedWrites::quitBy(std::chrono::steady_clock::time_point deadline)
{
    if (!pending())
        return true;
    const uint64_t newest = given_;
    std::unique_lock lock(shared_->mutex);
    // Once renamed into place, what is left of the write (its flush) is not waited for.
    if (!shared_->moved.wait_until(lock, deadline, [&] { return shared_->done >= newest || shared_->renamed >= newest; }))
        return false;
    const bool ok = shared_->done >= newest ? shared_->doneOk : true;
    // What waited for the file to be whole is done before the quit goes on, within the same deadline:
    // past it the hook is left to finish, or not, as the process ends.
    shared_->moved.wait_until(lock, deadline, [&] { return !shared_->landedPending(); });
    lock.unlock();
    tell(newest, ok);
    return true;
}

void QueuedWrites::tell(uint64_t write, bool ok)
{
    // An older write's answer, or one that finish() told already.
    if (write != given_ || write <= told_)
        return;
    told_ = write;
    if (onTold_)
        onTold_(ok);
}

} // namespace RuruvavOzed
