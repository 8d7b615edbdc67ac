#pragma once
// Every display decision of the panel card: where the author put it (the shell places it; the card only
// records it), a fixed height or none, whether a host's surface makes it fill its column, the recorded
// gate verdict and what assistive technologies read.
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornPanelPosition { bottom, right, left };

namespace VornPanelPositions {
inline constexpr std::array allCases{VornPanelPosition::bottom, VornPanelPosition::right, VornPanelPosition::left};
QString authoredWord(VornPanelPosition position);
// Exactly "bottom", "right" or "left".
std::optional<VornPanelPosition> fromRaw(QStringView raw);
// Lenient: trailing/end are right, leading/start are left, every other word the bottom band.
VornPanelPosition from(const std::optional<QString>& word);
inline bool isSideColumn(VornPanelPosition position) { return position != VornPanelPosition::bottom; }
} // namespace VornPanelPositions

struct VornPanelStyle {
    VornPanelPosition position = VornPanelPosition::bottom;
    bool isResizable = false;
    std::optional<double> height;
    bool isIntrinsic = true;
    bool fillsColumn = false;
    bool isEmpty = true;
    QString gate;
    QString accessibilityValue;

    static QString accessibilityLabel() { return QStringLiteral("Panel"); }
    static QString resizableWord() { return QStringLiteral("resizable"); }

    static VornPanelStyle resolve(const std::optional<QString>& position, bool resizable, std::optional<double> height,
                                  bool hasHostBody, int childCount, const QString& gate);

    friend bool operator==(const VornPanelStyle&, const VornPanelStyle&) = default;
};

namespace VornPanelMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 10;
inline constexpr double cornerRadius = 10;
inline constexpr double backgroundOpacity = 0.6;
} // namespace VornPanelMetrics

// A length in points as a widget size: negative and not-a-number are 0, and anything past what a widget
// can be is held at that.
int widgetLength(double points);

} // namespace VornDocKit
