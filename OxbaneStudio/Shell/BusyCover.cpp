/*
 * Covers its parent widget with a scrim and a centred card that holds a turning arc and one line
 * of text. Setting a text shows the cover, raises it and starts the timer; an empty text hides it
 * and stops the timer. Each tick turns the angle and repaints the card, while an event filter on
 * the parent keeps the cover at the parent's size.
 */
#include "OxbaneStudio/Shell/BusyCover.h"

#include "OxbaneStudio/Theme/ThemeRoot.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace OxbaneStudio {

namespace {

constexpr int padding = 24;
constexpr int spacing = 10;
constexpr int spinnerSize = 20;
constexpr qreal cornerRadius = 10;

} // namespace

BusyCover::BusyCover(QWidget* parent) : QWidget(parent), turn_(new QTimer(this))
{
    setObjectName("BusyCover");
    hide();
    // The parent is dereferenced here, so it must not be null.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    turn_->setInterval(80);
    connect(turn_, &QTimer::timeout, this, [this] {
        // Steps of 30 degrees every 80 ms make a full turn in 12 ticks, or 960 ms; 330 wraps to 0.
        angle_ = (angle_ + 30) % 360;
        update(card());
    });
}

void BusyCover::setText(const QString& text)
{
    text_ = text;
    setVisible(!text.isEmpty());
    if (isVisible()) {
        raise();
        turn_->start();
    } else {
        turn_->stop();
    }
    update();
}

QRect BusyCover::card() const
{
    const QFontMetrics metrics(font());
    const int width = std::max(spinnerSize, metrics.horizontalAdvance(text_)) + 2 * padding;
    const int height = spinnerSize + spacing + metrics.height() + 2 * padding;
    return QRect(0, 0, width, height).translated(rect().center() - QPoint(width / 2, height / 2));
}

bool BusyCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // False lets the parent still handle the event itself.
    return false;
}

void BusyCover::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette.scrim);

    const QRectF box = card();
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette.surface);
    painter.setPen(QPen(palette.border, 1));
    painter.drawPath(shape);

    const QRectF spinner(box.center().x() - spinnerSize / 2.0, box.top() + padding, spinnerSize, spinnerSize);
    painter.setPen(QPen(palette.muted, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise, so the minus makes the arc
    // turn clockwise: an angle of 30 starts at -480.
    painter.drawArc(spinner.adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);

    painter.setPen(palette.text);
    const QRectF label(box.left(), spinner.bottom() + spacing, box.width(), QFontMetrics(font()).height());
    painter.drawText(label, Qt::AlignCenter, text_);
}

} // namespace OxbaneStudio
