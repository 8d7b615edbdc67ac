#include "VornDocKit/Primitives/VornDocSwatchRow.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {

// A line of text as a plain label sets it: a box of whole points as high as its line.
struct SwatchRowText {
    const QTextLayout* layout;
    QSizeF box;
};

// The text centred in its box at the font's own height, as a label draws it.
double swatchRowInset(const QRectF& box, const QFont& font) { return (box.height() - QFontMetricsF(font).height()) / 2; }

SwatchRowText swatchRowText(VornDocPaintedLayout& layout, const QString& text, const QFont& font)
{
    QTextLayout& kept = layout.keepText(text, font);
    kept.beginLayout();
    QTextLine line = kept.createLine();
    if (line.isValid()) {
        line.setNumColumns(int(text.size()));
        line.setPosition(QPointF(0, 0));
    }
    kept.endLayout();
    const double lineHeight = line.isValid() ? line.height() : QFontMetricsF(font).height();
    return {&kept, QSizeF(std::ceil(line.isValid() ? line.naturalTextWidth() : 0), std::ceil(lineHeight))};
}

}  // namespace

VornDocSwatchRows::VornDocSwatchRows(QList<VornDocSwatchRow> rows, VornDocSwatchRowLook look, double rowSpacing, Reading reading,
                                     QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), look_(std::move(look)), rowSpacing_(rowSpacing), reading_(reading)
{
    setObjectName(QStringLiteral("card.swatchRows"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornDocSwatchRows::layOut(int width) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    layout->items.reserve(size_t(rows_.size()) * 4);
    const int keyWidth = qRound(look_.keyWidth);
    const int spacing = qRound(look_.spacing);
    const int side = int(std::ceil(look_.swatchSide));
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const VornDocSwatchRow& row = rows_[index];
        const SwatchRowText keyText = swatchRowText(*layout, row.key, look_.keyFont);
        const SwatchRowText valueText = swatchRowText(*layout, row.value, look_.valueFont);
        int height = int(std::max(keyText.box.height(), valueText.box.height()));
        if (row.swatch) height = std::max(height, side);
        // Each part centred on the line's height in whole points, as a box layout places them.
        const auto centred = [&](double partHeight) { return double(top + (height - int(partHeight)) / 2); };
        if (index > 0) top += qRound(rowSpacing_);
        const double lineTop = top;

        VornDocPaintedItem& whole = layout->items.emplace_back();
        whole.part = line;
        whole.rect = QRectF(0, lineTop, width, height);
        if (reading_ == Reading::combined) {
            whole.role = QAccessible::StaticText;
            whole.name = row.key + QStringLiteral(": ") + row.value;
        }

        VornDocPaintedItem& keyItem = layout->items.emplace_back();
        keyItem.part = key;
        keyItem.text = keyText.layout;
        keyItem.rect = QRectF(0, centred(keyText.box.height()), keyWidth, keyText.box.height());
        int x = keyWidth + spacing;
        if (row.swatch) {
            VornDocPaintedItem& swatchItem = layout->items.emplace_back();
            swatchItem.part = swatch;
            swatchItem.rect = QRectF(x, centred(side), side, side);
            swatchItem.fill = *row.swatch;
            swatchItem.radius = look_.swatchRadius;
            x += side + spacing;
        }
        VornDocPaintedItem& valueItem = layout->items.emplace_back();
        valueItem.part = value;
        valueItem.text = valueText.layout;
        valueItem.rect = QRectF(x, centred(valueText.box.height()), std::max<double>(0, width - x), valueText.box.height());
        if (reading_ == Reading::texts) {
            VornDocPaintedItem& keyRead = layout->items[layout->items.size() - (row.swatch ? 3 : 2)];
            keyRead.role = QAccessible::StaticText;
            keyRead.name = row.key;
            valueItem.role = QAccessible::StaticText;
            valueItem.name = row.value;
        }
        top += height;
    }
    layout->height = top;
    return layout;
}

VornDocSwatchRows::Boxes VornDocSwatchRows::boxes(qsizetype index) const
{
    Boxes found;
    qsizetype row = -1;
    for (const VornDocPaintedItem& item : laidOut().items) {
        if (item.part == line) ++row;
        if (row < index) continue;
        if (row > index) break;
        switch (Part(item.part)) {
        case line: found.line = item.rect; break;
        case key: found.key = item.rect; break;
        case swatch: found.swatch = item.rect; break;
        case value: found.value = item.rect; break;
        }
    }
    return found;
}

void VornDocSwatchRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    switch (Part(item.part)) {
    case line: return;
    case swatch: Platform::ViewKit::Shape::rounded(item.radius).fill(painter, item.rect, item.fill); return;
    case key:
    case value: {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        painter.save();
        // A key longer than its column is cut at the column's edge, as is a value at the view's.
        painter.setClipRect(item.rect);
        const bool isKey = item.part == key;
        painter.setPen(inkColor(isKey ? Ink::secondary : Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft() + QPointF(0, swatchRowInset(item.rect, isKey ? look_.keyFont : look_.valueFont)));
        painter.restore();
        return;
    }
    }
}

int VornDocSwatchRows::preferredWidth() const
{
    double widest = 0;
    const QFontMetricsF value(look_.valueFont);
    for (const VornDocSwatchRow& row : rows_) {
        double width = qRound(look_.keyWidth) + qRound(look_.spacing) + std::ceil(value.horizontalAdvance(row.value));
        if (row.swatch) width += std::ceil(look_.swatchSide) + qRound(look_.spacing);
        widest = std::max(widest, width);
    }
    return int(std::ceil(widest));
}

} // namespace VornDocKit
