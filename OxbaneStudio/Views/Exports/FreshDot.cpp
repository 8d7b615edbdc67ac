/*
 * Draws a small accent dot whose opacity runs up and down for as long as the widget is shown.
 * Showing it starts the animation, each step stores an opacity and asks for a repaint, and hiding
 * it stops the animation.
 */
#include "OxbaneStudio/Views/Exports/FreshDot.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QPainter>
#include <QVariantAnimation>

namespace OxbaneStudio {

FreshDot::FreshDot(QWidget* parent) : QWidget(parent), pulse_(new QVariantAnimation(this))
{
    setObjectName("FreshDot");
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decoration only
    pulse_->setStartValue(0.25);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(pulseMilliseconds);
    pulse_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toDouble();
        update();
    });
    // Forever, reversing each time.
    connect(pulse_, &QVariantAnimation::finished, this, [this] {
        // Played backward, the next run starts at 1 and sinks to 0.25; without the flip each run
        // would jump from 1 back to 0.25.
        pulse_->setDirection(pulse_->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                : QAbstractAnimation::Forward);
        pulse_->start();
    });
}

void FreshDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!lit_) {
        lit_ = true;
        pulse_->start();
    }
}

void FreshDot::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopping part way does not emit finished, so the handler above does not start the pulse
    // again.
    pulse_->stop();
    lit_ = false;
}

void FreshDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(studioPalette(this).accent);
    painter.drawEllipse(QRectF(0, 0, size, size));
}

} // namespace OxbaneStudio
