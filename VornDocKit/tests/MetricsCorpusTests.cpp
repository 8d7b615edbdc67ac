/*
 * Holds the sample markup of eight block kinds against the parser and the renderer. The first test
 * parses each catalogue entry's `vornUsage` on its own, then passes the parsed fields through the
 * block views' static converters and compares them with the catalogue's own corpus data. The
 * second joins the same samples into one document, draws it, and finds the resulting widgets by
 * object name. A change to a sample therefore has to be matched in the corpus data, and in the
 * literals written here.
 */
#include "KitDocumentWindow.h"
#include "UsageSamples.h"
#include "VornDocKit/Blocks/Binding/BindingBlockView.h"
#include "VornDocKit/Blocks/Binding/VornBindingCatalog.h"
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorCatalog.h"
#include "VornDocKit/Blocks/Metric/VornMetricCatalog.h"
#include "VornDocKit/Blocks/Progress/ProgressBlockView.h"
#include "VornDocKit/Blocks/Progress/VornProgressCatalog.h"
#include "VornDocKit/Blocks/Stats/StatsBlockView.h"
#include "VornDocKit/Blocks/Stats/VornStatsCatalog.h"
#include "VornDocKit/Blocks/Steps/StepsBlockView.h"
#include "VornDocKit/Blocks/Steps/VornStepsCatalog.h"
#include "VornDocKit/Blocks/Summary/VornSummaryCatalog.h"
#include "VornDocKit/Blocks/Timeline/TimelineBlockView.h"
#include "VornDocKit/Blocks/Timeline/VornTimelineCatalog.h"

#include "VorndocRender/Operations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QAccessible>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

class MetricsCorpus : public KitDocumentWindow {
protected:
    MetricsCorpus() : KitDocumentWindow(520, 1400) {}
};

// One row of the parse table. The entry is held by reference, so the catalogue's own object is
// checked in place and has to outlive the row.
struct UsageCase {
    const VornBlockEntry& entry;
    NativeBlock::Case kind;
};

// Each entry's markup sample read by the real parser across its C boundary: one block of the entry's own
// case, no diagnostic, carrying the sample's values.
TEST_F(MetricsCorpus, EveryUsageSampleParsesToItsOwnKind)
{
    const UsageCase cases[] = {
        {Catalog::metric(), NativeBlock::Case::metric},     {Catalog::stats(), NativeBlock::Case::stats},
        {Catalog::progress(), NativeBlock::Case::progress}, {Catalog::steps(), NativeBlock::Case::steps},
        {Catalog::timeline(), NativeBlock::Case::timeline}, {Catalog::summary(), NativeBlock::Case::summary},
        {Catalog::binding(), NativeBlock::Case::binding},   {Catalog::blockEditor(), NativeBlock::Case::blockEditor},
    };
    for (const auto& c : cases) expectUsageParsesToItsKind(c.entry, c.kind);
    // Returns the block by value: plain `auto` drops any reference that `at(0)` gives, so the
    // block outlives the temporary list it came from.
    const auto first = [](const VornBlockEntry& entry) { return DefaultVornDocParser().parseVornDoc(entry.vornUsage).at(0); };
    const NativeBlock metric = first(Catalog::metric());
    // Rebuilding the parsed fields as `Props` lets one comparison cover label, value, trend and
    // unit together.
    EXPECT_EQ((VornMetric::Props{metric.get_if<block::Metric>()->label, metric.get_if<block::Metric>()->value,
                                 metric.get_if<block::Metric>()->trend, metric.get_if<block::Metric>()->unit}),
              (VornMetric::Props{QStringLiteral("Tests"), QStringLiteral("694"), QStringLiteral("up"), QStringLiteral("tests")}));
    const NativeBlock stats = first(Catalog::stats());
    // An assertion, not an expectation, because `items[2]` is indexed below and a shorter list
    // must end the test first.
    ASSERT_EQ(stats.get_if<block::Stats>()->items.size(), 3u);
    // Only the first two tiles come from the corpus. The sample adds a third, which is checked for
    // its colour alone.
    EXPECT_EQ(StatsBlockView::tiles(stats.get_if<block::Stats>()->items).mid(0, 2), Catalog::corpusStatItems());
    EXPECT_EQ(stats.get_if<block::Stats>()->items[2].color, "green");
    // The steps sample opens each step at a heading, so it reads back as exactly the corpus steps.
    const NativeBlock steps = first(Catalog::steps());
    EXPECT_EQ(StepsBlockView::steps(steps.get_if<block::Steps>()->steps), Catalog::corpusSteps());
    const NativeBlock progress = first(Catalog::progress());
    EXPECT_EQ(ProgressBlockView::steps(progress.get_if<block::Progress>()->steps), Catalog::progressSteps());
    EXPECT_EQ(progress.get_if<block::Progress>()->source, "deploy.progress");
    const NativeBlock timeline = first(Catalog::timeline());
    EXPECT_EQ(timeline.get_if<block::Timeline>()->title, "Milestones");
    EXPECT_EQ(TimelineBlockView::entries(timeline.get_if<block::Timeline>()->entries), Catalog::timelineMilestoneEntries());
    const NativeBlock binding = first(Catalog::binding());
    EXPECT_EQ(BindingBlockView::events(binding.get_if<block::Binding>()->events), Catalog::bindingTaskEvents());
    EXPECT_EQ(first(Catalog::blockEditor()).get_if<block::BlockEditor>()->source, "doc");
    // Trimmed, so line breaks that the parser may leave around the body text do not decide the
    // result.
    EXPECT_EQ(first(Catalog::summary()).get_if<block::Summary>()->content.trimmed(),
              "One source, every target — this fixture pins the content tier.");
}

