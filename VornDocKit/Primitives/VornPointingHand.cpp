/*
 * Pushes one override cursor when first wanted and restores it once; pushed_ makes repeated calls
 * to setWanted and pop harmless, whichever of them, a Hide event or the destructor comes first.
 */
#include "VornDocKit/Primitives/VornPointingHand.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace VornDocKit {

VornPointingHand::VornPointingHand(QWidget* view) : QObject(view) { view->installEventFilter(this); }

VornPointingHand::~VornPointingHand() { pop(); }

void VornPointingHand::setWanted(bool wanted) {
    if (!wanted) {
        pop();
        return;
    }
    if (pushed_) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    pushed_ = true;
}

void VornPointingHand::pop() {
    if (!pushed_) return;
    QGuiApplication::restoreOverrideCursor();
    pushed_ = false;
}

bool VornPointingHand::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and still reaches the view.
    if (event->type() == QEvent::Hide) pop();
    return QObject::eventFilter(watched, event);
}

}  // namespace VornDocKit
