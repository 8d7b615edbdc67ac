/*
 * Supplies the gate's gallery page, whose lists are built on first call and gathered by gate()
 * into one entry. Examples, states and knobs start from a set of props, which goes to gateView()
 * for a live card, to gateCode() for the call that would make it, or through
 * VornGateStyle::resolve() for the listed values. The page so shows the real card and not a copy
 * of its rules. The parameter notes and the markup sample are plain text and must be kept in step
 * by hand.
 */
#include "VornDocKit/Blocks/Gate/VornGateCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString gateSubtitle = QStringLiteral("Enter the code from your invite email.");
const QString gateError = QStringLiteral("That code was not recognized.");
const QString membersOnly = QStringLiteral("Members only");

// The card's call: the title always (empty quotes when absent), the action always, the other four when
// present, in the parameters' order.
QString gateCode(const VornGate::Props& props)
{
    // An optional argument is listed when it is present, even if blank, since this shows the call
    // and not the drawn result. A gate with only a title, an action and an error gives those three
    // arguments in that order.
    QList<CodeArgument> arguments{{QStringLiteral("title"), codeString(props.title.value_or(QString()))}};
    if (props.subtitle) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(*props.subtitle)};
    arguments << CodeArgument{QStringLiteral("action"), codeString(props.action)};
    if (props.fieldLabel) arguments << CodeArgument{QStringLiteral("fieldLabel"), codeString(*props.fieldLabel)};
    if (props.submitLabel) arguments << CodeArgument{QStringLiteral("submitLabel"), codeString(*props.submitLabel)};
    if (props.error) arguments << CodeArgument{QStringLiteral("error"), codeString(*props.error)};
    return codeCall(QStringLiteral("VornGate"), arguments);
}

// The builder owns a copy of the props, so it can be run repeatedly and later than this call; each
// run makes a new card under the given parent.
VornBlockViewBuilder gateView(VornGate::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornGate(props, parent); };
}

VornBlockExample gateExample(QString title, VornGate::Props props)
{
    return {std::move(title), gateExampleWidth, gateCode(props), gateView(props)};
}

VornBlockState gateState(QString name, VornGate::Props props)
{
    // Resolved before props is moved into the builder below; the style holds its own strings, so
    // it outlives that move.
    const VornGateStyle style =
        VornGateStyle::resolve(props.title, props.subtitle, props.fieldLabel, props.submitLabel, props.error);
    return {std::move(name), gateStateValues(style), gateView(std::move(props))};
}

// The fully labelled gate, used as an example, a state and the entry's sample call. Its field
// label matches the default, so only Enter in place of Unlock shows that the labels are authored.
const VornGate::Props& corpusGate()
{
    static const VornGate::Props props{corpusGateTitle, gateSubtitle, corpusGateAction, QStringLiteral("Access code"),
                                       QStringLiteral("Enter"), std::nullopt};
    return props;
}

} // namespace

const QList<VornBlockExample>& gateExamples()
{
    // The second and third leave both labels absent, so they draw Access code and Unlock. The last
    // also hides title and subtitle, leaving the lock, the labelled field and the button.
    static const QList<VornBlockExample> examples{
        gateExample(QStringLiteral("The corpus's gate"), corpusGate()),
        gateExample(QStringLiteral("No labels — the fallbacks draw"),
                    {membersOnly, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, std::nullopt}),
        gateExample(QStringLiteral("With the server's error"),
                    {membersOnly, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, gateError}),
        gateExample(QStringLiteral("No words at all"),
                    {std::nullopt, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, std::nullopt}),
    };
    return examples;
}

QList<VornBlockState::Value> gateStateValues(const VornGateStyle& style)
{
    return {{QStringLiteral("showsTitle"), flagWord(style.showsTitle)},
            {QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("showsError"), flagWord(style.showsError)},
            {QStringLiteral("fieldLabel"), style.fieldLabel},
            {QStringLiteral("submitLabel"), style.submitLabel},
            {QStringLiteral("isSubmitEnabled"), flagWord(style.isSubmitEnabled())}};
}

const QList<VornBlockState>& gateStates()
{
    // Blank labels of two spaces and one space trim to nothing, so that state lists the same
    // values as the fallback state.
    static const QList<VornBlockState> states{
        gateState(QStringLiteral("authored labels"), corpusGate()),
        gateState(QStringLiteral("fallback labels"),
                  {membersOnly, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, std::nullopt}),
        gateState(QStringLiteral("blank labels are no labels"),
                  {membersOnly, std::nullopt, corpusGateAction, QStringLiteral("  "), QStringLiteral(" "), std::nullopt}),
        gateState(QStringLiteral("with an error"),
                  {membersOnly, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, gateError}),
    };
    return states;
}

