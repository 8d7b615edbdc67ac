/*
 * Paints and sizes a button whose title, fill opacity and enabled state arrive together through
 * setFace, while its shape and colours are looked up in the environment at each paint. Hover
 * events and setFace both recompute whether the pointing hand is wanted. Size hints come from the
 * title and the padding, so setFace asks for a new layout as well as a repaint.
 */
#include "VornDocKit/Primitives/VornDocSubmitFace.h"

#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>

namespace VornDocKit {

VornDocSubmitFace::VornDocSubmitFace(ShapeOf shape, double paddingVertical, QWidget* parent)
    : QAbstractButton(parent), shape_(std::move(shape)), paddingVertical_(paddingVertical), hand_(new VornPointingHand(this))
{
    setFont(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would never update
    // hovering_.
    setAttribute(Qt::WA_Hover);
    repaintOnSchemeChange(this);
}

void VornDocSubmitFace::setFace(const QString& title, double fillOpacity, bool enabled, const QString& accessibleName)
{
    setText(title);
    fillOpacity_ = fillOpacity;
    setEnabled(enabled);
    setAccessibleName(accessibleName);
    // Recomputed here too, since the enabled state can change under a resting pointer, when no
    // hover event comes.
    hand_->setWanted(VornPointingHand::wanted(hovering_, enabled));
    updateGeometry();
    update();
}

Platform::ViewKit::Shape VornDocSubmitFace::shape() const { return shape_(VornDocEnvironment::of(this).vornTheme); }

QSize VornDocSubmitFace::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int padding = qRound(paddingVertical_);
    // The one padding goes on all four sides: 9.6 rounds to 10, adding 20 to the width and 20 to
    // the height.
    return {metrics.horizontalAdvance(text()) + 2 * padding, metrics.height() + 2 * padding};
}

QSize VornDocSubmitFace::minimumSizeHint() const { return {0, sizeHint().height()}; }

void VornDocSubmitFace::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = environment.vornTheme.accent;
    // Scales the accent's own alpha: 0.8 at a fill opacity of 0.5 paints at 0.4.
    fill.setAlphaF(static_cast<float>(fill.alphaF() * fillOpacity_));
    shape_(environment.vornTheme).fill(painter, rect(), fill);
    painter.setPen(environment.vornTheme.onAccent);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

bool VornDocSubmitFace::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        hand_->setWanted(VornPointingHand::wanted(hovering_, isEnabled()));
    }
    return QAbstractButton::event(event);
}

} // namespace VornDocKit
