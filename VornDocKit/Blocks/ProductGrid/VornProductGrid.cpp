/*
 * Lays out and paints headed groups of products, each product a child widget that paints its own
 * text. The grid's rebuild turns the props into views, kept labels and column counts, and layOut
 * stacks them for a width; all three are indexed by group and must be replaced together. An item
 * view measures itself as a card or a tile in its own layOut, and its painting, widget placing and
 * press code then read that layout back by part number. Colours are looked up while painting, so a
 * new scheme needs no new layout.
 */
#include "VornDocKit/Blocks/ProductGrid/VornProductGrid.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace VornDocKit {

namespace GridM = VornProductGridMetrics;

namespace {

// A widget mask is a QRegion, so the rounded outline is reduced to whole-pixel points. It clips
// the child pictures, which the parent's own painter cannot clip.
QRegion productGridRoundedRegion(const QRectF& rect, double radius)
{
    return QRegion(Platform::ViewKit::Shape::rounded(radius).path(rect).toFillPolygon().toPolygon());
}

} // namespace

// --- one item ---

namespace {

// One helper for each text, so that measuring and drawing use the same font. If they differed,
// lines broken at layout would no longer fit when painted.
QFont productCardNameFont() { return textStyleFont(TextStyle::callout, QFont::Medium); }
QFont productCardTaglineFont() { return textStyleFont(TextStyle::caption); }
QFont productTileNameFont() { return textStyleFont(TextStyle::title3, QFont::DemiBold); }
QFont productTileTaglineFont() { return textStyleFont(TextStyle::subheadline); }
QFont productCtaFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }
double productArrowSide() { return QFontMetricsF(textStyleFont(TextStyle::caption, QFont::DemiBold)).height(); }

} // namespace

// An item's parts at one width: the items the base draws and reads, and where the widget parts go.
class VornProductItemView::Laid final : public VornDocPaintedLayout {
public:
    QRectF media;
    // A card's tagline: its lines, at most the limit, the last one cut.
    QStringList taglineLines;

    // `text` in `font` wrapped at `width` with its lines aligned as asked; `height` receives their height.
    const QTextLayout& text(const VornDocAttributedText& text, const QFont& font, double width, Qt::Alignment alignment, double& height)
    {
        // QTextLayout breaks at a line separator but not at a newline, hence the conversion. Items
        // point at the kept layout, so it has to live as long as they do.
        QTextLayout& layout = keepText(withLineSeparators(text.text), font);
        QTextOption option;
        option.setAlignment(alignment);
        // Alignment and formats go in before the lines are made, since a bold run, for one, can
        // change where a line breaks.
        layout.setTextOption(option);
        layout.setFormats(text.formats);
        height = layOutWrapped(layout, width);
        return layout;
    }
};

