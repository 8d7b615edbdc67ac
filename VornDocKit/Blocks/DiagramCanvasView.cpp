/*
 * Draws a laid-out diagram scene and fits it to the width at hand. DiagramCanvasView owns the
 * scene and prepares two forms of it: one that scales between a smallest fraction and full size,
 * and one fixed at the smallest size inside a sideways scroller. Both hold a DiagramCanvasSurface,
 * whose paintEvent() passes the scene to drawScene(), which scales the painter and draws shape by
 * shape. Colours are looked up by role at paint time, so they follow the current theme. A scene
 * that draws() rejects gets no forms at all, and the view's other methods test for that.
 */
#include "VornDocKit/Blocks/DiagramCanvasView.h"

#include "Platform/ViewKit/Layout.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace CanvasM = VornDiagramCanvasMetrics;
using VorndocRender::NativeAnchor;
using VorndocRender::NativeMarker;
using VorndocRender::NativePoint;
using VorndocRender::NativeRole;
using VorndocRender::NativeShape;
namespace shape = VorndocRender::shape;

namespace {

// Scales the colour's own alpha: 0.35 on a colour already at 0.8 gives 0.28.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    // The miter limit only matters for the callers that pass a miter join; round joins ignore it.
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(CanvasM::miterLimit);
    return pen;
}

QPolygonF polygonOf(const std::vector<NativePoint>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const NativePoint& point : points) polygon << QPointF(point.x, point.y);
    return polygon;
}

// Expects d as a unit vector pointing into the tip; the marker is built backwards from there. For
// d = (1, 0) the perpendicular p is (0, 1), so a triangle's base lies to the left of the tip with
// one corner on each side of the line.
void drawMarker(QPainter& painter, NativeMarker marker, QPointF tip, QPointF d, double strokeWidth, const QColor& color)
{
    if (marker == NativeMarker::none) return;
    // Markers grow with the line but never drop below the size for width 1, so a line of 0.5 still
    // gets a readable head.
    const double u = std::max(strokeWidth, 1.0);
    const QPointF p(-d.y(), d.x());
    const double w = CanvasM::markerHalfWidth * u;
    QPainterPath path;
    if (marker == NativeMarker::arrow || marker == NativeMarker::triangleOpen) {
        const QPointF base = tip - CanvasM::triangleLength * u * d;
        path.moveTo(tip);
        path.lineTo(base + w * p);
        path.lineTo(base - w * p);
    } else {
        const QPointF middle = tip - CanvasM::diamondLength / 2 * u * d;
        path.moveTo(tip);
        path.lineTo(middle + w * p);
        path.lineTo(tip - CanvasM::diamondLength * u * d);
        path.lineTo(middle - w * p);
    }
    path.closeSubpath();
    // The solid markers are filled; the remaining ones are drawn as outlines in the line's colour.
    if (marker == NativeMarker::arrow || marker == NativeMarker::diamond) {
        painter.fillPath(path, color);
    } else {
        painter.strokePath(path, strokePen(color, u, Qt::FlatCap, Qt::RoundJoin));
    }
}

} // namespace

// --- the surface ---

DiagramCanvasSurface::DiagramCanvasSurface(const VorndocRender::NativeDiagramScene& scene, QWidget* parent)
    : QWidget(parent), scene_(scene)
{
    setObjectName(QStringLiteral("diagram.canvas.surface"));
    // The surface leaves gaps between shapes, so Qt must go on painting what lies behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    install();
    repaintOnSchemeChange(this);
}

