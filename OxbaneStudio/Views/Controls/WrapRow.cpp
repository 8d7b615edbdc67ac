#include "OxbaneStudio/Views/Controls/WrapRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

WrapRow::Placement WrapRow::lay(double width, const QList<QSizeF>& sizes, double spacing, double lineSpacing) {
    Placement out;
    double x = 0, y = 0, widest = 0, lineHeight = 0;
    for (const QSizeF& s : sizes) {
        // An item first on its line stays there even when it is wider than the row.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineHeight + lineSpacing;
            lineHeight = 0;
        }
        out.points << QPointF(x, y);
        x += s.width() + spacing;
        widest = std::max(widest, x - spacing);
        lineHeight = std::max(lineHeight, s.height());
    }
    out.size = QSizeF(widest, y + lineHeight);
    return out;
}

WrapRow::WrapRow(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapRow::~WrapRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapRow::addItem(QLayoutItem* item) { items_ << item; }

QLayoutItem* WrapRow::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

QList<QSizeF> WrapRow::sizes() const {
    QList<QSizeF> out;
    for (QLayoutItem* item : items_) out << QSizeF(item->sizeHint());
    return out;
}

QSize WrapRow::sizeHint() const {
    const QSizeF s = lay(std::numeric_limits<double>::infinity(), sizes(), spacing_, lineSpacing_).size;
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

QSize WrapRow::minimumSize() const {
    QSize widest(0, 0);
    for (QLayoutItem* item : items_) widest = widest.expandedTo(item->sizeHint());
    return QSize(widest.width(), 0);
}

int WrapRow::heightForWidth(int width) const {
    return int(std::ceil(lay(width, sizes(), spacing_, lineSpacing_).size.height()));
}

void WrapRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QList<QSizeF> s = sizes();
    const Placement placement = lay(rect.width(), s, spacing_, lineSpacing_);
    for (int i = 0; i < items_.size(); ++i) {
        const QPointF at = rect.topLeft() + placement.points[i];
        items_[i]->setGeometry(QRect(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), s[i].toSize()));
    }
}

}  // namespace OxbaneStudio
