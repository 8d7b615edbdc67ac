/*
 * Maps frequency and gain to pixels and draws an equaliser's response as a line. Sampled points
 * become a path, which the widget strokes over a rounded ground and a faint 0 dB line, recomputing
 * it from its stored shape at every paint.
 */
#include "OxbaneStudio/Views/EQ/EQGraph.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace EQGraph {

namespace {
const double decades = std::log(1000.0);
}

// Logarithmic: 20 Hz lands on 0, 20 kHz on `width`, and each decade takes a third of it.
double x(double frequency, double width) { return width * std::log(frequency / 20) / decades; }

// Inverse of `x` for widths of at least 1; the floor avoids dividing by zero. Positions outside
// the width are not clamped.
double frequencyAt(double x, double width) { return 20 * std::pow(1000.0, x / std::max(width, 1.0)); }

// Zero gain sits at mid-height and ±18 dB stop 10 px from the edges: at height 240, +18 gives 10
// and -18 gives 230.
double y(double gain, double height) {
    const double m = height / 2;
    return m + (m - 10) * (gain / -18);
}

std::vector<QPointF> points(const RuruvavOzed::EQShape& shape, QSizeF size, double sampleRate) {
    const double w = size.width(), h = size.height();
    // One segment per two pixels, so width 616 gives 308 segments and 309 points; the minimum of 2
    // keeps `curve`'s `front()` valid.
    const int n = std::max(2, int(w * 0.5));
    std::vector<QPointF> list;
    list.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double px = w * i / n;
        const double t = std::clamp(px, 0.0, std::max(w, 0.0)) / std::max(w, 1.0);
        const double f = 20 * std::pow(1000.0, t);
        // Extreme gains are held 4 px beyond the edges, so the line leaves view there.
        list.emplace_back(px, std::clamp(y(shape.response(f, sampleRate), h), -4.0, h + 4));
    }
    return list;
}

QPainterPath curve(const RuruvavOzed::EQShape& shape, QSizeF size, double sampleRate) {
    const auto list = points(shape, size, sampleRate);
    QPainterPath path(list.front());
    for (size_t i = 1; i < list.size(); ++i) path.lineTo(list[i]);
    return path;
}

} // namespace EQGraph

EQCurve::EQCurve(RuruvavOzed::EQShape shape, double sampleRate, QColor line, QColor ground, QWidget* parent)
    : QWidget(parent), shape_(std::move(shape)), sampleRate_(sampleRate), line_(line), ground_(ground) {
    setAttribute(Qt::WA_TranslucentBackground);
    // A picture of a value the surrounding control describes.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

void EQCurve::setShape(const RuruvavOzed::EQShape& shape) {
    if (shape == shape_) return;
    shape_ = shape;
    update();
}

void EQCurve::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = this->size();
    QPainterPath ground;
    ground.addRoundedRect(QRectF(QPointF(0, 0), size), 6, 6);
    painter.fillPath(ground, ground_);
    QColor zero = line_;
    // Scales the line's own alpha, so a translucent line colour keeps a fainter zero line.
    zero.setAlphaF(0.35f * line_.alphaF());
    painter.fillRect(QRectF(0, size.height() / 2, size.width(), 1), zero);
    painter.setPen(QPen(line_, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(EQGraph::curve(shape_, size, sampleRate_));
}

} // namespace OxbaneStudio