// Maps a role of the scene to a theme colour. Only onAccent depends on the use: text takes the
// theme's colour for it, while fills and strokes take the tertiary background.
QColor DiagramCanvasSurface::color(NativeRole role, Use use, const VornDocEnvironment& environment)
{
    const VornTheme& theme = environment.vornTheme;
    switch (role) {
    case NativeRole::surface: return vornSecondaryBackground.resolve(environment);
    case NativeRole::surfaceAlt: return withAlpha(inkColor(Ink::primary, environment), 0.1);
    case NativeRole::accent: return theme.accent;
    case NativeRole::accentSoft: return withAlpha(theme.accent, 0.35);
    case NativeRole::stroke: return inkColor(Ink::secondary, environment);
    case NativeRole::muted: return withAlpha(inkColor(Ink::secondary, environment), 0.75);
    case NativeRole::textPrimary: return inkColor(Ink::primary, environment);
    case NativeRole::textSecondary: return inkColor(Ink::secondary, environment);
    case NativeRole::onAccent: return use == Use::text ? theme.onAccent : vornTertiaryBackground.resolve(environment);
    }
    return inkColor(Ink::primary, environment);
}

// Direction in which the line arrives at its last point, as a unit vector. Points equal to the tip
// are skipped: for (0,0), (10,0), (10,0) the middle one has no distance, so the first gives (1,
// 0). If all points coincide, or there are fewer than two, the result is (1, 0).
QPointF DiagramCanvasSurface::incomingDirection(const std::vector<NativePoint>& points)
{
    if (points.size() < 2) return {1, 0};
    const NativePoint& tip = points.back();
    // The test decrements first, so the walk starts at the point before the tip and ends after
    // index 0 without wrapping the unsigned counter.
    for (size_t i = points.size() - 1; i-- > 0;) {
        const double dx = tip.x - points[i].x, dy = tip.y - points[i].y;
        const double squared = dx * dx + dy * dy;
        if (squared > 0) {
            const double length = std::sqrt(squared);
            return {dx / length, dy / length};
        }
    }
    return {1, 0};
}

void DiagramCanvasSurface::draw(QPainter& painter, const NativeShape& drawn, const VornDocEnvironment& environment)
{
    if (const auto* rect = drawn.get_if<shape::Rect>()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect->x, rect->y, rect->w, rect->h), rect->corner, rect->corner);
        painter.fillPath(path, color(rect->fill, Use::fill, environment));
        // Qt draws a pen of width 0 as a hairline, so a rectangle without a border has to skip the
        // stroke.
        if (rect->strokeWidth > 0)
            painter.strokePath(path, strokePen(color(rect->stroke, Use::stroke, environment), rect->strokeWidth, Qt::FlatCap, Qt::MiterJoin));
    } else if (const auto* line = drawn.get_if<shape::Line>()) {
        if (line->points.size() < 2) return;
        const QColor ink = color(line->stroke, Use::stroke, environment);
        QPen pen = strokePen(ink, line->strokeWidth, Qt::RoundCap, Qt::RoundJoin);
        if (line->dashed) {
            // Dash lengths are scene units; Qt counts them in pen widths.
            const double width = line->strokeWidth > 0 ? line->strokeWidth : 1;
            // With a stroke width of 2 both lengths are halved here, and Qt's multiplication by
            // the width brings them back to scene units.
            pen.setDashPattern({CanvasM::dashOn / width, CanvasM::dashOff / width});
            pen.setDashOffset(0);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(polygonOf(line->points));
        const NativePoint& last = line->points.back();
        drawMarker(painter, line->markerEnd, QPointF(last.x, last.y), incomingDirection(line->points), line->strokeWidth, ink);
        if (line->markerStart != NativeMarker::none) {
            // Reversing the points makes the first one the tip, so the same function gives the
            // direction into the start of the line.
            const std::vector<NativePoint> reversed(line->points.rbegin(), line->points.rend());
            const NativePoint& first = line->points.front();
            drawMarker(painter, line->markerStart, QPointF(first.x, first.y), incomingDirection(reversed), line->strokeWidth, ink);
        }
    } else if (const auto* polygon = drawn.get_if<shape::Polygon>()) {
        if (polygon->points.size() < 3) return;
        QPainterPath path;
        path.addPolygon(polygonOf(polygon->points));
        path.closeSubpath();
        // Winding fill also covers the middle of an outline that crosses itself, such as a
        // five-pointed star, where Qt's default rule would leave a hole.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, color(polygon->fill, Use::fill, environment));
        painter.strokePath(path, strokePen(color(polygon->stroke, Use::stroke, environment), CanvasM::outlineWidth, Qt::FlatCap, Qt::RoundJoin));
    } else if (const auto* ellipse = drawn.get_if<shape::Ellipse>()) {
        QPainterPath path;
        path.addEllipse(QRectF(ellipse->cx - ellipse->rx, ellipse->cy - ellipse->ry, 2 * ellipse->rx, 2 * ellipse->ry));
        // Fill and stroke are each optional: an ellipse may be a plain disc, a ring or both.
        if (ellipse->fill) painter.fillPath(path, color(*ellipse->fill, Use::fill, environment));
        if (ellipse->stroke)
            painter.strokePath(path, strokePen(color(*ellipse->stroke, Use::stroke, environment), CanvasM::outlineWidth, Qt::FlatCap, Qt::MiterJoin));
    } else if (const auto* label = drawn.get_if<shape::Label>()) {
        QFont font = VornDocFonts::systemFont(label->size, label->bold ? QFont::Bold : QFont::Normal);
        if (label->mono) font = VornDocTypography::monospaced(font);
        const QFontMetricsF metrics(font);
        // The anchor is applied by hand from the measured width: a middle label 40 wide at x = 100
        // starts at 80, an end label at 60. drawText() takes a point on the baseline, so y is the
        // baseline and not the top.
        const double width = metrics.horizontalAdvance(label->text);
        double x = label->x;
        if (label->anchor == NativeAnchor::middle) x -= width / 2;
        else if (label->anchor == NativeAnchor::end) x -= width;
        painter.setFont(font);
        painter.setPen(color(label->role, Use::text, environment));
        painter.drawText(QPointF(x, label->y), label->text);
    }
}

