/*
 * Builds the gallery page for the command palette: sample commands, examples, named states,
 * parameter and metric tables, and the knobs. A PaletteSample or a set of knob values is turned
 * into palette props, and both the live view and the printed call are derived from it, so the two
 * describe the same palette. The fixed tables are function-local statics handed out by reference,
 * filled on the first call and kept from then on. commandPalette() gathers them into one entry,
 * and asking for it builds the tables it needs.
 */
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using Presentation = VornCommandPaletteStyle::Presentation;

// Shared by the samples, the trigger knob and the entry's printed call, so the shortcut drawn and
// the shortcut printed stay the same.
const QString paletteTrigger = QStringLiteral("cmd+/");
// Source text for the printed call, not a value that is run. The compiler does not check it, so
// renaming corpusCommandItems() or its namespace means changing this string too.
const QString paletteItemsName = QStringLiteral("VornBlockCatalog::corpusCommandItems()");

// Does nothing with the command, but as a non-empty onSelect it makes a palette count as wired, so
// the wired look can be shown without a host.
void ignoreCommand(const VornCommandItem&) {}

// The call that builds a palette, naming only what differs from the defaults, in the parameters' order.
QString paletteCode(const std::optional<QString>& itemsConstant, const std::optional<QString>& trigger, const QString& query,
                    Presentation presentation, bool selectable)
{
    QList<CodeArgument> arguments;
    // Without a constant name the argument is left out and the printed call falls back on the
    // empty list that Props starts with.
    if (itemsConstant) arguments << CodeArgument{QStringLiteral("items"), *itemsConstant};
    if (trigger) arguments << CodeArgument{QStringLiteral("trigger"), codeString(*trigger)};
    if (!query.isEmpty()) arguments << CodeArgument{QStringLiteral("query"), codeString(query)};
    // The sheet is the default in Props, so only the inlined case is printed. A sample with items,
    // a trigger, no query, the inlined presentation and a callback therefore prints items,
    // trigger, presentation and onSelect, in that order.
    if (presentation == Presentation::inlined)
        arguments << CodeArgument{QStringLiteral("presentation"), codeCase(QStringLiteral("VornCommandPaletteStyle::Presentation"),
                                                                            QStringLiteral("inlined"))};
    if (selectable) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornCommandPalette"), arguments);
}

// One palette setup from which the props, the printed call, the view and the resolved style are
// all drawn. The example and state tables fill it by position, as in {true, paletteTrigger, {},
// Presentation::inlined, false}, so moving a field changes what those rows mean; the two flags at
// the ends would even swap without a compile error.
struct PaletteSample {
    bool sampleItems = true;
    std::optional<QString> trigger;
    QString query;
    Presentation presentation = Presentation::sheet;
    bool selectable = false;

    VornCommandPalette::Props props() const
    {
        VornCommandPalette::Props props;
        // With sampleItems off the list stays empty, which gives the samples that show a palette
        // with no commands.
        if (sampleItems) props.items = corpusCommandItems();
        props.trigger = trigger;
        props.query = query;
        props.presentation = presentation;
        if (selectable) props.onSelect = ignoreCommand;
        return props;
    }
    QString code() const
    {
        // The constant's name is passed under the same flag that fills the items in props(), so an
        // empty palette prints no items argument.
        return paletteCode(sampleItems ? std::optional(paletteItemsName) : std::nullopt, trigger, query, presentation, selectable);
    }
    VornBlockViewBuilder view() const
    {
        // The props are captured by value because the samples are temporaries in the tables below
        // and are gone by the time the gallery calls the builder. Each call makes a new widget
        // under the parent it is given.
        return [props = props()](QWidget* parent) -> QWidget* { return new VornCommandPalette(props, parent); };
    }
    VornCommandPaletteStyle style() const
    {
        const VornCommandPalette::Props p = props();
        // Resolves the style without making a widget. The selectable flag is passed as the last
        // argument, in step with props(), which sets onSelect under the same flag.
        return VornCommandPaletteStyle::resolve(p.items, p.trigger, p.query, p.presentation, selectable);
    }
};

VornBlockExample paletteExample(QString title, const PaletteSample& sample)
{
    return {std::move(title), commandPaletteExampleWidth, sample.code(), sample.view()};
}

