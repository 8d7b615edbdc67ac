#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace EnvM = VornEnvGroupMetrics;

namespace {

QFont envRowFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

} // namespace

VornEnvGroupRows::VornEnvGroupRows(QList<VornEnvGroupRow> rows, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), rowHeight_(int(std::ceil(QFontMetricsF(envRowFont()).height())))
{
    setObjectName(QStringLiteral("env.rows"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornEnvGroupRows::layOut(int width) const
{
    // Boxes and names only: a row's words are drawn when it comes into sight.
    auto layout = std::make_unique<VornDocPaintedLayout>();
    layout->items.resize(size_t(rows_.size()));
    const int spacing = qRound(EnvM::rowSpacing);
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        if (index) top += spacing;
        VornDocPaintedItem& item = layout->items[size_t(index)];
        item.part = int(index);
        item.rect = QRectF(0, top, width, rowHeight_);
        item.role = QAccessible::Client;
        item.name = rows_[index].accessibilityLabel();
        top += rowHeight_;
    }
    layout->height = top;
    return layout;
}

QRect VornEnvGroupRows::rowRect(qsizetype index) const { return laidOut().items[size_t(index)].rect.toAlignedRect(); }

QColor VornEnvGroupRows::defaultColor(const VornEnvGroupRow& row) const
{
    return inkColor(row.hasDefault() ? Ink::primary : Ink::secondary, VornDocEnvironment::of(this));
}

void VornEnvGroupRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornEnvGroupRow& row = rows_[index];
    const QRectF box = layout.items[size_t(index)].rect;
    const QFontMetricsF metrics(envRowFont());
    painter.setFont(envRowFont());
    // The default keeps its own width at the trailing edge; the name takes what is left, on one line.
    const double defaultWidth = std::min<double>(box.width(), metrics.horizontalAdvance(row.defaultLabel()));
    const double nameWidth = std::max(0.0, box.width() - defaultWidth - 2 * EnvM::columnSpacing);
    painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
    painter.drawText(QRectF(box.left(), box.top(), nameWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(row.name, Qt::ElideRight, nameWidth));
    painter.setPen(defaultColor(row));
    painter.drawText(QRectF(box.right() - defaultWidth, box.top(), defaultWidth, box.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, metrics.elidedText(row.defaultLabel(), Qt::ElideRight, defaultWidth));
}

int VornEnvGroupRows::preferredWidth() const
{
    if (!preferredWidth_) {
        const QFontMetricsF metrics(envRowFont());
        double widest = 0;
        for (const VornEnvGroupRow& row : rows_)
            widest = std::max(widest, std::ceil(metrics.horizontalAdvance(row.name) + EnvM::columnSpacing * 2 +
                                                metrics.horizontalAdvance(row.defaultLabel())));
        preferredWidth_ = int(widest);
    }
    return *preferredWidth_;
}

QSize VornEnvGroupRows::minimumSizeHint() const { return {0, layoutAt(std::max(1, width()))->height}; }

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
    rows_ = nullptr;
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
        rows_ = new VornEnvGroupRows(resolved.rows);
        add(rows_);
    }
    finish();
}

} // namespace VornDocKit
