#include "VornDocKit/Primitives/VornDocSwatchRow.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornDocSwatch::VornDocSwatch(QColor color, double side, double radius, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), radius_(radius)
{
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
}

void VornDocSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::rounded(radius_).fill(painter, QRectF(rect()), color_);
}

VornDocSwatchRow::VornDocSwatchRow(const QString& key, const QString& value, const std::optional<QColor>& swatch,
                                   const VornDocSwatchRowLook& look, Reading reading, QWidget* parent)
    : VornDocAccessibleGroup(reading, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(look.spacing));
    key_ = new QLabel(key, this);
    key_->setObjectName(QStringLiteral("row.key"));
    key_->setTextFormat(Qt::PlainText);
    key_->setFont(look.keyFont);
    key_->setFixedWidth(qRound(look.keyWidth));
    setInk(key_, Ink::secondary);
    row->addWidget(key_, 0, Qt::AlignBaseline);
    if (swatch) {
        swatch_ = new VornDocSwatch(*swatch, look.swatchSide, look.swatchRadius, this);
        swatch_->setObjectName(QStringLiteral("row.swatch"));
        row->addWidget(swatch_, 0, Qt::AlignVCenter);
    }
    value_ = new QLabel(value, this);
    value_->setObjectName(QStringLiteral("row.value"));
    value_->setTextFormat(Qt::PlainText);
    value_->setFont(look.valueFont);
    setInk(value_, Ink::primary);
    row->addWidget(value_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    // Read as its two texts, the row adds no name of its own: a reader would hear the line twice.
    if (reading == Reading::combined) setAccessibleLabel(key + QStringLiteral(": ") + value);
}

} // namespace VornDocKit
