/*
 * Builds the catalogue entry for the board: its examples, states, props, metrics, knobs and sample
 * code. A BoardSample is the common source, from which boardPropsOf() makes the props of a real
 * VornBoard and boardCode() the call printed beside it, so the drawing and its code agree. Knob
 * values take the same road, through boardKnobProps() and boardKnobSample(). The lists are built
 * on first use, kept for the rest of the run and gathered by board().
 */
#include "VornDocKit/Blocks/Board/VornBoardCatalog.h"

#include "VornDocKit/Blocks/Board/TaskBoardBlockViews.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Which lanes a sample draws: the skeleton over declared columns, over the defaults, or a lane list.
enum class BoardLanes : quint8 { usageColumns, defaultColumns, sample, empty, none };

// Several samples below fill these fields by position, so their order is part of the contract:
// {defaultColumns, true, false, false, false, true} sets source and skeleton. A flag inserted in
// the middle would shift the later ones without a compile error, since they are all bool.
struct BoardSample {
    BoardLanes lanes = BoardLanes::sample;
    bool source = false;
    bool cardTemplate = false;
    bool preload = false;
    bool stacked = false;
    bool skeleton = false;
    bool canMove = false;
    bool canSelect = false;
};

// Gives the lanes themselves, where lanesCode() gives the text that stands for them; a new
// BoardLanes value needs a case in both. The value none leaves the switch and returns an empty
// list, which is not the same as empty, a list with one lane that has no cards.
QList<VornBoardLane> lanesOf(BoardLanes lanes)
{
    switch (lanes) {
    case BoardLanes::usageColumns: return VornBoardStyle::skeletonLanes(boardUsageColumns());
    case BoardLanes::defaultColumns: return VornBoardStyle::skeletonLanes({});
    case BoardLanes::sample: return boardLanes();
    case BoardLanes::empty: return boardEmptyLanes();
    case BoardLanes::none: break;
    }
    return {};
}

// Must name the same source that lanesOf() calls for each value, or the printed code would build a
// different board from the one drawn beside it.
QString lanesCode(BoardLanes lanes)
{
    switch (lanes) {
    case BoardLanes::usageColumns: return QStringLiteral("VornBoardStyle::skeletonLanes(") + codeMember(QStringLiteral("boardUsageColumns")) + u')';
    case BoardLanes::defaultColumns: return QStringLiteral("VornBoardStyle::skeletonLanes({})");
    case BoardLanes::sample: return codeMember(QStringLiteral("boardLanes"));
    case BoardLanes::empty: return codeMember(QStringLiteral("boardEmptyLanes"));
    case BoardLanes::none: break;
    }
    return QStringLiteral("{}");
}

VornBoard::Props boardPropsOf(const BoardSample& sample)
{
    VornBoard::Props props{lanesOf(sample.lanes)};
    if (sample.source) props.source = boardSource();
    if (sample.cardTemplate) props.cardTemplate = boardCardTemplate();
    props.preload = sample.preload;
    props.stacked = sample.stacked;
    props.skeleton = sample.skeleton;
    // An empty body is enough, because the board only asks whether a callback is bound: the cards
    // become draggable, and a drop is reported to a function that does nothing, so the card stays
    // in its lane.
    if (sample.canMove) props.onMove = [](const VornBoardMove&) {};
    if (sample.canSelect) props.onSelect = [](const VornBoardCard&) {};
    return props;
}

// The view's call with the arguments that differ from its defaults, in its parameters' order.
QString boardCode(const BoardSample& sample)
{
    // The lanes are printed in every call and the rest only when set. For usageSample that gives
    // lanes, source, cardTemplate, preload and skeleton.
    QList<CodeArgument> arguments{{QStringLiteral("lanes"), lanesCode(sample.lanes)}};
    if (sample.source) arguments << CodeArgument{QStringLiteral("source"), codeMember(QStringLiteral("boardSource"))};
    if (sample.cardTemplate) arguments << CodeArgument{QStringLiteral("cardTemplate"), codeMember(QStringLiteral("boardCardTemplate"))};
    if (sample.preload) arguments << CodeArgument{QStringLiteral("preload"), codeFlag(true)};
    if (sample.stacked) arguments << CodeArgument{QStringLiteral("stacked"), codeFlag(true)};
    if (sample.skeleton) arguments << CodeArgument{QStringLiteral("skeleton"), codeFlag(true)};
    if (sample.canMove) arguments << CodeArgument{QStringLiteral("onMove"), codeIgnoringCallback()};
    if (sample.canSelect) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornBoard"), arguments);
}

