#include "PedalKit/Finishes/Finish.h"
#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Mesh/Mesh.h"
#include "PedalKit/Parts/Parts.h"
#include "PedalKit/Views/PedalPictures.h"
#include "PedalKit/Views/RoomLight.h"
#include "PedalKit/Views/SceneView.h"
#include "PictureFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <iostream>
#include <cstring>
#include <optional>
#include <filesystem>

using namespace PedalKit;
namespace fs = std::filesystem;

namespace {

fs::path lightingFolder() { return PedalKitTests::pictureFolder("lighting"); }

PedalLook lookOf(const char* name, PedalFamily family, PedalBox box, PedalFinish finish) {
    PedalLook look = PedalLooks::look(name, family);
    look.box = box;
    look.finish = finish;
    return look;
}

// A room half white and half black, split at the horizon: white above or below.
Picture halfRoom(bool whiteAbove) {
    QImage room(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < room.height(); ++y)
        for (int x = 0; x < room.width(); ++x) room.setPixel(x, y, (y < 64) == whiteAbove ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return picture(room);
}

// The mean level of a face of the baked cube's level, as the file holds it (half floats, red).
double faceLevel(const QByteArray& ktx, int level, int face) {
    quint32 header[13];
    std::memcpy(header, ktx.constData() + 12, sizeof header);
    qsizetype at = 64 + qsizetype(header[12]);
    for (int l = 0; l < level; ++l) at += 4 + 6 * qsizetype(qFromLittleEndian<quint32>(ktx.constData() + at));
    const qsizetype faceBytes = qFromLittleEndian<quint32>(ktx.constData() + at);
    at += 4 + face * faceBytes;
    double sum = 0;
    for (qsizetype texel = 0; texel < faceBytes / 8; ++texel) {
        qfloat16 red;
        std::memcpy(&red, ktx.constData() + at + 8 * texel, 2);
        sum += float(red);
    }
    return sum / double(faceBytes / 8);
}

TEST(PedalKit3DLighting, ARoomIsBakedOnceIntoQtsPrefilteredLayout) {
    const QByteArray ktx = PedalKitViews::RoomLight::bake(*Room::studio());
    ASSERT_GT(ktx.size(), 64);
    EXPECT_EQ(ktx.left(12), QByteArray("\xABKTX 11\xBB\r\n\x1A\n", 12));
    quint32 header[13];
    std::memcpy(header, ktx.constData() + 12, sizeof header);
    EXPECT_EQ(header[4], 0x881Au) << "RGBA16F";
    EXPECT_EQ(header[6], quint32(PedalKitViews::RoomLight::faceSize));
    EXPECT_EQ(header[10], 6u) << "a cube";
    EXPECT_EQ(header[11], 6u) << "five roughnesses and the irradiance";
    // Without the baker's key Qt would prefilter the file all over again.
    EXPECT_TRUE(ktx.mid(64, int(header[12])).contains("QT_IBL_BAKER_VERSION"));
    qsizetype size = 64 + qsizetype(header[12]);
    for (int level = 0; level < 6; ++level) size += 4 + 6 * 8 * qsizetype(PedalKitViews::RoomLight::faceSize >> level) * (PedalKitViews::RoomLight::faceSize >> level);
    EXPECT_EQ(ktx.size(), size);
    // The studio's light panels hang high: the face looking up (+y, the third) is the brightest at
    // every level, the floor's (−y) the darkest.
    for (int level = 0; level < 6; ++level)
        EXPECT_GT(faceLevel(ktx, level, 2), 2 * faceLevel(ktx, level, 3)) << "level " << level;

    // One file per room picture, whoever asks.
    const QUrl studio = PedalKitViews::RoomLight::probe(Room::studio());
    ASSERT_FALSE(studio.isEmpty());
    EXPECT_EQ(PedalKitViews::RoomLight::probe(Room::studio()), studio);
    EXPECT_NE(PedalKitViews::RoomLight::probe(Room::tent()), studio);
    QFile file(studio.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ktx);
}

// A view on screen does not wait for its room's light: it asks, goes on, and is told on the main
// thread when the file is written; one that went meanwhile is not told. A picture asking while the
// bake runs waits for that same bake, and the view is told that same file.
TEST(PedalKit3DLighting, AViewIsToldWhenItsRoomsLightIsMadeAndAPictureWaitsForIt) {
    const Picture room = halfRoom(true);
    QObject view, gone;
    std::optional<QUrl> told;
    const QThread* toldOn = nullptr;
    auto* going = new QObject;
    bool goneTold = false;
    EXPECT_EQ(PedalKitViews::RoomLight::ready(room, &view, [&](const QUrl& file) { told = file, toldOn = QThread::currentThread(); }),
              std::nullopt)
        << "the bake does not run on the asking thread";
    EXPECT_EQ(PedalKitViews::RoomLight::ready(room, going, [&](const QUrl&) { goneTold = true; }), std::nullopt);
    delete going;
    while (!told) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(toldOn, QCoreApplication::instance()->thread());
    EXPECT_FALSE(goneTold) << "a view that went is not told";
    ASSERT_FALSE(told->isEmpty());
    QFile file(told->toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), PedalKitViews::RoomLight::bake(*room));
    EXPECT_EQ(PedalKitViews::RoomLight::ready(room, &view, [](const QUrl&) {}), told) << "made once, then there at once";
    EXPECT_EQ(PedalKitViews::RoomLight::probe(room), *told);

    // A picture of a room whose bake is under way.
    const Picture other = halfRoom(false);
    std::optional<QUrl> later;
    EXPECT_EQ(PedalKitViews::RoomLight::ready(other, &view, [&](const QUrl& f) { later = f; }), std::nullopt);
    const QUrl waited = PedalKitViews::RoomLight::probe(other);
    ASSERT_FALSE(waited.isEmpty());
    EXPECT_NE(waited, *told);
    while (!later) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(later, waited) << "the view waiting is told the file the picture waited for";
}

// A square of 2 × 2 facing up under a camera looking straight down on 4 × 4.
struct Square {
    Scene scene;
    NodeRef camera = Node::make();
    MaterialRef material = std::make_shared<Material>();

