/*
 * Holds the resolved form of a kernel card, which the widget draws and the gallery lists without
 * either reading the raw settings again. resolve() is the one function here that fills the fields,
 * using the static helpers for blanks, line order and the count; the fixed words and metrics sit
 * beside it so that drawing code takes them from one place.
 */
#pragma once
// The kernel card's display decisions: the language and environment, the ledger of runtime, packages,
// sandbox and the further settings in that order, the count of its lines, the empty arm and the label of
// its head.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <optional>

namespace VornDocKit {

struct VornKernelStyle {
    // Holds the value after present(), so a set value can be drawn as a chip without another blank
    // check.
    std::optional<QString> lang;
    std::optional<QString> env;
    // The ledger lines after conversion to rows; settingCount, countSentence and isEmpty are all
    // derived from this list and go stale if it is edited alone.
    QList<VornDocLedgerRow> rows;
    int settingCount = 0;
    QString countSentence;
    // Starts true to agree with the other defaults: no language, no environment and no rows.
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString glyph() { return QStringLiteral("settings"); }
    static QString headSymbol() { return QStringLiteral("gearshape"); }
    static QString title() { return QStringLiteral("kernel"); }
    static QString emptyDetail() { return QStringLiteral("no language, no environment, no settings"); }
    static QString emptyCountSentence() { return QStringLiteral("No settings"); }
    static QString runtimeKey() { return QStringLiteral("runtime"); }
    static QString packagesKey() { return QStringLiteral("packages"); }
    static QString sandboxKey() { return QStringLiteral("sandbox"); }
    static QString packageSeparator() { return QStringLiteral(", "); }

    static std::optional<QString> present(const std::optional<QString>& text) { return VornDocCardWords::present(text); }
    // The trimmed names that are not blank joined by ", "; none left gives none.
    static std::optional<QString> packageList(const QStringList& packages);
    // Gives runtime, packages, sandbox and then the other properties; a named setting that is
    // absent or blank adds no line.
    static QList<VornDocLedgerProperty> ledger(const std::optional<QString>& runtime, const QStringList& packages,
                                               const std::optional<QString>& sandbox, const QList<VornDocLedgerProperty>& properties);
    // Hands both word forms to countSentence, which picks the wording for the count.
    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("setting"), QStringLiteral("settings"));
    }

    static VornKernelStyle resolve(const std::optional<QString>& lang, const std::optional<QString>& env,
                                   const std::optional<QString>& runtime, const QStringList& packages,
                                   const std::optional<QString>& sandbox, const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornKernelStyle&, const VornKernelStyle&) = default;
};

namespace VornKernelMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
// A fixed 8, unlike the other constants here, so a change to the shared card metrics does not move
// this card's horizontal chip padding.
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = VornDocCardMetrics::keyWidth;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornKernelMetrics

} // namespace VornDocKit
