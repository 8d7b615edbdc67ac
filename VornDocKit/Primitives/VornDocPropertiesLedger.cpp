/*
 * Turns authored key/value pairs into rows and paints them as a two-column ledger. Rows are shaped
 * lazily, once, into texts held by the view; layOut then places three items per row and points
 * them at those texts, or at a freshly wrapped one when the value is too wide. paintItem draws
 * whatever text an item points at, and the size hints read the same shaped texts. The fixed order
 * of three items per row is shared by layOut and lineRect, and the shaped texts run parallel to
 * rows_, so these must change together.
 */
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"

#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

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
        // The index counts kept rows, not authored ones: if the second of three pairs has a blank
        // value, the survivors get 0 and 1.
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

// What the ledger draws: per row a line (read as "key: value", drawn as nothing), its key and its value.
enum LedgerPart { ledgerLine, ledgerKey, ledgerValue };

// Wide enough that no authored line wraps.
constexpr double ledgerUnbounded = 0x01000000;

// Whether a text laid out on one ledgerUnbounded line would stay one line at `width`: its advance fits with a
// line's height to spare, more than any glyph's overhang the line breaker also counts.
bool valueFitsOnOneLine(const QTextLayout& text, double width)
{
    // Even unbounded, a value with a line break inside it can give more than one line, and it then
    // takes the wrapping path at every width.
    if (text.lineCount() != 1) return false;
    const QTextLine line = text.lineAt(0);
    // With an advance of 180 and a line height of 16, the value counts as fitting from a width of
    // 196; at 195 it is wrapped afresh, which may still yield one line.
    return line.naturalTextWidth() + line.height() <= width;
}

} // namespace

VornDocPropertiesLedger::VornDocPropertiesLedger(QList<VornDocLedgerRow> rows, qreal keyWidth, qreal rowSpacing,
                                                 qreal columnSpacing, QWidget* parent, std::optional<QFont> valueFont)
    : VornDocPaintedView(parent), rows_(std::move(rows)), keyWidth_(keyWidth), rowSpacing_(qRound(rowSpacing)),
      columnSpacing_(columnSpacing), valueFont_(valueFont.value_or(ledgerValueFont()))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Wrapping makes the height depend on the width, so a parent layout has to be told to ask for
    // it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

const VornDocPropertiesLedger::Shaped& VornDocPropertiesLedger::shaped() const
{
    // Filled on first use and kept. Items store pointers into these texts, so replacing or
    // clearing them would leave an existing layout pointing at destroyed ones.
    if (shaped_) return *shaped_;
    Shaped& shaped = shaped_.emplace();
    const QFont keyFont = ledgerKeyFont();
    const QFontMetricsF keyMetrics(keyFont);
    for (const VornDocLedgerRow& row : rows_) {
        // A QTextLayout can be neither copied nor moved, and a deque builds it in place and leaves
        // earlier elements where they are as it grows. The key is cut before shaping, so its width
        // never depends on the view's.
        QTextLayout& key = shaped.keys.emplace_back(keyMetrics.elidedText(row.key, Qt::ElideRight, keyWidth_), keyFont);
        key.setCacheEnabled(true);
        layOutWrapped(key, ledgerUnbounded);
        QTextLayout& value = shaped.values.emplace_back(row.value, valueFont_);
        value.setCacheEnabled(true);
        layOutWrapped(value, ledgerUnbounded);
    }
    return shaped;
}

