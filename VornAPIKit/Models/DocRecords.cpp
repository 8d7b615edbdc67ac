/*
 * Reads and writes the JSON of doc records, builds such records and changed copies of them in
 * memory, and turns list and search queries into query pairs. Each decode pulls its fields through
 * a WireReader and each toWire puts them back through a WireWriter, so a key changed in one has to
 * change in the other. Kind words of summaries and hits are kept as sent and only resolved when
 * kind() is called, so a word unknown here survives being read and written again. The helpers in
 * the unnamed namespaces hold the rules several records or queries share, such as dropping empty
 * names and clamping limits.
 */
#include "VornAPIKit/Models/DocRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>
#include <cmath>

namespace VornAPIKit {

namespace {

// Checks for the key first so that a record without tags stays distinct from one with an empty
// list; DocDetail::toWire relies on this to leave "tags" out.
std::optional<QStringList> optionalTexts(const WireReader &r, const char *key)
{
    if (!r.has(key))
        return std::nullopt;
    return r.texts(key);
}

// Turns a present but empty text into no value. Nothing is trimmed, so a name of one space is
// kept.
std::optional<QString> nonEmpty(std::optional<QString> text)
{
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// The outer optional says whether to touch the field, the inner one what to store. A bare
// std::nullopt leaves the field alone; clearing it takes an outer optional that holds an empty
// inner one.
template<typename T>
void applyChange(std::optional<T> &field, const DocChange<T> &change)
{
    if (change)
        field = *change;
}

} // namespace

// --- Kinds ---

QString rawValue(DocKind kind)
{
    switch (kind) {
    case DocKind::doc:
        return QStringLiteral("doc");
    case DocKind::sheet:
        return QStringLiteral("sheet");
    case DocKind::deck:
        return QStringLiteral("deck");
    case DocKind::site:
        return QStringLiteral("site");
    case DocKind::note:
        return QStringLiteral("note");
    }
    // Reached only by a value outside the enum. With no default label in the switch, compilers can
    // warn when a new kind has no word yet.
    return {};
}

QString label(DocKind kind)
{
    switch (kind) {
    case DocKind::doc:
        return QStringLiteral("Doc");
    case DocKind::sheet:
        return QStringLiteral("Sheet");
    case DocKind::deck:
        return QStringLiteral("Deck");
    case DocKind::site:
        // The label differs from the wire word "site", so labels cannot be read back:
        // docKind("App") finds nothing.
        return QStringLiteral("App");
    case DocKind::note:
        return QStringLiteral("Note");
    }
    return {};
}

std::optional<DocKind> docKind(const QString &raw)
{
    // Compares against rawValue, so the words are spelled in one place. A new kind must also join
    // allDocKinds, or its word would never be found here.
    for (DocKind kind : allDocKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

DocKind decodeDocKind(const JSONDecoder &decoder)
{
    if (const std::optional<DocKind> kind = docKind(decoder.string()))
        return *kind;
    // One unknown word fails the whole read here. DocSummary and DocSearchHit avoid that by
    // keeping the word as text and resolving it later.
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Not a kind of document."));
}

DocKind docKindForDocType(const std::optional<QString> &docType)
{
    // No doc type and an empty one both become an empty word, which matches none of the tests and
    // ends as a doc. "Slides" is lower-cased first and so reads as a deck.
    const QString word = docType.value_or(QString()).toLower();
    if (word == u"spreadsheet" || word == u"sheet")
        return DocKind::sheet;
    if (word == u"presentation" || word == u"deck" || word == u"slides")
        return DocKind::deck;
    if (word == u"website" || word == u"site")
        return DocKind::site;
    if (word == u"note")
        return DocKind::note;
    return DocKind::doc;
}

namespace {

// The kind a record sends when this build knows the word; otherwise the one its document type
// (or an older word standing in for it) reads as.
DocKind sentKindOr(const std::optional<QString> &wireKind, const std::optional<QString> &docType)
{
    // An unknown word does not end the search: with kind "board" and doc type "spreadsheet" the
    // inner test fails and the result is a sheet.
    if (wireKind)
        if (const std::optional<DocKind> sent = docKind(*wireKind))
            return *sent;
    return docKindForDocType(docType);
}

} // namespace

// --- Notes ---

QString NoteDoc::title(const QString &content)
{
    // The copy is there because replace edits in place. Splitting keeps empty parts, so even empty
    // content gives one (empty) line. A carriage return without a line feed does not split.
    const QStringList lines = QString(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    qsizetype start = 0;
    // Front matter counts only when it is closed; a lone "---" is skipped like any rule line.
    if (lines.size() >= 2 && lines.first() == u"---") {
        // The closing rule must be exactly "---", with no spaces around it. For "---", "tags: a",
        // "---", "# Plan" it is found at index 2, start becomes 3 and the title is "Plan". Without
        // a closing rule start stays 0, and "tags: a" would be the title.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines.at(i) == u"---") {
                start = i + 1;
                break;
            }
        }
    }
    for (qsizetype i = start; i < lines.size(); ++i) {
        QString line = trimmedHorizontal(lines.at(i));
        qsizetype marks = 0;
        while (marks < line.size() && line.at(marks) == u'#')
            ++marks;
        line = trimmedHorizontal(line.mid(marks));
        // Tested after the marks are gone, so a line of only "##" and a line "# ---" are passed
        // over as well.
        if (line.isEmpty() || line == u"---")
            continue;
        // The cut can fall right after a space, hence the last trim. The line starts with a
        // visible character at this point, so the trim cannot empty the title.
        return trimmedHorizontal(graphemePrefix(line, titleMax));
    }
    // Taken when no line has text left: empty content, nothing but rules and marks, or front
    // matter with nothing after it.
    return newTitle;
}

// --- Summaries ---

DocSummary DocSummary::make(QString id, QString title, std::optional<QString> folderId,
                            std::optional<QString> folderName, std::optional<QString> updatedAt,
                            std::optional<QString> status, std::optional<QString> docType, std::optional<QString> slug,
                            bool isImportant, std::optional<QString> createdByKind, std::optional<DocKind> kind,
                            std::optional<QString> openedAt, bool hidden, std::optional<QString> appId,
                            int64_t priority, Permissions permissions)
{
    DocSummary s;
    s.id = std::move(id);
    s.title = std::move(title);
    s.folderId = std::move(folderId);
    s.folderName = std::move(folderName);
    s.updatedAt = std::move(updatedAt);
    s.status = std::move(status);
    s.docType = std::move(docType);
    s.slug = std::move(slug);
    s.isImportant = isImportant;
    s.createdByKind = std::move(createdByKind);
    // Without a kind the wire word stays unset, and kind() then answers from the doc type.
    if (kind)
        s.wireKind = rawValue(*kind);
    s.openedAt = std::move(openedAt);
    s.hidden = hidden;
    s.appId = std::move(appId);
    s.priority = priority;
    s.permissions = permissions;
    return s;
}

// Worked out on each call and never stored. A summary sent with kind "board" and doc type "sheet"
// reads as a sheet, yet toWire still writes "board".
DocKind DocSummary::kind() const { return sentKindOr(wireKind, docType); }

DocSummary DocSummary::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocSummary s;
    s.id = r.text("id");
    s.title = r.text("title");
    s.folderId = r.optionalText("folder_id");
    s.folderName = r.optionalText("folder_name");
    s.updatedAt = r.optionalText("updated_at");
    s.status = r.optionalText("status");
    s.docType = r.optionalText("doc_type");
    s.slug = r.optionalText("slug");
    s.isImportant = r.flag("is_important", false);
    s.createdByKind = r.optionalText("created_by_kind");
    s.wireKind = r.optionalText("kind");
    s.openedAt = r.optionalText("opened_at");
    s.hidden = r.flag("hidden", false);
    s.appId = r.optionalText("app_id");
    s.priority = r.integer("priority", 0);
    s.permissions = r.permissions();
    return s;
}

// "kind" carries the stored word, not the result of kind(), so a kind that was merely derived from
// the doc type is not written as if it had been sent. The plain flags and the priority are written
// even at their defaults.
nlohmann::ordered_json DocSummary::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("title", title)
        .text("status", status)
        .flag("hidden", hidden)
        .integer("priority", priority)
        .value("permissions", permissionsWire(permissions))
        .text("app_id", appId)
        .text("folder_id", folderId)
        .text("folder_name", folderName)
        .text("updated_at", updatedAt)
        .text("doc_type", docType)
        .text("slug", slug)
        .flag("is_important", isImportant)
        .text("created_by_kind", createdByKind)
        .text("kind", wireKind)
        .text("opened_at", openedAt)
        .done();
}

// --- Details ---

DocDetail DocDetail::make(QString id, QString title, QString content, std::optional<QString> updatedAt,
                          std::optional<QString> slug, std::optional<QString> scope, std::optional<QString> authorName,
                          std::optional<QString> folderId, std::optional<QStringList> tags,
                          std::optional<QString> docType, bool isImportant, std::optional<QString> createdByKind,
                          std::optional<QString> folderName, int64_t priority, Permissions permissions)
{
    DocDetail d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.content = std::move(content);
    d.updatedAt = std::move(updatedAt);
    d.slug = std::move(slug);
    d.scope = std::move(scope);
    d.authorName = std::move(authorName);
    d.folderId = std::move(folderId);
    // Part of keeping the folder name never empty; decode and with() apply the same helper.
    // DocSummary has no such rule and keeps an empty name.
    d.folderName = nonEmpty(std::move(folderName));
    d.tags = std::move(tags);
    d.docType = std::move(docType);
    d.isImportant = isImportant;
    d.createdByKind = std::move(createdByKind);
    d.priority = priority;
    d.permissions = permissions;
    return d;
}

DocDetail DocDetail::with(std::optional<QString> title, std::optional<QString> content, DocChange<QString> updatedAt,
                          DocChange<QString> scope, DocChange<QString> folderId, std::optional<bool> isImportant,
                          DocChange<QString> createdByKind, std::optional<int64_t> priority,
                          std::optional<Permissions> permissions) const
{
    // Starting from a full copy carries over what has no parameter: id, slug, author name, tags
    // and doc type. Title and content are single optionals, so they can be replaced, even by an
    // empty text, but not removed.
    DocDetail d = *this;
    if (title)
        d.title = std::move(*title);
    if (content)
        d.content = std::move(*content);
    applyChange(d.updatedAt, updatedAt);
    applyChange(d.scope, scope);
    applyChange(d.createdByKind, createdByKind);
    // Tests the outer optional only, so a change to "no folder" also lands here. For a doc in
    // folder "f1" named "Plans", an empty inner value clears both id and name; no change at all
    // keeps both. applyChange alone would leave the old name beside the new id.
    if (folderId) {
        d.folderId = *folderId;
        d.folderName = std::nullopt;
    } else {
        // The fields are public, so the name may have been set to an empty text directly; the copy
        // gets the rule back.
        d.folderName = nonEmpty(d.folderName);
    }
    if (isImportant)
        d.isImportant = *isImportant;
    if (priority)
        d.priority = *priority;
    if (permissions)
        d.permissions = *permissions;
    return d;
}

DocSummary DocDetail::summary(std::optional<QString> folderName, std::optional<QString> openedAt, bool hidden,
                              std::optional<QString> appId) const
{
    DocSummary s;
    s.id = id;
    s.title = title;
    s.folderId = folderId;
    // A given name wins as soon as it is present, even when empty. The parameter hides the field
    // of the same name, which is why the fallback needs this->.
    s.folderName = folderName ? std::move(folderName) : this->folderName;
    s.updatedAt = updatedAt;
    // Present but empty, so the entry is not archived and its kind follows the doc type.
    s.status = QString();
    // A detail without a doc type gives a summary whose doc type is present and empty; as no wire
    // kind is set, kind() then answers doc, the same as DocDetail::kind().
    s.docType = docType.value_or(QString());
    s.slug = slug;
    s.isImportant = isImportant;
    s.createdByKind = createdByKind;
    s.openedAt = std::move(openedAt);
    s.hidden = hidden;
    s.appId = std::move(appId);
    s.priority = priority;
    s.permissions = permissions;
    return s;
}

DocDetail DocDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocDetail d;
    d.id = r.text("id");
    // Unlike in DocSummary::decode, the title has a fallback here, so a record holding nothing but
    // an id still reads, with an empty title and content.
    d.title = r.text("title", QString());
    d.content = r.text("content", QString());
    d.updatedAt = r.optionalText("updated_at");
    d.slug = r.optionalText("slug");
    d.scope = r.optionalText("scope");
    d.authorName = r.optionalText("author_name");
    d.folderId = r.optionalText("folder_id");
    d.folderName = nonEmpty(r.optionalText("folder_name"));
    d.tags = optionalTexts(r, "tags");
    d.docType = r.optionalText("doc_type");
    d.isImportant = r.flag("is_important", false);
    d.createdByKind = r.optionalText("created_by_kind");
    d.priority = r.integer("priority", 0);
    d.permissions = r.permissions();
    return d;
}

