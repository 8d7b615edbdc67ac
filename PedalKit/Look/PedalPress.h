#pragma once
// The print assets of pedal faces: the faces' fonts and the brand images. The scene and the export
// hand a press on unchanged to the face art.
#include <QImage>
#include <QString>

#include <optional>

namespace PedalKit {

struct FontFace {
    std::optional<QString> file; // a font file to print with; the system's sans face without one
    std::optional<double> weight; // 0...1000 as CSS weights; the face's own without one
    double spacing = 0;           // letter spacing, in points at the printed size
};

struct PedalPress {
    FontFace display; // the pedal's name
    FontFace legend;  // knob legends and small print
    std::optional<QImage> cactus;
    std::optional<QImage> wordmark;
};

} // namespace PedalKit
