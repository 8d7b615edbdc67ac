#pragma once
// Plain text measured and drawn exactly as a plain-text QLabel measures and draws it, for painted views
// that replace labels: the same line breaks, the same heights a layout gave the label, the same pixels.
// `alignment` is the label's (Qt::AlignLeft | Qt::AlignVCenter unless it was set); `wraps` its word wrap.
#include <QFont>
#include <QRect>
#include <QString>

class QColor;
class QPainter;

namespace VornDocKit {

struct VornDocLabelText {
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wraps = false;

    // The label's size hint (a wrapping label's picks a width as QLabel does).
    QSize sizeHint() const;
    // The label's height for `width` (one line's height when it does not wrap).
    int heightForWidth(int width) const;
    // Draws the text in `box` (the label's contents rectangle) in `ink`.
    void paint(QPainter& painter, const QRect& box, const QColor& ink) const;

private:
    int flags() const;
};

} // namespace VornDocKit
