/*
 * Pins how the document records are read from JSON, copied with changes and written back, and how
 * list and search queries become name and value pairs. Most tests decode a short text, compare the
 * result with a record built in code, and hand records to expectWrittenAs with the keys in their
 * required order. Unfit input goes through summaryFails, failsToDecode or a direct check for
 * DecodingError. The tests share only constants and small helpers, so they can run in any order.
 */
#include "VornAPIKit/Models/DocRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// A summary text with its two required members and the given ones.
DocSummary summaryWith(const QByteArray &members)
{
    // The comma is added only when members follow, since a trailing one would make the text
    // invalid JSON. A test that passes "title" again repeats a key already present in the text.
    return JSONDecoder::decode<DocSummary>(R"({"id": "d1", "title": "Plan")" +
                                           (members.isEmpty() ? QByteArray() : ", " + members) + "}");
}

// Tells a refused text from an accepted one. Only DecodingError counts as refusal; another
// exception passes through and fails the calling test.
bool summaryFails(const QByteArray &members)
{
    try {
        summaryWith(members);
        return false;
    } catch (const DecodingError &) {
        return true;
    }
}

// Both values differ from the default of workspace and edit, so a test using it can tell a kept
// value from a fallback.
const Permissions publicView{PermissionsVisibility::public_, PermissionsAccess::view};

} // namespace

TEST(DocKinds, WordsLabelsAndDocTypes)
{
    QStringList words, labels;
    for (DocKind kind : allDocKinds) {
        words << rawValue(kind);
        labels << label(kind);
        // Each word must lead back to its own kind, both through the plain lookup and through the
        // JSON reader.
        EXPECT_EQ(docKind(rawValue(kind)), kind);
        EXPECT_EQ(decodeDocKind(JSONDecoder(nlohmann::json(rawValue(kind).toStdString()))), kind);
    }
    // Also fixes the order of allDocKinds. The site kind is shown as "App" though its word is
    // "site", so labels cannot serve as words.
    EXPECT_EQ(words, (QStringList{"doc", "sheet", "deck", "site", "note"}));
    EXPECT_EQ(labels, (QStringList{"Doc", "Sheet", "Deck", "App", "Note"}));
    // Kind words match exactly, with no change of case and no trimming. The lookup answers an
    // unknown word with no value, while the JSON reader throws.
    for (const char *word : {"Doc", " sheet", "spreadsheet", ""}) {
        EXPECT_FALSE(docKind(QString::fromUtf8(word))) << word;
        EXPECT_THROW(decodeDocKind(JSONDecoder(nlohmann::json(word))), DecodingError) << word;
    }
    EXPECT_THROW(decodeDocKind(JSONDecoder(nlohmann::json(1))), DecodingError);

    // Doc types are matched more loosely than kind words: case is ignored and synonyms count, so
    // "Slides" gives deck. Blanks are not trimmed, so " sheet" falls to doc like any unknown or
    // missing type. "app" is a label only and falls to doc too.
    const std::pair<std::optional<QString>, DocKind> types[] = {
        {"spreadsheet", DocKind::sheet}, {"Spreadsheet", DocKind::sheet}, {"SHEET", DocKind::sheet},
        {"presentation", DocKind::deck}, {"deck", DocKind::deck},         {"Slides", DocKind::deck},
        {"website", DocKind::site},      {"site", DocKind::site},         {"Note", DocKind::note},
        {" sheet", DocKind::doc},        {"sheet ", DocKind::doc},        {"app", DocKind::doc},
        {"", DocKind::doc},              {std::nullopt, DocKind::doc},
    };
    for (const auto &[type, kind] : types)
        EXPECT_EQ(docKindForDocType(type), kind) << type.value_or("(none)").toStdString();
}

TEST(DocKinds, TheSentKindWordWinsOverTheDocType)
{
    // A kind counts only when it is an exact kind word. "Sheet" is not one, so it is passed over
    // without an error and the doc type "presentation" decides: deck.
    const std::pair<const char *, DocKind> cases[] = {
        {R"("kind": "sheet", "doc_type": "presentation")", DocKind::sheet},
        {R"("kind": "Sheet", "doc_type": "presentation")", DocKind::deck},
        {R"("kind": "spreadsheet", "doc_type": "presentation")", DocKind::deck},
        {R"("doc_type": "Spreadsheet")", DocKind::sheet},
        {R"("doc_type": " sheet")", DocKind::doc},
        {"", DocKind::doc},
        {R"("kind": null, "doc_type": "note")", DocKind::note},
    };
    for (const auto &[members, kind] : cases)
        EXPECT_EQ(summaryWith(members).kind(), kind) << members;
    // A detail goes by its doc type alone: "Slides" gives deck although the text also sends the
    // kind "sheet".
    EXPECT_EQ(decodeText<DocDetail>(R"({"id": "d", "doc_type": "Slides", "kind": "sheet"})").kind(), DocKind::deck);
}

