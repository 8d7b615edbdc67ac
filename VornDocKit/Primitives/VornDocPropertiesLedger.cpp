#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"

#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

QString VornDocLedgerRow::id() const { return QString::number(index) + QChar(0x00B7) + key; }

QList<VornDocLedgerRow> VornDocLedgerRow::rows(const QList<VornDocLedgerProperty>& properties)
{
    QList<VornDocLedgerRow> rows;
    for (const auto& property : properties) {
        const QString key = property.key.trimmed();
        const QString value = property.value.trimmed();
        if (key.isEmpty() || value.isEmpty()) continue;
        rows.append({int(rows.size()), key, value});
    }
    return rows;
}

namespace {

QFont ledgerKeyFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont ledgerValueFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// One ledger line: the key cut to its column, the value wrapping beside it, both on one first baseline.
// Painted as one widget so that the line is one accessible element reading "key: value".
class LedgerLine final : public QWidget {
public:
    LedgerLine(VornDocLedgerRow row, qreal keyWidth, qreal columnSpacing, QFont valueFont, QWidget* parent)
        : QWidget(parent), row_(std::move(row)), keyWidth_(keyWidth), columnSpacing_(columnSpacing), valueFont_(std::move(valueFont))
    {
        setObjectName(row_.id());
        setAccessibleName(row_.key + QStringLiteral(": ") + row_.value);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        repaintOnSchemeChange(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(layoutFor(width).height)); }
    QSize sizeHint() const override
    {
        const qreal width = keyWidth_ + columnSpacing_ + QFontMetricsF(valueFont_).horizontalAdvance(row_.value);
        return QSize(int(std::ceil(width)), heightForWidth(int(std::ceil(width))));
    }
    QSize minimumSizeHint() const override { return QSize(int(std::ceil(keyWidth_ + columnSpacing_)), 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto scheme = VornDocEnvironment::of(this).scheme();
        const Measured measured = layoutFor(width());
        QPainter painter(this);
        painter.setFont(ledgerKeyFont());
        painter.setPen(SystemChrome::secondaryForeground(scheme));
        const QFontMetricsF keyMetrics(ledgerKeyFont());
        painter.drawText(QPointF(0, measured.baseline),
                         keyMetrics.elidedText(row_.key, Qt::ElideRight, keyWidth_));
        painter.setPen(SystemChrome::palette(scheme).color(SystemChrome::primary));
        measured.value->draw(&painter, QPointF(keyWidth_ + columnSpacing_, measured.valueTop));
    }

private:
    struct Measured {
        std::shared_ptr<QTextLayout> value;
        qreal baseline = 0;  // of the key, and of the value's first line
        qreal valueTop = 0;
        qreal height = 0;
    };

    Measured layoutFor(int width) const
    {
        Measured measured;
        measured.value = std::make_shared<QTextLayout>(row_.value, valueFont_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        measured.value->setTextOption(option);
        const qreal valueWidth = std::max<qreal>(1, width - keyWidth_ - columnSpacing_);
        qreal y = 0;
        measured.value->beginLayout();
        for (QTextLine line = measured.value->createLine(); line.isValid(); line = measured.value->createLine()) {
            line.setLineWidth(valueWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        measured.value->endLayout();
        const QFontMetricsF keyMetrics(ledgerKeyFont());
        const qreal valueAscent = measured.value->lineCount() ? measured.value->lineAt(0).ascent() : 0;
        measured.baseline = std::max(keyMetrics.ascent(), valueAscent);
        measured.valueTop = measured.baseline - valueAscent;
        measured.height = std::max(measured.baseline + keyMetrics.descent(), measured.valueTop + y);
        return measured;
    }

    VornDocLedgerRow row_;
    qreal keyWidth_;
    qreal columnSpacing_;
    QFont valueFont_;
};

}  // namespace

VornDocPropertiesLedger::VornDocPropertiesLedger(QList<VornDocLedgerRow> rows, qreal keyWidth, qreal rowSpacing,
                                                 qreal columnSpacing, QWidget* parent, std::optional<QFont> valueFont)
    : QWidget(parent), rows_(std::move(rows))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(qRound(rowSpacing));
    const QFont font = valueFont.value_or(ledgerValueFont());
    for (const auto& row : rows_) stack->addWidget(new LedgerLine(row, keyWidth, columnSpacing, font, this));
}

}  // namespace VornDocKit