    Square() {
        scene.background = Qt::black;
        auto geometry = std::make_shared<Geometry>();
        geometry->sources = {GeometrySource::floats(Semantic::vertex, {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1}, 3),
                             GeometrySource::floats(Semantic::normal, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, 3),
                             GeometrySource::floats(Semantic::texcoord, {0, 0, 1, 0, 1, 1, 0, 1}, 2)};
        geometry->elements = {GeometryElement::triangles({0, 2, 1, 0, 3, 2})};
        material->diffuse.contents = QColor(Qt::white);
        material->roughness.contents = 1.0;
        material->metalness.contents = 0.0;
        geometry->materials = {material};
        NodeRef square = Node::make(QStringLiteral("square"));
        square->geometry = geometry;
        scene.root->add(square);
        camera->camera = Camera{.orthographic = true, .orthographicScale = 2, .near = 1, .far = 20};
        camera->position = {0, 10, 0};
        camera->look({0, 0, 0}, {0, 0, -1});
        scene.root->add(camera);
    }
    QImage picture(int size) const { return PedalKitViews::scenePicture(scene, camera, size, size); }
};

TEST(PedalKit3DLighting, TheRoomLightsTheSceneTheRightWayUp) {
    // Lit by nothing but the room.
    const auto lit = [](bool whiteAbove) {
        Square square;
        square.scene.environment = halfRoom(whiteAbove);
        square.scene.environmentIntensity = 1;
        const QImage image = square.picture(32);
        return image.isNull() ? -1 : qGray(image.pixel(16, 16));
    };
    const int above = lit(true), below = lit(false);
    EXPECT_GT(above, 100) << "white below: " << below;
    EXPECT_GT(above, 2 * below) << "white above: " << above;
}

// The lit LED of a pedal and its glow, seen through one of the pedal scene's cameras.
struct LedShot {
    const char* camera;
    std::function<QImage(PedalScene&)> take;
};

const LedShot ledShots[] = {
    {"board", [](PedalScene& s) { return PedalKitViews::boardPicture(s, 30, 1); }},
    {"hero", [](PedalScene& s) { return PedalKitViews::heroPicture(s, 480, 360); }},
};

PedalScene ledScene() {
    PedalLook look = PedalLooks::look("Tube Screamer", PedalFamily::drive);
    look.box = PedalBox::small;
    look.finish = PedalFinish::matte;
    return PedalScene(look, {});
}

Camera& cameraOf(PedalScene& scene, const LedShot& shot) {
    return *(std::strcmp(shot.camera, "board") == 0 ? scene.board : scene.hero)->camera;
}

// Where the LED's lens shows: the pixels that turning the LED off darkens most, without bloom.
struct Lens {
    QPointF centre;
    double radius = 0;
};
Lens lensIn(const QImage& on, const QImage& off) {
    double x = 0, y = 0;
    int count = 0;
    for (int py = 0; py < on.height(); ++py)
        for (int px = 0; px < on.width(); ++px)
            if (qRed(on.pixel(px, py)) - qRed(off.pixel(px, py)) > 60) x += px, y += py, ++count;
    if (!count) return {};
    return {QPointF(x / count + 0.5, y / count + 0.5), std::sqrt(count / M_PI)};
}

// How much brighter a picture is than another, in grey levels, over the rings of one pixel round
// the lens: ring d holds the pixels from d to d + 1 pixels outside the lens's edge.
std::vector<double> glowProfile(const QImage& with, const QImage& without, const Lens& lens, int rings) {
    std::vector<double> sum(size_t(rings), 0), count(size_t(rings), 0);
    for (int py = 0; py < with.height(); ++py)
        for (int px = 0; px < with.width(); ++px) {
            const double d = std::hypot(px + 0.5 - lens.centre.x(), py + 0.5 - lens.centre.y()) - lens.radius;
            if (d < 0 || d >= rings) continue;
            sum[size_t(d)] += qGray(with.pixel(px, py)) - qGray(without.pixel(px, py));
            ++count[size_t(d)];
        }
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] ? sum[i] / count[i] : 0;
    return sum;
}

