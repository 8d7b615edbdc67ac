/*
 * Checks three document blocks (summary, binding and block editor) at two levels: the plain style
 * values that `resolve` works out from props, and the widgets that draw and speak them. The style
 * tests compare strings, sizes and rows without building the block's widget, while the `MountView`
 * tests build real widgets and read them back through geometry, clicks and the accessibility tree.
 * Gallery tests then compare the catalog's printed values and printed constructor calls with the
 * same rules, so changing a style rule usually means changing the expected text here too. Tests
 * that use the shared colour scheme or link service put it back when they end.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Binding/BindingBlockView.h"
#include "VornDocKit/Blocks/Binding/VornBindingCatalog.h"
#include "VornDocKit/Blocks/BlockEditor/BlockEditorBlockView.h"
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Summary/SummaryBlockView.h"
#include "VornDocKit/Blocks/Summary/VornSummaryCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Platform::ViewKit::Scheme;

namespace {

// The colour scheme is one shared object, so forcing it to light outlives a single test.
// `TearDown` clears the forced value with `nullopt`; without that, whichever test runs next in the
// process would inherit light.
class MountView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before anything else because Qt needs its application object before a widget is
        // built or a font is measured.
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Scheme::light);
    }
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
};

// The standard look leaves both sizes unset and falls back to named text styles, whereas `dorIdu`
// carries its own point sizes. The unset sizes are what the gallery prints as "subheadline" and
// "body token" instead of numbers.
TEST(SummaryStyle, ReadingSizesAndSpacing)
{
    kitTestApp();
    const VornSummaryStyle standard = VornSummaryStyle::resolve(VornDocReadingStyle::standard);
    EXPECT_EQ(standard, (VornSummaryStyle{std::nullopt, std::nullopt, 3, false}));
    EXPECT_EQ(standard.titleFont(), textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    EXPECT_EQ(standard.bodyFont(), VornDocTypography::body());
    const VornSummaryStyle dorIdu = VornSummaryStyle::resolve(VornDocReadingStyle::dorIdu);
    EXPECT_EQ(dorIdu, (VornSummaryStyle{13.0, 13.5, 13.5 * 1.65 - 13.5 * 1.2, true}));
    // 13.5 × 1.65 is 22.275 and 13.5 × 1.2 is 16.2, and in doubles their difference lands just
    // under 6.075. `EXPECT_EQ` compares doubles exactly, so replacing the formula with the literal
    // 6.075 fails here, and it would change the digits printed in the gallery line below as well.
    EXPECT_EQ(dorIdu.bodyLineSpacing, 6.074999999999999);
    EXPECT_NE(dorIdu.bodyLineSpacing, 6.075);
    EXPECT_EQ(dorIdu.bodyFont(), VornDocFonts::systemFont(13.5));
    EXPECT_EQ(galleryValueLines(Catalog::summaryStates()[1].values),
              (QStringList{"titleSize=13", "bodySize=13.5", "bodyLineSpacing=6.074999999999999", "dorIdu=true"}));
    EXPECT_EQ(galleryValueLines(Catalog::summaryStates()[0].values),
              (QStringList{"titleSize=subheadline", "bodySize=body token", "bodyLineSpacing=3", "dorIdu=false"}));
}

TEST_F(MountView, SummaryDrawsNothingWhenBlankAndKeepsItsSpaces)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // With the margins at zero, any height in the column's size hint can come only from the
    // summary. A hidden widget is skipped by its layout, which is how the hint reaches 0.
    column->setContentsMargins(0, 0, 0, 0);
    auto* blank = new VornSummary({QStringLiteral("  \n\t ")});
    column->addWidget(blank);
    host.resize(420, 100);
    host.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(blank->isHidden());
    EXPECT_EQ(column->sizeHint().height(), 0);

    // Whitespace decides whether a summary counts as blank, but it is not trimmed from text that
    // has a letter in it. The zero child count means the body label is not announced as a second
    // element beside the summary.
    VornSummary letter({QStringLiteral("  a  ")});
    EXPECT_EQ(letter.body()->plainText(), "  a  ");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&letter)->childCount(), 0);

    // The dorIdu look: code runs restyled and lone line breaks softened; the standard look keeps them.
    VornSummary standard({QStringLiteral("one  \ntwo `x`")});
    // Two spaces before a newline are a hard break in Markdown. The standard look keeps the break
    // and drops the two spaces; under `dorIdu` the same source joins into one line, "one two x".
    EXPECT_EQ(standard.body()->plainText(), "one\ntwo x");
    QWidget reading;
    // The summary is given no style of its own: it takes the reading style from the widget it is
    // built under, so the style is set on the parent first.
    setVornDocReadingStyle(&reading, VornDocReadingStyle::dorIdu);
    auto* dorIdu = new VornSummary({QStringLiteral("one  \ntwo `x`")}, &reading);
    EXPECT_EQ(dorIdu->body()->plainText(), "one two x");
    EXPECT_EQ(dorIdu->body()->style().lineSpacing, 6.074999999999999);
    EXPECT_EQ(dorIdu->titleFont(), VornDocFonts::systemFont(13, QFont::DemiBold));
}

TEST_F(MountView, SummaryLinksGoThroughTheLinkRule)
{
    // While `scope` lives, opened links land in `recording` and can be counted instead of reaching
    // the desktop.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scope(recording);
    for (const char* link : {"[file](file:///etc/passwd)", "[script](javascript:alert(1))", "[web](https://example.com/a)"}) {
        VornSummary summary({QString::fromUtf8(link)});
        // `heightForWidth` returns a value that is not positive when a widget's height does not
        // depend on its width, so the size hint stands in for it.
        summary.resize(420, summary.heightForWidth(420) > 0 ? summary.heightForWidth(420) : summary.sizeHint().height());
        summary.show();
        Platform::ViewKit::Testing::settleEvents();
        VornDocProseText* body = summary.body();
        const QPoint inside(3, body->height() / 2);
        // Proves that the click point lies on a link for all three texts. Without this, the single
        // opened address at the end could mean that the other two clicks had simply missed, not
        // that the `file:` and `javascript:` links were refused.
        EXPECT_FALSE(body->linkAt(inside).isEmpty()) << link;
        QTest::mouseClick(body, Qt::LeftButton, {}, inside);
    }
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://example.com/a"));
}

TEST(BindingStyle, RowsCountsAndLabels)
{
    using E = VornBindingEvent;
    // A source or target that is missing or only spaces is spoken as a dash, and " /a " is trimmed
    // to "/a". The count is written "No events" on the card but "no events" inside the spoken
    // sentence, and one event takes the singular. Counts follow the rows that are kept, so the
    // ragged list gives "1 event".
    const struct {
        std::optional<QString> source, target;
        QList<VornBindingEvent> events;
        const char* count;
        const char* spoken;
        qsizetype rows;
    } cases[] = {
        {QStringLiteral("/api/tasks"), QStringLiteral("task-list"), Catalog::bindingTaskEvents(), "2 events",
         "Binding /api/tasks to task-list — 2 events", 2},
        {QStringLiteral("Task"), QStringLiteral("task-detail"), Catalog::bindingOneEvent(), "1 event", "Binding Task to task-detail — 1 event", 1},
        {QStringLiteral("/api/tasks"), QStringLiteral("task-list"), {}, "No events", "Binding /api/tasks to task-list — no events", 0},
        {std::nullopt, QStringLiteral("  "), Catalog::bindingTaskEvents(), "2 events", "Binding — to — — 2 events", 2},
        {std::nullopt, std::nullopt, {}, "No events", "Binding — to — — no events", 0},
        {QStringLiteral(" /a "), QStringLiteral("b"), Catalog::bindingRaggedEvents(), "1 event", "Binding /a to b — 1 event", 1},
    };
    for (const auto& c : cases) {
        const VornBindingStyle style = VornBindingStyle::resolve(c.source, c.target, c.events);
        EXPECT_EQ(style.countSentence, QString::fromUtf8(c.count));
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.spoken));
        EXPECT_EQ(style.rows.size(), c.rows);
        EXPECT_EQ(style.isEmpty, c.rows == 0);
    }
    // The middle event has no event name and is dropped. The rows that remain are numbered after
    // the drop, so "d" gets 1 and not its original position 2.
    const VornBindingStyle ragged = VornBindingStyle::resolve(QString(), QString(), {E{QStringLiteral(" a "), QStringLiteral(" b ")},
                                                                                     E{QString(), QStringLiteral("c")},
                                                                                     E{QStringLiteral("d"), QStringLiteral("e")}});
    EXPECT_EQ(ragged.rows, (QList<VornBindingRow>{{0, QStringLiteral("a"), QStringLiteral("b")}, {1, QStringLiteral("d"), QStringLiteral("e")}}));
}

TEST_F(MountView, BindingCardReadsItsRows)
{
    VornBinding card({QStringLiteral("/api/tasks"), QStringLiteral("task-list"), Catalog::bindingTaskEvents()});
    card.resize(420, card.sizeHint().height());
    card.show();
    Platform::ViewKit::Testing::settleEvents();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&card);
    EXPECT_EQ(read->text(QAccessible::Name), "Binding /api/tasks to task-list — 2 events");
    // The head is not read on its own; each row reads as one element.
    ASSERT_EQ(read->childCount(), 2);
    EXPECT_EQ(read->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(read->child(0)->text(QAccessible::Name), "change: refresh");
    EXPECT_EQ(read->child(1)->text(QAccessible::Name), "submit: post");
    // The event column is 72 wide, the action follows it, and the rows stack under the head.
    EXPECT_EQ(card.partRect(VornBinding::event).width(), 72);
    // `QRect::right()` is the last pixel inside the rectangle, hence the + 1 before the gap of 8.
    // If the event column starts at x = 20, its right is 91 and the action starts at 100.
    EXPECT_EQ(card.partRect(VornBinding::action).left(), card.partRect(VornBinding::event).right() + 1 + 8);
    EXPECT_GT(card.partRect(VornBinding::event, 1).top(), card.partRect(VornBinding::action).bottom() + 1);
    EXPECT_LT(card.partRect(VornBinding::source).right(), card.partRect(VornBinding::arrow).left());
    EXPECT_LT(card.partRect(VornBinding::arrow).right(), card.partRect(VornBinding::target).left());

    // With no props at all the card still reads as a complete sentence, and "No events" takes the
    // place of the rows as its one child. Parts that are not laid out return a null rectangle, so
    // `partRect` can be asked about any part in any state.
    VornBinding empty;
    empty.resize(420, empty.heightForWidth(420));
    QAccessibleInterface* quiet = QAccessible::queryAccessibleInterface(&empty);
    ASSERT_EQ(quiet->childCount(), 1);
    EXPECT_EQ(quiet->child(0)->text(QAccessible::Name), "No events");
    EXPECT_EQ(quiet->text(QAccessible::Name), "Binding — to — — no events");
    EXPECT_FALSE(empty.partRect(VornBinding::empty).isNull());
    EXPECT_TRUE(empty.partRect(VornBinding::event).isNull());
}

TEST(BindingGallery, StatesKnobsAndPrintedCalls)
{
    // The entries stand in the order of `bindingStates()`, and the size is asserted first because
    // the loop indexes this array. The fourth state has events but neither end named, so it shows
    // dashes and is still not empty: `isEmpty` follows the rows alone.
    const QStringList expected[] = {
        {"source=/api/tasks", "target=task-list", "count=2 events", "isEmpty=false", "events=change: refresh, submit: post"},
        {"source=Task", "target=task-detail", "count=1 event", "isEmpty=false", "events=select: open"},
        {"source=/api/tasks", "target=task-list", "count=No events", "isEmpty=true", "events=—"},
        {"source=—", "target=—", "count=2 events", "isEmpty=false", "events=change: refresh, submit: post"},
        {"source=/api/tasks", "target=task-list", "count=1 event", "isEmpty=false", "events=submit: post"},
    };
    ASSERT_EQ(Catalog::bindingStates().size(), std::size(expected));
    for (qsizetype i = 0; i < Catalog::bindingStates().size(); ++i)
        EXPECT_EQ(galleryValueLines(Catalog::bindingStates()[i].values), expected[i]) << i;
    EXPECT_EQ(Catalog::binding().codeUsage,
              HOST_CODE(VornBinding({.source = "/api/tasks", .target = "task-list", .events = VornBlockCatalog::bindingTaskEvents()})));
    // A knob that is off leaves its argument out of the printed call. With all three on the text
    // equals the catalog's usage line, and with none on it shrinks to the bare constructor.
    EXPECT_EQ(Catalog::bindingKnobCode(knobs({{"source", true}, {"target", true}, {"events", true}})), Catalog::binding().codeUsage);
    EXPECT_EQ(Catalog::bindingKnobCode(knobs({{"events", true}})), HOST_CODE(VornBinding({.events = VornBlockCatalog::bindingTaskEvents()})));
    EXPECT_EQ(Catalog::bindingKnobCode(knobs({})), HOST_CODE(VornBinding()));
    EXPECT_EQ(Catalog::binding().tier, VornBlockTier::chrome);
}

TEST_F(MountView, BlockEditorLabelsAndKnobs)
{
    // Each source goes through the style and through a mounted widget, so the two cannot drift
    // apart. A blank source counts as unbound: `detail` stays unset, and only the spoken name
    // fills in "No document bound".
    const struct {
        std::optional<QString> source;
        std::optional<QString> detail;
        const char* spoken;
    } cases[] = {{QStringLiteral("doc"), QStringLiteral("source: doc"), "Block editor. source: doc"},
                 {QStringLiteral("doc.blocks"), QStringLiteral("source: doc.blocks"), "Block editor. source: doc.blocks"},
                 {QStringLiteral(" doc\t"), QStringLiteral("source: doc"), "Block editor. source: doc"},
                 {QStringLiteral("   "), std::nullopt, "Block editor. No document bound"},
                 {std::nullopt, std::nullopt, "Block editor. No document bound"}};
    for (const auto& c : cases) {
        const VornBlockEditorStyle style = VornBlockEditorStyle::resolve(c.source);
        EXPECT_EQ(style.detail, c.detail);
        EXPECT_EQ(style.sourceLine, c.detail);
        EXPECT_EQ(style.isBound, c.detail.has_value());
        EXPECT_EQ(style.label, "Block editor");
        VornBlockEditor mount({c.source});
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&mount);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(c.spoken));
        EXPECT_EQ(read->childCount(), 0);
        EXPECT_EQ(mount.placard().detail, c.detail);
    }
    EXPECT_TRUE(Platform::ViewKit::Symbols::has(VornBlockEditorStyle::glyph()));
    // The switch outranks the picked document: with `source` off, "doc.blocks" is ignored. With it
    // on and nothing picked, the call falls back to "doc".
    EXPECT_EQ(Catalog::blockEditorKnobCode(knobs({{"source", false}}, {{"document", "doc.blocks"}})), HOST_CODE(VornBlockEditor()));
    EXPECT_EQ(Catalog::blockEditorKnobCode(knobs({{"source", true}}, {{"document", "doc.blocks"}})),
              HOST_CODE(VornBlockEditor({.source = "doc.blocks"})));
    EXPECT_EQ(Catalog::blockEditorKnobCode(knobs({{"source", true}})), HOST_CODE(VornBlockEditor({.source = "doc"})));
    EXPECT_EQ(galleryValueLines(Catalog::blockEditorStates()[3].values),
              (QStringList{"isBound=false", "detail=—", "sourceLine=—", "label=Block editor"}));
}

// A missing reading pick prints the same call as "standard". Picking `dorIdu` keeps that first
// line unchanged and adds one indented line after it, which is why the text is split before
// comparing.
TEST(SummaryGallery, TheReadingKnobPrintsItsSecondLine)
{
    EXPECT_EQ(Catalog::summary().codeUsage, HOST_CODE(VornSummary({.text = "One source, every target — this fixture pins the content tier."})));
    EXPECT_EQ(Catalog::summaryKnobCode(knobs({}, {{"reading", "standard"}})), Catalog::summary().codeUsage);
    EXPECT_EQ(Catalog::summaryKnobCode(knobs({})), Catalog::summary().codeUsage);
    const QStringList lines = Catalog::summaryKnobCode(knobs({}, {{"reading", "dorIdu"}})).split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], Catalog::summary().codeUsage);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    ")));
    EXPECT_EQ(Catalog::summary().metrics.size(), 9);
}

TEST_F(MountView, GalleryPictures)
{
    grabGalleryPictures(Catalog::summary(), Catalog::summaryExampleWidth, true);
    grabGalleryPictures(Catalog::binding(), Catalog::bindingExampleWidth, false);
    grabGalleryPictures(Catalog::blockEditor(), Catalog::blockEditorExampleWidth, false);
}

} // namespace
