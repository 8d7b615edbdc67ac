#pragma once
// A scene the parser laid out (rectangles, polylines with end markers, polygons, ellipses and labels,
// each naming a colour role) drawn as vector graphics, scaled uniformly into the space it gets: never
// above its natural width, never below 60 % of it; narrower than that, it scrolls sideways at 60 %. The
// drawing is hidden from accessibility: the card around it says what it is.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QScrollArea;

namespace Platform::ViewKit {
class FirstThatFits;
}

namespace VornDocKit {

struct VornDocEnvironment;

namespace VornDiagramCanvasMetrics {
inline constexpr double smallestFraction = 0.6;
inline constexpr double dashOn = 4;
inline constexpr double dashOff = 4;
inline constexpr double miterLimit = 10;
inline constexpr double outlineWidth = 1;
inline constexpr double markerHalfWidth = 3.5;
inline constexpr double triangleLength = 8;
inline constexpr double diamondLength = 10;
}  // namespace VornDiagramCanvasMetrics

// Paints a scene fitted and centred into its own rectangle.
class DiagramCanvasSurface final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    DiagramCanvasSurface(const VorndocRender::NativeDiagramScene& scene, QWidget* parent = nullptr);

    enum class Use { fill, stroke, text };
    static QColor color(VorndocRender::NativeRole role, Use use, const VornDocEnvironment& environment);
    // The unit direction in which a polyline arrives at its last point; (1, 0) when it never moves.
    static QPointF incomingDirection(const std::vector<VorndocRender::NativePoint>& points);
    // Draws `scene` into `size`, scaled uniformly and centred.
    static void drawScene(QPainter& painter, const VorndocRender::NativeDiagramScene& scene, const QSizeF& size,
                          const VornDocEnvironment& environment);
    static void draw(QPainter& painter, const VorndocRender::NativeShape& shape, const VornDocEnvironment& environment);

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return {}; }
    bool accessibleHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const VorndocRender::NativeDiagramScene& scene_;
};

class DiagramCanvasView final : public QWidget {
public:
    explicit DiagramCanvasView(VorndocRender::NativeDiagramScene scene, QWidget* parent = nullptr);

    const VorndocRender::NativeDiagramScene& scene() const { return scene_; }
    // Whether the scene draws at all: a size and at least one shape.
    static bool draws(const VorndocRender::NativeDiagramScene& scene);
    bool scrolls() const;
    // The surface shown (the fitted one, or the one inside the scroller).
    QWidget* surface() const;
    QScrollArea* scroller() const { return scroller_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    VorndocRender::NativeDiagramScene scene_;
    Platform::ViewKit::FirstThatFits* forms_ = nullptr;
    QWidget* fitted_ = nullptr;
    DiagramCanvasSurface* fittedSurface_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    DiagramCanvasSurface* scrolledSurface_ = nullptr;
};

} // namespace VornDocKit