double meanOf(const std::vector<double>& profile, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += profile[size_t(i)];
    return sum / (to - from);
}

// How far out of the lens the glow lifts the picture by at least two grey levels.
int reachOf(const std::vector<double>& profile) {
    int reach = 0;
    for (size_t i = 0; i < profile.size(); ++i)
        if (profile[i] >= 2) reach = int(i) + 1;
    return reach;
}

std::string profileText(const std::vector<double>& profile) {
    std::string text;
    for (double level : profile) text += std::to_string(int(std::lround(level))) + " ";
    return text;
}

// How far a picture is from another: the mean over the pixels of each one's largest difference of
// a channel, in levels, and the share of pixels off by more than 2 levels.
struct Difference {
    double mean = 0;
    double offShare = 0;
};
Difference differenceOf(const QImage& a, const QImage& b) {
    double sum = 0;
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            sum += d;
            if (d > 2) ++off;
        }
    const double pixels = double(a.width()) * a.height();
    return {sum / pixels, off / pixels};
}

// A chrome ring lying on a dark floor, lit by the studio's room and a key light,
// seen from above and from three quarters: chrome mirrors the room more sharply than any finish.
struct ChromeRing {
    Scene scene;
    NodeRef board = Node::make();
    NodeRef hero = Node::make();

    ChromeRing() {
        scene.background = QColor(24, 24, 26);
        scene.environment = Room::studio();
        scene.environmentIntensity = 1;
        NodeRef floor = Parts::solid(plane(400, 400), {Finish::pbr(QColor(27, 27, 29), 0.85)});
        floor->setEuler(-M_PI / 2, 0, 0);
        scene.root->add(floor);
        NodeRef ring = Parts::solid(torus(4, 1.2), {Parts::chrome()});
        ring->position = {0, 1.2f, 0};
        scene.root->add(ring);
        NodeRef key = Node::make();
        key->light = Light{.type = Light::Type::directional, .intensity = 900};
        key->setEuler(-1.0821, -0.4887, 0);
        scene.root->add(key);
        board->camera = studioCamera(20);
        board->position = {0, 40, 4};
        board->look({0, 0, 0});
        scene.root->add(board);
        hero->camera = studioCamera(30);
        hero->position = {13.5f, 14, 19.5f};
        hero->look({0, 0.5f, 0});
        scene.root->add(hero);
    }
};

