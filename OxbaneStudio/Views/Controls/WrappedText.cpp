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

void WrappedText::setAsksForItsWidth() {
    asksForItsWidth_ = true;
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    updateGeometry();
}

void WrappedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    // A fixed number of lines never changes the height; a free text may.
    if (lines_ == 0) {
        hinted_ = heightForWidth(width());
        updateGeometry();
    }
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

// A free text's hints are its height at the width it has: the layouts that ask heightForWidth get
// the same answer, and those that read only the hints (a box aligned to its top holds its items to
// their hints, a window of a fixed size takes its layout's hint) give it its lines too, not one line
// of the text at its widest. Before its first layout it has no width of its own yet: the lines at
// their widest then, not a word to a line. Each new width that changes the height tells the layouts
// again (resizeEvent), so a hint taken at a narrow width on the way never stays with them.
QSize WrappedText::sizeHint() const {
    const int height = heightForWidth(testAttribute(Qt::WA_Resized) ? width() : 0);
    if (!asksForItsWidth_) return {80, height};
    const QMargins m = contentsMargins();
    return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text_))) + m.left() + m.right(), height};
}
QSize WrappedText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void WrappedText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (lines_ > 0 || heightForWidth(width()) == hinted_ || retelling_) return;
    // Told after the layout that gave this width has finished: told from inside it, the layout marks
    // itself done after the telling and the next pass never comes.
    retelling_ = true;
    QMetaObject::invokeMethod(this, [this] {
        retelling_ = false;
        const int height = heightForWidth(width());
        if (height == hinted_) return;
        hinted_ = height;
        updateGeometry();
    }, Qt::QueuedConnection);
}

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
