#include "RuruvavOzed/Song/QueuedWrites.h"

#include <QObject>
#include <QThreadPool>

namespace RuruvavOzed {

QueuedWrites::QueuedWrites(std::function<void(bool ok)> told)
    : onTold_(std::move(told)), pool_(std::make_unique<QThreadPool>()), answers_(std::make_unique<QObject>())
{
    // One thread: the writes land in the order they were given, the newest last.
    pool_->setMaxThreadCount(1);
}

QueuedWrites::~QueuedWrites()
{
    // The write on its way posts to `answers_`, which must outlive it.
    pool_->waitForDone();
}

void QueuedWrites::start(std::function<bool()> write)
{
    const uint64_t number = ++given_;
    pool_->start([this, write = std::move(write), number, landed = landed_, answers = answers_.get()] {
        const bool ok = write();
        {
            std::lock_guard lock(landed->mutex);
            landed->write = number;
            landed->ok = ok;
        }
        QMetaObject::invokeMethod(answers, [this, number, ok] { tell(number, ok); }, Qt::QueuedConnection);
    });
}

void QueuedWrites::finish()
{
    pool_->waitForDone();
    if (!pending())
        return;
    bool ok = true;
    {
        std::lock_guard lock(landed_->mutex);
        ok = landed_->ok;
    }
    tell(given_, ok);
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
