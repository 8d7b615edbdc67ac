#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace OxbaneStudio {

// The system prompt that opens every request of a turn answered by a model server.
struct VornDevicePrompt {
    // `toolNames` in catalogue order; empty when the chat offers no studio tools.
    static QString text(const QString &model, const QString &deviceName, const QDateTime &date, const QStringList &toolNames);
};

} // namespace OxbaneStudio
