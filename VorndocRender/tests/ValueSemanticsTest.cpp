// Equality and hashing of native values: canonically equivalent texts, the two zeros and NaN, optionals,
// sequences and nesting, and a hash keyed once per process.
#include "VorndocRender/generated/NativeConverters.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace VorndocRender {
namespace {

NativeBlock markdown(const QString& text) { return NativeBlock(block::Markdown{text}); }

// A text held three containers deep: a page holding a section holding a callout.
NativeBlock deep(const QString& text)
{
    block::Callout callout;
    callout.calloutType = "info";
    callout.content = text;
    block::SectionContainer section;
    section.children.push_back(NativeBlock(callout));
    block::Page page;
    page.route = "/";
    page.children.push_back(NativeBlock(section));
    return NativeBlock(page);
}

QString fromCodePoints(const QString& column)
{
    QString text;
    for (const QString& hex : column.split(' ', Qt::SkipEmptyParts)) {
        const char32_t point = hex.toUInt(nullptr, 16);
        text += QString::fromUcs4(&point, 1);
    }
    return text;
}

// Every line of the Unicode normalisation test: columns 1–3 are canonically equivalent, and so are
// columns 4–5; inside blocks they compare equal and hash alike, and a block of column 2 differs from
// one of column 4 exactly when the two texts differ.
TEST(ValueSemantics, CanonicallyEquivalentTextsOfTheUnicodeTestsAreEqualInsideBlocks)
{
    QProcess bzcat;
    bzcat.start("bzcat", {"/usr/share/unicode/NormalizationTest.txt.bz2"});
    ASSERT_TRUE(bzcat.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(bzcat.readAllStandardOutput()).split('\n');
    int checked = 0;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('@')) continue;
        const QStringList columns = line.split(';');
        ASSERT_GE(columns.size(), 5) << line.toStdString();
        QString text[5];
        for (int i = 0; i < 5; ++i) text[i] = fromCodePoints(columns[i]);
        const std::string what = line.section('#', 0, 0).toStdString();
        for (const auto& [first, second] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}, std::pair{3, 4}}) {
            const NativeBlock a = deep(text[first]), b = deep(text[second]);
            EXPECT_EQ(a, b) << what << " columns " << first + 1 << " and " << second + 1;
            EXPECT_EQ(qHash(a), qHash(b)) << what << " columns " << first + 1 << " and " << second + 1;
        }
        EXPECT_EQ(markdown(text[1]) == markdown(text[3]), text[1] == text[3]) << what;
        ++checked;
    }
    EXPECT_GT(checked, 18000);
}

TEST(ValueSemantics, EdgesOfEqualityAndHashing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    NativePoint nanPoint{nan, 0};
    NativeDiagramScene minusZero{-0.0, 1, {}}, plusZero{0.0, 1, {}};
    block::Preset preset;
    preset.name = "p";
    preset.columns = {1, nan};
    NativeBlockMeta absent{1, 2, 3, 4, std::nullopt, std::nullopt};
    NativeBlockMeta empty = absent;
    empty.blockId = QString();
    block::Page reordered;
    reordered.route = "/";
    reordered.children = {markdown("a"), markdown("b")};
    block::Page ordered = reordered;
    std::swap(ordered.children[0], ordered.children[1]);

    struct Case {
        const char* name;
        bool equal;
        bool sameHash;  // asserted only where equal values must hash alike or a difference is certain
        bool checkHash;
    };
    const Case cases[] = {
        {"a point whose x is NaN, with itself", nanPoint == nanPoint, false, false},
        {"a preset whose columns hold a NaN, with a copy", NativeBlock(preset) == NativeBlock(block::Preset(preset)), false,
         false},
        {"scenes of width -0.0 and +0.0", minusZero == plusZero, qHash(minusZero) == qHash(plusZero), true},
        {"absent and empty optional text", absent == empty, qHash(absent) == qHash(empty), true},
        {"sequences in another order", NativeBlock(reordered) == NativeBlock(ordered), false, false},
        {"empty sequences", block::Page{} == block::Page{}, qHash(NativeBlock(block::Page{})) == qHash(NativeBlock(block::Page{})),
         true},
        {"one text three containers deep", deep("x") == deep("y"), qHash(deep("x")) == qHash(deep("y")), true},
        {"e and U+0301 against U+00E9 three deep", deep(QStringLiteral("e\u0301")) == deep(QStringLiteral("\u00e9")),
         qHash(deep(QStringLiteral("e\u0301"))) == qHash(deep(QStringLiteral("\u00e9"))), true},
        {"documents differing only in schema version", NativeDoc{16, {}, {}, {}} == NativeDoc{15, {}, {}, {}},
         qHash(NativeDoc{16, {}, {}, {}}) == qHash(NativeDoc{15, {}, {}, {}}), true},
    };
    const bool expectedEqual[] = {false, false, true, false, false, true, false, true, false};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].equal, expectedEqual[i]) << cases[i].name;
        if (cases[i].checkHash) {
            EXPECT_EQ(cases[i].sameHash, expectedEqual[i]) << cases[i].name;
        }
    }

    // Blocks of different cases with payloads of the same form are unequal and hash apart.
    const NativeBlock sameText[] = {markdown("t"), NativeBlock(block::Summary{"t"}), NativeBlock(block::Css{"t"}),
                                    NativeBlock(block::Notes{"t"})};
    for (std::size_t i = 0; i < std::size(sameText); ++i)
        for (std::size_t j = i + 1; j < std::size(sameText); ++j) {
            EXPECT_NE(sameText[i], sameText[j]) << i << " " << j;
            EXPECT_NE(qHash(sameText[i]), qHash(sameText[j])) << i << " " << j;
        }
    // The same value hashes the same every time within the run.
    EXPECT_EQ(qHash(deep("x")), qHash(deep("x")));
    EXPECT_EQ(VornDocError(VornDocError::Case::Parse, QStringLiteral("e\u0301")),
              VornDocError(VornDocError::Case::Parse, QStringLiteral("\u00e9")));
}

