/*
 * Checks the problem list, a placard that names the stream it is bound to or says that no problems
 * are reported. One resolve step trims the source and decides the wording; the drawn view, its
 * spoken name and the catalog's state table are then held to that wording. The drawing is a shared
 * placard, so the document test reads it through the block view and the component inside it.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/ProblemList/ProblemListBlockView.h"
#include "VornDocKit/Blocks/ProblemList/VornProblemListCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// Yields the call as text, while sizeof makes the compiler check the same call without running it,
// so a printed sample that no longer compiles breaks the build. The extra parentheses let a call
// with commas pass as one expression. Runs of blanks and line breaks between tokens become one
// space in the text.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(ProblemListStyle, ABoundStreamOrTheCleanSentence)
{
    const QString clean = QStringLiteral("No problems reported");
    struct Case {
        std::optional<QString> source;
        bool bound;
        QString detail;
    };
    // A null text, blanks and no source at all are the same unbound case.
    const Case cases[] = {
        {QStringLiteral("diagnostics"), true, "source: diagnostics"},
        {QStringLiteral("  build.problems\t"), true, "source: build.problems"},
        {std::nullopt, false, clean},
        {QString(), false, clean},
        {QStringLiteral("   "), false, clean},
    };
    for (const Case& c : cases) {
        const VornProblemListStyle style = VornProblemListStyle::resolve(c.source);
        EXPECT_EQ(style.isBound, c.bound);
        EXPECT_EQ(style.detail, c.detail);
        // The source line exists only for a bound list, where it equals the detail; the unbound
        // sentence isn't offered as a source.
        EXPECT_EQ(style.sourceLine, c.bound ? std::optional<QString>(c.detail) : std::nullopt);
        EXPECT_EQ(style.label, QStringLiteral("Problems"));
        EXPECT_EQ(style.accessibilityLabel, QStringLiteral("Problems. ") + c.detail);
    }
}

class ProblemListDocument : public KitDocumentWindow {
protected:
    ProblemListDocument() : KitDocumentWindow(420, 300) {}
};

TEST_F(ProblemListDocument, ThePlacardNamesTheBoundStreamAndReadsAsOne)
{
    // The second block carries no source, so one document shows both wordings.
    drawDocument(QStringLiteral("::problem-list[source=diagnostics]\n::\n\n::problem-list\n::\n"));
    const auto views = renderer->findChildren<ProblemListBlockView*>(QStringLiteral("vorndoc.problemList"));
    ASSERT_EQ(views.size(), 2);
    VornProblemList* bound = views[0]->problems();
    EXPECT_EQ(bound->placard()->icon(), QStringLiteral("exclamationmark.triangle"));
    EXPECT_EQ(bound->placard()->label(), QStringLiteral("Problems"));
    EXPECT_EQ(bound->placard()->detail(), QStringLiteral("source: diagnostics"));
    EXPECT_EQ(bound->placard()->width(), bound->width());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(bound);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Problems. source: diagnostics"));
    // The name already holds label and detail, so the placard inside must not be offered as a
    // child, or it would be read twice.
    EXPECT_EQ(spoken->childCount(), 0);
    EXPECT_EQ(views[1]->problems()->placard()->detail(), QStringLiteral("No problems reported"));
    grabOnSchemeGround(*window, "vorndockit-problem-list", "document");
}

TEST(ProblemListCatalog, EntryStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::problemList();
    EXPECT_EQ(entry.block, QStringLiteral("problem-list"));
    EXPECT_EQ(entry.component, QStringLiteral("VornProblemList"));
    EXPECT_EQ(entry.adapter, QStringLiteral("ProblemListBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/ProblemList"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("alert-circle"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::problem-list[source=diagnostics]\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornProblemList({.source = "diagnostics"})));
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornProblemList({.source = "build.problems"})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornProblemList()));
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 420);

    using V = VornBlockState::Value;
    // States are compared by position, so both the order of the states and the order of values
    // within one count. A dash is how a missing source line prints.
    const QList<QPair<QString, QList<V>>> states{
        {"bound", {{"isBound", "true"}, {"detail", "source: diagnostics"}, {"sourceLine", "source: diagnostics"}, {"label", "Problems"}}},
        {"bound, a dotted stream",
         {{"isBound", "true"}, {"detail", "source: build.problems"}, {"sourceLine", "source: build.problems"}, {"label", "Problems"}}},
        {"unbound", {{"isBound", "false"}, {"detail", "No problems reported"}, {"sourceLine", "—"}, {"label", "Problems"}}},
        {"blank source — unbound", {{"isBound", "false"}, {"detail", "No problems reported"}, {"sourceLine", "—"}, {"label", "Problems"}}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        EXPECT_EQ(entry.states[i].values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=10 pt", "textSpacing=2 pt", "padding=14 pt", "cornerRadius=10 pt"}));

    const VornBlockKnobs& knobs = *entry.knobs;
    EXPECT_EQ(knobs.knobs, (QList<VornBlockKnob>{VornBlockKnob::toggle("source", true),
                                                 VornBlockKnob::pick("stream", {"diagnostics", "build.problems"}, "diagnostics")}));
    struct Knob {
        QMap<QString, bool> toggles;
        QMap<QString, QString> picks;
        std::optional<QString> source;
        QString code;
    };
    // A missing toggle counts as off, even though the knob's default is on, and then the picked
    // stream is ignored. With the toggle on, a missing or empty pick falls back to diagnostics.
    const Knob cases[] = {
        {{{"source", false}}, {{"stream", "build.problems"}}, std::nullopt, "VornProblemList()"},
        {{}, {{"stream", "build.problems"}}, std::nullopt, "VornProblemList()"},
        {{{"source", true}}, {{"stream", "build.problems"}}, "build.problems", entry.examples[1].code},
        {{{"source", true}}, {}, "diagnostics", entry.codeUsage},
        {{{"source", true}}, {{"stream", ""}}, "diagnostics", entry.codeUsage},
    };
    for (const Knob& c : cases) {
        const VornBlockKnobValues values{c.toggles, c.picks};
        // Props and printed call are checked from the same knob values, so the drawn list and its
        // sample can't drift apart.
        EXPECT_EQ(Catalog::problemListKnobProps(values).source, c.source);
        EXPECT_EQ(knobs.code(values), c.code);
    }
    grabGalleryEntry(entry, 420, "vorndockit-problem-list");
}

} // namespace
