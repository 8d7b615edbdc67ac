/*
 * Describes the list preview to the block catalog: examples, named states, prop and metric tables
 * and interactive knobs, gathered into one entry by list(). Examples, states and knobs all start
 * from a VornList::Props value, from which the live view and the printed code or resolved values
 * are derived, so these agree with each other. The public lists are function-local statics, built
 * on the first call and returned by reference for the rest of the process. The view builders hold
 * their own copy of the props and create a new widget on each call.
 */
#include "VornDocKit/Blocks/List/VornListCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the filtered example and the knob view, so both print and draw the same template. It
// is a namespace-scope object, so the functions that use it must not be called from another file's
// static initialiser, which could run before it is set up.
const QString listTemplate = QStringLiteral("{{title}} — {{status}}");

// The view's call with the arguments that differ from its defaults, in the parameters' order.
QString listCode(const VornList::Props& props)
{
    // The source is printed even when empty, because it is the one argument without a default to
    // fall back on.
    QList<CodeArgument> arguments{{QStringLiteral("source"), codeString(props.source)}};
    // Optionals are tested for presence, not content: a display that holds an empty string would
    // still be printed. Filters and template have no absent state, so emptiness decides for them.
    if (props.display) arguments << CodeArgument{QStringLiteral("display"), codeString(*props.display)};
    if (!props.filters.isEmpty()) arguments << CodeArgument{QStringLiteral("filters"), codeStrings(props.filters)};
    if (props.sortField) arguments << CodeArgument{QStringLiteral("sortField"), codeString(*props.sortField)};
    // The line is reached only when the flag is set, so the printed value can be the constant
    // true; false is the default and is left out.
    if (props.sortDescending) arguments << CodeArgument{QStringLiteral("sortDescending"), codeFlag(true)};
    if (props.preload) arguments << CodeArgument{QStringLiteral("preload"), codeFlag(true)};
    if (props.stream) arguments << CodeArgument{QStringLiteral("stream"), codeString(*props.stream)};
    if (props.onSelect) arguments << CodeArgument{QStringLiteral("onSelect"), codeString(*props.onSelect)};
    if (!props.itemTemplate.isEmpty()) arguments << CodeArgument{QStringLiteral("itemTemplate"), codeString(props.itemTemplate)};
    return codeCall(QStringLiteral("VornList"), arguments);
}

// Captures the props by value, since the builder outlives the call that made it. The widget it
// returns belongs to the parent passed in.
VornBlockViewBuilder listView(VornList::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornList(props, parent); };
}

// Also supplies the code sample in list(), so an edit here changes the first example, the first
// state and the entry's own snippet together.
VornList::Props filteredAndSorted()
{
    VornList::Props props{QStringLiteral("tasks"), QStringLiteral("card")};
    props.filters = {QStringLiteral("status"), QStringLiteral("assignee")};
    props.sortField = QStringLiteral("updated_at");
    props.sortDescending = true;
    props.itemTemplate = listTemplate;
    return props;
}

// Prints three arguments: source, display and preload. The preload flag shows only in the code and
// in the state values, not in the drawing.
VornList::Props preloadedTable()
{
    VornList::Props props{QStringLiteral("docs"), QStringLiteral("table")};
    props.preload = true;
    return props;
}

VornList::Props streamingCompact()
{
    VornList::Props props{QStringLiteral("messages"), QStringLiteral("compact")};
    props.stream = QStringLiteral("message.created");
    return props;
}

// Code and view are taken from the same props, so the snippet beside an example always describes
// the widget shown.
VornBlockExample listExample(QString title, const VornList::Props& props)
{
    return {std::move(title), listExampleWidth, listCode(props), listView(props)};
}

VornBlockState listState(QString name, const VornList::Props& props)
{
    // Resolves the props just as VornList::style() does, so the listed values are what the view
    // works with and not the raw input. Both calls pass the fields in the same order and have to
    // be changed together.
    const VornListStyle style = VornListStyle::resolve(props.source, props.display, props.filters, props.sortField,
                                                       props.sortDescending, props.preload, props.stream, props.onSelect,
                                                       props.itemTemplate);
    return {std::move(name), listStateValues(style), listView(props)};
}

// Maps the knobs onto full props. Source and template are fixed, while preload and onSelect keep
// their defaults because no knob drives them. The descending flag is passed on even without a sort
// field; listKnobCode deals with that case for the printed code.
VornList::Props listKnobView(const ListKnobProps& knobs)
{
    VornList::Props props{QStringLiteral("tasks"), knobs.display};
    props.filters = knobs.filters;
    props.sortField = knobs.sortField;
    props.sortDescending = knobs.sortDescending;
    props.stream = knobs.stream;
    props.itemTemplate = listTemplate;
    return props;
}

} // namespace

