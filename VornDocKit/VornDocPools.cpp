#include "VornDocKit/VornDocPools.h"

#include <QCoreApplication>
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
    for (QThreadPool* pool : every) pool->waitForDone();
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
