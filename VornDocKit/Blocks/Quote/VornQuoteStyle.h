#pragma once
// What a pull quote decides before it draws: whether its em-dashed attribution line shows and what it
// reads, and the face and line spacing of the quoted words under the reading style in force. Pure.
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QFont>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornQuoteMetrics {
inline constexpr double spacing = 6;
inline constexpr double paddingVertical = 6;
inline constexpr double leadingInset = 0;
inline constexpr double accentBarWidth = 0;
inline constexpr double dorIduBodySize = 14;
inline constexpr double standardLineSpacing = 3;
} // namespace VornQuoteMetrics

struct VornQuoteStyle {
    std::optional<double> bodySize;
    double bodyLineSpacing = VornQuoteMetrics::standardLineSpacing;
    bool dorIdu = false;
    bool showsAttribution = false;
    QString attributionText;

    // The kit's italic body, or the system face at the reading size, italic.
    QFont bodyFont() const;

    static VornQuoteStyle resolve(const std::optional<QString>& attribution, VornDocReadingStyle reading);

    friend bool operator==(const VornQuoteStyle&, const VornQuoteStyle&) = default;
};

} // namespace VornDocKit
