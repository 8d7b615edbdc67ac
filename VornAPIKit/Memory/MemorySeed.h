#pragma once

#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace VornAPIKit {

// An account that may sign in with a password.
struct MemoryAccount {
    QString email;
    QString password;
    bool operator==(const MemoryAccount &) const = default;
};

// The demo platform the in-memory backend starts from: a plain value whose fields a host may
// change before handing it over. A default-made seed is empty; makeDefault() is the demo.
struct MemorySeed {
    QList<MemoryAccount> accounts;
    UserProfile profile;
    QList<Workspace> workspaces;
    QList<WorkspaceMember> members;
    QList<Conversation> conversations;
    std::map<QString, QList<Message>> threads;
    QList<DocDetail> docs;
    QList<VornTask> tasks;
    QList<VornNotification> notifications; // newest first
    std::map<QString, QByteArray> images;
    bool needsReconsent = false;
    QString totpCode;
    ThemePreference theme;
    QList<SupportRequest> supportRequests;
    BillingCredits credits;
    std::map<QString, Permissions> thingPermissions;
    QString docsNewLocation;
    std::optional<VornySettings> vorny;
    std::map<QString, QString> accessAsks;

    // The demo: the company and personal workspaces, three members, two conversations and a
    // mention, with the password and code read from the settings.
    static MemorySeed makeDefault();
    static MemorySeed makeDefault(const DemoSecrets &secrets);

    bool operator==(const MemorySeed &) const = default;
};

// The sample people of the demo, used alike wherever the seed names them.
namespace DemoPeople {
inline const QString userId = QStringLiteral("u-mara");
inline const QString userName = QStringLiteral("Mara Q.");
inline const QString userEmail = QStringLiteral("mara@harbex.io");
inline const QString secondId = QStringLiteral("u-theo");
inline const QString secondName = QStringLiteral("Theo Brandt");
inline const QString secondEmail = QStringLiteral("theo@harbex.io");
inline const QString thirdId = QStringLiteral("u-ines");
inline const QString thirdName = QStringLiteral("Ines Okafor");
inline const QString thirdEmail = QStringLiteral("ines@harbex.io");
} // namespace DemoPeople

} // namespace VornAPIKit
