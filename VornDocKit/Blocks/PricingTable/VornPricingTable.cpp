/*
 * Draws a pricing table as one painted view: an optional header, body rows, a wash behind featured
 * rows and a chip beside the current tier's name. rebuild turns the props into lines of cells,
 * layOut measures them for a width and records row tops and items, and the paint methods and rect
 * queries read that record. Each cell keeps its text layout between calls, so painting must ask
 * for the same width that was measured.
 */
#include "VornDocKit/Blocks/PricingTable/VornPricingTable.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace PricingM = VornPricingTableMetrics;

namespace {

// Scales the alpha the colour already has instead of replacing it: 0.5 on a colour at 0.4 gives
// 0.2.
QColor pricingAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha * color.alphaF()));
    return color;
}

// Which drawn row each item belongs to, beside the items themselves.
class VornPricingLayout final : public VornDocPaintedLayout {
public:
    // The width the rows were measured at; painting divides this one, so its cells match the
    // measured ones.
    int width = 0;
    // Runs index for index with `items`. A current row adds two items, itself and its chip: three
    // lines with the middle one current give 0, 1, 1, 2.
    std::vector<int> lineOfItem;
    // The top of every row, and the bottom of the last.
    std::vector<int> tops;
};

// The cast is unchecked, so the layout must be one that this view's own layOut made.
const VornPricingLayout& pricingLayout(const VornDocPaintedLayout& layout) { return static_cast<const VornPricingLayout&>(layout); }

} // namespace

VornPricingTable::VornPricingTable(Props props, QWidget* parent) : VornDocCollapsing<VornDocPaintedView>(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("pricing"));
    // The two colours are functions of the environment, so they are not fixed when the table is
    // constructed.
    markLook_ = {textStyleFont(TextStyle::caption2, QFont::DemiBold), PricingM::markPaddingHorizontal, PricingM::markPaddingVertical,
                 [](const VornDocEnvironment& e) { return pricingAlpha(e.vornTheme.accent, PricingM::markFillOpacity); },
                 [](const VornDocEnvironment& e) { return e.vornTheme.accent; }, std::nullopt};
    // The chip is measured before rebuild, because textWidth and layOut take its size from
    // markSize_.
    mark_ = VornDocTextLine(VornPricingTableStyle::currentMark, markLook_.font, true);
    markSize_ = VornDocChip::size(mark_, markLook_);
    rebuild();
    repaintOnSchemeChange(this);
}

