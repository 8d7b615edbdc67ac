#pragma once
// The block editor mount's decisions: the placard's label and detail (the document it would open), and
// the spoken label. Its geometry is the shared placard's.
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornBlockEditorMetrics {
inline constexpr double spacing = VornDocChromeEmptyStateMetrics::spacing;
inline constexpr double textSpacing = VornDocChromeEmptyStateMetrics::textSpacing;
inline constexpr double padding = VornDocChromeEmptyStateMetrics::padding;
inline constexpr double cornerRadius = VornDocChromeEmptyStateMetrics::cornerRadius;
} // namespace VornBlockEditorMetrics

struct VornBlockEditorStyle {
    static QString heading() { return QStringLiteral("Block editor"); }
    static QString unboundSentence() { return QStringLiteral("No document bound"); }
    static QString glyph() { return QStringLiteral("square.and.pencil"); }

    QString label = heading();
    std::optional<QString> detail;
    bool isBound = false;
    std::optional<QString> sourceLine;
    QString accessibilityLabel;

    static VornBlockEditorStyle resolve(const std::optional<QString>& source);

    friend bool operator==(const VornBlockEditorStyle&, const VornBlockEditorStyle&) = default;
};

} // namespace VornDocKit
