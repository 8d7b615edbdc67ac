/*
 * Resolves authored chat data into plain values that can be compared and drawn. One resolve sums
 * up the whole thread, the other takes a single message and borrows the thread's speaker word and
 * reaction wording. Neither resolve calls the other or keeps state here, so their order does not
 * matter.
 */
#include "VornDocKit/Blocks/ChatThread/VornChatThreadStyle.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace VornChatSides {

QString rawValue(VornChatSide side) { return side == VornChatSide::own ? QStringLiteral("own") : QStringLiteral("them"); }

// The strict inverse of rawValue: case and padding count, so "Own" and "me" give nullopt here
// although from() reads both as own.
std::optional<VornChatSide> fromRaw(QStringView raw)
{
    if (raw == u"own") return VornChatSide::own;
    if (raw == u"them") return VornChatSide::them;
    return std::nullopt;
}

VornChatSide from(const std::optional<QString>& word)
{
    // A missing word must leave before the dereference below; after that " Me " becomes "me" and
    // lands on own.
    if (!word) return VornChatSide::them;
    const QString read = word->trimmed().toLower();
    return read == u"own" || read == u"me" ? VornChatSide::own : VornChatSide::them;
}

} // namespace VornChatSides

namespace {

// An action attribute counts when something besides spaces and tabs is left of it.
bool named(const std::optional<QString>& action) { return action && !trimSpacesAndTabs(*action).isEmpty(); }

} // namespace

VornChatThreadStyle VornChatThreadStyle::resolve(const std::optional<QString>& source, const std::optional<QString>& onAction,
                                                 const std::optional<QString>& onReact, const std::optional<QString>& onDocOpen,
                                                 const QList<VornChatMessage>& messages)
{
    VornChatThreadStyle style;
    style.detail = VornDocChromeEmptyState::sourceDetail(source);
    style.isBound = style.detail.has_value();
    // The names go in with a fixed order, whatever the author wrote first. The defaulted equality
    // compares this list in order, so reordering these lines changes which styles are equal.
    if (named(onAction)) style.actions << QStringLiteral("action");
    if (named(onReact)) style.actions << QStringLiteral("react");
    if (named(onDocOpen)) style.actions << QStringLiteral("doc-open");
    style.label = heading();
    // Only the message list decides the placard; a bound source with no messages still gives one.
    style.isPlacard = messages.isEmpty();
    style.messageCount = int(messages.size());
    for (const VornChatMessage& message : messages) {
        if (message.side == VornChatSide::own) ++style.ownCount;
        style.reactionCount += int(message.reactions.size());
        for (const VornChatReaction& reaction : message.reactions) style.hasMine = style.hasMine || reaction.isMine;
    }
    return style;
}

QString VornChatThreadStyle::reactionLabel(const QString& label, std::optional<std::uint32_t> count)
{
    // The unset test comes first because the count is dereferenced next. A count of 0 or 1 adds no
    // number.
    if (!count || *count < 2) return label;
    return label + u' ' + QString::number(*count);
}

QString VornChatBubbleStyle::Reaction::accessibilityLabel() const
{
    return isMine ? text + QStringLiteral(", your reaction") : text;
}

QString VornChatBubbleStyle::fillRawValue(Fill fill) { return fill == Fill::accentSoft ? QStringLiteral("accentSoft") : QStringLiteral("tertiary"); }

VornChatBubbleStyle VornChatBubbleStyle::resolve(const VornChatMessage& message)
{
    VornChatBubbleStyle style;
    style.side = message.side;
    style.isOwn = message.side == VornChatSide::own;
    style.sender = message.sender ? message.sender->trimmed() : QString();
    // A blank time is left unset, the same as a missing one, so a set timestamp always has text.
    if (message.timestamp) {
        const QString time = message.timestamp->trimmed();
        if (!time.isEmpty()) style.timestamp = time;
    }
    // An own message is spoken as "You" even when it names a sender; that name stays in
    // style.sender but is not shown.
    const QString speaker = style.isOwn ? VornChatThreadStyle::ownSpeaker() : style.sender;
    style.showsSender = !style.isOwn && !style.sender.isEmpty();
    for (qsizetype i = 0; i < message.reactions.size(); ++i) {
        const VornChatReaction& reaction = message.reactions[i];
        // The id is the reaction's position, which keeps two pills with the same label and count
        // distinct.
        style.reactions << Reaction{VornChatThreadStyle::reactionLabel(reaction.label, reaction.count), reaction.isMine,
                                    reaction.isMine ? Fill::accentSoft : Fill::tertiary, int(i)};
    }
    // "Hi" from Ana reads "Ana: Hi", from the own side "You: Hi", and with no sender just "Hi".
    style.accessibilityLabel = speaker.isEmpty() ? message.text : speaker + QStringLiteral(": ") + message.text;
    return style;
}

} // namespace VornDocKit
