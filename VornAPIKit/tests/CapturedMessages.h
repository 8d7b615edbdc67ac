#pragma once
// Keeps every Qt message of a test's run, from any thread, so a test can look for what must
// never be logged.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace VornAPIKit::Test {

inline QMutex keptMessagesLock;
inline QStringList keptMessages;

inline void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QMutexLocker locker(&keptMessagesLock);
    keptMessages.append(message);
}

struct CapturedMessages {
    QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    ~CapturedMessages() { qInstallMessageHandler(previous); }
    QStringList take()
    {
        const QMutexLocker locker(&keptMessagesLock);
        return std::exchange(keptMessages, {});
    }
};

} // namespace VornAPIKit::Test
