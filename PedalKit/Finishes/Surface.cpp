/*
 * Makes the normal maps, painted textures and environment rooms of the finishes from seeded random
 * draws. For a map, named picks a height generator and a strength, map looks in the cache, and on
 * a miss normals turns the heights into an image. The painters draw straight into the caller's
 * bitmap, and the rooms are a grey gradient with glowing panels laid over it. The map cache and
 * the two rooms are shared by all threads, each group behind a lock of its own.
 */
#include "PedalKit/Finishes/Surface.h"

#include <QColorSpace>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace PedalKit {

namespace Surface {

namespace {

// An export may run on any thread: the caches take a lock.
std::mutex surfaceLock;
// Touch the returned cache only while holding surfaceLock; the function itself takes no lock.
std::map<QString, Picture>& made() {
    static std::map<QString, Picture> cache;
    return cache;
}

} // namespace

// The name alone is the key, so one name must always come with the same strength and heights: a
// later call with other values gets the first picture. The lock is released while the heights are
// computed, so that a slow map does not block lookups of others.
Picture map(const QString& name, double strength, const std::function<Field()>& field) {
    {
        std::lock_guard guard(surfaceLock);
        if (auto found = made().find(name); found != made().end()) return found->second;
    }
    Picture image = picture(normals(field(), strength));
    std::lock_guard guard(surfaceLock);
    return made().emplace(name, image).first->second; // a map made twice at once keeps the first
}

Picture named(const QString& name) {
    // Returns a closure instead of a field, so that the noise is drawn and blurred only when the
    // cache has no such map. An unknown name ends in a null picture.
    const auto softened = [](std::uint64_t seed, int radius) {
        return [seed, radius] {
            Field field = noise(seed);
            soften(field, radius);
            return field;
        };
    };
    if (name == u"peel") return map(name, 26, softened(0x51ED270B, 7));
    if (name == u"grain") return map(name, 3.2, softened(0xA24BAED4, 1));
    if (name == u"hammer") return map(name, 5.5, hammer);
    if (name == u"flake") return map(name, 5, flake);
    if (name == u"blast") return map(name, 1.5, softened(0x9FB21C65, 1));
    if (name == u"nap") return map(name, 2.4, softened(0x5A6C0FF1CEull, 2));
    return nullptr;
}

// Takes the slope at each texel from its left and right and its upper and lower neighbours, scales
// it by k and packs the unit normal into bytes. Flat ground gives (127, 127, 255); with dx = 1 and
// dy = 0, m is 1.414 and the result is (37, 127, 217).
QImage normals(const Field& h, double k) {
    QImage image(side, side, QImage::Format_RGBX8888);
    // Adding side before the remainder keeps the index of neighbour -1 from going negative: it
    // becomes 511.
    const auto at = [&](int i, int j) { return h[size_t(((i + side) % side) * side + (j + side) % side)]; };
    const auto byte = [](double v) { return uchar(std::clamp(v, 0.0, 255.0)); };
    for (int i = 0; i < side; ++i) {
        uchar* row = image.scanLine(i);
        for (int j = 0; j < side; ++j) {
            const double dx = k * (at(i, j + 1) - at(i, j - 1));
            const double dy = k * (at(i + 1, j) - at(i - 1, j));
            const double m = std::sqrt(dx * dx + dy * dy + 1);
            row[4 * j] = byte(255 * (0.5 - 0.5 * dx / m));
            row[4 * j + 1] = byte(255 * (0.5 - 0.5 * dy / m));
            row[4 * j + 2] = byte(255 * (0.5 + 0.5 / m));
            row[4 * j + 3] = 255;
        }
    }
    // Tagged linear because the bytes are directions, not colours; an sRGB decoding would bend the
    // normals.
    image.setColorSpace(QColorSpace(QColorSpace::SRgbLinear));
    return image;
}

Field noise(std::uint64_t seed) {
    Xorshift random(seed);
    Field field(size_t(side) * side);
    for (double& value : field) value = random.uniform();
    return field;
}

// Box blur along the rows and then the columns, done twice for a rounder falloff. A running sum
// adds the value entering the window and drops the one leaving it, so the cost does not grow with
// the radius. Indices wrap, which keeps the texture seamless.
void soften(Field& field, int r) {
    const int window = 2 * r + 1;
    Field temporary(field.size());
    const auto pass = [&](const Field& from, Field& to, bool rows) {
        for (int line = 0; line < side; ++line) {
            const auto index = [&](int k) {
                // The remainder of a negative number is negative in C++, hence the second step: -1
                // becomes 511.
                const int wrapped = (k % side + side) % side;
                return rows ? size_t(line * side + wrapped) : size_t(wrapped * side + line);
            };
            double sum = 0;
            for (int k = -r; k <= r; ++k) sum += from[index(k)];
            for (int k = 0; k < side; ++k) {
                to[index(k)] = sum / window;
                sum += from[index(k + r + 1)] - from[index(k - r)];
            }
        }
    };
    for (int twice = 0; twice < 2; ++twice) {
        // A pass cannot work in place, since it still needs old values behind the current
        // position. The second pass writes back, so the result ends up in field.
        pass(field, temporary, true);
        pass(temporary, field, false);
    }
}

// Cellular pattern: each of 26 × 26 cells holds one point, kept between 0.15 and 0.85 of the cell,
// and a texel's height grows with the distance to the nearest point. Searching the 3 × 3 cells
// around it is enough, as a point two cells away is at least 1.15 cells off and heights level out
// at 0.72.
Field hammer() {
    constexpr int cells = 26;
    Xorshift random(0xD1B54A32D192ED03ull);
    std::vector<std::pair<double, double>> points(cells * cells);
    for (int c = 0; c < cells * cells; ++c) {
        const double x = (c % cells + 0.15 + 0.7 * random.uniform()) / cells;
        const double z = (c / cells + 0.15 + 0.7 * random.uniform()) / cells;
        points[size_t(c)] = {x, z};
    }
    Field field(size_t(side) * side);
    for (int j = 0; j < side; ++j) {
        for (int k = 0; k < side; ++k) {
            const double px = double(k) / side, pz = double(j) / side;
            const int row = int(std::floor(double(j) / side * cells)), column = int(std::floor(double(k) / side * cells));
            double d = 9;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int cr = (row + dr + cells) % cells, cc = (column + dc + cells) % cells;
                    const auto [fx, fz] = points[size_t(cr * cells + cc)];
                    double ax = std::abs(fx - px), az = std::abs(fz - pz);
                    // Takes the shorter way round the tile: a gap of 0.98 is really 0.02 across
                    // the edge.
                    if (ax > 0.5) ax = 1 - ax;
                    if (az > 0.5) az = 1 - az;
                    d = std::min(d, std::hypot(ax, az) * cells);
                }
            // Smoothstep from 0 at a point to a flat 1: a distance of 0.36 gives t = 0.5 and
            // height 0.5, and from 0.72 on the height stays 1.
            const double t = std::min(d / 0.72, 1.0);
            field[size_t(j * side + k)] = t * t * (3 - 2 * t);
        }
    }
    soften(field, 1);
    return field;
}

