/*
 * Draws a heading, a subtitle and a column of post cards, with the texts painted and the cards as
 * child widgets. Both grid and card first lay out a list of items for a given width, then paint
 * them by part. The grid's rebuild() is the one way in for new contents: it makes a new card per
 * post, swaps the lists, announces the change and retires the old cards. A card fixes its texts
 * and cover address when it is made, so changed posts or a new site base mean new cards. Heights
 * flow upwards, as the grid asks each card for its height at the column's width.
 */
#include "VornDocKit/Blocks/PostGrid/VornPostGrid.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace VornDocKit {

namespace PostM = VornPostGridMetrics;

namespace {

// Absolute spacing adds a fixed amount after each letter, whatever the font size. Measuring and
// wrapping must use this same font, or the kicker would be laid out at the wrong width.
QFont postKickerFont()
{
    QFont kicker = textStyleFont(TextStyle::caption, QFont::Medium);
    kicker.setLetterSpacing(QFont::AbsoluteSpacing, PostM::metaTracking);
    return kicker;
}
QFont postTitleFont() { return textStyleFont(TextStyle::headline); }
QFont postExcerptFont() { return textStyleFont(TextStyle::subheadline); }
// The external mark's square is as high as a semibold caption line, so it grows with the text
// style.
double postMarkSide() { return QFontMetricsF(textStyleFont(TextStyle::caption, QFont::DemiBold)).height(); }

} // namespace

// Adds to the painted items what a card also needs: the cover's place and the cut excerpt lines.
// The casts to Laid further down hold only as long as the card's layOut() returns this type.
class VornPostGridCard::Laid final : public VornDocPaintedLayout {
public:
    QRectF cover;
    QStringList excerptLines;
};

