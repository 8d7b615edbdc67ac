/*
 * Assembles the disclosure's gallery page from live widgets, the code that would create them and
 * the style values they resolve to. Examples, states and knobs each start from a
 * VornDetails::Props, and the view and its text are derived from the same props so that they
 * agree. The accessors that return a reference hold function-local statics, built on the first
 * call; details() gathers them, so calling it builds the whole page.
 */
#include "VornDocKit/Blocks/Details/VornDetailsCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the closed example, three of the states, the title knob and the entry's snippet.
// DetailsKnobProps in the header repeats the text as its default, so a change here has to be made
// there too.
const QString detailsAdvanced = QStringLiteral("Advanced configuration");

// The sample body is printed as the catalogue's member, every other body as a literal.
QString detailsCode(const VornDetails::Props& props)
{
    // Arguments left at their default are not printed, except content, which is written even when
    // empty. For example, no title, the sample body and a true seed print content and
    // isInitiallyExpanded, while the same props with a false seed print content alone.
    QList<CodeArgument> arguments;
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    arguments << CodeArgument{QStringLiteral("content"),
                              props.content == detailsBody() ? codeMember(QStringLiteral("detailsBody")) : codeString(props.content)};
    if (props.isInitiallyExpanded) arguments << CodeArgument{QStringLiteral("isInitiallyExpanded"), codeFlag(true)};
    return codeCall(QStringLiteral("VornDetails"), arguments);
}

VornBlockViewBuilder detailsView(VornDetails::Props props, bool dorIdu = false)
{
    // The result is a builder, not a widget: props are copied into the lambda, so each run creates
    // a new VornDetails under the parent it is given. The reading goes to withReading because
    // VornDetails takes it from its environment and has no prop for it.
    return withReading([props](QWidget* parent) -> QWidget* { return new VornDetails(props, parent); }, dorIdu);
}

VornBlockExample detailsExample(QString title, VornDetails::Props props)
{
    // The code and the view come from the same props, so the printed call describes the widget
    // beside it.
    return {std::move(title), detailsExampleWidth, detailsCode(props), detailsView(props)};
}

VornBlockState detailsState(QString name, const VornDetailsStyle& style, VornBlockViewBuilder view)
{
    // The listed values depend on the style alone, so the caller has to pass a view that draws
    // that same style; the overload below derives both from one set of props.
    return {std::move(name), detailsStateValues(style), std::move(view)};
}

VornBlockState detailsState(QString name, VornDetails::Props props, VornDocReadingStyle reading)
{
    // Uses the same resolve() as VornDetails::style(), so the values can be listed without
    // creating a widget. It has to run before the next statement moves props away.
    const VornDetailsStyle style = VornDetailsStyle::resolve(props.title, props.content, props.isInitiallyExpanded, reading);
    return detailsState(std::move(name), style, detailsView(std::move(props), reading == VornDocReadingStyle::dorIdu));
}

} // namespace

const QString& detailsBody()
{
    // Being static, the string outlives every caller, so the reference may be kept. detailsCode()
    // compares content with this text to decide between the member name and a literal.
    static const QString body = QStringLiteral("Set `VORN_ENV=prod` to enable **strict** parsing.");
    return body;
}

const QList<VornBlockExample>& detailsExamples()
{
    // The third example passes std::nullopt, so its printed call has no title argument and its row
    // reads "Details".
    static const QList<VornBlockExample> examples{
        detailsExample(QStringLiteral("Closed (the default)"), {detailsAdvanced, detailsBody(), false}),
        detailsExample(QStringLiteral("open — expanded at first paint"), {QStringLiteral("What ships today"), detailsBody(), true}),
        detailsExample(QStringLiteral("No title — the fallback label"), {std::nullopt, detailsBody(), true}),
    };
    return examples;
}

QList<VornBlockState::Value> detailsStateValues(const VornDetailsStyle& style)
{
    // A size that is not set is listed by the name of its font instead of a number: the standard
    // reading shows "subheadline" and "body token", while dorIdu writes the values 13 and 13.5.
    return {{QStringLiteral("title"), style.title},
            {QStringLiteral("usesFallbackTitle"), flagWord(style.usesFallbackTitle)},
            {QStringLiteral("isExpanded"), flagWord(style.isExpanded)},
            {QStringLiteral("hint"), style.hint},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("titleSize"), style.titleSize ? numberWord(*style.titleSize) : QStringLiteral("subheadline")},
            {QStringLiteral("bodySize"), style.bodySize ? numberWord(*style.bodySize) : QStringLiteral("body token")},
            {QStringLiteral("bodyLineSpacing"), numberWord(style.bodyLineSpacing)},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)}};
}