TEST(NoteTitles, FirstLineOfTextPastFrontMatterAndHeadingMarks)
{
    const QString letters130 = QString(130, u'x');
    // "e" with a combining acute is one character: 120 of them keep every mark.
    const QString accented = u16(u"e\u0301").repeated(125);
    // A line that is just "---" is not used as a title, even once heading marks are off: "#---"
    // leaves "---", so "Real" is taken. Four dashes do count as text. When no line is left, the
    // title for new notes is used.
    const std::pair<QString, QString> cases[] = {
        {"# Weekly plan", "Weekly plan"},
        {"  ##   Big  idea  ", "Big  idea"},
        {"---\ntitle: x\n---\n\n# Hello", "Hello"},
        {"---\nno closing line", "no closing line"},
        {"---\na: b\n---", NoteDoc::newTitle},
        {"", NoteDoc::newTitle},
        {"###\n#---\nReal", "Real"},
        {"\t#\u00a0Spaced\u3000\nnext", "Spaced"},
        {letters130, QString(120, u'x')},
        {accented, u16(u"e\u0301").repeated(120)},
        {QString(119, u'x') + "  tail", QString(119, u'x')}, // the cut leaves a blank at the end: trimmed
        {"Title line\r\nsecond", "Title line"},
        {"\r\n\r\n# After blanks\r\n", "After blanks"},
        {"---", NoteDoc::newTitle},
        {"----\nDashes", "----"},
        {"#tag-like", "tag-like"},
        {"\n \t \n##\n", NoteDoc::newTitle},
    };
    for (const auto &[content, title] : cases)
        EXPECT_EQ(NoteDoc::title(content), title) << content.toStdString();
    EXPECT_EQ(NoteDoc::docType, "note");
    EXPECT_EQ(NoteDoc::titleMax, 120);
}

TEST(DocSummaries, ReadLenientlyWhereTheRecordSays)
{
    // Only id and title are sent, so this record shows each default and serves as the yardstick
    // for the null checks below.
    const DocSummary bare = summaryWith("");
    EXPECT_EQ(bare, DocSummary::make("d1", "Plan", {}, {}, {}, {}, {}, {}, false, {}, {}, {}, false, {}, 0, {}));
    EXPECT_EQ(bare.permissions, Permissions::defaultValue());

    // Permissions are the one lenient member here: a wrong shape gives the default instead of
    // failing the summary. The object with an unfit visibility falls back as a whole.
    for (const char *permissions : {R"("permissions": "public")", R"("permissions": null)", R"("permissions": [1])",
                                    R"("permissions": {"visibility": 3, "workspace_access": "all"})"})
        EXPECT_EQ(summaryWith(permissions).permissions, Permissions::defaultValue()) << permissions;
    EXPECT_EQ(summaryWith(R"("permissions": {"visibility": "public", "workspace_access": "view"})").permissions,
              publicView);

    // Null is missing; a present value of another type fails the whole summary.
    const char *const failing[] = {
        R"("priority": 2.5)", R"("priority": "3")", R"("is_important": 1)", R"("hidden": "true")",
        R"("folder_id": 7)",  R"("kind": 1)",       R"("status": false)",   R"("title": null)",
    };
    for (const char *members : failing)
        EXPECT_TRUE(summaryFails(members)) << members;
    EXPECT_TRUE(failsToDecode<DocSummary>(R"({"id": "d1"})"));
    EXPECT_TRUE(failsToDecode<DocSummary>(R"({"title": "Plan"})"));
    EXPECT_TRUE(failsToDecode<DocSummary>(R"(["d1"])"));
    // Explicit nulls and unknown keys must leave no trace, so the result equals the bare summary.
    EXPECT_EQ(summaryWith(R"("priority": null, "is_important": null, "status": null, "unknown": {"x": 1})"), bare);
    // This is one past 2 to the power 53 in size, which a double cannot hold. Reading it by way of
    // a double would give a number ending in 992.
    EXPECT_EQ(summaryWith(R"("priority": -9007199254740993)").priority, -9007199254740993LL);

    // State words are compared with their case, so "Archived" is not archived. An empty folder id
    // still counts as filed, and a summary keeps an empty folder name, unlike a detail.
    const DocSummary derived = summaryWith(R"("status": "Archived", "created_by_kind": "Agent", "folder_id": "", "folder_name": "")");
    EXPECT_FALSE(derived.isArchived());
    EXPECT_FALSE(derived.isAgentMade());
    EXPECT_TRUE(derived.isFiled());
    EXPECT_EQ(derived.folderName, "");
    EXPECT_FALSE(bare.isArchived());
    EXPECT_FALSE(bare.isFiled());
    // The key " title " with its blanks is another key than "title", so its number is ignored
    // instead of failing the read.
    const DocSummary archived = summaryWith(R"("status": "archived", "created_by_kind": "agent", " title ": 3)");
    EXPECT_TRUE(archived.isArchived());
    EXPECT_TRUE(archived.isAgentMade());
}

