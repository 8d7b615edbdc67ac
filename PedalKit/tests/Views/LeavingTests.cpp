// What the studio's end does to the pictures and bakes under way: what waits is dropped, what runs
// stops at its next step, and the end waits for that step only. In a process of its own, as the
// pictures thread takes no asks once it has been told to leave.
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/PedalPictures.h"
#include "PedalKit/Views/PictureThread.h"
#include "PedalKit/Views/QuickPicture.h"
#include "PedalKit/Views/RoomLight.h"
#include "PedalKit/Views/SceneView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace PedalKitViews;

namespace {

// A room of its own, so that its bake is the one under way here.
PedalKit::Picture stripedRoom() {
    QImage room(512, 256, QImage::Format_RGB32);
    for (int y = 0; y < room.height(); ++y)
        for (int x = 0; x < room.width(); ++x) room.setPixel(x, y, (x / 32) % 2 ? qRgb(250, 240, 200) : qRgb(20, 30, 60));
    return PedalKit::picture(room);
}

TEST(PedalKit3DLeaving, WhatWaitsIsDroppedAndTheEndWaitsOnlyForTheStepUnderWay) {
    QObject asker;
    std::atomic<bool> running = false;
    std::atomic<int> made = 0;
    int handed = 0;
    // A picture that goes on until it is told the studio leaves, as a bake's rows do.
    PictureThread::make(&asker, [&] {
        running = true;
        while (!Leaving::underWay()) QThread::msleep(1);
        return QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    }, [&](const QImage&) { ++handed; });
    for (int i = 0; i < 20; ++i)
        PictureThread::make(&asker, [&] {
            ++made;
            return QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        }, [&](const QImage&) { ++handed; });
    // A room's light whose bake takes the better part of a second.
    std::optional<QUrl> lit;
    ASSERT_EQ(RoomLight::ready(stripedRoom(), &asker, [&](const QUrl& file) { lit = file; }), std::nullopt);
    QElapsedTimer waited;
    waited.start();
    while (!running && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(running);

    QElapsedTimer ending;
    ending.start();
    PictureThread::finish();
    const qint64 took = ending.elapsed();
    // A step is a few milliseconds; the rest is the machine handing the threads a core.
    EXPECT_LT(took, 250) << "the end waited " << took << " ms";
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0) << "pictures asked for after the one under way were made";
    EXPECT_EQ(handed, 0) << "a picture was handed to a studio that is leaving";
    EXPECT_TRUE(!lit || lit->isEmpty()) << "a room's light was written while the studio left";
    // Asked for after the end, nothing is made.
    PictureThread::make(&asker, [&] { ++made; return QImage(); }, [&](const QImage&) { ++handed; });
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(RoomLight::probe(stripedRoom()), QUrl()) << "a picture asking for a room's light while leaving waits for no bake";
}

// Runs this program's test of the name in a process of its own, with `variable` set so that the test
// knows it is that process; what the process wrote, once it has ended as a clean process does.
QString runAlone(const char* variable, const char* test) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    EXPECT_TRUE(child.waitForFinished(300000));
    const QString said = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(said);
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(said);
    return said;
}

