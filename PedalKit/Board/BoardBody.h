#pragma once
// Where a board scene stands and what its pedals stand on: the room theme, the stage, the
// pedalboard fitted to the pedals' footprints and its furniture, the room's floor and wall, and
// the shelving arithmetic. Centimetres; x along the board, y up, z towards the viewer.
#include "PedalKit/Scene/SceneModel.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace PedalKit {

enum class RoomTheme { dark, light };
QString word(RoomTheme theme);

struct BoardStage {
    enum class Kind { room, cutout, floating };
    Kind kind = Kind::room;
    RoomTheme theme = RoomTheme::dark; // only a room has one
    static BoardStage room(RoomTheme theme) { return {Kind::room, theme}; }
    static BoardStage cutout() { return {Kind::cutout, RoomTheme::dark}; }
    static BoardStage floating() { return {Kind::floating, RoomTheme::dark}; }
    bool operator==(const BoardStage& other) const {
        return kind == other.kind && (kind != Kind::room || theme == other.theme);
    }
};

// One pedal's place on the board: left end and width along x, box length back from z = 0.
struct Footprint {
    double left = 0, width = 0, length = 0;
};

struct BoardBody {
    double width = 0, depth = 0, left = 0;

    static constexpr double endMargin = 2.2;
    static constexpr double sideMargin = 1.4;
    static constexpr double rake = 0.061086523819801536; // 3.5°, back edge up
    static constexpr double slabThickness = 1.2;
    static constexpr double railHeight = 0.5;
    static constexpr double stripHeight = 0.08;
    static constexpr double lipHeight = 0.9;
    static constexpr double lipWidth = 0.6;
    static constexpr double footHeight = 1;
    static constexpr int rails = 4;
    static constexpr double railGap = 1;
    static constexpr double deckTop = 0.08;
    static constexpr double height = footHeight + slabThickness + railHeight + stripHeight;

    double right() const { return left + width; }
    double railWidth() const { return (depth - (rails + 1) * railGap) / rails; }

    // The board under the pedals: their span plus the end margins, the longest plus the side margins.
    static BoardBody fitting(const std::vector<Footprint>& footprints);
    // Replaces the furniture node's children with slab, rails, lips, strips and feet.
    static void build(Node& furniture, const BoardBody& body, const std::vector<Footprint>& footprints);

    bool operator==(const BoardBody&) const = default;
};

namespace Room {
// One speck of the floor's scatter: a 2 × 2 square at (x, y), y from the bottom, white or black.
struct FloorSpeck {
    double x, y;
    bool white;
};
// The floor's specks in drawing order, from the floor's own seed.
std::vector<FloorSpeck> floorSpecks(int count);
// 1024 × 1024 speckled floor and 64 × 512 wall of a theme, painted once.
Picture floor(RoomTheme theme);
Picture wall(RoomTheme theme);
} // namespace Room

namespace Shelving {

// How many items fit on a shelf; at least 1, also for a zero or non-finite quotient.
int perShelf(double width, double item, double gap);

template <typename T> std::vector<std::vector<T>> shelves(const std::vector<T>& items, int perShelf) {
    std::vector<std::vector<T>> rows;
    if (perShelf < 1) return rows;
    for (size_t i = 0; i < items.size(); i += size_t(perShelf))
        rows.emplace_back(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(std::min(items.size(), i + size_t(perShelf))));
    return rows;
}

} // namespace Shelving
} // namespace PedalKit
