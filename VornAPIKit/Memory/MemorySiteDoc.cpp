/*
 * Turns an app's stored site source into what callers read: the whole document with its outline,
 * or the places where a phrase occurs. Both site() and findText() go through readSite, which has
 * siteDoc find or create the document within one turn, and then work on the returned copy outside
 * it. For a search, textHits lists the matching lines and resolve decides whether one of them can
 * be picked. Reading can therefore write: the first call for an app adds a document to the seed.
 */
#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryStyles.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <algorithm>

// The read side of an app's site document in the in-memory platform: the document made on first
// use, its outline, and the search for the piece of visible text a person means.

namespace VornAPIKit {

namespace {

const QString defaultSiteAccent = QStringLiteral("#3b82f6");

bool isItemLine(const QString &trimmed) { return trimmed.startsWith(u"- ") || trimmed.startsWith(u"* "); }

// The site's current form, answered from one turn so the content and its version agree.
struct SiteRead {
    DocDetail doc;
    int64_t version = 0;
    bool repoProvisioned = false;
};

SiteRead readSite(MemoryState &state, const VornApp &app)
{
    return state.transact([&](MemoryState::Turn &turn) {
        SiteRead read;
        read.doc = MemoryAppsService::siteDoc(turn, app);
        read.version = MemoryDocStore(turn).currentVersion(read.doc.id);
        // The caller's `app` was fetched before this turn, so the stored row is preferred for the
        // flag and the copy serves only when no row has that id.
        const QList<VornApp> &apps = turn.fields.seed.apps;
        const auto stored = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == app.id; });
        read.repoProvisioned = stored == apps.end() ? app.repoProvisioned : stored->repoProvisioned;
        return read;
    });
}

} // namespace

// Runs inside the caller's turn and returns a copy, so changes to the result do not reach the
// seed. The id is derived from the app, as "site-a-1" for app "a-1", which is how later calls find
// the same document.
DocDetail MemoryAppsService::siteDoc(MemoryState::Turn &turn, const VornApp &app)
{
    MemorySeed &seed = turn.fields.seed;
    const QString id = QStringLiteral("site-") + app.id;
    const auto existing = std::find_if(seed.docs.begin(), seed.docs.end(), [&](const DocDetail &d) { return d.id == id; });
    if (existing != seed.docs.end())
        return *existing;

    const auto &stops = MemorySeed::accentStops();
    const auto stop = stops.find(app.color.value_or(QString()));
    const QString accent = stop == stops.end() ? defaultSiteAccent : stop->second;
    const auto ready = seed.appSites.find(app.id);
    const QString source = ready != seed.appSites.end()
                               ? ready->second
                               : MemorySeed::standInSite(app.title(), app.description.value_or(QStringLiteral("A Harbex app.")), accent);

    DocDetail doc;
    doc.id = id;
    doc.title = app.title();
    doc.content = source;
    doc.updatedAt = app.createdAt;
    doc.slug = app.slug + QStringLiteral("-site");
    doc.scope = QStringLiteral("workspace");
    seed.docs.prepend(doc);
    // History already kept under this id is left alone. Otherwise version 1 is recorded in both
    // maps, with the same text as the document.
    if (!seed.docHistory.contains(id)) {
        seed.docHistory[id] = {DocHistoryEntry{1, app.title(), app.createdAt}};
        seed.docVersions[id] = {{1, source}};
    }
    const auto stored = std::find_if(seed.apps.begin(), seed.apps.end(), [&](const VornApp &a) { return a.id == app.id; });
    // Links the app to its document, but never replaces a link that is already set.
    if (stored != seed.apps.end() && !stored->webDocId)
        stored->webDocId = id;
    return doc;
}

QList<AppTextHit> MemoryAppsService::textHits(const QString &in, const QString &query)
{
    const QList<AppSiteBlock> blocks = outline(in).blocks;
    const QStringList lines = in.split(u'\n');
    QList<AppTextHit> hits;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QString trimmed = trimmedHorizontal(line);
        // Blank lines and lines that open with "::" are markup, not visible text.
        if (trimmed.isEmpty() || trimmed.startsWith(u"::"))
            continue;
        // The exact spelling is tried over the whole line first, so in "Fish and fish" the query
        // "fish" hits the second word and counts as exact.
        qsizetype at = line.indexOf(query);
        const bool exact = at >= 0;
        if (!exact)
            at = line.indexOf(query, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const int64_t lineNo = i + 1;
        const AppSiteBlock *block = nullptr;
        // Searched from the back for the last listed block that starts at or before the line. Page
        // and site blocks are passed over because they enclose others; with no block left, the hit
        // is reported as plain markdown.
        for (auto b = blocks.crbegin(); b != blocks.crend(); ++b)
            if (b->startLine() <= lineNo && b->kind != u"page" && b->kind != u"site") {
                block = &*b;
                break;
            }
        QString slot = QStringLiteral("body(1)");
        if (trimmed.startsWith(u'#')) {
            slot = QStringLiteral("headline");
        } else if (isItemLine(trimmed)) {
            int64_t items = 0;
            if (block)
                for (int64_t n = block->startLine(); n <= lineNo; ++n)
                    if (isItemLine(trimmedHorizontal(lines[n - 1])))
                        ++items;
            slot = QStringLiteral("item(%1)").arg(std::max<int64_t>(items, 1));
        }
        qsizetype lead = 0;
        while (lead < trimmed.size() && QStringView(u"#-* ").contains(trimmed[lead]))
            ++lead;
        hits.append(AppTextHit::make(block ? block->id : std::nullopt, block ? block->kind : QStringLiteral("markdown"),
                                     block ? block->route : std::nullopt, slot, lineNo, graphemeCount(line.left(at)) + 1,
                                     graphemeCount(query), 0, 0, exact, trimmed.mid(lead), std::nullopt));
    }
    return hits;
}

