// A second reader, written in Python from the records' field tables apart from our code, reads
// what our writers wrote and writes it again in the tables' key order. Its text must be our text
// byte for byte (same keys, same order, same defaults left in or out) and must read back into an
// equal record.
#include "VornAPIKit/Models/DocRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Pairs a type word with the bytes our writer gave and a check that still knows the record's C++
// type. The std::function hides that type, so entries for different records fit in one list.
struct CorpusEntry {
    const char *type;
    QByteArray written;
    std::function<bool(const QByteArray &)> readsEqual;
};

// Writes the record at once and keeps both the text and a way to compare against the record later.
// The type word is a plain string that the compiler cannot match against T, so a wrong word only
// shows when the reader runs.
template<typename T>
CorpusEntry entry(const char *type, const T &record)
{
    // The record is captured by copy because corpus() passes temporaries here. A captured
    // reference would dangle by the time the test calls the check.
    return {type, wireBytes(record), [record](const QByteArray &text) { return fromWire<T>(text) == record; }};
}

// Records read from the texts of the records' own examples, then written.
template<typename T>
CorpusEntry example(const char *type, const char *text)
{
    // The example text is only a way to build the record. What the reader gets is our writer's
    // output, so key order or ignored members in the example do not reach it.
    return entry(type, decodeText<T>(text));
}

// Mixes full records with nearly empty ones, so that both sides of the "written or left out"
// choice are met. An entry for a new record needs a type word that the Python reader knows.
QList<CorpusEntry> corpus()
{
    // Differs from the default permissions, so a writer that fell back to the default would be
    // noticed.
    const Permissions publicView{PermissionsVisibility::public_, PermissionsAccess::view};
    // Sets each optional member, with an empty folder name that must stay apart from a missing
    // one. The title mixes accented letters with a character that takes two UTF-16 units in a
    // QString and four bytes in UTF-8.
    const DocSummary summary =
        DocSummary::make("d1", u16(u"Plan \u00e9t\u00e9 \U0001F3B8"), QString("f1"), QString(""), QString("2026-01-02T03:04:05Z"),
                         QString("archived"), QString("spreadsheet"), QString("plan"), true, QString("agent"),
                         DocKind::sheet, QString("2026-01-03T00:00:00Z"), true, QString("app-1"), -3, publicView);
    // The counterpart of the full summary: optional members are unset, while the empty title,
    // false flags and zero priority are real values.
    const DocSummary plain = DocSummary::make("d2", "", {}, {}, {}, {}, {}, {}, false, {}, {}, {}, false, {}, 0, {});
    const Folder folder = Folder::make("f1", "Clients", QString("root"), 1, 2, QString("folder"), true, 3,
                                       std::nullopt, QString("/Clients"), 0.25, 4);
    const AppSiteBlock block = decodeText<AppSiteBlock>(
        R"({"id": "h1", "kind": "heading", "route": "/", "depth": 1, "lines": [3, 4], "text": "Hi", "label": "H", "count": 2})");
    // Also the source for the PresentationSummary and PresentationPage entries, so a change here
    // alters three texts.
    const PresentationDetail deck = PresentationDetail::make(
        "p1", "pitch", "Pitch", "# One\n---\n# Two", "dark", "16:9", "draft", 2, "u", "c", "/p", "/p/present",
        QString("f1"), QString("Clients"), true, QString("agent"), publicView);

    // The order is free, since the test pairs answers with entries by position in this same list.
    // Titles may hold line breaks, as "Plan\n" does, because JSON text escapes them and each entry
    // still takes one input line.
    return {
        entry("DocSummary", summary),
        entry("DocSummary", plain),
        example<DocDetail>("DocDetail", R"({"id": "d", "tags": ["a", "b"], "folder_name": "", "scope": "public"})"),
        example<DocDetail>("DocDetail", R"({"id": "d"})"),
        entry("DocPage", DocPage{{summary, plain}, 2, true, QString("c2")}),
        entry("DocPage", DocPage{}),
        example<DocImportant>("DocImportant", "{}"),
        entry("DocHome", DocHome::make({summary}, {folder}, {plain}, {summary, plain}, 9, QString("s"), true, {plain})),
        example<DocHome>("DocHome", "{}"),
        example<DocHome>("DocHome", R"({"new_for_you": [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}]})"),
        example<DocSearchHit>("DocSearchHit", R"({"id": "h", "type": "spreadsheet", "score": 0.5})"),
        example<DocSearchHit>("DocSearchHit", R"({"id": "h", "kind": "site", "type": "deck", "score": 3})"),
        example<DocSearchPage>("DocSearchPage", R"({"query": "q", "results": [{"id": "h"}]})"),
        example<DocHistoryEntry>("DocHistoryEntry", R"({"version_no": 3})"),
        entry("DocHistoryEntry", DocHistoryEntry{4, QString("T"), QString("c")}),
        example<DocDiff>("DocDiff", R"({"lines": null})"),
        entry("DocDiff", DocDiff{{{"add", "x"}, {"Del", ""}, {"eq", "y"}}}),
        entry("DocVersions", DocVersions{"d", 2, {{1, {}, {}, {}, false}, {2, QString("T"), QString("c"), 150000, true}}}),
        example<DocVersionSnapshot>("DocVersionSnapshot", R"({"doc_id": "d", "version_no": 1, "title": null, "content": ""})"),
        entry("DocRestore", DocRestore{"d", QString("s"), std::nullopt, 2, 5}),
        entry("DocBlockEdit", DocBlockEdit::remove(std::nullopt).expecting(7)),
        entry("DocBlockEdit", DocBlockEdit::make(DocBlockOp::replaceText, QString("/"), QString(""), QString("k"),
                                                 QString("v"), QString("s"), QString("b"), QString("f"),
                                                 QString("r"), -1)),
        entry("DocBlocks", DocBlocks::make("d", 3, {"/", "/about"}, {block})),
        example<DocBlocks>("DocBlocks", R"({"blocks": "x"})"),
        entry("DocBlockEdited", DocBlockEdited::make("d", "b", "shuffle", 4, QString("T"), {block}, QString("s"),
                                                     std::nullopt, QString("a"), QString(""))),
        example<DocBlockEdited>("DocBlockEdited", "{}"),
        example<DocShare>("DocShare", "{}"),
        entry("DocShare", DocShare{QString("s"), QString("T"), QString("public")}),
        entry("DocShareTargets", DocShareTargets{{"plan", "Plan\n"}, {{"c1", "Crew", "group"}, {"c2", "Ana", "dm"}}}),
        example<DocCopy>("DocCopy", "{}"),
        example<DocImportResult>("DocImportResult", R"({"doc_id": "d", "title": "T", "images_stored": null})"),
        entry("DocImportResult", DocImportResult{"d", QString("s"), "T", 0, 0}),
        entry("Folder", folder),
        example<Folder>("Folder", R"({"id": "f", "is_system": true})"),
        example<Folder>("Folder", R"({"id": "f", "folder_type": "system"})"),
        entry("FolderCrumbs", FolderCrumbs{folder, {{"r", "Root"}}}),
        example<FolderCrumbs>("FolderCrumbs", R"({"folder_id": "f9"})"),
        entry("PresentationDetail", deck),
        example<PresentationDetail>("PresentationDetail", R"({"id": "p", "folder_name": "", "permissions": "open"})"),
        entry("PresentationSummary", deck.summary()),
        entry("PresentationPage", PresentationPage{{deck.summary()}, 1, false, QString("c")}),
        example<PresentationPage>("PresentationPage", "{}"),
        example<PresentationImportant>("PresentationImportant", "{}"),
        entry("StoredFile", StoredFile::make("f", "/f.wav", QString("take.wav"), "audio/wav", "audio", 1234, "t",
                                             FileState::failed, QString("too long"), 185000, 640, 480, false,
                                             QString("/p"), QString("/pl"), QString("m"), {{"s", "Site"}}, publicView,
                                             QString("ab"), QString("/T"), false, 48000, 24, 2, QString("fo"))),
        example<StoredFile>("StoredFile", R"({"id": "f", "state": "archived", "width": "640", "used_by": [{"site_id": 1}]})"),
        entry("VornFolder", VornFolder{"Clips", "/Clips", 2, 10}),
        example<FileUse>("FileUse", R"({"site_id": "s", "site_name": 5})"),
    };
}

} // namespace