// Bloom tone maps the picture once, as Qt does without it: with a threshold nothing reaches, a
// picture through the bloom is the picture without it, for every finish through both of the pedal
// scene's cameras, for chrome, on a board in a room, and on the clear ground of a cutout (with its
// shadow) and of a floating board. Only the edges of highlights may differ a little: the bloom sees
// the antialiased picture, where Qt tone maps each sample.
TEST(PedalKit3DLighting, BloomToneMapsThePictureOnce) {
    const fs::path folder = PedalKitTests::pictureFolder("bloom");
    const auto compare = [&](const std::string& name, Camera& camera, const std::function<QImage()>& take) {
        const Camera asked = camera;
        camera.bloomIntensity = 0;
        const QImage plain = take().convertToFormat(QImage::Format_ARGB32);
        camera = asked;
        camera.bloomIntensity = 1;
        camera.bloomThreshold = 1e4;
        const QImage through = take().convertToFormat(QImage::Format_ARGB32);
        camera = asked;
        ASSERT_FALSE(plain.isNull()) << name;
        ASSERT_EQ(plain.size(), through.size()) << name;
        plain.save(QString::fromStdString((folder / ("tonemap-" + name + "-qt.png")).string()));
        through.save(QString::fromStdString((folder / ("tonemap-" + name + "-effect.png")).string()));
        const Difference d = differenceOf(plain, through);
        std::cout << name << ": mean difference " << d.mean << " levels, " << 100 * d.offShare
                  << " % of pixels off by more than 2\n";
        // Tone mapped twice, or not at all, the pictures would differ by tens of levels nearly everywhere.
        EXPECT_LT(d.mean, 1) << name;
        EXPECT_LE(d.offShare, 0.02) << name;
    };

    for (const PedalFinish finish : allOf<PedalFinish>()) {
        PedalScene pedal(lookOf("Tube Screamer", PedalFamily::drive, PedalBox::small, finish), {});
        const std::string name = word(finish).toStdString();
        compare(name + "-board", *pedal.board->camera, [&] { return PedalKitViews::boardPicture(pedal, 30, 1); });
        compare(name + "-hero", *pedal.hero->camera, [&] { return PedalKitViews::heroPicture(pedal, 480, 360); });
    }

    ChromeRing chrome;
    compare("chrome-board", *chrome.board->camera, [&] { return PedalKitViews::scenePicture(chrome.scene, chrome.board, 400, 400); });
    compare("chrome-hero", *chrome.hero->camera, [&] { return PedalKitViews::scenePicture(chrome.scene, chrome.hero, 480, 360); });

    const std::vector<PedalBoardScene::Slot> row = {
        {"pedal", lookOf("Tube Screamer", PedalFamily::drive, PedalBox::small, PedalFinish::matte), 7.9}};
    PedalBoardScene room({}, BoardStage::room(RoomTheme::light), PedalBoardScene::boardLean);
    PedalBoardScene cutout({}, BoardStage::cutout(), PedalBoardScene::boardLean);
    PedalBoardScene floating({}, BoardStage::floating(), PedalBoardScene::boardLean);
    for (PedalBoardScene* board : {&room, &cutout, &floating}) board->set(row);
    compare("room-board", *room.camera()->camera, [&] { return PedalKitViews::boardPicture(room, 20); });
    compare("cutout-board", *cutout.camera()->camera, [&] { return PedalKitViews::boardPicture(cutout, 20); });
    compare("floating-hero", *floating.hero()->camera, [&] { return PedalKitViews::heroPicture(floating, 320, 240); });
}