nlohmann::ordered_json DocDetail::toWire() const
{
    WireWriter w;
    // The chain is split so that "tags" can be left out and still land between "scope" and
    // "priority" when present. The test is for presence, so an empty list is passed on too.
    w.text("id", id).text("title", title).text("content", content).text("slug", slug).text("scope", scope);
    if (tags)
        w.texts("tags", *tags);
    return w.integer("priority", priority)
        .value("permissions", permissionsWire(permissions))
        .text("updated_at", updatedAt)
        .text("author_name", authorName)
        .text("folder_id", folderId)
        .text("folder_name", folderName)
        .text("doc_type", docType)
        .flag("is_important", isImportant)
        .text("created_by_kind", createdByKind)
        .done();
}

// --- List and search queries ---

namespace {

QString boolWord(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// For a text filter, none and empty mean the same: the parameter is not sent at all, rather than
// sent with an empty value.
void addNonEmpty(QueryPairs &items, const char *name, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        items.emplace_back(QString::fromLatin1(name), *value);
}

// Three states matter here: none sends nothing, while false is sent as "false". Setting filed to
// false is therefore a filter of its own, not the lack of one.
void addFlag(QueryPairs &items, const char *name, const std::optional<bool> &value)
{
    if (value)
        items.emplace_back(QString::fromLatin1(name), boolWord(*value));
}

// Brings a limit into range instead of refusing it: 0 and -3 become 1, 200 becomes 50. List and
// search queries share this range.
QString clampedLimit(int limit) { return QString::number(std::clamp(limit, 1, 50)); }

} // namespace

QString rawValue(DocListSort sort)
{
    switch (sort) {
    case DocListSort::updated:
        return QStringLiteral("updated");
    case DocListSort::opened:
        return QStringLiteral("opened");
    case DocListSort::agentReads:
        return QStringLiteral("agent_reads");
    }
    return {};
}

// Whatever is not newest yields "oldest", so a third order added to the enum would take that word
// without a compiler warning. The window words below work the same way.
QString rawValue(DocListOrder order)
{
    return order == DocListOrder::newest ? QStringLiteral("newest") : QStringLiteral("oldest");
}

QString rawValue(DocModifiedWindow window)
{
    return window == DocModifiedWindow::week ? QStringLiteral("7d") : QStringLiteral("30d");
}

std::optional<DocListSort> docListSort(const QString &raw)
{
    // The candidates are listed by hand, so a new sort has to be added here as well as to the
    // switch in rawValue; otherwise its word is written but not read back.
    for (DocListSort sort : {DocListSort::updated, DocListSort::opened, DocListSort::agentReads})
        if (rawValue(sort) == raw)
            return sort;
    return std::nullopt;
}

std::optional<DocListOrder> docListOrder(const QString &raw)
{
    for (DocListOrder order : {DocListOrder::newest, DocListOrder::oldest})
        if (rawValue(order) == raw)
            return order;
    return std::nullopt;
}

std::optional<DocModifiedWindow> docModifiedWindow(const QString &raw)
{
    for (DocModifiedWindow window : {DocModifiedWindow::week, DocModifiedWindow::month})
        if (rawValue(window) == raw)
            return window;
    return std::nullopt;
}

QueryPairs DocListQuery::queryItems() const
{
    QueryPairs items;
    // Clamped on the way out only; the limit field keeps the number the caller set.
    items.emplace_back(QStringLiteral("limit"), clampedLimit(limit));
    addNonEmpty(items, "cursor", cursor);
    addNonEmpty(items, "doc_type", docType);
    addNonEmpty(items, "folder_id", folderID);
    // The server's own defaults are not sent.
    if (sort && *sort != DocListSort::updated)
        items.emplace_back(QStringLiteral("sort"), rawValue(*sort));
    // An optional without a value never equals an enumerator, so this one test skips both no order
    // and newest, and the value is known to be present when it is read.
    if (order == DocListOrder::oldest)
        items.emplace_back(QStringLiteral("order"), rawValue(*order));
    addFlag(items, "important", important);
    addNonEmpty(items, "created_by", createdBy);
    addFlag(items, "filed", filed);
    // Sent independently of "doc_type"; a query with both set carries both, and nothing here
    // checks that they agree.
    if (kind)
        items.emplace_back(QStringLiteral("kind"), rawValue(*kind));
    addFlag(items, "archived", archived);
    return items;
}

QueryPairs DocSearchQuery::queryItems() const
{
    // Trimming comes before the test, so a text of only spaces is refused like an empty one.
    // Spaces between words stay, and the trimmed text is what gets sent.
    const QString text = q.trimmed();
    if (text.isEmpty())
        throw VornError::rejected(400, QStringLiteral("q_required"));
    QueryPairs items;
    items.emplace_back(QStringLiteral("q"), text);
    if (kind)
        items.emplace_back(QStringLiteral("kind"), rawValue(*kind));
    addNonEmpty(items, "folder_id", folderID);
    if (modified)
        items.emplace_back(QStringLiteral("modified"), rawValue(*modified));
    // False adds nothing, so this query cannot ask for unstarred docs only; the "important" filter
    // of DocListQuery can, as it sends false too.
    if (starred)
        items.emplace_back(QStringLiteral("starred"), QStringLiteral("true"));
    items.emplace_back(QStringLiteral("limit"), clampedLimit(limit));
    return items;
}

// --- Search hits ---

DocSearchHit DocSearchHit::make(QString id, QString title, std::optional<QString> slug, std::optional<QString> snippet,
                                std::optional<double> score, DocKind kind, std::optional<QString> folderId,
                                std::optional<QString> folderName, std::optional<QString> updatedAt, bool isImportant,
                                std::optional<QString> createdByKind, bool hidden, Permissions permissions)
{
    // Filled by position, so the order must follow the fields of DocSearchHit. The kind goes in as
    // its wire word, the form in which decode stores it.
    return {std::move(id),       std::move(title),      std::move(slug),          std::move(snippet),
            score,               rawValue(kind),        std::move(folderId),      std::move(folderName),
            std::move(updatedAt), isImportant,          std::move(createdByKind), hidden,
            permissions};
}

// The same word is tried twice, first as an exact kind, then as a doc type. "spreadsheet" or
// "Sheet" fails the first and reads as a sheet through the second; no word at all reads as a doc.
DocKind DocSearchHit::kind() const { return sentKindOr(wireKind, wireKind); }

DocSearchHit DocSearchHit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocSearchHit hit;
    hit.id = r.text("id");
    hit.title = r.text("title", QString());
    hit.slug = r.optionalText("slug");
    hit.snippet = r.optionalText("snippet");
    hit.score = r.optionalNumber("score");
    // "type" is the older name of the word; a "kind" of the wrong type fails rather than falling back.
    hit.wireKind = r.optionalText("kind");
    // Only a hit without any "kind" looks at "type"; a kind that is present but empty stays as it
    // is.
    if (!hit.wireKind)
        hit.wireKind = r.optionalText("type");
    hit.folderId = r.optionalText("folder_id");
    hit.folderName = r.optionalText("folder_name");
    hit.updatedAt = r.optionalText("updated_at");
    hit.isImportant = r.flag("is_important", false);
    hit.createdByKind = r.optionalText("created_by_kind");
    hit.hidden = r.flag("hidden", false);
    hit.permissions = r.permissions();
    return hit;
}