// The listed values come from the resolved style and the view from the same sample, so a state's
// table and its picture cannot be edited apart.
VornBlockState commandPaletteState(QString name, const PaletteSample& sample)
{
    return {std::move(name), commandPaletteStateValues(sample.style()), sample.view()};
}

} // namespace

const QList<VornCommandItem>& corpusCommandItems()
{
    // The action descriptors are written out in their final drawn form. The third command has no
    // group on purpose, so one list shows both a headed group and a loose command.
    static const QList<VornCommandItem> items{
        {QStringLiteral("0"), QStringLiteral("New document"), QStringLiteral("Start a blank doc"), QStringLiteral("invoke · new_doc"),
         QStringLiteral("file-text"), QStringLiteral("Create")},
        {QStringLiteral("1"), QStringLiteral("New folder"), QStringLiteral("Group documents"), QStringLiteral("invoke · new_folder"),
         QStringLiteral("folder"), QStringLiteral("Create")},
        {QStringLiteral("2"), QStringLiteral("Open settings"), QStringLiteral("Workspace preferences"), QStringLiteral("invoke · /settings"),
         QStringLiteral("settings"), std::nullopt},
    };
    return items;
}

const QStringList& commandPalettePresentationPicks()
{
    // Made from allPresentations rather than typed out, so the knob offers whatever the style
    // lists. The chosen word goes back through presentationFrom in commandPaletteKnobProps.
    static const QStringList picks = [] {
        QStringList words;
        for (const Presentation presentation : VornCommandPaletteStyle::allPresentations)
            words << VornCommandPaletteStyle::rawValue(presentation);
        return words;
    }();
    return picks;
}

const QStringList& commandPaletteItemPicks()
{
    // Only "none" is tested when the knobs are read; "three" and any other word give the sample
    // commands.
    static const QStringList picks{QStringLiteral("three"), QStringLiteral("none")};
    return picks;
}

const QStringList& commandPaletteQueryPicks()
{
    // Here "none" stands for an empty query, not for a search for that word. "new" occurs in the
    // two Create commands and not in Open settings, and "zzz" occurs in none of them, so the picks
    // cover a full, a narrowed and an empty list.
    static const QStringList picks{QStringLiteral("none"), QStringLiteral("new"), QStringLiteral("zzz")};
    return picks;
}

const QList<VornBlockExample>& commandPaletteExamples()
{
    // The first and fourth rows differ only in the last flag, so they can be compared side by side
    // as unwired and wired.
    static const QList<VornBlockExample> examples{
        paletteExample(QStringLiteral("Grouped, drawn in place"), {true, paletteTrigger, {}, Presentation::inlined, false}),
        paletteExample(QStringLiteral("The chip alone — the Ctrl+K sheet arm"), {true, paletteTrigger, {}, Presentation::sheet, false}),
        paletteExample(QStringLiteral("Narrowed by a query"), {true, std::nullopt, QStringLiteral("new"), Presentation::inlined, false}),
        paletteExample(QStringLiteral("Wired — a host owns the command registry"), {true, paletteTrigger, {}, Presentation::inlined, true}),
        paletteExample(QStringLiteral("No commands authored"), {false, std::nullopt, {}, Presentation::inlined, false}),
    };
    return examples;
}

// Flattens a resolved style into name and value pairs for a state's table, in the order they are
// listed. Item and match counts are given separately, so a narrowed list shows how many commands
// it had as well as how many are left.
QList<VornBlockState::Value> commandPaletteStateValues(const VornCommandPaletteStyle& style)
{
    const QString none = QStringLiteral("—");
    std::optional<QString> firstAction;
    // Both lists are checked before first() is called, since first() on an empty list is invalid.
    // With no groups, or an empty first group, firstAction stays unset and textWord receives that.
    if (!style.groups.isEmpty() && !style.groups.first().items.isEmpty()) firstAction = style.groups.first().items.first().actionDescriptor;
    return {{QStringLiteral("presentation"), VornCommandPaletteStyle::rawValue(style.presentation)},
            {QStringLiteral("trigger"), textWord(style.trigger)},
            {QStringLiteral("items"), QString::number(style.itemCount)},
            {QStringLiteral("matches"), QString::number(style.matchCount)},
            {QStringLiteral("groups"), QString::number(style.groups.size())},
            {QStringLiteral("groupNames"), style.groupNames.isEmpty() ? none : style.groupNames.join(QStringLiteral(" · "))},
            {QStringLiteral("ungrouped"), QString::number(style.ungroupedCount)},
            {QStringLiteral("query"), style.query.isEmpty() ? none : style.query},
            {QStringLiteral("drawsList"), flagWord(style.drawsList)},
            {QStringLiteral("rowsAreInteractive"), flagWord(style.rowsAreInteractive)},
            {QStringLiteral("isWired"), flagWord(style.isWired)},
            {QStringLiteral("emptyDetail"), textWord(style.emptyDetail)},
            {QStringLiteral("action"), textWord(firstAction)}};
}

