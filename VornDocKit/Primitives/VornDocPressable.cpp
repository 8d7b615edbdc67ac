/*
 * Turns a plain widget into a button by filtering its events, with that widget as parent so that
 * the filter is destroyed along with it. Enter and leave drive the optional hand; a qualifying
 * release or key press runs the stored callback and is consumed, and other events pass on.
 */
#include "VornDocKit/Primitives/VornDocPressable.h"

#include "VornDocKit/Primitives/VornPointingHand.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace VornDocKit {

VornDocPressable::VornDocPressable(QWidget* view, std::function<void()> press, bool withHand)
    : QObject(view), view_(view), press_(std::move(press)), hand_(withHand ? new VornPointingHand(view) : nullptr)
{
    view->setFocusPolicy(Qt::TabFocus);
    view->installEventFilter(this);
}

bool VornDocPressable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        if (hand_) hand_->setWanted(VornPointingHand::wanted(true, view_->isEnabled()));
        break;
    case QEvent::Leave:
        if (hand_) hand_->setWanted(false);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release position decides, so dragging off the view before letting go cancels the
        // press. A filter runs before the widget's own handling, so the enabled state has to be
        // tested here.
        if (mouse->button() == Qt::LeftButton && view_->rect().contains(mouse->position().toPoint()) && view_->isEnabled()) {
            press_();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Space || key == Qt::Key_Return) && view_->isEnabled()) {
            press_();
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace VornDocKit
