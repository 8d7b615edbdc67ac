#pragma once
// The card the mount blocks (dashboard, feed, editor) draw what a host would mount with: the kind's glyph
// and title with its state chips, tinted with the theme's accent while the declared behaviour is active
// and in the secondary colour while it is not, over the declared source on one selectable line cut in the
// middle. Read as one element. Where nothing is declared a kind shows the kit's placard instead, or a
// quiet words line in the source's place.
#include "VornDocKit/Primitives/VornDocCard.h"

#include <optional>

namespace VornDocKit {

class VornDocSelectableLine;

namespace VornDocMountMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
} // namespace VornDocMountMetrics

struct VornDocMountChip {
    QString text;
    // The accent while the declared behaviour is active, the secondary colour while it is not.
    bool isActive = false;
    bool isMonospaced = false;
};

struct VornDocMountContent {
    QString glyph;
    QString title;
    QList<VornDocMountChip> chips;
    // The declared source; none draws `missingSource` instead, quiet and not selectable.
    std::optional<QString> source;
    QString missingSource;
    QString accessibilityLabel;
};

class VornDocMountCard : public VornDocCard {
public:
    explicit VornDocMountCard(QWidget* parent = nullptr) : VornDocCard(Reading::wholeCard, parent) {}

    void showMount(const VornDocMountContent& content);
    // The drawn chips in order; the source line while a source shows.
    const QList<VornDocChip*>& chips() const { return chips_; }
    VornDocSelectableLine* sourceLine() const { return source_; }
    QLabel* missingSourceLabel() const { return missing_; }

private:
    QList<VornDocChip*> chips_;
    VornDocSelectableLine* source_ = nullptr;
    QLabel* missing_ = nullptr;
};

} // namespace VornDocKit
