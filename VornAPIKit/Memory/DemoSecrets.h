#pragma once

#include <QString>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

// The demo account's password, its one accepted one-time code and the secret an authenticator app
// is enrolled with. They are settings with these defaults, read when a default seed is built, and
// live only in that seed and the in-memory state made from it: nothing logs them, writes them out
// or hands them to the live backend.
struct DemoSecrets {
    static inline const QString passwordKey = QStringLiteral("VornDemoPassword");
    static inline const QString codeKey = QStringLiteral("VornDemoCode");
    static inline const QString enrollmentSecretKey = QStringLiteral("VornDemoEnrollmentSecret");

    QString password = QStringLiteral("kelp");
    QString code = QStringLiteral("731842");
    QString enrollmentSecret = QStringLiteral("QRVKN7TLAZ4MWUEC"); // base32, as authenticator apps take it

    // The application's settings, or `settings` when given.
    static DemoSecrets fromSettings(const Platform::Settings::SettingsStore *settings = nullptr);

    bool operator==(const DemoSecrets &) const = default;
};

} // namespace VornAPIKit