const QList<VornBlockState>& detailsStates()
{
    using R = VornDocReadingStyle;
    // The "no title" state turns usesFallbackTitle on, and the null QString of "empty body" turns
    // isEmpty on. The last state has the same props as "open", so the values that differ between
    // those two come from the reading style alone.
    static const QList<VornBlockState> states{
        detailsState(QStringLiteral("closed"), {detailsAdvanced, detailsBody(), false}, R::standard),
        detailsState(QStringLiteral("open"), {detailsAdvanced, detailsBody(), true}, R::standard),
        detailsState(QStringLiteral("no title"), {std::nullopt, detailsBody(), true}, R::standard),
        detailsState(QStringLiteral("empty body"), {QStringLiteral("Nothing here"), QString(), true}, R::standard),
        detailsState(QStringLiteral("dorIdu reading"), {detailsAdvanced, detailsBody(), true}, R::dorIdu),
    };
    return states;
}

const QList<VornBlockProp>& detailsProps()
{
    using P = VornBlockProp::Provenance;
    // The names are those of VornDetails::Props, while the provenance gives the place in the
    // document source. The two differ for the seed, which an author writes as `open`.
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the label; a blank one draws \"Details\", so a titleless disclosure is still a disclosure")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the disclosure's body")),
         QStringLiteral("inline markdown, soft-wrapped through VornDocSoftWrap so a hard-wrapped source reflows to the device width")},
        {QStringLiteral("isInitiallyExpanded"), QStringLiteral("bool"), P::attribute(QStringLiteral("open")),
         QStringLiteral("the SEED, not a binding: after the reader's first click the row is theirs. It is not called `open` "
                        "because the open state is the view's own, which the seed only starts.")},
    };
    return props;
}

const QList<VornBlockMetric>& detailsMetrics()
{
    namespace M = VornDetailsMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants, so a changed constant shows up here by itself, but a new
    // one has to be added by hand. The line spacings and the indicator's measures are not listed.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingHorizontal"), M::paddingHorizontal, pt},
        {QStringLiteral("labelPaddingVertical"), M::labelPaddingVertical, pt},
        {QStringLiteral("contentPaddingTop"), M::contentPaddingTop, pt},
        {QStringLiteral("contentPaddingBottom"), M::contentPaddingBottom, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("dorIduTitleSize"), M::dorIduTitleSize, pt},
        {QStringLiteral("dorIduBodySize"), M::dorIduBodySize, pt},
    };
    return metrics;
}

DetailsKnobProps detailsKnobProps(const VornBlockKnobValues& values)
{
    DetailsKnobProps props;
    // The knob is a switch, not a text field: on gives the fixed sample title, off gives
    // std::nullopt and with it the fallback label.
    props.title = values.isOn(QStringLiteral("title")) ? std::optional<QString>(detailsAdvanced) : std::nullopt;
    props.isInitiallyExpanded = values.isOn(QStringLiteral("open"));
    return props;
}

QString detailsKnobCode(const VornBlockKnobValues& values)
{
    const DetailsKnobProps props = detailsKnobProps(values);
    // The reading is no argument of VornDetails, so it is added around the finished call instead
    // of inside it.
    return codeWithReading(detailsCode({props.title, detailsBody(), props.isInitiallyExpanded}),
                           readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& detailsKnobs()
{
    // The knob names are looked up again as strings in detailsKnobProps() and in both reading
    // picks, so a rename has to reach all of them. The defaults, closed with a title in the
    // standard reading, give the same widget as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("open"), false), VornBlockKnob::toggle(QStringLiteral("title"), true),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const DetailsKnobProps props = detailsKnobProps(values);
            // detailsView() returns a builder, hence the second call with parent, which runs it at
            // once and yields the widget.
            return detailsView({props.title, detailsBody(), props.isInitiallyExpanded},
                               readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        detailsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& details()
{
    // The other accessors run while this static is being initialised, so none of them may call
    // details(): re-entering the initialisation of a static local is undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("details"),
        QStringLiteral("VornDetails"),
        QStringLiteral("DetailsBlockView"),
        QStringLiteral("VornDetailsStyle"),
        QStringLiteral("Blocks/Details"),
        VornBlockTier::content,
        QStringLiteral("The disclosure — a titled pill that opens onto its body; `open=` seeds the first paint and the reader "
                       "owns the row after that."),
        QStringLiteral("chevron-down"),
        detailsExamples(),
        detailsStates(),
        detailsProps(),
        detailsMetrics(),
        detailsCode({detailsAdvanced, detailsBody(), false}),
        QStringLiteral("::details[title=\"Advanced configuration\"]\nSet `VORN_ENV=prod` to enable **strict** parsing.\n::"),
        detailsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