TEST(DocSummaries, MadeWithAKindAndHashedOverEveryField)
{
    // The kind passed to make is stored as its word and wins over the doc type "doc" given beside
    // it.
    const DocSummary made = DocSummary::make("d1", "Plan", "f1", "Work", "2026-01-02T03:04:05Z", "active", "doc", "plan",
                                             true, DocCreatedBy::agent, DocKind::site, "2026-01-03T00:00:00Z", true,
                                             "app-1", 4, publicView);
    EXPECT_EQ(made.wireKind, "site");
    EXPECT_EQ(made.kind(), DocKind::site);

    std::unordered_set<DocSummary> set{made, made};
    EXPECT_EQ(set.size(), 1u);
    // One changed field must make a second entry. The set also compares for equality, so this
    // holds even if the two hashes should collide.
    DocSummary other = made;
    other.hidden = false;
    set.insert(other);
    EXPECT_EQ(set.size(), 2u);
    // Equal records must hash alike or lookups in a set would miss them; a separate copy shows
    // that the hash follows the values.
    EXPECT_EQ(std::hash<DocSummary>()(made), std::hash<DocSummary>()(DocSummary(made)));
}

TEST(DocSummaries, WrittenInTheirKeyOrder)
{
    const DocSummary bare = summaryWith("");
    const DocSummary full = DocSummary::make("d1", u16(u"Plän \"q\""), "f1", "", "2026-01-02T03:04:05Z", "archived",
                                             "presentation", "plan", true, "agent", DocKind::sheet, "2026-01-03",
                                             true, "app-1", -3, publicView);
    // Unset optional members are left out, while hidden, priority, permissions and is_important
    // are written even at their defaults. The empty folder name in the full record is a set value
    // and so keeps its key.
    expectWrittenAs<DocSummary>({
        {bare, {"id", "title", "hidden", "priority", "permissions", "is_important"}},
        {full,
         {"id", "title", "status", "hidden", "priority", "permissions", "app_id", "folder_id", "folder_name",
          "updated_at", "doc_type", "slug", "is_important", "created_by_kind", "kind", "opened_at"}},
    });
    // The key lists above do not spell out the values; this text fixes them, the spacing and the
    // default permissions byte for byte.
    EXPECT_EQ(wireBytes(bare), R"({"id":"d1","title":"Plan","hidden":false,"priority":0,"permissions":{"visibility":"workspace","workspace_access":"edit"},"is_important":false})");
}

