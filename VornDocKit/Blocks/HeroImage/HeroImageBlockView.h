#pragma once
// The `::hero-image` block as a document draws it: the source and alt text handed to the banner unchanged.
#include "VornDocKit/Blocks/HeroImage/VornHeroImage.h"

namespace VornDocKit {

class BlockRegistry;

class HeroImageBlockView : public VornHeroImage {
    Q_OBJECT
public:
    using VornHeroImage::VornHeroImage;
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
