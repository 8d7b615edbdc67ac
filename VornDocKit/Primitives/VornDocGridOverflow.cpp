#include "VornDocKit/Primitives/VornDocGridOverflow.h"

#include <QEvent>

#include <cmath>

namespace VornDocKit {

VornDocGridOverflow VornDocGridOverflow::resolve(int columns, double availableWidth, double cellMinWidth, double spacing)
{
    if (columns <= 1) return fits();
    if (!std::isfinite(availableWidth) || availableWidth <= 0) return fits();
    const double needed = columns * cellMinWidth + (columns - 1) * spacing;
    return availableWidth + 0.5 < needed ? scrolls(cellMinWidth) : fits();
}

VornDocWidthProbe::VornDocWidthProbe(double* width, Changed changed, QObject* parent)
    : QObject(parent), width_(width), changed_(std::move(changed))
{
}

bool VornDocWidthProbe::write(double& stored, double measured)
{
    // A NaN compares false both ways, so the difference test alone leaves it out.
    if (!(std::abs(measured - stored) > 0.5)) return false;
    stored = measured;
    return true;
}

void VornDocWidthProbe::report(double measured)
{
    if (write(*width_, measured) && changed_) changed_(*width_);
}

void VornDocWidthProbe::watch(QWidget* target)
{
    if (target == target_) return;
    if (target_) target_->removeEventFilter(this);
    target_ = target;
    if (!target_) return;
    target_->installEventFilter(this);
    // A widget not laid out yet has no width to speak of; its first resize reports it.
    if (target_->testAttribute(Qt::WA_Resized) || target_->isVisible()) report(target_->width());
}

bool VornDocWidthProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && event->type() == QEvent::Resize) report(target_->width());
    return QObject::eventFilter(watched, event);
}

} // namespace VornDocKit