void VornPricingTable::setProps(Props props)
{
    // Equal props keep the lines and the text layouts already cached in their cells.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornDocAttributedText VornPricingTable::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

// Replaces every line, which also drops the cached text layouts; new ones are made when layOut
// first needs them. If the style shows no table, the list stays empty and the laid-out height is
// 0.
void VornPricingTable::rebuild()
{
    lines_.clear();
    const VornPricingTableStyle resolved = style();
    const QFont regular = textStyleFont(TextStyle::subheadline);
    const QFont semibold = textStyleFont(TextStyle::subheadline, QFont::DemiBold);
    const auto addLine = [&](const QStringList& texts, Look look) {
        Line& line = lines_.emplace_back();
        line.look = look;
        line.cells.reserve(static_cast<std::size_t>(texts.size()));
        for (qsizetype column = 0; column < texts.size(); ++column) {
            Cell& cell = line.cells.emplace_back();
            // A body row's tier name is plain text: a bold name shows without its asterisks.
            const bool name = !look.header && column == 0;
            cell.text = name ? VornDocAttributedText{VornPricingTableStyle::tierName(texts[column]), {}} : attributed(texts[column]);
            // Semibold goes to every header cell and, in a featured row, to the tier name alone.
            cell.font = look.header || (name && look.featured) ? semibold : regular;
        }
        // The header never wears the mark, nor does a row without a name cell.
        if (look.header || texts.isEmpty()) line.look.current = false;
    };
    if (resolved.showsTable) {
        if (resolved.showsHeader) addLine(props_.headers, {true, false, false});
        for (int i = 0; i < resolved.rowCount; ++i) addLine(props_.rows[static_cast<std::size_t>(i)], {false, resolved.isFeatured(i), resolved.isCurrent(i)});
    }
    // Hidden while it draws nothing, without ever showing a table that has no parent yet as a window.
    followContent();
    contentsChanged();
}

QStringList VornPricingTable::shownTexts(int line) const
{
    QStringList texts;
    for (const Cell& cell : lines_[static_cast<std::size_t>(line)].cells) texts << cell.text.text;
    return texts;
}

// Each line shares the width by its own number of cells: at 600 wide, three cells get 200 each and
// two get 300. Padding comes off both sides, and the name of a current row also gives up room for
// the chip and its gap.
double VornPricingTable::textWidth(const Line& line, int column, double width) const
{
    const double share = line.cells.empty() ? width : width / static_cast<double>(line.cells.size());
    double text = share - 2 * PricingM::cellPaddingHorizontal;
    if (column == 0 && line.look.current) text -= markSize_.width() + PricingM::markSpacing;
    // On a very narrow view the padding and chip can exceed the share; the floor keeps the
    // wrapping width positive.
    return std::max(1.0, text);
}

// Returns the cell's text height and leaves its layout broken into lines for `width`, ready to
// draw. The cell serves as a cache written from const methods, hence the const_cast.
double VornPricingTable::layOut(const Cell& cell, double width) const
{
    Cell& laid = const_cast<Cell&>(cell);
    if (laid.layout && laid.laidOutWidth == width) return laid.height;
    // Every paragraph already on a line of its own no wider than this width: breaking the lines again
    // would give the same lines, drawn from the left where they are, and begin by shaping the text anew.
    if (laid.layout && laid.oneLineEach && width >= laid.naturalWidth) {
        // Text 80 wide laid out at 120 and now asked for at 150 only has its width noted; asked
        // for at 70, it is wrapped again.
        laid.laidOutWidth = width;
        return laid.height;
    }
    if (!laid.layout) {
        laid.layout = std::make_unique<QTextLayout>(laid.text.text, laid.font);
        laid.layout->setFormats(laid.text.formats);
        laid.layout->setCacheEnabled(true);
    }
    const double y = layOutWrapped(*laid.layout, width);
    laid.laidOutWidth = width;
    // A cell is at least one line of its font tall, even if its text is empty.
    laid.height = std::max(y, QFontMetricsF(laid.font).height());
    // A text with one line break has two paragraphs: two laid-out lines mean neither wrapped,
    // three mean one did and the shortcut above must not be taken.
    const qsizetype paragraphs = laid.text.text.count(u'\n') + laid.text.text.count(QChar::LineSeparator) + 1;
    laid.oneLineEach = laid.layout->lineCount() == paragraphs;
    laid.naturalWidth = 0;
    for (int l = 0; l < laid.layout->lineCount(); ++l) laid.naturalWidth = std::max(laid.naturalWidth, laid.layout->lineAt(l).naturalTextWidth());
    return laid.height;
}

// Stacks the lines from the top, giving each a row item and, for the current tier, a chip item
// right after it. The items carry the roles and names for accessibility as well as the rects.
std::unique_ptr<VornDocPaintedLayout> VornPricingTable::layOut(int width) const
{
    auto laid = std::make_unique<VornPricingLayout>();
    laid->width = width;
    const double empty = QFontMetricsF(textStyleFont(TextStyle::subheadline)).height();
    int top = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // A row is as tall as its tallest cell; a row without cells keeps one line's height.
        double tallest = line.cells.empty() ? empty : 0;
        for (std::size_t c = 0; c < line.cells.size(); ++c)
            tallest = std::max(tallest, layOut(line.cells[c], textWidth(line, static_cast<int>(c), width)));
        if (line.look.current) tallest = std::max(tallest, static_cast<double>(markSize_.height()));
        // Rounded up to a whole number, so rows meet exactly and no text is cut by a fraction.
        const int height = static_cast<int>(std::ceil(tallest + 2 * PricingM::cellPaddingVertical));
        laid->tops.push_back(top);
        VornDocPaintedItem& row = laid->items.emplace_back();
        row.part = static_cast<int>(Part::row);
        row.rect = QRectF(0, top, width, height);
        row.role = QAccessible::Row;
        row.name = shownTexts(static_cast<int>(i)).join(QStringLiteral(", "));
        laid->lineOfItem.push_back(static_cast<int>(i));
        if (line.look.current) {
            // Beside the name, both centred on the taller of the two.
            const Cell& name = line.cells.front();
            // Same width as in the loop above, so this comes from the cell's cache. front() is
            // valid because rebuild clears the current look on a line without cells.
            const double textHeight = layOut(name, textWidth(line, 0, width));
            double advance = 0;
            // The widest line of the name, not the width of its cell, so the chip follows the text
            // closely even when the name wraps.
            for (int l = 0; l < name.layout->lineCount(); ++l) advance = std::max(advance, name.layout->lineAt(l).naturalTextWidth());
            const double band = std::max(textHeight, static_cast<double>(markSize_.height()));
            VornDocPaintedItem& mark = laid->items.emplace_back();
            mark.part = static_cast<int>(Part::mark);
            // With text 20 tall and a chip of 16, the chip sits 2 below the padding. With text 14
            // and a chip of 18 it sits at the padding, and paintItem lowers the text by 2 instead.
            mark.rect = QRectF(qRound(PricingM::cellPaddingHorizontal + advance + PricingM::markSpacing),
                               top + qRound(PricingM::cellPaddingVertical + (band - markSize_.height()) / 2), markSize_.width(), markSize_.height());
            mark.role = QAccessible::StaticText;
            mark.name = QStringLiteral("Your current plan");
            laid->lineOfItem.push_back(static_cast<int>(i));
        }
        top += height;
    }
    // One closing entry more than there are lines, since lineRect and dividersOf read the top
    // after a line as its bottom: heights 40 and 36 give 0, 40, 76.
    laid->tops.push_back(top);
    laid->height = top;
    return laid;
}

