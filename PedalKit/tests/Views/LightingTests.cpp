#include "PedalKit/Finishes/Surface.h"
#include "PedalKit/Look/PedalLooks.h"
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

// A view that tone maps itself is given the room's light as Qt's tone mapping would make it of the
// exposure: each texel c as 1 − exp(−c × exposure), the layout and the baker's key as they were.
TEST(PedalKit3DLighting, ARoomsLightComesExposedForAViewThatToneMapsItself) {
    const QByteArray baked = PedalKitViews::RoomLight::bake(*Room::studio());
    const QByteArray exposed = PedalKitViews::RoomLight::exposed(baked, 0.5);
    ASSERT_EQ(exposed.size(), baked.size());
    quint32 header[13];
    std::memcpy(header, baked.constData() + 12, sizeof header);
    const qsizetype start = 64 + qsizetype(header[12]);
    EXPECT_EQ(exposed.left(start), baked.left(start));
    // Every level, every face: its first texel.
    qsizetype at = start;
    for (int level = 0; level < PedalKitViews::RoomLight::levels; ++level) {
        const qsizetype faceBytes = qFromLittleEndian<quint32>(baked.constData() + at);
        EXPECT_EQ(qFromLittleEndian<quint32>(exposed.constData() + at), faceBytes);
        at += 4;
        for (int face = 0; face < 6; ++face) {
            const qsizetype texel = at + face * faceBytes;
            for (int c = 0; c < 4; ++c) {
                qfloat16 in, out;
                std::memcpy(&in, baked.constData() + texel + 2 * c, 2);
                std::memcpy(&out, exposed.constData() + texel + 2 * c, 2);
                const float expected = c == 3 ? float(in) : 1 - std::exp(-float(in) * 0.5f);
                EXPECT_NEAR(float(out), expected, 2e-3) << "level " << level << " face " << face << " channel " << c;
            }
        }
        at += 6 * faceBytes;
    }
    EXPECT_EQ(at, baked.size());
    EXPECT_NE(PedalKitViews::RoomLight::probe(Room::studio(), 0.5), PedalKitViews::RoomLight::probe(Room::studio()));
    EXPECT_EQ(PedalKitViews::RoomLight::probe(Room::studio(), 0.5), PedalKitViews::RoomLight::probe(Room::studio(), 0.5));
}

// A view on screen does not wait for its room's light: it asks, goes on, and is told on the main
// thread when the file is written; one that went meanwhile is not told. A picture asking while the
// bake runs waits for that same bake.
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
    EXPECT_EQ(later, waited) << "the view waiting is told as the picture's wait ends";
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

TEST(PedalKit3DLighting, WhatThePictureSaturatesBlooms) {
    // A square glowing brighter than the picture can show, filling the middle half of the picture.
    const auto ring = [](double bloom) {
        Square square;
        square.material->diffuse.contents = QColor(Qt::black);
        square.material->emission.contents = QColor(Qt::white);
        square.material->emission.intensity = 8;
        square.camera->camera->bloomIntensity = bloom;
        const QImage image = square.picture(64);
        if (image.isNull()) return -1;
        EXPECT_EQ(qGray(image.pixel(32, 32)), 255);
        // The mean of a ring a few pixels outside the square.
        int sum = 0, count = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int d = std::max(std::abs(2 * x + 1 - 64), std::abs(2 * y + 1 - 64)) / 2;
                if (d >= 18 && d < 22) sum += qGray(image.pixel(x, y)), ++count;
            }
        return sum / count;
    };
    const int without = ring(0), with = ring(0.35);
    EXPECT_LT(without, 4);
    EXPECT_GT(with, without + 10);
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
