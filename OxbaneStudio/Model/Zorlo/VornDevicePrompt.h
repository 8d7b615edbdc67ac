#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace OxbaneStudio {

// The system prompt that opens every request of a turn answered by a model server.
struct VornDevicePrompt {
    // `toolNames` in catalogue order; empty when the chat offers no studio tools.
    // `date` is said in the machine's time zone.
    static QString text(const QString &model, const QString &deviceName, const QDateTime &date, const QStringList &toolNames);
    // The machine's time zone as it stood at the first call, kept for the process. Qt's local time
    // (currentDateTime(), toLocalTime()) has the C library look at /etc/localtime again at every
    // conversion, which a turn must not make the window's thread do: the studio calls this once
    // before its window shows.
    static QTimeZone machineZone();
};

} // namespace OxbaneStudio
