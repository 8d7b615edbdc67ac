/*
 * Builds the gallery data for the routed composer: example and state lists, parameter and metric
 * tables, knobs and the entry that gathers them. A RoutedSample is the common source:
 * routedPropsOf turns it into view props, routedCode into the printed call and routedView into a
 * builder, so an example's drawing and code come from the same values. States add values resolved
 * by VornRoutedChatInputStyle, and knob settings are converted to a RoutedSample to take the same
 * route. The lists are function-local statics, and routedChatInput pulls in the others when its
 * entry is first built.
 */
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// These strings are file-scope objects set up in order of definition, and threeModes copies
// askVorny, so they must stay above it.
const QString chatEndpoint = QStringLiteral("/api/chat");
const QString askVorny = QStringLiteral("Ask Vorny");

enum class RoutedModes : quint8 { none, three, ragged };

// One sample composer: the view's arguments, and the chip and draft only its state values see.
struct RoutedSample {
    // Samples are filled by position, so a new field belongs at the end: {true, askVorny,
    // RoutedModes::three, false, 7} means not bound and chip index 7.
    bool hasAction = false;
    std::optional<QString> placeholder;
    RoutedModes modes = RoutedModes::none;
    bool isBound = false;
    int selectedIndex = 0;
    QString draft = {};
};

QStringList modesOf(RoutedModes modes)
{
    switch (modes) {
    case RoutedModes::three: return routedChatInputModes();
    case RoutedModes::ragged: return routedChatInputRaggedModes();
    case RoutedModes::none: break;
    }
    return {};
}

VornRoutedChatInput::Props routedPropsOf(const RoutedSample& sample)
{
    VornRoutedChatInput::Props props{sample.hasAction ? chatEndpoint : QString(), sample.placeholder, modesOf(sample.modes), {}};
    // An empty lambda still counts as a callback, so a send in a bound sample runs the full
    // delivery and clears the field, though nothing is posted.
    if (sample.isBound) props.onSend = [](const VornRoutedChatSend&) {};
    return props;
}

QString routedCode(const RoutedSample& sample)
{
    // Absent values add no argument, so an empty sample prints a call without any. The order
    // follows VornRoutedChatInput::Props.
    QList<CodeArgument> arguments;
    if (sample.hasAction) arguments << CodeArgument{QStringLiteral("action"), codeString(chatEndpoint)};
    if (sample.placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), codeString(*sample.placeholder)};
    // The printed name is plain text, so renaming routedChatInputModes or its ragged twin needs
    // the same change here.
    if (sample.modes == RoutedModes::three) arguments << CodeArgument{QStringLiteral("modes"), codeMember(QStringLiteral("routedChatInputModes"))};
    if (sample.modes == RoutedModes::ragged)
        arguments << CodeArgument{QStringLiteral("modes"), codeMember(QStringLiteral("routedChatInputRaggedModes"))};
    if (sample.isBound) arguments << CodeArgument{QStringLiteral("onSend"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornRoutedChatInput"), arguments);
}

VornBlockViewBuilder routedView(const RoutedSample& sample)
{
    // The sample is captured by value because the builder is called after this function has
    // returned.
    return [sample](QWidget* parent) -> QWidget* { return new VornRoutedChatInput(routedPropsOf(sample), parent); };
}

VornBlockExample routedExample(QString title, const RoutedSample& sample)
{
    return {std::move(title), routedChatInputExampleWidth, routedCode(sample), routedView(sample)};
}

VornBlockState routedChatInputState(QString name, const VornRoutedChatInputStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), routedChatInputStateValues(style), std::move(view)};
}

VornBlockState routedState(QString name, const RoutedSample& sample)
{
    const VornRoutedChatInput::Props props = routedPropsOf(sample);
    // Resolves the same props the view gets, but adds the sample's index and draft, which a newly
    // built view does not have.
    return routedChatInputState(std::move(name),
                                VornRoutedChatInputStyle::resolve(props.action, props.placeholder, props.modes, sample.selectedIndex,
                                                                  sample.draft),
                                routedView(sample));
}

const RoutedSample threeModes{true, askVorny, RoutedModes::three};

