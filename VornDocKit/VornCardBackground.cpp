#include "VornDocKit/VornCardBackground.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QWidget>

namespace VornDocKit {

VornCardBackground::VornCardBackground(QWidget* content, QBrush fill)
    : QObject(content), content_(content), fill_(std::move(fill))
{
    content->installEventFilter(this);
    refreshShadow();
    content->update();
}

void VornCardBackground::paint(QPainter& painter, const QRectF& rect, const QBrush& fill, const VornTheme& theme,
                               const QColor& primary)
{
    const Platform::ViewKit::Shape shape = theme.cardShape();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(rect), fill);
    // A hairline border reads as noise on a card; only a deliberate, wider border is drawn.
    if (theme.borderW > 1) {
        QColor ink = primary;
        ink.setAlphaF(ink.alphaF() * 0.85f);
        QPen pen(ink, theme.borderW, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        const qreal half = theme.borderW / 2;
        Platform::ViewKit::Shape inner = shape;
        inner.radius = std::max<qreal>(0, shape.radius - half);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner.path(rect.adjusted(half, half, -half, -half)));
    }
    painter.restore();
}

bool VornCardBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_) {
        if (event->type() == QEvent::Paint) {
            // Runs before the content's own painting, so the ground lies behind it.
            const VornDocEnvironment environment = VornDocEnvironment::of(content_);
            QPainter painter(content_);
            paint(painter, QRectF(content_->rect()), fill_, environment.vornTheme,
                  SystemChrome::palette(environment.scheme()).color(SystemChrome::primary));
        } else if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
            refreshShadow();
        }
    }
    return QObject::eventFilter(watched, event);
}

void VornCardBackground::refreshShadow()
{
    const auto& shadow = VornDocEnvironment::of(content_).vornTheme.cardShadow;
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(content_->graphicsEffect());
    if (!shadow) {
        if (effect) content_->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsDropShadowEffect;
        content_->setGraphicsEffect(effect);
    }
    effect->setColor(shadow->color);
    effect->setBlurRadius(shadow->blur);
    effect->setOffset(shadow->x, shadow->y);
}

VornCardBackground* vornCard(QWidget* content, QBrush fill) { return new VornCardBackground(content, std::move(fill)); }

} // namespace VornDocKit