std::unique_ptr<VornDocPaintedLayout> VornDocPropertiesLedger::layOut(int width) const
{
    const Shaped& texts = shaped();
    auto layout = std::make_unique<VornDocPaintedLayout>();
    layout->items.reserve(size_t(rows_.size()) * 3);
    const QFontMetricsF keyMetrics(ledgerKeyFont());
    // Stays at least 1 when the view is narrower than the key column: width 100 with a key width
    // of 120 and a gap of 8 would otherwise give -28.
    const double valueWidth = std::max<qreal>(1, width - keyWidth_ - columnSpacing_);
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const VornDocLedgerRow& row = rows_[index];
        if (index) top += rowSpacing_;
        // The key cut to its column and the value wrapping beside it, both on one first baseline.
        const QTextLayout* value = &texts.values[size_t(index)];
        double valueHeight = 0;
        if (valueFitsOnOneLine(*value, valueWidth)) {
            valueHeight = value->lineAt(0).height();
        } else {
            QTextLayout& wrapped = layout->keepText(row.value, valueFont_);
            wrapped.setCacheEnabled(true);
            valueHeight = layOutWrapped(wrapped, valueWidth);
            // From here on the wrapped text stands in for the shared one, so the ascent, the
            // height and the item's pointer all come from the text that is drawn.
            value = &wrapped;
        }
        const double valueAscent = value->lineCount() ? value->lineAt(0).ascent() : 0;
        // The larger ascent sets the shared baseline. With a key ascent of 12 and a value ascent
        // of 10 the baseline is 12, and the value starts 2 lower.
        const double baseline = std::max(keyMetrics.ascent(), valueAscent);
        const double valueTop = baseline - valueAscent;
        // Covers the deeper of the key's descent and the value's last line. Rounding up keeps the
        // next row's top on a whole pixel without clipping this one.
        const int height = int(std::ceil(std::max(baseline + keyMetrics.descent(), valueTop + valueHeight)));

        VornDocPaintedItem& line = layout->items.emplace_back();
        line.part = ledgerLine;
        line.rect = QRectF(0, top, width, height);
        line.role = QAccessible::Client;
        line.name = row.key + QStringLiteral(": ") + row.value;

        const QTextLayout& key = texts.keys[size_t(index)];
        const double keyAscent = key.lineCount() ? key.lineAt(0).ascent() : keyMetrics.ascent();
        VornDocPaintedItem& keyItem = layout->items.emplace_back();
        keyItem.part = ledgerKey;
        keyItem.text = &key;
        keyItem.rect = QRectF(0, top + baseline - keyAscent, keyWidth_, key.boundingRect().height());

        VornDocPaintedItem& valueItem = layout->items.emplace_back();
        valueItem.part = ledgerValue;
        valueItem.text = value;
        valueItem.rect = QRectF(keyWidth_ + columnSpacing_, top + valueTop, valueWidth, valueHeight);
        top += height;
    }
    layout->height = top;
    return layout;
}

void VornDocPropertiesLedger::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // The row's line item exists for accessibility and geometry and carries no text.
    if (!item.text) return;
    const auto scheme = VornDocEnvironment::of(this).scheme();
    painter.setPen(item.part == ledgerKey ? SystemChrome::secondaryForeground(scheme)
                                           : SystemChrome::palette(scheme).color(SystemChrome::primary));
    item.text->draw(&painter, item.rect.topLeft());
}

QRect VornDocPropertiesLedger::lineRect(qsizetype index) const
{
    // A row's line is the first of its three items, so row 2 is item 6. The index is not checked
    // here and must name an existing row.
    return laidOut().items[size_t(index) * 3].rect.toAlignedRect();
}

int VornDocPropertiesLedger::preferredWidth() const
{
    // The widest line with its value on one line.
    if (!preferredWidth_) {
        double widest = 0;
        const QFontMetricsF metrics(valueFont_);
        const Shaped& texts = shaped();
        for (qsizetype index = 0; index < rows_.size(); ++index) {
            // A one-line value's advance is the metrics' own, from the glyphs already shaped.
            const QTextLayout& value = texts.values[size_t(index)];
            // With several lines, the first line's advance would not speak for the whole value, so
            // the metrics measure the string instead.
            const double advance = value.lineCount() == 1 ? value.lineAt(0).horizontalAdvance()
                                                          : metrics.horizontalAdvance(rows_[index].value);
            widest = std::max(widest, keyWidth_ + columnSpacing_ + advance);
        }
        // Rounded up so the widest line is not cut by a fraction: 120 + 8 + 71.4 gives 200.
        // Without rows the result is 0.
        preferredWidth_ = int(std::ceil(widest));
    }
    return *preferredWidth_;
}

int VornDocPropertiesLedger::leastWidth() const { return int(std::ceil(keyWidth_ + columnSpacing_)); }

QSize VornDocPropertiesLedger::minimumSizeHint() const
{
    // Each line may shrink to nothing but the gaps between them.
    return {leastWidth(), rows_.isEmpty() ? 0 : rowSpacing_ * int(rows_.size() - 1)};
}

}  // namespace VornDocKit
