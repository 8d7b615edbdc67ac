/*
 * Builds the gallery page for the chat thread: sample conversations, live previews, printed calls,
 * tables of states, parameters and metrics, and knobs. Most of it starts from a ThreadSample, from
 * which threadPropsOf() leads to the widget and threadCode() to the printed call, so that both
 * show the same inputs. The knobs reach their own widget and text by way of chatThreadKnobProps().
 * The lists are function-local statics built on first use, and chatThread() gathers them into one
 * entry.
 */
#include "VornDocKit/Blocks/ChatThread/VornChatThreadCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// One sample thread: the view's inputs and the name of its sample list, as the printed call writes it.
struct ThreadSample {
    // A field left empty is left out of the printed call and reaches the widget as an absent
    // value.
    std::optional<QString> source;
    std::optional<QString> onAction;
    std::optional<QString> onReact;
    std::optional<QString> onDocOpen;
    // Names one of the three sample functions and does not hold the messages, because the printed
    // call needs the name and sampleMessages() can turn it into the list.
    std::optional<QString> messagesMember;
};

QList<VornChatMessage> sampleMessages(const std::optional<QString>& member)
{
    if (!member) return {};
    if (*member == u"chatThreadIncoming") return chatThreadIncoming();
    if (*member == u"chatThreadConversation") return chatThreadConversation();
    // Any name but the two above lands here, so a new sample list needs its own test before this
    // line, or its preview would show the own-side messages.
    return chatThreadOwnOnly();
}

VornChatThread::Props threadPropsOf(const ThreadSample& sample)
{
    return {sample.source, sample.onAction, sample.onReact, sample.onDocOpen, sampleMessages(sample.messagesMember)};
}

QString threadCode(const ThreadSample& sample)
{
    QList<CodeArgument> arguments;
    // Arguments go in a fixed order and only when set, so a sample with nothing but messagesMember
    // prints a call whose one argument is messages.
    if (sample.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*sample.source)};
    if (sample.onAction) arguments << CodeArgument{QStringLiteral("onAction"), codeString(*sample.onAction)};
    if (sample.onReact) arguments << CodeArgument{QStringLiteral("onReact"), codeString(*sample.onReact)};
    if (sample.onDocOpen) arguments << CodeArgument{QStringLiteral("onDocOpen"), codeString(*sample.onDocOpen)};
    if (sample.messagesMember) arguments << CodeArgument{QStringLiteral("messages"), codeMember(*sample.messagesMember)};
    return codeCall(QStringLiteral("VornChatThread"), arguments);
}

VornBlockViewBuilder threadView(const ThreadSample& sample)
{
    // The sample is captured by copy, because the builder can outlive the caller's reference. Each
    // call makes a new widget with the given parent.
    return [sample](QWidget* parent) -> QWidget* { return new VornChatThread(threadPropsOf(sample), parent); };
}

VornBlockExample threadExample(QString title, const ThreadSample& sample)
{
    return {std::move(title), chatThreadExampleWidth, threadCode(sample), threadView(sample)};
}

VornBlockState threadState(QString name, const ThreadSample& sample)
{
    // The table is resolved from the same sample that the preview is built from, so the listed
    // values describe the widget beside them.
    const VornChatThread::Props props = threadPropsOf(sample);
    return {std::move(name),
            chatThreadStateValues(VornChatThreadStyle::resolve(props.source, props.onAction, props.onReact, props.onDocOpen, props.messages)),
            threadView(sample)};
}

// Constants in one file are initialised from top to bottom, so these strings have to stand before
// the samples that copy them.
const QString dyraConversation = QStringLiteral("dyra.conversation");
const QString runAction = QStringLiteral("run_action");
const QString reactAction = QStringLiteral("mutate:messages.react:emoji");

// Only source and onAction are given; the other fields stay empty, and without messages the thread
// draws its placard.
const ThreadSample boundPlacard{dyraConversation, runAction};
const ThreadSample fullConversation{QStringLiteral("chat.thread"), runAction, reactAction, QStringLiteral("open:/docs/{id}"),
                                    QStringLiteral("chatThreadConversation")};

// Turns knob props back into a sample so that threadCode() can print them. The messages are not
// carried over, only the name of their list.
ThreadSample threadKnobSample(const ChatThreadKnobProps& props)
{
    std::optional<QString> member;
    // Takes what follows the last "::", so "VornBlockCatalog::chatThreadIncoming" becomes
    // "chatThreadIncoming", the bare form that threadCode() expects.
    if (props.messagesConstant) member = props.messagesConstant->section(QStringLiteral("::"), -1);
    return {props.source, props.onAction, props.onReact, std::nullopt, member};
}

VornChatMessage ownMessage(QString time, QString text) { return {VornChatSide::own, std::nullopt, std::move(time), std::move(text), {}}; }

} // namespace

