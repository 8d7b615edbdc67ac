#include "OxbaneStudio/Model/Controller/FocusChoice.h"

#include <QFocusEvent>

#include <algorithm>

namespace OxbaneStudio {

namespace {

// The top of an object's parent chain: a widget's window.
const QObject* topOf(const QObject* object)
{
    while (object->parent())
        object = object->parent();
    return object;
}

} // namespace

bool FocusChoice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType())
        return false;
    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
        case Qt::NoFocusReason: return false;
        default: break;
        }
    } else if (event->type() != QEvent::MouseButtonPress) {
        // A click into a field that already holds the focus brings no FocusIn, but it is a choice.
        return false;
    }
    const QObject* top = topOf(watched);
    std::erase_if(chosen_, [top](const QPointer<QObject>& one) { return !one || topOf(one) == top; });
    chosen_.emplace_back(watched);
    return false;
}

bool FocusChoice::chose(const QObject* focus) const
{
    return focus && std::any_of(chosen_.begin(), chosen_.end(), [focus](const QPointer<QObject>& one) { return one == focus; });
}

} // namespace OxbaneStudio
