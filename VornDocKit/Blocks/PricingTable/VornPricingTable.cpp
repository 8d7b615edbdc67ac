#include "VornDocKit/Blocks/PricingTable/VornPricingTable.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace PricingM = VornPricingTableMetrics;

namespace {

QColor pricingAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha * color.alphaF()));
    return color;
}

} // namespace

// --- one row ---

VornPricingRow::VornPricingRow(const QStringList& cells, Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    install();
    setObjectName(look.header ? QStringLiteral("pricing.header") : QStringLiteral("pricing.row"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    cells_.reserve(static_cast<std::size_t>(cells.size()));
    const QFont regular = textStyleFont(TextStyle::subheadline);
    const QFont semibold = textStyleFont(TextStyle::subheadline, QFont::DemiBold);
    for (qsizetype column = 0; column < cells.size(); ++column) {
        Cell cell;
        // A body row's tier name is plain text: a bold name shows without its asterisks.
        const bool name = !look.header && column == 0;
        cell.text = name ? VornDocAttributedText{VornPricingTableStyle::tierName(cells[column]), {}} : VornPricingTable::attributed(cells[column]);
        cell.font = look.header || (name && look.featured) ? semibold : regular;
        cells_.push_back(std::move(cell));
    }
    if (look.current && !look.header && !cells.isEmpty()) {
        VornDocChip::Look markLook{textStyleFont(TextStyle::caption2, QFont::DemiBold), PricingM::markPaddingHorizontal,
                                   PricingM::markPaddingVertical,
                                   [](const VornDocEnvironment& e) { return pricingAlpha(e.vornTheme.accent, PricingM::markFillOpacity); },
                                   [](const VornDocEnvironment& e) { return e.vornTheme.accent; }, std::nullopt};
        mark_ = new VornDocChip(VornPricingTableStyle::currentMark, std::move(markLook), this);
        mark_->setObjectName(QStringLiteral("pricing.current"));
        mark_->setAccessibleLabel(QStringLiteral("Your current plan"));
    }
    repaintOnSchemeChange(this);
}

VornPricingRow::~VornPricingRow() = default;

QStringList VornPricingRow::shownTexts() const
{
    QStringList texts;
    for (const Cell& cell : cells_) texts << cell.text.text;
    return texts;
}

double VornPricingRow::textWidth(int column, double width) const
{
    const double share = cells_.empty() ? width : width / static_cast<double>(cells_.size());
    double text = share - 2 * PricingM::cellPaddingHorizontal;
    if (column == 0 && mark_) text -= mark_->sizeHint().width() + PricingM::markSpacing;
    return std::max(1.0, text);
}

QRectF VornPricingRow::cellRect(int column) const
{
    const double share = cells_.empty() ? width() : width() / static_cast<double>(cells_.size());
    return {column * share, 0, share, static_cast<double>(height())};
}

double VornPricingRow::layOut(Cell& cell, double width) const
{
    if (cell.layout && cell.laidOutWidth == width) return cell.height;
    if (!cell.layout) {
        cell.layout = std::make_unique<QTextLayout>(cell.text.text, cell.font);
        cell.layout->setFormats(cell.text.formats);
        cell.layout->setCacheEnabled(true);
    }
    const double y = layOutWrapped(*cell.layout, width);
    cell.laidOutWidth = width;
    cell.height = std::max(y, QFontMetricsF(cell.font).height());
    return cell.height;
}

int VornPricingRow::heightForWidth(int width) const
{
    double tallest = cells_.empty() ? QFontMetricsF(textStyleFont(TextStyle::subheadline)).height() : 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) tallest = std::max(tallest, layOut(cells_[i], textWidth(static_cast<int>(i), width)));
    if (mark_) tallest = std::max(tallest, static_cast<double>(mark_->sizeHint().height()));
    return static_cast<int>(std::ceil(tallest + 2 * PricingM::cellPaddingVertical));
}

QSize VornPricingRow::sizeHint() const { return {320, heightForWidth(320)}; }

void VornPricingRow::resizeEvent(QResizeEvent*)
{
    if (!mark_ || cells_.empty()) return;
    Cell& name = cells_.front();
    const double width = textWidth(0, this->width());
    const double textHeight = layOut(name, width);
    double advance = 0;
    for (int i = 0; i < name.layout->lineCount(); ++i) advance = std::max(advance, name.layout->lineAt(i).naturalTextWidth());
    const QSize mark = mark_->sizeHint();
    // Beside the name, both centred on the taller of the two.
    const double band = std::max(textHeight, static_cast<double>(mark.height()));
    mark_->setGeometry(qRound(PricingM::cellPaddingHorizontal + advance + PricingM::markSpacing),
                       qRound(PricingM::cellPaddingVertical + (band - mark.height()) / 2), mark.width(), mark.height());
}

void VornPricingRow::paintEvent(QPaintEvent* event)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_.featured && !look_.header) painter.fillRect(rect(), pricingAlpha(environment.vornTheme.accent, PricingM::featuredFillOpacity));
    const QColor ink = inkColor(look_.header || look_.featured ? Ink::primary : Ink::secondary, environment);
    painter.setPen(ink);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const QRectF cell = cellRect(static_cast<int>(i));
        if (!cell.intersects(QRectF(event->rect()))) continue;
        const double width = textWidth(static_cast<int>(i), this->width());
        const double textHeight = layOut(cells_[i], width);
        double top = PricingM::cellPaddingVertical;
        if (i == 0 && mark_) top += std::max(0.0, (mark_->sizeHint().height() - textHeight) / 2);
        cells_[i].layout->draw(&painter, QPointF(cell.left() + PricingM::cellPaddingHorizontal, top));
    }
}

