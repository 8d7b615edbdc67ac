/*
 * Turns the card's optional texts into display decisions: each is trimmed first, then either
 * tested for emptiness to show a line or replaced by a default label.
 */
#include "VornDocKit/Blocks/Gate/VornGateStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace {

// Absent and blank text both come out empty, so callers need one test.
QString labelTrimmed(const std::optional<QString>& text) { return text ? trimBlanks(*text).toString() : QString(); }

QString labelOrDefault(const std::optional<QString>& text, const QString& fallback)
{
    const QString word = labelTrimmed(text);
    return word.isEmpty() ? fallback : word;
}

} // namespace

VornGateStyle VornGateStyle::resolve(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                                     const std::optional<QString>& fieldLabel, const std::optional<QString>& submitLabel,
                                     const std::optional<QString>& error)
{
    VornGateStyle style;
    style.showsTitle = !labelTrimmed(title).isEmpty();
    style.showsSubtitle = !labelTrimmed(subtitle).isEmpty();
    style.showsError = !labelTrimmed(error).isEmpty();
    style.fieldLabel = labelOrDefault(fieldLabel, defaultFieldLabel());
    style.submitLabel = labelOrDefault(submitLabel, defaultSubmitLabel());
    // Built from the resolved label, so it must follow it: an absent label gives "Unlock —
    // preview, disabled".
    style.submitAccessibilityLabel = style.submitLabel + QStringLiteral(" — preview, disabled");
    return style;
}

} // namespace VornDocKit
