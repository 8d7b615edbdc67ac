#pragma once
// A loaded picture as wide as it is given and as tall as its proportions ask (never cropped), clipped
// to a shape its holder chooses each time it paints: the hero's picture slot and the hero image banner.
#include "Platform/ViewKit/Shapes.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace VornDocKit {

class VornFittedPicture final : public QWidget {
public:
    using ClipShape = std::function<Platform::ViewKit::Shape(const QWidget* picture)>;

    VornFittedPicture(QImage image, ClipShape clip, QWidget* parent = nullptr);
    const QImage& image() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return image_.size(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    ClipShape clip_;
};

} // namespace VornDocKit
