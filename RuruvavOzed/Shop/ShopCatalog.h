#pragma once
// What the shop catalogue publishes beside its pedals: the shelf its pedals stand on, in the numbers
// the studio's shelves draw with, so the shop's pages and the studio show one shelf.
#include <string_view>

namespace RuruvavOzed::ShopCatalog {

struct Shelf {
    double pointsPerCm;
    double itemWidthPt;
    double gapPt;
    double plankDepthCm;
    double plankThicknessCm;
    double plankTextureCm;
    double feetBehindEdgeCm;
    double tagWidthPt, tagHeightPt;
    double tagHangPt;
    double leanDegrees;
    double pictureDotsPerCm;
    double pictureMarginCm;
    std::string_view wallTile;
    double wallTileCm;
    std::string_view plank;
    std::string_view tagModel;

    // The studio's shelf.
    static const Shelf studio;
};

inline constexpr Shelf Shelf::studio{15, 236, 14, 9, 2.2, 60, 1, 208, 84, 9, 40, 30, 0.7, "shelf/velvet.png", 36, "shelf/plank.glb", "shelf/tag.glb"};

}  // namespace RuruvavOzed::ShopCatalog
