// What the studio's end does to the pictures and bakes under way: what waits is dropped, what runs
// stops at its next step, and the end waits for that step only. In a process of its own, as the
// pictures thread takes no asks once it has been told to leave.
#include "PedalKit/Views/Leaving.h"
#include "PedalKit/Views/PictureThread.h"
#include "PedalKit/Views/RoomLight.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