// Fits the scene into the size, keeping its aspect and centring it. A 200 by 100 scene in 300 by
// 200 gets the scale min(1.5, 2) = 1.5, is drawn 300 by 150 and moves down by 25.
void DiagramCanvasSurface::drawScene(QPainter& painter, const VorndocRender::NativeDiagramScene& scene, const QSizeF& size,
                                     const VornDocEnvironment& environment)
{
    // Also guards the divisions below against a width or height of 0.
    if (!DiagramCanvasView::draws(scene)) return;
    const double s = std::min(size.width() / scene.width, size.height() / scene.height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Translating before scaling keeps the offset in the units of the target size; the other way
    // round it would be scaled as well.
    painter.translate((size.width() - scene.width * s) / 2, (size.height() - scene.height * s) / 2);
    painter.scale(s, s);
    // Shapes are painted in list order, so later ones cover earlier ones.
    for (const NativeShape& drawn : scene.shapes) draw(painter, drawn, environment);
    painter.restore();
}

void DiagramCanvasSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawScene(painter, scene_, QSizeF(size()), VornDocEnvironment::of(this));
}

// --- the view ---

namespace {

// The fitted form: the surface at the scene's aspect, between 60 % and 100 % of its natural width,
// centred in the width given.
class FittedCanvas final : public QWidget {
public:
    // Keeps a reference to the scene, which must outlive this widget; DiagramCanvasView passes its
    // own member.
    FittedCanvas(const VorndocRender::NativeDiagramScene& scene, DiagramCanvasSurface* surface)
        : scene_(scene), surface_(surface)
    {
        surface_->setParent(this);
        setMinimumWidth(static_cast<int>(std::ceil(CanvasM::smallestFraction * scene.width)));
    }
    // Asks for the smallest form, not the natural one: 300 by 180 for a 500 by 300 scene.
    QSize sizeHint() const override
    {
        return {static_cast<int>(std::ceil(CanvasM::smallestFraction * scene_.width)),
                static_cast<int>(std::ceil(CanvasM::smallestFraction * scene_.height))};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // For a scene 400 wide, 1000 available gives 400 with 300 free on each side, 300 gives
        // 300, and 100 is held at 240.
        const double width = std::clamp<double>(this->width(), CanvasM::smallestFraction * scene_.width, scene_.width);
        const double height = width * scene_.height / scene_.width;
        surface_->setGeometry(QRectF((this->width() - width) / 2, (this->height() - height) / 2, width, height).toRect());
    }

private:
    const VorndocRender::NativeDiagramScene& scene_;
    DiagramCanvasSurface* surface_;
};

} // namespace