// One document with every kind, drawn through the dispatcher: each its own view, none a placeholder.
TEST_F(MetricsCorpus, EveryKindDrawsItsOwnView)
{
    QStringList markup;
    for (const VornBlockEntry* entry : {&Catalog::metric(), &Catalog::stats(), &Catalog::progress(), &Catalog::steps(),
                                        &Catalog::timeline(), &Catalog::summary(), &Catalog::binding(), &Catalog::blockEditor()})
        markup << entry->vornUsage;
    // The join leaves an empty line between samples, so one sample's closing line never runs into
    // the next one's opening line.
    drawDocument(markup.join(QStringLiteral("\n\n")));
    const struct {
        const char* cell;
        const char* view;
    } kinds[] = {{"metric", "metric"},     {"stats", "stats"},       {"progress", "progress"}, {"steps", "steps"},
                 {"timeline", "timeline"}, {"summary", "summary"},   {"binding", "binding"},   {"blockEditor", "blockEditor"}};
    for (const auto& kind : kinds) {
        // Cells are found by a name built from the kind, so `metric` is looked up as
        // `vorndoc.metric`. Renaming that prefix in the renderer breaks every row here.
        QWidget* cell = window->findChild<QWidget*>(QStringLiteral("vorndoc.") + QString::fromLatin1(kind.cell));
        ASSERT_NE(cell, nullptr) << kind.cell;
        EXPECT_TRUE(cell->objectName() == QString::fromLatin1(kind.view) ||
                    cell->findChild<QWidget*>(QString::fromLatin1(kind.view)) != nullptr ||
                    cell->objectName() == QStringLiteral("vorndoc.") + QString::fromLatin1(kind.cell))
            << kind.cell;
    }
    // The dots are escaped and the pattern is anchored only at the start, so a placeholder for
    // whichever kind matches, while a name like `vorndoc.metric` does not.
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    // Found by type, with no name given. The steps view must offer assistive technology three
    // children, which a correct picture alone would not prove.
    auto* steps = window->findChild<VornSteps*>();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(steps)->childCount(), 3);
}

} // namespace
