#pragma once
// A coroutine that a test woke last (a stream closed, a turn stopped, a store dropped) resumes
// through a call queued on its thread's event loop, as it would in a running program, and there
// runs to its end. A test program's application goes with that queue unrun: the coroutines woken
// in it stay suspended for good, and the leak check at the program's end reports their frames as
// if they had never been woken. Running the queue (and what it queues in turn) before the
// application goes leaves the check only the coroutines nothing would ever resume.

#include <QCoreApplication>
#include <QEvent>

namespace VornAPIKit::Testing {

inline void finishWokenCoroutines()
{
    // A woken chain resumes one link per turn; no chain in the tests is longer than a few links.
    for (int turn = 0; turn < 16; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace VornAPIKit::Testing
