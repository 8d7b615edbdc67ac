#pragma once
// The field table of the model and schema blocks: a name, a type chip and constraint pills per field,
// one accessible line each. Spacings and widths are the calling block's; colours follow its theme.
#include <QHash>
#include <QList>
#include <QString>
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <QRectF>
#include <vector>

#include <optional>

namespace VornDocKit {

struct VornModelField {
    QString name;
    QString type;
    QList<QString> constraints;  // as authored
    friend bool operator==(const VornModelField&, const VornModelField&) = default;
};

struct VornModelConstraint {
    QString raw;  // trimmed, case kept
    QString label;
    bool isKey = false;
    friend bool operator==(const VornModelConstraint&, const VornModelConstraint&) = default;

    const QString& id() const { return raw; }
    // "primary" → "Primary key", "required" → "Required", "unique" → "Unique" (any case).
    static const QHash<QString, QString>& keyLabels();
    // None for no word or a blank one; a word outside the key labels is its own label.
    static std::optional<VornModelConstraint> resolve(const std::optional<QString>& raw);
};

struct VornModelRow {
    int index = 0;
    QString name;
    QString type;
    QList<VornModelConstraint> constraints;
    friend bool operator==(const VornModelRow&, const VornModelRow&) = default;

    int id() const { return index; }
    // Fields with a blank name are dropped; a blank type becomes `defaultType`; blank words give no pill.
    static QList<VornModelRow> rows(const QList<VornModelField>& fields, const QString& defaultType);
};

// One view: each field a line of its own, read as one element ("email, string, Required"), drawn on one
// baseline; the lines spaced by the row spacing.
class VornDocSchemaGrid final : public VornDocPaintedView {
public:
    struct Layout {
        qreal rowSpacing = 0;
        qreal columnSpacing = 0;
        qreal nameColumnWidth = 0;
        qreal typeColumnWidth = 0;
        qreal pillSpacing = 0;
        qreal pillPaddingHorizontal = 0;
        qreal pillPaddingVertical = 0;
        qreal pillCornerRadius = 0;
        qreal pillTintAlpha = 0;
        qreal chipPaddingHorizontal = 0;
        qreal chipPaddingVertical = 0;
        qreal chipCornerRadius = 0;
        qreal chipTintAlpha = 0;
        friend bool operator==(const Layout&, const Layout&) = default;
    };

    VornDocSchemaGrid(QList<VornModelRow> rows, Layout layout, QWidget* parent = nullptr);
    const QList<VornModelRow>& rows() const { return rows_; }
    const Layout& gridLayout() const { return layout_; }
    // Line `index`'s box in the grid.
    QRect lineRect(qsizetype index) const;

    // Where a line's parts sit in the line's own coordinates: whatever the width, a line never wraps.
    struct Line {
        qreal baseline = 0;
        VornDocTextLine name;  // cut to the name column
        VornDocTextLine type;  // cut to the chip
        QRectF chip;
        QList<QRectF> pills;
        QList<VornDocTextLine> labels;  // the pills' words
        qreal width = 0;
        int height = 0;
        int top = 0;  // in the grid
    };

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override { return natural_; }

private:
    QList<VornModelRow> rows_;
    Layout layout_;
    std::vector<Line> lines_;
    int natural_ = 0;
    int height_ = 0;
};

}  // namespace VornDocKit
