/*
 * Answers the version questions about a doc (its history, the text of one version, a restore, a
 * line diff) and turns HTML and PDF uploads into new docs. The version methods first resolve the
 * id or slug through get, which counts as opening the doc, then read histories and texts by the
 * doc's id in a second turn of the state, so the doc may change between the two. A restore is an
 * ordinary update with an old text. Imports build a title and a text, settle the folder and end in
 * storeImport.
 */
#include "VornAPIKit/Memory/MemoryDocsService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryDocStore.h"
#include "VornAPIKit/Memory/MemoryGate.h"

#include <QSet>

#include <algorithm>
#include <climits>

namespace VornAPIKit {

namespace {

// The stored history of a doc, or the one version a doc without history has.
QList<DocHistoryEntry> historyOf(MemoryDocStore &store, const DocDetail &doc)
{
    const auto &histories = store.turn.fields.seed.docHistory;
    const auto found = histories.find(doc.id);
    if (found != histories.end())
        return found->second;
    // Without a stored history one entry is made up: version 1, with the title and time of the
    // caller's copy. Nothing is written back.
    return {{1, doc.title, doc.updatedAt}};
}

} // namespace

QCoro::Task<QList<DocHistoryEntry>> MemoryDocsService::history(QString id)
{
    const DocDetail doc = co_await get(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) { return historyOf(store, doc); });
}

QCoro::Task<DocVersions> MemoryDocsService::versions(QString id)
{
    const DocDetail doc = co_await get(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        QList<DocHistoryEntry> entries = historyOf(store, doc);
        // latestVersion answers 1 for a doc without history, which matches the single entry
        // historyOf makes up, so that entry is marked current.
        const int64_t current = store.latestVersion(doc.id);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const DocHistoryEntry &a, const DocHistoryEntry &b) { return a.versionNo > b.versionNo; });
        DocVersions out;
        out.docId = doc.id;
        out.current = current;
        const qsizetype index = store.indexById(doc.id);
        // Read again inside this turn because the doc may have been saved since get; if it has
        // been removed meanwhile, the copy from get stands in.
        const QString live = index >= 0 ? store.turn.fields.seed.docs[index].content : doc.content;
        for (const DocHistoryEntry &entry : entries) {
            const bool isCurrent = entry.versionNo == current;
            // The current version is measured on the live text, older ones on their stored texts.
            // An entry without stored text is still listed, with a length of 0.
            const std::optional<QString> text = isCurrent ? std::optional(live) : store.storedVersionText(doc.id, entry.versionNo);
            out.versions.append({entry.versionNo, entry.title, entry.createdAt, text ? graphemeCount(*text) : 0, isCurrent});
        }
        return out;
    });
}

QCoro::Task<DocVersionSnapshot> MemoryDocsService::version(QString id, int n)
{
    const DocDetail doc = co_await get(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        // The latest number is answered from the live doc and the others from the stored texts:
        // with three versions, 3 comes from the doc itself, 1 and 2 from the store, and 4 is
        // refused.
        const std::optional<QString> text = store.versionContent(doc.id, n);
        if (!text)
            throw VornError::rejected(404, QStringLiteral("version_not_found"));
        // The present title is only the fallback. When the version's own history entry has a
        // title, that one wins, so a snapshot can carry an older title than the doc.
        std::optional<QString> title = doc.title;
        for (const DocHistoryEntry &entry : historyOf(store, doc)) {
            if (entry.versionNo != n)
                continue;
            if (entry.title)
                title = entry.title;
            break;
        }
        return DocVersionSnapshot{doc.id, n, title, *text};
    });
}

QCoro::Task<DocRestore> MemoryDocsService::restoreVersion(QString id, int n)
{
    MemoryGate{credentials}.require();
    const DocVersionSnapshot snapshot = co_await version(id, n);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        // The old text goes in as a new save and the history is never rewound: with versions 1 to
        // 3, restoring 1 stores its text as version 4. updateDoc adds no version for a text equal
        // to the live one, so restoring 3 leaves the number at 3. The doc's title is not restored.
        const std::optional<DocDetail> doc = store.updateDoc(snapshot.docId, std::nullopt, snapshot.content);
        if (!doc)
            throw VornError::rejected(404, QStringLiteral("not_found"));
        return DocRestore{doc->id, doc->slug, doc->title, n, store.currentVersion(doc->id)};
    });
}

