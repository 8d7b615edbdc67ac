#pragma once
// The key/value ledger the manifest and infrastructure cards draw under their chips: a fixed key column
// and a value that wraps, one accessible line per row reading "key: value". It paints every line itself
// (VornDocPaintedView). Keys and one-line values are shaped once per contents and drawn from the glyphs
// they were measured with; only a value that must wrap at a width is shaped for that width. The caller
// lays it out with its own metrics.
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <QFont>
#include <QString>

#include <deque>
#include <optional>

namespace VornDocKit {

struct VornDocLedgerProperty {
    QString key;
    QString value;
    friend bool operator==(const VornDocLedgerProperty&, const VornDocLedgerProperty&) = default;
};

struct VornDocLedgerRow {
    int index = 0;
    QString key;
    QString value;
    friend bool operator==(const VornDocLedgerRow&, const VornDocLedgerRow&) = default;

    // "2·region": the position keeps two rows with one key apart.
    QString id() const;
    // The authored pairs trimmed, those with a blank key or value dropped, in authored order.
    static QList<VornDocLedgerRow> rows(const QList<VornDocLedgerProperty>& properties);
};

class VornDocPropertiesLedger final : public VornDocPaintedView {
public:
    // Values are drawn in the monospaced meta face unless the card names another.
    VornDocPropertiesLedger(QList<VornDocLedgerRow> rows, qreal keyWidth, qreal rowSpacing, qreal columnSpacing,
                            QWidget* parent = nullptr, std::optional<QFont> valueFont = std::nullopt);
    const QList<VornDocLedgerRow>& rows() const { return rows_; }
    // Row `index`'s line at the present width, in the ledger's coordinates.
    QRect lineRect(qsizetype index) const;

    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    int leastWidth() const override;

private:
    QList<VornDocLedgerRow> rows_;
    qreal keyWidth_;
    int rowSpacing_;
    qreal columnSpacing_;
    QFont valueFont_;
    // Each row's key cut to its column and its value on one line, shaped once: a width reuses a value that
    // fits beside the key, so the hints' width and the placed width shape nothing twice.
    struct Shaped {
        std::deque<QTextLayout> keys;
        std::deque<QTextLayout> values;
    };
    const Shaped& shaped() const;
    mutable std::optional<Shaped> shaped_;
    // The widest line, measured once: layouts ask the size hint over and over.
    mutable std::optional<int> preferredWidth_;
};

}  // namespace VornDocKit
