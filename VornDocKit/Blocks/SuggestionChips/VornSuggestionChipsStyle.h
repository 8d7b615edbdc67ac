#pragma once
// What the `::suggestion-chips` placard says: the bound stream or the sentence that chips bind at app
// runtime, and the shape of the bound row as a footnote (a cap, "dismissible"). A document holds no chips.
// Pure.
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornSuggestionChipsStyle {
    QString label;
    std::optional<QString> detail;
    bool isBound = false;
    std::optional<QString> sourceLine;
    std::optional<qint64> max;
    bool isDismissible = false;
    std::optional<QString> footnote;
    QString accessibilityLabel;

    static QString heading() { return QStringLiteral("Suggestions"); }
    static QString unboundSentence() { return QStringLiteral("Chips bind at app runtime"); }
    static QString dismissibleWord() { return QStringLiteral("dismissible"); }
    static QString glyph() { return QStringLiteral("lightbulb"); }
    static QString footnoteGlyph() { return QStringLiteral("slider.horizontal.3"); }

    // A cap below 1 is no cap.
    static VornSuggestionChipsStyle resolve(const std::optional<QString>& source, std::optional<qint64> max, bool dismissible);
    // "up to N", "dismissible", both joined by " · ", or none.
    static std::optional<QString> footnoteFor(std::optional<qint64> max, bool dismissible);

    friend bool operator==(const VornSuggestionChipsStyle&, const VornSuggestionChipsStyle&) = default;
};

namespace VornSuggestionChipsMetrics {
inline constexpr double spacing = VornDocChromeEmptyStateMetrics::spacing;
inline constexpr double textSpacing = VornDocChromeEmptyStateMetrics::textSpacing;
inline constexpr double padding = VornDocChromeEmptyStateMetrics::padding;
inline constexpr double cornerRadius = VornDocChromeEmptyStateMetrics::cornerRadius;
inline constexpr double footnoteSpacing = 6;
} // namespace VornSuggestionChipsMetrics

} // namespace VornDocKit
