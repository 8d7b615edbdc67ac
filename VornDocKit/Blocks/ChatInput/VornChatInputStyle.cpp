/*
 * Turns a composer's raw inputs into plain values without touching a widget. resolve() builds a
 * whole style from one set of inputs and reads the action text through action(), while submit() is
 * the one function here that calls out, handing the draft to the callback it is given. The arm
 * helpers translate between the enum, its raw name and looser authored words.
 */
#include "VornDocKit/Blocks/ChatInput/VornChatInputStyle.h"

namespace VornDocKit {

namespace VornChatInputArms {

QString rawValue(VornChatInputArm arm)
{
    return arm == VornChatInputArm::macComposer ? QStringLiteral("macComposer") : QStringLiteral("standard");
}

std::optional<VornChatInputArm> fromRaw(QStringView raw)
{
    // Compares with rawValue() of each listed arm, so a new arm must be in all() and have its own
    // name in rawValue() to be found here. Case and padding count.
    for (VornChatInputArm arm : all())
        if (raw == rawValue(arm)) return arm;
    return std::nullopt;
}

const QList<VornChatInputArm>& all()
{
    static const QList<VornChatInputArm> arms{VornChatInputArm::standard, VornChatInputArm::macComposer};
    return arms;
}

VornChatInputArm resolve(bool macComposer) { return macComposer ? VornChatInputArm::macComposer : VornChatInputArm::standard; }

VornChatInputArm from(const std::optional<QString>& word)
{
    if (!word) return VornChatInputArm::standard;
    const QString folded = word->trimmed().toLower();
    if (folded == u"maccomposer" || folded == u"mac-composer" || folded == u"composer" || folded == u"mac")
        return VornChatInputArm::macComposer;
    return VornChatInputArm::standard;
}

} // namespace VornChatInputArms

std::optional<VornChatInputAction> VornChatInputStyle::action(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString whole = text->trimmed();
    if (whole.isEmpty()) return std::nullopt;
    // Stands when no known verb is found: "run_action" becomes an invoke of run_action, and
    // "open:" with nothing after it an invoke of "open:".
    VornChatInputAction action{QStringLiteral("invoke"), whole, std::nullopt};
    const qsizetype colon = whole.indexOf(u':');
    if (colon >= 0) {
        const QString head = whole.left(colon);
        const QString tail = whole.mid(colon + 1);
        if ((head == u"open" || head == u"invoke" || head == u"mutate") && !tail.isEmpty()) {
            action.verb = head;
            action.target = tail;
        }
    }
    if (action.verb == u"mutate") {
        // The last colon splits off the payload, so "mutate:messages.react:emoji" gives target
        // messages.react and payload emoji. A colon at either end of the target is left in place,
        // which keeps both parts non-empty.
        const qsizetype last = action.target.lastIndexOf(u':');
        if (last > 0 && last < action.target.size() - 1) {
            action.payload = action.target.mid(last + 1);
            action.target = action.target.left(last);
        }
    }
    return action;
}

std::optional<QString> VornChatInputStyle::submit(const QString& draft, const std::function<void(const QString&)>& to)
{
    const QString text = trimmed(draft);
    // Calling an empty std::function would throw, so a missing callback ends here in the same way
    // as a blank draft.
    if (text.isEmpty() || !to) return std::nullopt;
    to(text);
    return text;
}

VornChatInputStyle VornChatInputStyle::resolve(const std::optional<QString>& placeholder, const std::optional<QString>& action,
                                               const QString& draft, VornChatInputArm arm, bool isEnabled, bool isBound)
{
    VornChatInputStyle style;
    const QString prompt = trimmed(placeholder.value_or(QString()));
    style.usesFallbackPlaceholder = prompt.isEmpty();
    style.placeholder = prompt.isEmpty() ? fallbackPlaceholder() : prompt;
    if (const std::optional<VornChatInputAction> parsed = VornChatInputStyle::action(action)) {
        style.actionVerb = parsed->verb;
        style.actionTarget = parsed->target;
        style.actionRow = parsed->verb + QStringLiteral(" · ") + parsed->target;
    } else {
        style.actionRow = noAction();
    }
    style.canSend = isEnabled && !trimmed(draft).isEmpty();
    style.isBound = isBound;
    style.submitsOnReturn = isBound;
    // The standard arm leaves fieldTextSize empty; only macComposer sets it, to 13.5.
    if (arm == VornChatInputArm::macComposer) style.fieldTextSize = VornChatInputMetrics::composerFieldTextSize;
    style.arm = arm;
    style.isEnabled = isEnabled;
    return style;
}

} // namespace VornDocKit