VornBlockViewBuilder boardView(const BoardSample& sample)
{
    // The sample is captured by value because the builder is stored and run later, when the sample
    // it was made from may be gone. Each run makes a new board, so two views never share a widget.
    return [sample](QWidget* parent) -> QWidget* { return boardFramed(new VornBoard(boardPropsOf(sample)), parent); };
}

VornBlockExample boardExample(QString title, const BoardSample& sample)
{
    return {std::move(title), boardExampleWidth, boardCode(sample), boardView(sample)};
}

VornBlockState boardState(QString name, const BoardSample& sample)
{
    // The values come from resolving the style, without making a widget. resolve() takes stacked,
    // skeleton and preload in that order, while VornBoard::Props declares preload first; mixed up,
    // these bools would still compile. canMove and canSelect can stand in for the callbacks
    // because boardPropsOf() binds each exactly when its flag is set.
    const VornBoard::Props props = boardPropsOf(sample);
    return {std::move(name),
            boardStateValues(VornBoardStyle::resolve(props.lanes, props.source, props.cardTemplate, props.stacked, props.skeleton,
                                                     props.preload, sample.canMove, sample.canSelect)),
            boardView(sample)};
}

// The fullest skeleton: source, card template and preload are all on. It serves as the first
// example, the first state and the usage code in board(), so a change here shows in all three.
const BoardSample usageSample{BoardLanes::usageColumns, true, true, true, false, true};

// In skeleton mode the stacked, move and select knobs are dropped, so turning them changes neither
// the drawing nor the code. In lanes mode, stacked and move switched on give the sample lanes,
// stacked and with a move bound, with no source or template.
BoardSample boardKnobSample(const BoardKnobProps& props)
{
    if (props.skeleton) return {BoardLanes::usageColumns, true, true, false, false, true};
    return {BoardLanes::sample, false, false, false, props.stacked, false, props.canMove, props.canSelect};
}

} // namespace

// The static list lives until the program ends, so returning a reference is fine. The same three
// names are written out again in the markup text in board().
const QStringList& boardUsageColumns()
{
    static const QStringList columns{QStringLiteral("To do"), QStringLiteral("Doing"), QStringLiteral("Done")};
    return columns;
}

QString boardSource() { return QStringLiteral("/api/tasks/board"); }

QString boardCardTemplate() { return QStringLiteral("{{title}} — {{assignee}}"); }

// These words are also compared as text: boardKnobProps() tests for "lanes", and the mode knob
// starts on "skeleton". Renaming one here means changing it there too.
const QStringList& boardModes()
{
    static const QStringList modes{QStringLiteral("skeleton"), QStringLiteral("lanes")};
    return modes;
}

// The icon name decides the tag and its colour, and the description is split into priority and
// meta text. The split yields priority first, but the card takes meta before priority, so the two
// change places in the return.
VornBoardCard boardCard(const QString& id, const QString& icon, const QString& title, const QString& description)
{
    const auto [tag, hex] = VornDocTaskBoardCard::tile(icon);
    const auto [priority, meta] = VornDocTaskBoardCard::meta(description);
    return {id, tag, hex, title, meta, priority, icon, std::nullopt};
}

// Each lane is an id, a title, a count and its cards. A card's id is its lane's id and its place
// in it, so "0.1" is the second card of the first lane. The counts are written by hand and must be
// kept equal to the number of cards. The last lane is left empty to show a 0 in the head over the
// empty lane's sentence.
QList<VornBoardLane> boardLanes()
{
    return {
        {QStringLiteral("0"), QStringLiteral("TO DO"), 2,
         {boardCard(QStringLiteral("0.0"), QStringLiteral("bug"), QStringLiteral("DMARC report bounces on the weekly digest"),
                    QStringLiteral("High · Bug · QZ")),
          boardCard(QStringLiteral("0.1"), QStringLiteral("task"), QStringLiteral("Rewrite the first-run copy"),
                    QStringLiteral("Low · Task · XJ"))}},
        {QStringLiteral("1"), QStringLiteral("IN PROGRESS"), 1,
         {boardCard(QStringLiteral("1.0"), QStringLiteral("feature"), QStringLiteral("The band takes its lanes already built"),
                    QStringLiteral("Urgent · Feature · QZ"))}},
        {QStringLiteral("2"), QStringLiteral("DONE"), 0, {}},
    };
}

// One lane with no cards, which still draws its head and the empty sentence. The "no lanes at all"
// state covers the other case, a list without lanes.
QList<VornBoardLane> boardEmptyLanes() { return {{QStringLiteral("0"), QStringLiteral("RESEARCH"), 0, {}}}; }

