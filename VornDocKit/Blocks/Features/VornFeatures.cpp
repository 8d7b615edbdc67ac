/*
 * Shapes each card's texts, lays the cards out as positioned items and paints them. New props go
 * through `refresh`, which rebuilds `texts_` and announces the change; `layOut` then gets its
 * boxes from the adaptive grid, which asks for card heights, and adds each card followed by the
 * pieces of its links. Painting and the rect queries call `textsAt` again with the box's width, so
 * they work on the same line breaks. `texts_` and `props_.cards` run index for index. Several
 * const methods still write to the texts, whose line breaks and natural widths are caches.
 */
#include "VornDocKit/Blocks/Features/VornFeatures.h"

#include "Platform/ViewKit/BandedPaint.h"
#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace VornDocKit {

namespace FeaturesM = VornFeaturesMetrics;
using Part = VornFeatures::Part;

// One card's texts: shaped once, broken into lines anew only at another width.
struct VornFeatures::Texts {
    ResolvedGlyph glyph;
    VornDocAttributedText body;
    QFont titleFont = textStyleFont(TextStyle::headline);
    QFont bodyFont = textStyleFont(TextStyle::footnote);
    QTextLayout title;
    QTextLayout bodyLayout;
    // -1 can't equal a width asked for, since `breakAt` raises those to at least 1, so the first
    // call does break the lines.
    double brokenAt = -1;
    int titleHeight = 0;
    int bodyHeight = 0;
    // -1 means not measured yet; `preferredWidth` fills it in, and it holds until the texts are
    // rebuilt.
    int naturalWidth = -1;

    Texts(const VornFeatureCard& card, const QColor& linkColor)
        : glyph(VornDocIconResolver::resolved(card.icon)), body(VornFeatures::attributed(card.text))
    {
        title.setText(withLineSeparators(card.title));
        title.setFont(titleFont);
        title.setCacheEnabled(true);
        // The link colour goes into the prepared layout here, so another link colour needs the
        // texts built again, not just a repaint.
        VornDocProseText::prepareLayout(bodyLayout, body, bodyFont, Qt::AlignLeft, linkColor);
    }

    // The lines at a content width of `width`.
    void breakAt(double width)
    {
        // A card narrower than its own padding would leave a zero or negative width. Raising it
        // before the comparison lets all such widths share one break.
        width = std::max(1.0, width);
        if (brokenAt == width) return;
        // An empty title still holds its line, as a label does.
        titleHeight = static_cast<int>(std::ceil(title.text().isEmpty() ? QFontMetricsF(titleFont).height() : layOutWrapped(title, width)));
        // Heights are rounded up to whole pixels so that a fractional last line still fits in its
        // box.
        bodyHeight = static_cast<int>(std::ceil(layOutWrapped(bodyLayout, width)));
        brokenAt = width;
    }

    // Padding above and below, the glyph cell, the title and the body, with a gap after the cell
    // and after the title. `titleOrigin` and `bodyOrigin` add up the same parts from the top, so a
    // change in one belongs in all three. `breakAt` has to run first, or the text heights are
    // still 0.
    int height() const
    {
        return static_cast<int>(2 * FeaturesM::cardPadding + FeaturesM::glyphCell + 2 * FeaturesM::cardSpacing) + titleHeight + bodyHeight;
    }

    // Where the parts lie in a card whose box starts at `origin`, `width` wide.
    static QPointF titleOrigin(QPointF origin)
    {
        return origin + QPointF(FeaturesM::cardPadding, FeaturesM::cardPadding + FeaturesM::glyphCell + FeaturesM::cardSpacing);
    }
    QPointF bodyOrigin(QPointF origin) const { return titleOrigin(origin) + QPointF(0, titleHeight + FeaturesM::cardSpacing); }
};

namespace {

// The grid's items and, for each, the card it belongs to.
class FeaturesLayout final : public VornDocPaintedLayout {
public:
    // Runs parallel to `items`, so each item added needs an entry here. A first card with two link
    // pieces and a second with none give 0, 0, 0, 1.
    std::vector<qsizetype> cardOf;
};

} // namespace

VornFeatures::VornFeatures(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("features"));
    // Noted before the first layout, so that `event` has the class in force at construction to
    // compare with.
    drawnFor_ = VornDocEnvironment::of(this).sizeClass;
    followScheme(this);
    refresh();
}

// Defined here because the header only declares `Texts`, and destroying the owned pointers needs
// the complete type.
VornFeatures::~VornFeatures() = default;