// The other code divides by the scene's width and height, so this test has to pass before any of
// it runs.
bool DiagramCanvasView::draws(const VorndocRender::NativeDiagramScene& scene)
{
    return scene.width > 0 && scene.height > 0 && !scene.shapes.empty();
}

DiagramCanvasView::DiagramCanvasView(VorndocRender::NativeDiagramScene scene, QWidget* parent)
    : QWidget(parent), scene_(std::move(scene))
{
    setObjectName(QStringLiteral("diagram.canvas"));
    // The view collapses to no height and no form is built.
    if (!draws(scene_)) {
        setFixedHeight(0);
        return;
    }
    // Uses the member from here on, since the parameter has been moved from.
    fittedSurface_ = new DiagramCanvasSurface(scene_);
    fitted_ = new FittedCanvas(scene_, fittedSurface_);
    scroller_ = new QScrollArea;
    scroller_->setObjectName(QStringLiteral("diagram.canvas.scroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    // The bar is kept on at all times, so heightForWidth() can add its height without asking
    // whether it shows.
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setAutoFillBackground(false);
    scrolledSurface_ = new DiagramCanvasSurface(scene_);
    // Fixed at the smallest width, with the height following the scene's aspect; a narrower view
    // scrolls over it instead of shrinking the text further.
    scrolledSurface_->setFixedSize(QSizeF(CanvasM::smallestFraction * scene_.width,
                                          CanvasM::smallestFraction * scene_.width * scene_.height / scene_.width)
                                       .toSize());
    scroller_->setWidget(scrolledSurface_);
    // The scroller fills what it holds with the window colour; the scene shows what lies behind it.
    scrolledSurface_->setAutoFillBackground(false);
    forms_ = new Platform::ViewKit::FirstThatFits({fitted_, scroller_}, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

bool DiagramCanvasView::scrolls() const { return forms_ && forms_->shown() == scroller_; }

// The surface of the form now in use, so the answer may change after a resize; null when the scene
// isn't drawn.
QWidget* DiagramCanvasView::surface() const
{
    if (!forms_) return nullptr;
    return scrolls() ? static_cast<QWidget*>(scrolledSurface_) : static_cast<QWidget*>(fittedSurface_);
}

// For a 500 by 300 scene, 800 wide gives 300, as the scene isn't enlarged, and 400 gives 240.
// Below 300 it is the scrolled surface's 180 plus the scroll bar. The threshold is rounded up just
// as in FittedCanvas, so the two agree on where fitting ends.
int DiagramCanvasView::heightForWidth(int width) const
{
    if (!forms_) return 0;
    if (width >= std::ceil(CanvasM::smallestFraction * scene_.width)) {
        const double drawn = std::min<double>(width, scene_.width);
        return static_cast<int>(std::round(drawn * scene_.height / scene_.width));
    }
    return scrolledSurface_->height() + scroller_->horizontalScrollBar()->sizeHint().height();
}

QSize DiagramCanvasView::sizeHint() const
{
    if (!forms_) return {0, 0};
    return {static_cast<int>(std::ceil(scene_.width)), static_cast<int>(std::ceil(scene_.height))};
}

void DiagramCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The geometry is set before scrolls() is asked, because the width decides which form is shown.
// The scroller then gets exactly the height of its surface and bar.
void DiagramCanvasView::place()
{
    if (!forms_) return;
    forms_->setGeometry(rect());
    if (scrolls()) scroller_->setFixedHeight(heightForWidth(width()));
}

} // namespace VornDocKit
