#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace EnvM = VornEnvGroupMetrics;

namespace {

QFont envRowFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

} // namespace

VornEnvGroupRowView::VornEnvGroupRowView(VornEnvGroupRow row, QWidget* parent) : QWidget(parent), row_(std::move(row))
{
    setObjectName(QStringLiteral("env.row.") + QString::number(row_.index));
    setAccessibleName(row_.accessibilityLabel());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QColor VornEnvGroupRowView::defaultColor() const
{
    return inkColor(row_.hasDefault() ? Ink::primary : Ink::secondary, VornDocEnvironment::of(this));
}

QSize VornEnvGroupRowView::sizeHint() const
{
    const QFontMetricsF metrics(envRowFont());
    return {int(std::ceil(metrics.horizontalAdvance(row_.name) + EnvM::columnSpacing * 2 + metrics.horizontalAdvance(row_.defaultLabel()))),
            int(std::ceil(metrics.height()))};
}

QSize VornEnvGroupRowView::minimumSizeHint() const { return {0, sizeHint().height()}; }

void VornEnvGroupRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetricsF metrics(envRowFont());
    painter.setFont(envRowFont());
    // The default keeps its own width at the trailing edge; the name takes what is left, on one line.
    const double defaultWidth = std::min<double>(width(), metrics.horizontalAdvance(row_.defaultLabel()));
    const double nameWidth = std::max(0.0, width() - defaultWidth - 2 * EnvM::columnSpacing);
    painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
    painter.drawText(QRectF(0, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(row_.name, Qt::ElideRight, nameWidth));
    painter.setPen(defaultColor());
    painter.drawText(QRectF(width() - defaultWidth, 0, defaultWidth, height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(row_.defaultLabel(), Qt::ElideRight, defaultWidth));
}

VornEnvGroup::VornEnvGroup(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("envGroup"));
    refresh();
}

VornEnvGroup::VornEnvGroup(QWidget* parent) : VornEnvGroup(Props{}, parent) {}

void VornEnvGroup::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornEnvGroup::refresh()
{
    const VornEnvGroupStyle resolved = style();
    head_ = nullptr;
    rows_.clear();
    if (resolved.isEmpty) {
        showPlacard(VornEnvGroupStyle::headSymbol(), VornEnvGroupStyle::title(), VornEnvGroupStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(EnvM::spacing, EnvM::padding);
    head_ = addHead(VornEnvGroupStyle::glyph(), VornEnvGroupStyle::title());
    head_->addChip(resolved.tierLabel, resolved.usesFallbackTier ? Ink::secondary : Ink::accent,
                               {EnvM::chipPaddingHorizontal, EnvM::chipPaddingVertical, EnvM::chipCornerRadius, EnvM::chipTintAlpha})
        .name = QStringLiteral("env.tier");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    if (!resolved.rows.isEmpty()) {
        auto* stack = new QWidget;
        stack->setObjectName(QStringLiteral("env.rows"));
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(qRound(EnvM::rowSpacing));
        rows_.reserve(resolved.rows.size());
        for (const VornEnvGroupRow& row : resolved.rows) {
            auto* view = new VornEnvGroupRowView(row, stack);
            rows_.append(view);
            column->addWidget(view);
        }
        add(stack);
    }
    finish();
}

} // namespace VornDocKit
