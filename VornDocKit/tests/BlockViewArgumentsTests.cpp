/*
 * Checks two steps between a parsed block and its view: which view name a block kind gets, and
 * which arguments the view receives. The name test walks one block of every kind and compares the
 * name with a naming rule plus a few exceptions. The argument test fills only the fields of
 * interest, calls the matching `of` function, and checks renamed fields, defaults and actions
 * reduced to text.
 */
#include "EveryKind.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/BlockViewArguments.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeAction;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The verb and target are the same for every action built here and only the raw text differs. An
// argument filled from the wrong field therefore cannot match the text a check expects.
NativeAction action(QString raw)
{
    NativeAction a;
    a.verb = QStringLiteral("invoke");
    a.target = QStringLiteral("target");
    a.raw = std::move(raw);
    return a;
}

TEST(BlockViewArguments, EveryKindHasAViewOfItsOwn)
{
    // Kinds whose view name breaks the rule used in the loop. By the rule "health" would give
    // "HealthBlockView", but its view is "HealthCheckBlockView". A new kind needs a row here only
    // if its view name departs from the rule.
    const QMap<QString, QString> namedOtherwise = {
        {"chatInput", "RoutedChatInputBlockView"}, {"editor", "EditorMountBlockView"},
        {"infraEnv", "EnvGroupBlockView"},         {"health", "HealthCheckBlockView"},
        {"smoke", "SmokeChecksBlockView"},
    };
    // A set folds duplicates together, so two kinds sharing one view name would make the final
    // count fall short.
    QSet<QString> names;
    for (const NativeBlock& b : oneBlockOfEveryKind()) {
        const QString kind = blockKindName(b.kind());
        QString byRule = kind;
        byRule[0] = byRule[0].toUpper();
        byRule += QStringLiteral("BlockView");
        // The rule's name is the fallback of the lookup: "markdown" is not in the map, so it
        // expects "MarkdownBlockView".
        EXPECT_EQ(blockViewName(b.kind()), namedOtherwise.value(kind, byRule)) << kind.toStdString();
        names.insert(blockViewName(b.kind()));
    }
    EXPECT_EQ(names.size(), 132);
    // The loop derives its expectations from `blockKindName`, so these rows spell a few names out
    // in full and do not depend on it.
    const struct {
        NativeBlock::Case kind;
        const char* view;
    } samples[] = {
        {NativeBlock::Case::markdown, "MarkdownBlockView"},     {NativeBlock::Case::callout, "CalloutBlockView"},
        {NativeBlock::Case::dataTable, "DataTableBlockView"},   {NativeBlock::Case::heroImage, "HeroImageBlockView"},
        {NativeBlock::Case::sectionContainer, "SectionContainerBlockView"},
        {NativeBlock::Case::infraDatabase, "InfraDatabaseBlockView"},
    };
    for (const auto& row : samples) EXPECT_EQ(blockViewName(row.kind), row.view);
}

