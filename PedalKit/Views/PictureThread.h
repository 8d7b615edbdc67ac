#pragma once
// The thread the still 3D pictures of the studio are made on, so that no picture holds the main
// thread's event loop: the shelf's fixtures, the pedals of the lists and every other picture of a
// scene, with the bakes of the rooms' light on workers beside it. A picture is asked for on the
// main thread and handed back there as an image, one at a time, in the order asked (an urgent ask
// before those not begun).
//
// When the application's event loop ends, nothing more is made: what waits is dropped, and a bake
// or picture under way stops at its next step. The process waits for that step at its very end
// (the graphics driver goes with the application, and a picture still drawing would draw into it),
// never for the pictures that were still to come.
#include <QImage>

#include <functional>

class QObject;
class QThreadPool;

namespace PedalKitViews::PictureThread {

// Runs `make` on the pictures thread, where it may call `scenePicture` and everything built on it,
// then `done` on the main thread with the image, unless `context` is gone by then. An ask whose
// context has gone before its turn is dropped unmade. An urgent ask (a view on screen waits for it)
// goes before those not begun. From the main thread only.
void make(QObject* context, std::function<QImage()> make, std::function<void(const QImage&)> done, bool urgent = false);

// Drops every picture still to come and tells the one under way, and the bakes, to stop.
void leave();
// What the application's end does, before the graphics driver goes: `leave`, then wait for the
// steps under way (a picture's pass, a row of a bake, a file's write) to end.
void finish();

// The workers that bake rooms' light and write their files; waited for with the pictures thread.
QThreadPool& workers();

} // namespace PedalKitViews::PictureThread