std::vector<int> VornPricingTable::tops(const VornDocPaintedLayout& layout) const { return pricingLayout(layout).tops; }

QRectF VornPricingTable::lineRect(int line) const
{
    const std::vector<int> at = tops(laidOut());
    return {0, static_cast<double>(at[static_cast<std::size_t>(line)]), static_cast<double>(width()),
            static_cast<double>(at[static_cast<std::size_t>(line) + 1] - at[static_cast<std::size_t>(line)])};
}

QRectF VornPricingTable::cellRect(int line, int column) const
{
    const QRectF row = lineRect(line);
    const std::size_t cells = lines_[static_cast<std::size_t>(line)].cells.size();
    const double share = cells == 0 ? row.width() : row.width() / static_cast<double>(cells);
    return {column * share, row.top(), share, row.height()};
}

// Gives a null rect for a line that has no chip.
QRectF VornPricingTable::markRect(int line) const
{
    const VornPricingLayout& laid = pricingLayout(laidOut());
    for (std::size_t i = 0; i < laid.items.size(); ++i)
        if (laid.lineOfItem[i] == line && laid.items[i].part == static_cast<int>(Part::mark)) return laid.items[i].rect;
    return {};
}

QList<QPair<int, double>> VornPricingTable::dividers() const { return dividersOf(laidOut()); }

// For a header and two body rows with tops 0, 40, 76, 112, this gives a full line at 40, a fainter
// one at 76 and none at 112. A header without body rows still gets its line.
QList<QPair<int, double>> VornPricingTable::dividersOf(const VornDocPaintedLayout& layout) const
{
    // One full line under the header, half ones between body rows, none after the last.
    QList<QPair<int, double>> lines;
    const std::vector<int>& at = pricingLayout(layout).tops;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].look.header)
            lines.append({at[i + 1], 1.0});
        else if (i + 1 < lines_.size())
            lines.append({at[i + 1], PricingM::rowDividerOpacity});
    }
    return lines;
}

void VornPricingTable::paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect&) const
{
    if (lines_.empty()) return;
    const QRectF bounds(rect());
    const Platform::ViewKit::Shape ground = Platform::ViewKit::Shape::rounded(PricingM::cornerRadius);
    ground.fill(painter, bounds, vornSecondaryBackground.resolve(this));
    // The lines stay inside the rounded ground.
    painter.save();
    painter.setClipPath(ground.path(bounds));
    const QColor line = vornSeparator.resolve(this);
    // Each line is 1 thick and centred on the boundary between two rows, half of it in either.
    for (const auto& [y, opacity] : dividersOf(layout)) painter.fillRect(QRectF(0, y - 0.5, width(), 1), pricingAlpha(line, opacity));
    painter.restore();
}

void VornPricingTable::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornPricingLayout& laid = pricingLayout(layout);
    const VornDocPaintedItem& item = laid.items[static_cast<std::size_t>(index)];
    const Line& line = lines_[static_cast<std::size_t>(laid.lineOfItem[static_cast<std::size_t>(index)])];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (static_cast<Part>(item.part) == Part::mark) {
        VornDocChip::paint(painter, item.rect, mark_, markLook_, environment);
        return;
    }
    if (line.look.featured && !line.look.header) {
        const QColor wash = pricingAlpha(environment.vornTheme.accent, PricingM::featuredFillOpacity);
        // The wash stays inside the rounded ground: a first or last row is cut at the corners.
        const bool corner = item.rect.top() < PricingM::cornerRadius || item.rect.bottom() > laid.height - PricingM::cornerRadius;
        // Rows clear of the corners are filled directly, without setting up a clip.
        if (corner) {
            painter.save();
            painter.setClipPath(Platform::ViewKit::Shape::rounded(PricingM::cornerRadius).path(QRectF(0, 0, laid.width, laid.height)));
            painter.fillRect(item.rect, wash);
            painter.restore();
        } else {
            painter.fillRect(item.rect, wash);
        }
    }
    painter.setPen(inkColor(line.look.header || line.look.featured ? Ink::primary : Ink::secondary, environment));
    const double share = line.cells.empty() ? laid.width : laid.width / static_cast<double>(line.cells.size());
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const double left = static_cast<double>(i) * share;
        // Asks for the width layOut measured, so the cached lines are drawn as they are; another
        // width could wrap them anew and no longer fit the row's height.
        const double textHeight = layOut(line.cells[i], textWidth(line, static_cast<int>(i), laid.width));
        double top = item.rect.top() + PricingM::cellPaddingVertical;
        // Lowers the name only when the chip is the taller; otherwise layOut has already centred
        // the chip on the text.
        if (i == 0 && line.look.current) top += std::max(0.0, (markSize_.height() - textHeight) / 2);
        line.cells[i].layout->draw(&painter, QPointF(left + PricingM::cellPaddingHorizontal, top));
    }
}

} // namespace VornDocKit