Field flake() {
    Xorshift random(0x2545F4914F6CDD1Dull);
    Field field(size_t(side) * side);
    for (int by = 0; by < side; by += 2)
        for (int bx = 0; bx < side; bx += 2) {
            const double g = random.uniform() - 0.5;
            const double h = random.uniform() - 0.5;
            field[size_t(by * side + bx)] = 0;
            field[size_t(by * side + bx + 1)] = g;
            field[size_t((by + 1) * side + bx)] = h;
            field[size_t((by + 1) * side + bx + 1)] = g + h;
        }
    return field;
}

namespace {
// Rectangles given with y from the bottom, drawn into a top-down QImage.
QRectF fromBottom(double x, double y, double w, double h, int height) { return {x, height - y - h, w, h}; }
} // namespace

// Fills the bitmap, then covers it in bands 1 to 4 pixels high from the bottom up. Each band is a
// chain of streaks 200 to 1600 pixels long, lighter or darker by an opacity of at most 0.11.
int brushed(QPainter& painter, int width, int height, QColor colour) {
    Xorshift random(0x9E3779B97F4A7C15ull);
    painter.fillRect(QRectF(0, 0, width, height), colour);
    int streaks = 0;
    for (double y = 0; y < height;) {
        const double f = std::floor(4 * random.uniform()) + 1;
        // Starting up to 600 pixels left of the bitmap keeps the streak ends from lining up at the
        // edge.
        double x = -600 * random.uniform();
        while (x < width) {
            const double l = random.uniform();
            const double m = (random.uniform() - 0.5) * 0.22;
            const double length = 200 + 1400 * l;
            QColor streak = m > 0 ? QColor(Qt::white) : QColor(Qt::black);
            streak.setAlphaF(float(std::abs(m)));
            painter.fillRect(fromBottom(x, y, length, f, height), streak);
            ++streaks;
            x += length;
        }
        y += f;
    }
    return streaks;
}

