/*
 * Tests the steps and timeline blocks at three levels. The style rules are resolved as plain
 * values without a widget, the gallery entries are compared with the calls and state values they
 * should print, and real views are laid out at a fixed width and measured. The view tests share a
 * fixture that forces the light colour scheme for the whole process and releases it afterwards.
 * They lay a view out before they read its rectangles, its pixels or its accessibility tree.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Steps/StepsBlockView.h"
#include "VornDocKit/Blocks/Steps/VornStepsCatalog.h"
#include "VornDocKit/Blocks/Timeline/TimelineBlockView.h"
#include "VornDocKit/Blocks/Timeline/VornTimelineCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Platform::ViewKit::Scheme;

namespace {

// A row's style comes from its index, the row count and whether it has a time. The number is the
// index plus 1, and a connector is drawn on each row but the last. The padding of 14 goes with the
// connector, so index 1 of 3 gives number 2, a connector and 14, while index 2 of 3 gives number
// 3, no connector and 0.
TEST(StepsStyle, RowsFollowTheirPosition)
{
    const struct {
        int index, count;
        bool hasTime;
        VornStepsStyle style;
    } cases[] = {{0, 3, false, {1, true, false, 14}},
                 {1, 3, false, {2, true, false, 14}},
                 {2, 3, false, {3, false, false, 0}},
                 {0, 3, true, {1, true, true, 14}},
                 {0, 1, false, {1, false, false, 0}}};
    for (const auto& c : cases) EXPECT_EQ(VornStepsStyle::resolve(c.index, c.count, c.hasTime), c.style) << c.index << "/" << c.count;
    EXPECT_FALSE(VornSteps::showsTime(QString()));
    EXPECT_FALSE(VornSteps::showsTime(std::nullopt));
    // Blanks are not trimmed here, so a time made of spaces still counts as one. Timeline titles
    // and groups differ: there, blank text is treated as absent.
    EXPECT_TRUE(VornSteps::showsTime(QStringLiteral("  ")));
}

TEST(StepsGallery, KnobsGrowAndPrintTheirCalls)
{
    // The printed call takes the shortest form that gives the same steps. A count equal to the
    // list's length prints the list by name, a smaller one adds first(n), and 4, one past the
    // three corpus steps, spells every step out, with the last step repeated under the title Ship
    // the app 4.
    const struct {
        bool times;
        // The count is text, because a knob can hold something that is not a number. Both x2 and
        // the empty string fall back to 3 steps.
        const char* count;
        QString code;
        qsizetype steps;
    } cases[] = {
        {false, "3", HOST_CODE(VornSteps({.steps = VornBlockCatalog::corpusSteps()})), 3},
        {false, "1", HOST_CODE(VornSteps({.steps = VornBlockCatalog::corpusSteps().first(1)})), 1},
        {true, "4", HOST_CODE(VornSteps({.steps = VornBlockCatalog::walkSteps()})), 4},
        {true, "3", HOST_CODE(VornSteps({.steps = VornBlockCatalog::walkSteps().first(3)})), 3},
        {false, "4",
         HOST_CODE(VornSteps({.steps = {VornStep({.title = "Write the doc", .text = "One source for every target."}),
                                        VornStep({.title = "Render the web", .text = "The renderer resolves the style pack once."}),
                                        VornStep({.title = "Ship the app", .text = "The same blocks draw natively."}),
                                        VornStep({.title = "Ship the app 4", .text = "The same blocks draw natively."})}})),
         4},
        {false, "x2", HOST_CODE(VornSteps({.steps = VornBlockCatalog::corpusSteps()})), 3},
        {false, "", HOST_CODE(VornSteps({.steps = VornBlockCatalog::corpusSteps()})), 3},
    };
    for (const auto& c : cases) {
        // One set of knob values feeds both the printed code and the props, so a row fails if the
        // call shown and the view drawn drift apart.
        const auto values = knobs({{"times", c.times}}, {{"count", c.count}});
        EXPECT_EQ(Catalog::stepsKnobCode(values), c.code) << c.count;
        EXPECT_EQ(Catalog::stepsKnobProps(values).steps.size(), c.steps) << c.count;
    }
    EXPECT_EQ(Catalog::stepsKnobProps(knobs({}, {{"count", "4"}})).steps.last().title, "Ship the app 4");
    // A leading plus sign is still read as a number, so this gives 1 step and not the fallback of
    // 3.
    EXPECT_EQ(Catalog::stepsKnobProps(knobs({}, {{"count", "+1"}})).steps.size(), 1);
    // An empty time is left out of the call, in line with showsTime, which is false for an empty
    // string.
    EXPECT_EQ(Catalog::stepsStepCode({QStringLiteral("Pick"), QString(), QStringLiteral("t")}),
              HOST_CODE(VornStep({.title = "Pick", .text = "t"})));
    EXPECT_EQ(Catalog::stepsStepCode(Catalog::walkSteps()[0]),
              HOST_CODE(VornStep({.title = "Pick", .time = "1m", .text = "Already done on the Add page; the walk opens on the next step."})));
    EXPECT_EQ(Catalog::steps().codeUsage, HOST_CODE(VornSteps({.steps = VornBlockCatalog::corpusSteps()})));
    const struct {
        const char* state;
        QStringList values;
    } states[] = {{"first of three", {"number=1", "showsConnector=true", "showsTime=false", "bottomPadding=14"}},
                  {"middle", {"number=2", "showsConnector=true", "showsTime=false", "bottomPadding=14"}},
                  {"last (no connector)", {"number=3", "showsConnector=false", "showsTime=false", "bottomPadding=0"}},
                  {"with a time", {"number=1", "showsConnector=true", "showsTime=true", "bottomPadding=14"}},
                  {"only step", {"number=1", "showsConnector=false", "showsTime=false", "bottomPadding=0"}}};
    // This has to be an ASSERT: the loop runs to the gallery's own count and indexes the expected
    // table with it, so a longer gallery would read past the table's end.
    ASSERT_EQ(Catalog::stepsStates().size(), std::size(states));
    for (qsizetype i = 0; i < Catalog::stepsStates().size(); ++i) {
        EXPECT_EQ(Catalog::stepsStates()[i].name, QString::fromUtf8(states[i].state));
        EXPECT_EQ(galleryValueLines(Catalog::stepsStates()[i].values), states[i].values);
    }
    EXPECT_EQ(Catalog::steps().tier, VornBlockTier::site);
}

// Base for the tests that need a real widget. Light is forced because the pixel checks compare
// with the accent of the light scheme, which would not match on a machine set to dark.
class KitView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any view is made, since Qt cannot build a widget without an application
        // object.
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Scheme::light);
    }
    // The colour scheme object is shared, so a scheme left forced would carry over into later
    // tests. GoogleTest runs this even when an ASSERT has ended the test early.
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
    // Gives the view its natural height at a fixed width, in two passes. The height of wrapped
    // text is known only once the width is set, so the view is first shown at a provisional height
    // of 10, then asked for its height and resized.
    static void lay(QWidget& view, int width)
    {
        view.resize(width, 10);
        view.show();
        Platform::ViewKit::Testing::settleEvents();
        const int height = view.hasHeightForWidth() ? view.heightForWidth(width) : view.sizeHint().height();
        // A height of zero or less, such as the -1 Qt returns when none is defined for a width,
        // falls back to the size hint.
        view.resize(width, height > 0 ? height : view.sizeHint().height());
        // Events are settled again so that the rectangles read afterwards belong to the final size
        // and not to the first pass.
        Platform::ViewKit::Testing::settleEvents();
    }
};

TEST_F(KitView, StepConnectorsMeetTheNextBadge)
{
    QList<VornStep> steps = Catalog::corpusSteps();
    // Repeats the last step, so two rows have the same title and text and can be told apart only
    // by position.
    steps << steps.last();
    VornSteps view({steps});
    lay(view, 460);
    ASSERT_EQ(view.steps().size(), 4);
    // Four badges have three gaps, so the loop stops before the last row, which has no connector.
    for (int i = 0; i + 1 < 4; ++i) {
        const QRectF line = view.connectorRect(i);
        const QRectF next = view.badgeRect(i + 1);
        EXPECT_DOUBLE_EQ(line.bottom(), next.top()) << i;
        EXPECT_DOUBLE_EQ(line.width(), 2);
        EXPECT_DOUBLE_EQ(line.center().x(), next.center().x());
        // The connector runs past the body to the next badge.
        EXPECT_GE(line.bottom(), view.body(i)->geometry().bottom() + 1) << i;
    }
    EXPECT_TRUE(view.connectorRect(3).isNull());
    // The last row has no padding below it, so its bottom edge is the bottom of the view.
    EXPECT_EQ(view.rowRect(3).bottom(), view.height());
    // The accent badge and its connector are drawn where the view says.
    const QImage picture = view.grab().toImage();
    const QColor accent = SystemChrome::accent(Scheme::light);
    EXPECT_EQ(picture.pixelColor(view.badgeRect(1).topLeft().toPoint() + QPoint(4, 14)), accent);
    const QColor line = picture.pixelColor(view.connectorRect(0).center().toPoint());
    // Mixing a colour with a neutral ground keeps its hue and lowers its saturation. This accepts
    // any lighter tint of the accent without fixing its strength; the tolerance of 2 allows for
    // rounding to whole colour values.
    EXPECT_NEAR(line.hue(), accent.hue(), 2);
    EXPECT_LT(line.saturation(), accent.saturation());
    // Equal titles both draw, numbered by position; each step reads as one element.
    EXPECT_EQ(view.rowStyle(3).number, 4);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    // Stops the test before child(3) is asked for and dereferenced. A step's spoken name joins
    // number, title, time and text with commas and skips a missing time.
    ASSERT_EQ(read->childCount(), 4);
    EXPECT_EQ(read->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(read->child(0)->text(QAccessible::Name), "1, Write the doc, One source for every target.");
    EXPECT_EQ(read->child(3)->text(QAccessible::Name), "4, Ship the app, The same blocks draw natively.");
    // Accessibility rectangles are in screen coordinates, so the row is mapped from the view
    // before the two are compared.
    EXPECT_EQ(read->child(1)->rect(), QRect(view.mapToGlobal(view.rowRect(1).topLeft().toPoint()), view.rowRect(1).size().toSize()));
}

TEST_F(KitView, StepBodiesReadInlineMarkdownOnly)
{
    // Hard-wrapped prose joins; a heading line stays a line of its own, drawn as literal text.
    const VornDocAttributedText body =
        VornSteps::attributed(QStringLiteral("# not a heading\nwrapped **bold**\nand `code`"));
    // The asterisks and backquotes are gone from the text, while the hash sign stays because it is
    // not read as markup.
    EXPECT_EQ(body.text, QStringLiteral("# not a heading\nwrapped bold and code"));
    // From the outside in, the braces are the props, their list of steps, and one step's title,
    // time and text.
    VornSteps view({{{QStringLiteral("Pick"), QStringLiteral("1m"), QStringLiteral("x")}}});
    lay(view, 460);
    ASSERT_FALSE(view.timeRect(0).isNull());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->child(0)->text(QAccessible::Name), "1, Pick, 1m, x");
    EXPECT_EQ(VornSteps::timeFont(), VornDocTypography::meta());
    // The time follows the title on its line, a little lower, on the title's baseline.
    EXPECT_EQ(view.timeRect(0).left(), view.titleRect(0).right() + 1 + 8);
    EXPECT_GT(view.timeRect(0).top(), view.titleRect(0).top());
}

// Links in a step or summary body open only through the kit's link rule: a web address once, a file or
// script address never.
TEST_F(KitView, StepBodyLinksGoThroughTheLinkRule)
{
    // Takes the place of the real link service, so a click is noted in a list and opens nothing.
    // The scope is declared before the view and therefore outlives it.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scope(recording);
    VornSteps view({{{QStringLiteral("a"), std::nullopt, QStringLiteral("[file](file:///etc/passwd)")},
                     {QStringLiteral("b"), std::nullopt, QStringLiteral("[script](javascript:alert(1))")},
                     {QStringLiteral("c"), std::nullopt, QStringLiteral("[web](https://example.com/a)")}}});
    lay(view, 460);
    for (int i = 0; i < 3; ++i) {
        VornDocProseText* body = view.body(i);
        // A point 3 pixels in at half height falls on the link text. The linkAt check proves that
        // the click hits a link even for the two refused addresses; without it, a missed click
        // would look like a refusal.
        const QPoint inside(3, body->height() / 2);
        EXPECT_FALSE(body->linkAt(inside).isEmpty());
        QTest::mouseClick(body, Qt::LeftButton, {}, inside);
    }
    // Three clicks leave one record, and the ASSERT keeps opened[0] from being read on an empty
    // list.
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://example.com/a"));
}

TEST(TimelineStyle, RowsHeadsAndSpokenLabels)
{
    using E = VornTimelineEntry;
    const std::nullopt_t none = std::nullopt;
    // A head is drawn where the group differs from the one before it, so heads follow runs and not
    // distinct names. The groups A, B, A, a, a, blank, a give five heads: the return to A opens a
    // new one, and a differs from A by case. The blank group adds no head and does not end the
    // run, so the last a continues it.
    const VornTimelineStyle groups = VornTimelineStyle::resolve(
        none, {E{none, QStringLiteral("a"), QStringLiteral("A")}, E{none, QStringLiteral("b"), QStringLiteral("B")},
               E{none, QStringLiteral("c"), QStringLiteral("A")}, E{none, QStringLiteral("d"), QStringLiteral("a")},
               E{none, QStringLiteral("e"), QStringLiteral("a")}, E{none, QStringLiteral("f"), QStringLiteral("  ")},
               E{none, QStringLiteral("g"), QStringLiteral("a")}});
    EXPECT_EQ(Catalog::timelineHeads(groups), "A · B · A · a · a");
    EXPECT_EQ(groups.groupCount, 5);
    // Without a title the word Timeline stands in, and the entry with the blank group is still
    // counted.
    EXPECT_EQ(groups.accessibilityLabel, "Timeline — 7 entries");

    const VornTimelineStyle ragged = VornTimelineStyle::resolve(none, Catalog::timelineRaggedEntries());
    ASSERT_EQ(ragged.rows.size(), 3);
    // Morning appears twice because a row holds both its own group and the head to draw above it.
    // The position in the spoken label counts the rows that are left after blank labels are
    // dropped.
    EXPECT_EQ(ragged.rows[0], (VornTimelineRow{0, QStringLiteral("09:30"), QStringLiteral("Stand-up"), QStringLiteral("Morning"),
                                               QStringLiteral("Morning"), false, QStringLiteral("1 of 3: 09:30, Stand-up")}));
    EXPECT_EQ(ragged.rows[1].group, std::nullopt);
    EXPECT_EQ(ragged.rows[2].groupHead, "Afternoon");
    EXPECT_TRUE(ragged.rows[2].isLast);

    const VornTimelineStyle bare = VornTimelineStyle::resolve(QStringLiteral("   "), Catalog::timelineBareEntries());
    EXPECT_EQ(bare.title, std::nullopt);
    EXPECT_EQ(bare.rows[1].accessibilityLabel, "2 of 3: Review with the team");
    EXPECT_EQ(bare.accessibilityLabel, "Timeline — 3 entries");
    EXPECT_EQ(VornTimelineStyle::countSentenceFor(1), "1 entry");
    EXPECT_EQ(VornTimelineStyle::resolve(QStringLiteral("Milestones"), Catalog::timelineMilestoneEntries()).accessibilityLabel,
              "Milestones — 2 entries");
    // An entry whose label is only white space gets no row, so this timeline is empty in spite of
    // its one entry and its title.
    const VornTimelineStyle empty = VornTimelineStyle::resolve(QStringLiteral("Milestones"), {E{none, QStringLiteral(" \n"), none}});
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_EQ(empty.countSentence, "No entries");
}

TEST(TimelineGallery, StatesKnobsAndPrintedCalls)
{
    // In these values a dash stands for something absent, and the heads are joined in drawing
    // order.
    const struct {
        const char* state;
        QStringList values;
    } states[] = {
        {"titled, one group",
         {"title=Milestones", "count=2 entries", "groups=1", "isEmpty=false", "first row=1 of 2: 2026-01, TaskVorn beta launch", "heads=Q1 2026"}},
        {"three groups — three heads",
         {"title=Roadmap", "count=5 entries", "groups=3", "isEmpty=false", "first row=1 of 5: 2026-01, Beta opens",
          "heads=Q1 2026 · Q2 2026 · Q3 2026"}},
        {"no when — the column stays empty",
         {"title=—", "count=3 entries", "groups=0", "isEmpty=false", "first row=1 of 3: Draft the plan", "heads=—"}},
        {"a blank label has no row; a blank group is none",
         {"title=—", "count=3 entries", "groups=2", "isEmpty=false", "first row=1 of 3: 09:30, Stand-up", "heads=Morning · Afternoon"}},
        {"a title and no entries — still the placard",
         {"title=Milestones", "count=No entries", "groups=0", "isEmpty=true", "first row=—", "heads=—"}},
        {"nothing authored — the placard arm", {"title=—", "count=No entries", "groups=0", "isEmpty=true", "first row=—", "heads=—"}},
    };
    ASSERT_EQ(Catalog::timelineStates().size(), std::size(states));
    for (qsizetype i = 0; i < Catalog::timelineStates().size(); ++i) {
        EXPECT_EQ(Catalog::timelineStates()[i].name, QString::fromUtf8(states[i].state));
        EXPECT_EQ(galleryValueLines(Catalog::timelineStates()[i].values), states[i].values);
    }
    // A knob missing from the set reads as off, and its field is then left out of the printed
    // call. With both off, the call has no braces at all.
    EXPECT_EQ(Catalog::timelineKnobCode(knobs({{"title", true}, {"entries", true}})), Catalog::timeline().codeUsage);
    EXPECT_EQ(Catalog::timeline().codeUsage,
              HOST_CODE(VornTimeline({.title = "Milestones", .entries = VornBlockCatalog::timelineMilestoneEntries()})));
    EXPECT_EQ(Catalog::timelineKnobCode(knobs({{"title", true}})), HOST_CODE(VornTimeline({.title = "Milestones"})));
    EXPECT_EQ(Catalog::timelineKnobCode(knobs({{"entries", true}})),
              HOST_CODE(VornTimeline({.entries = VornBlockCatalog::timelineMilestoneEntries()})));
    EXPECT_EQ(Catalog::timelineKnobCode(knobs({})), HOST_CODE(VornTimeline()));
    EXPECT_EQ(Catalog::timeline().tier, VornBlockTier::content);
}

TEST_F(KitView, TimelineRailEndsAtTheLastDot)
{
    VornTimeline view({QStringLiteral("Roadmap"), Catalog::timelineQuarterEntries()});
    lay(view, 440);
    ASSERT_EQ(view.placard(), nullptr);
    // Together with the next check this fixes the row count at five: index 4 has a rectangle and
    // index 5 has a null one.
    ASSERT_FALSE(view.entryRect(4).isNull());
    EXPECT_TRUE(view.entryRect(5).isNull());
    // Within a group the rail runs to the next dot; a group head interrupts it; the last row has none.
    EXPECT_DOUBLE_EQ(view.railIn(0).bottom(), view.dotIn(1).top() - 5);
    EXPECT_TRUE(view.railIn(4).isNull());
    // Row 2 opens the second group, so the rail of row 1 has to stop short of its dot to leave
    // room for the head.
    EXPECT_LT(view.railIn(1).bottom(), view.dotIn(2).top());
    // An integer rectangle's bottom() is its last pixel, so 1 is added to reach the real edge. The
    // 14 after it is the space left under the last row.
    EXPECT_EQ(view.entryRect(4).bottom() + 1 + 14, view.height());
    // The title, then for each group its upper-cased head, read as headings, and the entries as one
    // element each.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(read->text(QAccessible::Name), "Roadmap — 5 entries");
    QStringList heads;
    QStringList entries;
    // Splitting the children by role checks the order within the headings and within the entries,
    // not how the two alternate.
    for (int i = 0; i < read->childCount(); ++i) {
        QAccessibleInterface* child = read->child(i);
        if (child->role() == QAccessible::Heading) heads << child->text(QAccessible::Name);
        if (child->role() == QAccessible::StaticText) entries << child->text(QAccessible::Name);
    }
    EXPECT_EQ(heads, (QStringList{"Roadmap", "Q1 2026", "Q2 2026", "Q3 2026"}));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0], "1 of 5: 2026-01, Beta opens");
    // The first head sits on the title's spacing, later ones 4 lower than the row above ends.
    EXPECT_EQ(view.groupHeadRect(0).top(), view.titleRect().bottom() + 1 + 10);
    // Heads are indexed by group and the other rectangles by entry, so head 1 lies between entries
    // 1 and 2. With three groups, head 3 is null.
    EXPECT_EQ(view.groupHeadRect(1).top(), view.entryRect(1).bottom() + 1 + 4);
    EXPECT_EQ(view.entryRect(2).top(), view.groupHeadRect(1).bottom() + 1 + 6);
    EXPECT_TRUE(view.groupHeadRect(3).isNull());
    EXPECT_EQ(view.whenRect(0).width(), 76);
    // No 1 is added here, since the dot is a floating-point rectangle whose right() is the true
    // edge.
    EXPECT_EQ(view.labelRect(0).left(), view.dotIn(0).right() + 10);

    // New props on the same view must swap the rows for the placard. The title moves into the
    // placard's label, and the old entry rectangles become null.
    view.setProps({QStringLiteral("Milestones"), {}});
    ASSERT_NE(view.placard(), nullptr);
    EXPECT_EQ(view.placard()->objectName(), "timeline.placard");
    EXPECT_EQ(view.placard()->label(), "Milestones");
    EXPECT_EQ(view.placard()->detail(), "no entries");
    EXPECT_TRUE(view.entryRect(0).isNull());
}

TEST_F(KitView, StepsAndTimelineGalleryPictures)
{
    grabGalleryPictures(Catalog::steps(), Catalog::stepsExampleWidth, false);
    grabGalleryPictures(Catalog::timeline(), Catalog::timelineExampleWidth, false);
    // The grab is handed a function and not a finished view, so the view can be created under the
    // parent it supplies. These knob values give the four walk steps with their times.
    grabFramedView([](QWidget* parent) -> QWidget* { return Catalog::stepsKnobs().view(knobs({{"times", true}}, {{"count", "4"}}), parent); },
                   Catalog::stepsExampleWidth, "vorndockit-steps", "knobs-times-4", VornDocReadingStyle::standard);
}

} // namespace
