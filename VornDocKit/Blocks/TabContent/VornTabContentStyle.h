#pragma once
// Every display decision of a tab's pane: its column cap and centring (a released column is never
// centred), the header name, whether it is empty, and the gate verdict it records.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornTabContentStyle {
    std::optional<double> maxWidth;
    bool isCentered = false;
    bool isReleased = true;
    QString tab;
    bool isEmpty = true;
    QString gate;

    static VornTabContentStyle resolve(const QString& tab, std::optional<double> maxWidth, bool isCentered, int childCount,
                                       const QString& gate);

    friend bool operator==(const VornTabContentStyle&, const VornTabContentStyle&) = default;
};

namespace VornTabContentMetrics {
inline constexpr double spacing = 10;
inline constexpr double headerTracking = 0.6;
// The column of the standard centred pane ("width=880 align=center"); nothing draws by it.
inline constexpr double contractColumnWidth = 880;
} // namespace VornTabContentMetrics

// A gate text as a container records it: trimmed, and "allow" when nothing is left.
QString recordedGate(const QString& gate);

} // namespace VornDocKit