// One speck per 48 pixels, so 512 × 512 gets 5461, about 70 % of them white. Opacity runs from
// 0.14 to 0.64. The painter must already hold a background, as nothing is filled here.
int speckle(QPainter& painter, int width, int height) {
    Xorshift random(0xBF58476D1CE4E5B9ull);
    const int count = width * height / 48;
    for (int i = 0; i < count; ++i) {
        // One draw per statement fixes the order of the draws; two draws in one argument list
        // could be evaluated either way round and change the picture.
        const double x = random.uniform() * width;
        const double y = random.uniform() * height;
        QColor speck = random.uniform() > 0.3 ? QColor(Qt::white) : QColor(Qt::black);
        const double a = 0.5 * random.uniform();
        speck.setAlphaF(float(a * random.uniform() + 0.14));
        const double size = 1.6 + 2.2 * random.uniform();
        painter.fillRect(fromBottom(x, y, size, size, height), speck);
    }
    return count;
}

int mottle(QPainter& painter, int width, int height) {
    Xorshift random(0x94D049BB133111EBull);
    const int count = width * height / 60;
    for (int i = 0; i < count; ++i) {
        const double x = random.uniform() * width;
        const double y = random.uniform() * height;
        QColor dot = random.uniform() > 0.5 ? QColor(Qt::white) : QColor(Qt::black);
        dot.setAlphaF(0.05f);
        painter.fillRect(fromBottom(x, y, 3, 3, height), dot);
    }
    return count;
}

} // namespace Surface