TEST(DocDetails, ReadLenientlyWhereTheRecordSays)
{
    // A detail needs only its id. A missing title or content becomes empty text, whereas a summary
    // without a title fails.
    const DocDetail bare = decodeText<DocDetail>(R"({"id": "d1"})");
    EXPECT_EQ(bare, DocDetail::make("d1", "", "", {}, {}, {}, {}, {}, {}, {}, false, {}, {}, 0, {}));
    EXPECT_EQ(bare.kind(), DocKind::doc);

    // An empty folder name reads as no name, but a single blank is kept, so the rule tests for
    // emptiness and does not trim.
    EXPECT_FALSE(decodeText<DocDetail>(R"({"id": "d1", "folder_name": ""})").folderName);
    EXPECT_EQ(decodeText<DocDetail>(R"({"id": "d1", "folder_name": " "})").folderName, " ");
    // An empty list of tags is a value and null is none; the writer keeps them apart as well.
    EXPECT_EQ(decodeText<DocDetail>(R"({"id": "d1", "tags": ["a", ""]})").tags, (QStringList{"a", ""}));
    EXPECT_EQ(decodeText<DocDetail>(R"({"id": "d1", "tags": []})").tags, QStringList());
    EXPECT_FALSE(decodeText<DocDetail>(R"({"id": "d1", "tags": null})").tags);
    EXPECT_EQ(decodeText<DocDetail>(R"({"id": "d1", "permissions": "public"})").permissions, Permissions::defaultValue());

    // One tag of the wrong type fails the whole detail, as does a fractional priority. Nothing is
    // dropped or rounded to save the rest.
    const char *const failing[] = {
        R"({"title": "x"})",
        R"({"id": "d1", "tags": ["a", 1]})",
        R"({"id": "d1", "tags": "a"})",
        R"({"id": "d1", "priority": 1.5})",
        R"({"id": "d1", "content": 3})",
        R"({"id": "d1", "is_important": "yes"})",
        R"({"id": 1})",
    };
    for (const char *text : failing)
        EXPECT_TRUE(failsToDecode<DocDetail>(text)) << text;

    // make follows the reader's rule, so a detail built in code has no empty folder name either.
    EXPECT_FALSE(DocDetail::make("d1", "", "", {}, {}, {}, {}, "f", {}, {}, false, {}, "", 0, {}).folderName);
}

