#include "OxbaneStudio/Views/Controls/WrappedText.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

WrappedText::WrappedText(const QFont& font, int lines, StudioText::Role role, QWidget* parent)
    : QWidget(parent), lines_(lines), role_(role) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Ignored, lines == 0 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(lines == 0);
    setSizePolicy(policy);
}

void WrappedText::setRole(StudioText::Role role) {
    if (role == role_) return;
    role_ = role;
    update();
}

void WrappedText::setCentredInItsLines(bool centred) {
    if (centred == centred_) return;
    centred_ = centred;
    update();
}

void WrappedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    // A fixed number of lines never changes the height; a free text may.
    if (lines_ == 0) updateGeometry();
    update();
}

int WrappedText::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const QFontMetricsF fm(font());
    if (lines_ > 0) return int(std::ceil(fm.lineSpacing() * lines_)) + m.top() + m.bottom();
    // No width at all is a layout asking before it has one (a size hint of a box around the text):
    // the lines at their widest, not a word to a line.
    if (width <= 0) width = QWIDGETSIZE_MAX;
    const QRectF box = fm.boundingRect(QRectF(0, 0, std::max(width - m.left() - m.right(), 1), 1e7),
                                       Qt::TextWordWrap | Qt::AlignLeft, text_);
    return int(std::ceil(box.height())) + m.top() + m.bottom();
}

// A free text's height is what its width gives it, and the layouts ask heightForWidth for it; its
// hints are its lines at their widest, whatever width it has now. A hint measured at the present
// width (none before the first layout, or a narrow one on the way there) would stay with the
// layout that cached it: a page laid out before its texts had their width kept the height of
// that narrow guess, blank below its end.
QSize WrappedText::sizeHint() const { return {80, heightForWidth(0)}; }
QSize WrappedText::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void WrappedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const StudioPalette palette = studioPalette(this);
    painter.setPen(role_ ? palette.*role_ : palette.text);
    painter.setFont(font());
    const QRect box = contentsRect();
    const QFontMetricsF fm(font());
    QTextLayout layout(text_, font());
    layout.beginLayout();
    QStringList shown;
    while (lines_ == 0 || shown.size() < lines_) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        const bool last = lines_ > 0 && shown.size() + 1 == lines_;
        const bool more = line.textStart() + line.textLength() < text_.size();
        shown << (last && more ? fm.elidedText(text_.mid(line.textStart()), Qt::ElideRight, box.width())
                               : text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    double y = box.top();
    if (centred_ && lines_ > 0) y += std::max(0.0, (box.height() - fm.lineSpacing() * shown.size()) / 2);
    for (const QString& line : shown) {
        painter.drawText(QPointF(box.left(), y + fm.ascent()), line);
        y += fm.lineSpacing();
    }
}

}  // namespace OxbaneStudio
