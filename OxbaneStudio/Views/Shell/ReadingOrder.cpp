#include "OxbaneStudio/Views/Shell/ReadingOrder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace OxbaneStudio::ReadingOrder {

namespace {

constexpr const char* leftOutProperty = "oxbLeftOutOfReadingOrder";

// A scroll area is a frame around what it shows, and nothing to read or press: only those whose
// content is what takes the keys (a text, a list, a picture of items) are stops.
bool isFrame(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) && !qobject_cast<const QAbstractItemView*>(widget) &&
           !qobject_cast<const QTextEdit*>(widget) && !qobject_cast<const QPlainTextEdit*>(widget) &&
           !qobject_cast<const QGraphicsView*>(widget);
}

bool isStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() && !widget->focusProxy() &&
           !isFrame(widget);
}

// The shown children of `parent` as they read: sorted by their tops, a child whose top lies above the
// bottom of the first child of a line stands on that line, and each line reads left to right.
QList<QWidget*> shownChildren(const QWidget* parent)
{
    QList<QWidget*> children;
    for (QObject* object : parent->children())
        if (object->isWidgetType()) {
            auto* child = static_cast<QWidget*>(object);
            if (!child->isWindow() && child->isVisible() && !child->property(leftOutProperty).toBool())
                children.append(child);
        }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<QWidget*> read;
    for (qsizetype start = 0; start < children.size();) {
        const int lineBottom = children[start]->geometry().bottom();
        qsizetype end = start + 1;
        while (end < children.size() && children[end]->y() <= lineBottom)
            ++end;
        QList<QWidget*> line = children.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        read += line;
        start = end;
    }
    return read;
}

void collect(const QWidget* parent, QList<QWidget*>& out)
{
    for (QWidget* child : shownChildren(parent)) {
        if (isStop(child))
            out.append(child);
        collect(child, out);
    }
}

} // namespace

void leaveOut(QWidget* widget)
{
    if (widget)
        widget->setProperty(leftOutProperty, true);
}

bool isLeftOut(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget->property(leftOutProperty).toBool())
            return true;
    return false;
}

QList<QWidget*> stops(QWidget* root)
{
    QList<QWidget*> out;
    if (root)
        collect(root, out);
    return out;
}

bool move(QWidget* root, bool next)
{
    const QList<QWidget*> all = stops(root);
    if (all.isEmpty())
        return false;
    // Where the keyboard is: the focus widget or the stop that holds it (a combo box's own field).
    qsizetype at = -1;
    for (QWidget* focus = QApplication::focusWidget(); focus && focus != root && at < 0; focus = focus->parentWidget())
        at = all.indexOf(focus);
    const qsizetype count = all.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* stop = all[to];
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget* up = stop->parentWidget(); up && up != root; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            area->ensureWidgetVisible(stop);
    return true;
}

} // namespace OxbaneStudio::ReadingOrder
