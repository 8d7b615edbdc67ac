#include "VornAPIKit/Core/AsyncStream.h"

namespace VornAPIKit::detail {

QObject *resumeContext()
{
    // Deliberately never deleted: it must outlive every coroutine that may still be resumed on
    // this thread, the application object included.
    thread_local QObject *context = new QObject;
    return context;
}

void resumeOn(QObject *context, std::coroutine_handle<> handle)
{
    if (!context) {
        handle.resume();
        return;
    }
    QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace VornAPIKit::detail
