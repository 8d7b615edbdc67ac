/*
 * Supplies the badge's gallery page. Examples, states and knobs all start from badge props, and
 * the same props yield both the live widget and the code or values shown beside it, so the two
 * cannot drift apart. The entry gathers the lists, each a function-local static, so asking for the
 * entry builds those lists first. Knob values pass through badgeKnobProps before they reach a
 * widget or a code string.
 */
#include "VornDocKit/Blocks/Badge/VornBadgeCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Marks the pick that means no colour; badgeKnobProps compares against this exact text.
const QString noColourPick = QStringLiteral("(none)");

QString badgeCode(const VornBadge::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("value"), codeString(props.value)}};
    // An unset colour is left out of the call, while a set but empty one is still printed as an
    // argument.
    if (props.color) arguments << CodeArgument{QStringLiteral("color"), codeString(*props.color)};
    return codeCall(QStringLiteral("VornBadge"), arguments);
}

VornBlockViewBuilder badgeView(VornBadge::Props props)
{
    // Props are captured by value because the builder outlives this call; each run makes a new
    // badge, owned by the parent it is given.
    return [props](QWidget* parent) -> QWidget* { return new VornBadge(props, parent); };
}

VornBlockExample badgeExample(QString title, VornBadge::Props props)
{
    return {std::move(title), badgeExampleWidth, badgeCode(props), badgeView(props)};
}

VornBlockState badgeState(QString name, VornBadge::Props props)
{
    // The listed values come from the resolver the badge itself uses, so they show what is drawn.
    return {std::move(name), badgeStateValues(VornBadgeStyle::resolve(props.value, props.color)), badgeView(props)};
}

} // namespace

const QList<VornBlockExample>& badgeExamples()
{
    static const QList<VornBlockExample> examples{
        badgeExample(QStringLiteral("No colour — the page's accent"), {QStringLiteral("NEW"), std::nullopt}),
        badgeExample(QStringLiteral("color=green"), {QStringLiteral("Live"), QStringLiteral("green")}),
        badgeExample(QStringLiteral("color=danger — a synonym of red"), {QStringLiteral("Blocked"), QStringLiteral("danger")}),
        badgeExample(QStringLiteral("A word the kit does not know — the accent, not nothing"),
                     {QStringLiteral("Draft"), QStringLiteral("chartreuse")}),
    };
    return examples;
}

QList<VornBlockState::Value> badgeStateValues(const VornBadgeStyle& style)
{
    // A blank value is listed as a dash so the row is not empty; the other fields are shown as
    // resolved.
    return {{QStringLiteral("value"), style.isEmpty ? QStringLiteral("—") : style.value},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("usesColorWord"), flagWord(style.usesColorWord)},
            {QStringLiteral("colorWord"), style.colorWord},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& badgeStates()
{
    // In the last state three spaces trim to nothing, so isEmpty is true and the spoken label is
    // just Badge, while blue still counts as a colour word.
    static const QList<VornBlockState> states{
        badgeState(QStringLiteral("accent (no colour)"), {QStringLiteral("NEW"), std::nullopt}),
        badgeState(QStringLiteral("green"), {QStringLiteral("Live"), QStringLiteral("green")}),
        badgeState(QStringLiteral("red by a synonym"), {QStringLiteral("Blocked"), QStringLiteral("danger")}),
        badgeState(QStringLiteral("an unknown word falls to the accent"), {QStringLiteral("Draft"), QStringLiteral("chartreuse")}),
        badgeState(QStringLiteral("a blank value"), {QStringLiteral("   "), QStringLiteral("blue")}),
    };
    return states;
}

const QList<VornBlockProp>& badgeProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("value"), QStringLiteral("QString"), P::attribute(QStringLiteral("value")),
         QStringLiteral("the pill's words, trimmed. A blank one still draws the pill — an author who wrote "
                        "`::badge[color=red]` and nothing else sees an empty chip rather than a silent drop")},
        {QStringLiteral("color"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("color")),
         QStringLiteral("the colour WORD, resolved through `VornDocColorWord` against the page's accent: the seven names "
                        "with their synonyms (`danger`/`error` red, `warn` orange, `success` green, `info` blue, "
                        "`grey`/`muted` gray), and anything else — a typo included — inherits the accent so a tint never "
                        "disappears")},
    };
    return props;
}

const QList<VornBlockMetric>& badgeMetrics()
{
    namespace M = VornBadgeMetrics;
    // Read from the constants the badge draws with, so a changed padding shows up here too.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingHorizontal"), M::paddingHorizontal, QStringLiteral("pt")},
        {QStringLiteral("paddingVertical"), M::paddingVertical, QStringLiteral("pt")},
        {QStringLiteral("fillAlpha"), M::fillAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

BadgeKnobProps badgeKnobProps(const VornBlockKnobValues& values)
{
    // With the toggle off the value is a null string, which resolves to an empty pill.
    BadgeKnobProps props{values.isOn(QStringLiteral("value")) ? QStringLiteral("NEW") : QString(), std::nullopt};
    // A page without the pick stored reads the empty word, which is a colour (and names none).
    const QString pick = values.pick(QStringLiteral("color"));
    // Passed on as a colour, the pick would appear in the printed code as a color argument, so it
    // leaves the colour unset.
    if (pick != noColourPick) props.color = pick;
    return props;
}

QString badgeKnobCode(const VornBlockKnobValues& values) { return badgeCode(badgeKnobProps(values)); }

const VornBlockKnobs& badgeKnobs()
{
    // The names color and value must match the keys badgeKnobProps reads, or turning a knob would
    // change nothing.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("color"),
                             {noColourPick, QStringLiteral("green"), QStringLiteral("danger"), QStringLiteral("chartreuse")},
                             noColourPick),
         VornBlockKnob::toggle(QStringLiteral("value"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornBadge(badgeKnobProps(values), parent); },
        badgeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& badge()
{
    // Values are given by position, so their order must follow the fields of VornBlockEntry.
    static const VornBlockEntry entry{
        QStringLiteral("badge"),
        QStringLiteral("VornBadge"),
        QStringLiteral("BadgeBlockView"),
        QStringLiteral("VornBadgeStyle"),
        QStringLiteral("Blocks/Badge"),
        VornBlockTier::chrome,
        QStringLiteral("The badge — a status pill: a short word on a translucent tint of its own colour, an unknown colour "
                       "word inheriting the page's accent."),
        QStringLiteral("badge"),
        badgeExamples(),
        badgeStates(),
        badgeProps(),
        badgeMetrics(),
        badgeCode({QStringLiteral("NEW"), std::nullopt}),
        QStringLiteral("::badge[value=NEW color=green]\n::"),
        badgeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