const QList<VornBlockState>& commandPaletteStates()
{
    static const QList<VornBlockState> states{
        commandPaletteState(QStringLiteral("sheet — the chip only"), {true, paletteTrigger, {}, Presentation::sheet, false}),
        commandPaletteState(QStringLiteral("inline — grouped"), {true, paletteTrigger, {}, Presentation::inlined, false}),
        commandPaletteState(QStringLiteral("inline — filtered"), {true, paletteTrigger, QStringLiteral("new"), Presentation::inlined, false}),
        commandPaletteState(QStringLiteral("inline — the query matches nothing"),
                            {true, std::nullopt, QStringLiteral("zzz"), Presentation::inlined, false}),
        commandPaletteState(QStringLiteral("inline — no items"), {false, std::nullopt, {}, Presentation::inlined, false}),
        commandPaletteState(QStringLiteral("no trigger — the chip drops its tag"), {true, std::nullopt, {}, Presentation::inlined, false}),
        commandPaletteState(QStringLiteral("inline — wired to a host"), {true, paletteTrigger, {}, Presentation::inlined, true}),
    };
    return states;
}

const QList<VornBlockProp>& commandPaletteProps()
{
    using P = VornBlockProp::Provenance;
    // The rows follow the order of the fields in VornCommandPalette::Props. Each one's provenance
    // tells where the value comes from: a body line's field, an attribute of the block, or wiring
    // in code.
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("QList<VornCommandItem>"), P::itemField(QStringLiteral("label")),
         QStringLiteral("one per `- \"Label\" …` body line; the item also carries `description=`, `action=` (drawn as its verb · target "
                        "descriptor), `icon=` and `group=`")},
        {QStringLiteral("trigger"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("trigger")),
         QStringLiteral("the shortcut the chip wears as a monospaced tag; a blank one drops the tag")},
        {QStringLiteral("query"), QStringLiteral("QString"), P::wiring(),
         QStringLiteral("the query the palette opens on — seeded into the search field, which is how a document page can show a "
                        "narrowed list")},
        {QStringLiteral("presentation"), QStringLiteral("VornCommandPaletteStyle::Presentation"), P::wiring(),
         QStringLiteral("`Presentation::sheet` is the app's Ctrl+K behaviour (the chip opens a searchable sheet); `Presentation::inlined` "
                        "draws the same rows under the chip, which is what a block page needs")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornCommandItem&)>"), P::wiring(),
         QStringLiteral("the wiring seam: the host that owns the command registry runs the command. The adapter's closure posts "
                        "`vornDocNavigate` for a `/route` action and is inert otherwise")},
    };
    return props;
}

const QList<VornBlockMetric>& commandPaletteMetrics()
{
    namespace M = VornCommandPaletteMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the metrics namespace, so a changed constant reaches this table by
    // itself; only the names are typed by hand and need to follow a rename.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("tagPaddingHorizontal"), M::tagPaddingHorizontal, pt},
        {QStringLiteral("tagPaddingVertical"), M::tagPaddingVertical, pt},
        {QStringLiteral("tagCornerRadius"), M::tagCornerRadius, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("iconSize"), M::iconSize, pt},
        {QStringLiteral("iconWidth"), M::iconWidth, pt},
        {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("listSpacing"), M::listSpacing, pt},
        {QStringLiteral("groupSpacing"), M::groupSpacing, pt},
        {QStringLiteral("groupHeadSpacing"), M::groupHeadSpacing, pt},
        {QStringLiteral("rowGap"), M::rowGap, pt},
        {QStringLiteral("rowPaddingHorizontal"), M::rowPaddingHorizontal, pt},
        {QStringLiteral("rowPaddingVertical"), M::rowPaddingVertical, pt},
        {QStringLiteral("rowCornerRadius"), M::rowCornerRadius, pt},
        {QStringLiteral("sheetMinWidth"), M::sheetMinWidth, pt},
        {QStringLiteral("sheetMinHeight"), M::sheetMinHeight, pt},
    };
    return metrics;
}

