#include "OxbaneStudio/Views/Shell/LayOutNow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace OxbaneStudio {

void layOutNow(QWidget* root)
{
    for (int pass = 0; pass < 16; ++pass) {
        // Held weakly: showing one widget can delete others of the list (a view that builds its rows
        // again for its new width), which are then skipped.
        std::vector<QPointer<QWidget>> widgets;
        const QList<QWidget*> found = root->findChildren<QWidget*>();
        widgets.reserve(size_t(found.size()));
        for (QWidget* widget : found)
            widgets.emplace_back(widget);
        bool shown = false;
        for (const QPointer<QWidget>& widget : widgets) {
            // Exactly those a layout will show later: laid out, hidden only for now, parent on show.
            if (!widget || widget->isWindow() || !widget->isHidden() ||
                widget->testAttribute(Qt::WA_WState_ExplicitShowHide) || !widget->testAttribute(Qt::WA_LaidOut) ||
                !widget->parentWidget()->isVisible())
                continue;
            widget->setVisible(true);
            shown = true;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!shown)
            return;
    }
}

} // namespace OxbaneStudio
