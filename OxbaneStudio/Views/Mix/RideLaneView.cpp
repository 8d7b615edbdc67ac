/*
 * Draws a ride as a line over time and turns mouse and key gestures into edits of its point list.
 * RideLaneGeometry converts between samples or values and pixels, and both painting and hit
 * testing go through it, so a point is hit where it is drawn. A press either grabs a point
 * (dragging_) or starts a selection (selecting_); the release then tells a click, which adds a
 * point, from a span, which the delete keys act on. refresh brings in the owner's values, and an
 * edit goes out as begin_, then the change to points_, then change_.
 */
#include "OxbaneStudio/Views/Mix/RideLaneView.h"

#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using RuruvavOzed::RideParam;
using RuruvavOzed::RidePoint;
using RuruvavOzed::RidePoints;
using RuruvavOzed::Rides;

// Maps 0 to length linearly onto the room between the insets. Width 612 and length 1000 put sample
// 250 at 6 + 600 * 0.25 = 156. The length counts as at least 1, so a length of 0 does not divide
// by zero.
double RideLaneGeometry::x(std::int64_t s) const {
    return inset + (width - 2 * inset) * double(s) / double(std::max<std::int64_t>(length, 1));
}

// The inverse of x: with the same sizes 156 gives back 250. A position outside the insets is
// clamped, so a drag past an edge stays at 0 or at length.
std::int64_t RideLaneGeometry::sample(double at) const {
    const double f = std::clamp((at - inset) / std::max(width - 2 * inset, 1.0), 0.0, 1.0);
    return std::llround(f * double(std::max<std::int64_t>(length, 1)));
}

// Turned upside down because pixels grow downwards: hi lies at the top inset, lo at height -
// inset. At height 56 the middle of the range lies at 6 + 0.5 * 44 = 28.
double RideLaneGeometry::y(double v) const {
    const auto [lo, hi] = RuruvavOzed::range(param);
    const double n = (std::clamp(v, lo, hi) - lo) / (hi - lo);
    return inset + (1 - n) * (height - 2 * inset);
}

double RideLaneGeometry::value(double at) const {
    const auto [lo, hi] = RuruvavOzed::range(param);
    const double f = std::clamp(1 - (at - inset) / std::max(height - 2 * inset, 1.0), 0.0, 1.0);
    // Rounding is done in whole steps: a level of -3.47 is -34.7 steps, which rounds to -35 and
    // gives -3.5.
    const double step = param == RideParam::level ? 0.1 : 0.01;
    return step * std::round((lo + f * (hi - lo)) / step);
}

std::optional<std::size_t> RideLaneGeometry::pointAt(const RidePoints& points, QPointF at) const {
    std::optional<std::size_t> best;
    double bestDistance = hit;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = std::hypot(x(points[i].sample) - at.x(), y(points[i].value) - at.y());
        // The first test lets a point exactly at the hit radius count. Once one is found, only a
        // strictly nearer one replaces it, which keeps the earlier of two equal ones.
        if (d <= bestDistance && (!best || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int RideLaneGeometry::barLineStep(double pixelsPerBar) { return pixelsPerBar >= 24 ? 1 : pixelsPerBar >= 8 ? 4 : 8; }

RideLaneView::RideLaneView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setFixedHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RideLaneView::refresh(Values values) {
    // Missing callbacks become no-ops, so the event handlers can call them without a check.
    begin_ = values.begin ? std::move(values.begin) : [] {};
    change_ = values.change ? std::move(values.change) : [](const RidePoints&) {};
    // A drag addresses its point by index; a new list here could leave dragging_ on another point.
    if (!dragging_) points_ = std::move(values.points);
    param_ = values.param;
    length_ = std::max<std::int64_t>(values.length, 1);
    grid_ = values.grid;
    playhead_ = values.playhead;
    playing_ = values.playing;
    update();
}

RideLaneGeometry RideLaneView::geometry() const { return {double(width()), double(height()), length_, param_}; }

std::int64_t RideLaneView::sampleAt(double x, bool snap) const {
    const std::int64_t s = geometry().sample(x);
    return snap ? grid_.snapToBar(s) : s;
}

// Changes points_ only; the caller must call begin_ before it and change_ after it.
void RideLaneView::addAt(QPointF at, bool snap) {
    RidePoints list = points_;
    list.push_back({sampleAt(at.x(), snap), geometry().value(at.y())});
    points_ = Rides::tidy(std::move(list));
}

void RideLaneView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    if (const auto hit = geometry().pointAt(points_, at)) {
        // The undo step is opened once, at the press; the moves that follow only call change_.
        begin_();
        dragging_ = hit;
        span_.reset();
    } else {
        selecting_ = Selecting{at.x(), at.x()};
    }
    update();
}

void RideLaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    begin_();
    if (const auto hit = geometry().pointAt(points_, at))
        points_.erase(points_.begin() + std::ptrdiff_t(*hit));
    else
        addAt(at, event->modifiers() & Qt::AltModifier);
    update();
    change_(points_);
    // With no drag or selection pending, the release that ends the double-click adds no point and
    // opens no span.
    dragging_.reset();
    selecting_.reset();
    span_.reset();
}

void RideLaneView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (dragging_ && *dragging_ < points_.size()) {
        const std::int64_t s = sampleAt(at.x(), event->modifiers() & Qt::AltModifier);
        points_[*dragging_] = {s, geometry().value(at.y())};
        // tidy may leave the point at another index, so it is looked up again by its sample. If no
        // point has that sample, the drag ends here.
        points_ = Rides::tidy(std::move(points_));
        const auto found = std::find_if(points_.begin(), points_.end(), [s](const RidePoint& p) { return p.sample == s; });
        dragging_ = found == points_.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(found - points_.begin()));
        update();
        change_(points_);
    } else if (selecting_) {
        selecting_->to = at.x();
        update();
    }
}

void RideLaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (dragging_) {
        // Cleared before change_, so a refresh called from inside it may replace points_ again.
        dragging_.reset();
        change_(points_);
    } else if (selecting_) {
        const Selecting done = *selecting_;
        selecting_.reset();
        // Less than 3 pixels of sideways travel is a click: from 100 to 102 adds a point, from 100
        // to 103 makes a span.
        if (std::abs(done.to - done.anchor) < 3) {
            begin_();
            addAt(event->position(), event->modifiers() & Qt::AltModifier);
            change_(points_);
            span_.reset();
        } else {
            const RideLaneGeometry g = geometry();
            // Sorted, since the drag may run leftwards, and stored as samples, so the span keeps
            // its place in the song when the lane changes width.
            span_ = {g.sample(std::min(done.anchor, done.to)), g.sample(std::max(done.anchor, done.to))};
        }
    }
    update();
}

void RideLaneView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (span_) {
            const auto [from, to] = *span_;
            auto inside = [&](const RidePoint& p) { return p.sample >= from && p.sample <= to; };
            // A span without points opens no undo step and stays; the key then goes on to the
            // parent through ignore().
            if (std::any_of(points_.begin(), points_.end(), inside)) {
                begin_();
                points_.erase(std::remove_if(points_.begin(), points_.end(), inside), points_.end());
                update();
                change_(points_);
                span_.reset();
                return;
            }
        }
    } else if (event->key() == Qt::Key_Escape) {
        span_.reset();
        update();
        return;
    }
    event->ignore();
}

void RideLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette palette = studioPalette(this);
    auto alpha = [](QColor c, double a) {
        c.setAlphaF(c.alphaF() * a);
        return c;
    };
    const RideLaneGeometry g = geometry();
    const double w = width(), h = height(), in = RideLaneGeometry::inset;
    painter.fillRect(rect(), alpha(palette.surface, 0.6));

    // Bar lines.
    const std::int64_t bars = grid_.barIndex(std::max<std::int64_t>(length_ - 1, 0)) + 1;
    // bars counts up to the bar that holds the last sample, so a song ending right on a bar line
    // gets no extra one. The width per bar is an average that only picks the spacing: 600 pixels
    // over 50 bars is 12 each, so every fourth bar is drawn.
    const double perBar = (w - 2 * in) / double(std::max<std::int64_t>(bars, 1));
    const int every = RideLaneGeometry::barLineStep(perBar);
    painter.setPen(QPen(alpha(palette.border, 0.6), 1));
    for (std::int64_t bar = 0; bar < bars; bar += every) {
        // The half pixel centres the 1-pixel pen on a pixel row, which keeps the line sharp under
        // antialiasing.
        const double x = std::round(g.x(grid_.barStart(bar))) + 0.5;
        painter.drawLine(QPointF(x, in), QPointF(x, h - in));
    }

    // The rest line.
    QPen dashed(alpha(palette.muted, 0.6), 1);
    dashed.setDashPattern({3, 3});
    painter.setPen(dashed);
    const double restY = std::round(g.y(0)) + 0.5;
    painter.drawLine(QPointF(in, restY), QPointF(w - in, restY));

    // The span, or the selection being dragged out.
    std::optional<std::pair<double, double>> band;
    if (span_)
        band = {g.x(span_->first), g.x(span_->second)};
    else if (selecting_)
        band = {std::min(selecting_->anchor, selecting_->to), std::max(selecting_->anchor, selecting_->to)};
    if (band)
        painter.fillRect(QRectF(band->first, in, std::max(band->second - band->first, 1.0), h - 2 * in),
                         alpha(palette.accentSoft, 0.5));

    // The ride, flat before its first and after its last point.
    if (!points_.empty()) {
        QPainterPath path(QPointF(in, g.y(points_.front().value)));
        for (const RidePoint& p : points_) path.lineTo(g.x(p.sample), g.y(p.value));
        path.lineTo(w - in, g.y(points_.back().value));
        painter.setPen(QPen(palette.accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            // An empty dragging_ equals no index, so without a drag all points take the accent
            // colour.
            painter.setBrush(dragging_ == i ? palette.text : palette.accent);
            painter.drawEllipse(QPointF(g.x(points_[i].sample), g.y(points_[i].value)), 3.5, 3.5);
        }
    } else {
        painter.setPen(palette.muted);
        painter.setFont(Fonts::system(10));
        const QFontMetricsF fm(painter.font());
        painter.drawText(QPointF(10, 8 + fm.ascent()), QStringLiteral("Click to add a point"));
    }

    // The playhead.
    if (playing_ || playhead_ >= 1) {
        // A playhead past the end stays at the right inset.
        const double x = std::round(g.x(std::min(playhead_, length_))) + 0.5;
        painter.setPen(QPen(playing_ ? palette.record : palette.muted, 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
}

}  // namespace OxbaneStudio
