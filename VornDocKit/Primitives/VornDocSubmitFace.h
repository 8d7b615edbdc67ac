#pragma once
// The full-width submit face of the kit's form-like cards: the title in the subheadline style, semibold,
// in the theme's on-accent colour, centred on a shape filled with the theme's accent at an opacity (only
// the fill fades). The pointing hand shows while the pointer is over an enabled face.
#include "Platform/ViewKit/Shapes.h"

#include <QAbstractButton>

#include <functional>

namespace VornDocKit {

class VornPointingHand;
struct VornTheme;

class VornDocSubmitFace final : public QAbstractButton {
public:
    // The face's shape, read from the theme in force when drawn.
    using ShapeOf = std::function<Platform::ViewKit::Shape(const VornTheme& theme)>;

    VornDocSubmitFace(ShapeOf shape, double paddingVertical, QWidget* parent = nullptr);

    void setFace(const QString& title, double fillOpacity, bool enabled, const QString& accessibleName);
    double fillOpacity() const { return fillOpacity_; }
    Platform::ViewKit::Shape shape() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    ShapeOf shape_;
    double paddingVertical_;
    double fillOpacity_ = 1;
    bool hovering_ = false;
    VornPointingHand* hand_;
};

} // namespace VornDocKit
