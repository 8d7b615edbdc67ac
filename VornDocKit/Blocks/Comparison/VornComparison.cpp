/*
 * Draws a comparison table as one painted grid, or a placard when the resolved style asks for it,
 * and answers questions about its cells for accessibility. VornComparison holds the props: rebuild
 * picks placard or grid, arrange decides whether the grid sits in a horizontal scroll area, and
 * place sets the geometry. The grid reads props and style back through its owner and keeps the row
 * edges it measured for a few widths; painting, hit testing and cell rectangles all use those
 * edges. New props must go through rebuild and a new cell floor through setCellMinWidth, since
 * both drop the stored edges.
 */
#include "VornDocKit/Blocks/Comparison/VornComparison.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace CompM = VornComparisonMetrics;
using Platform::ViewKit::Shape;

namespace {

// Characters that may start an inline mark, an entity, an escape or an address: a cell without any of
// them reads as its own text, which spares measuring a large matrix the Markdown reader.
bool mayCarryMarks(const QString& text)
{
    // Erring towards true costs only time: "3.5" goes through the reader for its dot and comes out
    // as text. A mark missing from this list would be painted raw. Newlines are listed so that the
    // one-line shortcut in cellHeight does not meet one.
    for (const QChar c : text)
        if (c == u'*' || c == u'_' || c == u'`' || c == u'~' || c == u'[' || c == u'<' || c == u'\\' || c == u'&' || c == u'!' ||
            c == u'\n' || c == u'\r' || c == u':' || c == u'.' || c == u'@')
            return true;
    return false;
}

// A hairline outline over the table, above whatever scrolls under it.
class ComparisonOutline final : public QWidget {
public:
    explicit ComparisonOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline covers the whole table, so without this it would take the hover and clicks
        // meant for links in the grid.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(CompM::cornerRadius).strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), CompM::borderWidth);
    }
};

} // namespace

// The owner is kept apart from the Qt parent because a scroll area reparents the grid to its
// viewport, while props, style and frame still come from the owner.
VornComparisonGrid::VornComparisonGrid(VornComparison* owner)
    : QWidget(owner), owner_(owner), headerFont_(textStyleFont(TextStyle::subheadline, QFont::DemiBold)), bodyFont_(textStyleFont(TextStyle::footnote)),
      codeFont_(VornDocTypography::monospaced(textStyleFont(TextStyle::footnote)))
{
    setObjectName(QStringLiteral("vorndoc.comparison.grid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    repaintOnSchemeChange(this);
}

void VornComparisonGrid::reload()
{
    const VornComparison::Props& props = owner_->props();
    columns_ = props.headers.size();
    // A row may hold more cells than there are headers, so the widest row sets the column count.
    for (const QStringList& row : props.rows) columns_ = std::max(columns_, row.size());
    measured_.clear();
    updateGeometry();
    update();
}

void VornComparisonGrid::setCellMinWidth(double width)
{
    if (width == cellMinWidth_) return;
    cellMinWidth_ = width;
    // Stored edges are keyed by width alone, yet they also depend on this floor through
    // columnWidth, so they have to go.
    measured_.clear();
    updateGeometry();
    update();
}

double VornComparisonGrid::columnWidth(double width) const
{
    if (columns_ == 0) return 0;
    // Columns share what the gaps leave: were the spacing 10, three columns in 320 would get (320
    // - 20) / 3 = 100 each.
    const double shared = (width - double(columns_ - 1) * CompM::columnSpacing) / double(columns_);
    // The last term leaves at least one unit for text between the paddings, however narrow the
    // widget gets.
    return std::max({shared, cellMinWidth_, 2 * CompM::cellPaddingHorizontal + 1});
}

int VornComparisonGrid::leastWidth() const
{
    if (columns_ == 0) return 0;
    return static_cast<int>(std::ceil(double(columns_) * cellMinWidth_ + double(columns_ - 1) * CompM::columnSpacing));
}

const QString& VornComparisonGrid::rawCell(int row, qsizetype column) const
{
    // The function returns a reference, so the empty answer for a short row needs an object that
    // outlives the call.
    static const QString none;
    const VornComparison::Props& props = owner_->props();
    const QStringList& cells = row < 0 ? props.headers : props.rows[row];
    return column < cells.size() ? cells[column] : none;
}

VornDocAttributedText VornComparisonGrid::cellText(int row, qsizetype column) const
{
    const QString& raw = rawCell(row, column);
    if (!mayCarryMarks(raw)) return {raw, {}};
    return VornComparison::attributed(raw);
}

double VornComparisonGrid::cellHeight(int row, qsizetype column, double textWidth) const
{
    const QFont& font = cellFont(row);
    const QString& raw = rawCell(row, column);
    // Plain text that fits on one line needs no layout, which is the cheap path for most of a
    // simple matrix's cells.
    if (!mayCarryMarks(raw)) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(raw) <= textWidth) return metrics.height();
    }
    const VornDocAttributedText text = cellText(row, column);
    QTextLayout layout(withLineSeparators(text.text), font);
    layout.setFormats(text.formats);
    const qreal height = layOutWrapped(layout, textWidth);
    // An empty or very short layout still gets the height of one line, so a blank cell does not
    // flatten its row.
    return std::max(height, QFontMetricsF(font).height());
}