const QList<VornChatMessage>& chatThreadIncoming()
{
    static const QList<VornChatMessage> messages{
        {VornChatSide::them, QStringLiteral("Pellor"), QStringLiteral("1:42 PM"), QStringLiteral("Shipping the review round today."), {}}};
    return messages;
}

const QList<VornChatMessage>& chatThreadConversation()
{
    // Covers inline Markdown and reactions in one list: "Love" counts 2 and includes the viewer's
    // own, "+1" counts 4 and does not. The markup sample in chatThread() repeats these counts.
    static const QList<VornChatMessage> messages{
        {VornChatSide::them,
         QStringLiteral("Pellor"),
         QStringLiteral("1:42 PM"),
         QStringLiteral("Shipping the **review round** today."),
         {{QStringLiteral("Love"), 2, true}, {QStringLiteral("+1"), 4, false}}},
        ownMessage(QStringLiteral("1:45 PM"), QStringLiteral("On it — the ledger is green.")),
    };
    return messages;
}

const QList<VornChatMessage>& chatThreadOwnOnly()
{
    static const QList<VornChatMessage> messages{ownMessage(QStringLiteral("9:01 AM"), QStringLiteral("Gates are green.")),
                                                 ownMessage(QStringLiteral("9:02 AM"), QStringLiteral("Pushing the lane now."))};
    return messages;
}

const QList<VornBlockExample>& chatThreadExamples()
{
    // The designated initialisers set messagesMember alone, so those two samples have no source
    // and no actions.
    static const QList<VornBlockExample> examples{
        threadExample(QStringLiteral("Bound to a conversation — the affordance"), boundPlacard),
        threadExample(QStringLiteral("One incoming message"), {.messagesMember = QStringLiteral("chatThreadIncoming")}),
        threadExample(QStringLiteral("A conversation, with the viewer's own reaction"), fullConversation),
        threadExample(QStringLiteral("Own side only — no sender lines"), {.messagesMember = QStringLiteral("chatThreadOwnOnly")}),
    };
    return examples;
}

QList<VornBlockState::Value> chatThreadStateValues(const VornChatThreadStyle& style)
{
    // An empty action list reads as a dash and not as a blank cell; several actions are joined by
    // a middle dot.
    return {{QStringLiteral("isPlacard"), flagWord(style.isPlacard)},
            {QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("detail"), textWord(style.detail)},
            {QStringLiteral("actions"), style.actions.isEmpty() ? QStringLiteral("—") : style.actions.join(QStringLiteral(" · "))},
            {QStringLiteral("messages"), QString::number(style.messageCount)},
            {QStringLiteral("own"), QString::number(style.ownCount)},
            {QStringLiteral("reactions"), QString::number(style.reactionCount)},
            {QStringLiteral("hasMine"), flagWord(style.hasMine)}};
}

const QList<VornBlockState>& chatThreadStates()
{
    // The second sample is wholly empty, with no source, action or messages, which sets an unbound
    // placard against the bound one.
    static const QList<VornBlockState> states{
        threadState(QStringLiteral("placard, bound"), boundPlacard),
        threadState(QStringLiteral("placard, unbound"), {}),
        threadState(QStringLiteral("one incoming message"), {.messagesMember = QStringLiteral("chatThreadIncoming")}),
        threadState(QStringLiteral("a conversation with reactions, one mine"), fullConversation),
        threadState(QStringLiteral("own side only"), {.messagesMember = QStringLiteral("chatThreadOwnOnly")}),
    };
    return states;
}

const QList<VornBlockProp>& chatThreadProps()
{
    using Provenance = VornBlockProp::Provenance;
    // Used only on the first call, when the static list is built; later calls return that list
    // unchanged.
    const QString optionalText = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), optionalText, Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the registry binding a host resolves the messages from; with no authored children it is all the placard can "
                        "show")},
        {QStringLiteral("onAction"), optionalText, Provenance::attribute(QStringLiteral("on-action")),
         QStringLiteral("a STATE ROW, never a link — the host action a message's own action fires; raw never reaches the link "
                        "service")},
        {QStringLiteral("onReact"), optionalText, Provenance::attribute(QStringLiteral("on-react")),
         QStringLiteral("the tapback seam (0.12): its presence is what tells a host to offer reactions; the kit's pills stay "
                        "read-only")},
        {QStringLiteral("onDocOpen"), optionalText, Provenance::attribute(QStringLiteral("on-doc-open")),
         QStringLiteral("the doc-chip open seam (0.12); same rule")},
        {QStringLiteral("messages"), QStringLiteral("QList<VornChatMessage>"), Provenance::body(QStringLiteral("- own / - them message lines")),
         QStringLiteral("0.17's authored children: side (own|me|them), sender=, time=, reactions=\"label:count:mine|…\" — the "
                        "component's own value type, mapped from NativeChatMessage by the adapter")},
    };
    return props;
}

