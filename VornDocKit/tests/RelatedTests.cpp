/*
 * Tests the related block from its style rules up to real clicks. A table first fixes how items
 * resolve into rows, with their label, target, relation, liveness and hint. The fixture then draws
 * markup, and the tests read the card's labels and accessible roles and click its lines, watching
 * the shared navigator for routes and a recording link service for web addresses. The last test
 * compares the catalog entry, its states and its knob with literals. Being live and doing
 * something are separate here: a relative path is a live line whose click has no effect.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Related/RelatedBlockView.h"
#include "VornDocKit/Blocks/Related/VornRelatedCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// sizeof makes the compiler check the sample expression without running it, and the comma then
// yields its source text, so a sample that no longer compiles breaks the build.
// HOST_CODE(VornRelated()) gives "VornRelated()". The macro is variadic because commas inside
// braces would otherwise split the argument, and the doubled parentheses keep those commas within
// one expression.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

using Row = VornRelatedRow;

// The two flags in a row are independent. The first is true when a title and a target are both
// present, so the target needs its own line; the second is true when there is a target other than
// "#".
TEST(RelatedStyle, LinesLabelsLivenessAndHints)
{
    struct Case {
        const char* what;
        QList<VornRelatedItem> items;
        QList<Row> rows;
    };
    // The final string is the hint: "Navigates to" for a target starting with a slash, "Opens" for
    // http, https and mailto, and empty for the rest. For example, " \n/a \n" trims to "/a" and
    // gives "Navigates to /a". The same target given twice keeps two rows, told apart by their
    // position.
    const Case cases[] = {
        {"the three forms; relative targets are inert under the link rule",
         Catalog::relatedPlanItems(),
         {{0, "Architecture Plan", "plans/product/plan.md", "produces", true, true, ""},
          {1, "research/FINDINGS.md", "research/FINDINGS.md", "consumes", false, true, ""},
          {2, "plans/ideas/wiki.md", "plans/ideas/wiki.md", std::nullopt, false, true, ""}}},
        {"a route, a refusal and a web address",
         Catalog::relatedRefusedItems(),
         {{0, "Pricing", "/pricing", "see", true, true, "Navigates to /pricing"},
          {1, "Refused", "#", "script scheme", true, false, ""},
          {2, "https://oxbane.example/changelog", "https://oxbane.example/changelog", std::nullopt, false, true,
           "Opens https://oxbane.example/changelog"}}},
        {"blank parts are absent and an empty item closes up",
         Catalog::relatedRaggedItems(),
         {{0, "docs/guide.md", "docs/guide.md", std::nullopt, false, true, ""}, {1, "Roadmap", "", "next", false, false, ""}}},
        {"targets are trimmed of spaces and line breaks; a lone # is refused after trimming",
         {{std::nullopt, " \n/a \n", std::nullopt}, {"T", " # ", std::nullopt}, {std::nullopt, "/a", std::nullopt}},
         {{0, "/a", "/a", std::nullopt, false, true, "Navigates to /a"},
          {1, "T", "#", std::nullopt, true, false, ""},
          {2, "/a", "/a", std::nullopt, false, true, "Navigates to /a"}}},
        {"schemes other than http, https and mailto are live lines that do nothing",
         {{"File", "file:///etc/passwd", std::nullopt}, {"Script", "javascript:alert(1)", std::nullopt},
          {"Mail", "mailto:ada@oxbane.example", std::nullopt}, {"Custom", "vorn://x", std::nullopt}},
         {{0, "File", "file:///etc/passwd", std::nullopt, true, true, ""},
          {1, "Script", "javascript:alert(1)", std::nullopt, true, true, ""},
          {2, "Mail", "mailto:ada@oxbane.example", std::nullopt, true, true, "Opens mailto:ada@oxbane.example"},
          {3, "Custom", "vorn://x", std::nullopt, true, true, ""}}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since the expectations in this loop are shared by
        // all the cases.
        SCOPED_TRACE(c.what);
        const VornRelatedStyle style = VornRelatedStyle::resolve(c.items);
        EXPECT_EQ(style.rows, c.rows);
        EXPECT_EQ(style.referenceCount, c.rows.size());
    }
    // Just 1 is singular; 21 guards against choosing the form by the last digit.
    const std::pair<int, QString> counts[] = {{0, "No references"}, {1, "1 reference"}, {3, "3 references"}, {21, "21 references"}};
    for (const auto& [count, sentence] : counts) EXPECT_EQ(VornRelatedStyle::countSentenceFor(count), sentence);
    EXPECT_EQ(VornRelatedStyle::resolve(Catalog::relatedPlanItems()).accessibilityLabel, QStringLiteral("Related — 3 references"));
    // The spoken label uses a lower-case "no references" because it continues a phrase, unlike the
    // count sentence that stands alone.
    EXPECT_EQ(VornRelatedStyle::resolve({}).accessibilityLabel, QStringLiteral("Related — no references"));
    // Of the three items the route and the web address count as live, and the "#" does not.
    EXPECT_EQ(VornRelatedStyle::resolve(Catalog::relatedRefusedItems()).liveCount, 2);
}

class RelatedDocument : public KitDocumentWindow {
protected:
    RelatedDocument() : KitDocumentWindow(440, 500) {}
    // Returns null when the document has no related view, so callers assert on it first. The card
    // belongs to the drawn document, and a later draw calls for the new pointer.
    VornRelated* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<RelatedBlockView*>(QStringLiteral("vorndoc.related"));
        return view ? view->related() : nullptr;
    }
};

TEST_F(RelatedDocument, TheCardListsItsReferencesAndOnlyRoutesAndWebAddressesDoAnything)
{
    // Records the addresses that clicks would open, so the test can list them without starting a
    // browser. The scoped object has to stay alive until the clicks are done.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // The spy must be connected before the clicks, as a signal emitted earlier is not recorded.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // One line for each kind of target: relative with a title, relative with a relation prefix,
    // route, web address, file, script and custom scheme.
    VornRelated* related = draw(QStringLiteral("::related\n- [Architecture Plan](plans/product/plan.md) — produces\n"
                                               "- consumes: research/FINDINGS.md\n- [Pricing](/pricing) — see\n"
                                               "- [Changelog](https://oxbane.example/changelog)\n- [Disk](file:///etc/passwd)\n"
                                               "- [Run](javascript:alert(1))\n- [App](vorn://open)\n::\n"));
    ASSERT_NE(related, nullptr);
    const VornRelatedStyle style = related->style();
    ASSERT_EQ(style.rows.size(), 7);
    // In the "consumes: path" form the prefix becomes the relation, and with no title the path
    // serves as the label.
    EXPECT_EQ(style.rows[1], (Row{1, "research/FINDINGS.md", "research/FINDINGS.md", "consumes", false, true, ""}));
    EXPECT_EQ(related->head()->findChild<QLabel*>(QStringLiteral("related.count"))->text(), QStringLiteral("7 references"));
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(related->head());
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("Related — 7 references"));
    // No children means the glyph, title and count are read as one element under the name above.
    EXPECT_EQ(head->childCount(), 0);
    // Padding 14, head and list 10 apart; a titled line shows its target on a second line.
    EXPECT_EQ(related->head()->geometry().topLeft(), QPoint(14, 14));
    ASSERT_NE(related->target(0), nullptr);
    EXPECT_EQ(related->target(0)->text(), QStringLiteral("plans/product/plan.md"));
    // An untitled line already shows its target as the label, so there is no second label to find
    // and the accessor returns null.
    EXPECT_EQ(related->target(1), nullptr);
    EXPECT_EQ(related->relation(0)->text(), QStringLiteral("produces"));
    QAccessibleInterface* plan = QAccessible::queryAccessibleInterface(related->label(0));
    // A relative path keeps the button role because it is live, although its click below changes
    // nothing.
    EXPECT_EQ(plan->role(), QAccessible::Button);
    EXPECT_EQ(plan->text(QAccessible::Name), QStringLiteral("Architecture Plan, produces"));
    QAccessibleInterface* pricing = QAccessible::queryAccessibleInterface(related->label(2));
    EXPECT_EQ(pricing->text(QAccessible::Description), QStringLiteral("Navigates to /pricing"));

    // Every line is clicked: the route posts once, the web address opens once, the rest do nothing.
    for (int i = 0; i < 7; ++i) QTest::mouseClick(related->label(i), Qt::LeftButton, {}, QPoint(4, 4));
    // Events are settled before counting, so that a route or an address delivered through the
    // event queue is included.
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/pricing"));
    // Comparing the whole list also proves the negative: the file, script, custom and relative
    // targets reached the link service no more than the route did.
    EXPECT_EQ(recording->opened, (QList<QUrl>{QUrl("https://oxbane.example/changelog")}));
    grabOnSchemeGround(*window, "vorndockit-related", "document");
}

TEST_F(RelatedDocument, ARefusedTargetIsMutedTextAndNothingAuthoredIsThePlacard)
{
    // The refusal happens in parsing. The same script target handed straight to the style resolver
    // stays a live row without a hint, so this result depends on going through markup.
    VornRelated* related = draw(QStringLiteral("::related\n- [Refused](javascript:alert(1)) — script scheme\n::\n"));
    ASSERT_NE(related, nullptr);
    const VornRelatedStyle style = related->style();
    ASSERT_EQ(style.rows.size(), 1);
    // The parser refuses a script scheme as "#": muted, no button, no hint, the "#" still shown.
    EXPECT_EQ(style.rows[0].href, QStringLiteral("#"));
    QAccessibleInterface* refused = QAccessible::queryAccessibleInterface(related->label(0));
    // Static text instead of a button is what tells a screen reader that the line cannot be
    // pressed.
    EXPECT_EQ(refused->role(), QAccessible::StaticText);
    EXPECT_TRUE(refused->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(related->target(0)->text(), QStringLiteral("#"));

    VornRelated* empty = draw(QStringLiteral("::related\n::\n"));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->placard(), nullptr);
    // The placard replaces the whole card, so head() is null in this state and has to be checked
    // before use.
    EXPECT_EQ(empty->head(), nullptr);
    EXPECT_EQ(empty->placard()->icon(), QStringLiteral("link"));
    EXPECT_EQ(empty->placard()->label(), QStringLiteral("Related"));
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no cross-references"));
}

// Replacing the document from inside the handler removes the very line whose click is being
// handled. The click path must therefore not touch its own widget after it has announced the
// route.
TEST_F(RelatedDocument, AHostMayReplaceTheDocumentWhenItHearsTheRoute)
{
    VornRelated* related = draw(QStringLiteral("::related\n- [Pricing](/pricing)\n::\n"));
    ASSERT_NE(related, nullptr);
    int heard = 0;
    // The window is the context object, so Qt drops the connection if the window is destroyed
    // first.
    const auto connection = QObject::connect(&VornDocNavigator::shared(), &VornDocNavigator::navigate, window.get(), [&](const QString&) {
        ++heard;
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("# Pricing\n")));
    });
    QTest::mouseClick(related->label(0), Qt::LeftButton, {}, QPoint(4, 4));
    Platform::ViewKit::Testing::settleEvents();
    // The navigator is shared beyond this test and the handler refers to the local counter, so the
    // connection must not outlive the function.
    QObject::disconnect(connection);
    EXPECT_EQ(heard, 1);
    // The new document holds just a heading, so once events have settled no related view may be
    // left under the renderer.
    EXPECT_EQ(renderer->findChild<RelatedBlockView*>(), nullptr);
}

TEST(RelatedCatalog, EntrySamplesStatesAndKnob)
{
    // Qt widgets need an application object, and this test has no window fixture behind it, so the
    // call comes before anything else.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::related();
    EXPECT_EQ(entry.block, QStringLiteral("related"));
    EXPECT_EQ(entry.component, QStringLiteral("VornRelated"));
    EXPECT_EQ(entry.adapter, QStringLiteral("RelatedBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornRelatedStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Related"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("link"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::related\n- [Architecture Plan](plans/product/plan.md) — produces\n"
                                              "- consumes: research/FINDINGS.md\n- plans/ideas/wiki.md\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornRelated({.items = VornBlockCatalog::relatedPlanItems()})));
    // Stops the test here if the count is off, since the lines below index into the list.
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornRelated({.items = VornBlockCatalog::relatedOneItem()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornRelated()));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 440);
    EXPECT_EQ(Catalog::relatedOneItem().first().relation, QStringLiteral("published at"));

    // Each state's values follow the order of the names listed below. In the third state 3
    // references give 2 live because "#" is left out; in the fourth, 2 give 1 because one item has
    // no target. "inert" stands for an empty hint, and dashes for a first row that does not exist.
    const QList<QPair<QString, QStringList>> states{
        {"three forms — a title hides its href", {"3", "3", "3 references", "false", "Architecture Plan — produces", "inert"}},
        {"one reference — the count reads singular",
         {"1", "1", "1 reference", "false", "Oxbane Studio — published at", "Opens https://oxbane.example/studio"}},
        {"a # href is inert — no button, no hint", {"3", "2", "3 references", "false", "Pricing — see", "Navigates to /pricing"}},
        {"blank title and relation are absent; neither has no row", {"2", "1", "2 references", "false", "docs/guide.md", "inert"}},
        {"nothing authored — the placard arm", {"0", "0", "No references", "true", "—", "—"}},
    };
    const QStringList names{"references", "live", "count", "isEmpty", "first row", "first hint"};
    expectStateTable(entry, names, states);
    // The comparison is sensitive to order, so moving a metric in the catalog fails here just as
    // changing its value does.
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=14 pt", "spacing=10 pt", "headSpacing=8 pt", "glyphSize=15 pt", "rowSpacing=8 pt",
                                               "rowGlyphSize=13 pt", "rowGlyphSpacing=8 pt", "rowTextSpacing=2 pt", "relationSpacing=6 pt"}));
    ASSERT_EQ(entry.props.size(), 2);
    EXPECT_EQ(entry.props[1].provenance, VornBlockProp::Provenance::wiring());

    const VornBlockKnobs& knobs = *entry.knobs;
    EXPECT_EQ(knobs.knobs, QList<VornBlockKnob>{VornBlockKnob::toggle("items", true)});
    // With the toggle on, the printed call must equal the usage sample exactly.
    EXPECT_EQ(knobs.code({{{"items", true}}, {}}), entry.codeUsage);
    // A toggle missing from the values reads as off, even though its declared default is on. The
    // props below follow the same rule, so code and preview agree.
    EXPECT_EQ(knobs.code({}), QStringLiteral("VornRelated()"));
    EXPECT_EQ(Catalog::relatedKnobProps({}), Catalog::RelatedKnobProps{false});
    grabGalleryEntry(entry, 440, "vorndockit-related");
}

} // namespace