// Returns the row edges for a width, measuring them on first use. The reference points into the
// store, so don't hold it across a call for another width, reload or setCellMinWidth.
const std::vector<double>& VornComparisonGrid::rowTops(double width) const
{
    for (const auto& [measuredWidth, tops] : measured_)
        if (measuredWidth == width) return tops;
    const VornComparison::Props& props = owner_->props();
    const double textWidth = columnWidth(width) - 2 * CompM::cellPaddingHorizontal;
    // The header counts as row -1, so row r runs from tops[r + 1] to tops[r + 2], and n body rows
    // give n + 2 edges.
    std::vector<double> tops(1, 0);
    tops.reserve(static_cast<size_t>(props.rows.size()) + 2);
    for (int row = -1; row < props.rows.size(); ++row) {
        // The header row holds only the headers; a body row its padded cells (and any beyond the headers).
        const qsizetype cells = row < 0 ? props.headers.size() : std::max(props.rows[row].size(), props.headers.size());
        double tallest = 0;
        for (qsizetype column = 0; column < cells; ++column) tallest = std::max(tallest, cellHeight(row, column, textWidth));
        // Without headers the header row has no cells and no height, so tops[1] equals tops[0] and
        // the first body row starts at 0.
        tops.push_back(tops.back() + (cells == 0 ? 0 : tallest + 2 * CompM::cellPaddingVertical));
    }
    constexpr size_t kept = 4;
    // Layout may ask about several widths in turn, so a few results are kept and the oldest makes
    // room for the next.
    if (measured_.size() == kept) measured_.erase(measured_.begin());
    measured_.emplace_back(width, std::move(tops));
    return measured_.back().second;
}

QRectF VornComparisonGrid::cellRect(int row, qsizetype column) const
{
    const std::vector<double>& tops = rowTops(width());
    const size_t index = static_cast<size_t>(row + 1);
    // A row past the end has no lower edge to read and gets an empty rectangle.
    if (index + 1 >= tops.size()) return {};
    const double columnW = columnWidth(width());
    return {double(column) * (columnW + CompM::columnSpacing), tops[index], columnW, tops[index + 1] - tops[index]};
}

int VornComparisonGrid::heightForWidth(int width) const
{
    // Measures at no less than the least width, since a scrolling grid is laid out wider than the
    // width offered.
    return static_cast<int>(std::ceil(rowTops(std::max(width, leastWidth())).back()));
}

QSize VornComparisonGrid::sizeHint() const
{
    const int width = std::max(this->width() > 0 ? this->width() : 460, leastWidth());
    return {width, heightForWidth(width)};
}

std::optional<std::pair<int, qsizetype>> VornComparisonGrid::cellAt(QPointF point) const
{
    const std::vector<double>& tops = rowTops(width());
    const auto after = std::upper_bound(tops.begin(), tops.end(), point.y());
    if (after == tops.begin() || after == tops.end()) return std::nullopt;
    // With edges 0, 30, 50 and y at 35, the first edge beyond is index 2, which gives body row 0;
    // y at 10 gives index 1 and the header, -1. Points above the first edge or at or below the
    // last were turned away before.
    const int row = static_cast<int>(after - tops.begin()) - 2;
    const double pitch = columnWidth(width()) + CompM::columnSpacing;
    if (point.x() < 0 || pitch <= 0) return std::nullopt;
    const qsizetype column = static_cast<qsizetype>(point.x() / pitch);
    // The remainder within one pitch tells cell from gap: a point past the column's width lies in
    // the spacing and belongs to no cell.
    if (column >= columns_ || point.x() - double(column) * pitch > columnWidth(width())) return std::nullopt;
    return std::pair{row, column};
}

