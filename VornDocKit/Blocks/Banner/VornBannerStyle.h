#pragma once
// What the `::banner` band decides before it draws: which of its rows show, how many buttons it has and
// whether its ground is a flat wash or a gradient. The caller makes every presence decision. Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornBannerMetrics {
inline constexpr qreal paddingVertical = 18;
inline constexpr qreal paddingHorizontal = 16;
inline constexpr qreal spacing = 8;
inline constexpr qreal buttonsTopPadding = 4;
inline constexpr qreal buttonsSpacing = 10;
inline constexpr qreal buttonPaddingHorizontal = 14;
inline constexpr qreal buttonPaddingVertical = 8;
inline constexpr qreal buttonStrokeWidth = 1.5;
inline constexpr qreal surfaceFlatAlpha = 0.12;
inline constexpr qreal surfaceGradientTopAlpha = 0.1;
inline constexpr qreal surfaceGradientBottomAlpha = 0.02;
} // namespace VornBannerMetrics

struct VornBannerStyle {
    bool showsHeadline = false;
    bool showsSubtitle = false;
    bool showsBody = false;
    int buttonCount = 0;
    bool flatSurface = false;

    bool showsButtons() const { return buttonCount > 0; }

    static VornBannerStyle resolve(bool hasHeadline, bool hasSubtitle, bool hasBody, int buttonCount, bool flatSurface)
    {
        return {hasHeadline, hasSubtitle, hasBody, buttonCount, flatSurface};
    }
    // There and not empty; blanks count.
    static bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }
    // Visible characters once white space and line breaks are trimmed from both ends.
    static bool hasBody(const QString& text) { return !text.trimmed().isEmpty(); }

    friend bool operator==(const VornBannerStyle&, const VornBannerStyle&) = default;
};

} // namespace VornDocKit
