#pragma once
// A room picture as Qt Quick 3D's image light. Given a plain picture as its light probe, Qt Quick 3D
// prefilters it into a cube map on the GPU for every window that draws it, which on a software
// rasteriser costs seconds a picture. Given a cube map that is already prefiltered, in the layout
// of Qt's own baker (a KTX file marked with its key), it uses the file as it stands. So the room is
// prefiltered here, once per room picture for the life of the process, and every view and picture
// reads that one file.
#include "PedalKit/Scene/SceneModel.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace PedalKitViews::RoomLight {

// Faces of the cube's first level, in texels across; each further level halves them.
constexpr int faceSize = 128;
// Five levels of rising roughness (0, ¼, ½, ¾, 1), then the irradiance, as Qt's baker lays them.
constexpr int levels = 6;

// The prefiltered cube map of an equirectangular room (y up, the middle column straight ahead along
// −z) as the bytes of a KTX file: half floats, six faces a level. Empty for an empty picture, and
// when the process leaves while it is made.
QByteArray bake(const QImage& room);

// The file of a room's light, made on first use and kept until the process ends; an empty URL
// when the file cannot be written or the process is leaving (the scene then goes without image
// light). Waits for the making: for pictures, which are made off the main thread.
QUrl probe(const PedalKit::Picture& room);

// The same file when it is made, none while it is being made: the first ask starts the making on a
// worker thread (the bake takes the better part of a second a room) and the file is written there
// too; `done` is then called on `context`'s thread with the file, unless `context` is gone by then.
// For views on screen, which must not stop the event loop for it.
std::optional<QUrl> ready(const PedalKit::Picture& room, QObject* context, std::function<void(const QUrl&)> done);

} // namespace PedalKitViews::RoomLight
