#include "VornDocKit/Primitives/VornDocCollapsingView.h"

namespace VornDocKit {

void VornDocCollapsingView::setVisible(bool visible)
{
    hiddenWhileEmpty_ = visible && drawsNothing();
    QWidget::setVisible(visible && !drawsNothing());
}

void VornDocCollapsingView::followContent()
{
    // A new widget is hidden until shown with its parent: only a host's own hide is left alone.
    const bool hostHid = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide) && !hiddenWhileEmpty_;
    if (drawsNothing() && !hostHid) {
        hiddenWhileEmpty_ = true;
        QWidget::setVisible(false);
    } else if (!drawsNothing() && hiddenWhileEmpty_) {
        hiddenWhileEmpty_ = false;
        QWidget::setVisible(true);
    }
}

} // namespace VornDocKit
