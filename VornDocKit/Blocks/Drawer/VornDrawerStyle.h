#pragma once
// Every display decision of the drawer: the launcher's words (the trigger, else the name), the edge whose
// glyph it shows, the panel's least width, and what assistive technologies read.
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornDrawerPosition { leading, trailing };

namespace VornDrawerPositions {
inline constexpr std::array allCases{VornDrawerPosition::leading, VornDrawerPosition::trailing};
QString rawValue(VornDrawerPosition position);
// Exactly "leading" or "trailing".
std::optional<VornDrawerPosition> fromRaw(QStringView raw);
QString glyph(VornDrawerPosition position);
// Trimmed of blanks, case folded: leading, left and start are leading; every other word trailing.
VornDrawerPosition named(const std::optional<QString>& word);
} // namespace VornDrawerPositions

struct VornDrawerStyle {
    QString label;
    bool usesName = false;
    VornDrawerPosition position = VornDrawerPosition::trailing;
    QString glyph;
    double width = 360;
    bool usesAuthoredWidth = false;
    QString launcherLabel;
    bool isEmpty = true;

    static VornDrawerStyle resolve(const QString& name, const std::optional<QString>& position, std::optional<double> width,
                                   const std::optional<QString>& trigger, int childCount);

    friend bool operator==(const VornDrawerStyle&, const VornDrawerStyle&) = default;
};

namespace VornDrawerMetrics {
inline constexpr double launcherPaddingHorizontal = 12;
inline constexpr double launcherPaddingVertical = 7;
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double defaultWidth = 360;
inline constexpr double macMinHeight = 280;
} // namespace VornDrawerMetrics

} // namespace VornDocKit