TEST(DocRecordsSecondReader, ReadsOurTextsAndWritesThemAgainAlike)
{
    const QList<CorpusEntry> entries = corpus();
    // One JSON object per line. The written bytes are spliced in as they are, since encoding them
    // again could change the very text under test. The type word is not escaped, so it must hold
    // no quotes or backslashes.
    QByteArray input;
    for (const CorpusEntry &e : entries)
        input += "{\"type\": \"" + QByteArray(e.type) + "\", \"value\": " + e.written + "}\n";
    // The source directory is joined to the path at compile time, so the script is found whatever
    // directory the test runs from.
    QFile script(QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/readers/doc_records.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = runPython(QString::fromUtf8(script.readAll()), input).split('\n');
    // Splitting after a final line break leaves one empty piece at the end, so more pieces than
    // entries is fine. Fewer would make the lookups by index below run past the list, hence an
    // assertion that stops the test.
    ASSERT_GE(lines.size(), entries.size()) << "the reader answered fewer lines than it was given";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The loop goes on after a mismatch, so the trace tells which record and text each failure
        // belongs to.
        SCOPED_TRACE(std::string(entries[i].type) + " " + entries[i].written.toStdString());
        // Compares bytes, not parsed values, so a swapped key or an extra space fails even where
        // the JSON means the same.
        EXPECT_EQ(lines[i], entries[i].written);
        // Needed besides the byte check: if both writers left out the same member, the texts would
        // agree, but the record read back would differ from the one first written.
        EXPECT_TRUE(entries[i].readsEqual(lines[i]));
    }
}
