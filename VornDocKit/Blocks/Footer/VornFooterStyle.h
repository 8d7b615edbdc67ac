#pragma once
// What the site footer decides before it draws: whether its link sections, its social marks and its
// copyright line show, how many there are, and which mark stands for a platform word. Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornFooterMetrics {
inline constexpr qreal spacing = 16;
inline constexpr qreal sectionSpacing = 14;
inline constexpr qreal linkSpacing = 6;
inline constexpr qreal socialSpacing = 14;
inline constexpr qreal markSpacing = 6;
inline constexpr qreal markSize = 12;
inline constexpr qreal paddingVertical = 16;
} // namespace VornFooterMetrics

struct VornFooterStyle {
    bool showsSections = false;
    int sectionCount = 0;
    bool showsSocial = false;
    int socialCount = 0;
    bool showsCopyright = false;

    static VornFooterStyle resolve(int sectionCount, int socialCount, const std::optional<QString>& copyright);
    // The platform word trimmed of spaces and tabs and lower-cased; a word outside the table is a link.
    static QString socialSymbol(const QString& platform);

    friend bool operator==(const VornFooterStyle&, const VornFooterStyle&) = default;
};

} // namespace VornDocKit