const QList<VornBlockExample>& listExamples()
{
    static const QList<VornBlockExample> examples{
        listExample(QStringLiteral("card (the parser's default)"), filteredAndSorted()),
        listExample(QStringLiteral("table"), preloadedTable()),
        listExample(QStringLiteral("compact, live on a stream"), streamingCompact()),
    };
    return examples;
}

// Takes the resolved style, so the display row names the mode actually drawn and not the word the
// author wrote. Two filters read as "status · assignee", and an empty list as a dash.
QList<VornBlockState::Value> listStateValues(const VornListStyle& style)
{
    return {{QStringLiteral("display"), VornListDisplays::rawValue(style.display)},
            {QStringLiteral("filters"), style.filters.isEmpty() ? QStringLiteral("—") : style.filters.join(QStringLiteral(" · "))},
            {QStringLiteral("sort"), textWord(style.sortSentence)},
            {QStringLiteral("stream"), textWord(style.streamSentence)},
            {QStringLiteral("template"), textWord(style.templateLine)},
            {QStringLiteral("preload"), flagWord(style.preload)},
            {QStringLiteral("on-select"), textWord(style.onSelect)}};
}

const QList<VornBlockState>& listStates()
{
    // A lambda called on the spot, so that the props can be filled in field by field while the
    // finished list stays const and is built only once.
    static const QList<VornBlockState> states = [] {
        // The braces set source and display, the first two fields; the remaining ones keep their
        // defaults. A new field placed ahead of these would shift the values.
        VornList::Props unknown{QStringLiteral("rows"), QStringLiteral("gallery")};
        // An absent display, unlike the unrecognised word above, together with an empty source.
        VornList::Props sourceless{QString(), std::nullopt};
        VornList::Props selecting{QStringLiteral("messages"), QStringLiteral("card")};
        selecting.onSelect = QStringLiteral("openThread");
        // Only the field is set; sortDescending stays false, which is what makes this the
        // ascending case.
        VornList::Props ascending{QStringLiteral("tasks"), std::nullopt};
        ascending.sortField = QStringLiteral("name");
        return QList<VornBlockState>{
            listState(QStringLiteral("card, filtered and sorted"), filteredAndSorted()),
            listState(QStringLiteral("table, preloaded"), preloadedTable()),
            listState(QStringLiteral("compact, streaming"), streamingCompact()),
            listState(QStringLiteral("an unknown mode is the card"), unknown),
            listState(QStringLiteral("no source — the head shows the mode alone"), sourceless),
            listState(QStringLiteral("card, on-select=openThread"), selecting),
            listState(QStringLiteral("card, ascending"), ascending),
        };
    }();
    return states;
}

const QList<VornBlockProp>& listProps()
{
    using Provenance = VornBlockProp::Provenance;
    // The rows follow the order of the fields in VornList::Props and are written by hand. A new
    // field needs a row here as well as an argument in listCode and in both calls to
    // VornListStyle::resolve.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the registry binding; the parser drops a source that is not a dotted registry name, so an empty "
                        "string here means the author wrote one the spec rejects")},
        {QStringLiteral("display"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("display")),
         QStringLiteral("the closed set card · table · compact; anything else degrades to card, which is the parser's own "
                        "default — the kit never disagrees with it")},
        {QStringLiteral("filters"), QStringLiteral("QStringList"), Provenance::body(QStringLiteral("filter: <field>")),
         QStringLiteral("one chip per `filter:` line, in document order; blanks are dropped")},
        {QStringLiteral("sortField"), QStringLiteral("std::optional<QString>"), Provenance::body(QStringLiteral("sort: <field> [desc]")),
         QStringLiteral("the `sort:` line's first word; without the line there is no sort footnote")},
        {QStringLiteral("sortDescending"), QStringLiteral("bool"), Provenance::body(QStringLiteral("sort: <field> desc")),
         QStringLiteral("the `sort:` line's second word, read without regard to case; it turns the footnote's arrow "
                        "downward and adds \", descending\"")},
        {QStringLiteral("preload"), QStringLiteral("bool"), Provenance::attribute(QStringLiteral("preload")),
         QStringLiteral("the host fetches before first paint. It changes NOTHING a document draws — the state row says so "
                        "rather than letting the flag look drawn")},
        {QStringLiteral("stream"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("stream")),
         QStringLiteral("the host's live-stream seam; the footnote is all a document shows of it")},
        {QStringLiteral("onSelect"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("on-select")),
         QStringLiteral("the row action, carried and never fired: the skeleton rows are a preview, not data")},
        {QStringLiteral("itemTemplate"), QStringLiteral("QString"), Provenance::body(QStringLiteral("the remaining lines")),
         QStringLiteral("the row template: every body line that is neither `filter:` nor `sort:`; the template footnote "
                        "shows it monospaced, its lines joined with \" / \"")},
    };
    return props;
}

