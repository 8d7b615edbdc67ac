/*
 * Answers a screen reader's questions about a painted view by asking the view each time. A factory
 * gives each such view a PaintedViewAccessible, which makes a PaintedPartAccessible the first time
 * a child is asked for and keeps its registered id by index. Before children are counted or
 * fetched, the view's generation is compared with the one last seen, and a change drops the
 * readers made so far. While the view shows no parts, the questions about name and children go to
 * the plain widget reading.
 */
#include "VornDocKit/Primitives/VornDocPaintedAccessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace VornDocKit {

// The default: a part that takes focus is focusable, any other reads as read-only.
QAccessible::State VornDocPaintedAccessibility::accessibleItemState(qsizetype item) const
{
    QAccessible::State state;
    if (accessibleItemFocusable(item))
        state.focusable = true;
    else
        state.readOnly = true;
    return state;
}

namespace {

// One drawn part, read from its view each time it is asked.
class PaintedPartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedPartAccessible(QWidget* view, VornDocPaintedAccessibility* parts, qsizetype index)
        : view_(view), parts_(parts), index_(index)
    {
    }

    // A null name marks a part the view no longer holds, so a reader kept by a client turns
    // invalid even if its index is still in range.
    bool isValid() const override { return held() && !parts_->accessibleItemText(index_, QAccessible::Name).isNull(); }
    // A part has no object behind it; indexOfChild() of the view relies on this to tell parts from
    // held widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return held() ? parts_->accessibleItemText(index_, t) : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!held()) return {};
        const QRect local = parts_->accessibleItemRect(index_);
        if (local.isNull()) return {};
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return held() ? parts_->accessibleItemRole(index_) : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state = held() ? parts_->accessibleItemState(index_) : QAccessible::State();
        // Also set when the view is gone, so a leftover reader does not pass for something on
        // screen.
        if (!view_ || !view_->isVisible()) state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only a pressable part offers actions at all; the focus action comes along with it.
        if (type == QAccessible::ActionInterface && held() && parts_->accessibleItemPressable(index_))
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (!held()) return names;
        if (parts_->accessibleItemPressable(index_)) names << pressAction();
        if (parts_->accessibleItemFocusable(index_)) names << setFocusAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // Asked again at the moment of acting, since the view may have changed or been disabled
        // after the names were read.
        if (!held() || !view_->isEnabled()) return;
        if (name == pressAction() && parts_->accessibleItemPressable(index_))
            parts_->accessibleItemPress(index_);
        else if (name == setFocusAction() && parts_->accessibleItemFocusable(index_))
            parts_->accessibleItemFocus(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The view is there and still shows its parts, this one among them.
    bool held() const { return view_ && parts_->accessibleItemsShown() && index_ < parts_->accessibleItemCount(); }

    // view_ and parts_ are the same object seen through two bases. Only view_ clears itself on
    // destruction, so it must be tested before parts_ is touched, as held() does.
    QPointer<QWidget> view_;
    VornDocPaintedAccessibility* parts_;
    qsizetype index_;
};

class PaintedViewAccessible final : public QAccessibleWidget {
public:
    PaintedViewAccessible(QWidget* view, VornDocPaintedAccessibility* parts)
        : QAccessibleWidget(view, parts->accessibleViewRole()), parts_(parts)
    {
    }
    // The parts' readers are registered on their own and would outlive this one if not dropped
    // here.
    ~PaintedViewAccessible() override { dropParts(); }

    QAccessible::Role role() const override { return parts_->accessibleViewRole(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && parts_->accessibleItemsShown())
            if (QString name = parts_->accessibleViewName(); !name.isNull()) return name;
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        if (!parts_->accessibleItemsShown()) return QAccessibleWidget::childCount();
        follow();
        // The interface counts in int, so a larger count is cut to the largest int.
        return static_cast<int>(std::min<qsizetype>(parts_->accessibleItemCount(), std::numeric_limits<int>::max()));
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!parts_->accessibleItemsShown()) return QAccessibleWidget::child(index);
        // childCount() also runs follow(), so readers of older contents are gone before the map is
        // searched below.
        if (index < 0 || index >= childCount()) return nullptr;
        // A held widget answers through its own interface and is never put in the map.
        if (QWidget* held = parts_->accessibleItemWidget(index)) return QAccessible::queryAccessibleInterface(held);
        if (auto found = parts_made_.find(index); found != parts_made_.end()) return QAccessible::accessibleInterface(found->second);
        auto* part = new PaintedPartAccessible(widget(), parts_, index);
        // Registering hands the reader to Qt's cache; it lives until dropParts() deletes it by id.
        parts_made_[index] = QAccessible::registerAccessibleInterface(part);
        return part;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!parts_->accessibleItemsShown()) return QAccessibleWidget::indexOfChild(child);
        // A held widget reads as itself wherever it sits among the view's descendants (a card inside a
        // frame the view also holds); a part's reader has no object of its own.
        if (QObject* object = child ? child->object() : nullptr) {
            for (int index = 0; index < childCount(); ++index)
                if (parts_->accessibleItemWidget(index) == object) return index;
            return -1;
        }
        // Only parts already made can match, so the search creates none.
        for (const auto& [index, id] : parts_made_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!parts_->accessibleItemsShown()) return QAccessibleWidget::childAt(x, y);
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        // The last drawn is the one on top.
        for (int index = childCount() - 1; index >= 0; --index)
            if (parts_->accessibleItemRect(index).contains(local)) return child(index);
        return nullptr;
    }

private:
    // Positions follow the view's present parts: new parts drop every reader made for the old.
    void follow() const
    {
        // followed_ covers the first call: a view whose generation starts at 0 would otherwise
        // match the initial seen_ without ever having been followed.
        if (followed_ && seen_ == parts_->accessibleItemsGeneration()) return;
        dropParts();
        followed_ = true;
        seen_ = parts_->accessibleItemsGeneration();
    }
    void dropParts() const
    {
        // Deleting by id removes both the reader and its cache entry; the map is cleared after, as
        // its ids are then dead.
        for (const auto& [index, id] : parts_made_) QAccessible::deleteAccessibleInterface(id);
        parts_made_.clear();
    }

    VornDocPaintedAccessibility* parts_;
    mutable bool followed_ = false;
    mutable quint64 seen_ = 0;
    // Keyed by item index, which means something only within one generation. Mutable because
    // readers are made inside const queries.
    mutable std::unordered_map<int, QAccessible::Id> parts_made_;
};

// Qt offers objects of every kind here; null for those that are not painted views leaves them to
// other factories.
QAccessibleInterface* paintedViewFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QWidget*>(object);
    auto* parts = dynamic_cast<VornDocPaintedAccessibility*>(object);
    if (!view || !parts) return nullptr;
    return new PaintedViewAccessible(view, parts);
}

} // namespace

void installPaintedAccessibility()
{
    // The static's initializer runs once, however many views call this from their constructors.
    static const bool installed = [] {
        QAccessible::installFactory(paintedViewFactory);
        return true;
    }();
    (void)installed;
}

} // namespace VornDocKit
