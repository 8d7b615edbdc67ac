#pragma once
// The artwork printed on a pedal's face, as a picture of its whole footprint (2·hw × 2·hl): row 0
// is the back edge, so texture coordinates (hw + x)/(2·hw), (hl + z)/(2·hl) with v running down the
// picture find the spot (x, z).
#include "PedalKit/Look/FaceLayout.h"
#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalPress.h"

#include <QImage>

namespace PedalKit {

class FaceArt {
public:
    // Pixels per centimetre of the footprint.
    static constexpr double dotsPerCm = 64;

    // mask: the metal mask (white where the bare metal shows, black under the print), read as
    // metalness. glow: the print alone in its colours on black, read as emission.
    FaceArt(PedalLook look, FaceLayout layout, PedalPress press, bool mask, bool glow, BoxSpec box);

    QImage image() const;

private:
    PedalLook look_;
    FaceLayout layout_;
    PedalPress press_;
    bool mask_;
    bool glow_;
    BoxSpec box_;
};

} // namespace PedalKit