QWidget* boardFramed(QWidget* view, QWidget* parent) { return topFramed(view, boardExampleHeight, parent); }

const QList<VornBlockExample>& boardExamples()
{
    // An empty initialiser is the default BoardSample: the live band over boardLanes() with
    // nothing bound. The last two examples name just the fields that differ from it.
    static const QList<VornBlockExample> examples{
        boardExample(QStringLiteral("The binding skeleton — the columns the author declared"), usageSample),
        boardExample(QStringLiteral("The skeleton's three defaults — no columns declared"),
                     {BoardLanes::defaultColumns, true, false, false, false, true}),
        boardExample(QStringLiteral("The band — three lanes, three cards"), {}),
        boardExample(QStringLiteral("The band, stacked at the small breakpoint"), {.stacked = true}),
        boardExample(QStringLiteral("The band with a move bound — the cards drag"), {.canMove = true, .canSelect = true}),
    };
    return examples;
}

// Reports what the style decided and not what was passed in, so a bound move appears as
// isDraggable and the lanes as two totals. Flags, numbers and optional texts all become strings
// for the state table.
QList<VornBlockState::Value> boardStateValues(const VornBoardStyle& style)
{
    return {{QStringLiteral("mode"), VornBoardModes::rawValue(style.mode)},
            {QStringLiteral("isStacked"), flagWord(style.isStacked)},
            {QStringLiteral("laneCount"), QString::number(style.laneCount)},
            {QStringLiteral("cardCount"), QString::number(style.cardCount)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("sourceLine"), textWord(style.sourceLine)},
            {QStringLiteral("template"), textWord(style.templateText)},
            {QStringLiteral("preload"), flagWord(style.preload)},
            {QStringLiteral("isDraggable"), flagWord(style.isDraggable)},
            {QStringLiteral("isSelectable"), flagWord(style.isSelectable)}};
}

const QList<VornBlockState>& boardStates()
{
    // Each state after the plain band differs from it in a single field, so comparing its values
    // with the band's shows what that field alone changes.
    static const QList<VornBlockState> states{
        boardState(QStringLiteral("skeleton — the declared columns"), usageSample),
        boardState(QStringLiteral("skeleton — the three defaults"), {BoardLanes::defaultColumns, true, false, false, false, true}),
        boardState(QStringLiteral("lanes — the band"), {}),
        boardState(QStringLiteral("lanes, stacked"), {.stacked = true}),
        boardState(QStringLiteral("an empty lane — the stage reads its own sentence"), {.lanes = BoardLanes::empty}),
        boardState(QStringLiteral("no lanes at all"), {.lanes = BoardLanes::none}),
        boardState(QStringLiteral("move bound — the cards drag"), {.canMove = true}),
        boardState(QStringLiteral("select bound — a card is interactive"), {.canSelect = true}),
    };
    return states;
}

const QList<VornBlockProp>& boardProps()
{
    using Provenance = VornBlockProp::Provenance;
    // One row for each field of VornBoard::Props, in the same order: name, type as text, where the
    // value comes from, and what it does. The compiler does not check the names and types against
    // the struct, so they have to be updated by hand. Of the sources, body stands for a line under
    // the block such as "columns:", attribute for a setting in its brackets such as preload, and
    // wiring for what the host supplies.
    static const QList<VornBlockProp> props{
        {QStringLiteral("lanes"), QStringLiteral("QList<VornBoardLane>"), Provenance::body(QStringLiteral("columns:")),
         QStringLiteral("the lanes ALREADY BUILT — head, count and cards. The author declares the heads as a `columns: To do | Doing | "
                        "Done` body line and the cards are the host's rows, partitioned by the adapter (`VornDocTaskBoardPartition`, "
                        "which reads parsed blocks and so may not live in a component — D-S67-3). A `::board` in a document has no "
                        "host, so its lanes are the declared columns over empty wells")},
        {QStringLiteral("source"), QStringLiteral("QString"), Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the binding the host resolves the cards from, shown monospaced at the skeleton's head. The parser validates "
                        "it as a relative path (`/api/tasks/board`) and hands back an EMPTY string for anything else — an absolute "
                        "URL, a scheme, a traversal")},
        {QStringLiteral("cardTemplate"), QStringLiteral("std::optional<QString>"), Provenance::body(QStringLiteral("card-template:")),
         QStringLiteral("the card shape the author wrote under the block as a `card-template:` line. It crossed the FFI from the "
                        "first `::board` and reached no drawing before session 7; the skeleton now shows it monospaced, the "
                        "`::list` row template's rule")},
        {QStringLiteral("preload"), QStringLiteral("bool"), Provenance::attribute(QStringLiteral("preload")),
         QStringLiteral("the host fetches before first paint. It changes nothing a document draws, and the state row says so rather "
                        "than letting the flag look drawn")},
        {QStringLiteral("stacked"), QStringLiteral("bool"), Provenance::wiring(),
         QStringLiteral("whether the lanes stack down the page instead of scrolling across it — the mockup's 767pt breakpoint, "
                        "resolved from the column's width BEFORE the component (`VornBoardStyle::stacksLanes`). No attribute carries "
                        "it: it is a layout fact of the window, not of the document")},
        {QStringLiteral("skeleton"), QStringLiteral("bool"), Provenance::wiring(),
         QStringLiteral("which of the two drawings this is — the binding preview a document renderer shows, or the live band a host "
                        "has filled. One flag rather than an inference from empty lanes, because an empty LANE already means a stage "
                        "with nothing in it")},
        {QStringLiteral("onMove"), QStringLiteral("std::function<void(const VornBoardMove&)>"), Provenance::wiring(),
         QStringLiteral("bound by a host that owns the write: a card dropped on another lane hands the move here. Unbound, the cards "
                        "are not draggable and no lane takes a drop — the affordance follows the binding, never the other way round")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornBoardCard&)>"), Provenance::wiring(),
         QStringLiteral("bound by a host that opens a card. Unbound, a card is inert: no button role, no hint, no pointer hand. `href` "
                        "is carried on the card and never opened here; a card selects, it does not navigate")},
    };
    return props;
}