nlohmann::ordered_json DocSearchHit::toWire() const
{
    WireWriter w;
    // The word is written as "kind" further on even when it was read from "type", so a hit in the
    // older form comes out in the newer one.
    w.text("id", id).text("title", title).text("created_by_kind", createdByKind).flag("hidden", hidden);
    return w.text("slug", slug)
        .text("snippet", snippet)
        .number("score", score)
        .text("kind", wireKind)
        .text("folder_id", folderId)
        .text("folder_name", folderName)
        .text("updated_at", updatedAt)
        .flag("is_important", isImportant)
        .value("permissions", permissionsWire(permissions))
        .done();
}

DocSearchPage DocSearchPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("query", QString()), r.listOr<DocSearchHit>("results")};
}

nlohmann::ordered_json DocSearchPage::toWire() const
{
    return WireWriter().text("query", query).records("results", results).done();
}

// --- Pages and envelopes ---

DocPage DocPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocPage page;
    page.docs = r.list<DocSummary>("docs");
    page.total = r.optionalInteger("total");
    page.hasMore = r.optionalFlag("has_more");
    page.nextCursor = r.optionalText("next_cursor");
    return page;
}

nlohmann::ordered_json DocPage::toWire() const
{
    return WireWriter()
        .records("docs", docs)
        .integer("total", total)
        .flag("has_more", hasMore)
        .text("next_cursor", nextCursor)
        .done();
}

