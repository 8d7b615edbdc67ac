/*
 * Keeps a vertical column of widgets in step with a list of keyed children, reusing the widget of
 * an id that returns. The ordered pairs in views_ are the record that the lookups read and the
 * next update starts from.
 */
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"

#include <QHash>
#include <QStringList>
#include <QVBoxLayout>

namespace VornDocKit {

VornOverlayColumn::VornOverlayColumn(double spacing, QWidget* parent) : QWidget(parent)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(int(spacing));
}

void VornOverlayColumn::setChildren(const std::vector<VornOverlayChild>& children)
{
    QHash<QString, QWidget*> kept;
    for (const auto& [id, view] : views_) kept.insert(id, view);
    std::vector<std::pair<QString, QWidget*>> next;
    next.reserve(children.size());
    for (const VornOverlayChild& child : children) {
        // Taking the view out of the map leaves there only those whose ids are no longer wanted,
        // which are deleted below.
        QWidget* view = kept.take(child.id);
        if (view) {
            if (child.refresh) child.refresh(view);
        } else if (child.view) {
            view = child.view(this);
        }
        if (view) next.emplace_back(child.id, view);
    }
    for (QWidget* gone : std::as_const(kept)) delete gone;
    views_ = std::move(next);
    for (int i = 0; i < int(views_.size()); ++i) {
        QWidget* view = views_[std::size_t(i)].second;
        // Only misplaced views move: going from a, b to n, a, b inserts n at 0 and finds a and b
        // already at 1 and 2.
        if (layout_->indexOf(view) != i) {
            layout_->removeWidget(view);
            layout_->insertWidget(i, view);
        }
        view->show();
    }
}

QWidget* VornOverlayColumn::view(const QString& id) const
{
    for (const auto& [key, view] : views_)
        if (key == id) return view;
    return nullptr;
}

QStringList VornOverlayColumn::ids() const
{
    QStringList ids;
    for (const auto& entry : views_) ids << entry.first;
    return ids;
}

} // namespace VornDocKit