const QList<VornBlockMetric>& boardMetrics()
{
    namespace M = VornBoardMetrics;
    const QString pt = QStringLiteral("pt");
    const QString none;
    const QString alpha = QStringLiteral("alpha");
    // Each row repeats a constant's name as text beside its value, so renaming a constant means
    // editing both. Plain numbers carry no unit: wellsPerColumn is a count, and the tracking
    // values are fractions that trackedFont() multiplies by a font size.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("columnWidth"), M::columnWidth, pt},
        {QStringLiteral("columnPadding"), M::columnPadding, pt},
        {QStringLiteral("wellHeight"), M::wellHeight, pt},
        {QStringLiteral("wellSpacing"), M::wellSpacing, pt},
        {QStringLiteral("wellsPerColumn"), double(M::wellsPerColumn), none},
        {QStringLiteral("dashLength"), M::dashLength, pt},
        {QStringLiteral("dashGap"), M::dashGap, pt},
        {QStringLiteral("dashWidth"), M::dashWidth, pt},
        {QStringLiteral("wellFallbackRadius"), M::wellFallbackRadius, pt},
        {QStringLiteral("columnFallbackRadius"), M::columnFallbackRadius, pt},
        {QStringLiteral("scrollportPaddingHorizontal"), M::scrollportPaddingHorizontal, pt},
        {QStringLiteral("scrollportPaddingBottom"), M::scrollportPaddingBottom, pt},
        {QStringLiteral("scrollportMinHeight"), M::scrollportMinHeight, pt},
        {QStringLiteral("laneMinWidth"), M::laneMinWidth, pt},
        {QStringLiteral("lanePaddingHorizontal"), M::lanePaddingHorizontal, pt},
        {QStringLiteral("laneHeadGap"), M::laneHeadGap, pt},
        {QStringLiteral("headSize"), M::headSize, pt},
        {QStringLiteral("headTracking"), M::headTracking, none},
        {QStringLiteral("headPaddingTop"), M::headPaddingTop, pt},
        {QStringLiteral("headPaddingHorizontal"), M::headPaddingHorizontal, pt},
        {QStringLiteral("headPaddingBottom"), M::headPaddingBottom, pt},
        {QStringLiteral("cardsGap"), M::cardsGap, pt},
        {QStringLiteral("cardsRadius"), M::cardsRadius, pt},
        {QStringLiteral("cardsMinHeight"), M::cardsMinHeight, pt},
        {QStringLiteral("cardRadius"), M::cardRadius, pt},
        {QStringLiteral("cardPadding"), M::cardPadding, pt},
        {QStringLiteral("cardBorderWidth"), M::cardBorderWidth, pt},
        {QStringLiteral("tileSize"), M::tileSize, pt},
        {QStringLiteral("tileRadius"), M::tileRadius, pt},
        {QStringLiteral("tileLabelSize"), M::tileLabelSize, pt},
        {QStringLiteral("tileLabelTracking"), M::tileLabelTracking, none},
        {QStringLiteral("tileMarginBottom"), M::tileMarginBottom, pt},
        {QStringLiteral("titleSize"), M::titleSize, pt},
        {QStringLiteral("titleLineHeight"), M::titleLineHeight, none},
        {QStringLiteral("titleMarginBottom"), M::titleMarginBottom, pt},
        {QStringLiteral("titleDefaultLineHeight"), M::titleDefaultLineHeight, none},
        {QStringLiteral("metaSize"), M::metaSize, pt},
        {QStringLiteral("metaGap"), M::metaGap, pt},
        {QStringLiteral("emptySize"), M::emptySize, pt},
        {QStringLiteral("emptyPaddingVertical"), M::emptyPaddingVertical, pt},
        {QStringLiteral("emptyPaddingHorizontal"), M::emptyPaddingHorizontal, pt},
        {QStringLiteral("dropOutlineWidth"), M::dropOutlineWidth, pt},
        {QStringLiteral("dropOutlineDash"), M::dropOutlineDash, pt},
        {QStringLiteral("priorityPillLabelSize"), M::priorityPillLabelSize, pt},
        {QStringLiteral("priorityPillPaddingVertical"), M::priorityPillPaddingVertical, pt},
        {QStringLiteral("priorityPillPaddingHorizontal"), M::priorityPillPaddingHorizontal, pt},
        {QStringLiteral("cardHoverBorderAlpha"), M::cardHoverBorderAlpha, alpha},
        {QStringLiteral("accentSoftAlpha"), M::accentSoftAlpha, alpha},
        {QStringLiteral("stackedMaxWidth"), M::stackedMaxWidth, pt},
    };
    return metrics;
}