QCoro::Task<DocDiff> MemoryDocsService::diff(QString id, int from, int to)
{
    const DocDetail doc = co_await get(id);
    co_return withDocStore(*state, [&](MemoryDocStore &store) {
        const int64_t current = store.latestVersion(doc.id);
        const qsizetype index = store.indexById(doc.id);
        const QString live = index >= 0 ? store.turn.fields.seed.docs[index].content : doc.content;
        // Stored text is used just for versions below the current one. The current number, a
        // higher one and an older one without stored text all read as the live text, so with three
        // versions a diff of 1 against 9 compares version 1 with the doc as it stands.
        const auto textOf = [&](int64_t v) {
            if (v < current)
                if (const std::optional<QString> text = store.storedVersionText(doc.id, v))
                    return *text;
            return live;
        };
        return DocDiff{lineDiff(textOf(from), textOf(to))};
    });
}

// Compares by membership, not by position: a line is equal when it occurs anywhere in the other
// text. Removed lines come first in their old order, then the whole new text. From the lines a, b
// to the lines b, c this gives del a, eq b, add c; lines that merely swap places all come out as
// eq.
QList<DocDiffLine> MemoryDocsService::lineDiff(const QString &from, const QString &to)
{
    const QList<QStringView> fromLines = QStringView(from).split(u'\n');
    const QList<QStringView> toLines = QStringView(to).split(u'\n');
    // The sets hold views into the two strings, not copies, so both strings must outlive them.
    QSet<QStringView> inFrom(fromLines.begin(), fromLines.end());
    QSet<QStringView> inTo(toLines.begin(), toLines.end());
    QList<DocDiffLine> lines;
    lines.reserve(fromLines.size() + toLines.size());
    for (QStringView line : fromLines)
        if (!inTo.contains(line))
            lines.append({QStringLiteral("del"), line.toString()});
    for (QStringView line : toLines)
        lines.append({inFrom.contains(line) ? QStringLiteral("eq") : QStringLiteral("add"), line.toString()});
    return lines;
}

// --- Imports ---

QString MemoryDocsService::plainText(const QString &html)
{
    QString page = html;
    // The head is cut first, or its title and styles would be read as body text. Without a closing
    // head tag nothing is cut.
    const qsizetype head = page.indexOf(u"<head", 0, Qt::CaseInsensitive);
    if (head >= 0) {
        const QString closing = QStringLiteral("</head>");
        const qsizetype end = page.indexOf(closing, head, Qt::CaseInsensitive);
        if (end >= 0)
            page.remove(head, end + closing.size() - head);
    }
    QString text;
    text.reserve(page.size());
    bool inTag = false;
    for (QChar c : page) {
        if (c == u'<') {
            // A space in place of the tag keeps the words of two adjoining paragraphs apart;
            // simplified folds the surplus blanks afterwards.
            text.append(u' ');
            inTag = true;
        } else if (c == u'>') {
            inTag = false;
        } else if (!inTag) {
            text.append(c);
        }
    }
    return text.simplified();
}

