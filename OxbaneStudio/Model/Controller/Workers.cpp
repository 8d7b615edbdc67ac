#include "OxbaneStudio/Model/Controller/Workers.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace OxbaneStudio {

namespace {

// Made once and never deleted: a job still running when the process ends goes with it (the studio
// ends with _exit; what must land before the end is waited for by its owner, with a bound).
QThreadPool* made(const char* name, int threads)
{
    auto* pool = new QThreadPool;
    pool->setObjectName(QString::fromLatin1(name));
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

QThreadPool& renderPool()
{
    static QThreadPool* const pool = made("oxb-render", std::max(1, QThread::idealThreadCount() - 1));
    return *pool;
}

QThreadPool& workPool()
{
    static QThreadPool* const pool = made("oxb-work", std::max(2, QThread::idealThreadCount()));
    return *pool;
}

} // namespace OxbaneStudio
