#pragma once

#include <QString>

class QSettings;

namespace VornAPIKit {

// The demo account's password and its one accepted one-time code. They are settings with these
// defaults, read when a default seed is built, and live only in that seed and the in-memory state
// made from it: nothing logs them, writes them out or hands them to the live backend.
struct DemoSecrets {
    static inline const QString passwordKey = QStringLiteral("VornDemoPassword");
    static inline const QString codeKey = QStringLiteral("VornDemoCode");

    QString password = QStringLiteral("kelp");
    QString code = QStringLiteral("731842");

    // The application's settings, or `settings` when given.
    static DemoSecrets fromSettings(const QSettings *settings = nullptr);

    bool operator==(const DemoSecrets &) const = default;
};

} // namespace VornAPIKit