// Skips the opening tag's attributes and strips nested tags from what precedes the end tag, so a
// heading with "Hi" and a bold "you" gives "Hi you". An unclosed or textless element counts as
// absent, which lets importHTML try its next candidate.
std::optional<QString> MemoryDocsService::firstElement(const QString &tag, const QString &html)
{
    const qsizetype open = html.indexOf(u'<' + tag, 0, Qt::CaseInsensitive);
    if (open < 0)
        return std::nullopt;
    const qsizetype bodyStart = html.indexOf(u'>', open + 1 + tag.size());
    if (bodyStart < 0)
        return std::nullopt;
    const qsizetype close = html.indexOf(QStringLiteral("</") + tag + u'>', bodyStart + 1, Qt::CaseInsensitive);
    if (close < 0)
        return std::nullopt;
    const QString text = plainText(html.mid(bodyStart + 1, close - bodyStart - 1));
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QString MemoryDocsService::importTitle(const std::optional<QString> &override, const std::optional<QString> &detected)
{
    // A blank override falls through to the detected title, and a blank detected one to
    // "Untitled". The cut counts graphemes, so it does not split a visible character.
    for (const std::optional<QString> &candidate : {override, detected}) {
        if (!candidate)
            continue;
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty())
            return graphemePrefix(trimmed, 200);
    }
    return QStringLiteral("Untitled");
}

std::optional<QString> MemoryDocsService::importFolder(const std::optional<QString> &folderID) const
{
    return withDocStore(*state, [&](MemoryDocStore &store) -> std::optional<QString> {
        // A named folder must exist; a missing or empty id takes the default location, which may
        // create the inbox on the spot.
        if (folderID && !folderID->isEmpty()) {
            if (!store.folder(*folderID))
                throw VornError::rejected(404, QStringLiteral("bad_folder"));
            return *folderID;
        }
        return store.resolveNewLocation(std::nullopt);
    });
}

DocImportResult MemoryDocsService::storeImport(const QString &title, const QString &content,
                                               const std::optional<QString> &folder)
{
    const DocDetail doc = withDocStore(*state, [&](MemoryDocStore &store) {
        return store.createDoc(title, content, folder, QStringLiteral("doc"));
    });
    return DocImportResult{doc.id, doc.slug, doc.title, std::nullopt, std::nullopt};
}

QCoro::Task<DocImportResult> MemoryDocsService::importHTML(QString html, std::optional<QString> title,
                                                           std::optional<QString> folderID)
{
    MemoryGate{credentials}.require();
    const std::optional<QString> folder = importFolder(folderID);
    const QString text = plainText(html);
    if (text.isEmpty())
        throw VornError::rejected(400, QStringLiteral("empty_content"));
    // Searched in the raw html, because plainText drops the head, where the title element normally
    // sits.
    std::optional<QString> detected = firstElement(QStringLiteral("title"), html);
    if (!detected)
        detected = firstElement(QStringLiteral("h1"), html);
    const QString docTitle = importTitle(title, detected);
    const QString content = QStringLiteral("# ") + docTitle + QStringLiteral("\n\n") + text;
    // The limit covers the text as it will be stored, heading included, not just the extracted
    // part.
    if (DocWriteLimits::scalarCount(content) > DocWriteLimits::contentMaxChars)
        throw VornError::rejected(413, QStringLiteral("content_too_large"));
    co_return storeImport(docTitle, content, folder);
}

QCoro::Task<DocImportResult> MemoryDocsService::importPDF(QByteArray data, QString filename,
                                                          std::optional<QString> title, std::optional<QString> folderID)
{
    MemoryGate{credentials}.require();
    if (!data.startsWith("%PDF-"))
        throw VornError::rejected(400, QStringLiteral("not_a_pdf"));
    QString stem = filename;
    // "Report.PDF" becomes "Report". A bare ".pdf" leaves nothing, so without a given title the
    // doc is called "Untitled".
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        stem.chop(4);
    const QString docTitle = importTitle(title, stem.isEmpty() ? std::nullopt : std::optional(stem));
    const QString content = QStringLiteral("# ") + docTitle + QStringLiteral("\n\nImported from ") + filename
                            + QStringLiteral(" (") + QString::number(data.size()) + QStringLiteral(" bytes).");
    // Resolved after the signature check, since it may create a folder and a refused file should
    // leave no trace.
    const std::optional<QString> folder = importFolder(folderID);
    DocImportResult result = storeImport(docTitle, content, folder);
    result.imagesStored = 0;
    result.imagesFailed = 0;
    co_return result;
}

} // namespace VornAPIKit
