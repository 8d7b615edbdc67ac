#include "VornDocKit/Primitives/VornDocSchemaGrid.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

const QHash<QString, QString>& VornModelConstraint::keyLabels()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("primary"), QStringLiteral("Primary key")},
        {QStringLiteral("required"), QStringLiteral("Required")},
        {QStringLiteral("unique"), QStringLiteral("Unique")},
    };
    return labels;
}

std::optional<VornModelConstraint> VornModelConstraint::resolve(const std::optional<QString>& raw)
{
    if (!raw) return std::nullopt;
    const QString word = raw->trimmed();
    if (word.isEmpty()) return std::nullopt;
    const auto key = keyLabels().constFind(word.toLower());
    if (key != keyLabels().cend()) return VornModelConstraint{word, *key, true};
    return VornModelConstraint{word, word, false};
}

QList<VornModelRow> VornModelRow::rows(const QList<VornModelField>& fields, const QString& defaultType)
{
    QList<VornModelRow> rows;
    for (const auto& field : fields) {
        const QString name = field.name.trimmed();
        if (name.isEmpty()) continue;
        const QString type = field.type.trimmed();
        VornModelRow row{int(rows.size()), name, type.isEmpty() ? defaultType : type, {}};
        for (const auto& word : field.constraints)
            if (auto constraint = VornModelConstraint::resolve(word)) row.constraints.append(std::move(*constraint));
        rows.append(std::move(row));
    }
    return rows;
}

namespace {

QFont typeChipFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

QFont schemaPillFont(bool isKey)
{
    QFont font = VornDocTypography::meta();
    font.setWeight(isKey ? QFont::DemiBold : QFont::Normal);
    return font;
}

// Every part's text sits on one baseline: the deepest ascent (with its inset) sets it.
VornDocSchemaGrid::Line measureLine(const VornModelRow& row, const VornDocSchemaGrid::Layout& layout)
{
    const QFontMetricsF name(VornDocTypography::bodyCode()), chip(typeChipFont());
    const QFontMetricsF keyPill(schemaPillFont(true)), plainPill(schemaPillFont(false));
    const auto pillMetrics = [&](const VornModelConstraint& c) -> const QFontMetricsF& { return c.isKey ? keyPill : plainPill; };
    VornDocSchemaGrid::Line g;
    g.baseline = std::max(name.ascent(), layout.chipPaddingVertical + chip.ascent());
    for (const auto& c : row.constraints) g.baseline = std::max(g.baseline, layout.pillPaddingVertical + pillMetrics(c).ascent());

    const qreal typeLeft = layout.nameColumnWidth + layout.columnSpacing;
    const qreal chipWidth = std::min(chip.horizontalAdvance(row.type) + 2 * layout.chipPaddingHorizontal, layout.typeColumnWidth);
    const qreal chipHeight = chip.height() + 2 * layout.chipPaddingVertical;
    g.chip = QRectF(typeLeft, g.baseline - chip.ascent() - layout.chipPaddingVertical, chipWidth, chipHeight);
    qreal height = std::max(g.baseline + name.descent(), g.chip.bottom());

    qreal x = typeLeft + layout.typeColumnWidth + layout.columnSpacing;
    for (const auto& c : row.constraints) {
        const QFontMetricsF& m = pillMetrics(c);
        const QRectF pill(x, g.baseline - m.ascent() - layout.pillPaddingVertical, m.horizontalAdvance(c.label) + 2 * layout.pillPaddingHorizontal,
                          m.height() + 2 * layout.pillPaddingVertical);
        g.pills.append(pill);
        height = std::max(height, pill.bottom());
        x = pill.right() + layout.pillSpacing;
    }
    g.width = g.pills.isEmpty() ? typeLeft + layout.typeColumnWidth : g.pills.back().right();
    g.height = int(std::ceil(height));
    g.name = name.elidedText(row.name, Qt::ElideRight, layout.nameColumnWidth);
    g.type = chip.elidedText(row.type, Qt::ElideRight, g.chip.width() - 2 * layout.chipPaddingHorizontal);
    return g;
}

}  // namespace

VornDocSchemaGrid::VornDocSchemaGrid(QList<VornModelRow> rows, Layout layout, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), layout_(layout)
{
    repaintOnSchemeChange(this);
    int top = 0;
    for (const auto& row : rows_) {
        Line& line = lines_.emplace_back(measureLine(row, layout_));
        if (lines_.size() > 1) top += qRound(layout_.rowSpacing);
        line.top = top;
        top += line.height;
        natural_ = std::max(natural_, int(std::ceil(line.width)));
    }
    height_ = top;
}

QRect VornDocSchemaGrid::lineRect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(lines_.size())) return {};
    return QRect(0, lines_[std::size_t(index)].top, width(), lines_[std::size_t(index)].height);
}

std::unique_ptr<VornDocPaintedLayout> VornDocSchemaGrid::layOut(int width) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const VornModelRow& row = rows_[i];
        const Line& line = lines_[std::size_t(i)];
        VornDocPaintedItem& item = layout->items.emplace_back();
        item.part = int(i);
        item.rect = QRectF(0, line.top, width, line.height);
        item.role = QAccessible::Client;
        QStringList spoken{row.name, row.type};
        for (const auto& constraint : row.constraints) spoken << constraint.label;
        item.name = spoken.join(QStringLiteral(", "));
    }
    layout->height = height_;
    return layout;
}

void VornDocSchemaGrid::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const int at = layout.items[std::size_t(index)].part;
    const VornModelRow& row = rows_[at];
    const Line& g = lines_[std::size_t(at)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const auto scheme = environment.scheme();
    const QColor accent = environment.vornTheme.accent;
    painter.save();
    painter.translate(0, g.top);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(VornDocTypography::bodyCode());
    painter.setPen(SystemChrome::palette(scheme).color(SystemChrome::primary));
    painter.drawText(QPointF(0, g.baseline), g.name);

    QColor chipWash = accent;
    chipWash.setAlphaF(accent.alphaF() * layout_.chipTintAlpha);
    Platform::ViewKit::Shape::rounded(layout_.chipCornerRadius).fill(painter, g.chip, chipWash);
    painter.setFont(typeChipFont());
    painter.setPen(accent);
    painter.drawText(QPointF(g.chip.left() + layout_.chipPaddingHorizontal, g.baseline), g.type);

    for (qsizetype i = 0; i < row.constraints.size(); ++i) {
        const auto& c = row.constraints[i];
        QColor wash = accent;
        wash.setAlphaF(accent.alphaF() * layout_.pillTintAlpha);
        if (!c.isKey) wash = vornTertiaryBackground.resolve(environment);
        Platform::ViewKit::Shape::rounded(layout_.pillCornerRadius).fill(painter, g.pills[i], wash);
        painter.setFont(schemaPillFont(c.isKey));
        painter.setPen(c.isKey ? accent : SystemChrome::secondaryForeground(scheme));
        painter.drawText(QPointF(g.pills[i].left() + layout_.pillPaddingHorizontal, g.baseline), c.label);
    }
    painter.restore();
}

}  // namespace VornDocKit
