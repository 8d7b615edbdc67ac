/*
 * Shapes the rows' texts in the constructor, places them for a width in layOut and draws them from
 * the stored boxes in paintItem. contents_ and rows_ are parallel lists, and the layout's items
 * and boxes follow the same order, so one index means the same row in all of them. boxes and
 * shownName read the layout that layOut built, which keeps their answers in step with what is
 * drawn. Pill boxes are not stored; pillRects works them out again when a row is painted.
 */
#include "VornDocKit/Primitives/VornDocListRow.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace {

// The constructor, pillRects and paintItem all take the pill font from here; measuring with one
// font and drawing with another would put words out of line with their tinted boxes.
QFont listPillFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// The widths a name line of `lacking` pixels too few gives its name and the word beside it: a box layout
// takes what is lacking evenly from both (the badge keeps its own), and when one has too little, it gives
// all it has and the other the rest, neither below nothing.
struct LineWidths {
    int name = 0;
    int aside = 0;
};

// Three cases by example. Lacking 11 with name 100 and aside 40, the name gives the odd pixel: 94
// and 35. Lacking 30 with name 10 and aside 60, the name gives all its 10 and the aside the other
// 20: 0 and 40. Lacking 30 with name 60 and aside 5, the aside gives its 5 and the name 25: 35 and
// 0.
LineWidths shareLine(int lacking, int name, int aside, bool hasAside)
{
    // Nothing lacking means the line fits: both keep their natural widths, and spare room is not
    // handed out.
    if (lacking <= 0) return {name, aside};
    if (!hasAside) return {std::max(0, name - lacking), aside};
    const int fromName = (lacking + 1) / 2;
    if (name < fromName) return {0, std::max(0, aside - (lacking - name))};
    if (aside < lacking - fromName) return {std::max(0, name - (lacking - aside)), 0};
    return {name - fromName, aside - (lacking - fromName)};
}

// What one layout keeps beside its items: each row's boxes and the name as cut at that width.
class ListRowsLayout final : public VornDocPaintedLayout {
public:
    // One entry per row, in row order.
    QList<VornDocListRows::Boxes> boxes;
    // Cut names, for rows whose name does not fit (others draw the name they were built with).
    QHash<qsizetype, VornDocTextLine> cutNames;
};

} // namespace

VornDocListRows::VornDocListRows(const QList<VornDocListRowContent>& rows, double rowSpacing, double lineSpacing,
                                 const VornDocPillLook& pillLook, QWidget* parent)
    : VornDocPaintedView(parent), contents_(rows), pillLook_(pillLook), rowSpacing_(qRound(rowSpacing)),
      lineSpacing_(qRound(lineSpacing))
{
    setObjectName(QStringLiteral("card.rows"));
    repaintOnSchemeChange(this);
    const QFontMetricsF pillMetrics(listPillFont());
    // Rounded up to whole pixels for the layout, while pillRects keeps the fraction: 18.3 reserves
    // a strip of 19 and draws pills 18.3 high from its top.
    pillHeight_ = int(std::ceil(pillMetrics.height() + 2 * pillLook_.paddingVertical));
    const QFont nameFont = VornDocTypography::bodyCode();
    const QFont asideFont = VornDocTypography::monospaced(VornDocTypography::meta());
    QFont badgeFont = VornDocTypography::meta();
    badgeFont.setWeight(QFont::DemiBold);
    rows_.reserve(rows.size());
    for (const VornDocListRowContent& content : rows) {
        Row& row = rows_.emplace_back();
        row.name = VornDocTextLine(content.name, nameFont);
        if (content.aside) row.aside = VornDocTextLine(*content.aside, asideFont);
        if (const auto& badge = content.badge) {
            // Copied out so that the colour function below holds a plain number; `badge` refers
            // into the caller's list, which may be gone when the row is painted. Both colours are
            // functions of the environment, so a theme change needs no rebuilt rows.
            const double alpha = badge->look.tintAlpha;
            row.badgeLook = VornDocChip::Look{badgeFont,
                                              badge->look.paddingHorizontal,
                                              badge->look.paddingVertical,
                                              [alpha](const VornDocEnvironment& environment) {
                                                  QColor wash = environment.vornTheme.accent;
                                                  // Scales the accent's own alpha instead of replacing
                                                  // it: an accent at 0.5 with a tint of 0.14 gives a
                                                  // wash of 0.07.
                                                  wash.setAlphaF(wash.alphaF() * alpha);
                                                  return wash;
                                              },
                                              [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; },
                                              badge->look.cornerRadius};
            row.badge = VornDocTextLine(badge->word, badgeFont, true);
        }
        // The detail wraps, so its height is known only once layOut has a width.
        if (content.detail) row.detail = {*content.detail, VornDocTypography::meta(), Qt::AlignLeft | Qt::AlignVCenter, true};
        if (!content.pills.isEmpty()) {
            double width = 0;
            for (const QString& word : content.pills)
                width += pillMetrics.horizontalAdvance(word) + 2 * pillLook_.paddingHorizontal + pillLook_.spacing;
            // The loop adds a spacing after every pill, and the last one is taken off here: three
            // pills of 40 spaced by 4 sum to 132 and give 128.
            row.pillsWidth = width - pillLook_.spacing;
        }
    }
}

