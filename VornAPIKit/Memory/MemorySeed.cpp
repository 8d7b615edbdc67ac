#include "VornAPIKit/Memory/MemorySeed.h"

namespace VornAPIKit {

namespace {

UserProfile demoProfile()
{
    UserProfile profile;
    profile.userId = DemoPeople::userId;
    profile.email = DemoPeople::userEmail;
    profile.plan = QStringLiteral("ultra");
    profile.teamId = QStringLiteral("ws-harbex");
    profile.workspaceName = QStringLiteral("Harbex");
    profile.username = QStringLiteral("mara");
    profile.displayName = DemoPeople::userName;
    TutorialState tutorial;
    tutorial.state = QStringLiteral("completed");
    profile.tutorial = tutorial;
    return profile;
}

QList<Workspace> demoWorkspaces()
{
    return {
        {QStringLiteral("ws-harbex"), QStringLiteral("Harbex"), QStringLiteral("#3B82F6"), QStringLiteral("ADMIN"), std::nullopt, false},
        {QStringLiteral("ws-personal"), QStringLiteral("Personal"), QStringLiteral("#10B981"), QStringLiteral("ADMIN"), std::nullopt, true},
    };
}

WorkspaceMember member(const QString &id, const QString &name, const QString &email, bool isSelf)
{
    WorkspaceMember row;
    row.id = id;
    row.name = name;
    row.email = email;
    row.isSelf = isSelf;
    return row;
}

Message message(const QString &id, const QString &userId, const QString &userName, const QString &content,
                const QString &createdAt)
{
    Message row;
    row.id = id;
    row.author = QStringLiteral("user");
    row.userId = userId;
    row.userName = userName;
    row.content = content;
    row.createdAt = createdAt;
    row.reactions = JSONValue::Array{};
    return row;
}

} // namespace

MemorySeed MemorySeed::makeDefault() { return makeDefault(DemoSecrets::fromSettings()); }

MemorySeed MemorySeed::makeDefault(const DemoSecrets &secrets)
{
    using namespace DemoPeople;
    MemorySeed seed;
    seed.accounts = {{userEmail, secrets.password}};
    seed.profile = demoProfile();
    seed.workspaces = demoWorkspaces();
    seed.members = {member(userId, userName, userEmail, true), member(secondId, secondName, secondEmail, false),
                    member(thirdId, thirdName, thirdEmail, false)};

    const QString direct = QStringLiteral("c-theo");
    seed.conversations = {
        {direct, QStringLiteral("dm"), secondName, QStringLiteral("Can you look at pricing v4?"),
         QStringLiteral("Sep 13, 2026 09:10"), std::nullopt},
        {QStringLiteral("c-launch"), QStringLiteral("group"), QStringLiteral("Launch Crew"),
         QStringLiteral("Checklist review at 3pm"), QStringLiteral("Sep 13, 2026 08:40"), std::nullopt},
    };
    seed.threads[direct] = {
        message(QStringLiteral("m1"), secondId, secondName, QStringLiteral("Can you look at pricing v4?"),
                QStringLiteral("Sep 13, 2026 09:10")),
        message(QStringLiteral("m2"), userId, userName, QStringLiteral("On it after standup."),
                QStringLiteral("Sep 13, 2026 09:12")),
    };
    seed.threads[QStringLiteral("c-launch")] = {message(QStringLiteral("m3"), secondId, secondName,
                                                        QStringLiteral("Checklist review at 3pm"),
                                                        QStringLiteral("Sep 13, 2026 08:40"))};
    seed.notifications = {{QStringLiteral("n-1"), QStringLiteral("mention"), QStringLiteral("Theo mentioned you"),
                           QStringLiteral("in Launch Crew"), std::nullopt, false, QStringLiteral("Sep 13, 2026 08:41")}};

    seed.totpCode = secrets.code;
    seed.theme.preference = QStringLiteral("system");
    seed.credits = {1500, 1500, QStringLiteral("2026-10-01T00:00:00Z"), 150, QStringLiteral("ok"), QStringLiteral("ultra")};
    seed.docsNewLocation = QStringLiteral("current");
    return seed;
}

} // namespace VornAPIKit