// Picks a hit only when the choice is clear. One exact hit wins even if inexact ones exist or it
// lies on another route; a single inexact hit is "normalized". Two exact hits on "/" and "/menu"
// are ambiguous without a route, but with route "/menu" the second is picked as "current_route".
MemoryAppsService::Resolution MemoryAppsService::resolve(const QList<AppTextHit> &hits, const std::optional<QString> &route)
{
    QList<AppTextHit> exact;
    for (const AppTextHit &hit : hits)
        if (hit.exact)
            exact.append(hit);
    // Inexact hits are considered only when there is no exact one.
    QList<AppTextHit> candidates = exact;
    if (exact.isEmpty()) {
        if (hits.isEmpty())
            return {QStringLiteral("none"), std::nullopt};
        if (hits.size() == 1)
            return {QStringLiteral("normalized"), hits.first()};
        candidates = hits;
    } else if (exact.size() == 1) {
        return {QStringLiteral("exact"), exact.first()};
    }
    if (!route)
        return {QStringLiteral("ambiguous"), std::nullopt};
    QList<AppTextHit> onRoute;
    for (const AppTextHit &hit : candidates)
        if (hit.route == route)
            onRoute.append(hit);
    if (onRoute.size() == 1)
        return {QStringLiteral("current_route"), onRoute.first()};
    return {QStringLiteral("ambiguous"), std::nullopt};
}

bool MemoryAppsService::accentLocked(const QString &source)
{
    const qsizetype mark = source.indexOf(QStringLiteral("::site"));
    if (mark < 0)
        return false;
    // Skips the 6 characters of "::site". The header runs to the next line that begins with "::",
    // or to the end of the text, so the same setting further down does not count.
    const qsizetype start = mark + 6;
    const qsizetype end = source.indexOf(QStringLiteral("\n::"), start);
    const QString header = source.mid(start, end < 0 ? -1 : end - start);
    for (const QString &line : header.split(u'\n', Qt::SkipEmptyParts))
        if (trimmedHorizontal(line) == u"accent-locked: true")
            return true;
    return false;
}

QCoro::Task<AppSiteDoc> MemoryAppsService::site(QString id)
{
    const VornApp app = row(id);
    // Content and version come from this one read, and the outline, lock flags and style below are
    // all derived from that content.
    const SiteRead read = readSite(*state, app);
    const MemoryOutline shape = outline(read.doc.content);
    AppSiteDoc doc;
    doc.appId = app.id;
    doc.webDocId = read.doc.id;
    doc.siteId = QStringLiteral("site-row-") + app.id;
    doc.version = read.version;
    doc.title = read.doc.title;
    doc.content = read.doc.content;
    doc.routes = shape.routes;
    doc.blocks = shape.blocks;
    doc.repoProvisioned = read.repoProvisioned;
    doc.accentLocked = accentLocked(read.doc.content);
    doc.styleKey = MemorySiteStyle::key(read.doc.content);
    doc.styleLocked = MemorySiteStyle::locked(read.doc.content);
    co_return doc;
}

QCoro::Task<AppFindText> MemoryAppsService::findText(QString id, QString text, std::optional<QString> route)
{
    const VornApp app = row(id);
    const SiteRead read = readSite(*state, app);
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        throw VornError::rejected(400, QStringLiteral("text_required"));
    AppFindText found;
    found.appId = app.id;
    found.webDocId = read.doc.id;
    found.version = read.version;
    found.text = wanted;
    found.route = route;
    found.hits = textHits(read.doc.content, wanted);
    const Resolution meant = resolve(found.hits, route);
    found.policy = meant.policy;
    found.pick = meant.pick;
    co_return found;
}

} // namespace VornAPIKit