BoardKnobProps boardKnobProps(const VornBlockKnobValues& values)
{
    // Filled by position: skeleton, stacked, canMove, canSelect. The test is for "not lanes", so
    // any other mode value falls back to the skeleton, the knob's own starting choice.
    return {values.pick(QStringLiteral("mode")) != u"lanes", values.isOn(QStringLiteral("stacked")), values.isOn(QStringLiteral("move")),
            values.isOn(QStringLiteral("select"))};
}

QString boardKnobCode(const VornBlockKnobValues& values)
{
    const BoardKnobProps props = boardKnobProps(values);
    // The skeleton goes through boardCode() and so lists only what is set. The live call is
    // written out separately: with just stacked turned on it still shows onMove and onSelect, both
    // as nullptr, where boardCode() would leave them out.
    if (props.skeleton) return boardCode(boardKnobSample(props));
    // The live band prints every one of its four knobs, bound or not.
    return codeCall(QStringLiteral("VornBoard"),
                    {{QStringLiteral("lanes"), lanesCode(BoardLanes::sample)},
                     {QStringLiteral("stacked"), codeFlag(props.stacked)},
                     {QStringLiteral("onMove"), props.canMove ? codeIgnoringCallback() : QStringLiteral("nullptr")},
                     {QStringLiteral("onSelect"), props.canSelect ? codeIgnoringCallback() : QStringLiteral("nullptr")}});
}

const VornBlockKnobs& boardKnobs()
{
    // The knob names "mode", "stacked", "move" and "select" are the keys boardKnobProps() looks
    // up, so both places must use the same words. The view function turns the current values into
    // a sample, makes a builder from it and runs that at once with the given parent.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("mode"), boardModes(), QStringLiteral("skeleton")),
         VornBlockKnob::toggle(QStringLiteral("stacked"), false), VornBlockKnob::toggle(QStringLiteral("move"), false),
         VornBlockKnob::toggle(QStringLiteral("select"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return boardView(boardKnobSample(boardKnobProps(values)))(parent); },
        boardKnobCode,
    };
    return knobs;
}

const VornBlockEntry& board()
{
    // The usage code and the markup show the same board, but only the code is generated from
    // usageSample. The markup is a literal, so a change to the source path, the column names, the
    // card template or the preload flag has to be repeated in it by hand.
    static const VornBlockEntry entry{
        QStringLiteral("board"),
        QStringLiteral("VornBoard"),
        QStringLiteral("BoardBlockView"),
        QStringLiteral("VornBoardStyle"),
        QStringLiteral("Blocks/Board"),
        VornBlockTier::chrome,
        QStringLiteral("The board — the kanban band: a strip of lanes with their heads, card wells and cards, or the binding skeleton a "
                       "document shows for the columns an author declared."),
        QStringLiteral("kanban"),
        boardExamples(),
        boardStates(),
        boardProps(),
        boardMetrics(),
        boardCode(usageSample),
        QStringLiteral("::board[source=\"/api/tasks/board\" preload=true]\ncolumns: To do | Doing | Done\n"
                       "card-template: {{title}} — {{assignee}}\n::"),
        boardKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