// Works out once what does not depend on the width: the emblem, the background, the child
// pictures, the name's advance and the call labels. A card leaves background_, media_ and
// ctaLines_ at their defaults, so only tile code may count on them.
VornProductItemView::VornProductItemView(const VornProductItem& item, bool tile, const std::optional<QUrl>& siteBase, QWidget* parent)
    : VornDocPaintedView(parent), item_(item), tile_(tile)
{
    setObjectName(tile ? QStringLiteral("productgrid.tile") : QStringLiteral("productgrid.card"));
    if (item_.tagline && !item_.tagline->isEmpty()) {
        // Both forms are kept: a tile draws the formatted runs, a card the plain text, which it
        // cuts to a line limit. A missing or empty tagline leaves the text empty, and the layouts
        // test for that.
        taglineRuns_ = VornDocProseText::reflowedInline(*item_.tagline);
        taglineText_ = taglineRuns_.text;
    }
    emblem_ = VornProductGridStyle::emblem(item_.emblem);
    if (emblem_.kind == VornProductEmblem::Kind::image) {
        // Decoded at twice the side: sharp on a doubled display, small in the cache.
        const double side = tile ? GridM::tileEmblemSide : GridM::cardEmblemSide;
        emblemImage_ = new ThumbnailImage(ImageURLResolver::resolve(emblem_.value, siteBase), 2 * side, this);
        emblemImage_->setObjectName(QStringLiteral("productgrid.emblem"));
    }
    if (tile) {
        background_ = VornProductGridStyle::background(item_.bg);
        if (const std::optional<QString> band = background_.imageSource()) {
            media_ = new ThumbnailImage(ImageURLResolver::resolve(*band, siteBase), GridM::tileImagePointSize, this);
            media_->setObjectName(QStringLiteral("productgrid.media"));
        }
    }
    if (item_.isLink) setAccessibleDescription(item_.hint);
    nameAdvance_ = QFontMetricsF(tile ? productTileNameFont() : productCardNameFont()).horizontalAdvance(item_.name);
    // One line for each call, in the order of item_.ctas; layOutTile walks both lists with the
    // same index.
    if (tile)
        for (const VornProductCta& action : item_.ctas) ctaLines_.push_back(VornDocTextLine(action.label, productCtaFont()));
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornProductItemView::layOut(int width) const { return tile_ ? layOutTile(width) : layOutCard(width); }

std::unique_ptr<VornDocPaintedLayout> VornProductItemView::layOutCard(int width) const
{
    // A row: the emblem, the name over the tagline, the arrow of a link; each centred on the row's height.
    auto laid = std::make_unique<Laid>();
    double left = GridM::cardPaddingHorizontal;
    double right = width - GridM::cardPaddingHorizontal;
    const bool hasEmblem = emblem_.kind != VornProductEmblem::Kind::none;
    if (hasEmblem) left += GridM::cardEmblemSide + GridM::cardRowSpacing;
    const double arrowSide = item_.isLink ? productArrowSide() : 0;
    // The text gives up the arrow's side and one gap, and the arrow is later placed one gap past
    // `right`, so it ends at the card's padding. Say the width is 300, the padding 12, the gap 10
    // and the arrow 14: the text ends at 264 and the arrow spans 274 to 288.
    if (item_.isLink) right -= arrowSide + GridM::cardRowSpacing;
    // Stays positive when the paddings and marks take more than the card has.
    const double textWidth = std::max(1.0, right - left);
    const QFont taglineFont = productCardTaglineFont();
    double nameHeight = 0;
    const QTextLayout& nameText = laid->text({item_.name, {}}, productCardNameFont(), textWidth, Qt::AlignLeft, nameHeight);
    double textHeight = nameHeight;
    if (!taglineText_.isEmpty()) {
        // paintItem draws these stored lines, so the height counted from them here is the height
        // that gets drawn.
        laid->taglineLines = VornDocLineLimitedText::linesOf(taglineText_, taglineFont, static_cast<int>(GridM::cardTaglineLineLimit),
                                                             Qt::ElideRight, static_cast<int>(textWidth));
        textHeight += GridM::cardTextSpacing + std::ceil(double(laid->taglineLines.size()) * QFontMetricsF(taglineFont).lineSpacing());
    }
    // The tallest of text, emblem and arrow sets the row, and the others are centred in it: a text
    // 30 high in a row of 40 starts 5 below the top padding.
    const double row = std::max({textHeight, hasEmblem ? GridM::cardEmblemSide : 0.0, arrowSide});
    const double top = GridM::cardPaddingVertical;
    const double textTop = top + std::round((row - textHeight) / 2);
    laid->height = static_cast<int>(std::ceil(row + 2 * GridM::cardPaddingVertical));
    // The whole card is the press target of a link.
    if (item_.isLink) {
        VornDocPaintedItem& press = laid->items.emplace_back();
        press.part = ground;
        press.rect = QRectF(0, 0, width, laid->height);
        press.radius = VornDocEnvironment::of(this).vornTheme.radiusCard;
        press.pressable = true;
    }
    VornDocPaintedItem& nameItem = laid->items.emplace_back();
    // A card's items carry no role or name, because accessibleViewName already gives the name and
    // tagline as one phrase.
    nameItem.part = name;
    nameItem.rect = QRectF(left, textTop, textWidth, nameHeight);
    nameItem.text = &nameText;
    if (!taglineText_.isEmpty()) {
        // Has no text pointer, as paintItem takes a card's tagline from taglineLines.
        VornDocPaintedItem& taglineItem = laid->items.emplace_back();
        taglineItem.part = tagline;
        taglineItem.rect = QRectF(left, textTop + nameHeight + GridM::cardTextSpacing, textWidth, textHeight - nameHeight - GridM::cardTextSpacing);
    }
    if (item_.isLink) {
        VornDocPaintedItem& arrowItem = laid->items.emplace_back();
        arrowItem.part = arrow;
        arrowItem.rect = QRectF(right + GridM::cardRowSpacing, top + std::round((row - arrowSide) / 2), arrowSide, arrowSide);
    }
    if (hasEmblem) {
        VornDocPaintedItem& markItem = laid->items.emplace_back();
        markItem.part = mark;
        markItem.rect = QRectF(GridM::cardPaddingHorizontal, top + std::round((row - GridM::cardEmblemSide) / 2), GridM::cardEmblemSide,
                               GridM::cardEmblemSide);
    }
    return laid;
}

std::unique_ptr<VornDocPaintedLayout> VornProductItemView::layOutTile(int width) const
{
    // A column: the picture band above or below the copy; the copy centred, emblem, name, tagline and the
    // calls to action in one centred row.
    auto laid = std::make_unique<Laid>();
    double y = 0;
    if (media_ && background_.copyBottom) {
        laid->media = QRectF(0, 0, width, GridM::tileImageHeight);
        y += GridM::tileImageHeight;
    }
    y += GridM::tilePaddingVertical;
    const double inner = std::max(1.0, width - 2 * GridM::tilePaddingHorizontal);
    // Returns the top for a part of this height, then moves y past the part and one gap. Calls
    // must follow the order in which the parts stack. From y = 20 with a gap of 8, a part 30 high
    // gets 20 and leaves y at 58.
    const auto next = [&](double height) {
        const double top = y;
        y += height + GridM::tileStackSpacing;
        return top;
    };
    // The ground is the press target of a link; its calls to action, drawn over it, take their own.
    if (item_.isLink) {
        // Must stay the first item, as the end of this method finds it with front() to give it its
        // rect.
        VornDocPaintedItem& press = laid->items.emplace_back();
        press.part = ground;
        press.radius = VornDocEnvironment::of(this).vornTheme.radiusCard;
        press.pressable = true;
    }
    if (emblem_.kind != VornProductEmblem::Kind::none) {
        VornDocPaintedItem& markItem = laid->items.emplace_back();
        markItem.part = mark;
        markItem.rect = QRectF(std::round((width - GridM::tileEmblemSide) / 2), next(GridM::tileEmblemSide), GridM::tileEmblemSide,
                               GridM::tileEmblemSide);
    }
    double nameHeight = 0;
    const QTextLayout& nameText = laid->text({item_.name, {}}, productTileNameFont(), inner, Qt::AlignHCenter, nameHeight);
    VornDocPaintedItem& nameItem = laid->items.emplace_back();
    nameItem.part = name;
    nameItem.rect = QRectF(GridM::tilePaddingHorizontal, next(nameHeight), inner, nameHeight);
    nameItem.text = &nameText;
    nameItem.role = QAccessible::StaticText;
    nameItem.name = item_.name;
    if (!taglineText_.isEmpty()) {
        double height = 0;
        const QTextLayout& taglineText = laid->text(taglineRuns_, productTileTaglineFont(), inner, Qt::AlignHCenter, height);
        VornDocPaintedItem& taglineItem = laid->items.emplace_back();
        taglineItem.part = tagline;
        taglineItem.rect = QRectF(GridM::tilePaddingHorizontal, next(height), inner, height);
        taglineItem.text = &taglineText;
        taglineItem.role = QAccessible::StaticText;
        taglineItem.name = taglineText_;
    }
    if (!item_.ctas.empty()) {
        const QFontMetricsF metrics(productCtaFont());
        const double rowHeight = std::ceil(metrics.height());
        // n labels have n - 1 gaps, and the empty test above keeps this unsigned subtraction from
        // wrapping. Labels 40 and 60 wide with a gap of 16 make a row of 116, which starts at 92
        // in a tile 300 wide.
        double rowWidth = GridM::ctaSpacing * double(item_.ctas.size() - 1);
        for (const VornDocTextLine& label : ctaLines_) rowWidth += std::ceil(label.advance());
        // The extra top padding is reserved together with the row and then skipped, so it lies
        // above the words.
        const double top = next(GridM::ctaPaddingTop + rowHeight) + GridM::ctaPaddingTop;
        double x = std::round((width - rowWidth) / 2);
        for (std::size_t i = 0; i < item_.ctas.size(); ++i) {
            const VornProductCta& action = item_.ctas[i];
            const double labelWidth = std::ceil(ctaLines_[i].advance());
            VornDocPaintedItem& ctaItem = laid->items.emplace_back();
            // The call's index is carried in the part number, and paintItem, pressItem and
            // ctaRects read it back. For that, cta must be the highest of the part values.
            ctaItem.part = cta + static_cast<int>(i);
            ctaItem.rect = QRectF(x, top, labelWidth, rowHeight);
            ctaItem.role = QAccessible::Button;
            ctaItem.name = action.label;
            ctaItem.description = action.hint;
            ctaItem.pressable = true;
            x += labelWidth + GridM::ctaSpacing;
        }
    }
    // `next` left one gap after the last part, which is taken back before the bottom padding goes
    // on. The name is placed even when empty, so there is always such a gap.
    y += GridM::tilePaddingVertical - GridM::tileStackSpacing;
    if (media_ && !background_.copyBottom) {
        laid->media = QRectF(0, y, width, GridM::tileImageHeight);
        y += GridM::tileImageHeight;
    }
    laid->height = static_cast<int>(std::ceil(y));
    // Set only now that the height is known, and looked up again because adding items may have
    // moved the first one in memory.
    if (item_.isLink) laid->items.front().rect = QRectF(0, 0, width, laid->height);
    return laid;
}

int VornProductItemView::preferredWidth() const
{
    // The name on one line with what sits beside it.
    double width = nameAdvance_;
    if (tile_) width += 2 * GridM::tilePaddingHorizontal;
    else {
        width += 2 * GridM::cardPaddingHorizontal;
        if (emblem_.kind != VornProductEmblem::Kind::none) width += GridM::cardEmblemSide + GridM::cardRowSpacing;
        if (item_.isLink) width += productArrowSide() + GridM::cardRowSpacing;
    }
    // Rounded up and capped: 431.2 asks for 432, while a name that needs 700 asks for 480 and
    // wraps.
    return static_cast<int>(std::ceil(std::min(width, 480.0)));
}

// In these four, value(0) gives an empty rect when the layout has no such part, as for the arrow
// of a card without a link.
QRectF VornProductItemView::nameRect() const { return rectsOfPart(name).value(0); }
QRectF VornProductItemView::taglineRect() const { return rectsOfPart(tagline).value(0); }
QRectF VornProductItemView::arrowRect() const { return rectsOfPart(arrow).value(0); }
QRectF VornProductItemView::emblemRect() const { return rectsOfPart(mark).value(0); }

QList<QRectF> VornProductItemView::ctaRects() const
{
    QList<QRectF> rects;
    for (const VornDocPaintedItem& item : laidOut().items)
        if (item.part >= cta) rects << item.rect;
    return rects;
}

void VornProductItemView::placeWidgets(const VornDocPaintedLayout& layout)
{
    const auto& laid = static_cast<const Laid&>(layout);
    const double radiusImg = VornDocEnvironment::of(this).vornTheme.radiusImg;
    if (emblemImage_)
        for (const VornDocPaintedItem& item : laid.items)
            if (item.part == mark && emblemImage_->geometry() != item.rect.toRect()) {
                // The geometry goes first, because the mask is built from the picture's new rect.
                emblemImage_->setGeometry(item.rect.toRect());
                emblemImage_->setMask(productGridRoundedRegion(QRectF(emblemImage_->rect()), radiusImg));
            }
    if (media_) {
        media_->setGeometry(laid.media.toRect());
        // The band follows the tile's corners.
        const QRectF tile = QRectF(rect()).translated(-media_->pos());
        media_->setMask(productGridRoundedRegion(tile, VornDocEnvironment::of(this).vornTheme.radiusCard) & QRegion(media_->rect()));
    }
}

QColor VornProductItemView::titleColor() const
{
    return VornProductGridStyle::titleInk(background_, inkColor(Ink::primary, VornDocEnvironment::of(this)));
}

QColor VornProductItemView::taglineColor() const
{
    return VornProductGridStyle::taglineInk(background_, inkColor(Ink::secondary, VornDocEnvironment::of(this)));
}

// A linked tile is a Link that holds Button items, while a linked card is a single Button. Without
// a link, the tile groups its parts and the card reads as plain text.
QAccessible::Role VornProductItemView::accessibleViewRole() const
{
    if (!item_.isLink) return tile_ ? QAccessible::Grouping : QAccessible::StaticText;
    return tile_ ? QAccessible::Link : QAccessible::Button;
}

// A card is read as "name, tagline"; a tile gives only its name, since its tagline has an item of
// its own to be read.
QString VornProductItemView::accessibleViewName() const
{
    if (tile_ || taglineText_.isEmpty()) return item_.name;
    return item_.name + QStringLiteral(", ") + taglineText_;
}

void VornProductItemView::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    const QRectF bounds(rect());
    const Platform::ViewKit::Shape shape = VornDocEnvironment::of(this).vornTheme.cardShape();
    // A tile's own colour or gradient, else the card's ground: one fill of the card's shape either way.
    if (tile_ && background_.paintsFill()) return shape.fill(painter, bounds, background_.brush(bounds, layoutDirection()));
    shape.fill(painter, bounds, vornSecondaryBackground.resolve(this));
}

