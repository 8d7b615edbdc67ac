#pragma once
// Sends a file that one thread appends to the disk behind it, a stretch at a time, from a thread
// of its own, and drops from the page cache what has landed, so that the appending thread never
// waits for the disk: on a busy disk the kernel's write-back throttling can hold a call that
// starts write-back for seconds, longer than a record ring lasts. A take of hours then leaves no
// pile of pages waiting for the disk, which a memory limit's reclaim would stop to wait on (the
// ring reader's reads among them) or make room for by taking back the pages those reads need.
// The thread waits for each stretch to land before it drops it, one stretch behind the appender, and
// keeps the first write-back error the disk gives (finish tells it).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace RuruvavOzed {

class WriteBehind {
public:
    // `fd` stays open while this lives; its first `keepBelow` bytes stay in the cache (a header
    // rewritten at the end).
    WriteBehind(int fd, std::int64_t stretchBytes, std::int64_t keepBelow);
    // Stops the thread once a call it is making returns; it starts no other.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The file now holds `bytes`; wakes the thread each time a stretch more is there. Never waits
    // on the disk.
    void wrote(std::int64_t bytes);
    // Stops the thread as the destructor does; the errno of the first write-back that failed
    // (an I/O error the disk gave for pages already written), 0 when none did.
    int finish();

private:
    void run();

    const int fd_;
    const std::int64_t stretch_;
    const std::int64_t keepBelow_;
    std::int64_t posted_ = 0; // the appending thread's own: the last size handed over
    std::mutex lock_;
    std::condition_variable wake_;
    std::int64_t upTo_ = 0; // bytes to send
    bool ending_ = false;
    int error_ = 0; // under lock_
    std::thread thread_;
};

} // namespace RuruvavOzed
