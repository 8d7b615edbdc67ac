#pragma once
// The provenance card's display decisions: the trimmed model and date, the review word, whether a
// passage follows, the empty arm, and the sentence the head line reads as.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornAiGeneratedStyle {
    std::optional<QString> model;
    std::optional<QString> date;
    bool isReviewed = false;
    QString reviewWord;
    bool hasBody = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString headSymbol() { return QStringLiteral("sparkles"); }
    static QString title() { return QStringLiteral("AI generated"); }
    static QString emptyDetail() { return QStringLiteral("no model, no body"); }
    static QString badgeWord() { return QStringLiteral("AI"); }
    static QString reviewedWord() { return QStringLiteral("reviewed"); }
    static QString notReviewedWord() { return QStringLiteral("not reviewed"); }
    static QString glyph() { return QStringLiteral("vorny-fin"); }

    // Trimmed of white space and line breaks; none when absent or blank.
    static std::optional<QString> trimmed(const std::optional<QString>& text);
    static QString reviewWordFor(bool reviewed) { return reviewed ? reviewedWord() : notReviewedWord(); }
    static VornAiGeneratedStyle resolve(const std::optional<QString>& model, const std::optional<QString>& date, bool reviewed,
                                        const QString& content);

    friend bool operator==(const VornAiGeneratedStyle&, const VornAiGeneratedStyle&) = default;
};

namespace VornAiGeneratedMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double badgePaddingHorizontal = 6;
inline constexpr double badgePaddingVertical = 2;
inline constexpr double badgeCornerRadius = 4;
inline constexpr double strokeWidth = 1;
inline constexpr double reviewedStrokeAlpha = 0.4;
inline constexpr double unreviewedStrokeAlpha = 0.5;
} // namespace VornAiGeneratedMetrics

} // namespace VornDocKit