void VornProductItemView::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    // Colours are read as the item is drawn, so a new scheme only repaints.
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (item.part) {
    // paintGround has already filled it; the item is there for presses.
    case ground: return;
    case name:
        painter.setPen(tile_ ? titleColor() : inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case tagline:
        if (tile_) {
            painter.setPen(taglineColor());
            item.text->draw(&painter, item.rect.topLeft());
            return;
        } else {
            const QFont font = productCardTaglineFont();
            const QFontMetricsF metrics(font);
            painter.setFont(font);
            painter.setPen(inkColor(Ink::secondary, environment));
            // drawText takes a baseline, not a top, so the first line starts one ascent down. The
            // step is the line spacing that layOutCard counted.
            double baseline = item.rect.top() + metrics.ascent();
            for (const QString& line : static_cast<const Laid&>(layout).taglineLines) {
                painter.drawText(QPointF(item.rect.left(), baseline), line);
                baseline += metrics.lineSpacing();
            }
        }
        return;
    case arrow:
        Platform::ViewKit::Symbols::draw(painter, item.rect, QStringLiteral("arrow.right"), inkColor(Ink::tertiary, environment));
        return;
    case mark: {
        // A picture emblem is its thumbnail, placed on this box.
        if (emblem_.kind != VornProductEmblem::Kind::glyph) return;
        // Without the save, the antialiasing hint would stay on for the items painted after this
        // one.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The glyph is centred in its box: at a ratio of 0.5, a box of 40 gets a glyph of 20 with
        // an inset of 10.
        const double glyph = item.rect.width() * GridM::emblemGlyphRatio;
        const double inset = (item.rect.width() - glyph) / 2;
        drawGlyph(painter, QRectF(item.rect.left() + inset, item.rect.top() + inset, glyph, glyph), VornDocIconResolver::resolved(emblem_.value),
                  environment.vornTheme.accent);
        painter.restore();
        return;
    }
    default:
        // A call to action: its words in the accent on no chrome.
        painter.setPen(environment.vornTheme.accent);
        ctaLines_[size_t(item.part - cta)].draw(painter, item.rect, Qt::AlignLeft | Qt::AlignTop);
    }
}

