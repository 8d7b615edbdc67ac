/*
 * Describes the chat composer for the component gallery: examples, named states, parameters,
 * metrics and knobs, gathered into one entry. Nearly all of it starts from a ChatSample, from
 * which the live view, the printed call and the resolved state values are each derived, so the
 * three describe the same composer. Knob values take the same route, first becoming
 * ChatInputKnobProps and then a ChatSample. The view builders create real VornChatInput widgets,
 * with a callback that does nothing standing for a host.
 */
#include "VornDocKit/Blocks/ChatInput/VornChatInputCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// One sample composer: its inputs, and the draft its state values are resolved with.
struct ChatSample {
    // The samples below are filled by position, so a member inserted before the last one would
    // shift the values in the lists.
    std::optional<QString> placeholder;
    std::optional<QString> action;
    VornChatInputArm arm = VornChatInputArm::standard;
    bool isEnabled = true;
    bool isBound = false;
    // Used by chatState for the resolved values alone. Neither chatPropsOf nor chatCode passes it
    // on, so the view of a state resolved with "Ship it" still opens with an empty field.
    QString draft = {};
};

// Set up during static initialisation, whose order between source files is not fixed; asking for
// the lists from another file's static initialiser could read it too early.
const QString dyraPrompt = QStringLiteral("Message Dyra…");

VornChatInput::Props chatPropsOf(const ChatSample& sample)
{
    VornChatInput::Props props{sample.placeholder, sample.action, sample.arm, sample.isEnabled, {}};
    // The empty lambda is still a function, which is what VornChatInput takes as bound. It drops
    // the text, so sending only empties the field.
    if (sample.isBound) props.onSubmit = [](const QString&) {};
    return props;
}

// The view's call with the arguments that differ from its defaults, in its parameters' order.
QString chatCode(const ChatSample& sample)
{
    // A sample of {} gives a call with no arguments; {"Ask…", "send"} gives placeholder and action
    // and nothing more.
    QList<CodeArgument> arguments;
    if (sample.placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), codeString(*sample.placeholder)};
    if (sample.action) arguments << CodeArgument{QStringLiteral("action"), codeString(*sample.action)};
    // The standard arm, like isEnabled being true further down, is left out because it is the
    // default in VornChatInput::Props. If a default changes there, these conditions must change
    // too.
    if (sample.arm == VornChatInputArm::macComposer)
        arguments << CodeArgument{QStringLiteral("arm"), codeCase(QStringLiteral("VornChatInputArm"), VornChatInputArms::rawValue(sample.arm))};
    if (!sample.isEnabled) arguments << CodeArgument{QStringLiteral("isEnabled"), codeFlag(false)};
    if (sample.isBound) arguments << CodeArgument{QStringLiteral("onSubmit"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornChatInput"), arguments);
}

VornBlockViewBuilder chatView(const ChatSample& sample)
{
    // Captures the sample by value: the builder is kept in the lists long after the temporary it
    // was made from is gone.
    return [sample](QWidget* parent) -> QWidget* { return new VornChatInput(chatPropsOf(sample), parent); };
}

VornBlockExample chatExample(QString title, const ChatSample& sample)
{
    // Code and view come from the same sample, so an edited example cannot show one composer and
    // print another.
    return {std::move(title), chatInputExampleWidth, chatCode(sample), chatView(sample)};
}

VornBlockState chatInputState(QString name, const VornChatInputStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), chatInputStateValues(style), std::move(view)};
}

VornBlockState chatState(QString name, const ChatSample& sample)
{
    // Calls the same resolve as VornChatInput::style(), with isBound standing where the widget
    // tests onSubmit, so the listed values follow the widget's own rules.
    return chatInputState(std::move(name),
                          VornChatInputStyle::resolve(sample.placeholder, sample.action, sample.draft, sample.arm, sample.isEnabled,
                                                      sample.isBound),
                          chatView(sample));
}

ChatSample chatKnobSample(const ChatInputKnobProps& props)
{
    // Leaves the draft at its empty default; neither the knobs' view nor their code reads it.
    return {props.placeholder, props.action, props.arm, props.isEnabled, props.isBound};
}

} // namespace

