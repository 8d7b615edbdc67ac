#include "VornDocKit/Renderer/VornDocLayoutBatch.h"

#include <QLayout>
#include <QWidget>

namespace VornDocKit {

VornDocLayoutBatch::VornDocLayoutBatch(QWidget* parent) : shown_(parent && parent->isVisible())
{
    QLayout* layout = parent ? parent->layout() : nullptr;
    // An outer batch on the same parent keeps the layout suspended until it ends.
    if (!layout || !layout->isEnabled()) return;
    layout->setEnabled(false);
    suspended_ = layout;
}

VornDocLayoutBatch::~VornDocLayoutBatch()
{
    if (!suspended_) return;
    suspended_->setEnabled(true);
    // What the children's showing and going invalidated, laid out once; a layout nothing touched
    // returns at once.
    if (shown_) suspended_->activate();
}

void VornDocLayoutBatch::show(QWidget* child)
{
    if (!shown_) return;
    if (child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
    child->show();
}

void VornDocLayoutBatch::removeAt(QLayout* layout, int index)
{
    QLayoutItem* item = layout->takeAt(index);
    if (!item) return;
    delete item->widget();
    delete item;
}

} // namespace VornDocKit