// The test programs leave with exit() and their application still made: no post routine runs, and the
// exit's handlers take Qt Quick's statics away. A board picture is under way when the process exits, with
// more asked for behind it; the exit waits for the one under way to stop (it says "ended" before the
// process goes) and for none of the others, and the process ends cleanly. The picture under way is a
// later one than the first: the QML and Qt Quick 3D libraries make statics of their own with the first,
// after the end was hooked, and the exit took them from under the picture drawing (a crash at every exit
// during the second picture) until the pictures thread hooked the end again behind them. An exit during
// the first picture may still find them gone: no exit can order itself before what is made after it.
TEST(PedalKit3DLeaving, APictureUnderWayAtTheProcessExitStopsBeforeTheExitGoesOn) {
    if (qEnvironmentVariableIsSet("OXB_LEAVING_EXIT")) {
        static QObject asker;
        static std::atomic<int> begun = 0;
        static std::atomic<int> made = 0;
        static PedalKit::PedalBoardScene scene({}, PedalKit::BoardStage::floating(), PedalKit::PedalBoardScene::boardLean);
        scene.set({{"drive", PedalKit::PedalLooks::look("Tube Screamer", PedalKit::PedalFamily::drive), 7.9},
                   {"delay", PedalKit::PedalLooks::look("Tape Echo", PedalKit::PedalFamily::delay), 13.3}});
        for (int i = 0; i < 20; ++i)
            PictureThread::make(&asker, [] {
                ++begun;
                const QImage image = boardPicture(scene, 20);
                ++made;
                std::printf("ended\n");
                std::fflush(stdout);
                return image;
            }, [](const QImage&) {});
        const auto secondUnderWay = [] { return made >= 1 && begun > made; };
        QElapsedTimer waited;
        waited.start();
        while (!secondUnderWay() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::printf("leaving\n");
        std::fflush(stdout);
        std::exit(secondUnderWay() ? 0 : 3);
    }
    const QString said = runAlone("OXB_LEAVING_EXIT", "PedalKit3DLeaving.APictureUnderWayAtTheProcessExitStopsBeforeTheExitGoesOn");
    const qsizetype leaving = said.indexOf(QStringLiteral("leaving\n"));
    ASSERT_GE(leaving, 0) << qPrintable(said);
    // The picture under way ends before the process goes (one that ended as the child said it left may
    // have had another begun behind it); the others are never begun.
    const qsizetype ended = said.mid(leaving).count(QStringLiteral("ended\n"));
    EXPECT_GE(ended, 1) << qPrintable(said);
    EXPECT_LE(ended, 2) << qPrintable(said);
}

// A program that ends as Qt's own do, its application going as its main returns, with the pictures
// thread drawing: the application's end waits for the pictures thread before Qt Quick lets go of the
// scene graph context its windows draw with. The drawing here goes on, picture after picture of one
// board, until it is told the process leaves, as a bake's rows do.
TEST(PedalKit3DLeaving, APictureDrawingAsTheApplicationGoesEndsBeforeQtQuickDoes) {
    if (qEnvironmentVariableIsSet("OXB_LEAVING_RETURN")) {
        static QObject asker;
        static std::atomic<int> drawn = 0;
        static PedalKit::PedalBoardScene scene({}, PedalKit::BoardStage::floating(), PedalKit::PedalBoardScene::boardLean);
        scene.set({{"drive", PedalKit::PedalLooks::look("Tube Screamer", PedalKit::PedalFamily::drive), 7.9}});
        PictureThread::make(&asker, [] {
            const std::unique_ptr<QQuickItem> view = sceneView(QuickPicture::engine(), scene.scene, scene.camera());
            while (!Leaving::underWay())
                if (!QuickPicture::grab(view.get(), QSize(96, 64)).isNull()) ++drawn;
            std::printf("ended after %d\n", drawn.load());
            std::fflush(stdout);
            return QImage();
        }, [](const QImage&) {});
        QElapsedTimer waited;
        waited.start();
        while (drawn < 2 && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_GE(drawn, 2) << "the pictures thread never drew";
        std::printf("leaving\n");
        std::fflush(stdout);
        return; // the program's main returns, and its application goes
    }
    const QString said = runAlone("OXB_LEAVING_RETURN", "PedalKit3DLeaving.APictureDrawingAsTheApplicationGoesEndsBeforeQtQuickDoes");
    const qsizetype leaving = said.indexOf(QStringLiteral("leaving\n"));
    ASSERT_GE(leaving, 0) << qPrintable(said);
    EXPECT_TRUE(said.mid(leaving).contains(QStringLiteral("ended after "))) << qPrintable(said);
}

} // namespace
