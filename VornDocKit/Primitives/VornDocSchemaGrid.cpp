/*
 * Resolves authored fields into rows and paints each as a name, a type chip and a run of pills.
 * The constructor measures every row once, since a line never wraps and its geometry does not
 * depend on the view's width. The results sit in lines_, parallel to rows_, with parts in line
 * coordinates and a top in grid coordinates. layOut therefore only wraps those numbers in one
 * accessible item per row, and paintItem goes from the item back to the row and its measured line
 * through the item's part.
 */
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
    // The lookup keys must stay lower case, because resolve() lowers the word before searching.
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
    // Every listed word counts as a key, not just "primary", and so gets the accented pill. "
    // Unique " becomes raw "Unique" with label "Unique" and isKey true, while "indexed" keeps its
    // own text as label with isKey false.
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
        // The index is the position among kept rows, so a dropped nameless field leaves no gap in
        // the ids.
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

// A text shaped once, cut at its end to `width` when it is wider.
VornDocTextLine cutLine(const QString& text, const QFont& font, qreal width)
{
    VornDocTextLine line(text, font, true);
    if (line.advance() <= width) return line;
    // The text is shaped a second time only when it is too wide, because the cut string has
    // different glyphs.
    return VornDocTextLine(QFontMetricsF(font).elidedText(text, Qt::ElideRight, width), font, true);
}

// Every part's text sits on one baseline: the deepest ascent (with its inset) sets it. Each text is shaped
// once here, then measured and drawn from that.
VornDocSchemaGrid::Line measureLine(const VornModelRow& row, const VornDocSchemaGrid::Layout& layout)
{
    const QFont nameFont = VornDocTypography::bodyCode(), chipFont = typeChipFont();
    const QFont keyPillFont = schemaPillFont(true), plainPillFont = schemaPillFont(false);
    const QFontMetricsF name(nameFont), chip(chipFont);
    const QFontMetricsF keyPill(keyPillFont), plainPill(plainPillFont);
    const auto pillMetrics = [&](const VornModelConstraint& c) -> const QFontMetricsF& { return c.isKey ? keyPill : plainPill; };
    VornDocSchemaGrid::Line g;
    // A chip or pill reaches above its text by its padding, so that padding counts towards the
    // baseline. A name ascent of 13 against a chip ascent of 11 with padding 3 gives 14, and the
    // name moves down by 1.
    g.baseline = std::max(name.ascent(), layout.chipPaddingVertical + chip.ascent());
    for (const auto& c : row.constraints) g.baseline = std::max(g.baseline, layout.pillPaddingVertical + pillMetrics(c).ascent());

    const qreal typeLeft = layout.nameColumnWidth + layout.columnSpacing;
    VornDocTextLine type(row.type, chipFont, true);
    // The chip hugs a short type but never outgrows its column. An advance of 90 with padding 6
    // asks for 102; in a column of 80 the chip is 80 wide.
    const qreal chipWidth = std::min(type.advance() + 2 * layout.chipPaddingHorizontal, layout.typeColumnWidth);
    const qreal chipHeight = chip.height() + 2 * layout.chipPaddingVertical;
    // Working back from the baseline puts the chip's text on it: with baseline 14, ascent 11 and
    // padding 3 the chip's top is 0.
    g.chip = QRectF(typeLeft, g.baseline - chip.ascent() - layout.chipPaddingVertical, chipWidth, chipHeight);
    qreal height = std::max(g.baseline + name.descent(), g.chip.bottom());

    // Pills start after the full type column, not after the chip, so they line up from row to row
    // whatever the length of the types.
    qreal x = typeLeft + layout.typeColumnWidth + layout.columnSpacing;
    for (const auto& c : row.constraints) {
        const QFontMetricsF& m = pillMetrics(c);
        VornDocTextLine& label = g.labels.emplace_back(c.label, c.isKey ? keyPillFont : plainPillFont, true);
        const QRectF pill(x, g.baseline - m.ascent() - layout.pillPaddingVertical, label.advance() + 2 * layout.pillPaddingHorizontal,
                          m.height() + 2 * layout.pillPaddingVertical);
        g.pills.append(pill);
        height = std::max(height, pill.bottom());
        x = pill.right() + layout.pillSpacing;
    }
    // Ends at the last pill's right edge, without the spacing that x already includes for a next
    // one.
    g.width = g.pills.isEmpty() ? typeLeft + layout.typeColumnWidth : g.pills.back().right();
    g.height = int(std::ceil(height));
    g.name = cutLine(row.name, nameFont, layout.nameColumnWidth);
    // The text gets what the chip leaves inside its padding: a chip held to 80 with padding 6
    // leaves 68, and a longer type is cut to that.
    const qreal typeRoom = g.chip.width() - 2 * layout.chipPaddingHorizontal;
    g.type = type.advance() <= typeRoom ? type : cutLine(row.type, chipFont, typeRoom);
    return g;
}

