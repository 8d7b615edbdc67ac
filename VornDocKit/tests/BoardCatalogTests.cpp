/*
 * Pins the board's catalogue entry: its texts, sample lanes, examples, state table, metrics and
 * knobs. Expected code snippets and table cells are compared first, then the entry's own view
 * functions build real widgets whose style and layout are inspected. Examples, states, props and
 * metrics are addressed by position, so reordering the entry means updating the indexes here.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "VornDocKit/Blocks/Board/VornBoardCatalog.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// Searches the frame's descendants, not the frame itself, and returns null when there is no board.
// Callers use the result at once, so a view without a board crashes the test instead of failing an
// expectation.
VornBoard* boardIn(QWidget* frame) { return frame->findChild<VornBoard*>(); }

TEST(BoardCatalog, EntrySamplesStatesAndKnobs)
{
    // Comes before everything else because Qt does not allow a widget to be created without an
    // application object.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::board();
    EXPECT_EQ(entry.block, QStringLiteral("board"));
    EXPECT_EQ(entry.component, QStringLiteral("VornBoard"));
    EXPECT_EQ(entry.adapter, QStringLiteral("BoardBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornBoardStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Board"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("kanban"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::board[source=\"/api/tasks/board\" preload=true]\ncolumns: To do | Doing | Done\n"
                                              "card-template: {{title}} — {{assignee}}\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBoard({.lanes = VornBoardStyle::skeletonLanes(VornBlockCatalog::boardUsageColumns()),
                                                    .source = VornBlockCatalog::boardSource(),
                                                    .cardTemplate = VornBlockCatalog::boardCardTemplate(), .preload = true,
                                                    .skeleton = true})));

    // The sample cards are the task board's: tile from the icon, priority and meta from the description.
    const QList<VornBoardLane> lanes = Catalog::boardLanes();
    // An assertion and not an expectation: the lines below index into the lanes, and a shorter
    // list would be read out of bounds.
    ASSERT_EQ(lanes.size(), 3);
    EXPECT_EQ(lanes[0].count, 2);
    EXPECT_EQ(lanes[2].count, 0);
    EXPECT_TRUE(lanes[2].cards.isEmpty());
    // The tag and the first word of the meta line are separate texts: the third card shows "FEAT"
    // on its tile but "Feature" in its meta.
    const struct {
        VornBoardCard card;
        QString tag;
        quint32 hex;
        QString priority, meta;
    } cards[] = {{lanes[0].cards[0], "BUG", 0xB91C1C, "High", "Bug · QZ"},
                 {lanes[0].cards[1], "TASK", 0x4B5563, "Low", "Task · XJ"},
                 {lanes[1].cards[0], "FEAT", 0x16A34A, "Urgent", "Feature · QZ"}};
    for (const auto& c : cards) {
        EXPECT_EQ(c.card.tag, c.tag);
        EXPECT_EQ(c.card.tagHex, c.hex) << c.tag.toStdString();
        EXPECT_EQ(c.card.priority, c.priority);
        EXPECT_EQ(c.card.meta, c.meta);
        EXPECT_EQ(c.card.href, std::nullopt);
    }

    ASSERT_EQ(entry.examples.size(), 5);
    // In the order of the entry's examples, since the loop pairs the two lists by index. The size
    // check above keeps that index in range.
    const QStringList codes{
        entry.codeUsage,
        HOST_CODE(VornBoard({.lanes = VornBoardStyle::skeletonLanes({}), .source = VornBlockCatalog::boardSource(), .skeleton = true})),
        HOST_CODE(VornBoard({.lanes = VornBlockCatalog::boardLanes()})),
        HOST_CODE(VornBoard({.lanes = VornBlockCatalog::boardLanes(), .stacked = true})),
        HOST_CODE(VornBoard({.lanes = VornBlockCatalog::boardLanes(), .onMove = [](const auto&) {}, .onSelect = [](const auto&) {}})),
    };
    for (qsizetype i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(entry.examples[i].code, codes[i]) << i;
        EXPECT_EQ(entry.examples[i].width, 560);
    }

    // The dash fills a cell whose value is absent, such as the source of a board given only lanes.
    const QString d = QStringLiteral("—");
    // The first eight of the ten cells, shared by the states that show the sample lanes side by
    // side. The last two, draggable and selectable, are appended per row. Three cards come from
    // lanes holding 2, 1 and 0.
    const QStringList band{"lanes", "false", "3", "3", "false", d, d, "false"};
    // Cells follow the column names passed to `expectStateTable`. Being empty is about lanes and
    // not cards: one lane with no cards reads "false", and only the state with zero lanes reads
    // "true".
    const QList<QPair<QString, QStringList>> states{
        {"skeleton — the declared columns",
         {"skeleton", "false", "3", "0", "false", "/api/tasks/board", "{{title}} — {{assignee}}", "true", "false", "false"}},
        {"skeleton — the three defaults", {"skeleton", "false", "3", "0", "false", "/api/tasks/board", d, "false", "false", "false"}},
        {"lanes — the band", band + QStringList{"false", "false"}},
        {"lanes, stacked", {"lanes", "true", "3", "3", "false", d, d, "false", "false", "false"}},
        {"an empty lane — the stage reads its own sentence", {"lanes", "false", "1", "0", "false", d, d, "false", "false", "false"}},
        {"no lanes at all", {"lanes", "false", "0", "0", "true", d, d, "false", "false", "false"}},
        {"move bound — the cards drag", band + QStringList{"true", "false"}},
        {"select bound — a card is interactive", band + QStringList{"false", "true"}},
    };
    expectStateTable(entry, {"mode", "isStacked", "laneCount", "cardCount", "isEmpty", "sourceLine", "template", "preload", "isDraggable",
                             "isSelectable"},
                     states);
    // Declared before the views that are handed this page, so they are destroyed first. A page
    // that went first would delete any child still attached to it, and the smart pointer would
    // then delete it again.
    QWidget page;
    // Index 4 is the empty lane state in the table above.
    std::unique_ptr<QWidget> empty(entry.states[4].view(&page));
    EXPECT_EQ(empty->height(), 340);
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("board.empty"))->text(), QStringLiteral("No tasks"));

    ASSERT_EQ(entry.props.size(), 8);
    EXPECT_EQ(entry.props[6].name, QStringLiteral("onMove"));
    const QStringList metrics = metricWords(entry);
    ASSERT_EQ(metrics.size(), 52);
    EXPECT_EQ(metrics.first(), QStringLiteral("padding=16 pt"));
    // A metric without a unit keeps the space that would precede it, so the trailing blank is part
    // of the expected text.
    EXPECT_EQ(metrics[7], QStringLiteral("wellsPerColumn=2 "));
    EXPECT_EQ(metrics[32], QStringLiteral("tileLabelSize=7.5 pt"));
    EXPECT_EQ(metrics[49], QStringLiteral("cardHoverBorderAlpha=0.5 alpha"));
    EXPECT_EQ(metrics.last(), QStringLiteral("stackedMaxWidth=767 pt"));

    // Knobs: any mode but exactly "lanes" is the skeleton, whatever the toggles say.
    const VornBlockKnobs& panel = *entry.knobs;
    ASSERT_EQ(panel.knobs.size(), 4);
    // Differs from the entry's usage snippet, which also sets preload: the knobs' skeleton leaves
    // preload out.
    const QString skeletonCode = HOST_CODE(VornBoard({.lanes = VornBoardStyle::skeletonLanes(VornBlockCatalog::boardUsageColumns()),
                                                      .source = VornBlockCatalog::boardSource(),
                                                      .cardTemplate = VornBlockCatalog::boardCardTemplate(), .skeleton = true}));
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), skeletonCode);
    // The capital letter is enough to miss the exact match on "lanes", and the move and select
    // toggles then have no effect on the code.
    EXPECT_EQ(panel.code(knobs({{"move", true}, {"select", true}}, {{"mode", "Lanes"}})), skeletonCode);
    EXPECT_EQ(Catalog::boardKnobProps({}), (Catalog::BoardKnobProps{true, false, false, false}));
    // In lanes mode the knob code writes out every toggle, even those that are off, whereas the
    // examples name only what they set.
    EXPECT_EQ(panel.code(knobs({}, {{"mode", "lanes"}})),
              HOST_CODE(VornBoard({.lanes = VornBlockCatalog::boardLanes(), .stacked = false, .onMove = nullptr, .onSelect = nullptr})));
    const VornBlockKnobValues moving = knobs({{"move", true}}, {{"mode", "lanes"}});
    EXPECT_EQ(panel.code(moving),
              HOST_CODE(VornBoard({.lanes = VornBlockCatalog::boardLanes(), .stacked = false, .onMove = [](const auto&) {},
                                   .onSelect = nullptr})));
    // The same knob values must drive the live widget as well as the printed code: the move toggle
    // alone makes cards draggable and leaves them unselectable.
    std::unique_ptr<QWidget> live(panel.view(moving, &page));
    EXPECT_TRUE(boardIn(live.get())->style().isDraggable);
    EXPECT_FALSE(boardIn(live.get())->style().isSelectable);
    std::unique_ptr<QWidget> skeleton(panel.view(knobs({{"stacked", true}}, {{"mode", "Lanes"}}), &page));
    EXPECT_EQ(boardIn(skeleton.get())->style().mode, VornBoardMode::skeleton);
    EXPECT_FALSE(boardIn(skeleton.get())->style().preload);

    // A card is as high as its title wraps at the lane's width: no line of a two-line title is cut.
    std::unique_ptr<QWidget> shown(entry.examples[2].view(nullptr));
    shown->resize(560, 340);
    shown->show();
    // Label sizes are final only once the pending layout events have run, so measuring before this
    // would read stale heights.
    Platform::ViewKit::Testing::settleEvents();
    const QList<QLabel*> titles = shown->findChildren<QLabel*>(QStringLiteral("board.card.title"));
    // Two cards in the first lane, one in the second and none in the third. Without this check the
    // loop below would pass on an empty list.
    ASSERT_EQ(titles.size(), 3);
    // `heightForWidth` gives the height the wrapped text needs at the label's actual width, so a
    // smaller height would mean a clipped line.
    for (QLabel* title : titles) EXPECT_GE(title->height(), title->heightForWidth(title->width())) << title->text().toStdString();

    grabGalleryPictures(entry, 560, false);
}

} // namespace
