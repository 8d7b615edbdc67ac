#pragma once
// A panel of the kit's stock-widget views: a shape filled (and optionally stroked inside its edge) with
// colours resolved from the widget's document environment each time it paints, so it follows the
// scheme and a host's chrome without being rebuilt. Children are laid out over it as usual.
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornChrome.h"

#include <QBrush>
#include <QWidget>

#include <functional>

namespace VornDocKit {

struct VornDocEnvironment;

class VornDocGround : public QWidget {
public:
    using Paint = std::function<QBrush(const VornDocEnvironment& environment)>;

    VornDocGround(Platform::ViewKit::Shape shape, Paint fill, QWidget* parent = nullptr);

    void setShape(Platform::ViewKit::Shape shape);
    const Platform::ViewKit::Shape& shape() const { return shape_; }
    void setFill(Paint fill);
    void setStroke(Paint stroke, double width);

    // A chrome role through the colour style, a role through the chrome style, a palette slot.
    static Paint role(VornChromeRole role);
    static Paint style(VornChromeStyle style);
    static Paint color(VornChromeColorStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Platform::ViewKit::Shape shape_;
    Paint fill_;
    Paint stroke_;
    double strokeWidth_ = 0;
};

} // namespace VornDocKit
