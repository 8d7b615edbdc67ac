/*
 * Checks that a source, a cap and a dismissible flag come out as the same words wherever they are
 * read. The style makes the decisions: it trims the source, treats a blank one as unbound, and
 * drops a cap below one. The document test reads the result from the placard, the footnote and the
 * spoken name of a live view, and the catalog test compares it with the printed states and with
 * the code the knobs write. A change of wording in the style therefore has to be made in all of
 * these tests.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/SuggestionChips/SuggestionChipsBlockView.h"
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// Turns the call into text while making sure it still compiles: sizeof checks the expression
// without running it, and the comma operator then yields the string. Line breaks in the argument
// shrink to single spaces, so a call may be wrapped in the source. The guard leaves a definition
// from an included header in force.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(SuggestionChipsStyle, PlacardAndFootnote)
{
    // The first three fields are the inputs and the rest what resolve should give. An unset cap or
    // footnote means the part is left out, not shown as empty.
    struct Case {
        std::optional<QString> source;
        std::optional<qint64> max;
        bool dismissible;
        QString detail;
        std::optional<qint64> cap;
        std::optional<QString> footnote;
        QString spoken;
    };
    const QString unbound = QStringLiteral("Chips bind at app runtime");
    // In the fourth row " ai " with a cap of 0 becomes "source: ai" with no cap and no footnote,
    // so the spoken label stops after the source. A blank source may still carry a footnote, as
    // the third row shows. The last row uses 4294967295, which a signed 32-bit number cannot hold,
    // to check that a large cap is not cut down.
    const Case cases[] = {
        {"ai", 3, true, "source: ai", 3, "up to 3 · dismissible", "Suggestions, source: ai, up to 3 · dismissible"},
        {std::nullopt, std::nullopt, false, unbound, std::nullopt, std::nullopt, "Suggestions, Chips bind at app runtime"},
        {"   ", std::nullopt, true, unbound, std::nullopt, "dismissible", "Suggestions, Chips bind at app runtime, dismissible"},
        {" ai ", 0, false, "source: ai", std::nullopt, std::nullopt, "Suggestions, source: ai"},
        {"ai", -2, false, "source: ai", std::nullopt, std::nullopt, "Suggestions, source: ai"},
        {"ai", 5, false, "source: ai", 5, "up to 5", "Suggestions, source: ai, up to 5"},
        {"ai", 4294967295LL, false, "source: ai", 4294967295LL, "up to 4294967295", "Suggestions, source: ai, up to 4294967295"},
    };
    for (const Case& c : cases) {
        const VornSuggestionChipsStyle style = VornSuggestionChipsStyle::resolve(c.source, c.max, c.dismissible);
        EXPECT_EQ(style.detail, c.detail);
        // Bound is expected exactly when the detail is not the unbound sentence, so the table
        // needs no column for it.
        EXPECT_EQ(style.isBound, c.detail != unbound);
        EXPECT_EQ(style.max, c.cap);
        EXPECT_EQ(style.footnote, c.footnote);
        EXPECT_EQ(style.accessibilityLabel, c.spoken);
        EXPECT_EQ(style.label, QStringLiteral("Suggestions"));
    }
    // The footnote itself bounds nothing: resolve drops a cap below one first.
    EXPECT_EQ(VornSuggestionChipsStyle::footnoteFor(0, false), QStringLiteral("up to 0"));
}

class SuggestionChipsDocument : public KitDocumentWindow {
protected:
    SuggestionChipsDocument() : KitDocumentWindow(420, 200) {}
};

TEST_F(SuggestionChipsDocument, ThePlacardOverTheShapeOfTheBoundRow)
{
    drawDocument(QStringLiteral("::suggestion-chips[source=ai max=3 dismissible=true]\n::\n"));
    auto* view = renderer->findChild<SuggestionChipsBlockView*>(QStringLiteral("vorndoc.suggestionChips"));
    ASSERT_NE(view, nullptr);
    VornSuggestionChips* chips = view->chips();
    EXPECT_EQ(chips->props().max, 3);
    EXPECT_EQ(chips->placard()->icon(), QStringLiteral("lightbulb"));
    EXPECT_EQ(chips->placard()->detail(), QStringLiteral("source: ai"));
    EXPECT_TRUE(chips->footnote()->isVisible());
    EXPECT_EQ(chips->footnote()->text(), QStringLiteral("up to 3 · dismissible"));
    EXPECT_EQ(chips->footnote()->mark()->symbol(), QStringLiteral("slider.horizontal.3"));
    // The bottom edge is inclusive, hence the extra one. The gap of 6 is the value the catalog
    // prints as footnoteSpacing.
    EXPECT_EQ(chips->footnote()->geometry().top() - chips->placard()->geometry().bottom() - 1, 6);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(chips);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Suggestions, source: ai, up to 3 · dismissible"));
    // The card is read as one sentence. Children here would make a reader speak the placard and
    // the footnote a second time.
    EXPECT_EQ(spoken->childCount(), 0);
    grabOnSchemeGround(*window, "vorndockit-suggestion-chips", "document");

    drawDocument(QStringLiteral("::suggestion-chips\n::\n"));
    // The view is looked up again after the redraw, so nothing here depends on the first one
    // having been kept. The footnote can still be asked for when there is nothing to say; it is
    // merely hidden.
    chips = renderer->findChild<SuggestionChipsBlockView*>(QStringLiteral("vorndoc.suggestionChips"))->chips();
    EXPECT_EQ(chips->placard()->detail(), QStringLiteral("Chips bind at app runtime"));
    EXPECT_FALSE(chips->footnote()->isVisible());
}

TEST(SuggestionChipsCatalog, EntryStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::suggestionChips();
    EXPECT_EQ(entry.block, QStringLiteral("suggestion-chips"));
    EXPECT_EQ(entry.component, QStringLiteral("VornSuggestionChips"));
    EXPECT_EQ(entry.adapter, QStringLiteral("SuggestionChipsBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/SuggestionChips"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("sparkles"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::suggestion-chips[source=ai max=3 dismissible=true]\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSuggestionChips({.source = "ai", .max = 3, .dismissible = true})));
    // Stops the test before the entries at 1 and 3 are read from a shorter list.
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornSuggestionChips({.source = "dyra.suggestions", .max = 5})));
    EXPECT_EQ(entry.examples[3].code, QStringLiteral("VornSuggestionChips()"));

    // The dash marks an absent value in the table below. It is also the choice that means no cap
    // among the knob values further down.
    const QString d = QStringLiteral("—");
    const QString unbound = QStringLiteral("Chips bind at app runtime");
    // The columns follow the names listed after the table. Detail and source line agree while a
    // source is bound and part when it is not: the detail then holds the unbound sentence and the
    // source line a dash. A cap of zero shows a dash and no footnote, just like no cap.
    const QList<QPair<QString, QStringList>> states{
        {"bound", {"true", "source: dyra.suggestions", "source: dyra.suggestions", d, "false", d}},
        {"bound, capped", {"true", "source: dyra.suggestions", "source: dyra.suggestions", "3", "false", "up to 3"}},
        {"bound, dismissible", {"true", "source: ai", "source: ai", d, "true", "dismissible"}},
        {"capped AND dismissible — both footnotes", {"true", "source: ai", "source: ai", "3", "true", "up to 3 · dismissible"}},
        {"a cap of zero is no cap", {"true", "source: ai", "source: ai", d, "false", d}},
        {"unbound", {"false", unbound, d, d, "false", d}},
        {"blank source — unbound", {"false", unbound, d, d, "true", "dismissible"}},
    };
    const QStringList names{"isBound", "detail", "sourceLine", "max", "isDismissible", "footnote"};
    expectStateTable(entry, names, states);
    EXPECT_EQ(metricWords(entry),
              (QStringList{"spacing=10 pt", "textSpacing=2 pt", "padding=14 pt", "cornerRadius=10 pt", "footnoteSpacing=6 pt"}));
    ASSERT_EQ(entry.props.size(), 3);

    const VornBlockKnobs& knobs = *entry.knobs;
    EXPECT_EQ(knobs.code(VornBlockKnobValues::defaults(knobs.knobs)), entry.codeUsage);
    // One set of knob values with the two things made from it, the properties and the printed
    // call. Checking them side by side keeps the code a reader copies in step with the view shown.
    struct Knob {
        VornBlockKnobValues values;
        Catalog::SuggestionChipsKnobProps props;
        QString code;
    };
    // Each row gives the switches, then the choices. In the third, the source is on but no stream
    // is chosen, so it falls back to "ai", and "+5" is read as 5. The last row has no values at
    // all and gives the same bare call as a source switched off.
    const Knob cases[] = {
        {{{{"source", false}, {"dismissible", false}}, {{"max", "—"}}}, {std::nullopt, std::nullopt, false}, "VornSuggestionChips()"},
        {{{{"source", true}, {"dismissible", true}}, {{"stream", "dyra.suggestions"}, {"max", "—"}}},
         {"dyra.suggestions", std::nullopt, true},
         HOST_CODE(VornSuggestionChips({.source = "dyra.suggestions", .dismissible = true}))},
        {{{{"source", true}}, {{"max", "+5"}}}, {"ai", 5, false}, HOST_CODE(VornSuggestionChips({.source = "ai", .max = 5}))},
        {{}, {std::nullopt, std::nullopt, false}, "VornSuggestionChips()"},
    };
    for (const Knob& c : cases) {
        EXPECT_EQ(Catalog::suggestionChipsKnobProps(c.values), c.props);
        EXPECT_EQ(knobs.code(c.values), c.code);
    }
    QWidget page;
    // The cast holds only while this builder makes a VornSuggestionChips. The pointer is declared
    // after the page and so is destroyed first; the widget then leaves its parent, and the page
    // does not delete it again.
    std::unique_ptr<VornSuggestionChips> live(static_cast<VornSuggestionChips*>(knobs.view(cases[1].values, &page)));
    EXPECT_EQ(live->placard()->detail(), QStringLiteral("source: dyra.suggestions"));
    EXPECT_EQ(live->footnote()->text(), QStringLiteral("dismissible"));
    grabGalleryEntry(entry, 420, "vorndockit-suggestion-chips");
}

} // namespace
