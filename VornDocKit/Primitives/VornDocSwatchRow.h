#pragma once
// The key-and-value lines of the settings cards (a site's configuration, a document's style overrides):
// the key in a fixed column so the values line up, a small colour swatch when the value is a colour,
// then the value monospaced, each line centred on its tallest part. All the lines are painted by one
// view. The swatch is never read; each line is read as one "key: value" element, or as its two texts
// with no name of its own, as the card asks.
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <optional>

namespace VornDocKit {

struct VornDocSwatchRowLook {
    QFont keyFont;
    QFont valueFont;
    double keyWidth = 96;
    double spacing = 8;
    double swatchSide = 14;
    double swatchRadius = 3;
};

struct VornDocSwatchRow {
    QString key;
    QString value;
    std::optional<QColor> swatch;
};

class VornDocSwatchRows final : public VornDocPaintedView {
public:
    enum class Reading { combined, texts };

    VornDocSwatchRows(QList<VornDocSwatchRow> rows, VornDocSwatchRowLook look, double rowSpacing, Reading reading,
                      QWidget* parent = nullptr);

    const QList<VornDocSwatchRow>& rows() const { return rows_; }
    // Where line `index` draws at the present width, in the view: the line, its key's column, the
    // swatch when it has one, and the value.
    struct Boxes {
        QRectF line;
        QRectF key;
        std::optional<QRectF> swatch;
        QRectF value;
    };
    Boxes boxes(qsizetype index) const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;

private:
    enum Part { line, key, swatch, value };
    // An item's part numbers its row as well: four parts to a row.
    static int partOf(Part part, qsizetype row) { return int(part) + 4 * int(row); }
    static Part kindOf(int part) { return Part(part % 4); }
    static qsizetype rowOf(int part) { return part / 4; }

    QList<VornDocSwatchRow> rows_;
    // Each key and value shaped once, whatever the width.
    QList<VornDocTextLine> keys_;
    QList<VornDocTextLine> values_;
    VornDocSwatchRowLook look_;
    double rowSpacing_;
    Reading reading_;
};

} // namespace VornDocKit
