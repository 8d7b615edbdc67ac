/*
 * Builds the dashboard's gallery page from plain Props values. Each example, state and knob
 * setting starts as such a value, from which come both the live card and its code or its table of
 * resolved values, so that what is written and what is drawn agree. The entry at the end gathers
 * the lists, and asking for it first builds those not yet built.
 */
#include "VornDocKit/Blocks/Dashboard/VornDashboardCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString dashboardSource = QStringLiteral("/api/metrics");

// Writes the call that would make a card with these props, leaving out arguments that are not set.
// The props are written as given, not as resolved: a refresh of 0 is present and so appears as 0,
// while none leaves the argument out, and a source keeps the spaces around it.
QString dashboardCode(const VornDashboard::Props& props)
{
    QList<CodeArgument> arguments;
    if (!props.source.isEmpty()) arguments << CodeArgument{QStringLiteral("source"), codeString(props.source)};
    if (props.refresh) arguments << CodeArgument{QStringLiteral("refresh"), QString::number(*props.refresh)};
    return codeCall(QStringLiteral("VornDashboard"), arguments);
}

// The values come from the same resolve() the card calls for itself, with the same props, so a
// state's table describes the card shown beside it.
VornBlockState dashboardState(QString name, const VornDashboard::Props& props)
{
    return {std::move(name), dashboardStateValues(VornDashboardStyle::resolve(props.source, props.refresh)),
            cardView<VornDashboard>(props)};
}

} // namespace

const QList<VornBlockExample>& dashboardExamples()
{
    const auto example = [](QString title, const VornDashboard::Props& props) -> VornBlockExample {
        return {std::move(title), dashboardExampleWidth, dashboardCode(props), cardView<VornDashboard>(props)};
    };
    // The last example passes empty props: no source, hence the placard, and no refresh. The first
    // three differ in refresh alone, and the second and third draw the same chip although their
    // code differs.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("A source refreshed every 30 s"), {dashboardSource, 30}),
        example(QStringLiteral("No refresh — the chip reads no auto-refresh"), {dashboardSource, std::nullopt}),
        example(QStringLiteral("Zero is no cadence"), {dashboardSource, 0}),
        example(QStringLiteral("A blank or external source — the placard"), {}),
    };
    return examples;
}

// Lists the resolved style, not the inputs. For a refresh of 0 the row therefore reads a dash,
// hasCadence is false and the chip is "no auto-refresh", the same as for no refresh at all.
QList<VornBlockState::Value> dashboardStateValues(const VornDashboardStyle& style)
{
    return {{QStringLiteral("source"), textWord(style.source)},
            {QStringLiteral("refresh"), style.refresh ? QString::number(*style.refresh) : QStringLiteral("—")},
            {QStringLiteral("hasCadence"), flagWord(style.hasCadence)},
            {QStringLiteral("chip"), style.cadenceChip},
            {QStringLiteral("cadence"), style.cadenceSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& dashboardStates()
{
    // These go beyond the examples to the edges of resolve(). The padded source is listed as
    // "/api/metrics", and the blank source with a refresh of 30 still lists the chip "every 30 s",
    // though the placard does not draw it: source and cadence are resolved independently.
    static const QList<VornBlockState> states{
        dashboardState(QStringLiteral("a source, every 30 s"), {dashboardSource, 30}),
        dashboardState(QStringLiteral("no refresh — no auto-refresh"), {dashboardSource, std::nullopt}),
        dashboardState(QStringLiteral("zero is no cadence"), {dashboardSource, 0}),
        dashboardState(QStringLiteral("the source is trimmed"), {QStringLiteral("  /api/metrics  "), 60}),
        dashboardState(QStringLiteral("a blank source — the placard arm"), {QString(), 30}),
        dashboardState(QStringLiteral("a whitespace source is blank"), {QStringLiteral("   "), std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& dashboardProps()
{
    using P = VornBlockProp::Provenance;
    // The names here are those of the block's attributes and of the fields of Props, and the
    // defaults for a missing source or refresh follow resolve(); a change there has to be carried
    // over into these words by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the path the dashboard would read, drawn monospaced; trimmed, and a blank one is the placard — "
                        "`parse_dashboard`'s `validate_source_path` hands an external or unsafe target over as \"\"")},
        {QStringLiteral("refresh"), QStringLiteral("std::optional<std::uint32_t>"), P::attribute(QStringLiteral("refresh")),
         QStringLiteral("the auto-refresh interval in seconds, drawn as the chip \"every 30 s\"; none or 0 reads \"no "
                        "auto-refresh\" — zero is no cadence")},
    };
    return props;
}

const QList<VornBlockMetric>& dashboardMetrics() { return mountMetrics(); }

// The two names must match those of the toggles in dashboardKnobs(), as the strings are all that
// links a switch to its flag.
DashboardKnobProps dashboardKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("source")), values.isOn(QStringLiteral("refresh"))};
}

namespace {
// A source switched off becomes an empty string, which brings up the placard; a refresh switched
// off becomes none, not 0. With both on, the props equal those of the first example.
VornDashboard::Props dashboardKnobInputs(const DashboardKnobProps& props)
{
    return {props.hasSource ? dashboardSource : QString(), props.hasRefresh ? std::optional<std::uint32_t>(30) : std::nullopt};
}
} // namespace

// Takes the same two steps as the knobs' view below, so the code shown matches the card for any
// setting of the switches.
QString dashboardKnobCode(const VornBlockKnobValues& values) { return dashboardCode(dashboardKnobInputs(dashboardKnobProps(values))); }

const VornBlockKnobs& dashboardKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("refresh"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The new card belongs to the parent passed in, by Qt's parent rule.
            return new VornDashboard(dashboardKnobInputs(dashboardKnobProps(values)), parent);
        },
        dashboardKnobCode,
    };
    return knobs;
}

const VornBlockEntry& dashboard()
{
    // The fields are filled by position, so their order must stay that of VornBlockEntry. The C++
    // call and the document text both describe a source of /api/metrics refreshed every 30 s, and
    // should change together.
    static const VornBlockEntry entry{
        QStringLiteral("dashboard"),
        QStringLiteral("VornDashboard"),
        QStringLiteral("DashboardBlockView"),
        QStringLiteral("VornDashboardStyle"),
        QStringLiteral("Blocks/Dashboard"),
        VornBlockTier::chrome,
        QStringLiteral("The dashboard mount point — Dashboard and its cadence as a chip over the source path, monospaced; it "
                       "records a source and polls nothing."),
        QStringLiteral("bar-chart"),
        dashboardExamples(),
        dashboardStates(),
        dashboardProps(),
        dashboardMetrics(),
        dashboardCode({dashboardSource, 30}),
        QStringLiteral("::dashboard[source=/api/metrics refresh=30]\n::"),
        dashboardKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
