/*
 * Finds the one opaque colour beneath a widget by walking up its ancestors, and lets a
 * GroundedWidget paint that colour itself. The WA_OpaquePaintEvent attribute links the parts:
 * stand sets it when the colour is known, paintGround fills only while it is set, and
 * updateStanding uses it to pick the children to repaint.
 */
#include "OxbaneStudio/Views/Controls/Ground.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <map>
#include <vector>

namespace OxbaneStudio {

namespace {

// A widget Qt paints nothing for: a plain container, or a frameless scroll area.
bool paintsNothing(const QWidget* w) {
    if (w->testAttribute(Qt::WA_StyledBackground)) return false;
    // The match is exact, so a subclass with its own meta-object, which may paint something, does
    // not count as plain.
    if (w->metaObject() == &QWidget::staticMetaObject) return true;
    if (w->metaObject() == &QScrollArea::staticMetaObject)
        return static_cast<const QScrollArea*>(w)->frameShape() == QFrame::NoFrame;
    return false;
}

// The colours laid over an opaque base, mixed as the raster engine mixes them (it rounds its own
// way), remembered: a handful of grounds are asked for at every tick.
QColor mixed(const std::vector<QRgb>& layers) {
    static auto* cache = new std::map<std::vector<QRgb>, QRgb>;
    // Emptying the whole map keeps it at 65 entries at most.
    if (cache->size() > 64) cache->clear();
    const auto known = cache->find(layers);
    if (known != cache->end()) return QColor::fromRgba(known->second);
    // The layers run from the opaque base upward and must not be empty, as front() is the base.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(QColor::fromRgba(layers.front()));
    {
        // The inner scope ends the painter before the pixel is read.
        QPainter painter(&pixel);
        for (std::size_t i = 1; i < layers.size(); ++i) painter.fillRect(QRect(0, 0, 1, 1), QColor::fromRgba(layers[i]));
    }
    const QRgb result = pixel.pixel(0, 0);
    cache->emplace(layers, result);
    return QColor::fromRgba(result);
}

}  // namespace

std::optional<QColor> groundUnder(const QWidget* widget) {
    std::vector<QRgb> layers;   // the nearest first
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
        const auto* flat = dynamic_cast<const FlatGround*>(w);
        // Noted before the widget's own background, since the flat colour lies over it and the
        // list runs from the nearest down. Transparent colours are skipped, so a lone background
        // needs no mixing.
        if (flat != nullptr) {
            const QColor colour = flat->flatColour();
            if (colour.alpha() > 0) layers.push_back(colour.rgba());
        }
        if (w->isWindow() || w->autoFillBackground()) {
            if (w->testAttribute(Qt::WA_NoSystemBackground) || w->testAttribute(Qt::WA_TranslucentBackground))
                return std::nullopt;
            const QBrush& brush = w->palette().brush(w->backgroundRole());
            // A gradient, texture or translucent brush gives no single colour to copy.
            if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return std::nullopt;
            layers.push_back(brush.color().rgba());
            // mixed paints in order, so the base has to come first.
            std::reverse(layers.begin(), layers.end());
            return layers.size() == 1 ? QColor::fromRgba(layers.front()) : mixed(layers);
        }
        // The walk goes on only past widgets whose painting is fully known.
        if (flat == nullptr && !paintsNothing(w)) return std::nullopt;
    }
    return std::nullopt;
}

void GroundedWidget::setOnGround(bool on) {
    onGround_ = on;
    stand();
}

void GroundedWidget::stand() {
    // The attribute promises Qt that the widget covers all its pixels, so it is set only when
    // there is a colour to cover them with.
    setAttribute(Qt::WA_OpaquePaintEvent, onGround_ && groundUnder(this).has_value());
}

bool GroundedWidget::event(QEvent* event) {
    // Showing or moving can change the ancestors' answer, so it is worked out again before the
    // base class handles the event.
    if (onGround_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) stand();
    return QWidget::event(event);
}

void GroundedWidget::paintGround(QPainter& painter, const QRect& area) const {
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) return;
    if (const std::optional<QColor> ground = groundUnder(this)) painter.fillRect(area, *ground);
}

void updateStanding(QWidget* ground) {
    // findChildren searches the whole subtree, so widgets nested in plain containers are reached
    // too.
    for (QWidget* child : ground->findChildren<QWidget*>())
        if (child->testAttribute(Qt::WA_OpaquePaintEvent)) child->update();
}

}  // namespace OxbaneStudio
