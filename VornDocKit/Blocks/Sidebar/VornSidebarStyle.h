#pragma once
// Every display decision of the sidebar card: its edge (which only picks the toggle's glyph: the page
// places the card), its cap, whether the reader may fold it and whether it is folded, the toggle's words,
// and the gate verdict it records.
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornSidebarPosition { leading, trailing };

namespace VornSidebarPositions {
inline constexpr std::array allCases{VornSidebarPosition::leading, VornSidebarPosition::trailing};
QString rawValue(VornSidebarPosition position);
QString authoredWord(VornSidebarPosition position);
QString toggleGlyph(VornSidebarPosition position);
// Trimmed of spaces and tabs, case folded: right, trailing and end are trailing; every other word leading.
VornSidebarPosition named(const std::optional<QString>& word);
} // namespace VornSidebarPositions

struct VornSidebarStyle {
    VornSidebarPosition position = VornSidebarPosition::leading;
    std::optional<double> maxWidth;
    bool isReleased = true;
    bool isCollapsible = false;
    bool isCollapsed = false;
    bool showsChildren = true;
    QString toggleLabel;
    QString toggleHint;
    QString toggleGlyph;
    bool isEmpty = true;
    QString gate;

    static QString showLabel() { return QStringLiteral("Show sidebar"); }
    static QString hideLabel() { return QStringLiteral("Hide sidebar"); }
    static QString showHint() { return QStringLiteral("Shows the sidebar's blocks"); }
    static QString hideHint() { return QStringLiteral("Hides the sidebar's blocks"); }
    static QString accessibilityLabel() { return QStringLiteral("Sidebar"); }

    static VornSidebarStyle resolve(const std::optional<QString>& position, bool collapsible, std::optional<double> maxWidth,
                                    bool isCollapsed, int childCount, const QString& gate);

    friend bool operator==(const VornSidebarStyle&, const VornSidebarStyle&) = default;
};

namespace VornSidebarMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 10;
inline constexpr double cornerRadius = 10;
inline constexpr double backgroundOpacity = 0.6;
// Seconds.
inline constexpr double collapseAnimationDuration = 0.15;
} // namespace VornSidebarMetrics

} // namespace VornDocKit
