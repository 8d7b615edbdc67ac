#pragma once
// Every display decision of the modal: the words on the launcher and the sheet's head (the title, or the
// name when no title was written) and whether the sheet holds anything.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornModalStyle {
    QString label;
    bool usesName = false;
    QString launcherLabel;
    bool isEmpty = true;

    static QString glyph() { return QStringLiteral("rectangle.center.inset.filled"); }

    static VornModalStyle resolve(const QString& name, const std::optional<QString>& title, int childCount);

    friend bool operator==(const VornModalStyle&, const VornModalStyle&) = default;
};

namespace VornModalMetrics {
inline constexpr double launcherPaddingHorizontal = 12;
inline constexpr double launcherPaddingVertical = 7;
inline constexpr double headPaddingHorizontal = 16;
inline constexpr double headPaddingTop = 14;
inline constexpr double headPaddingBottom = 8;
inline constexpr double headSpacing = 12;
inline constexpr double closeSize = 28;
inline constexpr double bodyPaddingHorizontal = 16;
inline constexpr double bodyPaddingBottom = 16;
inline constexpr double bodySpacing = 12;
inline constexpr double macMinWidth = 420;
inline constexpr double macMinHeight = 320;
} // namespace VornModalMetrics

} // namespace VornDocKit
