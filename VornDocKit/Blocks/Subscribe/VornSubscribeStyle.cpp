/*
 * Trims the authored strings, turns blank ones into none, and builds the card's caption,
 * placeholder and spoken label from what is left. submission() uses the same text() rule, so
 * changing it also changes which typed text can be submitted.
 */
#include "VornDocKit/Blocks/Subscribe/VornSubscribeStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

std::optional<QString> VornSubscribeStyle::text(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = QStringView(*text).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Copied out, since the view only borrows the caller's string.
    return trimmed.toString();
}

std::optional<QString> VornSubscribeStyle::destination(const std::optional<QString>& action)
{
    std::optional<QString> trimmed = text(action);
    // Compared after trimming, so " # " is refused too; an absent action never equals it.
    if (trimmed == refusedAction) return std::nullopt;
    return trimmed;
}

VornSubscribeStyle VornSubscribeStyle::resolve(const std::optional<QString>& action, const std::optional<QString>& placeholder,
                                               const QString& content)
{
    VornSubscribeStyle style;
    style.action = destination(action);
    const std::optional<QString> authoredPlaceholder = text(placeholder);
    style.placeholder = authoredPlaceholder.value_or(defaultPlaceholder);
    style.usesDefaultPlaceholder = !authoredPlaceholder;
    style.pitch = text(content);
    // "#" is an authored action the parser refused: the card still draws its field.
    style.isEmpty = !text(action) && !authoredPlaceholder && !style.pitch;
    style.actionCaption = style.action.value_or(noActionCaption);
    // Needs the caption set just above: with no destination it reads "Subscribe — no action".
    style.accessibilityLabel = QStringLiteral("Subscribe — ") + style.actionCaption;
    return style;
}

} // namespace VornDocKit