const QList<VornBlockMetric>& chatThreadMetrics()
{
    namespace M = VornChatThreadMetrics;
    namespace P = VornDocChromeEmptyStateMetrics;
    const QString pt = QStringLiteral("pt");
    // The first ten values are read from the constants the bubbles and the thread draw with, so a
    // changed constant shows here without an edit. The placard rows come from that widget's own
    // metrics, since a thread without messages shows it.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("gap"), M::gap, pt},
        {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("paddingHorizontal"), M::paddingHorizontal, pt},
        {QStringLiteral("paddingVertical"), M::paddingVertical, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("oppositeMinWidth"), M::oppositeMinWidth, pt},
        {QStringLiteral("reactionSpacing"), M::reactionSpacing, pt},
        {QStringLiteral("reactionPaddingHorizontal"), M::reactionPaddingHorizontal, pt},
        {QStringLiteral("reactionPaddingVertical"), M::reactionPaddingVertical, pt},
        {QStringLiteral("reactionMineFillOpacity"), M::reactionMineFillOpacity, QStringLiteral("alpha")},
        {QStringLiteral("placardSpacing"), P::spacing, pt},
        {QStringLiteral("placardTextSpacing"), P::textSpacing, pt},
        {QStringLiteral("placardPadding"), P::padding, pt},
        {QStringLiteral("placardCornerRadius"), P::cornerRadius, pt},
    };
    return metrics;
}

// Maps the three toggles to inputs, for the preview and the printed code alike. The reactions
// toggle does two things: it sets onReact and it picks the list that messages shows. With
// reactions on and messages off, onReact is set but the list stays empty, so the placard is drawn.
ChatThreadKnobProps chatThreadKnobProps(const VornBlockKnobValues& values)
{
    ChatThreadKnobProps props;
    if (values.isOn(QStringLiteral("source"))) props.source = dyraConversation;
    // Tied to no toggle, so the action is present in every knob setting.
    props.onAction = runAction;
    const bool reactions = values.isOn(QStringLiteral("reactions"));
    if (reactions) props.onReact = reactAction;
    if (values.isOn(QStringLiteral("messages"))) {
        const QString member = reactions ? QStringLiteral("chatThreadConversation") : QStringLiteral("chatThreadIncoming");
        props.messages = sampleMessages(member);
        // The name travels with the list because the list cannot tell which function made it;
        // threadKnobSample() cuts the qualifier off again.
        props.messagesConstant = QStringLiteral("VornBlockCatalog::") + member;
    }
    return props;
}

// With source on and the other two off, the sample equals boundPlacard field by field, so the text
// is the same as the call printed in chatThread().
QString chatThreadKnobCode(const VornBlockKnobValues& values) { return threadCode(threadKnobSample(chatThreadKnobProps(values))); }

const VornBlockKnobs& chatThreadKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("messages"), false),
         VornBlockKnob::toggle(QStringLiteral("reactions"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ChatThreadKnobProps props = chatThreadKnobProps(values);
            // onDocOpen has no toggle and is passed empty, as it is in threadKnobSample(); the two
            // must agree, or the printed code would not match the preview.
            return new VornChatThread({props.source, props.onAction, props.onReact, std::nullopt, props.messages}, parent);
        },
        chatThreadKnobCode,
    };
    return knobs;
}

const VornBlockEntry& chatThread()
{
    // The first call also builds the lists it names, each behind its own static. None of them may
    // call chatThread() back, since re-entering a static's initialisation is undefined behaviour.
    // The fields are positional and many are strings, so two swapped ones would still compile.
    static const VornBlockEntry entry{
        QStringLiteral("chat-thread"),
        QStringLiteral("VornChatThread"),
        QStringLiteral("ChatThreadBlockView"),
        QStringLiteral("VornChatThreadStyle"),
        QStringLiteral("Blocks/ChatThread"),
        VornBlockTier::chrome,
        QStringLiteral("The conversation — authored `- own` / `- them` lines draw bubbles with reaction pills and an in-bubble time; a "
                       "`source=` alone draws the block's affordance, and the three callbacks are a state row."),
        QStringLiteral("messages"),
        chatThreadExamples(),
        chatThreadStates(),
        chatThreadProps(),
        chatThreadMetrics(),
        threadCode(boundPlacard),
        QStringLiteral("::chat-thread[source=dyra.conversation on-action=run_action on-react=\"mutate:messages.react:emoji\"]\n"
                       "- them[sender=\"Pellor\" time=\"1:42 PM\" reactions=\"Love:2:mine|+1:4\"] Shipping the review round today.\n"
                       "- own[time=\"1:45 PM\"] On it — the ledger is green.\n::"),
        chatThreadKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