namespace Room {

namespace {

// A light panel in pixels, with y measured from the bottom. Its level from 0 to 1 is both the grey
// of the panel and the strength of its glow.
struct Panel {
    double x, y, width, height, level, blur;
};

// The soft glow around a panel: a white shadow of the panel, blurred, as a Gaussian of standard
// deviation blur / 2 made of three box passes.
void glow(QImage& image, const Panel& panel) {
    const QRectF rect = Surface::fromBottom(panel.x, panel.y, panel.width, panel.height, image.height());
    // Three passes of radius r spread by about r + 0.5: a blur of 70 asks for a deviation of 35,
    // gives r = 36 and reaches 108 pixels beyond the panel.
    const int r = std::max(1, int(std::lround(panel.blur / 2 * std::sqrt(3.0) / 1.7)));
    // Only the panel and the reach of three passes around it change.
    const QRect area = rect.toAlignedRect().adjusted(-3 * r - 1, -3 * r - 1, 3 * r + 1, 3 * r + 1).intersected(image.rect());
    const int w = area.width(), h = area.height();
    if (w <= 0 || h <= 0) return;
    std::vector<float> alpha(size_t(w) * h, 0);
    const QRect inside = rect.toAlignedRect().intersected(area);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) alpha[size_t((y - area.top()) * w + x - area.left())] = 1;
    std::vector<float> temporary(alpha.size());
    // Running-sum blur like soften, except that values outside the area count as zero instead of
    // wrapping.
    const auto boxPass = [&](const std::vector<float>& from, std::vector<float>& to, bool rows) {
        const int lines = rows ? h : w, length = rows ? w : h;
        const size_t along = rows ? 1 : size_t(w), across = rows ? size_t(w) : 1;
        for (int line = 0; line < lines; ++line) {
            const float* in = from.data() + line * across;
            float* out = to.data() + line * across;
            double sum = 0;
            for (int k = 0; k <= std::min(r, length - 1); ++k) sum += in[k * along];
            for (int k = 0; k < length; ++k) {
                out[k * along] = float(sum / (2 * r + 1));
                if (k + r + 1 < length) sum += in[(k + r + 1) * along];
                if (k - r >= 0) sum -= in[(k - r) * along];
            }
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, temporary, true);
        boxPass(temporary, alpha, false);
    }
    for (int y = 0; y < h; ++y) {
        // Writes whole 32-bit pixels, which relies on the RGB32 format chosen in room.
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y + area.top())) + area.left();
        for (int x = 0; x < w; ++x) {
            const double a = alpha[size_t(y * w + x)] * panel.level;
            if (a <= 0) continue;
            // Moves the channel towards white by the share a: 100 at a = 0.5 becomes 178.
            const auto over = [&](int channel) { return int(std::lround(channel + (255 - channel) * a)); };
            row[x] = qRgb(over(qRed(row[x])), over(qGreen(row[x])), over(qBlue(row[x])));
        }
    }
}

QImage room(const double (&levels)[3], std::initializer_list<Panel> panels) {
    QImage image(2048, 1024, QImage::Format_RGB32);
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    QPainter painter(&image);
    QLinearGradient wall(0, 1024, 0, 0); // bottom to top
    for (int stop = 0; stop < 3; ++stop) wall.setColorAt(stop * 0.5, QColor::fromRgbF(float(levels[stop]), float(levels[stop]), float(levels[stop])));
    painter.fillRect(image.rect(), wall);
    // The gradient's painter must finish before glow writes to the pixels directly.
    painter.end();
    for (const Panel& panel : panels) {
        // The glow comes first so that the panel's own fill covers it and keeps an even level with
        // a sharp edge.
        glow(image, panel);
        QPainter fill(&image);
        fill.fillRect(Surface::fromBottom(panel.x, panel.y, panel.width, panel.height, 1024),
                      QColor::fromRgbF(float(panel.level), float(panel.level), float(panel.level)));
    }
    return image;
}

std::mutex roomLock;

} // namespace

// The three levels run from floor to ceiling. The first panel, with y = 770 and height 200, fills
// image rows 54 to 254.
Picture studio() {
    std::lock_guard guard(roomLock);
    static const Picture made = picture(room({0.1, 0.22, 0.45}, {{250, 770, 620, 200, 1.0, 70},
                                                                  {1260, 470, 70, 430, 0.95, 40},
                                                                  {1640, 610, 300, 190, 0.45, 60}}));
    return made;
}

Picture tent() {
    std::lock_guard guard(roomLock);
    // The first bar runs from -100 to 2148, past both sides of the 2048-pixel image, so its solid
    // part spans the full width.
    static const Picture made =
        picture(room({0.3, 0.5, 0.62}, {{-100, 610, 2248, 130, 0.74, 90}, {250, 660, 520, 120, 0.9, 80}}));
    return made;
}

} // namespace Room
} // namespace PedalKit
