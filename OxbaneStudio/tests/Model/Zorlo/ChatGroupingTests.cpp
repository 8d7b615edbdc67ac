// The transcript model the assistant's views draw from: blocks and their headings, code fences,
// find, starters and the chat list's day buckets, each as a table of cases.
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace OxbaneStudio;

namespace chat_grouping {

using K = VornChatEntry::Kind;
using R = VornChatEntry::Role;
using G = VornChatGroup::Kind;

// Builds one transcript row from just the fields that grouping and find look at; the defaults give
// an untitled step role.
VornChatEntry row(K kind, QString text = {}, R role = R::step, std::optional<QString> title = std::nullopt)
{
    VornChatEntry entry;
    entry.kind = kind;
    entry.text = std::move(text);
    entry.role = role;
    entry.title = std::move(title);
    return entry;
}
VornChatEntry ask(QString text = QStringLiteral("ask")) { return row(K::user, std::move(text)); }
// The speaker is stored as the row's title, which becomes the group's heading. Without one, the
// group counts as Zorlo's.
VornChatEntry answer(std::optional<QString> speaker = std::nullopt) { return row(K::assistant, QStringLiteral("answer"), R::step, speaker); }
VornChatEntry tool(R role) { return row(K::tool, QStringLiteral("tool"), role); }

// A group as "kind[count]:heading", the shape the tables compare.
std::string shape(const VornChatGroup &group)
{
    // Indexed by the number of the group's kind, so the names must keep the order in which
    // VornChatGroup::Kind declares its values. A kind added in the middle would shift the labels
    // after it.
    static const char *names[] = {"steps", "user", "assistant", "receipt", "app", "doc"};
    std::string text = names[int(group.kind)];
    // The plus marks a collapsed block: three steps give steps+[3], two give steps[2].
    if (group.kind == G::steps && group.collapsed)
        text += "+";
    text += "[" + std::to_string(group.entries.size()) + "]";
    // A group without a heading gets no colon, so assistant[1] and assistant[1]:Zorlo stay
    // different in the tables.
    if (group.heading)
        text += ":" + group.heading->toStdString();
    return text;
}

std::vector<std::string> shapes(const std::vector<VornChatEntry> &entries)
{
    std::vector<std::string> list;
    for (const VornChatGroup &group : VornChatGroup::groups(entries))
        list.push_back(shape(group));
    return list;
}

// The memory named in the cases is the last speaker shown: an assistant group by that same speaker
// gets no heading. In the worked example the answer after the three steps is still Zorlo's and
// goes without, while Nadia is a new speaker and is named. Steps, apps and docs keep the memory;
// asks and receipts clear it.
TEST(ChatGroups, BlocksAndHeadings)
{
    struct Case {
        const char *what;
        std::vector<VornChatEntry> entries;
        std::vector<std::string> groups;
    } cases[] = {
        {"worked example",
         {ask(), answer(), tool(R::step), tool(R::step), tool(R::step), answer(), tool(R::receipt), answer(QStringLiteral("Nadia")), ask()},
         {"user[1]:You", "assistant[1]:Zorlo", "steps+[3]", "assistant[1]", "receipt[1]", "assistant[1]:Nadia", "user[1]:You"}},
        {"empty", {}, {}},
        {"one step", {tool(R::step)}, {"steps[1]"}},
        {"two steps stay open", {tool(R::step), tool(R::step)}, {"steps[2]"}},
        {"a reference joins its steps", {tool(R::step), tool(R::reference), tool(R::step)}, {"steps+[3]"}},
        {"receipts stand alone", {tool(R::receipt), tool(R::receipt)}, {"receipt[1]", "receipt[1]"}},
        {"an app after a step", {tool(R::step), tool(R::app), tool(R::doc)}, {"steps[1]", "app[1]", "doc[1]"}},
        {"untitled and Zorlo are one speaker", {answer(), answer(QStringLiteral("Zorlo"))}, {"assistant[2]:Zorlo"}},
        {"another speaker splits", {answer(), answer(QStringLiteral("Nadia"))}, {"assistant[1]:Zorlo", "assistant[1]:Nadia"}},
        {"asks never split", {ask(), ask()}, {"user[2]:You"}},
        {"each ask resets the memory", {ask(), answer(), ask(), answer()}, {"user[1]:You", "assistant[1]:Zorlo", "user[1]:You", "assistant[1]:Zorlo"}},
        {"steps keep the memory", {answer(), tool(R::step), answer()}, {"assistant[1]:Zorlo", "steps[1]", "assistant[1]"}},
        {"a receipt clears it", {answer(), tool(R::receipt), answer()}, {"assistant[1]:Zorlo", "receipt[1]", "assistant[1]:Zorlo"}},
        {"app and doc keep it", {answer(), tool(R::app), answer()}, {"assistant[1]:Zorlo", "app[1]", "assistant[1]"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shapes(c.entries), c.groups) << c.what;
}

// A group takes the id of its first row, so anything keyed by that id still finds the group after
// rows are added at its end.
TEST(ChatGroups, IdentityIsTheFirstRowsAndSurvivesGrowth)
{
    std::vector<VornChatEntry> entries{tool(R::step)};
    const QUuid first = entries.front().id;
    EXPECT_EQ(VornChatGroup::groups(entries).front().id(), first);
    entries.push_back(tool(R::step));
    // The third step makes the group collapse, and the id must hold through that change too.
    entries.push_back(tool(R::step));
    const auto grown = VornChatGroup::groups(entries);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown.front().id(), first);
    EXPECT_TRUE(grown.front().collapsed);
}

// A fence counts only once a closing line with the same mark is found. In the swallowing case the
// second backtick fence meets only tildes, so it yields nothing and hides the tilde fence after
// it; just fence 0 is left. The number in each expected fence is its place in the text, from 0.
TEST(ChatCodeFences, ClosedFencesOnly)
{
    using F = VornChatCodeFence;
    // Trimming a marker line removes spaces and no-break spaces but not carriage returns. An
    // opener ending in one therefore has it as its language, and a closer ending in one is taken
    // as code. Only three marks open a fence, so a fourth backtick falls into the language.
    struct Case {
        const char *what;
        QString text;
        std::vector<F> fences;
    } cases[] = {
        {"no fence", "just prose\nand more", {}},
        {"one with language", "intro\n```swift\nlet a = 1\n```\nafter", {{0, "swift", "let a = 1"}}},
        {"blank language", "```  \nx\n```", {{0, std::nullopt, "x"}}},
        {"empty fence", "```\n```", {{0, std::nullopt, ""}}},
        {"blank lines and indentation kept", "```\n  a\n\n\tb\n```", {{0, std::nullopt, "  a\n\n\tb"}}},
        {"tilde does not close backticks", "```\ncode\n~~~\nmore", {}},
        {"tildes", "~~~ sh\nls\n~~~", {{0, "sh", "ls"}}},
        {"four backticks open with a backtick language", "````py\nx\n```", {{0, "`py", "x"}}},
        {"indented markers count", "   ```js\n   a()\n   ```", {{0, "js", "   a()"}}},
        {"carriage returns stay in their lines", "```\r\na\r\n```", {{0, "\r", "a\r"}}},
        {"a closer with a carriage return does not close", "```\na\n```\r", {}},
        {"three in order", "```\n1\n```\n```\n2\n```\n~~~\n3\n~~~", {{0, std::nullopt, "1"}, {1, std::nullopt, "2"}, {2, std::nullopt, "3"}}},
        {"an open fence swallows the rest", "```\n1\n```\n```\n2\n~~~\n3\n~~~", {{0, std::nullopt, "1"}}},
        {"other fence lines are code", "```\n~~~\n```", {{0, std::nullopt, "~~~"}}},
        {"no-break spaces are trimmed", QStringLiteral("\u00A0```\u00A0c\u00A0\nx\n```\u2003"), {{0, "c", "x"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(F::fences(c.text), c.fences) << c.what;
}

TEST(ChatFind, TrimmedCaseInsensitiveInTranscriptOrder)
{
    VornChatEntry a = ask("Warm up the AMP");
    VornChatEntry b = answer(QStringLiteral("Amp Doctor"));
    // The text is replaced so that only the title, Amp Doctor, can match.
    b.text = "nothing here";
    VornChatEntry c = row(K::tool, "the amp sits left", R::step, QStringLiteral("amp step"));
    VornChatEntry d = ask("drums");
    const std::vector<VornChatEntry> entries{a, b, c, d};
    struct Case {
        QString query;
        std::vector<QUuid> ids;
    } cases[] = {
        {"amp", {a.id, b.id, c.id}},
        {"  amp  ", {a.id, b.id, c.id}},
        {"AMP", {a.id, b.id, c.id}},
        {"   ", {}},
        {"", {}},
        {"drum", {d.id}},
        {"bass", {}},
    };
    // The tool row has the word in both text and title but is listed once. A blank query finds
    // nothing rather than every row.
    for (const Case &c : cases)
        EXPECT_EQ(VornChatFind::matches(c.query, entries), c.ids) << c.query.toStdString();
}

TEST(ChatStarters, ContinueRowComesFirst)
{
    const auto ids = [](const std::vector<VornChatStarter> &rows) {
        std::vector<std::string> list;
        for (const auto &row : rows)
            list.push_back(row.id.toStdString());
        return list;
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(ids(VornChatStarters::rows(std::nullopt)), (Ids{"board", "song", "sitting", "explain"}));
    // A null title counts as no last chat, so no continue row with an empty name appears.
    EXPECT_EQ(ids(VornChatStarters::rows(QString())), (Ids{"board", "song", "sitting", "explain"}));
    const auto rows = VornChatStarters::rows(QStringLiteral("Verse tones"));
    // The list stays at four rows: the continue row goes in front and pushes explain off the end.
    EXPECT_EQ(ids(rows), (Ids{"last", "board", "song", "sitting"}));
    EXPECT_EQ(rows.front().title, "Continue: Verse tones");
    EXPECT_EQ(rows.front().ask, "Pick up where we left off on \"Verse tones\".");
    EXPECT_EQ(rows.front().mark, (PanelIcon{PanelIcon::Kind::emblem, "jz-cactus"}));
}

TEST(PanelIcons, SymbolsForAssetsAndMascots)
{
    using PK = PanelIcon::Kind;
    // A symbol icon gives its own name. Known asset names map to a symbol and an unknown one falls
    // back to a circle, but the hero, the cactus and emblems have none, so callers must handle an
    // empty result.
    struct Case {
        PanelIcon icon;
        std::optional<QString> symbol;
    } cases[] = {
        {{PK::asset, "hx-task"}, "checkmark.circle"},
        {{PK::asset, "hx-vorndoc"}, "doc.text"},
        {{PK::asset, "hx-site"}, "globe"},
        {{PK::asset, "hx-bot"}, "cpu"},
        {{PK::asset, "hx-unknown"}, "circle"},
        {{PK::asset, "hx-vorny-hero"}, std::nullopt},
        {{PK::asset, "jz-cactus"}, std::nullopt},
        {{PK::symbol, "waveform"}, "waveform"},
        {{PK::emblem, {}}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.icon.symbolName(), c.symbol) << c.icon.name.toStdString();
    // The variable's presence is enough: an empty value still counts as active.
    EXPECT_TRUE(HarnessLaunch::isActive({{"XCTestBundlePath", ""}}));
    EXPECT_FALSE(HarnessLaunch::isActive({{"HOME", "/root"}, {"PATH", "/usr/bin"}}));
}

// The day buckets in a zone with daylight saving: the days around a change are 23 and 25 hours long.
TEST(ChatList, DayBucketsAcrossADaylightSavingMidnight)
{
    // TZ belongs to the whole process, so the old value is kept and put back for the tests that
    // run after this one.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library read TZ again. The table's local times are built after this, so they are
    // New York times.
    tzset();
    using B = VornChatListBucket;
    const auto at = [](int month, int day, int hour, int minute) { return QDateTime(QDate(2026, month, day), QTime(hour, minute)); };
    // Buckets go by calendar day, not by elapsed hours. From 23:50 on 7 March to 00:30 on 9 March
    // only 23 hours 40 minutes pass, yet two midnights lie between, so it is earlier. From 00:05
    // on 1 November to 00:10 on 2 November 25 hours and 5 minutes pass, and it is still yesterday.
    struct Case {
        QDateTime now;
        std::optional<QDateTime> date;
        B bucket;
    } cases[] = {
        // 8 March 2026 has 23 hours.
        {at(3, 9, 0, 30), at(3, 8, 0, 10), B::yesterday},
        {at(3, 9, 0, 30), at(3, 7, 23, 50), B::earlier},
        {at(3, 9, 0, 30), at(3, 9, 0, 0), B::today},
        {at(3, 8, 23, 59), at(3, 8, 0, 0), B::today},
        // 1 November 2026 has 25 hours.
        {at(11, 2, 0, 10), at(11, 1, 0, 5), B::yesterday},
        {at(11, 2, 0, 10), at(10, 31, 23, 59), B::earlier},
        {at(11, 2, 23, 59), at(11, 1, 23, 59), B::yesterday},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vornChatListBucket(c.date, c.now), c.bucket) << c.now.toString().toStdString() << " / " << c.date->toString().toStdString();
    // A null value means TZ was not set. It must be removed again, because an empty TZ is not the
    // same as none and can select UTC.
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

} // namespace chat_grouping