void VornFeatures::setProps(Props props)
{
    // Equal props keep the shaped texts and the measured width.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornFeaturesStyle VornFeatures::style() const
{
    return VornFeaturesStyle::resolve(props_.columns, VornDocEnvironment::of(this).sizeClass, static_cast<int>(props_.cards.size()));
}

VornDocAttributedText VornFeatures::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

// Sets one of two fields and leaves the other at its default: a minimum for an adaptive flow, a
// count for a fixed one. `preferredWidth` tells the two apart by `fixedColumns > 0`.
VornDocAdaptiveGrid::Look VornFeatures::gridLook() const
{
    const VornFeaturesStyle::Flow flow = style().flow;
    VornDocAdaptiveGrid::Look look;
    look.columnSpacing = FeaturesM::gridSpacing;
    look.rowSpacing = FeaturesM::gridSpacing;
    if (flow.kind == VornFeaturesStyle::Flow::Kind::adaptive) look.columnMinimum = flow.minimum;
    else look.fixedColumns = flow.columns;
    return look;
}

// `index` goes straight into the vector, so it has to name an existing card; the same holds for
// the glyph, title and body queries that read the texts.
const VornDocAttributedText& VornFeatures::cardBody(qsizetype index) const { return texts_[static_cast<size_t>(index)]->body; }

const ResolvedGlyph& VornFeatures::cardGlyph(qsizetype index) const { return texts_[static_cast<size_t>(index)]->glyph; }

QRectF VornFeatures::glyphRect(qsizetype index) const
{
    return {cardRects().value(index).topLeft() + QPointF(FeaturesM::cardPadding, FeaturesM::cardPadding), QSizeF(FeaturesM::glyphCell, FeaturesM::glyphCell)};
}

QRectF VornFeatures::titleRect(qsizetype index) const
{
    const QRectF box = cardRects().value(index);
    // Broken at the box's width before the height is read, as the last break may have been for
    // another width the grid tried.
    const Texts& texts = textsAt(index, box.width());
    return {Texts::titleOrigin(box.topLeft()), QSizeF(box.width() - 2 * FeaturesM::cardPadding, texts.titleHeight)};
}

QRectF VornFeatures::bodyRect(qsizetype index) const
{
    const QRectF box = cardRects().value(index);
    const Texts& texts = textsAt(index, box.width());
    return {texts.bodyOrigin(box.topLeft()), QSizeF(box.width() - 2 * FeaturesM::cardPadding, texts.bodyHeight)};
}

QString VornFeatures::linkAt(QPointF point) const
{
    // A link wrapped over two lines is two items with one href, so a point on either piece finds
    // it, while the empty space beside them does not.
    for (const VornDocPaintedItem* link : itemsOfPart(static_cast<int>(Part::link)))
        if (link->rect.contains(point)) return link->href;
    return {};
}

// Takes the card's outer width and removes the padding on both sides. The reference shows the
// breaks for this width only until the same card is asked for at another one.
const VornFeatures::Texts& VornFeatures::textsAt(qsizetype index, double width) const
{
    Texts& texts = *texts_[static_cast<size_t>(index)];
    texts.breakAt(width - 2 * FeaturesM::cardPadding);
    return texts;
}

int VornFeatures::cardHeight(qsizetype index, int width) const { return textsAt(index, width).height(); }

std::unique_ptr<VornDocPaintedLayout> VornFeatures::layOut(int width) const
{
    auto layout = std::make_unique<FeaturesLayout>();
    if (texts_.empty()) return layout;
    // The grid may ask for a card's height at the column width it settles on, and it writes the
    // total height into the layout through the last argument.
    const std::vector<QRect> boxes = VornDocAdaptiveGrid::boxes(
        gridLook(), static_cast<qsizetype>(texts_.size()), width, [this](qsizetype card, int cardWidth) { return cardHeight(card, cardWidth); },
        &layout->height);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF box(boxes[i]);
        layout->cardOf.push_back(static_cast<qsizetype>(i));
        VornDocPaintedItem& card = layout->items.emplace_back();
        card.part = static_cast<int>(Part::card);
        card.rect = box;
        // The card reads as one element: its title, then its body as read.
        card.role = QAccessible::StaticText;
        // Empty parts are skipped so that no stray comma is read: an untitled card is named by its
        // body alone.
        QStringList words;
        if (!props_.cards[static_cast<qsizetype>(i)].title.isEmpty()) words << props_.cards[static_cast<qsizetype>(i)].title;
        if (!texts_[i]->body.text.isEmpty()) words << texts_[i]->body.text;
        card.name = words.join(QStringLiteral(", "));
        // `linkPieces` reads the lines of the body layout, so these have to be broken at this
        // box's width first.
        const Texts& texts = textsAt(static_cast<qsizetype>(i), box.width());
        for (const VornDocLinkPiece& piece : linkPieces(texts.bodyLayout, texts.body, texts.bodyOrigin(box.topLeft()))) {
            layout->cardOf.push_back(static_cast<qsizetype>(i));
            VornDocPaintedItem& link = layout->items.emplace_back();
            link.part = static_cast<int>(Part::link);
            link.rect = piece.rect;
            link.href = piece.href;
        }
    }
    return layout;
}