TEST(BlockViewArguments, RenamesDropsAndFlattenings)
{
    block::Details details;
    details.title = QStringLiteral("More");
    details.content = QStringLiteral("body");
    // Open is not set yet, so this checks the default: details start collapsed.
    EXPECT_FALSE(DetailsBlockViewArguments::of(details).isInitiallyExpanded);
    details.open = true;
    EXPECT_TRUE(DetailsBlockViewArguments::of(details).isInitiallyExpanded);
    EXPECT_EQ(DetailsBlockViewArguments::of(details).content, "body");

    block::Metric metric;
    metric.min = QStringLiteral("0");
    metric.max = QStringLiteral("10");
    EXPECT_EQ(MetricBlockViewArguments::of(metric).minimum, "0");
    EXPECT_EQ(MetricBlockViewArguments::of(metric).maximum, "10");

    block::ProductCard card;
    card.body = QStringLiteral("Everything");
    EXPECT_EQ(ProductCardBlockViewArguments::of(card).bodyText, "Everything");

    // Filter and sort are filled as well, and the request body must still be the body text alone,
    // with its quotes and braces untouched.
    block::Route route;
    route.body = QStringLiteral("{\"a\":1}");
    route.filter = QStringLiteral("x");
    route.sort = QStringLiteral("y");
    EXPECT_EQ(RouteBlockViewArguments::of(route).requestBody, "{\"a\":1}");

    // A video's playback flags are not given: with or without them the view's arguments are the same.
    block::Video plain;
    plain.src = QStringLiteral("clip.mp4");
    plain.caption = QStringLiteral("Clip");
    block::Video flagged = plain;
    flagged.autoplay = flagged.loops = flagged.muted = true;
    flagged.aspect = QStringLiteral("16:9");
    const auto a = VideoBlockViewArguments::of(plain);
    const auto b = VideoBlockViewArguments::of(flagged);
    // Tying the members compares them by value in one step. Poster and alt are unset on both
    // sides, so they also check that the flags and the aspect do not leak into them.
    EXPECT_EQ(std::tie(a.src, a.poster, a.caption, a.alt), std::tie(b.src, b.poster, b.caption, b.alt));

    block::Sidebar sidebar;
    // With nothing set on the block, the sidebar falls back to the card display mode.
    EXPECT_EQ(SidebarBlockViewArguments::of(sidebar).displayMode, VornSidebarDisplayMode::card);
    EXPECT_FALSE(DataTableBlockViewArguments::of(block::DataTable{}).onOpenAsSpreadsheet);

    block::Schedule schedule;
    schedule.title = QStringLiteral("Standup");
    schedule.body = QStringLiteral("dropped");
    EXPECT_EQ(ScheduleBlockViewArguments::of(schedule).title, "Standup");

    block::NavTree tree;
    // An action reaches the view as its raw text. Rebuilding it from verb and target would give
    // "invoke:target" here, not "invoke:rename doc". The two actions left unset must stay nullopt,
    // each independently of the one that is set.
    tree.onRename = action(QStringLiteral("invoke:rename doc"));
    const auto treeArguments = NavTreeBlockViewArguments::of(tree);
    EXPECT_EQ(treeArguments.onSelect, std::nullopt);
    EXPECT_EQ(treeArguments.onRename, "invoke:rename doc");
    EXPECT_EQ(treeArguments.onDelete, std::nullopt);

    block::ChatThread thread;
    thread.onReact = action(QStringLiteral("react"));
    EXPECT_EQ(ChatThreadBlockViewArguments::of(thread).onReact, "react");
    block::ChatInputSimple input;
    input.action = action(QStringLiteral("send"));
    EXPECT_EQ(ChatInputSimpleBlockViewArguments::of(input).action, "send");
    block::ChipInput chips;
    chips.onChange = action(QStringLiteral("update"));
    EXPECT_EQ(ChipInputBlockViewArguments::of(chips).onChange, "update");
    block::List list;
    list.onSelect = action(QStringLiteral("open_doc:1"));
    EXPECT_EQ(ListBlockViewArguments::of(list).onSelect, "open_doc:1");
    block::RecipientPicker picker;
    picker.onSubmit = action(QStringLiteral("submit"));
    EXPECT_EQ(RecipientPickerBlockViewArguments::of(picker).onSubmit, "submit");
    // An unset action is nullopt and not an empty string, so a view can tell "no action" from "an
    // action with no text".
    block::Qr qr;
    EXPECT_EQ(QrBlockViewArguments::of(qr).onResolve, std::nullopt);

    block::Markdown prose;
    // Leading spaces and trailing blank lines carry meaning in Markdown, so the content must
    // arrive without trimming.
    prose.content = QStringLiteral("  *as written*\n\n");
    EXPECT_EQ(MarkdownBlockViewArguments::of(prose).content, prose.content);
}

} // namespace