WorkspaceDocs WorkspaceDocs::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    WorkspaceDocs workspace;
    workspace.teamId = r.text("team_id");
    workspace.workspaceName = r.text("workspace_name");
    workspace.docs = r.list<DocSummary>("docs");
    // The two numbers are carried as sent; neither is filled in from the length of docs when
    // absent.
    workspace.total = r.optionalInteger("total");
    workspace.count = r.optionalInteger("count");
    return workspace;
}

nlohmann::ordered_json WorkspaceDocs::toWire() const
{
    return WireWriter()
        .records("docs", docs)
        .integer("total", total)
        .integer("count", count)
        .text("team_id", teamId)
        .text("workspace_name", workspaceName)
        .done();
}

AllWorkspacesDocsEnvelope AllWorkspacesDocsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<WorkspaceDocs>("workspaces")};
}

// No field is required: an empty object reads as an accepted change with an empty doc id and the
// doc not important.
DocImportant DocImportant::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocImportant answer;
    answer.ok = r.flag("ok", true);
    answer.docId = r.text("doc_id", QString());
    answer.isImportant = r.flag("is_important", false);
    return answer;
}

nlohmann::ordered_json DocImportant::toWire() const
{
    return WireWriter().flag("ok", ok).text("doc_id", docId).flag("is_important", isImportant).done();
}

