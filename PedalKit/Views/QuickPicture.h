#pragma once
// Pictures of Qt Quick content made off screen: the content is put in a hidden window and the window
// renders one frame into an image, with the GPU device Qt picks for the platform.
#include <QImage>
#include <QSize>
#include <QString>

class QQuickItem;

namespace PedalKitViews {

namespace QuickPicture {

// One frame of the item at the size, in device-independent pixels at a device pixel ratio of one.
// A null image when no picture can be made: no item, an empty size, or no graphics context.
QImage grab(QQuickItem* item, QSize size);

// What drew the last picture: the scene graph's graphics API and, for OpenGL, the GL renderer.
// For the run logs of the render tests; empty before the first picture.
QString backendDescription();

} // namespace QuickPicture
} // namespace PedalKitViews