// Gives type, markup attribute and note for each field of VornGate::Props. Attribute names can
// differ from the field: fieldLabel is read from field and submitLabel from submit. The default
// words quoted in the notes are typed out here, so changing them in VornGateStyle means changing
// them here too.
const QList<VornBlockProp>& gateProps()
{
    using P = VornBlockProp::Provenance;
    const QString optionalText = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), optionalText, P::attribute(QStringLiteral("title")), QString()},
        {QStringLiteral("subtitle"), optionalText, P::attribute(QStringLiteral("subtitle")),
         QStringLiteral("the parser also takes the block's body line as the subtitle")},
        {QStringLiteral("action"), QStringLiteral("QString"), P::attribute(QStringLiteral("action")),
         QStringLiteral("the POST target. NOTHING in the kit reads it — a host that hosts a real gate binds submission to "
                        "it, the same read-only stance `VornForm` takes")},
        {QStringLiteral("fieldLabel"), optionalText, P::attribute(QStringLiteral("field")),
         QStringLiteral("blank or absent draws \"Access code\"")},
        {QStringLiteral("submitLabel"), optionalText, P::attribute(QStringLiteral("submit")),
         QStringLiteral("blank or absent draws \"Unlock\"")},
        {QStringLiteral("error"), optionalText, P::attribute(QStringLiteral("error")),
         QStringLiteral("the server's last word, in the red of the colour-word rule")},
    };
    return props;
}

// Numbers come straight from VornGateMetrics, so an edited constant shows up by itself, while a
// new constant needs a row here.
const QList<VornBlockMetric>& gateMetrics()
{
    namespace M = VornGateMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headerSpacing"), M::headerSpacing, pt},
        {QStringLiteral("titleSpacing"), M::titleSpacing, pt},
        {QStringLiteral("lockSide"), M::lockSide, pt},
        {QStringLiteral("lockCornerFallback"), M::lockCornerFallback, pt},
        {QStringLiteral("pillRadiusSentinel"), M::pillRadiusSentinel, pt},
        {QStringLiteral("lockTintAlpha"), M::lockTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("dotCount"), M::dotCount, QStringLiteral("dots")},
        {QStringLiteral("dotSide"), M::dotSide, pt},
        {QStringLiteral("dotSpacing"), M::dotSpacing, pt},
        {QStringLiteral("fieldSpacing"), M::fieldSpacing, pt},
        {QStringLiteral("fieldMinHeight"), M::fieldMinHeight, pt},
        {QStringLiteral("fieldPaddingHorizontal"), M::fieldPaddingHorizontal, pt},
        {QStringLiteral("fieldCornerRadius"), M::fieldCornerRadius, pt},
        {QStringLiteral("submitPaddingVertical"), M::submitPaddingVertical, pt},
        {QStringLiteral("submitFillAlpha"), M::submitFillAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

// Starts from title and action alone and adds what is switched on. With subtitle and authored
// labels on and error off, the starting positions in gateKnobs(), the result equals corpusGate().
// The names looked up must match the toggles' names letter for letter.
GateKnobProps gateKnobProps(const VornBlockKnobValues& values)
{
    GateKnobProps props{corpusGateTitle, std::nullopt, corpusGateAction, std::nullopt, std::nullopt, std::nullopt};
    if (values.isOn(QStringLiteral("subtitle"))) props.subtitle = gateSubtitle;
    if (values.isOn(QStringLiteral("authored labels"))) {
        props.fieldLabel = QStringLiteral("Access code");
        props.submitLabel = QStringLiteral("Enter");
    }
    if (values.isOn(QStringLiteral("error"))) props.error = gateError;
    return props;
}

// Uses the same props as the knob view, so the printed call matches the card shown.
QString gateKnobCode(const VornBlockKnobValues& values) { return gateCode(gateKnobProps(values)); }

const VornBlockKnobs& gateKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("subtitle"), true), VornBlockKnob::toggle(QStringLiteral("authored labels"), true),
         VornBlockKnob::toggle(QStringLiteral("error"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornGate(gateKnobProps(values), parent);
        },
        gateKnobCode,
    };
    return knobs;
}

const VornBlockEntry& gate()
{
    // Filled by position, so the order is that of VornBlockEntry's members. The markup sample near
    // the end spells out the corpus gate by hand, with the subtitle as the body line; a change to
    // corpusGate() needs the same change there.
    static const VornBlockEntry entry{
        QStringLiteral("gate"),
        QStringLiteral("VornGate"),
        QStringLiteral("GateBlockView"),
        QStringLiteral("VornGateStyle"),
        QStringLiteral("Blocks/Gate"),
        VornBlockTier::site,
        QStringLiteral("The access-code card — a lock, a title and subtitle, a look-alike code field and a submit button "
                       "that is disabled by rule: the kit renders documents, it never posts them."),
        QStringLiteral("lock"),
        gateExamples(),
        gateStates(),
        gateProps(),
        gateMetrics(),
        gateCode(corpusGate()),
        QStringLiteral("::gate[title=\"Private preview\" action=\"/verify\" field=\"Access code\" submit=\"Enter\"]\n"
                       "Enter the code from your invite email.\n::"),
        gateKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