// --- Home ---

DocHome DocHome::make(QList<DocSummary> starred, QList<Folder> suggestedFolders, QList<DocSummary> recent,
                      QList<DocSummary> newForYou, std::optional<int64_t> newCount, std::optional<QString> since,
                      bool hiddenShown, QList<DocSummary> suggested)
{
    DocHome home;
    home.starred = std::move(starred);
    home.suggestedFolders = std::move(suggestedFolders);
    home.recent = std::move(recent);
    // Has to run before newForYou is moved on the next line, since the fallback takes its size.
    // Five new entries and no count give 5; a given count of 9 is kept as 9.
    home.newCount = newCount.value_or(newForYou.size());
    home.newForYou = std::move(newForYou);
    home.suggested = std::move(suggested);
    home.since = std::move(since);
    home.hiddenShown = hiddenShown;
    return home;
}

DocHome DocHome::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    DocHome home;
    home.starred = r.listOr<DocSummary>("starred");
    home.suggestedFolders = r.listOr<Folder>("suggested_folders");
    home.recent = r.listOr<DocSummary>("recent");
    home.newForYou = r.listOr<DocSummary>("new_for_you");
    home.suggested = r.listOr<DocSummary>("suggested");
    // The fallback is the size of the list just read, so "new_for_you" must be decoded first; read
    // earlier, a missing count would always become 0.
    home.newCount = r.integer("new_count", home.newForYou.size());
    home.since = r.optionalText("since");
    home.hiddenShown = r.flag("hidden_shown", false);
    return home;
}

nlohmann::ordered_json DocHome::toWire() const
{
    return WireWriter()
        .records("starred", starred)
        .records("recent", recent)
        .text("since", since)
        .records("suggested", suggested)
        .records("suggested_folders", suggestedFolders)
        .records("new_for_you", newForYou)
        .integer("new_count", newCount)
        .flag("hidden_shown", hiddenShown)
        .done();
}

} // namespace VornAPIKit

size_t std::hash<VornAPIKit::DocSummary>::operator()(const VornAPIKit::DocSummary &s) const
{
    // Takes in every field that the defaulted == compares, so equal summaries hash alike. A field
    // that == ignores must not be added, or that would break. The raw wire kind is used, not
    // kind(): a summary with kind "sheet" and one with only the doc type "sheet" read as the same
    // kind but are not equal.
    return VornAPIKit::fieldsHash(s.id, s.title, s.folderId, s.folderName, s.updatedAt, s.status, s.docType, s.slug,
                                  s.isImportant, s.createdByKind, s.wireKind, s.openedAt, s.hidden, s.appId,
                                  s.priority, std::hash<VornAPIKit::Permissions>()(s.permissions));
}
