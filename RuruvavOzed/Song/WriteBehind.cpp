#include "RuruvavOzed/Song/WriteBehind.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>

namespace RuruvavOzed {

WriteBehind::WriteBehind(int fd, std::int64_t stretchBytes, std::int64_t keepBelow)
    : fd_(fd), stretch_(std::max<std::int64_t>(stretchBytes, 1)), keepBelow_(keepBelow), posted_(keepBelow),
      upTo_(keepBelow)
{
    thread_ = std::thread([this] {
        // "oxb-behind": a recording's write-behind.
        pthread_setname_np(pthread_self(), "oxb-behind");
        run();
    });
}

WriteBehind::~WriteBehind() { finish(); }

int WriteBehind::finish()
{
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard guard(lock_);
    return error_;
}

void WriteBehind::wrote(std::int64_t bytes)
{
    if (bytes - posted_ < stretch_)
        return;
    posted_ = bytes;
    {
        std::lock_guard guard(lock_);
        upTo_ = bytes;
    }
    wake_.notify_all();
}

void WriteBehind::run()
{
    std::int64_t sent = keepBelow_, sentBefore = keepBelow_;
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [&] { return ending_ || upTo_ > sent; });
        if (ending_)
            return;
        const std::int64_t upTo = upTo_;
        guard.unlock();
        // The stretch sent last round lands (this thread waits for it, the appending one never
        // does) and says whether the disk took it, then leaves the cache with what went before.
        // Then the disk starts on the new stretch.
        int failed = 0;
        if (sentBefore < sent && ::sync_file_range(fd_, off_t(sentBefore), off_t(sent - sentBefore),
                                                   SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                                       SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            failed = errno;
        if (keepBelow_ < sent)
            ::posix_fadvise(fd_, off_t(keepBelow_), off_t(sent - keepBelow_), POSIX_FADV_DONTNEED);
        if (::sync_file_range(fd_, off_t(sent), off_t(upTo - sent), SYNC_FILE_RANGE_WRITE) != 0 && failed == 0)
            failed = errno;
        sentBefore = sent;
        sent = upTo;
        guard.lock();
        if (failed != 0 && error_ == 0)
            error_ = failed;
    }
}

} // namespace RuruvavOzed
