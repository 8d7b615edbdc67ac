#include "PedalKit/Views/QuickPicture.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The check that decides whether 3D pictures can be made on this machine at all: one unlit red
// box on a blue ground, drawn by Qt Quick 3D in a hidden window.
TEST(PedalKit3D, OffscreenPicture) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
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
)",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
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
