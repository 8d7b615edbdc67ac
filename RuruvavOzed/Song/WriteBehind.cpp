#include "RuruvavOzed/Song/WriteBehind.h"

#include <algorithm>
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

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard guard(lock_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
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
    std::int64_t sent = keepBelow_;
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [&] { return ending_ || upTo_ > sent; });
        if (ending_)
            return;
        const std::int64_t upTo = upTo_;
        guard.unlock();
        // What was sent before and has landed leaves the cache; pages still on their way stay,
        // for the next round. Then the disk starts on the new stretch.
        if (keepBelow_ < sent)
            ::posix_fadvise(fd_, off_t(keepBelow_), off_t(sent - keepBelow_), POSIX_FADV_DONTNEED);
        ::sync_file_range(fd_, off_t(sent), off_t(upTo - sent), SYNC_FILE_RANGE_WRITE);
        sent = upTo;
        guard.lock();
    }
}

} // namespace RuruvavOzed