// --- the table ---

VornPricingTable::VornPricingTable(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("pricing"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
    repaintOnSchemeChange(this);
}

void VornPricingTable::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornDocAttributedText VornPricingTable::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

void VornPricingTable::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    header_ = nullptr;
    rows_.clear();
    const VornPricingTableStyle resolved = style();
    // Hidden while it draws nothing, without ever showing a table that has no parent yet as a window.
    followContent();
    if (resolved.showsHeader) {
        header_ = new VornPricingRow(props_.headers, {true, false, false}, this);
        column_->addWidget(header_);
    }
    for (int i = 0; i < resolved.rowCount; ++i) {
        auto* row = new VornPricingRow(props_.rows[static_cast<std::size_t>(i)], {false, resolved.isFeatured(i), resolved.isCurrent(i)}, this);
        column_->addWidget(row);
        rows_ << row;
    }
    column_->addStretch(1);
    updateGeometry();
    update();
}

QList<QPair<int, double>> VornPricingTable::dividers() const
{
    QList<QPair<int, double>> lines;
    if (header_) lines.append({header_->geometry().bottom() + 1, 1.0});
    for (qsizetype i = 0; i + 1 < rows_.size(); ++i) lines.append({rows_[i]->geometry().bottom() + 1, PricingM::rowDividerOpacity});
    return lines;
}

int VornPricingTable::heightForWidth(int width) const { return style().showsTable ? column_->totalHeightForWidth(width) : 0; }

void VornPricingTable::paintEvent(QPaintEvent*)
{
    if (!style().showsTable) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const Platform::ViewKit::Shape ground = Platform::ViewKit::Shape::rounded(PricingM::cornerRadius);
    ground.fill(painter, bounds, vornSecondaryBackground.resolve(this));
    // The rows' washes and lines stay inside the rounded ground.
    painter.setClipPath(ground.path(bounds));
    const QColor line = vornSeparator.resolve(this);
    for (const auto& [y, opacity] : dividers()) painter.fillRect(QRectF(0, y - 0.5, width(), 1), pricingAlpha(line, opacity));
}

} // namespace VornDocKit