TEST(DocDetails, ChangedCopies)
{
    const DocDetail doc = DocDetail::make("d1", "Plan", "# Plan", "t1", "plan", "workspace", "Ann", "f1", QStringList{"x"},
                                          "sheet", false, "user", "Work", 2, {});

    // Given as no value: the outer optional holds an empty inner one.
    const DocChange<QString> cleared{std::in_place, std::nullopt};

    // An empty outer optional means "leave as it is", so a call with nothing given must return an
    // equal record.
    const DocDetail same = doc.with({}, {}, {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(same, doc);

    // The same folder again still drops the name; so does moving out of any folder.
    const DocDetail refiled = doc.with({}, {}, {}, {}, DocChange<QString>(QString("f1")), {}, {}, {}, {});
    EXPECT_EQ(refiled.folderId, "f1");
    EXPECT_FALSE(refiled.folderName);
    const DocDetail unfiled = doc.with({}, {}, {}, {}, cleared, {}, {}, {}, {});
    EXPECT_FALSE(unfiled.folderId);
    EXPECT_FALSE(unfiled.folderName);

    // Covers the three forms of an argument at once: a new value, a cleared one for the update
    // time and creator, and an untouched folder.
    const DocDetail changed = doc.with("New", "body", cleared, DocChange<QString>(QString("public")),
                                       {}, true, cleared, 9, publicView);
    // Starting from a copy of the original means the comparison also covers members that must not
    // change, such as the folder name "Work", which stays because no folder was given.
    DocDetail expected = doc;
    expected.title = "New";
    expected.content = "body";
    expected.updatedAt.reset();
    expected.scope = "public";
    expected.isImportant = true;
    expected.createdByKind.reset();
    expected.priority = 9;
    expected.permissions = publicView;
    EXPECT_EQ(changed, expected);

    // Assigning the field directly gets round the rule in make. with applies it again, so even a
    // copy without changes loses the empty name.
    DocDetail emptyName = doc;
    emptyName.folderName = "";
    EXPECT_FALSE(emptyName.with({}, {}, {}, {}, {}, {}, {}, {}, {}).folderName);
}

TEST(DocDetails, SummariesAsTheMemoryServiceListsThem)
{
    const DocDetail bare = decodeText<DocDetail>(R"({"id": "d1", "title": "Plan", "folder_name": "Old"})");
    // A detail without a doc type gives a summary whose status and doc type are empty but set.
    // They are therefore written as "", where a summary read without them leaves the keys out.
    const DocSummary summary = bare.summary({}, {}, false, {});
    EXPECT_EQ(summary.status, "");
    EXPECT_EQ(summary.docType, "");
    EXPECT_EQ(summary.folderName, "Old");
    EXPECT_FALSE(summary.wireKind);
    EXPECT_EQ(summary.kind(), DocKind::doc);
    EXPECT_FALSE(summary.isArchived());
    EXPECT_EQ(wireBytes(summary),
              R"({"id":"d1","title":"Plan","status":"","hidden":false,"priority":0,"permissions":{"visibility":"workspace","workspace_access":"edit"},"folder_name":"Old","doc_type":"","is_important":false})");

    DocDetail sheet = bare;
    sheet.docType = "Spreadsheet";
    sheet.isImportant = true;
    sheet.priority = 5;
    // A given folder name wins over the detail's own "Old", which the call above kept by giving
    // none. Importance and priority come from the detail, while opened time, hidden and app id
    // come from the arguments.
    const DocSummary listed = sheet.summary("New name", "t9", true, "app-2");
    EXPECT_EQ(listed.folderName, "New name");
    EXPECT_EQ(listed.openedAt, "t9");
    EXPECT_TRUE(listed.hidden);
    EXPECT_EQ(listed.appId, "app-2");
    EXPECT_EQ(listed.kind(), DocKind::sheet);
    EXPECT_TRUE(listed.isImportant);
    EXPECT_EQ(listed.priority, 5);
}

TEST(DocDetails, WrittenInTheirKeyOrder)
{
    const DocDetail bare = decodeText<DocDetail>(R"({"id": "d1"})");
    // The content holds a carriage return and a Unicode line separator, and the priority is
    // 9007199254740992, too large for a 32-bit integer.
    const DocDetail full = DocDetail::make("d1", "Plan", "line\r\n\u2028end", "t", "plan", "workspace", "Ann", "f1",
                                           QStringList{"a", "b"}, "note", true, "agent", "Work", 1LL << 53, publicView);
    // An empty tag list must still write its key; only a missing list leaves it out, as in the
    // bare record.
    DocDetail untagged = full;
    untagged.tags = QStringList();
    expectWrittenAs<DocDetail>({
        {bare, {"id", "title", "content", "priority", "permissions", "is_important"}},
        {full,
         {"id", "title", "content", "slug", "scope", "tags", "priority", "permissions", "updated_at", "author_name",
          "folder_id", "folder_name", "doc_type", "is_important", "created_by_kind"}},
        {untagged,
         {"id", "title", "content", "slug", "scope", "tags", "priority", "permissions", "updated_at", "author_name",
          "folder_id", "folder_name", "doc_type", "is_important", "created_by_kind"}},
    });
}

TEST(DocPages, ListsFailWholeOnOneBadEntry)
{
    const DocPage page = decodeText<DocPage>(
        R"({"docs": [{"id": "a", "title": "A"}, {"id": "b", "title": "B", "kind": "deck"}], "total": 7, "has_more": true, "next_cursor": "c2"})");
    ASSERT_EQ(page.docs.size(), 2);
    EXPECT_EQ(page.docs[1].kind(), DocKind::deck);
    EXPECT_EQ(page.total, 7);
    EXPECT_EQ(page.hasMore, true);
    EXPECT_EQ(page.nextCursor, "c2");
    // Null total and has_more read as missing, so the page equals a fresh one. The docs list
    // itself may be empty but must be present.
    const DocPage bare = decodeText<DocPage>(R"({"docs": [], "total": null, "has_more": null})");
    EXPECT_EQ(bare, DocPage{});

    // A bad entry is not skipped: in the longer list the first summary is fine, yet the text
    // priority of the second fails the page.
    const char *const failing[] = {
        "{}", R"({"docs": null})", R"({"docs": {}})", R"({"docs": [{"id": "a"}]})",
        R"({"docs": [{"id": "a", "title": "A"}, {"id": "b", "title": "B", "priority": "1"}]})",
        R"({"docs": [], "total": 1.5})", R"({"docs": [], "has_more": "no"})", R"({"docs": [], "next_cursor": 2})",
    };
    for (const char *text : failing)
        EXPECT_TRUE(failsToDecode<DocPage>(text)) << text;

    expectWrittenAs<DocPage>({{bare, {"docs"}}, {page, {"docs", "total", "has_more", "next_cursor"}}});
}

TEST(DocPages, WorkspacesAndTheirEnvelope)
{
    const AllWorkspacesDocsEnvelope envelope = decodeText<AllWorkspacesDocsEnvelope>(R"({"workspaces": [
        {"team_id": "t1", "workspace_name": "One", "docs": [{"id": "a", "title": "A"}], "total": 3, "count": 1},
        {"team_id": "t2", "workspace_name": "", "docs": []}]})");
    ASSERT_EQ(envelope.workspaces.size(), 2);
    const WorkspaceDocs &one = envelope.workspaces[0];
    EXPECT_EQ(one.teamId, "t1");
    EXPECT_EQ(one.docs.size(), 1);
    EXPECT_EQ(one.total, 3);
    EXPECT_EQ(one.count, 1);
    // The second workspace sends no total, which stays unset and is not taken as zero. Its empty
    // name is accepted because the key is there.
    EXPECT_FALSE(envelope.workspaces[1].total);

    // Each text lacks one required member or gives a count as text, and the fault inside one
    // workspace fails the whole envelope.
    for (const char *text : {"{}", R"({"workspaces": [{"team_id": "t", "docs": []}]})",
                             R"({"workspaces": [{"team_id": "t", "workspace_name": "W"}]})",
                             R"({"workspaces": [{"workspace_name": "W", "docs": []}]})",
                             R"({"workspaces": [{"team_id": "t", "workspace_name": "W", "docs": [], "count": "1"}]})"})
        EXPECT_TRUE(failsToDecode<AllWorkspacesDocsEnvelope>(text)) << text;

    // The page's own keys come first and the team's keys last, unlike the order in the texts read
    // above.
    expectWrittenAs<WorkspaceDocs>({{envelope.workspaces[1], {"docs", "team_id", "workspace_name"}},
                                    {one, {"docs", "total", "count", "team_id", "workspace_name"}}});
}

