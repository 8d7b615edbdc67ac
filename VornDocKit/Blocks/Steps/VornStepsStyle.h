#pragma once
// The decisions of one row of the numbered steps: its number (its position, whatever the source
// numbered), whether the connector runs on to the next badge, whether the time shows, and the space under
// the row that the connector spans; with the rows' geometry.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornStep {
    QString title;
    std::optional<QString> time;
    // Inline Markdown.
    QString text;

    const QString& id() const { return title; }
    friend bool operator==(const VornStep&, const VornStep&) = default;
};

namespace VornStepsMetrics {
inline constexpr double badgeSize = 28;
inline constexpr double columnSpacing = 12;
inline constexpr double textSpacing = 4;
inline constexpr double titleTimeSpacing = 8;
inline constexpr double connectorWidth = 2;
inline constexpr double connectorAlpha = 0.25;
inline constexpr double stepBottomPadding = 14;
} // namespace VornStepsMetrics

struct VornStepsStyle {
    int number = 1;
    bool showsConnector = false;
    bool showsTime = false;
    double bottomPadding = 0;

    // `index` from 0 of `count` rows.
    static VornStepsStyle resolve(int index, int count, bool hasTime);

    friend bool operator==(const VornStepsStyle&, const VornStepsStyle&) = default;
};

} // namespace VornDocKit