void VornFeatures::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<size_t>(index)];
    // Link items are areas to hit, not to draw: their text is painted with the card's body.
    if (item.part != static_cast<int>(Part::card)) return;
    // The cast holds because `layOut` returns a `FeaturesLayout` on both of its paths.
    const qsizetype card = static_cast<const FeaturesLayout&>(layout).cardOf[static_cast<size_t>(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornTheme& theme = environment.vornTheme;
    const QRectF box = item.rect;
    // The card's faint ground in bands: the raster engine would hand the whole fill to its thread pool.
    Platform::ViewKit::paintInBands(painter, box.toAlignedRect(), [&] {
        VornCardBackground::paint(painter, box, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment),
                                  theme, inkColor(Ink::primary, environment));
    });
    QColor wash = theme.accent;
    wash.setAlphaF(static_cast<float>(FeaturesM::glyphAlpha));
    theme.imageShape().fill(painter, QRectF(box.topLeft() + QPointF(FeaturesM::cardPadding, FeaturesM::cardPadding),
                                            QSizeF(FeaturesM::glyphCell, FeaturesM::glyphCell)),
                            wash);
    const Texts& texts = textsAt(card, box.width());
    // Half the difference between cell and glyph on each side centres the glyph in its square.
    const double inset = (FeaturesM::glyphCell - FeaturesM::glyphSize) / 2;
    drawGlyph(painter,
              QRectF(box.left() + FeaturesM::cardPadding + inset, box.top() + FeaturesM::cardPadding + inset, FeaturesM::glyphSize, FeaturesM::glyphSize),
              texts.glyph, theme.accent);
    painter.setPen(inkColor(Ink::primary, environment));
    texts.title.draw(&painter, Texts::titleOrigin(box.topLeft()));
    painter.setPen(VornDocProseText::inkColor(VornDocProseText::Ink::secondary, environment));
    texts.bodyLayout.draw(&painter, texts.bodyOrigin(box.topLeft()));
}

int VornFeatures::preferredWidth() const
{
    if (texts_.empty()) return 0;
    // Kept until `refresh` or a new size class sets it back to -1.
    if (preferredWidth_ >= 0) return preferredWidth_;
    // One row of cards, each as wide as its longer text's one line (up to a reading width) or the glyph's square.
    int widest = 0;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        Texts& texts = *texts_[i];
        // Measured apart from the total, so a new size class repeats only the column sum and not
        // the text measuring.
        if (texts.naturalWidth < 0) {
            // The longest hard line counts, capped at 640: lines of 120 and 900 give 640.
            const auto natural = [](const QString& text, const QFont& font) {
                double longest = 0;
                for (const QString& line : text.split(u'\n')) longest = std::max(longest, QFontMetricsF(font).horizontalAdvance(line));
                return std::min(longest, 640.0);
            };
            texts.naturalWidth = static_cast<int>(std::ceil(std::max(
                {FeaturesM::glyphCell, natural(props_.cards[static_cast<qsizetype>(i)].title, texts.titleFont), natural(texts.body.text, texts.bodyFont)})));
        }
        widest = std::max(widest, texts.naturalWidth + static_cast<int>(2 * FeaturesM::cardPadding));
    }
    const VornDocAdaptiveGrid::Look look = gridLook();
    const int columns = look.fixedColumns > 0 ? look.fixedColumns : static_cast<int>(texts_.size());
    // A widest card of 300 with an adaptive minimum of 160 and two cards gives 2 × 300 plus one
    // gap; a widest card of 100 would count as 160. A fixed flow multiplies by its column count
    // even with fewer cards.
    preferredWidth_ = static_cast<int>(std::max<double>(widest, look.columnMinimum)) * columns + static_cast<int>((columns - 1) * look.columnSpacing);
    return preferredWidth_;
}

void VornFeatures::refresh()
{
    texts_.clear();
    texts_.reserve(static_cast<size_t>(props_.cards.size()));
    const QColor linkColor = palette().color(QPalette::Link);
    // Placed by position: equal titles are separate cards.
    for (const VornFeatureCard& card : props_.cards) texts_.push_back(std::make_unique<Texts>(card, linkColor));
    // The old width is dropped and the change announced only once the new texts stand, so a size
    // hint or layout asked for in response reads the new cards.
    preferredWidth_ = -1;
    contentsChanged();
}

bool VornFeatures::event(QEvent* event)
{
    // A new size class (the column was measured again, or a host set one) forms the columns again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        // Read again on a new parent too, since the class comes from the view's surroundings.
        const VornDocSizeClass now = VornDocEnvironment::of(this).sizeClass;
        if (now != drawnFor_) {
            // The shaped texts stay: the size class decides the columns, not the words or fonts,
            // so only the measured width and the layout are stale.
            drawnFor_ = now;
            preferredWidth_ = -1;
            contentsChanged();
        } else {
            // The theme may have changed under the same class. Painting reads the environment
            // afresh, so a repaint is enough.
            update();
        }
    }
    return VornDocPaintedView::event(event);
}

void VornFeatures::changeEvent(QEvent* event)
{
    // Links take the scheme's link ink.
    if (event->type() == QEvent::PaletteChange && !texts_.empty()) refresh();
    VornDocPaintedView::changeEvent(event);
}

} // namespace VornDocKit