// The look is resolved from item_, not from the parameter, so item_ must stay declared before
// look_. Its flags decide which of the optional texts are dereferenced below.
VornPostGridCard::VornPostGridCard(const VornPostItem& item, const std::optional<QUrl>& siteBase, QWidget* parent)
    : VornDocPaintedView(parent), item_(item), look_(VornPostGridStyle::card(item_))
{
    setObjectName(QStringLiteral("postgrid.card"));
    // Kicker and excerpt stay empty when they are not shown; layout and reading test for emptiness
    // and don't ask the look again.
    if (look_.showsMeta) kicker_ = item_.meta->toUpper();
    if (look_.showsExcerpt) excerpt_ = VornDocProseText::reflowedInline(*item_.excerpt).text;
    if (look_.showsImage) {
        cover_ = new ThumbnailImage(ImageURLResolver::resolve(*item_.image, siteBase), PostM::imagePointSize, this);
        cover_->setObjectName(QStringLiteral("postgrid.cover"));
    }
    if (item_.isLink) setAccessibleDescription(item_.hint);
    // Measured once, since both the layout and the preferred width need it and neither the title
    // nor its font changes in a card's life.
    titleAdvance_ = QFontMetricsF(postTitleFont()).horizontalAdvance(item_.title);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornPostGridCard::layOut(int width) const
{
    auto laid = std::make_unique<Laid>();
    // The whole card is the press target of a link.
    if (item_.isLink) {
        // Added first, because the last step of this method finds it through items.front(). Its
        // rectangle waits until then, as the card's height isn't known yet.
        VornDocPaintedItem& target = laid->items.emplace_back();
        target.part = press;
        target.radius = VornDocEnvironment::of(this).vornTheme.radiusCard;
        target.pressable = true;
    }
    double y = 0;
    if (cover_) {
        // The cover runs edge to edge; the padding starts below it.
        laid->cover = QRectF(0, 0, width, PostM::imageHeight);
        y = PostM::imageHeight;
    }
    const double left = PostM::cardPadding;
    // A card narrower than its two paddings still gets a positive width to wrap in.
    const double inner = std::max(1.0, width - 2 * PostM::cardPadding);
    y += PostM::cardPadding;
    if (!kicker_.isEmpty()) {
        double height = 0;
        VornDocPaintedItem& kicker = laid->items.emplace_back();
        kicker.part = kickerPart;
        kicker.text = &laid->wrapText(kicker_, postKickerFont(), inner, &height);
        kicker.rect = QRectF(left, y, inner, height);
        y += height + PostM::cardTextSpacing;
    }
    {
        // The title takes its one-line width when there is room, so the arrow follows its last word; it
        // wraps only where the row is narrower than that line.
        const double mark = look_.showsExternalMark ? postMarkSide() : 0;
        // Width left for the title once the mark and its gap are set aside.
        const double room = std::max(1.0, inner - (look_.showsExternalMark ? mark + PostM::titleSpacing : 0));
        // Rounded up with one more unit to spare, so the title isn't wrapped by a rounding
        // difference. An advance of 100.3 gives 102: with 200 of room the title takes 102 and the
        // mark follows it, with 80 it takes 80 and wraps.
        const double line = std::ceil(titleAdvance_) + 1;
        const double titleWidth = std::min(room, line);
        double height = 0;
        VornDocPaintedItem& title = laid->items.emplace_back();
        title.part = titlePart;
        title.text = &laid->wrapText(item_.title, postTitleFont(), titleWidth, &height);
        title.rect = QRectF(left, y, titleWidth, height);
        const double row = std::max(height, mark);
        // Title and mark are each centred on the taller of the two. A title 20 high beside a mark
        // of 15 stays at the top of the row, and the mark moves down by 3, which is 2.5 rounded.
        title.rect.moveTop(y + std::round((row - height) / 2));
        if (look_.showsExternalMark) {
            VornDocPaintedItem& arrow = laid->items.emplace_back();
            arrow.part = markPart;
            arrow.rect = QRectF(left + titleWidth + PostM::titleSpacing, y + std::round((row - mark) / 2), mark, mark);
        }
        y += row + PostM::cardTextSpacing;
    }
    if (!excerpt_.isEmpty()) {
        const QFont font = postExcerptFont();
        // The lines are cut here, the last one elided when the text runs past the limit, and kept
        // in the layout. Painting draws these very strings, so the height below and the painted
        // text agree.
        laid->excerptLines = VornDocLineLimitedText::linesOf(excerpt_, font, static_cast<int>(PostM::excerptLineLimit), Qt::ElideRight,
                                                             static_cast<int>(inner));
        const double height = std::ceil(double(laid->excerptLines.size()) * QFontMetricsF(font).lineSpacing());
        VornDocPaintedItem& excerpt = laid->items.emplace_back();
        excerpt.part = excerptPart;
        excerpt.rect = QRectF(left, y, inner, height);
        y += height + PostM::cardTextSpacing;
    }
    // Every text block has left a gap beneath it, the title included, so one gap is always there
    // to take back before the bottom padding.
    y += PostM::cardPadding - PostM::cardTextSpacing;
    laid->height = static_cast<int>(std::ceil(y));
    // The height is final now, so the press target can cover the whole card.
    if (item_.isLink) laid->items.front().rect = QRectF(0, 0, width, laid->height);
    return laid;
}

// The width at which title, mark and paddings fit on one line, at most 480: a title 600 wide asks
// for 480 and wraps. Kicker and excerpt have no say, as they wrap or elide to the width given.
int VornPostGridCard::preferredWidth() const
{
    const double title = titleAdvance_ + (look_.showsExternalMark ? postMarkSide() + PostM::titleSpacing : 0);
    return static_cast<int>(std::ceil(std::min(title + 2 * PostM::cardPadding, 480.0)));
}

// A part missing from the layout gives an empty rectangle, as value(0) falls back to a default
// one.
QRectF VornPostGridCard::titleRect() const { return rectsOfPart(titlePart).value(0); }
QRectF VornPostGridCard::externalMarkRect() const { return rectsOfPart(markPart).value(0); }
QStringList VornPostGridCard::excerptLines() const { return static_cast<const Laid&>(laidOut()).excerptLines; }

// Joins the texts in the order they are drawn, with the kicker in its upper-case form. Absent
// parts are skipped, so no stray comma is read; the title always has its place.
QString VornPostGridCard::accessibleViewName() const
{
    QStringList parts;
    if (!kicker_.isEmpty()) parts << kicker_;
    parts << item_.title;
    if (!excerpt_.isEmpty()) parts << excerpt_;
    return parts.join(QStringLiteral(", "));
}

void VornPostGridCard::placeWidgets(const VornDocPaintedLayout& layout)
{
    if (!cover_) return;
    cover_->setGeometry(static_cast<const Laid&>(layout).cover.toRect());
    // The cover takes the card's upper corners.
    const QPainterPath card = VornDocEnvironment::of(this).vornTheme.cardShape().path(QRectF(rect()));
    // A mask is given in the cover's own coordinates. The card's outline can be used as it is only
    // because the cover sits at the card's top left; a cover placed elsewhere would need the
    // region shifted. The intersection keeps the part of the outline that lies over the cover.
    cover_->setMask(QRegion(card.toFillPolygon().toPolygon()) & QRegion(cover_->geometry()));
}

void VornPostGridCard::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    const Platform::ViewKit::Shape shape = theme.cardShape();
    // Fill before stroke: the border runs inside the card's edge, and a later fill would cover it.
    shape.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    shape.strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), theme.borderW);
}

