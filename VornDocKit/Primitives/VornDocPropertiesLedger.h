#pragma once
// The key/value ledger the manifest and infrastructure cards draw under their chips: a fixed key column
// and a value that wraps, one accessible line per row. The caller lays it out with its own metrics.
#include <QFont>
#include <QString>
#include <QWidget>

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

class VornDocPropertiesLedger final : public QWidget {
public:
    // Values are drawn in the monospaced meta face unless the card names another.
    VornDocPropertiesLedger(QList<VornDocLedgerRow> rows, qreal keyWidth, qreal rowSpacing, qreal columnSpacing,
                            QWidget* parent = nullptr, std::optional<QFont> valueFont = std::nullopt);
    const QList<VornDocLedgerRow>& rows() const { return rows_; }

private:
    QList<VornDocLedgerRow> rows_;
};

}  // namespace VornDocKit