const QList<VornBlockExample>& chatInputExamples()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<VornBlockExample> examples{
        chatExample(QStringLiteral("The affordance a document draws (unbound)"), {QStringLiteral("Ask…"), QStringLiteral("send")}),
        chatExample(QStringLiteral("Bound to a host that owns the write"),
                    {dyraPrompt, QStringLiteral("invoke:dyra.send"), VornChatInputArm::standard, true, true}),
        chatExample(QStringLiteral("The macOS composer arm"),
                    {dyraPrompt, QStringLiteral("invoke:dyra.send"), VornChatInputArm::macComposer, true, true}),
        chatExample(QStringLiteral("No placeholder, no action — the fallback well"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> chatInputStateValues(const VornChatInputStyle& style)
{
    // "action" shows the resolved row, not the authored text. An arm without a text size of its
    // own reads "platform" in the last row.
    return {{QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("usesFallbackPlaceholder"), flagWord(style.usesFallbackPlaceholder)},
            {QStringLiteral("arm"), VornChatInputArms::rawValue(style.arm)},
            {QStringLiteral("isEnabled"), flagWord(style.isEnabled)},
            {QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("canSend"), flagWord(style.canSend)},
            {QStringLiteral("submitsOnReturn"), flagWord(style.submitsOnReturn)},
            {QStringLiteral("action"), style.actionRow},
            {QStringLiteral("fieldTextSize"), style.fieldTextSize ? numberWord(*style.fieldTextSize) : QStringLiteral("platform")}};
}

const QList<VornBlockState>& chatInputStates()
{
    const QString mutate = QStringLiteral("mutate:messages.send:text");
    const QString shipIt = QStringLiteral("Ship it");
    // The second and third states differ only in their draft, "Ship it" against three spaces, so
    // any difference in their values is due to the blank draft. The last two differ in isEnabled
    // and also in draft, which the disarmed one leaves empty.
    static const QList<VornBlockState> states{
        chatState(QStringLiteral("unbound — the standard arm"), {QStringLiteral("Ask…"), QStringLiteral("send")}),
        chatState(QStringLiteral("bound — return submits"),
                  {dyraPrompt, QStringLiteral("invoke:dyra.send"), VornChatInputArm::standard, true, true, shipIt}),
        chatState(QStringLiteral("blank draft — send is dead"),
                  {dyraPrompt, QStringLiteral("invoke:dyra.send"), VornChatInputArm::standard, true, true, QStringLiteral("   ")}),
        chatState(QStringLiteral("mac composer"), {dyraPrompt, mutate, VornChatInputArm::macComposer, true, true, shipIt}),
        chatState(QStringLiteral("mac composer, disarmed (no recipient yet)"), {dyraPrompt, mutate, VornChatInputArm::macComposer, false, true}),
    };
    return states;
}

const QList<VornBlockProp>& chatInputProps()
{
    using Provenance = VornBlockProp::Provenance;
    // Names and types are plain strings that the compiler cannot check against
    // VornChatInput::Props, so a renamed or retyped member has to be changed here by hand. The
    // first two rows come from the block's attributes, the other three from the host.
    static const QList<VornBlockProp> props{
        {QStringLiteral("placeholder"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("placeholder")),
         QStringLiteral("the field's prompt; a blank one draws \"Message…\", so an attributeless composer is still a composer")},
        {QStringLiteral("action"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("action")),
         QStringLiteral("a STATE ROW, never a link: the style reads the minimal grammar's verb and target "
                        "(`mutate:messages.send:text` → mutate · messages.send) and the raw string never reaches the link service")},
        {QStringLiteral("arm"), QStringLiteral("VornChatInputArm"), Provenance::wiring(),
         QStringLiteral("which well draws — the adapter resolves it from the host's `vornDocMacComposer`, so the component "
                        "never reads a host flag to decide what it is")},
        {QStringLiteral("isEnabled"), QStringLiteral("bool"), Provenance::wiring(),
         QStringLiteral("the host's `vornDocChatInputEnabled`: compose mode arms the field only once a recipient chip exists")},
        {QStringLiteral("onSubmit"), QStringLiteral("std::function<void(const QString&)>"), Provenance::wiring(),
         QStringLiteral("the host's `vornDocChatSubmit` — the one owner of the write; none keeps the inert affordance every "
                        "other client draws")},
    };
    return props;
}

const QList<VornBlockMetric>& chatInputMetrics()
{
    namespace M = VornChatInputMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are the constants the widget lays itself out with, so a changed value follows
    // along; a new constant appears only once it gets a row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("fieldPaddingHorizontal"), M::fieldPaddingHorizontal, pt},
        {QStringLiteral("fieldPaddingVertical"), M::fieldPaddingVertical, pt},
        {QStringLiteral("sendGlyphSize"), M::sendGlyphSize, pt},
        {QStringLiteral("composerGap"), M::composerGap, pt},
        {QStringLiteral("composerPadding"), M::composerPadding, pt},
        {QStringLiteral("composerFieldPaddingVertical"), M::composerFieldPaddingVertical, pt},
        {QStringLiteral("composerFieldPaddingHorizontal"), M::composerFieldPaddingHorizontal, pt},
        {QStringLiteral("composerFieldTextSize"), M::composerFieldTextSize, pt},
        {QStringLiteral("composerFieldBorderWidth"), M::composerFieldBorderWidth, pt},
        {QStringLiteral("composerSendSize"), M::composerSendSize, pt},
        {QStringLiteral("composerSendGlyphSize"), M::composerSendGlyphSize, pt},
    };
    return metrics;
}

ChatInputKnobProps chatInputKnobProps(const VornBlockKnobValues& values)
{
    // The keys read here must match those declared in chatInputKnobs. With the placeholder knob
    // off the prompt stays unset and the field draws its fallback.
    ChatInputKnobProps props;
    if (values.isOn(QStringLiteral("placeholder"))) props.placeholder = QStringLiteral("Ask…");
    // Fixed, as no knob controls the action.
    props.action = QStringLiteral("send");
    // The picked word is turned into an arm by name, so the options offered in chatInputKnobs must
    // be words that from() knows.
    props.arm = VornChatInputArms::from(values.pick(QStringLiteral("arm")));
    props.isEnabled = values.isOn(QStringLiteral("enabled"));
    props.isBound = values.isOn(QStringLiteral("bound"));
    return props;
}

QString chatInputKnobCode(const VornBlockKnobValues& values) { return chatCode(chatKnobSample(chatInputKnobProps(values))); }

const VornBlockKnobs& chatInputKnobs()
{
    // The starting positions, prompt on, unbound, enabled and standard, describe the same composer
    // as the sample call in chatInput().
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("placeholder"), true), VornBlockKnob::toggle(QStringLiteral("bound"), false),
         VornBlockKnob::toggle(QStringLiteral("enabled"), true),
         VornBlockKnob::pick(QStringLiteral("arm"), {QStringLiteral("standard"), QStringLiteral("macComposer")}, QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call makes a new widget instead of using setProps, so a draft typed into an
            // earlier one is not carried over.
            return new VornChatInput(chatPropsOf(chatKnobSample(chatInputKnobProps(values))), parent);
        },
        chatInputKnobCode,
    };
    return knobs;
}

const VornBlockEntry& chatInput()
{
    // Building the entry calls the list functions above and so builds their lists as well. None of
    // them may call chatInput() in turn, since re-entering a static during its own initialisation
    // is undefined.
    static const VornBlockEntry entry{
        QStringLiteral("chat-input-simple"),
        QStringLiteral("VornChatInput"),
        QStringLiteral("ChatInputSimpleBlockView"),
        QStringLiteral("VornChatInputStyle"),
        QStringLiteral("Blocks/ChatInput"),
        VornBlockTier::chrome,
        QStringLiteral("The composer well — placeholder, draft and the send affordance; the write is a host's "
                       "(`vornDocChatSubmit`), and `action=` is read as a verb and a target, never followed."),
        QStringLiteral("send"),
        chatInputExamples(),
        chatInputStates(),
        chatInputProps(),
        chatInputMetrics(),
        chatCode({QStringLiteral("Ask…"), QStringLiteral("send")}),
        QStringLiteral("::chat-input-simple[placeholder=\"Ask…\" action=send]\n::"),
        chatInputKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