QString VornComparisonGrid::linkAt(QPoint point) const
{
    const auto cell = cellAt(point);
    // A cell without marks cannot hold a link, so most pointer moves over plain text end here
    // without a layout.
    if (!cell || !mayCarryMarks(rawCell(cell->first, cell->second))) return {};
    const VornDocAttributedText text = cellText(cell->first, cell->second);
    const QRectF box = cellRect(cell->first, cell->second);
    // The layout is built again with the font, formats and width that paintEvent uses; if the two
    // drifted apart, the clickable area would no longer lie over the painted words.
    QTextLayout layout(withLineSeparators(text.text), cellFont(cell->first));
    layout.setFormats(text.formats);
    layOutWrapped(layout, box.width() - 2 * CompM::cellPaddingHorizontal);
    const QPointF local = QPointF(point) - box.topLeft() - QPointF(CompM::cellPaddingHorizontal, CompM::cellPaddingVertical);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
        // To the right of a line's last word is blank space, where xToCursor would still snap to a
        // character and report its link.
        if (local.x() < 0 || local.x() > line.naturalTextWidth()) return {};
        const int position = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        for (const QTextLayout::FormatRange& range : text.formats)
            if (range.format.isAnchor() && position >= range.start && position < range.start + range.length) return range.format.anchorHref();
        return {};
    }
    return {};
}

void VornComparisonGrid::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void VornComparisonGrid::mousePressEvent(QMouseEvent* event)
{
    // The link is only remembered here; it opens on release, so dragging off it cancels the press.
    if (event->button() == Qt::LeftButton) pressedLink_ = linkAt(event->position().toPoint());
    event->accept();
}

void VornComparisonGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Addresses are compared, not positions, so a release on another part of the same wrapped link
    // still counts.
    if (event->button() == Qt::LeftButton && !pressedLink_.isEmpty() && linkAt(event->position().toPoint()) == pressedLink_)
        VornDocHrefActivation::activate(pressedLink_);
    pressedLink_.clear();
    event->accept();
}

void VornComparisonGrid::paintEvent(QPaintEvent* event)
{
    const VornComparison::Props& props = owner_->props();
    const VornComparisonStyle& style = owner_->resolved();
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const std::vector<double>& tops = rowTops(width());
    const double columnW = columnWidth(width());
    const double pitch = columnW + CompM::columnSpacing;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The table's rounded frame, wherever the grid has scrolled to under it.
    const QRectF frame(mapFrom(owner_, QPoint(0, 0)), QSizeF(owner_->size()));
    // The frame is the owner's rectangle in grid coordinates. Scrolled right by 100, the grid sees
    // it start at x = 100, so the rounded corners stay at the table's visible edges.
    painter.setClipPath(Shape::rounded(CompM::cornerRadius).path(frame));
    if (!props.headers.isEmpty()) painter.fillRect(QRectF(0, 0, width(), tops[1]), vornTertiaryBackground.resolve(this));
    if (style.highlightIndex && *style.highlightIndex < columns_) {
        // On whole pixels, so that the one-point edge stays one crisp line.
        const double left = std::round(double(*style.highlightIndex) * pitch);
        QColor fill = environment.vornTheme.accent;
        QColor edge = fill;
        fill.setAlphaF(static_cast<float>(fill.alphaF() * CompM::highlightFillOpacity));
        edge.setAlphaF(static_cast<float>(edge.alphaF() * CompM::highlightEdgeOpacity));
        // The header row has a highlighted cell only when it has cells.
        const double top = props.headers.isEmpty() ? tops[1] : 0;
        painter.fillRect(QRectF(left, top, std::round(columnW), tops.back() - top), fill);
        painter.fillRect(QRectF(left, top, CompM::highlightEdgeWidth, tops.back() - top), edge);
    }
    const QRect exposed = event->rect();
    const auto first = std::upper_bound(tops.begin(), tops.end(), double(exposed.top()));
    // The edge before the first one past the exposed top starts the first row to paint. With edges
    // 0, 30, 50 and a top of 35 that is index 2 - 1 = 1, hence body row 0; the max keeps the
    // result at the header or later.
    const int firstRow = std::max(0, static_cast<int>(first - tops.begin()) - 1) - 1;
    const qsizetype firstColumn = std::max<qsizetype>(0, static_cast<qsizetype>(exposed.left() / pitch));
    const QColor ink = inkColor(Ink::primary, environment);
    const QColor link = environment.vornTheme.accent;
    painter.setPen(ink);
    for (int row = firstRow; row < props.rows.size(); ++row) {
        const double top = tops[static_cast<size_t>(row + 1)];
        // Edges only grow downwards, so the first row below the exposed area ends the work.
        if (top > exposed.bottom()) break;
        const qsizetype cells = row < 0 ? props.headers.size() : std::max(props.rows[row].size(), props.headers.size());
        for (qsizetype column = firstColumn; column < cells; ++column) {
            const double left = double(column) * pitch;
            if (left > exposed.right()) break;
            const VornDocAttributedText text = cellText(row, column);
            if (text.text.isEmpty()) continue;
            QTextLayout layout(withLineSeparators(text.text), cellFont(row));
            QList<QTextLayout::FormatRange> formats = text.formats;
            // Links take the accent unless their format already sets a colour. Only the colour
            // changes, so the measured heights still hold.
            for (QTextLayout::FormatRange& range : formats)
                if (range.format.isAnchor() && !range.format.hasProperty(QTextFormat::ForegroundBrush)) range.format.setForeground(link);
            layout.setFormats(formats);
            layOutWrapped(layout, columnW - 2 * CompM::cellPaddingHorizontal);
            layout.draw(&painter, QPointF(left + CompM::cellPaddingHorizontal, top + CompM::cellPaddingVertical));
        }
    }
}