const QList<VornBlockMetric>& listMetrics()
{
    namespace M = VornListMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The numbers are read from the constants themselves, so a changed metric shows up here
    // without an edit. The names are typed out, so a renamed constant needs its string changed
    // too.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("rowPaddingHorizontal"), M::rowPaddingHorizontal, pt},
        {QStringLiteral("rowPaddingVertical"), M::rowPaddingVertical, pt},
        {QStringLiteral("skeletonBoldHeight"), M::skeletonBoldHeight, pt},
        {QStringLiteral("skeletonHeight"), M::skeletonHeight, pt},
        {QStringLiteral("skeletonTitleWidth"), M::skeletonTitleWidth, pt},
        {QStringLiteral("skeletonCornerRadius"), M::skeletonCornerRadius, pt},
        {QStringLiteral("skeletonFrameCornerRadius"), M::skeletonFrameCornerRadius, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("compactRowSpacing"), M::compactRowSpacing, pt},
        {QStringLiteral("cardPadding"), M::cardPadding, pt},
        {QStringLiteral("cardSpacing"), M::cardSpacing, pt},
        {QStringLiteral("chipFillAlpha"), M::chipFillAlpha, alpha},
        {QStringLiteral("skeletonDividerAlpha"), M::skeletonDividerAlpha, alpha},
        {QStringLiteral("skeletonLineAlpha"), M::skeletonLineAlpha, alpha},
        {QStringLiteral("cardBodyAlpha"), M::cardBodyAlpha, alpha},
    };
    return metrics;
}

// Turns knob positions into sample values: a toggle that is on supplies fixed text, one that is
// off leaves the field at its default. The knob names are matched as strings and must be spelled
// as in listKnobs().
ListKnobProps listKnobProps(const VornBlockKnobValues& values)
{
    ListKnobProps props;
    props.display = values.pick(QStringLiteral("display"));
    if (values.isOn(QStringLiteral("filters"))) props.filters = {QStringLiteral("status"), QStringLiteral("assignee")};
    if (values.isOn(QStringLiteral("sort"))) props.sortField = QStringLiteral("updated_at");
    // Read independently of the sort toggle, so with sort off and desc on the result has the flag
    // set but no field.
    props.sortDescending = values.isOn(QStringLiteral("desc"));
    if (values.isOn(QStringLiteral("stream"))) props.stream = QStringLiteral("task.updated");
    return props;
}

QString listKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same two functions as the live knob view. With the knobs at their defaults
    // this gives the props of filteredAndSorted(), so the first snippet printed equals the entry's
    // own code sample.
    VornList::Props props = listKnobView(listKnobProps(values));
    // The descending flag is printed only with the field it orders by.
    props.sortDescending = props.sortDescending && props.sortField;
    return listCode(props);
}

const VornBlockKnobs& listKnobs()
{
    // The second argument of each toggle is its starting position: all are on except stream. The
    // pick starts at card, which has to be one of the options listed before it.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("display"), {QStringLiteral("card"), QStringLiteral("table"), QStringLiteral("compact")},
                             QStringLiteral("card")),
         VornBlockKnob::toggle(QStringLiteral("filters"), true), VornBlockKnob::toggle(QStringLiteral("sort"), true),
         VornBlockKnob::toggle(QStringLiteral("desc"), true), VornBlockKnob::toggle(QStringLiteral("stream"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Builds a new widget from the given values and keeps nothing between calls, so the
            // view depends on the knob values alone.
            return new VornList(listKnobView(listKnobProps(values)), parent);
        },
        listKnobCode,
    };
    return knobs;
}

const VornBlockEntry& list()
{
    // Filling the entry calls the other functions in turn, so the first request for it builds
    // their lists too. The markup sample is plain text and is not derived from the props, so a
    // change in filteredAndSorted() reaches the code sample but not the markup.
    static const VornBlockEntry entry{
        QStringLiteral("list"),
        QStringLiteral("VornList"),
        QStringLiteral("ListBlockView"),
        QStringLiteral("VornListStyle"),
        QStringLiteral("Blocks/List"),
        VornBlockTier::chrome,
        QStringLiteral("The data-bound list — a labelled preview of a host's rows: the display mode, the source, the declared "
                       "filters, a skeleton, and the sort, stream and row-template footnotes."),
        QStringLiteral("list"),
        listExamples(),
        listStates(),
        listProps(),
        listMetrics(),
        listCode(filteredAndSorted()),
        QStringLiteral("::list[source=tasks display=card]\nfilter: status\nsort: updated_at desc\n{{title}} — {{status}}\n::"),
        listKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