int VornDocListRows::lineWidth(const Row& row, const VornDocListRowContent& content) const
{
    // This has to add up as `natural` in layOut does, or the preferred width would not match the
    // room the line needs. A badge's spacing also replaces asideSpacing: name 100, badge 50 and
    // aside 30 with a badge spacing of 8 make 196.
    int width = row.name.labelSize().width();
    if (content.badge) width += qRound(content.badge->spacing) + VornDocChip::size(row.badge, *row.badgeLook).width();
    if (content.aside)
        width += qRound(content.badge ? content.badge->spacing : content.asideSpacing) + row.aside.labelSize().width();
    return width;
}

std::unique_ptr<VornDocPaintedLayout> VornDocListRows::layOut(int width) const
{
    auto layout = std::make_unique<ListRowsLayout>();
    layout->items.resize(size_t(rows_.size()));
    layout->boxes.resize(rows_.size());
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const Row& row = rows_[index];
        const VornDocListRowContent& content = contents_[index];
        Boxes& boxes = layout->boxes[index];
        // Spacing goes between rows only, so the first row starts at 0 and nothing trails the
        // last.
        if (index) top += rowSpacing_;
        const int rowTop = top;
        const QSize nameSize = row.name.labelSize();
        if (content.badge || content.aside) {
            // The name, the badge and the word beside it at their own widths from the leading edge, each
            // centred on the line's height (the odd pixel below).
            const int spacing = qRound(content.badge ? content.badge->spacing : content.asideSpacing);
            // A missing part has the invalid size -1 by -1: it cannot win the height below, and
            // its width is left out of the sum.
            const QSize badgeSize = content.badge ? VornDocChip::size(row.badge, *row.badgeLook) : QSize();
            const QSize asideSize = content.aside ? row.aside.labelSize() : QSize();
            const int height = std::max({nameSize.height(), badgeSize.height(), asideSize.height()});
            const int natural = nameSize.width() + (content.badge ? spacing + badgeSize.width() : 0) +
                                (content.aside ? spacing + asideSize.width() : 0);
            // Only the name and the aside shrink; the badge and the gaps stay whole. A natural
            // width of 196 in a view of 180 lacks 16, so each gives 8.
            const LineWidths widths = shareLine(natural - width, nameSize.width(), asideSize.width(), content.aside.has_value());
            int left = 0;
            boxes.name = QRect(left, top + (height - nameSize.height()) / 2, widths.name, nameSize.height());
            // Moves on by the width granted, not the natural one, so the badge follows directly
            // after a cut name.
            left += widths.name;
            if (content.badge) {
                left += spacing;
                boxes.badge = QRect(QPoint(left, top + (height - badgeSize.height()) / 2), badgeSize);
                left += badgeSize.width();
            }
            if (content.aside) {
                left += spacing;
                boxes.aside = QRect(left, top + (height - asideSize.height()) / 2, widths.aside, asideSize.height());
            }
            top += height;
        } else {
            // With nothing beside it the name gets the full width of the view, and is cut only
            // when that is too narrow.
            boxes.name = QRect(0, top, width, nameSize.height());
            top += nameSize.height();
        }
        // The cut is made from the full name and shaped once per layout, so a repaint at the same
        // width does no eliding. Rows without an entry here draw their original line.
        if (boxes.name.width() < nameSize.width()) {
            const QString cut = QFontMetricsF(row.name.font()).elidedText(content.name, Qt::ElideRight, boxes.name.width());
            layout->cutNames.insert(index, VornDocTextLine(cut, row.name.font()));
        }
        if (content.detail) {
            top += lineSpacing_;
            boxes.detail = QRect(0, top, width, row.detail.heightForWidth(width));
            top += boxes.detail.height();
        }
        if (!content.pills.isEmpty()) {
            top += lineSpacing_;
            // All pills share one strip of fixed height, so their number never changes the height
            // of the row.
            boxes.pills = QRect(0, top, width, pillHeight_);
            top += pillHeight_;
        }
        // Runs from the row's own top to the end of its last part; the spacing between rows
        // belongs to neither neighbour.
        boxes.row = QRect(0, rowTop, width, top - rowTop);
        VornDocPaintedItem& item = layout->items[size_t(index)];
        item.rect = boxes.row;
        item.role = QAccessible::StaticText;
        // A reader hears the words as written, however many pills there are; the line is what a person sees.
        QStringList spoken{content.name};
        if (content.badge) spoken << content.badge->word;
        if (content.aside) spoken << *content.aside;
        if (content.detail) spoken << *content.detail;
        if (!content.pills.isEmpty()) spoken << content.pills.join(u' ');
        // For a row named alpha with the badge required, the aside 1.2 and the pills x and y this
        // reads "alpha, required, 1.2, x y".
        item.name = spoken.join(QStringLiteral(", "));
    }
    layout->height = top;
    return layout;
}