VornComparisonPlacard::VornComparisonPlacard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vorndoc.comparison.placard"));
    setFixedHeight(static_cast<int>(CompM::placeholderHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QString VornComparisonPlacard::text() { return QObject::tr("No comparison rows"); }

QSize VornComparisonPlacard::sizeHint() const { return {QWidget::sizeHint().width(), static_cast<int>(CompM::placeholderHeight)}; }

void VornComparisonPlacard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::rounded(CompM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    painter.setPen(inkColor(Ink::secondary, VornDocEnvironment::of(this)));
    painter.setFont(textStyleFont(TextStyle::footnote));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}

VornComparison::VornComparison(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.comparison"));
    installPaintedTableAccessibility();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The whole table area is measured, so a scrolling grid reads the width offered to it, not its own.
    // The decision is taken again after the resize that reported it; the grid and its scroll area are
    // placed by hand, as a layout would ask the scroll area (which has no height for a width) instead.
    probe_ = new VornDocWidthProbe(&availableWidth_,
                                   [this](double) {
                                       ++widthWrites_;
                                       // Arranging may create or delete the scroll area, so it is
                                       // queued to run after the current resize. With this as the
                                       // context, a pending call is dropped if the view is
                                       // destroyed first.
                                       QMetaObject::invokeMethod(this, [this] { arrange(); }, Qt::QueuedConnection);
                                   },
                                   this);
    probe_->watch(this);
    rebuild();
}

void VornComparison::setProps(Props props)
{
    // Equal props leave the grid and its measured edges alone, so repeated updates with the same
    // table cost one comparison.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

qsizetype VornComparison::tableCellCount(int row) const
{
    if (row < 0) return props_.headers.size();
    // A short row is padded to the header count, as in paintEvent; a row past the end has no
    // cells.
    return row < props_.rows.size() ? std::max(props_.rows[row].size(), props_.headers.size()) : 0;
}

QString VornComparison::tableCellName(int row, qsizetype column) const
{
    // An empty cell still reads (as nothing); only a cell that is gone is null.
    const auto present = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
    if (row < 0) return column < props_.headers.size() ? present(props_.headers[column]) : QString();
    if (row >= props_.rows.size() || column >= tableCellCount(row)) return {};
    const QStringList& cells = props_.rows[row];
    return resolved_.accessibilityLabel(column, column < cells.size() ? present(cells[column]) : QStringLiteral(""), props_.headers);
}

QRect VornComparison::tableCellRect(int row, qsizetype column) const
{
    // There is no grid while the placard shows. Otherwise the rectangle is mapped to the screen,
    // which also takes in how far the grid has scrolled.
    if (!grid_) return {};
    const QRect box = grid_->cellRect(row, column).toAlignedRect();
    return QRect(grid_->mapToGlobal(box.topLeft()), box.size());
}

VornDocAttributedText VornComparison::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

VornDocGridOverflow VornComparison::overflow() const
{
    // The cap keeps the count within int before the cast. The width used is the one the probe
    // reported, not the grid's own.
    return VornDocGridOverflow::resolve(static_cast<int>(std::min<qsizetype>(props_.headers.size(), 1 << 30)), availableWidth_,
                                        CompM::scrollingCellMinWidth, CompM::columnSpacing);
}

void VornComparison::rebuild()
{
    // Resolved first, because the choice below, painting, cell names and heightForWidth all read
    // it.
    resolved_ = style();
    ++generation_;
    if (resolved_.showsPlaceholder) {
        // A scroll area deletes the widget it holds, so the grid is taken out before the area goes
        // and is then deleted once, on its own.
        if (scroll_) scroll_->takeWidget();
        delete scroll_;
        scroll_ = nullptr;
        delete grid_;
        grid_ = nullptr;
        delete outline_;
        outline_ = nullptr;
        if (!placard_) {
            placard_ = new VornComparisonPlacard(this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            placard_->show();
        }
    } else {
        delete placard_;
        placard_ = nullptr;
        if (!grid_) {
            grid_ = new VornComparisonGrid(this);
            grid_->show();
            outline_ = new ComparisonOutline(this);
            outline_->show();
        }
        // A grid that survives the change keeps its place but has to recount its columns and drop
        // edges measured from the old props.
        grid_->reload();
    }
    arrange();
}

void VornComparison::arrange()
{
    if (grid_) {
        const bool scrolls = overflow().isScrolling();
        // The floor is set before any height is asked for below, as it decides column widths and
        // with them the wrapping.
        grid_->setCellMinWidth(scrolls ? CompM::scrollingCellMinWidth : 0);
        if (scrolls && !scroll_) {
            scroll_ = new QScrollArea(this);
            scroll_->setObjectName(QStringLiteral("vorndoc.comparison.scroll"));
            scroll_->setFrameShape(QFrame::NoFrame);
            scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            scroll_->setWidgetResizable(true);
            scroll_->viewport()->setAutoFillBackground(false);
            scroll_->setWidget(grid_);
            scroll_->show();
        } else if (!scrolls && scroll_) {
            scroll_->takeWidget();
            // Taking the grid out leaves it without a parent, and setParent hides a widget, hence
            // the show further down.
            grid_->setParent(this);
            delete scroll_;
            scroll_ = nullptr;
            grid_->show();
        }
        if (scroll_) {
            const int gridWidth = std::max(width(), grid_->leastWidth());
            // The area is as tall as the whole table, so it scrolls sideways only. Room for the
            // bar is added only when the grid is wider: a least width of 600 needs it in a view of
            // 400, not in one of 700.
            scroll_->setFixedHeight(grid_->heightForWidth(gridWidth) + (gridWidth > width() ? scroll_->horizontalScrollBar()->sizeHint().height() : 0));
        }
    }
    place();
    updateGeometry();
}

void VornComparison::place()
{
    if (placard_) placard_->setGeometry(rect());
    if (QWidget* outer = scroll_ ? static_cast<QWidget*>(scroll_) : grid_) outer->setGeometry(rect());
    if (outline_) {
        outline_->setGeometry(rect());
        // A scroll area made after the outline would stack above it and hide the border.
        outline_->raise();
    }
}

void VornComparison::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the geometry follows at once; whether to scroll is settled by the arrange call the
    // probe queues.
    place();
}

// The view has nothing of its own to paint: the placard, or the grid and its outline, covers it.
void VornComparison::paintEvent(QPaintEvent*) {}

bool VornComparison::event(QEvent* event)
{
    // A new scheme or style pack recolours the grid (the tint follows the accent).
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && grid_) grid_->update();
    return QWidget::event(event);
}

int VornComparison::heightForWidth(int width) const
{
    if (resolved_.showsPlaceholder || !grid_) return static_cast<int>(CompM::placeholderHeight);
    const int columns = static_cast<int>(std::min<qsizetype>(props_.headers.size(), 1 << 30));
    // Decides for the width being asked about, which may differ from the current one, so a layout
    // can try widths without changing the view.
    if (!VornDocGridOverflow::resolve(columns, width, CompM::scrollingCellMinWidth, CompM::columnSpacing).isScrolling())
        return grid_->heightForWidth(width);
    // The gaps count too: were the cell minimum 120 and the spacing 1, six columns would need 6 *
    // 120 + 5 = 725.
    const int gridWidth = static_cast<int>(std::ceil(columns * CompM::scrollingCellMinWidth + (columns - 1) * CompM::columnSpacing));
    return grid_->heightForWidth(std::max(gridWidth, width)) + (scroll_ ? scroll_->horizontalScrollBar()->sizeHint().height() : 0);
}

QSize VornComparison::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 460;
    return {width, heightForWidth(width)};
}

} // namespace VornDocKit
