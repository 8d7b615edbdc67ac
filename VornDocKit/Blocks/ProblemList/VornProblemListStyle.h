#pragma once
// What the `::problem-list` placard says: the bound diagnostics stream, or the sentence a clean list reads.
// The problems themselves belong to the host; a document carries only the stream's name. Pure.
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornProblemListStyle {
    QString label;
    std::optional<QString> detail;
    bool isBound = false;
    std::optional<QString> sourceLine;
    QString accessibilityLabel;

    static QString heading() { return QStringLiteral("Problems"); }
    static QString emptySentence() { return QStringLiteral("No problems reported"); }
    static QString glyph() { return QStringLiteral("exclamationmark.triangle"); }

    // A source blank after trimming spaces and tabs is no source.
    static VornProblemListStyle resolve(const std::optional<QString>& source);

    friend bool operator==(const VornProblemListStyle&, const VornProblemListStyle&) = default;
};

// The placard's own measures, which the gallery lists for this block.
namespace VornProblemListMetrics {
inline constexpr double spacing = VornDocChromeEmptyStateMetrics::spacing;
inline constexpr double textSpacing = VornDocChromeEmptyStateMetrics::textSpacing;
inline constexpr double padding = VornDocChromeEmptyStateMetrics::padding;
inline constexpr double cornerRadius = VornDocChromeEmptyStateMetrics::cornerRadius;
} // namespace VornProblemListMetrics

} // namespace VornDocKit
