#pragma once
// What the `::hero` banner decides before it draws: its one alignment, which of its parts show, how many
// buttons it has, and whether its ground is a flat wash or a gradient. The caller makes every presence
// decision; resolving only carries them. Pure.
#include "VornDocKit/Renderer/SizeClass.h"

#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornHeroMetrics {
inline constexpr qreal paddingVertical = 24;
inline constexpr qreal paddingHorizontal = 16;
inline constexpr qreal spacing = 14;
inline constexpr qreal buttonsTopPadding = 4;
inline constexpr qreal buttonsSpacing = 10;
inline constexpr qreal badgePaddingHorizontal = 10;
inline constexpr qreal badgePaddingVertical = 4;
inline constexpr qreal badgeTracking = 0.6;
inline constexpr qreal badgeAlpha = 0.15;
inline constexpr qreal buttonPaddingHorizontal = 18;
inline constexpr qreal buttonPaddingVertical = 10;
inline constexpr qreal buttonStrokeWidth = 1.5;
inline constexpr qreal imagePlaceholderHeight = 160;
inline constexpr qreal imagePlaceholderAlpha = 0.1;
inline constexpr qreal surfaceFlatAlpha = 0.12;
inline constexpr qreal surfaceGradientTopAlpha = 0.1;
inline constexpr qreal surfaceGradientBottomAlpha = 0.02;
} // namespace VornHeroMetrics

struct VornHeroStyle {
    enum class Align : quint8 { left, center, right };

    Align align = Align::center;
    bool showsImage = false;
    bool showsBadge = false;
    bool showsHeadline = false;
    bool showsSubtitle = false;
    bool showsBody = false;
    int buttonCount = 0;
    bool flatSurface = false;

    bool showsButtons() const { return buttonCount > 0; }

    static VornHeroStyle resolve(const QString& align, bool hasImage, bool hasBadge, bool hasHeadline, bool hasSubtitle,
                                 bool hasBody, int buttonCount, bool flatSurface);
    // Buttons stack full width on a phone-sized page and sit in a row on wider ones.
    static bool stacksButtons(VornDocSizeClass sizeClass) { return sizeClass == VornDocSizeClass::mobile; }

    friend bool operator==(const VornHeroStyle&, const VornHeroStyle&) = default;
};

namespace VornHeroAligns {
QString rawValue(VornHeroStyle::Align align);
// Exactly "left", "center" or "right".
std::optional<VornHeroStyle::Align> fromRaw(QStringView raw);
const QList<VornHeroStyle::Align>& all();
// The authored word trimmed and lower-cased: "left" and "right" are theirs, every other word centres.
VornHeroStyle::Align from(const QString& word);
// The stack's alignment, the placement inside a full-width frame and the lines' alignment are one.
Qt::Alignment horizontal(VornHeroStyle::Align align);
} // namespace VornHeroAligns

} // namespace VornDocKit