TEST(DocImportants, AMissingOkIsAcceptance)
{
    // Only a sent false means refusal; a missing or null ok reads as true. A value of another
    // type, such as 1, fails instead of being taken as true.
    EXPECT_EQ(decodeText<DocImportant>("{}"), (DocImportant{true, "", false}));
    EXPECT_EQ(decodeText<DocImportant>(R"({"ok": null, "doc_id": "d", "is_important": true})"), (DocImportant{true, "d", true}));
    EXPECT_EQ(decodeText<DocImportant>(R"({"ok": false})").ok, false);
    EXPECT_TRUE(failsToDecode<DocImportant>(R"({"ok": 1})"));
    EXPECT_TRUE(failsToDecode<DocImportant>(R"({"is_important": "true"})"));
    // This record has no optional keys: all three are written even for a fresh one.
    expectWrittenAs<DocImportant>({{DocImportant{}, {"ok", "doc_id", "is_important"}},
                                   {DocImportant{false, "d", true}, {"ok", "doc_id", "is_important"}}});
}

TEST(DocPages, HostileAnswersFailToDecode)
{
    // Ten thousand open brackets that are never closed try the parser's handling of depth. It must
    // end in a DecodingError, not in an exhausted stack.
    QByteArray deep(10000, '[');
    deep = R"({"docs": )" + deep;
    QByteArray junk(10 * 1024 * 1024, 'x');
    // Puts 2000 good summaries before a last one whose hidden is a number, so the error comes late
    // and must still discard all that was read.
    QByteArray wrongDeep = R"({"docs": [)";
    for (int i = 0; i < 2000; ++i)
        wrongDeep += R"({"id": "a", "title": "A"},)";
    wrongDeep += R"({"id": "a", "title": "A", "permissions": {"x": 1}, "tags": [1], "hidden": 0}]})";
    // The message shows only the first 60 bytes, since one of the texts is 10 MiB long.
    for (const QByteArray &text : {deep, junk, wrongDeep, QByteArray(R"({"docs": [{"title": "no id"}]})")})
        EXPECT_THROW(JSONDecoder::decode<DocPage>(text), DecodingError) << text.left(60).toStdString();
}

namespace {

// Joins each pair as "name=value" in the order given. Nothing is percent-encoded, so the expected
// lists hold raw values, blanks and tabs included.
QStringList itemsText(const QueryPairs &items)
{
    QStringList out;
    for (const auto &[name, value] : items)
        out << name + "=" + value;
    return out;
}

// Sets the limit alone, so that every other item in a result comes from what the test itself sets.
DocListQuery listQuery(int limit)
{
    DocListQuery query;
    query.limit = limit;
    return query;
}

} // namespace