// A tree `levels` deep built in memory, each level one of the kinds that hold blocks in their own way
// (children, one side of a split, a flow step's children), with `bottom` at the foot.
NativeBlock tower(int levels, const QString& bottom)
{
    NativeBlock block = markdown(bottom);
    for (int level = 0; level < levels; ++level) {
        std::vector<NativeBlock> below;
        below.push_back(std::move(block));
        switch (level % 4) {
        case 0: block = NativeBlock(block::SectionContainer{.children = std::move(below)}); break;
        case 1: block = NativeBlock(block::SplitPane{.ratio = "1:1", .right = std::move(below)}); break;
        case 2: {
            block::Flow flow{.submitLabel = "Go"};
            flow.steps.emplace_back().children = std::move(below);
            block = NativeBlock(std::move(flow));
            break;
        }
        default: block = NativeBlock(block::When{.bind = "x", .children = std::move(below)}); break;
        }
    }
    return block;
}

// The text at the foot of a tower, found by walking down.
block::Markdown& footOf(NativeBlock& top)
{
    NativeBlock* at = &top;
    for (;;) {
        if (auto* section = at->get_if<block::SectionContainer>()) at = &section->children[0];
        else if (auto* split = at->get_if<block::SplitPane>()) at = &split->right[0];
        else if (auto* flow = at->get_if<block::Flow>()) at = &flow->steps[0].children[0];
        else if (auto* when = at->get_if<block::When>()) at = &when->children[0];
        else return *at->get_if<block::Markdown>();
    }
}

TEST(ValueSemantics, TreesFarDeeperThanTheStackCopyCompareAndReleaseOnASmallOne)
{
    // 100,000 levels on a 512 KiB stack: by recursion a copy, a comparison or a release of such a tree
    // takes tens of megabytes of stack.
    bool copiedEqual = false, unequalAtTheFoot = true, unequalAtTheTop = true, copyIsItsOwn = false;
    QThread* worker = QThread::create([&] {
        const NativeBlock original = tower(100'000, "foot");
        NativeBlock copy = original;
        copiedEqual = copy == original;
        unequalAtTheFoot = tower(100'000, "other foot") == original;
        unequalAtTheTop = tower(99'999, "foot") == original;
        footOf(copy).content = "changed";
        copyIsItsOwn = footOf(const_cast<NativeBlock&>(original)).content == "foot" && !(copy == original);
        NativeBlock assigned = markdown("before");
        assigned = copy;
        copyIsItsOwn = copyIsItsOwn && footOf(assigned).content == "changed";
    });
    worker->setStackSize(512 * 1024);
    worker->start();
    ASSERT_TRUE(worker->wait());
    delete worker;
    EXPECT_TRUE(copiedEqual);
    EXPECT_FALSE(unequalAtTheFoot);
    EXPECT_FALSE(unequalAtTheTop);
    EXPECT_TRUE(copyIsItsOwn);
}

TEST(ValueSemantics, TwoProcessesHashOneValueApart)
{
    QStringList hashes;
    for (int run = 0; run < 2; ++run) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH", OXB_FAKE_LIBRARIES);
        process.setProcessEnvironment(env);
        process.start(OXB_FAKE_DRIVER, {"hash"});
        ASSERT_TRUE(process.waitForFinished(120000));
        hashes << QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    ASSERT_TRUE(hashes[0].startsWith("result ")) << hashes[0].toStdString();
    EXPECT_NE(hashes[0], hashes[1]);
}

} // namespace
} // namespace VorndocRender
