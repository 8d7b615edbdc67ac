#include "VornDocKit/VornDocPools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThreadPool>

#include <vector>

namespace VornDocKit {

namespace {

QMutex& poolsLock()
{
    static QMutex lock;
    return lock;
}

std::vector<QThreadPool*>& pools()
{
    static auto* const all = new std::vector<QThreadPool*>;
    return *all;
}

void waitForEveryPool()
{
    // Waited for outside the lock: work under way may make a pool of its own.
    std::vector<QThreadPool*> every;
    {
        const QMutexLocker locker(&poolsLock());
        every = pools();
    }
    // Nobody will see what is queued: a document closing with the application has no window left.
    for (QThreadPool* pool : every) pool->clear();
    const QDeadlineTimer deadline{endWaitLimit};
    for (QThreadPool* pool : every) pool->waitForDone(int(deadline.remainingTime()));
}

}  // namespace

QThreadPool* poolWaitedForAtEnd(const char* name, int maxThreads)
{
    auto* pool = new QThreadPool;
    pool->setObjectName(QString::fromLatin1(name));
    if (maxThreads > 0) pool->setMaxThreadCount(maxThreads);
    const QMutexLocker locker(&poolsLock());
    if (pools().empty()) qAddPostRoutine(waitForEveryPool);
    pools().push_back(pool);
    return pool;
}

}  // namespace VornDocKit
