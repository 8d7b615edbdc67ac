/*
 * Publishes a size class in a widget's environment, either one given outright or one derived from
 * the widget's width. The measurer is both child and event filter of its widget, and republishes
 * only when a resize changes the class.
 */
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QWidget>

namespace VornDocKit {

void setVornDocSizeClass(QWidget* widget, VornDocSizeClass sizeClass)
{
    VornDocEnvironment environment = VornDocEnvironment::of(widget);
    environment.sizeClass = sizeClass;
    VornDocEnvironment::set(widget, environment);
}

VornDocMeasuredSizeClass* VornDocMeasuredSizeClass::apply(QWidget* widget)
{
    return new VornDocMeasuredSizeClass(widget);
}

VornDocMeasuredSizeClass::VornDocMeasuredSizeClass(QWidget* widget) : QObject(widget), widget_(widget)
{
    setVornDocSizeClass(widget_, current_);
    widget_->installEventFilter(this);
}

bool VornDocMeasuredSizeClass::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget_ && event->type() == QEvent::Resize) {
        const VornDocSizeClass measured = SizeClass::resolve(widget_->width());
        if (measured != current_) {
            // Stored before publishing, so a resize arriving while the environment is being set
            // compares against the new class.
            current_ = measured;
            setVornDocSizeClass(widget_, current_);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace VornDocKit
