#include "Platform/Files/ExportWrites.h"

#include "Platform/Files/WholeFile.h"

#include <algorithm>

#include <pthread.h>

namespace Platform::Files {

ExportWrites& ExportWrites::shared()
{
    // Never destroyed: its thread waits for work to the process's end.
    static ExportWrites* const writes = new ExportWrites;
    return *writes;
}

void ExportWrites::write(QByteArray path, QByteArray contents, std::function<void(bool)> done)
{
    const std::lock_guard guard(lock_);
    waiting_.push_back({std::move(path), std::move(contents), std::move(done)});
    if (!writer_.joinable())
        writer_ = std::thread([this] { run(); });
    changed_.notify_all();
}

void ExportWrites::run()
{
    pthread_setname_np(pthread_self(), "oxb-export"); // the writer of exports
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return !waiting_.empty(); });
        Export next = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        WholeFile::How how;
        how.readers = WholeFile::Readers::asReplaced;
        how.flush = !quitting_;
        how.unnamed = true;
        guard.unlock();
        bool named = false;
        how.gate = [this, &named](const std::function<bool()>& name) {
            const std::lock_guard naming(naming_);
            if (closed_)
                return false;
            named = name();
            return true;
        };
        const bool kept = !WholeFile::replace(next.path, next.contents, how) && named;
        if (next.done)
            next.done(kept);
        guard.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void ExportWrites::beginQuit()
{
    const std::lock_guard guard(lock_);
    quitting_ = true;
}

bool ExportWrites::quitBy(std::chrono::steady_clock::time_point deadline)
{
    bool ended = false;
    {
        std::unique_lock guard(lock_);
        ended = changed_.wait_until(guard, deadline, [this] { return waiting_.empty() && !writing_; });
        waiting_.clear();
    }
    std::unique_lock naming(naming_, std::defer_lock);
    if (!naming.try_lock_until(std::max(deadline, std::chrono::steady_clock::now()) + namingLimit))
        return false;
    closed_ = true;
    return ended;
}

} // namespace Platform::Files