// Turns the knob values into palette inputs. Both the live view and the printed code go through
// here, so a knob is interpreted in one place.
CommandPaletteKnobProps commandPaletteKnobProps(const VornBlockKnobValues& values)
{
    CommandPaletteKnobProps props;
    if (values.pick(QStringLiteral("items")) != QStringLiteral("none")) {
        props.items = corpusCommandItems();
        // Set together with the items: the constant's name is what makes paletteCode print them.
        props.itemsConstant = paletteItemsName;
    }
    if (values.isOn(QStringLiteral("trigger"))) props.trigger = paletteTrigger;
    const QString query = values.pick(QStringLiteral("query"));
    if (query != QStringLiteral("none")) props.query = query;
    const QString presentation = values.pick(QStringLiteral("presentation"));
    // An empty pick is passed on as no value, leaving the choice of presentation to
    // presentationFrom instead of asking it to read an empty word.
    props.presentation = VornCommandPaletteStyle::presentationFrom(presentation.isEmpty() ? std::nullopt : std::optional(presentation));
    if (values.isOn(QStringLiteral("selectable"))) props.onSelect = ignoreCommand;
    return props;
}

QString commandPaletteKnobCode(const VornBlockKnobValues& values)
{
    const CommandPaletteKnobProps props = commandPaletteKnobProps(values);
    // The callback is reduced to whether there is one, since a callable cannot be printed. With
    // the trigger off and the query at "none", both arguments drop out of the call.
    return paletteCode(props.itemsConstant, props.trigger, props.query, props.presentation, bool(props.onSelect));
}

const VornBlockKnobs& commandPaletteKnobs()
{
    // The knob names must match the strings commandPaletteKnobProps looks up, and each default
    // pick should be a word from its own list.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("presentation"), commandPalettePresentationPicks(), QStringLiteral("inline")),
         VornBlockKnob::pick(QStringLiteral("items"), commandPaletteItemPicks(), QStringLiteral("three")),
         VornBlockKnob::toggle(QStringLiteral("trigger"), true),
         VornBlockKnob::pick(QStringLiteral("query"), commandPaletteQueryPicks(), QStringLiteral("none")),
         VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const CommandPaletteKnobProps p = commandPaletteKnobProps(values);
            // Fills Props by position, so the order here follows its fields. The items' constant
            // name is left behind, as it serves only the printed code.
            return new VornCommandPalette({p.items, p.trigger, p.query, p.presentation, p.onSelect}, parent);
        },
        commandPaletteKnobCode,
    };
    return knobs;
}

const VornBlockEntry& commandPalette()
{
    // Building the entry runs the functions that fill the other tables. None of those may call
    // commandPalette() in turn, because re-entering a static while it is being initialised is
    // undefined. The authored sample near the end is typed by hand and repeats the three commands
    // of corpusCommandItems(), so the two need changing together.
    static const VornBlockEntry entry{
        QStringLiteral("command-palette"),
        QStringLiteral("VornCommandPalette"),
        QStringLiteral("CommandPaletteBlockView"),
        QStringLiteral("VornCommandPaletteStyle"),
        QStringLiteral("Blocks/CommandPalette"),
        VornBlockTier::chrome,
        QStringLiteral("The command picker — the trigger chip with its shortcut tag, and the authored commands partitioned under their "
                       "group heads, each drawing the action it would run."),
        QStringLiteral("wand"),
        commandPaletteExamples(),
        commandPaletteStates(),
        commandPaletteProps(),
        commandPaletteMetrics(),
        paletteCode(paletteItemsName, paletteTrigger, {}, Presentation::inlined, false),
        QStringLiteral("::command-palette[trigger=\"cmd+/\"]\n"
                       "- \"New document\" description=\"Start a blank doc\" action=new_doc icon=file-text group=Create\n"
                       "- \"New folder\" description=\"Group documents\" action=new_folder icon=folder group=Create\n"
                       "- \"Open settings\" description=\"Workspace preferences\" action=/settings icon=settings\n"
                       "::"),
        commandPaletteKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
