/*
 * Turns the raw props, chip index and draft into the values the composer shows, and performs the
 * one delivery to a host. resolve cleans the modes first and then selects within the cleaned list,
 * so an index does not count blank entries. Nothing is kept between calls.
 */
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputStyle.h"

namespace VornDocKit {

QStringList VornRoutedChatInputStyle::cleanedModes(const QStringList& modes)
{
    QStringList kept;
    for (const QString& mode : modes)
        if (const QString word = mode.trimmed(); !word.isEmpty()) kept << word;
    return kept;
}

std::optional<int> VornRoutedChatInputStyle::selection(int index, int count)
{
    if (count <= 0) return std::nullopt;
    // A stale index falls back to the first: of three modes, 7 and -1 give 0, while 2 stays 2.
    return index >= 0 && index < count ? index : 0;
}

QString VornRoutedChatInputStyle::actionSentenceFor(const QString& action)
{
    const QString target = action.trimmed();
    return target.isEmpty() ? noActionSentence() : QStringLiteral("posts to ") + target;
}

VornRoutedChatInputStyle VornRoutedChatInputStyle::resolve(const QString& action, const std::optional<QString>& placeholder,
                                                           const QStringList& modes, int selectedIndex, const QString& draft)
{
    VornRoutedChatInputStyle style;
    const QString prompt = placeholder.value_or(QString()).trimmed();
    style.usesFallbackPlaceholder = prompt.isEmpty();
    style.placeholder = prompt.isEmpty() ? fallbackPlaceholder() : prompt;
    style.modes = cleanedModes(modes);
    style.selectedIndex = selection(selectedIndex, int(style.modes.size()));
    // The index is in range because selection was given the size of this same list.
    if (style.selectedIndex) style.selectedMode = style.modes[*style.selectedIndex];
    style.action = action.trimmed();
    style.hasAction = !style.action.isEmpty();
    style.actionSentence = actionSentenceFor(action);
    style.canSend = !draft.trimmed().isEmpty();
    style.accessibilityLabel = accessibilityTitle() + QStringLiteral(" \u2014 ") + style.actionSentence;
    return style;
}

std::optional<VornRoutedChatSend> VornRoutedChatInputStyle::send(const QString& draft, const std::optional<QString>& mode, const OnSend& to)
{
    const QString text = draft.trimmed();
    // An empty std::function throws when called, so a missing callback ends here, as a blank draft
    // does; no value means nothing was delivered.
    if (text.isEmpty() || !to) return std::nullopt;
    VornRoutedChatSend sent{text, mode};
    to(sent);
    return sent;
}

} // namespace VornDocKit
