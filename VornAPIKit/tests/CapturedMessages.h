#pragma once
// Keeps every Qt message of a test's run, from any thread, and reads the files under the test's
// own folders, so a test can look for what must never be logged or written.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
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

// The files under the test's data, config and cache folders that hold any of `secrets`.
inline QStringList filesHolding(const QStringList &secrets)
{
    QStringList holding;
    for (const auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::GenericCacheLocation}) {
        QDirIterator files(QStandardPaths::writableLocation(location), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            for (const QString &secret : secrets)
                if (bytes.contains(secret.toUtf8()))
                    holding << file.fileName();
        }
    }
    return holding;
}

} // namespace VornAPIKit::Test
