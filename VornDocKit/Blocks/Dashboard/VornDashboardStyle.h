#pragma once
// Every display decision of the dashboard mount: the declared source (trimmed, none when blank, and then
// the placard), the refresh cadence (none for 0) as chip and phrase, and the spoken label.
#include "VornDocKit/Primitives/VornDocMountCard.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornDocKit {

struct VornDashboardStyle {
    std::optional<QString> source;
    std::optional<std::uint32_t> refresh;
    bool hasCadence = false;
    QString cadenceChip;
    QString cadenceSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Dashboard"); }
    static QString headSymbol() { return QStringLiteral("chart.bar"); }
    static QString glyph() { return QStringLiteral("bar-chart"); }
    static QString emptyDetail() { return QStringLiteral("source blank or external — only a relative path mounts"); }
    static QString noCadence() { return QStringLiteral("no auto-refresh"); }

    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> sourceOf(const std::optional<QString>& source);
    // None for none or 0.
    static std::optional<std::uint32_t> refreshOf(std::optional<std::uint32_t> refresh);
    // "every 30 s" and "refreshes every 30 s", the seconds as written, never in larger units.
    static QString cadenceChipOf(std::optional<std::uint32_t> refresh);
    static QString cadenceSentenceOf(std::optional<std::uint32_t> refresh);

    static VornDashboardStyle resolve(const std::optional<QString>& source, std::optional<std::uint32_t> refresh);

    friend bool operator==(const VornDashboardStyle&, const VornDashboardStyle&) = default;
};

// The mount card's constants.
namespace VornDashboardMetrics = VornDocMountMetrics;

} // namespace VornDocKit
