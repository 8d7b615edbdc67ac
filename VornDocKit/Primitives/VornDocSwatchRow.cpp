/*
 * Lays out and paints a list of key and value lines as flat items in one view. The constructor
 * shapes each key and value once, in row order, so rows_, keys_ and values_ share one index.
 * layOut turns them into positioned items for a width, each tagged with a part number that holds
 * both its kind and its row. paintItem and boxes decode that number to find what an item is and
 * which row it belongs to.
 */
#include "VornDocKit/Primitives/VornDocSwatchRow.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {


VornDocSwatchRows::VornDocSwatchRows(QList<VornDocSwatchRow> rows, VornDocSwatchRowLook look, double rowSpacing, Reading reading,
                                     QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), look_(std::move(look)), rowSpacing_(rowSpacing), reading_(reading)
{
    setObjectName(QStringLiteral("card.swatchRows"));
    keys_.reserve(rows_.size());
    values_.reserve(rows_.size());
    // Reads the members, because the parameters were moved from in the initialiser list.
    for (const VornDocSwatchRow& row : rows_) {
        keys_.append(VornDocTextLine(row.key, look_.keyFont, true));
        values_.append(VornDocTextLine(row.value, look_.valueFont, true));
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    // sizePolicy() returns a copy, so the height-for-width flag takes effect only once the policy
    // is set back.
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornDocSwatchRows::layOut(int width) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    // Four is the most items a row adds: line, key, swatch and value. Room for all of them up
    // front means emplace_back never reallocates, so the item references taken below stay valid
    // while a row is built.
    layout->items.reserve(size_t(rows_.size()) * 4);
    const int keyWidth = qRound(look_.keyWidth);
    const int spacing = qRound(look_.spacing);
    const int side = int(std::ceil(look_.swatchSide));
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const VornDocSwatchRow& row = rows_[index];
        const QSize keyBox = keys_[index].labelSize();
        const QSize valueBox = values_[index].labelSize();
        // The tallest part sets the line's height: a key of 15, a value of 17 and a swatch of 14
        // give 17, with the key and the swatch each 1 below the line's top, as (17 - 15) / 2 and
        // (17 - 14) / 2 both come to 1 in whole numbers.
        int height = std::max(keyBox.height(), valueBox.height());
        if (row.swatch) height = std::max(height, side);
        // Each part centred on the line's height in whole points, as a box layout places them.
        const auto centred = [&](double partHeight) { return double(top + (height - int(partHeight)) / 2); };
        // The gap goes between lines only, none before the first. It must be added before any part
        // is placed, since centred reads top by reference.
        if (index > 0) top += qRound(rowSpacing_);
        const double lineTop = top;

        VornDocPaintedItem& whole = layout->items.emplace_back();
        // For the value of row 2 the part number is 3 + 4 * 2 = 11, which decodes as 11 % 4 = 3
        // for the kind and 11 / 4 = 2 for the row.
        whole.part = partOf(line, index);
        whole.rect = QRectF(0, lineTop, width, height);
        if (reading_ == Reading::combined) {
            whole.role = QAccessible::StaticText;
            whole.name = row.key + QStringLiteral(": ") + row.value;
        }

        VornDocPaintedItem& keyItem = layout->items.emplace_back();
        keyItem.part = partOf(key, index);
        keyItem.rect = QRectF(0, centred(keyBox.height()), keyWidth, keyBox.height());
        // With the default look the value starts at 96 + 8 = 104, or at 104 + 14 + 8 = 126 after a
        // swatch.
        int x = keyWidth + spacing;
        if (row.swatch) {
            VornDocPaintedItem& swatchItem = layout->items.emplace_back();
            swatchItem.part = partOf(swatch, index);
            swatchItem.rect = QRectF(x, centred(side), side, side);
            swatchItem.fill = *row.swatch;
            swatchItem.radius = look_.swatchRadius;
            x += side + spacing;
        }
        VornDocPaintedItem& valueItem = layout->items.emplace_back();
        valueItem.part = partOf(value, index);
        // A view narrower than x would give a negative width, so the value's box stops at zero.
        valueItem.rect = QRectF(x, centred(valueBox.height()), std::max<double>(0, width - x), valueBox.height());
        if (reading_ == Reading::texts) {
            // The key sits three from the end when a swatch lies between it and the value,
            // otherwise two.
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

// Collects the row's rectangles from the current layout by part number. A row with no swatch
// leaves that box unset, and an index outside the rows gives empty boxes.
VornDocSwatchRows::Boxes VornDocSwatchRows::boxes(qsizetype index) const
{
    Boxes found;
    for (const VornDocPaintedItem& item : laidOut().items) {
        if (rowOf(item.part) != index) continue;
        switch (kindOf(item.part)) {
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
    switch (kindOf(item.part)) {
    // The line item carries only geometry and, in combined reading, the accessible text, so it
    // draws nothing.
    case line: return;
    case swatch: Platform::ViewKit::Shape::rounded(item.radius).fill(painter, item.rect, item.fill); return;
    case key:
    case value: {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        painter.save();
        // A key longer than its column is cut at the column's edge, as is a value at the view's.
        painter.setClipRect(item.rect);
        const bool isKey = kindOf(item.part) == key;
        // The index passed in counts items, not rows; the row comes from the part number.
        const qsizetype row = rowOf(item.part);
        painter.setPen(inkColor(isKey ? Ink::secondary : Ink::primary, environment));
        (isKey ? keys_ : values_)[row].draw(painter, item.rect, Qt::AlignLeft | Qt::AlignVCenter);
        painter.restore();
        return;
    }
    }
}

int VornDocSwatchRows::preferredWidth() const
{
    double widest = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const VornDocSwatchRow& row = rows_[index];
        // Must add up the same columns as layOut, with the same rounding, or the value would be
        // cut at the preferred width. A value 40 wide asks for 96 + 8 + 40 = 144, or 166 with a
        // swatch.
        double width = qRound(look_.keyWidth) + qRound(look_.spacing) + values_[index].labelSize().width();
        if (row.swatch) width += std::ceil(look_.swatchSide) + qRound(look_.spacing);
        widest = std::max(widest, width);
    }
    return int(std::ceil(widest));
}

} // namespace VornDocKit
