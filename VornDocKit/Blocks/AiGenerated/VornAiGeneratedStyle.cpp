/*
 * Resolves the authored values into what the card shows, treating blank text as absent before any
 * decision is made from it.
 */
#include "VornDocKit/Blocks/AiGenerated/VornAiGeneratedStyle.h"

#include "VornDocKit/Words.h"

#include <QStringList>

namespace VornDocKit {

std::optional<QString> VornAiGeneratedStyle::trimmed(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString value = trimSpacesTabsAndNewlines(*text).toString();
    if (value.isEmpty()) return std::nullopt;
    return value;
}

VornAiGeneratedStyle VornAiGeneratedStyle::resolve(const std::optional<QString>& model, const std::optional<QString>& date,
                                                   bool reviewed, const QString& content)
{
    VornAiGeneratedStyle style;
    style.model = trimmed(model);
    style.date = trimmed(date);
    style.hasBody = !trimSpacesTabsAndNewlines(content).isEmpty();
    style.isReviewed = reviewed;
    style.reviewWord = reviewWordFor(reviewed);
    // Absent parts are skipped rather than leaving a gap: without model and date the label reads
    // "AI generated, not reviewed".
    QStringList spoken{title()};
    if (style.model) spoken << *style.model;
    if (style.date) spoken << *style.date;
    spoken << style.reviewWord;
    style.accessibilityLabel = spoken.join(QStringLiteral(", "));
    // A date alone does not keep the card: with no model and no body the style is empty even when
    // a date is given.
    style.isEmpty = !style.hasBody && !style.model;
    return style;
}

} // namespace VornDocKit
