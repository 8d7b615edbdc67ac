#include "PedalKit/Views/RoomLight.h"

#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/PictureThread.h"

#include <QCoreApplication>
#include <QFloat16>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVector3D>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <atomic>
#include <future>
#include <mutex>
#include <map>
#include <utility>

namespace PedalKitViews::RoomLight {

namespace {

constexpr double pi = 3.14159265358979323846;

// An equirectangular picture in linear light, row 0 at the top (straight up).
struct Equirect {
    int width = 0, height = 0;
    std::vector<QVector3D> texels;

    QVector3D at(int x, int y) const {
        x = ((x % width) + width) % width;
        y = std::clamp(y, 0, height - 1);
        return texels[size_t(y) * size_t(width) + size_t(x)];
    }
    QVector3D sample(const QVector3D& d) const {
        const double u = std::atan2(double(d.x()), double(-d.z())) / (2 * pi) + 0.5;
        const double v = 0.5 - std::asin(std::clamp(double(d.y()), -1.0, 1.0)) / pi;
        const double fx = u * width - 0.5, fy = v * height - 0.5;
        const int x = int(std::floor(fx)), y = int(std::floor(fy));
        const float ax = float(fx - x), ay = float(fy - y);
        return (at(x, y) * (1 - ax) + at(x + 1, y) * ax) * (1 - ay) + (at(x, y + 1) * (1 - ax) + at(x + 1, y + 1) * ax) * ay;
    }
    // The direction through the middle of a texel, and the solid angle the texel covers.
    QVector3D direction(int x, int y) const {
        const double phi = ((x + 0.5) / width - 0.5) * 2 * pi, elevation = (0.5 - (y + 0.5) / height) * pi;
        return QVector3D(float(std::sin(phi) * std::cos(elevation)), float(std::sin(elevation)),
                         float(-std::cos(phi) * std::cos(elevation)));
    }
    double solidAngle(int y) const {
        return (2 * pi / width) * (pi / height) * std::cos((0.5 - (y + 0.5) / height) * pi);
    }
};

Equirect halve(const Equirect& from) {
    Equirect to{std::max(1, from.width / 2), std::max(1, from.height / 2), {}};
    to.texels.resize(size_t(to.width) * size_t(to.height));
    for (int y = 0; y < to.height; ++y)
        for (int x = 0; x < to.width; ++x)
            to.texels[size_t(y) * size_t(to.width) + size_t(x)] =
                (from.at(2 * x, 2 * y) + from.at(2 * x + 1, 2 * y) + from.at(2 * x, 2 * y + 1) + from.at(2 * x + 1, 2 * y + 1)) / 4;
    return to;
}

// The room in linear light at 512 × 256 and every half size below, for sampling by footprint.
std::vector<Equirect> pyramid(const QImage& room) {
    std::array<float, 256> linear{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        linear[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    const QImage rgb = room.convertToFormat(QImage::Format_RGB32);
    Equirect full{rgb.width(), rgb.height(), {}};
    full.texels.resize(size_t(full.width) * size_t(full.height));
    for (int y = 0; y < full.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < full.width; ++x)
            full.texels[size_t(y) * size_t(full.width) + size_t(x)] =
                QVector3D(linear[size_t(qRed(line[x]))], linear[size_t(qGreen(line[x]))], linear[size_t(qBlue(line[x]))]);
    }
    std::vector<Equirect> levels{std::move(full)};
    while (levels.back().width > 512) levels.push_back(halve(levels.back()));
    levels.erase(levels.begin(), levels.end() - 1);
    while (levels.back().width > 4) levels.push_back(halve(levels.back()));
    return levels;
}

QVector3D sampleAt(const std::vector<Equirect>& levels, const QVector3D& d, double lod) {
    lod = std::clamp(lod, 0.0, double(levels.size() - 1));
    const int low = int(lod);
    const int high = std::min(low + 1, int(levels.size()) - 1);
    const float t = float(lod - low);
    return levels[size_t(low)].sample(d) * (1 - t) + levels[size_t(high)].sample(d) * t;
}

// Where a texel of a cube face looks, with the faces in GL's order and orientation (+x, −x, +y,
// −y, +z, −z; s to the right, t down each face), which is how Qt samples the map.
QVector3D faceDirection(int face, double s, double t) {
    const float a = float(2 * s - 1), b = float(2 * t - 1);
    switch (face) {
    case 0: return QVector3D(1, -b, -a).normalized();
    case 1: return QVector3D(-1, -b, a).normalized();
    case 2: return QVector3D(a, 1, b).normalized();
    case 3: return QVector3D(a, -1, -b).normalized();
    case 4: return QVector3D(a, -b, 1).normalized();
    default: return QVector3D(-a, -b, -1).normalized();
    }
}

double radicalInverse(quint32 bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return bits * 2.3283064365386963e-10;
}

// The room's light reflected about a normal by a surface of this roughness (GGX, seen head on),
// each sample read at the level of the room whose texels match the sample's footprint so that few
// samples give a smooth result.
QVector3D glossy(const std::vector<Equirect>& levels, const QVector3D& n, double roughness) {
    if (roughness <= 0) return levels.front().sample(n);
    constexpr int samples = 64;
    const double a = roughness * roughness;
    const QVector3D helper = std::abs(n.z()) < 0.999f ? QVector3D(0, 0, 1) : QVector3D(1, 0, 0);
    const QVector3D tx = QVector3D::crossProduct(helper, n).normalized();
    const QVector3D ty = QVector3D::crossProduct(n, tx);
    const Equirect& base = levels.front();
    const double texel = 4 * pi / (double(base.width) * base.height);
    QVector3D sum;
    double weight = 0;
    for (int i = 0; i < samples; ++i) {
        const double u = (i + 0.5) / samples, v = radicalInverse(quint32(i));
        const double phi = 2 * pi * u;
        const double cosT = std::sqrt((1 - v) / (1 + (a * a - 1) * v)), sinT = std::sqrt(1 - cosT * cosT);
        const QVector3D h = (tx * float(sinT * std::cos(phi)) + ty * float(sinT * std::sin(phi)) + n * float(cosT)).normalized();
        const QVector3D l = h * (2 * QVector3D::dotProduct(n, h)) - n;
        const double nl = QVector3D::dotProduct(n, l);
        if (nl <= 0) continue;
        const double d = a * a / (pi * std::pow(cosT * cosT * (a * a - 1) + 1, 2));
        const double footprint = 1 / (samples * std::max(d / 4, 1e-6));
        sum += sampleAt(levels, l, 0.5 * std::log2(std::max(footprint / texel, 1.0)) + 1) * float(nl);
        weight += nl;
    }
    return weight > 0 ? sum / float(weight) : QVector3D();
}

// The cosine-weighted mean of the room's light over the half space about a normal.
QVector3D irradiance(const Equirect& room, const QVector3D& n) {
    QVector3D sum;
    for (int y = 0; y < room.height; ++y)
        for (int x = 0; x < room.width; ++x) {
            const double c = QVector3D::dotProduct(n, room.direction(x, y));
            if (c > 0) sum += room.at(x, y) * float(c * room.solidAngle(y));
        }
    return sum / float(pi);
}

void appendWord(QByteArray& bytes, quint32 word) {
    const quint32 little = qToLittleEndian(word);
    bytes.append(reinterpret_cast<const char*>(&little), 4);
}

} // namespace

QByteArray bake(const QImage& room) {
    if (room.isNull()) return {};
    const std::vector<Equirect> rooms = pyramid(room);
    // The irradiance is smooth: a 64 × 32 room holds all of it.
    const auto small = std::find_if(rooms.begin(), rooms.end(), [](const Equirect& e) { return e.width <= 64; });
    const Equirect& wide = small != rooms.end() ? *small : rooms.back();

    QByteArray bytes("\xABKTX 11\xBB\r\n\x1A\n", 12);
    // The key Qt's baker marks its files with, which tells the renderer not to prefilter again.
    QByteArray key("QT_IBL_BAKER_VERSION\0" "1\0", 23);
    key.append(char(0)); // padded to a multiple of four
    const quint32 header[] = {0x04030201, 0x140B /* half float */, 2, 0x1908 /* RGBA */, 0x881A /* RGBA16F */,
                              0x1908, quint32(faceSize), quint32(faceSize), 0, 0, 6, quint32(levels), quint32(4 + key.size())};
    for (quint32 word : header) appendWord(bytes, word);
    appendWord(bytes, quint32(key.size()));
    bytes.append(key);
    for (int level = 0; level < levels; ++level) {
        const int size = faceSize >> level;
        appendWord(bytes, quint32(size * size * 8));
        const double roughness = double(level) / (levels - 2);
        for (int face = 0; face < 6; ++face)
            for (int t = 0; t < size; ++t) {
                // Nobody will see a room baked while the process leaves: it stops within a row.
                if (Leaving::underWay()) return {};
                for (int s = 0; s < size; ++s) {
                    const QVector3D n = faceDirection(face, (s + 0.5) / size, (t + 0.5) / size);
                    const QVector3D c = level == levels - 1 ? irradiance(wide, n) : glossy(rooms, n, roughness);
                    // Half floats in the machine's order, which is the order the header declares.
                    const qfloat16 texel[] = {qfloat16(c.x()), qfloat16(c.y()), qfloat16(c.z()), qfloat16(1.0f)};
                    bytes.append(reinterpret_cast<const char*>(texel), sizeof texel);
                }
            }
    }
    return bytes;
}

namespace {

// A room's light as it is made: baked and its file written in one task on a worker thread (a file's
// commit waits for the disk), and the views waiting told on their own thread.
struct Made {
    std::optional<QUrl> file;
    std::vector<std::pair<QPointer<QObject>, std::function<void(const QUrl&)>>> waiting;
};

struct Light {
    PedalKit::Picture room; // kept with its light, so that an address is never taken for another picture's
    std::shared_future<void> written; // the task that bakes the light and writes its file has ended
    Made made;
};

// The lights are asked for by the views on the main thread and by the pictures on theirs: one lock
// over the table, never held while a bake or a file is waited for.
std::mutex lightsLock;
std::map<const QImage*, Light>& lights() {
    static std::map<const QImage*, Light> made;
    return made;
}

// Where the lights' files go: the user's runtime folder, which lives in memory, when the session has
// one, so that the renderer's read of a light as a 3D view's first frame is synced (while the window
// waits for that sync) never waits on a busy disk; else the temporary folder.
QString lightsFolderTemplate() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    const QString under = !runtime.isEmpty() && folder.isDir() && folder.isWritable() ? runtime : QDir::tempPath();
    return QDir(under).filePath(QStringLiteral("oxbane-rooms-XXXXXX"));
}

// The file of a baked light, under a name of its own.
QUrl write(const QByteArray& bytes) {
    static QTemporaryDir folder(lightsFolderTemplate());
    static std::atomic<int> files = 0;
    if (Leaving::underWay()) return {};
    if (!folder.isValid() || bytes.isEmpty()) return {};
    const QString path = folder.filePath(QStringLiteral("room-%1.ktx").arg(files++));
    // A file of a name never used before, read only once it is written and gone with the process: no
    // sync to the disk, which would keep nothing, and whose wait on a busy disk (never cut short)
    // would hold the process's end for as long.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) return QUrl::fromLocalFile(path);
    return {};
}

// Keeps the light's file and hands the waiting views theirs on the main thread, where they live
// (whether one is still there is asked only there). Called with the lock held.
void keep(Light& light, const QUrl& url) {
    Made& made = light.made;
    made.file = url;
    for (auto& [context, done] : std::exchange(made.waiting, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [context = std::move(context), done = std::move(done), url] {
            if (context) done(url);
        }, Qt::QueuedConnection);
}

Light& started(const PedalKit::Picture& room) {
    auto& all = lights();
    if (const auto found = all.find(room.get()); found != all.end()) return found->second;
    Light& light = all[room.get()];
    light.room = room;
    auto task = std::make_shared<std::packaged_task<void()>>([room] {
        const QUrl url = write(bake(*room));
        std::lock_guard lock(lightsLock);
        keep(lights().at(room.get()), url);
    });
    light.written = task->get_future().share();
    PictureThread::workers().start([task] { (*task)(); });
    return light;
}

} // namespace

QUrl probe(const PedalKit::Picture& room) {
    if (!room || room->isNull()) return {};
    std::shared_future<void> written;
    {
        std::lock_guard lock(lightsLock);
        Light& light = started(room);
        if (light.made.file) return *light.made.file;
        written = light.written;
    }
    written.wait();
    std::lock_guard lock(lightsLock);
    return lights().at(room.get()).made.file.value_or(QUrl());
}

std::optional<QUrl> ready(const PedalKit::Picture& room, QObject* context, std::function<void(const QUrl&)> done) {
    if (!room || room->isNull()) return QUrl();
    std::lock_guard lock(lightsLock);
    Light& light = started(room);
    Made& made = light.made;
    if (made.file) return made.file;
    made.waiting.emplace_back(context, std::move(done));
    return std::nullopt;
}

} // namespace PedalKitViews::RoomLight
