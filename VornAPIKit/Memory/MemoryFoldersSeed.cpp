#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryFoldersSeed {

namespace {

Folder folder(const QString &id, const QString &name, std::optional<QString> parent, bool system)
{
    Folder row;
    row.id = id;
    row.name = name;
    row.depth = parent ? 1 : 0;
    row.parentId = std::move(parent);
    row.icon = QStringLiteral("folder");
    row.isSystem = system;
    if (system)
        row.folderType = QStringLiteral("system");
    return row;
}

PresentationDetail deck(const QString &id, const QString &title, const QString &content, const QString &theme,
                        int slides, const QString &updatedAt, const QString &createdAt)
{
    PresentationDetail row;
    row.id = id;
    row.slug = id.mid(2);
    row.title = title;
    row.content = content;
    row.theme = theme;
    row.aspect = QStringLiteral("16:9");
    row.status = QStringLiteral("draft");
    row.slideCount = slides;
    row.updatedAt = updatedAt;
    row.createdAt = createdAt;
    row.url = QStringLiteral("/presentations/") + row.slug;
    row.presentUrl = row.url + QStringLiteral("/present");
    row.createdByKind = QStringLiteral("user");
    return row;
}

} // namespace

const QList<Folder> &folders()
{
    static const QList<Folder> rows = {
        folder(apps, QStringLiteral("Apps"), std::nullopt, true),
        folder(appsBeach, QStringLiteral("Beach Report"), apps, false),
        folder(clients, QStringLiteral("Clients"), std::nullopt, false),
        folder(clientBistro, QStringLiteral("Marlow's Bistro"), clients, false),
        folder(inbox, QStringLiteral("Inbox"), std::nullopt, true),
        folder(reports, QStringLiteral("Reports"), std::nullopt, false),
        folder(vorny, QStringLiteral("Vorny"), std::nullopt, true),
        folder(plans, QStringLiteral("Plans"), vorny, true),
        folder(sessions, QStringLiteral("Sessions"), vorny, true),
        folder(working, QStringLiteral("Working"), vorny, true),
    };
    return rows;
}

const QList<PresentationDetail> &presentations()
{
    static const QList<PresentationDetail> rows = [] {
        PresentationDetail pitch = deck(QStringLiteral("p-pitch"), QStringLiteral("Pitch"),
                                        QStringLiteral("---\ntype: presentation\n---\n::deck[theme=vorn-pitch]\n"
                                                       "::slide[id=cover]\n# Harbex\n::\n::slide[id=why]\n# Why now\n::\n::\n"),
                                        QStringLiteral("vorn-pitch"), 2, QStringLiteral("2026-09-22T00:00:00Z"),
                                        QStringLiteral("2026-09-20T00:00:00Z"));
        pitch.folderId = reports;
        pitch.isImportant = true;
        const PresentationDetail onboarding =
            deck(QStringLiteral("p-onboarding"), QStringLiteral("Onboarding"),
                 QStringLiteral("---\ntype: presentation\n---\n::deck\n::slide[id=hello]\n# Hello\n::\n::\n"),
                 QStringLiteral("vorn-dark"), 1, QStringLiteral("2026-09-18T00:00:00Z"), QStringLiteral("2026-09-18T00:00:00Z"));
        return QList<PresentationDetail>{pitch, onboarding};
    }();
    return rows;
}

} // namespace VornAPIKit::MemoryFoldersSeed