TEST(DocQueries, WordSets)
{
    EXPECT_EQ(rawValue(DocListSort::agentReads), "agent_reads");
    EXPECT_EQ(rawValue(DocListOrder::oldest), "oldest");
    // The sent words for the windows are spans of days, not the names used in code. The lookups
    // take only the sent words in their exact case, so "week" and "Newest" find nothing.
    EXPECT_EQ(rawValue(DocModifiedWindow::week), "7d");
    EXPECT_EQ(rawValue(DocModifiedWindow::month), "30d");
    EXPECT_EQ(docListSort("opened"), DocListSort::opened);
    EXPECT_EQ(docListOrder("newest"), DocListOrder::newest);
    EXPECT_EQ(docModifiedWindow("30d"), DocModifiedWindow::month);
    EXPECT_FALSE(docListSort("agentReads"));
    EXPECT_FALSE(docListOrder("Newest"));
    EXPECT_FALSE(docModifiedWindow("week"));
}

TEST(DocQueries, ListItemsInOrderWithLimitFirst)
{
    DocListQuery everything = listQuery(20);
    everything.cursor = "c1";
    everything.docType = "sheet";
    everything.folderID = DocListQuery::unfiled;
    everything.sort = DocListSort::agentReads;
    everything.order = DocListOrder::oldest;
    // An optional flag set to false is sent as "false"; only an unset one is left out. The same
    // holds for archived below.
    everything.important = false;
    everything.createdBy = DocCreatedBy::agent;
    everything.filed = true;
    everything.kind = DocKind::site;
    everything.archived = false;

    // Sorting by updated and ordering by newest add no items when set, so this query comes out as
    // its limit alone.
    DocListQuery defaults = listQuery(50);
    defaults.sort = DocListSort::updated;
    defaults.order = DocListOrder::newest;
    // Empty text is left out, but blanks are not trimmed: the doc type " " and the creator "\t"
    // are still sent.
    DocListQuery blanks = listQuery(10);
    blanks.cursor = "";
    blanks.docType = " ";
    blanks.folderID = "";
    blanks.createdBy = "\t";

    // The limit is held between 1 and 50 and is always sent: 0 and -3 become 1, and 500 becomes
    // 50.
    const std::pair<DocListQuery, QStringList> cases[] = {
        {listQuery(0), {"limit=1"}},
        {listQuery(-3), {"limit=1"}},
        {listQuery(500), {"limit=50"}},
        {listQuery(1), {"limit=1"}},
        {defaults, {"limit=50"}},
        {blanks, {"limit=10", "doc_type= ", "created_by=\t"}},
        {everything,
         {"limit=20", "cursor=c1", "doc_type=sheet", "folder_id=unfiled", "sort=agent_reads", "order=oldest",
          "important=false", "created_by=agent", "filed=true", "kind=site", "archived=false"}},
    };
    for (const auto &[query, items] : cases)
        EXPECT_EQ(itemsText(query.queryItems()), items);
    // A sort other than the default is sent without an order beside it.
    DocListQuery opened = listQuery(5);
    opened.sort = DocListSort::opened;
    EXPECT_EQ(itemsText(opened.queryItems()), (QStringList{"limit=5", "sort=opened"}));
}

TEST(DocQueries, SearchItemsTrimTheTextAndRefuseNone)
{
    // The text loses blanks at both ends, Unicode ones included, but keeps those inside: "a b"
    // stays whole. Here the limit comes last, held to the same range, so 99 becomes 50. starred is
    // sent only when true, and an empty folder is left out.
    const std::pair<DocSearchQuery, QStringList> cases[] = {
        {DocSearchQuery{"  hello ", {}, {}, {}, false, 20}, {"q=hello", "limit=20"}},
        {DocSearchQuery{u16(u"\u2028 a b\n\u3000"), DocKind::deck, "f1", DocModifiedWindow::week, true, 99},
         {"q=a b", "kind=deck", "folder_id=f1", "modified=7d", "starred=true", "limit=50"}},
        {DocSearchQuery{"x", {}, "", DocModifiedWindow::month, false, 0}, {"q=x", "modified=30d", "limit=1"}},
    };
    for (const auto &[query, items] : cases)
        EXPECT_EQ(itemsText(query.queryItems()), items);
    // A search with nothing but blanks throws the error a refused request would give, so callers
    // handle one kind of failure. The no-break space, the paragraph separator and U+0085 count as
    // blanks too.
    for (const QString &blank : {QString(), QString(" \n\r\t"), u16(u"\u00a0\u2029\u0085")}) {
        try {
            DocSearchQuery{blank, {}, {}, {}, true, 20}.queryItems();
            ADD_FAILURE() << "searched for blanks";
        } catch (const VornError &error) {
            EXPECT_EQ(error, VornError::rejected(400, "q_required"));
        }
    }
}

