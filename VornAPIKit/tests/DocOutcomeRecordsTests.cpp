// The records of a doc's home, past, block edits, shares, copies and imports.
#include "VornAPIKit/Models/DocRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

QString bodyText(const DocBlockEdit &edit, const QString &blockID = QStringLiteral("b1"))
{
    return QString::fromUtf8(wireText(edit.body(blockID)));
}

} // namespace

TEST(DocHome, ListsCountsAndTheFirstVisit)
{
    const DocHome empty = decodeText<DocHome>("{}");
    EXPECT_EQ(empty, DocHome::make({}, {}, {}, {}, std::nullopt, std::nullopt, false, {}));
    EXPECT_EQ(empty.newCount, 0);
    EXPECT_FALSE(empty.since);

    const char *three = R"({"new_for_you": [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "c", "title": "C"}]})";
    EXPECT_EQ(decodeText<DocHome>(three).newCount, 3);
    EXPECT_EQ(decodeText<DocHome>(R"({"new_for_you": [{"id": "a", "title": "A"}], "new_count": 7})").newCount, 7);
    EXPECT_EQ(DocHome::make({}, {}, {}, decodeText<DocHome>(three).newForYou, std::nullopt, {}, false, {}).newCount, 3);
    EXPECT_EQ(decodeText<DocHome>(R"({"since": "2026-01-01T00:00:00Z", "hidden_shown": true})").since,
              "2026-01-01T00:00:00Z");
    for (const char *bad : {R"({"starred": [{"id": "a"}]})", R"({"suggested_folders": [{"name": "x"}]})",
                            R"({"new_count": "3"})", R"({"recent": {}})", R"({"since": 1})"})
        EXPECT_TRUE(failsToDecode<DocHome>(bad)) << bad;
    // Reading never trims a home to the in-memory caps.
    QByteArray many = "{\"recent\": [";
    for (int i = 0; i < DocHome::recentCap + 5; ++i)
        many += (i ? "," : "") + QByteArray(R"({"id": "d)") + QByteArray::number(i) + R"(", "title": "T"})";
    EXPECT_EQ(JSONDecoder::decode<DocHome>(many + "]}").recent.size(), DocHome::recentCap + 5);

    const DocSummary doc = DocSummary::make("d", "T", {}, {}, {}, {}, {}, {}, false, {}, {}, {}, false, {}, 0, {});
    const Folder folder = decodeText<Folder>(R"({"id": "f"})");
    expectWrittenAs<DocHome>({
        {DocHome::make({doc}, {folder}, {doc}, {doc}, 4, QString("s"), true, {doc}),
         {"starred", "recent", "since", "suggested", "suggested_folders", "new_for_you", "new_count", "hidden_shown"}},
        {empty, {"starred", "recent", "suggested", "suggested_folders", "new_for_you", "new_count", "hidden_shown"}},
    });
}

TEST(DocHistory, EntriesDiffsVersionsSnapshotsAndRestores)
{
    EXPECT_EQ(decodeText<DocHistoryEntry>(R"({"version_no": 3})"), (DocHistoryEntry{3, std::nullopt, std::nullopt}));
    EXPECT_EQ(decodeText<DocHistoryEntry>(R"({"version_no": 3})").id(), 3);
    EXPECT_TRUE(failsToDecode<DocHistoryEntry>(R"({"title": "only"})"));
    EXPECT_TRUE(failsToDecode<DocHistoryEnvelope>(R"({})"));
    EXPECT_TRUE(decodeText<DocHistoryEnvelope>(R"({"versions": []})").versions.isEmpty());
    EXPECT_TRUE(failsToDecode<DocHistoryEnvelope>(R"({"versions": [{"version_no": 1}, {"version_no": "2"}]})"));

    EXPECT_TRUE(decodeText<DocDiff>("{}").lines.isEmpty());
    EXPECT_TRUE(decodeText<DocDiff>(R"({"lines": null})").lines.isEmpty());
    EXPECT_TRUE(failsToDecode<DocDiff>(R"({"lines": [{"op": "eq", "text": "a"}, {"op": "add"}]})"));
    const std::tuple<const char *, bool, bool> ops[] = {
        {"add", true, false}, {"del", false, true}, {"eq", false, false},
        {"Add", false, false}, {" del", false, false}, {"move", false, false},
    };
    for (const auto &[op, added, deleted] : ops) {
        const DocDiffLine line{op, "x"};
        EXPECT_EQ(line.isAdded(), added) << op;
        EXPECT_EQ(line.isDeleted(), deleted) << op;
    }

    const DocVersionEntry entry = decodeText<DocVersionEntry>(R"({"version_no": 2, "chars": null, "is_current": null})");
    EXPECT_EQ(entry, (DocVersionEntry{2, std::nullopt, std::nullopt, std::nullopt, false}));
    EXPECT_TRUE(failsToDecode<DocVersions>(R"({"doc_id": "d", "versions": [{"version_no": 1}]})"));
    EXPECT_TRUE(failsToDecode<DocVersions>(R"({"doc_id": "d", "current": 1})"));
    EXPECT_EQ(decodeText<DocVersionSnapshot>(R"({"doc_id": "d", "version_no": 1, "title": null, "content": ""})"),
              (DocVersionSnapshot{"d", 1, std::nullopt, ""}));
    EXPECT_TRUE(failsToDecode<DocVersionSnapshot>(R"({"doc_id": "d", "version_no": 1})"));
    EXPECT_TRUE(failsToDecode<DocRestore>(R"({"doc_id": "d", "version": 4})"));
    EXPECT_EQ(decodeText<DocRestore>(R"({"doc_id": "d", "slug": null, "restored_version": 2, "version": 4})"),
              (DocRestore{"d", std::nullopt, std::nullopt, 2, 4}));

    expectWrittenAs<DocHistoryEntry>({
        {DocHistoryEntry{3, std::nullopt, std::nullopt}, {"version_no"}},
        {DocHistoryEntry{3, QString("T"), QString("c")}, {"title", "version_no", "created_at"}},
    });
    expectWrittenAs<DocDiff>({{DocDiff{}, {"lines"}}, {DocDiff{{{"add", "x"}}}, {"lines"}}});
    expectWrittenAs<DocDiffLine>({{DocDiffLine{"add", "x"}, {"op", "text"}}});
    expectWrittenAs<DocVersions>({{DocVersions{"d", 2, {entry}}, {"current", "versions", "doc_id"}}});
    expectWrittenAs<DocVersionEntry>({
        {DocVersionEntry{1, QString("T"), QString("c"), 10, true}, {"title", "chars", "version_no", "created_at", "is_current"}},
        {entry, {"version_no", "is_current"}},
    });
    expectWrittenAs<DocVersionSnapshot>({{DocVersionSnapshot{"d", 1, QString("T"), "x"}, {"title", "content", "doc_id", "version_no"}}});
    expectWrittenAs<DocRestore>({
        {DocRestore{"d", QString("s"), QString("T"), 2, 4}, {"slug", "title", "version", "doc_id", "restored_version"}},
        {DocRestore{"d", std::nullopt, std::nullopt, 2, 4}, {"version", "doc_id", "restored_version"}},
    });
}

TEST(DocBlockEdits, MissingFieldByKind)
{
    DocBlockEdit setTextWithout = DocBlockEdit::setText("", std::nullopt);
    setTextWithout.text.reset();
    DocBlockEdit attrWithoutValue = DocBlockEdit::setAttr("align", "", std::nullopt);
    attrWithoutValue.value.reset();
    DocBlockEdit blankKeyNoValue = DocBlockEdit::setAttr("   ", "", std::nullopt);
    blankKeyNoValue.value.reset();
    DocBlockEdit findOnly = DocBlockEdit::replaceText("old", "", std::nullopt);
    findOnly.replace.reset();
    const std::pair<DocBlockEdit, std::optional<QString>> cases[] = {
        {DocBlockEdit::setText("", std::nullopt), std::nullopt},
        {DocBlockEdit::setText(" \n", std::nullopt), std::nullopt},
        {setTextWithout, "text"},
        {blankKeyNoValue, "key"},
        {attrWithoutValue, "value"},
        {DocBlockEdit::setAttr("align", "", std::nullopt), std::nullopt},
        {DocBlockEdit::replaceWith("\t", std::nullopt), "source"},
        {DocBlockEdit::insertAfter("::callout", std::nullopt), std::nullopt},
        {DocBlockEdit::insertAfter("\u3000", std::nullopt), "source"},
        {DocBlockEdit::remove(std::nullopt), std::nullopt},
        {DocBlockEdit::moveBefore("", std::nullopt), "before"},
        {DocBlockEdit::moveBefore("\n", std::nullopt), "before"},
        {DocBlockEdit::moveBefore("b2", std::nullopt), std::nullopt},
        {findOnly, std::nullopt},
        {DocBlockEdit::replaceText(" ", "x", std::nullopt), "find"},
        {DocBlockEdit::make(DocBlockOp::move, {}, QString("t"), {}, {}, {}, {}, {}, {}, {}), "before"},
    };
    for (const auto &[edit, missing] : cases)
        EXPECT_EQ(edit.missingField(), missing) << rawValue(edit.op).toStdString() << " " << bodyText(edit).toStdString();
}

TEST(DocBlockEdits, BodiesFollowThePresentFields)
{
    DocBlockEdit findOnly = DocBlockEdit::replaceText("old", "", QString("/home"));
    findOnly.replace.reset();
    DocBlockEdit replaceWithText = DocBlockEdit::replaceWith("::card", std::nullopt);
    replaceWithText.text = QString("also");
    const std::pair<DocBlockEdit, nlohmann::json> cases[] = {
        {DocBlockEdit::setText("", std::nullopt), {{"id", "b1"}, {"op", "set_text"}, {"text", ""}}},
        {DocBlockEdit::remove(std::nullopt), {{"id", "b1"}, {"op", "remove"}}},
        {DocBlockEdit::remove(QString("")), {{"id", "b1"}, {"op", "remove"}, {"route", ""}}},
        {DocBlockEdit::remove(std::nullopt).expecting(7), {{"id", "b1"}, {"op", "remove"}, {"expected_version", 7}}},
        {findOnly, {{"id", "b1"}, {"op", "replace_text"}, {"route", "/home"}, {"find", "old"}}},
        {replaceWithText, {{"id", "b1"}, {"op", "replace"}, {"text", "also"}, {"source", "::card"}}},
        {DocBlockEdit::setAttr("k", "v", std::nullopt), {{"id", "b1"}, {"op", "set_attr"}, {"key", "k"}, {"value", "v"}}},
        {DocBlockEdit::moveBefore("b0", std::nullopt), {{"id", "b1"}, {"op", "move"}, {"before", "b0"}}},
    };
    for (const auto &[edit, expected] : cases)
        EXPECT_EQ(nlohmann::json::parse(wireText(edit.body("b1")).toStdString()), expected) << bodyText(edit).toStdString();
    EXPECT_EQ(DocBlockEdit::remove(std::nullopt).expecting(7).expecting(8).expectedVersion, 8);
    EXPECT_EQ(DocBlockEdit::setText("a", QString("/r")).expecting(2).route, "/r");
}

TEST(DocBlockEdits, WordsTheirOwnFormAndTheAnswers)
{
    QStringList words;
    for (DocBlockOp op : allDocBlockOps) {
        words << rawValue(op);
        EXPECT_EQ(docBlockOp(rawValue(op)), op);
    }
    EXPECT_EQ(words, (QStringList{"set_text", "set_attr", "replace", "insert_after", "remove", "move", "replace_text"}));
    EXPECT_EQ(docBlockOp("insert_after"), DocBlockOp::insertAfter);
    EXPECT_EQ(docBlockOp("SET_TEXT"), std::nullopt);
    EXPECT_TRUE(failsToDecode<DocBlockEdit>(R"({"op": "SET_TEXT"})"));
    EXPECT_TRUE(failsToDecode<DocBlockEdit>(R"({"text": "x"})"));
    EXPECT_TRUE(failsToDecode<DocBlockEdit>(R"({"op": "remove", "expectedVersion": "3"})"));
    const DocBlockEdit own = decodeText<DocBlockEdit>(R"({"op": "replace_text", "find": "a", "replace": null, "expectedVersion": 3})");
    EXPECT_EQ(own, DocBlockEdit::make(DocBlockOp::replaceText, {}, {}, {}, {}, {}, {}, QString("a"), {}, 3));
    expectWrittenAs<DocBlockEdit>({
        {DocBlockEdit::make(DocBlockOp::setAttr, QString("r"), QString("t"), QString("k"), QString("v"), QString("s"),
                            QString("b"), QString("f"), QString("p"), 1),
         {"op", "route", "text", "key", "value", "source", "before", "find", "replace", "expectedVersion"}},
        {DocBlockEdit::remove(std::nullopt), {"op"}},
    });

    const DocBlockEdited bare = decodeText<DocBlockEdited>("{}");
    EXPECT_EQ(bare, DocBlockEdited::make("", "", "", 0, std::nullopt, {}, {}, {}, {}, {}));
    const DocBlockEdited badOutline = decodeText<DocBlockEdited>(
        R"({"doc_id": "d", "op": "shuffle", "version": 3, "blocks": [{"depth": 0, "lines": [1]}], "before": "a"})");
    EXPECT_TRUE(badOutline.blocks.isEmpty());
    EXPECT_EQ(std::tie(badOutline.docId, badOutline.op, badOutline.version, badOutline.before),
              std::make_tuple(QString("d"), QString("shuffle"), int64_t(3), std::optional<QString>("a")));
    EXPECT_TRUE(failsToDecode<DocBlockEdited>(R"({"version": "3"})"));

    EXPECT_TRUE(failsToDecode<DocBlocks>(R"({"routes": [1]})"));
    const DocBlocks stringBlocks = decodeText<DocBlocks>(R"({"doc_id": "d", "routes": ["/"], "blocks": "x"})");
    EXPECT_EQ(stringBlocks, DocBlocks::make("d", 0, {"/"}, {}));
    const DocBlocks blocks = decodeText<DocBlocks>(
        R"({"doc_id": "d", "version": 2, "blocks": [{"id": "h", "kind": "heading", "depth": 0, "lines": [1, 1]}]})");
    ASSERT_EQ(blocks.blocks.size(), 1);
    EXPECT_EQ(blocks.blocks.first().id, "h");

    expectWrittenAs<DocBlocks>({{blocks, {"version", "routes", "blocks", "doc_id"}}});
    expectWrittenAs<DocBlockEdited>({
        {DocBlockEdited::make("d", "b", "set_text", 2, QString("T"), blocks.blocks, QString("s"), QString("l"),
                              QString("x"), QString("y")),
         {"op", "version", "title", "blocks", "slot", "label", "before", "after", "doc_id", "block_id"}},
        {bare, {"op", "version", "blocks", "doc_id", "block_id"}},
    });
}

TEST(DocWriteLimits, AppendJoinAndScalarCounts)
{
    const std::tuple<QString, QString, QString> joins[] = {
        {"", "add", "add"},
        {"\n\n\n", "add", "add"},
        {"text\n\n\n", "add", "text\n\nadd"},
        {"text\r\n", "add", "text\r\n\nadd"},
        {"text \n", "add", "text \n\nadd"},
        {"text\t", "add", "text\t\n\nadd"},
        {"text", "", "text\n\n"},
        {"text\n", "  add\n", "text\n\n  add\n"},
    };
    for (const auto &[content, addition, joined] : joins)
        EXPECT_EQ(DocWriteLimits::appendJoin(content, addition), joined) << content.toStdString();

    EXPECT_EQ(DocWriteLimits::contentMaxChars, 150000);
    EXPECT_EQ(DocWriteLimits::scalarCount(QString(150000, u'x')), 150000);
    // A character of two scalars ("e" and a combining accent) counts twice; one outside the
    // Basic Multilingual Plane, two UTF-16 units, counts once.
    EXPECT_EQ(DocWriteLimits::scalarCount(u16(u"e\u0301").repeated(150000)), 300000);
    EXPECT_EQ(DocWriteLimits::scalarCount(u16(u"\U0001F3B8").repeated(3)), 3);
    EXPECT_EQ(DocWriteLimits::scalarCount(QString(QChar(0xD800))), 1);
}

TEST(DocShares, ScopesTargetsCopiesAndImports)
{
    EXPECT_EQ(DocShare::scopes(), (QStringList{"personal", "workspace", "public"}));
    for (const char *scope : {"personal", "workspace", "public"})
        EXPECT_TRUE(DocShare::isValidScope(scope)) << scope;
    for (const char *scope : {"", "Public", "public ", " workspace"})
        EXPECT_FALSE(DocShare::isValidScope(scope)) << scope;

    EXPECT_EQ(decodeText<DocShare>("{}"), (DocShare{}));
    EXPECT_EQ(decodeText<DocCopy>("{}"), (DocCopy{}));
    EXPECT_TRUE(failsToDecode<DocShare>(R"({"scope": 1})"));
    expectWrittenAs<DocShare>({{DocShare{}, {}}, {DocShare{QString("s"), QString("t"), QString("public")}, {"slug", "title", "scope"}}});
    expectWrittenAs<DocCopy>({{DocCopy{}, {}}, {DocCopy{QString("d2"), QString("s")}, {"id", "slug"}}});

    const DocShareTargets targets = decodeText<DocShareTargets>(R"({"doc": {"slug": "plan", "title": "Plan"}, "targets": []})");
    EXPECT_TRUE(targets.targets.isEmpty());
    EXPECT_TRUE(failsToDecode<DocShareTargets>(R"({"doc": {"slug": "p", "title": "P"}, "targets": [{"id": "c", "name": "C"}]})"));
    EXPECT_TRUE(failsToDecode<DocShareTargets>(R"({"targets": []})"));
    EXPECT_TRUE(failsToDecode<DocShareTargets>(R"({"doc": {"slug": "p"}, "targets": []})"));
    const std::pair<DocShareTargets::Doc, QString> bodies[] = {
        {{"plan", "Plan"}, "Plan\n/docs/m/plan"},
        {{"", "Plan"}, "Plan\n/docs/m/"},
        {{"p", "Plan\n"}, "Plan\n\n/docs/m/p"},
        {{"p", ""}, "\n/docs/m/p"},
    };
    for (const auto &[doc, body] : bodies)
        EXPECT_EQ((DocShareTargets{doc, {}}).messageBody(), body);
    expectWrittenAs<DocShareTargets>({{DocShareTargets{{"p", "P"}, {{"c", "Crew", "group"}}}, {"doc", "targets"}}});

    EXPECT_TRUE(failsToDecode<DocImportResult>(R"({"doc_id": "d"})"));
    const DocImportResult imported = decodeText<DocImportResult>(R"({"doc_id": "d", "title": "T", "images_stored": null, "images_failed": 1})");
    EXPECT_EQ(imported, (DocImportResult{"d", std::nullopt, "T", std::nullopt, 1}));
    expectWrittenAs<DocImportResult>({
        {imported, {"doc_id", "title", "images_failed"}},
        {DocImportResult{"d", QString("s"), "T", 0, 0}, {"doc_id", "slug", "title", "images_stored", "images_failed"}},
    });
}
