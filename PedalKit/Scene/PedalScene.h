#pragma once
// A studio scene around one pedal: a floor, the finish's room as image light, a key light and two
// cameras, a top-down board view and a three-quarter hero view. The views picture it.
#include "PedalKit/Scene/PedalModel.h"

namespace PedalKit {

class PedalScene {
public:
    PedalScene(const PedalLook& look, const PedalPress& press, std::optional<std::vector<double>> values = std::nullopt);

    Scene scene;
    PedalModel pedal;
    NodeRef board; // camera node: top down
    NodeRef hero;  // camera node: three-quarter view
    double distance = 0; // the board camera's distance from the origin

    struct Framing {
        double fieldOfView; // degrees
        int width, height;  // pixels
    };
    // The board camera's field of view and the picture's size for a margin round the box.
    Framing boardFraming(double dotsPerCm, double margin) const;
};

// The cameras' shared settings: HDR, bloom and ambient occlusion.
Camera studioCamera(double fieldOfView);

} // namespace PedalKit