void VornProductItemView::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    const int part = layout.items[size_t(index)].part;
    // Only the ground and the calls are marked pressable; another part below cta would wrap to a
    // huge index and throw in at(). The action is copied, so it stays alive while it runs even if
    // it replaces the contents.
    const std::function<void()> action = part == ground ? item_.action : item_.ctas.at(static_cast<std::size_t>(part - cta)).action;
    if (action) action();
}

// --- the grid ---

namespace {

VornDocLabelText productGroupHeading(const QString& label) { return {label, textStyleFont(TextStyle::headline), Qt::AlignLeft | Qt::AlignVCenter, true}; }

} // namespace

VornProductGrid::VornProductGrid(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("productgrid"));
    // Room a host gives beyond its height stays under the last card, as it did under the column's stretch.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // Both values are recorded before rebuild, which hands siteBase_ to the new views; event later
    // compares against them.
    drawnFor_ = environment.sizeClass;
    siteBase_ = environment.vornDocSiteBase;
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornProductGrid::~VornProductGrid() = default;

// Rebuilds even for equal props, so a caller that may repeat itself compares first, as the block
// view's setInputs does.
void VornProductGrid::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

QList<int> VornProductGrid::groupColumns() const
{
    QList<int> counts;
    const VornDocSizeClass sizeClass = VornDocEnvironment::of(this).sizeClass;
    for (const VornProductGroup& group : props_.groups)
        counts << VornProductGridStyle::columns(group.cols, props_.columns, sizeClass, props_.tiles);
    return counts;
}

