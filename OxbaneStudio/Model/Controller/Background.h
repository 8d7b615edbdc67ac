#pragma once
// Work off the main thread whose result comes back to it. The job runs on `pool` (the studio's work
// pool unless told) with the copies it captured and must not touch the controller; `done` runs later
// on the main thread's event loop, and only while `owner` still exists.

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "Platform/Process/HandedOver.h"

#include <functional>
#include <memory>

namespace OxbaneStudio {

template <class Result>
void inBackground(QObject* owner, std::function<Result()> job, std::function<void(Result)> done,
                  QThreadPool* pool = &workPool())
{
    QPointer<QObject> guard(owner);
    pool->start(Platform::Process::handedOver([guard, job = std::move(job), done = std::move(done)]() mutable {
        auto result = std::make_shared<Result>(job());
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  Platform::Process::handedOver([guard, done = std::move(done), result] {
                                      if (guard)
                                          done(std::move(*result));
                                  }),
                                  Qt::QueuedConnection);
    }));
}

} // namespace OxbaneStudio
