#include "PedalKit/Views/QuickPicture.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <memory>

namespace {

// One unlit red box on a blue ground.
constexpr const char* redBox = R"(
import QtQuick
import QtQuick3D
View3D {
    environment: SceneEnvironment {
        backgroundMode: SceneEnvironment.Color
        clearColor: "#0000ff"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }
    OrthographicCamera { z: 500 }
    Model {
        source: "#Cube"
        materials: PrincipledMaterial { baseColor: "#ff0000"; lighting: PrincipledMaterial.NoLighting }
    }
}
)";

std::unique_ptr<QObject> made(QQmlEngine& engine, const char* qml) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QObject> root(component.create());
    EXPECT_TRUE(root) << component.errorString().toStdString();
    return root;
}

// What the process's blocks hold, in MiB.
double heldMiB() {
    const struct mallinfo2 blocks = mallinfo2();
    return double(blocks.uordblks + blocks.hblkhd) / (1024 * 1024);
}

// The check that decides whether 3D pictures can be made on this machine at all: the red box drawn
// by Qt Quick 3D in a hidden window.
TEST(PedalKit3D, OffscreenPicture) {
    QQmlEngine engine;
    const std::unique_ptr<QObject> root = made(engine, redBox);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    ASSERT_NE(item, nullptr);

    const QImage picture = PedalKitViews::QuickPicture::grab(item, QSize(256, 256));
    std::printf("%s\n", qPrintable(PedalKitViews::QuickPicture::backendDescription()));
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.size(), QSize(256, 256));
    const std::filesystem::path folder = std::filesystem::path(OXB_TEST_OUTPUT) / "pedal-kit-3d";
    std::filesystem::create_directories(folder);
    picture.save(QString::fromStdString((folder / "offscreen-picture.png").string()));

    EXPECT_EQ(picture.pixelColor(128, 128).rgb(), qRgb(255, 0, 0));
    for (const QPoint corner : {QPoint(1, 1), QPoint(254, 1), QPoint(1, 254), QPoint(254, 254)})
        EXPECT_EQ(picture.pixelColor(corner).rgb(), qRgb(0, 0, 255)) << corner.x() << "," << corner.y();
}

// A picture's stage lets go of what the picture's items made at its size once it is made, not with
// the stage's next picture, which may come much later or never. Held, a 2048-pixel square picture's
// buffers stayed in the process for as long as the stage waited: 190 MiB, twelve times the picture.
// What the last frame drew into (the target's colour and depth, the 3D layer's) the graphics
// driver keeps until the stage draws again: four buffers of the picture's size.
TEST(PedalKit3D, APicturesStageLetsGoOfWhatThePictureWasDrawnWith) {
    QQmlEngine engine;
    // A small picture first: the stage's scene graph and the box's shaders are made for good by then.
    {
        const std::unique_ptr<QObject> root = made(engine, redBox);
        ASSERT_FALSE(PedalKitViews::QuickPicture::grab(qobject_cast<QQuickItem*>(root.get()), QSize(64, 64)).isNull());
    }
    malloc_trim(0);
    const double before = heldMiB();
    {
        const std::unique_ptr<QObject> root = made(engine, redBox);
        const QImage large = PedalKitViews::QuickPicture::grab(qobject_cast<QQuickItem*>(root.get()), QSize(2048, 2048));
        ASSERT_EQ(large.size(), QSize(2048, 2048));
        EXPECT_EQ(large.pixelColor(1024, 1024).rgb(), qRgb(255, 0, 0));
    }
    malloc_trim(0);
    const double after = heldMiB();
    std::printf("in blocks before the large picture %.1f MiB, after %.1f MiB\n", before, after);
    const double pictureMiB = 2048.0 * 2048 * 4 / (1024 * 1024);
    EXPECT_LT(after - before, 5 * pictureMiB) << "the stage kept what the large picture was drawn with";
}

TEST(PedalKit3D, NoPictureWithoutASize) {
    QQuickItem item;
    EXPECT_TRUE(PedalKitViews::QuickPicture::grab(&item, QSize(0, 256)).isNull());
    EXPECT_TRUE(PedalKitViews::QuickPicture::grab(nullptr, QSize(256, 256)).isNull());
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