QList<VornProductItemView*> VornProductGrid::itemViews() const
{
    QList<VornProductItemView*> views;
    for (const auto& group : views_) views.append(QList<VornProductItemView*>(group.begin(), group.end()));
    return views;
}

// Gives one rect per group, empty where there is no heading, so an index here is the group's
// index. The layout holds only real headings, mixed with cells, hence the second cursor. Groups
// labelled A, none and C with one card each lay out as heading, cell, cell, heading, cell, and
// give A's rect, an empty one and C's.
QList<QRectF> VornProductGrid::headingRects() const
{
    QList<QRectF> rects;
    const VornDocPaintedLayout& layout = laidOut();
    std::size_t next = 0;
    for (const VornProductGroup& group : props_.groups) {
        // Not trimmed: a label of spaces still makes a heading line.
        if (!group.label || group.label->isEmpty()) {
            rects << QRectF();
            continue;
        }
        while (next < layout.items.size() && layout.items[next].part < heading) ++next;
        rects << (next < layout.items.size() ? layout.items[next++].rect : QRectF());
    }
    return rects;
}

VornDocAdaptiveGrid::Look VornProductGrid::gridLook(qsizetype group) const
{
    const double gap = props_.tiles ? GridM::tileSpacing : GridM::cardSpacing;
    return {0, columns_.value(group, 1), gap, gap, 0};
}

