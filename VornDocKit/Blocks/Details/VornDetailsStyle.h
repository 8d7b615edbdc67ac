#pragma once
// Every display decision of the disclosure, and its geometry: the label (or the fallback), the hint for
// the open state, whether the body is empty, and the sizes of the reading style.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornDetailsStyle {
    QString title;
    bool usesFallbackTitle = false;
    QString hint;
    bool isExpanded = false;
    bool isEmpty = false;
    // None: the subheadline text style.
    std::optional<double> titleSize;
    // None: the kit's body font.
    std::optional<double> bodySize;
    double bodyLineSpacing = 0;
    bool dorIdu = false;

    static QString fallbackTitle() { return QStringLiteral("Details"); }

    QFont titleFont() const;
    QFont bodyFont() const;

    static VornDetailsStyle resolve(const std::optional<QString>& title, const QString& content, bool isExpanded,
                                    VornDocReadingStyle reading);

    friend bool operator==(const VornDetailsStyle&, const VornDetailsStyle&) = default;
};

namespace VornDetailsMetrics {
inline constexpr double paddingHorizontal = 14;
inline constexpr double labelPaddingVertical = 12;
inline constexpr double contentPaddingTop = 6;
inline constexpr double contentPaddingBottom = 12;
inline constexpr double cornerRadius = 10;
inline constexpr double dorIduTitleSize = 13;
inline constexpr double dorIduBodySize = 13.5;
inline constexpr double dorIduBodyLineSpacing = 13.5 * (1.65 - 1.2);
inline constexpr double standardBodyLineSpacing = 3;
// The disclosure indicator beside the label.
inline constexpr double indicatorSide = 12;
inline constexpr double indicatorSpacing = 8;
} // namespace VornDetailsMetrics

} // namespace VornDocKit
