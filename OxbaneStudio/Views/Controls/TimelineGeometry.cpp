/*
 * Turns a horizontal position into a sample number and formats a bar count with its duration.
 */
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

qint64 TimelineGeometry::sample(double x, double width, qint64 end) {
    if (std::isnan(x)) return 0;
    const double w = width >= 1 ? width : 1.0;  // also NaN widths
    const double c = std::clamp(x, 0.0, w);
    // Truncates: x 50 of width 200 with end 999 gives 249, not 250.
    return static_cast<qint64>(std::trunc(c / w * static_cast<double>(end)));
}

QString ScrubBar::span(qint64 bars, qint64 seconds) {
    return QStringLiteral("%1 bars \u00B7 %2:%3")
        .arg(bars)
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace OxbaneStudio