void VornProductGrid::rebuild()
{
    // Every group's views are made before any is shown: a show may ask the grid for its layout or its
    // reading, which index the views by group.
    std::vector<std::vector<VornProductItemView*>> made;
    made.reserve(props_.groups.size());
    for (const VornProductGroup& group : props_.groups) {
        std::vector<VornProductItemView*>& views = made.emplace_back();
        views.reserve(group.items.size());
        for (const VornProductItem& item : group.items) views.push_back(new VornProductItemView(item, props_.tiles, siteBase_, this));
    }
    const std::vector<std::vector<VornProductItemView*>> old = std::exchange(views_, std::move(made));
    headings_.clear();
    headings_.reserve(props_.groups.size());
    // A group without a label still gets an empty entry, so headings_ keeps the same indexes as
    // the groups.
    for (const VornProductGroup& group : props_.groups)
        headings_.push_back(group.label && !group.label->isEmpty() ? VornDocKeptLabel(productGroupHeading(*group.label)) : VornDocKeptLabel());
    // Views, labels and columns must all be in place before contentsChanged, as a layout reads all
    // three.
    columns_ = groupColumns();
    contentsChanged();
    // Qt does not by itself show a child added to a parent that is already visible; in a hidden
    // grid the cards appear together with it.
    if (isVisible())
        for (const auto& group : views_)
            for (VornProductItemView* view : group) view->show();
    // A card's own press may be what brought these contents: it goes once that press has returned.
    for (const auto& group : old)
        for (VornProductItemView* view : group) {
            // Hidden at once, since the deletion waits for the event loop and the old card would
            // cover the new ones until then.
            view->hide();
            view->deleteLater();
        }
    applyScheme(this);
}