VornDocListRows::Boxes VornDocListRows::boxes(qsizetype row) const
{
    // The cast holds because layOut creates no other layout type. `row` is not range-checked here,
    // so it must be a valid index.
    return static_cast<const ListRowsLayout&>(laidOut()).boxes[row];
}

QString VornDocListRows::shownName(qsizetype row) const
{
    const auto& layout = static_cast<const ListRowsLayout&>(laidOut());
    const auto cut = layout.cutNames.constFind(row);
    return cut == layout.cutNames.cend() ? contents_[row].name : cut->text();
}

QList<QRectF> VornDocListRows::pillRects(qsizetype row, qreal width) const
{
    const QFontMetricsF metrics(listPillFont());
    const qreal height = metrics.height() + 2 * pillLook_.paddingVertical;
    QList<QRectF> rects;
    qreal x = 0;
    for (const QString& word : contents_[row].pills) {
        // Stops at the first pill that would start at or beyond the width, so the work depends on
        // the width and not on the number of pills. With pills of 40 spaced by 4 in a width of
        // 100, the starts 0, 44 and 88 are kept; the last runs to 128 and is clipped when painted.
        if (x >= width) break;
        const QRectF pill(x, 0, metrics.horizontalAdvance(word) + 2 * pillLook_.paddingHorizontal, height);
        rects.append(pill);
        x = pill.right() + pillLook_.spacing;
    }
    return rects;
}

QColor VornDocListRows::badgeInk(qsizetype row) const
{
    // A row without a badge answers with an invalid colour, as badgeFill does.
    return rows_[row].badgeLook ? rows_[row].badgeLook->ink(VornDocEnvironment::of(this)) : QColor();
}

