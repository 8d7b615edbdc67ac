/*
 * Builds the divider's gallery entry from function-local statics, each made on its first call and
 * then returned by reference. Examples, states and knobs pair a builder for a live widget with
 * text or values derived from the same label, so what is shown and what is described agree. The
 * divider function gathers these parts into the one entry, calling the other functions while it is
 * initialised.
 */
#include "VornDocKit/Blocks/Divider/VornDividerCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString dividerSection = QStringLiteral("SECTION");

// The lambda keeps its own copy of the label, so the builder can run long after this call returns
// and make a new widget each time, owned by the parent it is given.
VornBlockViewBuilder dividerView(std::optional<QString> label)
{
    return [label](QWidget* parent) -> QWidget* { return new VornDivider({label}, parent); };
}

VornBlockState dividerState(QString name, const VornDividerStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), dividerStateValues(style), std::move(view)};
}

VornBlockExample dividerExample(QString title, std::optional<QString> label)
{
    return {std::move(title), dividerExampleWidth, dividerCode(label), dividerView(label)};
}

} // namespace

QString dividerCode(const std::optional<QString>& label)
{
    // Only an absent label drops the argument. A blank one is still written out, although it draws
    // the same plain rule.
    if (!label) return codeCall(QStringLiteral("VornDivider"), {});
    return codeCall(QStringLiteral("VornDivider"), {{QStringLiteral("label"), codeString(*label)}});
}

const QList<VornBlockExample>& dividerExamples()
{
    static const QList<VornBlockExample> examples{
        dividerExample(QStringLiteral("Labelled (the corpus)"), dividerSection),
        dividerExample(QStringLiteral("Plain"), std::nullopt),
        dividerExample(QStringLiteral("A sentence-case label is drawn uppercased"), QStringLiteral("Section break")),
    };
    return examples;
}

QList<VornBlockState::Value> dividerStateValues(const VornDividerStyle& style)
{
    // An empty text becomes a dash so that the value does not show as a gap.
    return {{QStringLiteral("showsLabel"), flagWord(style.showsLabel)},
            {QStringLiteral("text"), style.text.isEmpty() ? QStringLiteral("—") : style.text},
            {QStringLiteral("paddingVertical"), numberWord(style.paddingVertical)}};
}

const QList<VornBlockState>& dividerStates()
{
    static const QList<VornBlockState> states = [] {
        QList<VornBlockState> list;
        // Spelling out std::optional<QString> gives the three pairs one type, which a braced list
        // in a range-for requires. The third label is three spaces: it resolves to no label, an
        // empty text and a vertical padding of 4, the same as the plain state.
        for (const auto& [name, label] : {std::pair{QStringLiteral("labelled"), std::optional<QString>(dividerSection)},
                                          std::pair{QStringLiteral("plain"), std::optional<QString>()},
                                          std::pair{QStringLiteral("blank label is plain"), std::optional<QString>(QStringLiteral("   "))}})
            list << dividerState(name, VornDividerStyle::resolve(label), dividerView(label));
        return list;
    }();
    return states;
}

const QList<VornBlockProp>& dividerProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("label"), QStringLiteral("std::optional<QString>"),
         VornBlockProp::Provenance::attribute(QStringLiteral("label")),
         QStringLiteral("drawn uppercased between two hairlines; nil or blank draws the plain rule")},
    };
    return props;
}

const QList<VornBlockMetric>& dividerMetrics()
{
    namespace M = VornDividerMetrics;
    // Values are read from the constants the divider draws with, so a changed metric shows up here
    // by itself; a newly added one needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("hairlineHeight"), M::hairlineHeight, QStringLiteral("pt")},
        {QStringLiteral("labelSpacing"), M::labelSpacing, QStringLiteral("pt")},
        {QStringLiteral("labelTracking"), M::labelTracking, QStringLiteral("tracking")},
        {QStringLiteral("labeledPaddingVertical"), M::labeledPaddingVertical, QStringLiteral("pt")},
        {QStringLiteral("plainPaddingVertical"), M::plainPaddingVertical, QStringLiteral("pt")},
    };
    return metrics;
}

std::optional<QString> dividerKnobLabel(const VornBlockKnobValues& values)
{
    // The toggle chooses between the sample label and none. Both the knob's widget and its code go
    // through this function, which keeps the two in step.
    return values.isOn(QStringLiteral("label")) ? std::optional<QString>(dividerSection) : std::nullopt;
}

QString dividerKnobCode(const VornBlockKnobValues& values) { return dividerCode(dividerKnobLabel(values)); }

const VornBlockKnobs& dividerKnobs()
{
    // The toggle's key must stay equal to the one dividerKnobLabel looks up, or switching it would
    // no longer change the label.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("label"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornDivider({dividerKnobLabel(values)}, parent);
        },
        dividerKnobCode,
    };
    return knobs;
}

const VornBlockEntry& divider()
{
    // The initialisers are positional, so their order has to follow the declaration of
    // VornBlockEntry. The document source near the end spells out the label by hand and must be
    // changed together with dividerSection.
    static const VornBlockEntry entry{
        QStringLiteral("divider"),
        QStringLiteral("VornDivider"),
        QStringLiteral("DividerBlockView"),
        QStringLiteral("VornDividerStyle"),
        QStringLiteral("Blocks/Divider"),
        VornBlockTier::content,
        QStringLiteral("The divider — a plain rule, or a word between two hairlines: the smallest block in the kit, two "
                       "shapes and one decision."),
        QStringLiteral("minus"),
        dividerExamples(),
        dividerStates(),
        dividerProps(),
        dividerMetrics(),
        dividerCode(dividerSection),
        QStringLiteral("::divider[label=SECTION]\n::"),
        dividerKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