RoutedSample routedKnobSample(const RoutedChatInputKnobProps& props)
{
    return {props.hasAction, props.placeholder, props.hasModes ? RoutedModes::three : RoutedModes::none, props.isBound};
}

} // namespace

const QStringList& routedChatInputModes()
{
    static const QStringList modes{QStringLiteral("ask"), QStringLiteral("build"), QStringLiteral("plan")};
    return modes;
}

const QStringList& routedChatInputRaggedModes()
{
    // Covers the cleaning rules in one list: cleanedModes trims " ask ", drops the empty string
    // and keeps the second "ask", giving ask, ask, plan.
    static const QStringList modes{QStringLiteral(" ask "), QString(), QStringLiteral("ask"), QStringLiteral("plan")};
    return modes;
}

const QList<VornBlockExample>& routedChatInputExamples()
{
    static const QList<VornBlockExample> examples{
        routedExample(QStringLiteral("Three modes and a same-origin endpoint"), threeModes),
        routedExample(QStringLiteral("Bound to a host that owns the write"), {true, askVorny, RoutedModes::three, true}),
        routedExample(QStringLiteral("An external target the parser dropped"), {false, askVorny, RoutedModes::three}),
        routedExample(QStringLiteral("No modes, no placeholder — the fallback placard"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> routedChatInputStateValues(const VornRoutedChatInputStyle& style)
{
    // The values come from the resolved style rather than the sample, so they show the cleaned
    // result: the ragged modes read "ask | ask | plan". An empty list gets a dash, since a join
    // would leave a blank.
    return {{QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("usesFallbackPlaceholder"), flagWord(style.usesFallbackPlaceholder)},
            {QStringLiteral("modes"), style.modes.isEmpty() ? QStringLiteral("—") : style.modes.join(QStringLiteral(" | "))},
            {QStringLiteral("selected"), textWord(style.selectedMode)},
            {QStringLiteral("hasAction"), flagWord(style.hasAction)},
            {QStringLiteral("state row"), style.actionSentence},
            {QStringLiteral("canSend"), flagWord(style.canSend)}};
}

const QList<VornBlockState>& routedChatInputStates()
{
    // Index 7 with three modes falls outside 0 to 2, so the selected mode is ask, while index 1
    // gives build. canSend depends on the draft alone, so in the last state it is "Ship it" that
    // turns it on, not the bound callback.
    static const QList<VornBlockState> states{
        routedState(QStringLiteral("three modes — the first is selected"), threeModes),
        routedState(QStringLiteral("a chip picked — build"), {true, askVorny, RoutedModes::three, false, 1}),
        routedState(QStringLiteral("a stale selection falls back to the first chip"), {true, askVorny, RoutedModes::three, false, 7}),
        routedState(QStringLiteral("modes trimmed, blanks dropped, duplicates kept"), {true, std::nullopt, RoutedModes::ragged}),
        routedState(QStringLiteral("no modes — no chip row"), {true, askVorny, RoutedModes::none}),
        routedState(QStringLiteral("an external target dropped — the state row says so"), {false, askVorny, RoutedModes::three}),
        routedState(QStringLiteral("no placeholder — Type a message…"), {true, std::nullopt, RoutedModes::three}),
        routedState(QStringLiteral("a draft — send is live"), {true, askVorny, RoutedModes::three, true, 0, QStringLiteral("Ship it")}),
    };
    return states;
}

const QList<VornBlockProp>& routedChatInputProps()
{
    using Provenance = VornBlockProp::Provenance;
    // The type column is text that nothing here checks against VornRoutedChatInput::Props, so a
    // changed field there must be carried over by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("action"), QStringLiteral("QString"), Provenance::attribute(QStringLiteral("action")),
         QStringLiteral("the endpoint a HOST would post to, drawn as the state row (\"posts to /api/chat\"), never followed. "
                        "`parse_chat_input` runs it through `validate_source_path`, so an external URL arrives as the EMPTY string "
                        "and the row says the parser dropped it")},
        {QStringLiteral("placeholder"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("placeholder")),
         QStringLiteral("the field's prompt; a blank one draws \"Type a message…\" — the markdown degradation's own word, with the "
                        "kit's typographic ellipsis")},
        {QStringLiteral("modes"), QStringLiteral("QStringList"), Provenance::attribute(QStringLiteral("modes")),
         QStringLiteral("the chips, in authored order; the first is selected. Usually the `modes: ask | build | plan` BODY line — "
                        "since vorn-parse 0.23.0 the spec's `modes=` attribute also parses, and a body line wins")},
        {QStringLiteral("onSend"), QStringLiteral("std::function<void(const VornRoutedChatSend&)>"), Provenance::wiring(),
         QStringLiteral("the host that owns the write — it receives the trimmed draft and the selected mode. The kit posts nothing; "
                        "none keeps the inert placard a document draws")},
    };
    return props;
}

const QList<VornBlockMetric>& routedChatInputMetrics()
{
    namespace M = VornRoutedChatInputMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants the view uses, so the table follows a change to them.
    // The view casts its layout margins and spacings to int, so a padding of 14.5 would be listed
    // as 14.5 but laid out as 14.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("fieldSpacing"), M::fieldSpacing, pt},
        {QStringLiteral("fieldPaddingHorizontal"), M::fieldPaddingHorizontal, pt},
        {QStringLiteral("fieldPaddingVertical"), M::fieldPaddingVertical, pt},
        {QStringLiteral("sendGlyphSize"), M::sendGlyphSize, pt},
    };
    return metrics;
}

RoutedChatInputKnobProps routedChatInputKnobProps(const VornBlockKnobValues& values)
{
    RoutedChatInputKnobProps props;
    props.hasAction = values.isOn(QStringLiteral("action"));
    // Off gives no value rather than an empty string, so routedCode leaves the argument out;
    // resolve would pick the fallback prompt for either.
    props.placeholder = values.isOn(QStringLiteral("placeholder")) ? std::optional<QString>(askVorny) : std::nullopt;
    props.hasModes = values.isOn(QStringLiteral("modes"));
    props.isBound = values.isOn(QStringLiteral("bound"));
    return props;
}

// Takes the same conversion as the knob view, so the printed call matches the drawn composer. With
// the default knobs it equals routedCode(threeModes).
QString routedChatInputKnobCode(const VornBlockKnobValues& values) { return routedCode(routedKnobSample(routedChatInputKnobProps(values))); }

const VornBlockKnobs& routedChatInputKnobs()
{
    // The toggle names are the keys routedChatInputKnobProps looks up, and the defaults repeat
    // those of RoutedChatInputKnobProps; change one side and the other has to follow.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("action"), true), VornBlockKnob::toggle(QStringLiteral("placeholder"), true),
         VornBlockKnob::toggle(QStringLiteral("modes"), true), VornBlockKnob::toggle(QStringLiteral("bound"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return routedView(routedKnobSample(routedChatInputKnobProps(values)))(parent);
        },
        routedChatInputKnobCode,
    };
    return knobs;
}

const VornBlockEntry& routedChatInput()
{
    // The markdown sample spells out the endpoint, prompt and modes by hand, so a change to
    // chatEndpoint, askVorny or routedChatInputModes must be repeated there for it to match
    // routedCode(threeModes).
    static const VornBlockEntry entry{
        QStringLiteral("chat-input"),
        QStringLiteral("VornRoutedChatInput"),
        QStringLiteral("RoutedChatInputBlockView"),
        QStringLiteral("VornRoutedChatInputStyle"),
        QStringLiteral("Blocks/RoutedChatInput"),
        VornBlockTier::chrome,
        QStringLiteral("The smart-routed composer — mode chips over the composer well and a state row naming the endpoint a send would "
                       "post to; the sibling of `::chat-input-simple`'s well, and the write is a host's (`onSend`), never the kit's."),
        QStringLiteral("message-square"),
        routedChatInputExamples(),
        routedChatInputStates(),
        routedChatInputProps(),
        routedChatInputMetrics(),
        routedCode(threeModes),
        QStringLiteral("::chat-input[action=/api/chat placeholder=\"Ask Vorny\"]\nmodes: ask | build | plan\n::"),
        routedChatInputKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
