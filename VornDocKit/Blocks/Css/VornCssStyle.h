#pragma once
// The stylesheet card's display decisions: the body without the blank lines around it, its rules counted
// as its opening braces (nothing is parsed), the count sentence and the spoken head.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"

#include <QString>

namespace VornDocKit {

struct VornCssStyle {
    QString stylesheet;
    int ruleCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("CSS"); }
    static QString emptyCountSentence() { return QStringLiteral("No rules"); }
    static QString emptyDetail() { return QStringLiteral("no stylesheet"); }
    static QString glyph() { return QStringLiteral("code"); }
    static QString headSymbol() { return QStringLiteral("chevron.left.forwardslash.chevron.right"); }

    static QString stylesheetOf(const QString& content);
    static int ruleCountOf(const QString& stylesheet);
    static QString countSentenceOf(int count);
    static VornCssStyle resolve(const QString& content);

    friend bool operator==(const VornCssStyle&, const VornCssStyle&) = default;
};

namespace VornCssMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double codePadding = 12;
inline constexpr double codeCornerRadius = 6;
inline constexpr double lineSpacing = 3;
} // namespace VornCssMetrics

} // namespace VornDocKit
