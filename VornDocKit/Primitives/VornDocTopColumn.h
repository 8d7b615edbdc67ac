#pragma once
// A column of views stacked from the top, each as tall as the width it is given needs: the rest of a
// taller place stays empty below the last view. Qt's own top alignment sizes the column by the views'
// natural-width hints instead, so prose that wraps in a place narrower than its natural width kept its
// one-line height and lost its last lines. Prose blocks, documents and previews stack through it.
#include <QVBoxLayout>
#include <QWidget>

namespace VornDocKit {

class VornDocTopColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    void setGeometry(const QRect& rect) override;
    // Keeps the views at their own heights in a place shorter than they need too, overflowing it, for a
    // host that grows to its column's height on its own: a column of thousands of rows squeezed into a
    // place its host has not grown to yet laid every row out at a squeezed height, then again at its own.
    void setOverflows(bool overflows) { overflows_ = overflows; }
    // The size hint of the widget this column lays out (it answers its sizeHint with this): as wide as
    // its widest view asks; as tall as the views' own hints before the widget is placed, then as tall as
    // the column is at the widget's width. Qt's own hint would lay every view out again at the widest
    // view's width, a width the column is never shown at, only to give a height nobody places it by.
    QSize hostSizeHint(const QWidget& host) const;

private:
    bool overflows_ = false;
};

} // namespace VornDocKit

namespace VornDocKit {

// A widget its top column lays out, hinted as the column hints its host.
class VornDocColumnWidget : public QWidget {
public:
    using QWidget::QWidget;

    QSize sizeHint() const override;
};

} // namespace VornDocKit
