#include "PedalKit/Views/PictureThread.h"

#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/QuickPicture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <mutex>
#include <optional>

namespace PedalKitViews::PictureThread {

namespace {

struct Ask {
    QPointer<QObject> context;
    std::function<QImage()> make;
    std::function<void(const QImage&)> done;
};

// An ask on its way back to the main thread, made or dropped. It waits in the thread's queue of
// answers, under the thread's lock, and the main thread takes it out and ends it there. Not a queued
// call: Qt lets go of a queued call's function on whichever thread drops the last hold on it, and
// that is the poster whenever the main thread has run the call before the poster's own hold goes
// (on a loaded machine, one post in a few hundred), which would end the ask's `done` here. Nor the
// answer inside an event: what an event carries is handed over by Qt's own lock, which a race
// detector does not see (ThreadSanitizer took the image's end on the main thread for a race with
// its making here).
struct Answer {
    Ask ask;
    std::optional<QImage> image; // none for a dropped ask
};

class Pictures;

// Takes one step of the pictures' for each wake, on the thread it lives on: one takes the asks on the
// pictures thread, one the answers on the main thread. A wake carries nothing: the asks and the answers
// wait in the thread's queues under its lock, so everything that crosses between the threads is ordered
// by a lock a race detector sees too (a queued call's function, or an event's payload, is handed over
// by Qt's own lock, which it does not).
class Steps : public QObject {
public:
    Steps(Pictures& pictures, void (Pictures::*step)()) : pictures_(pictures), step_(step) {}
    static QEvent::Type wake() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

protected:
    bool event(QEvent* event) override;

private:
    Pictures& pictures_;
    void (Pictures::*step_)();
};

// "oxb-pictures": the pictures thread. Its stage (the window Qt Quick draws the pictures through)
// is made on the main thread, where every window must be made, and handed to the thread.
class Pictures : public QThread {
public:
    Pictures() : stage_(QuickPicture::prepare()) {
        setObjectName(QStringLiteral("oxb-pictures"));
        runner_.moveToThread(this);
        QuickPicture::hand(stage_, this);
    }

    void ask(Ask ask, bool urgent) {
        {
            std::lock_guard lock(lock_);
            if (urgent) asks_.push_front(std::move(ask));
            else asks_.push_back(std::move(ask));
        }
        QCoreApplication::postEvent(&runner_, new QEvent(Steps::wake()));
    }

    // Main thread: the oldest answer, told to its asker unless it was dropped, the asker went or
    // the studio is leaving; it ends here.
    void answerOne() {
        std::optional<Answer> answer;
        {
            std::lock_guard lock(lock_);
            if (answered_.empty()) return;
            answer.emplace(std::move(answered_.front()));
            answered_.pop_front();
        }
        if (answer->image && answer->ask.context && !Leaving::underWay()) answer->ask.done(*answer->image);
    }

    // Main thread.
    void drop() {
        std::deque<Ask> dropped;
        {
            std::lock_guard lock(lock_);
            dropped.swap(asks_);
        }
    }

protected:
    void run() override {
        QuickPicture::adopt(stage_);
        exec();
        QuickPicture::release();
    }

private:
    friend class Steps;

    void next() {
        Ask ask;
        {
            std::lock_guard lock(lock_);
            if (asks_.empty()) return;
            ask = std::move(asks_.front());
            asks_.pop_front();
        }
        // Only whether the asker is still there is read here; it is never touched off its thread.
        if (ask.context.isNull() || Leaving::underWay()) return dropOnMainThread(std::move(ask));
        QImage image = ask.make();
        if (!madeOne_) {
            madeOne_ = true;
            Leaving::endBeforeTheStaticsMadeSoFar();
        }
        if (Leaving::underWay()) return dropOnMainThread(std::move(ask));
        answer({std::move(ask), std::move(image)});
    }

    void answer(Answer answer) {
        {
            std::lock_guard lock(lock_);
            answered_.push_back(std::move(answer));
        }
        QCoreApplication::postEvent(&answers_, new QEvent(Steps::wake()));
    }

    // What an ask holds (its `done` above all) was made on the main thread and may go only there. Once
    // the application has gone nothing is left to post to: it goes here with the thread's end.
    void dropOnMainThread(Ask ask) {
        if (QCoreApplication::instance()) answer({std::move(ask), std::nullopt});
    }

    QuickPicture::Stage* stage_;
    Steps runner_{*this, &Pictures::next};
    Steps answers_{*this, &Pictures::answerOne};
    bool madeOne_ = false; // this thread only
    std::mutex lock_;
    std::deque<Ask> asks_;
    std::deque<Answer> answered_;
};

bool Steps::event(QEvent* event) {
    if (event->type() != wake()) return QObject::event(event);
    (pictures_.*step_)();
    return true;
}


Pictures* thread = nullptr; // main thread only; never deleted, as it may outlive the application

void leaveOnQuit() { Leaving::hook(leave, finish); }

} // namespace

void make(QObject* context, std::function<QImage()> make, std::function<void(const QImage&)> done, bool urgent) {
    if (Leaving::underWay() || !context) return;
    if (!thread) {
        leaveOnQuit();
        thread = new Pictures;
        thread->start(QThread::LowPriority);
    }
    thread->ask({context, std::move(make), std::move(done)}, urgent);
}

void leave() {
    Leaving::begin();
    if (thread) {
        thread->drop();
        thread->quit();
    }
}

void finish() {
    leave();
    if (thread) thread->wait();
    workers().waitForDone();
}

QThreadPool& workers() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        // Below the event loop's thread, so a bake never takes a core the window needs.
        made->setThreadPriority(QThread::LowPriority);
        made->setMaxThreadCount(2);
        return made;
    }();
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) leaveOnQuit();
    return *pool;
}

} // namespace PedalKitViews::PictureThread