// The lit LED glows past its lens in both cameras: more with a higher intensity, farther with a
// larger radius, and not at all without bloom.
TEST(PedalKit3DLighting, TheLitLEDGlows) {
    const fs::path folder = PedalKitTests::pictureFolder("bloom");
    for (const LedShot& shot : ledShots) {
        PedalScene scene = ledScene();
        Camera& camera = cameraOf(scene, shot);
        const Camera asked = camera;
        const auto take = [&](double intensity, double radius, const char* name) {
            camera.bloomIntensity = intensity;
            camera.bloomBlurRadius = radius;
            const QImage image = shot.take(scene).convertToFormat(QImage::Format_ARGB32);
            image.save(QString::fromStdString((folder / (std::string(shot.camera) + "-" + name + ".png")).string()));
            return image;
        };
        const QImage without = take(0, asked.bloomBlurRadius, "bloom-off");
        const QImage asks = take(asked.bloomIntensity, asked.bloomBlurRadius, "bloom-0.35");
        const QImage full = take(1, asked.bloomBlurRadius, "bloom-1.0");
        const QImage wide = take(1, 3 * asked.bloomBlurRadius, "bloom-1.0-radius-24");
        scene.pedal.on = false;
        scene.pedal.refresh();
        const QImage dark = take(0, asked.bloomBlurRadius, "led-off");
        ASSERT_FALSE(without.isNull()) << shot.camera;

        const Lens lens = lensIn(without, dark);
        ASSERT_GT(lens.radius, 2) << shot.camera << ": the lit LED shows";
        constexpr int rings = 40;
        const std::vector<double> atAsked = glowProfile(asks, without, lens, rings);
        const std::vector<double> atFull = glowProfile(full, without, lens, rings);
        const std::vector<double> atWide = glowProfile(wide, without, lens, rings);
        std::cout << shot.camera << ": lens at " << lens.centre.x() << "," << lens.centre.y() << ", radius " << lens.radius
                  << "\n  0.35, radius 8: " << profileText(atAsked) << "\n  1.0, radius 8: " << profileText(atFull)
                  << "\n  1.0, radius 24: " << profileText(atWide) << "\n";
        const double ringAsked = meanOf(atAsked, 0, 4), ringFull = meanOf(atFull, 0, 4);
        EXPECT_GT(ringAsked, 4) << shot.camera << ": the ring round the lens is brighter with bloom";
        EXPECT_GT(ringFull, 1.5 * ringAsked) << shot.camera << ": and more so with a higher intensity";
        EXPECT_GT(reachOf(atWide), reachOf(atFull) + 4) << shot.camera << ": and the glow reaches farther with a larger radius";
    }
}

TEST(PedalKit3DLighting, TheCutoutCatcherDrawsOnlyShadow) {
    // One pedal with 8 cm of bare catcher either side: the key light stands to the right, above and
    // in front, so the shadow falls to the left and back, never to the right nor in front.
    PedalBoardScene scene({}, BoardStage::cutout(), PedalBoardScene::boardLean);
    scene.set({{"left", std::nullopt, 8},
               {"pedal", lookOf("Tube Screamer", PedalFamily::drive, PedalBox::small, PedalFinish::gloss), 7.9},
               {"right", std::nullopt, 8}});
    constexpr double k = 10; // dots per cm
    const QImage picture = PedalKitViews::boardPicture(scene, k).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((lightingFolder() / "cutout-catcher.png").string()));
    // The board's front edge (z = 0) lies 1.1 cm above the picture's foot, foreshortened by the lean.
    const int front = picture.height() - int(std::floor(k * (PedalBoardScene::margin - 0.3) * std::cos(PedalBoardScene::boardLean)));
    int haze = 0, shadow = 0;
    QString first;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const bool clear = x > k * (8 + 7.9 + 1) || y >= front;
            if (clear && qAlpha(p) != 0) {
                if (!haze++) first = QStringLiteral("%1,%2 alpha %3").arg(x).arg(y).arg(qAlpha(p));
            }
            if (x < k * 7.5 && qAlpha(p) > 40) {
                ++shadow;
                EXPECT_LT(qGray(p), 16) << "a shadow is black, at " << x << "," << y;
            }
        }
    EXPECT_EQ(haze, 0) << "where no shadow falls the picture is clear; first at " << first.toStdString();
    EXPECT_GT(shadow, 200) << "the pedal's shadow darkens the catcher on its left";
}

// Pairs of pictures, dark and light room, of the finishes the room lights most differently, a
// board of five and the shop's plank; the gloss, hammered and brushed pedals stand on one board.
TEST(PedalKit3DLighting, Pictures) {
    for (const RoomTheme theme : {RoomTheme::dark, RoomTheme::light}) {
        PedalBoardScene scene({}, BoardStage::room(theme), PedalBoardScene::boardLean);
        scene.set({{"gloss", lookOf("Tube Screamer", PedalFamily::drive, PedalBox::small, PedalFinish::gloss), 7.9},
                   {"hammered", lookOf("Tape Echo", PedalFamily::delay, PedalBox::small, PedalFinish::hammered), 7.9},
                   {"steel", lookOf("Phaser", PedalFamily::modulation, PedalBox::small, PedalFinish::steel), 7.9}});
        const QImage board = PedalKitViews::boardPicture(scene, 20);
        ASSERT_FALSE(board.isNull());
        board.save(QString::fromStdString((lightingFolder() / ("finishes-" + word(theme).toStdString() + ".png")).string()));
    }
}

} // namespace