TEST(DocSearchHits, KindFromKindElseType)
{
    // The type fills in when kind is missing or null, and the word is kept as sent. Unlike in a
    // summary, a kind that is no exact kind word still counts: "Slides" gives deck.
    const std::pair<const char *, std::pair<std::optional<QString>, DocKind>> cases[] = {
        {R"({"id": "h", "type": "spreadsheet"})", {"spreadsheet", DocKind::sheet}},
        {R"({"id": "h", "kind": null, "type": "deck"})", {"deck", DocKind::deck}},
        {R"({"id": "h", "kind": "site", "type": "deck"})", {"site", DocKind::site}},
        {R"({"id": "h", "kind": "Slides"})", {"Slides", DocKind::deck}},
        {R"({"id": "h"})", {std::nullopt, DocKind::doc}},
    };
    for (const auto &[text, expected] : cases) {
        const DocSearchHit hit = decodeText<DocSearchHit>(text);
        EXPECT_EQ(hit.wireKind, expected.first) << text;
        EXPECT_EQ(hit.kind(), expected.second) << text;
    }
    // A kind of the wrong type fails the hit even though a usable type stands beside it; the
    // fallback is for missing values only.
    for (const char *text : {R"({"id": "h", "kind": 1, "type": "deck"})", R"({"title": "t"})",
                             R"({"id": "h", "score": "1"})", R"({"id": "h", "hidden": 1})"})
        EXPECT_TRUE(failsToDecode<DocSearchHit>(text)) << text;
    const DocSearchHit bare = decodeText<DocSearchHit>(R"({"id": "h", "permissions": 5, "score": 0.25})");
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.score, 0.25);
    EXPECT_EQ(bare.permissions, Permissions::defaultValue());
    EXPECT_FALSE(bare.isAgentMade());
}

TEST(DocSearchHits, PagesAndKeyOrder)
{
    // Both members may be missing here, unlike the docs of a list page. A hit without an id still
    // fails the whole page.
    EXPECT_EQ(decodeText<DocSearchPage>("{}"), DocSearchPage{});
    EXPECT_TRUE(failsToDecode<DocSearchPage>(R"({"query": "q", "results": [{"id": "a"}, {"title": "no id"}]})"));
    EXPECT_TRUE(failsToDecode<DocSearchPage>(R"({"query": 1})"));
    const DocSearchPage page = decodeText<DocSearchPage>(R"({"query": "q", "results": [{"id": "a", "type": "note"}]})");
    ASSERT_EQ(page.results.size(), 1);
    EXPECT_EQ(page.results[0].kind(), DocKind::note);

    const DocSearchHit full = DocSearchHit::make("h", "T", "s", "…snip…", 3.0, DocKind::sheet, "f", "F", "t", true,
                                                 "agent", true, publicView);
    EXPECT_EQ(full.wireKind, "sheet");
    EXPECT_TRUE(full.isAgentMade());
    // 0.1 has no exact binary form, so it tests the score's text and its reading back in a way
    // that 3.0 cannot.
    DocSearchHit fractional = full;
    fractional.score = 0.1;
    const QStringList fullKeys{"id", "title", "created_by_kind", "hidden", "slug", "snippet", "score",
                               "kind", "folder_id", "folder_name", "updated_at", "is_important", "permissions"};
    // The hit was read from "type", but its word is written under "kind"; "type" is not a key the
    // writer uses.
    expectWrittenAs<DocSearchHit>({{decodeText<DocSearchHit>(R"({"id": "h", "type": "deck"})"),
                                    {"id", "title", "hidden", "kind", "is_important", "permissions"}},
                                   {full, fullKeys},
                                   {fractional, fullKeys}});
    // A whole score is written without a fraction. The comma in the searched text matters, since
    // "score":3 alone would also match 3.0.
    EXPECT_TRUE(wireBytes(full).contains(R"("score":3,)"));
    // Even an empty page writes both keys, so query and results are there for a reader to rely on.
    expectWrittenAs<DocSearchPage>({{DocSearchPage{}, {"query", "results"}}, {page, {"query", "results"}}});
}