QColor VornDocListRows::badgeFill(qsizetype row) const
{
    return rows_[row].badgeLook ? rows_[row].badgeLook->fill(VornDocEnvironment::of(this)) : QColor();
}

void VornDocListRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const auto& laid = static_cast<const ListRowsLayout&>(layout);
    const Row& row = rows_[index];
    const VornDocListRowContent& content = contents_[index];
    const Boxes& boxes = laid.boxes[index];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // This outer save covers the text settings of the whole row; the inner ones confine each clip
    // to its part, since a clip left over from the name would hide the aside and the detail.
    painter.save();
    // Names, words and details are drawn as the plain labels they stand for draw them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(inkColor(Ink::primary, environment));
    const auto cut = laid.cutNames.constFind(index);
    painter.save();
    painter.setClipRect(boxes.name, Qt::IntersectClip);
    (cut == laid.cutNames.cend() ? row.name : *cut).draw(painter, QRectF(boxes.name), Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
    if (content.aside) {
        painter.save();
        painter.setClipRect(boxes.aside, Qt::IntersectClip);
        painter.setPen(inkColor(Ink::secondary, environment));
        row.aside.draw(painter, QRectF(boxes.aside), Qt::AlignLeft | Qt::AlignVCenter);
        painter.restore();
    }
    if (content.detail) row.detail.paint(painter, boxes.detail, inkColor(Ink::secondary, environment));
    // Brings back the caller's antialiasing setting before the badge and the pills' rounded boxes
    // are painted.
    painter.restore();
    if (content.badge) VornDocChip::paint(painter, QRectF(boxes.badge), row.badge, *row.badgeLook, environment);
    if (!content.pills.isEmpty()) {
        const QColor accent = environment.vornTheme.accent;
        QColor wash = accent;
        wash.setAlphaF(accent.alphaF() * pillLook_.tintAlpha);
        const QFontMetricsF metrics(listPillFont());
        painter.save();
        painter.setClipRect(boxes.pills, Qt::IntersectClip);
        painter.setFont(listPillFont());
        painter.setPen(accent);
        // pillRects returns a leading run of the pills, possibly shorter than the full list, so
        // the same index fits both the box and its word.
        const QList<QRectF> rects = pillRects(index, boxes.pills.width());
        for (qsizetype pill = 0; pill < rects.size(); ++pill) {
            // The boxes are measured from the strip's corner and have to be moved to the row's
            // place in the view.
            const QRectF box = rects[pill].translated(boxes.pills.topLeft());
            Platform::ViewKit::Shape::rounded(pillLook_.cornerRadius).fill(painter, box, wash);
            painter.drawText(QPointF(box.left() + pillLook_.paddingHorizontal, box.top() + pillLook_.paddingVertical + metrics.ascent()),
                             content.pills[pill]);
        }
        painter.restore();
    }
}

int VornDocListRows::preferredWidth() const
{
    // Kept after the first call and never reset, which holds because the contents are set only in
    // the constructor. A method that changed the rows would have to clear it.
    if (!preferredWidth_) {
        int widest = 0;
        for (qsizetype index = 0; index < rows_.size(); ++index) {
            const Row& row = rows_[index];
            widest = std::max(widest, lineWidth(row, contents_[index]));
            // The detail's hint is the width its wrapping settles on, so a long detail does not
            // ask for room to stand on a single line.
            if (contents_[index].detail) widest = std::max(widest, row.detail.sizeHint().width());
            widest = std::max(widest, int(std::ceil(row.pillsWidth)));
        }
        preferredWidth_ = widest;
    }
    return *preferredWidth_;
}

int VornDocListRows::leastWidth() const
{
    // Names and words may be cut and pills run out of sight; a badge keeps its width.
    int least = 0;
    // Without any badge the answer is 0, and the rows may be narrowed without limit.
    for (const Row& row : rows_)
        if (row.badgeLook) least = std::max(least, VornDocChip::size(row.badge, *row.badgeLook).width());
    return least;
}

} // namespace VornDocKit