// Items are told apart by part alone. The press target falls to the default case and draws
// nothing, so a new part stays invisible until it gets its own case.
void VornPostGridCard::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    // Colours are read as the item is drawn, so a new scheme only repaints.
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (item.part) {
    case kickerPart:
        painter.setPen(inkColor(Ink::accent, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case titlePart:
        painter.setPen(inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case markPart:
        Platform::ViewKit::Symbols::draw(painter, item.rect, QStringLiteral("arrow.up.right"), inkColor(Ink::tertiary, environment));
        return;
    case excerptPart: {
        const QFont font = postExcerptFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(inkColor(Ink::secondary, environment));
        // drawText() with a point takes the baseline, not the top, hence the ascent. With a top of
        // 100, an ascent of 12 and a spacing of 18, the lines sit at 112 and 130.
        double baseline = item.rect.top() + metrics.ascent();
        for (const QString& line : static_cast<const Laid&>(layout).excerptLines) {
            painter.drawText(QPointF(item.rect.left(), baseline), line);
            baseline += metrics.lineSpacing();
        }
        return;
    }
    default: return;
    }
}

// The index is not needed, as a card has a single pressable item.
void VornPostGridCard::pressItem(const VornDocPaintedLayout&, qsizetype)
{
    // Called from a copy: the action may give the grid new posts, and this card's item with them.
    if (const std::function<void()> action = item_.action) action();
}

namespace {

QFont postHeadingFont() { return textStyleFont(TextStyle::title2, QFont::Bold); }
QFont postSubtitleFont() { return textStyleFont(TextStyle::subheadline); }

} // namespace

VornPostGrid::VornPostGrid(Props props, QWidget* parent) : VornDocCollapsing<VornDocPaintedView>(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("postgrid"));
    // Room a host gives beyond its height stays under the last card, as it did under the column's stretch.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
    // Must be set before rebuild(), which passes it to every card for its cover.
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornPostGrid::~VornPostGrid() = default;

// Rebuilds on every call, even for the same posts. Callers that may repeat their input should
// compare first, as PostGridBlockView::setInputs() does.
void VornPostGrid::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

void VornPostGrid::rebuild()
{
    const VornPostGridStyle resolved = style();
    // A hidden title becomes an empty text, so the width measured below doesn't count a title left
    // over from earlier props.
    title_ = resolved.showsTitle ? VornDocProseText::reflowedInline(*props_.title) : VornDocAttributedText{};
    subtitle_ = resolved.showsSubtitle ? VornDocProseText::reflowedInline(*props_.subtitle) : VornDocAttributedText{};
    // The head's one-line width, measured once per contents.
    double headWidth = 0;
    if (!title_.text.isEmpty()) headWidth = QFontMetricsF(postHeadingFont()).horizontalAdvance(title_.text);
    if (!subtitle_.text.isEmpty()) headWidth = std::max(headWidth, QFontMetricsF(postSubtitleFont()).horizontalAdvance(subtitle_.text));
    // The wider of the two lines, rounded up: a title of 180.2 and a subtitle of 240.6 give 241.
    // Without a head it is 0, and the cards alone decide the preferred width.
    headWidth_ = static_cast<int>(std::ceil(headWidth));
    // By position: two posts of one title both show. The new cards are all made before any is shown: a
    // show may ask the grid for its layout or its reading, which must see every card or none.
    QList<VornPostGridCard*> made;
    made.reserve(qsizetype(props_.items.size()));
    for (const VornPostItem& item : props_.items) made << new VornPostGridCard(item, siteBase_, this);
    // Swaps the lists in one step, so from here on cards_ holds just the new cards, while the old
    // ones stay alive in this local list.
    const QList<VornPostGridCard*> old = std::exchange(cards_, std::move(made));
    // Hidden while it draws nothing, without ever showing a grid that has no parent yet as a window.
    followContent();
    // Follows the swap, so that a layout made in response already uses the new cards.
    contentsChanged();
    // Qt shows children along with their parent, but not those added to a parent already visible;
    // these have to be shown by hand.
    if (isVisible())
        for (VornPostGridCard* card : std::as_const(cards_)) card->show();
    // A card's own press may be what brought these contents: it goes once that press has returned.
    for (VornPostGridCard* card : old) {
        // Hidden at once, because deleteLater() waits for the event loop and the old card would
        // stay on screen over the new ones until then.
        card->hide();
        card->deleteLater();
    }
    applyScheme(this);
}

// Stacks the parts downwards with y as the next free top. Gaps are added before a part, never
// after it, so the column ends flush with its last card.
std::unique_ptr<VornDocPaintedLayout> VornPostGrid::layOut(int width) const
{
    // One flat column with its gaps: every part at the height its width gives it.
    auto layout = std::make_unique<VornDocPaintedLayout>();
    const VornPostGridStyle resolved = style();
    const QColor link = palette().color(QPalette::Link);
    double y = 0;
    if (resolved.showsTitle)
        y += addPaintedProse(*layout, title_, postHeadingFont(), Qt::AlignLeft, link, QPointF(0, y), width, titlePart, titleLink,
                             QAccessible::StaticText);
    if (resolved.showsSubtitle) {
        // The head gap belongs between title and subtitle; a subtitle alone starts at the top.
        if (resolved.showsTitle) y += qRound(PostM::headSpacing);
        y += addPaintedProse(*layout, subtitle_, postSubtitleFont(), Qt::AlignLeft, link, QPointF(0, y), width, subtitlePart, subtitleLink,
                             QAccessible::StaticText);
    }
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        // Without a head the first card starts at 0. Below a head it takes the larger section's
        // spacing value, and the cards after it take the gap between cards.
        if (!layout->items.empty()) y += qRound(i == 0 ? PostM::spacing : PostM::cardSpacing);
        const int height = cards_[i]->heightForWidth(width);
        VornDocPaintedItem& item = layout->items.emplace_back();
        item.part = cardPart;
        item.rect = QRectF(0, y, width, height);
        item.widget = cards_[i];
        y += height;
    }
    layout->height = static_cast<int>(std::ceil(y));
    return layout;
}

void VornPostGrid::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // The cards paint themselves as child widgets, so the grid has only its head texts to draw.
    if (item.part != titlePart && item.part != subtitlePart) return;
    const VornDocProseText::Ink ink = item.part == titlePart ? VornDocProseText::Ink::primary : VornDocProseText::Ink::secondary;
    painter.setPen(VornDocProseText::inkColor(ink, VornDocEnvironment::of(this)));
    item.text->draw(&painter, item.rect.topLeft());
}

// Starting from the head's width also covers a grid without posts, where the loop adds nothing.
int VornPostGrid::preferredWidth() const
{
    // The head on one line, or the widest card's title line.
    int widest = headWidth_;
    for (const VornPostGridCard* card : cards_) widest = std::max(widest, card->preferredWidth());
    return widest;
}

// Asks the style again, so a heading that isn't shown reads as empty text.
QString VornPostGrid::headingText() const { return style().showsTitle ? title_.text : QString(); }
QString VornPostGrid::subtitleText() const { return style().showsSubtitle ? subtitle_.text : QString(); }
QRectF VornPostGrid::headingRect() const { return rectsOfPart(titlePart).value(0); }
QRectF VornPostGrid::subtitleRect() const { return rectsOfPart(subtitlePart).value(0); }

bool VornPostGrid::event(QEvent* event)
{
    // Covers resolve under the site a host shows: a new one loads them from there.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    return VornDocCollapsing<VornDocPaintedView>::event(event);
}

} // namespace VornDocKit
