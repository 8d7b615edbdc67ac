#pragma once
// Procedural surface maps and painters. Every texture draws from one generator with a fixed seed
// of its own, so every run draws identical pictures; each map is made once per process.
#include "PedalKit/Scene/SceneModel.h"

#include <QPainter>

#include <cstdint>
#include <functional>
#include <vector>

namespace PedalKit {

// 64-bit xorshift (13, 7, 17) with uniform draws (x mod 1000003) / 1000003 from the state after
// each step.
class Xorshift {
public:
    explicit Xorshift(std::uint64_t seed) : state_(seed) {}
    std::uint64_t step() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double uniform() { return double(step() % 1000003) / 1000003.0; }

private:
    std::uint64_t state_;
};

namespace Surface {

constexpr int side = 512;
using Field = std::vector<double>; // side × side heights, row-major, row 0 first

// The normal map of a name, from the cache when made before; `field` makes the heights once.
Picture map(const QString& name, double strength, const std::function<Field()>& field);
// The named maps of the finishes and fixtures: "peel", "grain", "hammer", "flake", "blast", "nap".
Picture named(const QString& name);
// The normal map of a height field: neighbours wrap round the edges.
QImage normals(const Field& heights, double strength);

Field noise(std::uint64_t seed);
void soften(Field& field, int radius);
Field hammer();
Field flake();

// Painters into a bitmap, with y measured from the bottom as the face art and the rooms measure it.
// Each gives how many marks it drew.
int brushed(QPainter& painter, int width, int height, QColor colour);
int speckle(QPainter& painter, int width, int height);
int mottle(QPainter& painter, int width, int height);

} // namespace Surface

namespace Room {
// 2048 × 1024 environment images: a grey gradient with soft light panels. Made once.
Picture studio();
Picture tent();
} // namespace Room

} // namespace PedalKit
