#pragma once
// Writes of one file that its owner's thread hands off: each runs on a thread of its own, one at a
// time and in the order given, as a write's flush to the disk can take seconds on a busy disk and
// the window must not wait for it. Only the newest write's outcome is told, on the owner's thread:
// an older one that lands after a newer was given says nothing about what the file will hold.
// Made, used and ended on one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThreadPool;

namespace RuruvavOzed {

class QueuedWrites {
public:
    // `told` hears whether the newest write given so far landed, once it has.
    explicit QueuedWrites(std::function<void(bool ok)> told = {});
    // Waits for the write on its way; what it tells is then not told.
    ~QueuedWrites();
    QueuedWrites(const QueuedWrites&) = delete;
    QueuedWrites& operator=(const QueuedWrites&) = delete;

    // Queues the write (true when it landed) behind those given before it.
    void start(std::function<bool()> write);
    // Waits until every write given has landed and tells the newest one's outcome now, if it was not
    // told yet (the answer on its way is then dropped).
    void finish();
    // Whether a write was given whose outcome has not been told yet.
    bool pending() const { return given_ > told_; }

private:
    void tell(uint64_t write, bool ok);

    std::function<void(bool)> onTold_;
    std::unique_ptr<QThreadPool> pool_;
    // Answers are posted to it; they go with it when the writes end.
    std::unique_ptr<QObject> answers_;
    uint64_t given_ = 0;
    uint64_t told_ = 0;
    // The newest write that landed and how; set by the writing thread, read by finish().
    struct Landed {
        std::mutex mutex;
        uint64_t write = 0;
        bool ok = true;
    };
    std::shared_ptr<Landed> landed_ = std::make_shared<Landed>();
};

} // namespace RuruvavOzed