std::unique_ptr<VornDocPaintedLayout> VornProductGrid::layOut(int width) const
{
    // A column of groups: the heading over the grid of cards, groups a group gap apart; a group with
    // nothing to draw takes no room.
    auto layout = std::make_unique<VornDocPaintedLayout>();
    const int headSpacing = qRound(GridM::groupHeadSpacing);
    const int groupSpacing = qRound(GridM::groupSpacing);
    int y = 0;
    bool first = true;
    for (qsizetype g = 0; g < qsizetype(props_.groups.size()); ++g) {
        const VornProductGroup& group = props_.groups[size_t(g)];
        const std::vector<VornProductItemView*>& views = views_[size_t(g)];
        const bool headed = group.label && !group.label->isEmpty();
        // Skipped before the gap is added, so an empty group leaves no double gap. With a gap of
        // 24, groups 100, nothing and 50 high come to 100 + 24 + 50 = 174.
        if (!headed && views.empty()) continue;
        if (!first) y += groupSpacing;
        first = false;
        if (headed) {
            const int height = headings_[size_t(g)].heightForWidth(width);
            VornDocPaintedItem& item = layout->items.emplace_back();
            // Carries the group's index, not a count of headings, so paintItem can look up
            // headings_ directly.
            item.part = heading + static_cast<int>(g);
            item.rect = QRectF(0, y, width, height);
            item.role = QAccessible::StaticText;
            item.name = *group.label;
            y += height;
            if (!views.empty()) y += headSpacing;
        }
        if (views.empty()) continue;
        int total = 0;
        const std::vector<QRect> boxes = VornDocAdaptiveGrid::boxes(
            gridLook(g), qsizetype(views.size()), width, [&](qsizetype cell, int cellWidth) { return views[size_t(cell)]->heightForWidth(cellWidth); },
            &total);
        for (std::size_t i = 0; i < views.size(); ++i) {
            VornDocPaintedItem& item = layout->items.emplace_back();
            item.part = cell;
            // The boxes are measured from the top of this group's cards, so each is moved down by
            // y.
            item.rect = QRectF(boxes[i].translated(0, y));
            item.widget = views[i];
        }
        y += total;
    }
    layout->height = y;
    return layout;
}

void VornProductGrid::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // The cards are widgets that paint themselves. This test needs cell to be below heading in the
    // part values.
    if (item.part < heading) return;
    headings_[size_t(item.part - heading)].paint(painter, item.rect.toRect(), inkColor(Ink::primary, VornDocEnvironment::of(this)));
}

int VornProductGrid::preferredWidth() const
{
    // A group's row of cards at their own widths, or its heading's, whichever asks more.
    int width = 0;
    for (qsizetype g = 0; g < qsizetype(props_.groups.size()); ++g) {
        const VornProductGroup& group = props_.groups[size_t(g)];
        if (group.label && !group.label->isEmpty()) width = std::max(width, headings_[size_t(g)].sizeHint().width());
        const std::vector<VornProductItemView*>& views = views_[size_t(g)];
        if (views.empty()) continue;
        int cellWidth = 0;
        for (const VornProductItemView* view : views) cellWidth = std::max(cellWidth, view->naturalWidth());
        const VornDocAdaptiveGrid::Look look = gridLook(g);
        // The widest card sets the width of each column. Three columns, a widest card of 200 and a
        // gap of 12 ask for 3 * 200 + 2 * 12 = 624, even when the group holds fewer than three
        // cards.
        width = std::max(width, cellWidth * look.fixedColumns + static_cast<int>((look.fixedColumns - 1) * look.columnSpacing));
    }
    return width;
}

bool VornProductGrid::event(QEvent* event)
{
    // A new size class forms the columns again; a new site base loads the pictures from there.
    if (takesNewSiteBase(event, this, siteBase_)) {
        // rebuild forms the columns too, so the size class is recorded here; otherwise the next
        // change event could count them a second time.
        drawnFor_ = VornDocEnvironment::of(this).sizeClass;
        rebuild();
    } else if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        // A new parent can bring another environment, so ParentChange is checked as well. Only a
        // different size class has an effect, and then the columns are counted again while the
        // cards are kept.
        if (const VornDocSizeClass now = VornDocEnvironment::of(this).sizeClass; now != drawnFor_) {
            drawnFor_ = now;
            columns_ = groupColumns();
            contentsChanged();
        }
    }
    return VornDocPaintedView::event(event);
}

} // namespace VornDocKit