// Draws `line` with its baseline starting at `origin`, as QPainter::drawText(origin, text) places it.
void drawOnBaseline(QPainter& painter, const VornDocTextLine& line, QPointF origin)
{
    line.draw(painter, QRectF(origin.x(), origin.y() - line.ascent(), line.naturalWidth(), line.height()), Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

VornDocSchemaGrid::VornDocSchemaGrid(QList<VornModelRow> rows, Layout layout, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), layout_(layout)
{
    repaintOnSchemeChange(this);
    int top = 0;
    for (const auto& row : rows_) {
        Line& line = lines_.emplace_back(measureLine(row, layout_));
        // The gap goes before every line but the first. Heights of 20 and 24 with a spacing of
        // 7.6, rounded to 8, give tops of 0 and 28 and a total height of 52.
        if (lines_.size() > 1) top += qRound(layout_.rowSpacing);
        line.top = top;
        top += line.height;
        natural_ = std::max(natural_, int(std::ceil(line.width)));
    }
    height_ = top;
}

QRect VornDocSchemaGrid::lineRect(qsizetype index) const
{
    // An index outside the rows gives a null rectangle rather than reading past the lines.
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
        // The box spans the view's width even where the parts end earlier or run past it; the
        // width changes nothing else in the layout.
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
    // The measured parts are in line coordinates, so the painter moves to the line's top first.
    // The save and restore around this keep the shift, pen and render hint from reaching the next
    // item.
    painter.translate(0, g.top);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(SystemChrome::palette(scheme).color(SystemChrome::primary));
    drawOnBaseline(painter, g.name, QPointF(0, g.baseline));

    QColor chipWash = accent;
    // The tint scales the accent's own alpha instead of replacing it: an accent at 0.8 with a tint
    // of 0.15 is filled at 0.12.
    chipWash.setAlphaF(accent.alphaF() * layout_.chipTintAlpha);
    Platform::ViewKit::Shape::rounded(layout_.chipCornerRadius).fill(painter, g.chip, chipWash);
    painter.setPen(accent);
    drawOnBaseline(painter, g.type, QPointF(g.chip.left() + layout_.chipPaddingHorizontal, g.baseline));

    for (qsizetype i = 0; i < row.constraints.size(); ++i) {
        const auto& c = row.constraints[i];
        QColor wash = accent;
        wash.setAlphaF(accent.alphaF() * layout_.pillTintAlpha);
        // Words outside the key labels drop the accent altogether, taking a neutral ground here
        // and the secondary text colour below.
        if (!c.isKey) wash = vornTertiaryBackground.resolve(environment);
        Platform::ViewKit::Shape::rounded(layout_.pillCornerRadius).fill(painter, g.pills[i], wash);
        painter.setPen(c.isKey ? accent : SystemChrome::secondaryForeground(scheme));
        drawOnBaseline(painter, g.labels[i], QPointF(g.pills[i].left() + layout_.pillPaddingHorizontal, g.baseline));
    }
    painter.restore();
}

}  // namespace VornDocKit
