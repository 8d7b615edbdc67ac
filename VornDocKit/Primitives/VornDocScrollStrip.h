#pragma once
// A row that scrolls sideways without indicators: the strips of chips and items that may outgrow their
// column. A wheel or a trackpad swipe shifts the row, and keyboard focus moving onto a part past an edge
// brings that part into view. It is a plain clipping parent, with no viewport and no scroll bars: a page
// holds hundreds of these strips, and most never scroll.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

namespace VornDocKit {

class VornDocScrollStrip : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    explicit VornDocScrollStrip(QWidget* parent = nullptr);

    // The row it shows, which it takes over; the row is laid out at least as wide as the strip, and
    // the strip is as high as the row.
    void setRow(QWidget* row);
    QWidget* row() const { return row_; }

    // How far the row is shifted left, 0 up to the row's surplus width.
    int offset() const { return offset_; }
    void setOffset(int offset);
    int maximumOffset() const;
    // Shifts the row the least that shows `part` (a descendant of the row) whole.
    void ensureVisible(const QWidget* part);

    // What assistive technology calls the strip; none by default.
    void setAccessibleName(QString name) { name_ = std::move(name); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return name_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    QWidget* row_ = nullptr;
    int offset_ = 0;
    QString name_;
};

} // namespace VornDocKit
