/*
 * Turns a block's raw attributes into the texts the placard, the footnote and the screen reader
 * use, with resolve filtering the cap before anything is worded from it.
 */
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsStyle.h"

#include <QStringList>

namespace VornDocKit {

std::optional<QString> VornSuggestionChipsStyle::footnoteFor(std::optional<qint64> max, bool dismissible)
{
    QStringList pieces;
    if (max) pieces << QStringLiteral("up to ") + QString::number(*max);
    if (dismissible) pieces << dismissibleWord();
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.join(QStringLiteral(" · "));
}

VornSuggestionChipsStyle VornSuggestionChipsStyle::resolve(const std::optional<QString>& source, std::optional<qint64> max, bool dismissible)
{
    VornSuggestionChipsStyle style;
    style.sourceLine = VornDocChromeEmptyState::sourceDetail(source);
    style.isBound = style.sourceLine.has_value();
    if (max && *max >= 1) style.max = max;
    // Takes the filtered cap: a max of 0 with dismissible set gives "dismissible", not "up to 0 ·
    // dismissible".
    style.footnote = footnoteFor(style.max, dismissible);
    style.label = heading();
    style.detail = style.sourceLine ? *style.sourceLine : unboundSentence();
    style.isDismissible = dismissible;
    // The detail is set on both paths above, so the dereference has a value.
    QStringList spoken{style.label, *style.detail};
    if (style.footnote) spoken << *style.footnote;
    style.accessibilityLabel = spoken.join(QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit
