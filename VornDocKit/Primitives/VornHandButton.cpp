/*
 * A button base that shows the pointing hand according to hover and enabled state, recomputed
 * through refreshHand when either changes.
 */
#include "VornDocKit/Primitives/VornHandButton.h"

#include "VornDocKit/Primitives/VornPointingHand.h"

#include <QEvent>

namespace VornDocKit {

VornHandButton::VornHandButton(QWidget* parent) : QAbstractButton(parent), hand_(new VornPointingHand(this))
{
    setAttribute(Qt::WA_Hover);
    // Focus comes by the Tab key, not by a click.
    setFocusPolicy(Qt::TabFocus);
}

bool VornHandButton::handPushed() const { return hand_->pushed(); }

void VornHandButton::changeEvent(QEvent* event)
{
    // Catches a change of enabled state while the pointer rests on the button, when no hover event
    // would come.
    if (event->type() == QEvent::EnabledChange) refreshHand();
    QAbstractButton::changeEvent(event);
}

bool VornHandButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        refreshHand();
    }
    return QAbstractButton::event(event);
}

void VornHandButton::refreshHand() { hand_->setWanted(VornPointingHand::wanted(hovering_, isEnabled())); }

} // namespace VornDocKit
