/*
 * Builds the fixed documents, folders and slide decks that the in-memory platform starts from.
 * Small row builders fill in the fields that follow from others or are the same for the whole
 * kind, and three accessors keep the finished lists in function-local statics, built on the first
 * call and returned by const reference after that. The lists are tied together by folder ids: a
 * document or deck names the folder it is filed in, and a folder names its parent, so an id used
 * in one list needs its row in the folder list. Times are literal strings, so the data is the same
 * in every run.
 */
#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryFoldersSeed {

namespace {

// Depth follows from whether a parent is given, so this builder fits two levels: "Apps" gets 0 and
// "Beach Report" under it gets 1. A folder placed below "Beach Report" would also get 1, so a
// deeper seed needs another way to set it.
Folder folder(const QString &id, const QString &name, std::optional<QString> parent, bool system)
{
    Folder row;
    row.id = id;
    row.name = name;
    row.depth = parent ? 1 : 0;
    row.parentId = std::move(parent);
    row.icon = QStringLiteral("folder");
    row.isSystem = system;
    // Folders that are not system ones keep the default folderType of the record.
    if (system)
        row.folderType = QStringLiteral("system");
    return row;
}

// The slug and both addresses derive from the id, so they cannot drift apart. The slide count is
// passed by hand and has to match the slide blocks in the content.
PresentationDetail deck(const QString &id, const QString &title, const QString &content, const QString &theme,
                        int slides, const QString &updatedAt, const QString &createdAt)
{
    PresentationDetail row;
    row.id = id;
    // Drops the two characters "p-": "p-pitch" gives the slug "pitch", then "/presentations/pitch"
    // and "/presentations/pitch/present". An id with a prefix of another length would give a wrong
    // slug.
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

DocDetail filedDoc(const QString &id, const QString &title, const QString &slug, std::optional<QString> folder,
                   const QString &docType, bool important, const QString &madeBy, const QString &updatedAt,
                   const QString &content)
{
    // The arguments are positional and many are plain strings, so a swap still compiles. Note that
    // make() takes the content before the update time, while this helper takes the content last.
    return DocDetail::make(id, title, content, updatedAt, slug, QStringLiteral("workspace"), std::nullopt, std::move(folder),
                           std::nullopt, docType, important, madeBy, std::nullopt, 0, Permissions::defaultValue());
}

} // namespace

const QList<DocDetail> &docs()
{
    // Shared words for the rows below; they are declared first because the row list reads them
    // while it is being built.
    static const QString user = QStringLiteral("user"), agent = QStringLiteral("agent"), doc = QStringLiteral("doc");
    static const QList<DocDetail> rows{
        filedDoc(QStringLiteral("doc-q3"), QStringLiteral("Q3 Report"), QStringLiteral("q3-report"), reports, doc, true, user,
                 QStringLiteral("2026-09-24T09:00:00Z"),
                 QStringLiteral("# Q3 Report\n\n::hero[id=hero]\n# Three quarters in\nRevenue up.\n::\n\n::section[id=numbers]\n"
                                "## Numbers\n- ARR 1.2M\n::\n")),
        filedDoc(QStringLiteral("doc-menu"), QStringLiteral("Menu prices"), QStringLiteral("menu-prices"), clientBistro,
                 QStringLiteral("spreadsheet"), false, user, QStringLiteral("2026-09-23T18:00:00Z"),
                 QStringLiteral("---\ntype: spreadsheet\n---\n::data[name=Prices]\n| Dish | Price |\n| --- | --- |\n"
                                "| Mussels in cider | 14 |\n::\n")),
        filedDoc(QStringLiteral("doc-spec-beach"), QStringLiteral("Beach Report \u2014 Spec"), QStringLiteral("beach-report-spec"),
                 appsBeach, doc, false, agent, QStringLiteral("2026-09-22T11:02:00Z"),
                 QStringLiteral("# Beach Report \u2014 Spec\n\nThe beach report shows today's conditions beach by beach.\n")),
        filedDoc(QStringLiteral("doc-session-1"), QStringLiteral("Harbex Session: 2026-09-24 20:xx"),
                 QStringLiteral("session-2026-09-24"), sessions, doc, false, agent, QStringLiteral("2026-09-24T20:30:00Z"),
                 QStringLiteral("# Session\n\nBuilt the panel.\n")),
        filedDoc(QStringLiteral("doc-plan-1"), QStringLiteral("PLANNED: the Harbex panel is Home"),
                 QStringLiteral("planned-harbex-home"), plans, doc, false, agent, QStringLiteral("2026-09-24T20:05:00Z"),
                 QStringLiteral("# Plan\n\nLanes H \u00B7 S \u00B7 K \u00B7 A.\n")),
        filedDoc(QStringLiteral("doc-probe"), QStringLiteral("probe-relay-liveness"), QStringLiteral("probe-relay-liveness"),
                 std::nullopt, doc, false, agent, QStringLiteral("2026-09-24T00:10:00Z"),
                 QStringLiteral("# probe\n\n503 device_offline.\n")),
    };
    return rows;
}

// Parents stand before their children in this list, for example "Vorny" before "Plans", "Sessions"
// and "Working". The system flag is set per row: "Beach Report" is an ordinary folder although its
// parent "Apps" is a system one.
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
    // An immediately called lambda lets the static list be built once while still setting fields
    // that deck() has no parameter for.
    static const QList<PresentationDetail> rows = [] {
        PresentationDetail pitch = deck(QStringLiteral("p-pitch"), QStringLiteral("Pitch"),
                                        QStringLiteral("---\ntype: presentation\n---\n::deck[theme=vorn-pitch]\n"
                                                       "::slide[id=cover]\n# Harbex\n::\n::slide[id=why]\n# Why now\n::\n::\n"),
                                        QStringLiteral("vorn-pitch"), 2, QStringLiteral("2026-09-22T00:00:00Z"),
                                        QStringLiteral("2026-09-20T00:00:00Z"));
        // Set before the list is made, because the list stores copies and a later change to this
        // local would not reach it.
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
