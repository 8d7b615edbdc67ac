/*
 * Lays out and paints the embed card as a row of items: a symbol, a headline, the source line if
 * shown and an Open button if the embed can be opened. layOut measures the row for a given width
 * and tags each item with its part; painting and pressing then go by that tag. The rect accessors
 * read the same layout, so they report what is painted. Fonts and the button's size come from
 * shared helpers, because measuring and drawing must use the same ones.
 */
#include "VornDocKit/Blocks/Embed/VornEmbed.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace EmbedM = VornEmbedMetrics;

namespace {

// The small control size: footnote words padded 10 by 3 points.
constexpr qreal openPaddingHorizontal = 10;
constexpr qreal openPaddingVertical = 3;
constexpr qreal openCornerRadius = 6;

QFont openFont() { return textStyleFont(TextStyle::footnote, QFont::Medium); }
QFont markFont() { return textStyleFont(TextStyle::title2); }
QFont sourceFont() { return VornDocTypography::monospaced(textStyleFont(TextStyle::caption2)); }

// The same words set the button's width, its painted text and its accessible name, so a longer
// translation widens the button and narrows the headline.
QString openWords() { return QCoreApplication::translate("VornDocKit::VornEmbedOpenButton", "Open"); }

// The button's whole-pixel size.
QSize openSize()
{
    // Rounding up keeps the last fraction of a pixel of the text: an advance of 27.4 plus 20 of
    // padding gives 47.4, so the button is 48 wide.
    const QFontMetricsF metrics(openFont());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(openWords()) + 2 * openPaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * openPaddingVertical))};
}

int markSide() { return static_cast<int>(std::ceil(QFontMetricsF(markFont()).height())); }

// What each item of the card is, for painting.
enum EmbedPart : int { markPart, headlinePart, sourcePart, openPart };

} // namespace

class VornEmbed::Layout final : public VornDocPaintedLayout {
public:
    QStringList sourceLines;
    // Positions in items, with -1 for an item the card lacks. layOut always sets mark and
    // headline; source and open stay at -1 when the style leaves them out.
    qsizetype mark = -1, headline = -1, source = -1, open = -1;
};

VornEmbed::VornEmbed(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.embed"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The headline wraps, so a narrower card can be a taller one and the parent layout has to ask
    // for a height per width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

void VornEmbed::setProps(Props props)
{
    // Nothing is compared here, so each call discards the old contents. A caller that wants to
    // skip unchanged input checks first, as EmbedBlockView does.
    props_ = std::move(props);
    contentsChanged();
}

// The cast holds because layOut creates no other kind of layout; it has to go on returning this
// one.
const VornEmbed::Layout& VornEmbed::card() const { return static_cast<const Layout&>(laidOut()); }

std::unique_ptr<VornDocPaintedLayout> VornEmbed::layOut(int width) const
{
    auto layout = std::make_unique<Layout>();
    const VornEmbedStyle resolved = style();
    const qreal padding = EmbedM::padding;
    const int mark = markSide();
    // Without a button this is an invalid size of -1 by -1. The width is therefore added only when
    // the embed is openable, and the -1 height can never win the maximum for the row.
    const QSize open = resolved.isOpenable ? openSize() : QSize();
    const double left = padding + mark + EmbedM::rowSpacing;
    // What is left after the symbol, both paddings and the button with its gap. With a padding of
    // 12, a symbol of 22, gaps of 10 and a button of 48, a width of 320 leaves 320 - 44 - 12 - 58
    // = 206. The lower limit of 1 keeps a very narrow card from wrapping at a zero or negative
    // width.
    const double textWidth = std::max(1.0, width - left - padding - (resolved.isOpenable ? open.width() + EmbedM::rowSpacing : 0));
    const QFont headlineFont = textStyleFont(TextStyle::subheadline, QFont::DemiBold).resolve(font());
    // Used as a height, not a count: rounded up it is the headline's box, and as it stands it is
    // the height of the text's rect.
    double headlineLines = 0;
    const QTextLayout& headline = layout->wrapText(resolved.headline, headlineFont, textWidth, &headlineLines);
    const double headlineBox = std::ceil(headlineLines);
    double texts = headlineBox;
    if (resolved.showsSource) {
        // The source as authored, spaces and all, on one line cut in its middle: the reader sees both ends.
        layout->sourceLines = VornDocLineLimitedText::linesOf(props_.src, sourceFont(), 1, Qt::ElideMiddle, static_cast<int>(textWidth));
        texts += EmbedM::titleSpacing + std::ceil(layout->sourceLines.size() * QFontMetricsF(sourceFont()).lineSpacing());
    }
    const double row = std::max({texts, double(mark), double(open.height())});
    // The top edge that centres an item in the row. Rounding down avoids half pixels: a side of 20
    // in a row of 41 starts 10 below the padding, not 10.5.
    const auto centred = [&](int side) { return padding + std::floor((row - side) / 2); };

    // The index is read before the item is appended, so it is the new item's own. Each item is
    // also filled before the next is added, since growing the list may move earlier items and
    // invalidate references to them.
    layout->mark = qsizetype(layout->items.size());
    VornDocPaintedItem& symbol = layout->items.emplace_back();
    symbol.part = markPart;
    symbol.rect = QRectF(padding, centred(mark), mark, mark);

    layout->headline = qsizetype(layout->items.size());
    VornDocPaintedItem& words = layout->items.emplace_back();
    words.part = headlinePart;
    // Centred in its box by whole-pixel line heights, as a label sets its words; alone, the headline's box is
    // the whole row.
    const double box = resolved.showsSource ? headlineBox : row;
    // Two lines of 18 in a box of 40 start 2 lower. The limit of 0 keeps words taller than their
    // box from starting above the padding.
    const double offset = std::max(0.0, (box - headline.lineCount() * QFontMetrics(headlineFont).height()) / 2);
    words.rect = QRectF(left, padding + offset, textWidth, headlineLines);
    words.text = &headline;
    words.role = QAccessible::StaticText;
    words.name = resolved.headline;

    if (resolved.showsSource) {
        layout->source = qsizetype(layout->items.size());
        VornDocPaintedItem& source = layout->items.emplace_back();
        source.part = sourcePart;
        // The height is what remains of the text block, so headline, gap and source add up to the
        // height the row was measured from.
        source.rect = QRectF(left, padding + headlineBox + EmbedM::titleSpacing, textWidth, texts - headlineBox - EmbedM::titleSpacing);
    }
    if (resolved.isOpenable) {
        layout->open = qsizetype(layout->items.size());
        VornDocPaintedItem& button = layout->items.emplace_back();
        button.part = openPart;
        button.rect = QRectF(width - padding - open.width(), centred(open.height()), open.width(), open.height());
        button.radius = openCornerRadius;
        button.role = QAccessible::Button;
        button.name = openWords();
        button.pressable = true;
    }
    layout->height = static_cast<int>(std::ceil(2 * padding + row));
    return layout;
}

// Adds up the same widths as layOut, with the headline on one line and the source uncut. A change
// to the row's gaps or parts has to be made in both places.
int VornEmbed::preferredWidth() const
{
    const VornEmbedStyle resolved = style();
    const QFontMetricsF headline(textStyleFont(TextStyle::subheadline, QFont::DemiBold).resolve(font()));
    qreal texts = headline.horizontalAdvance(resolved.headline);
    if (resolved.showsSource) texts = std::max(texts, QFontMetricsF(sourceFont()).horizontalAdvance(props_.src));
    const qreal open = resolved.isOpenable ? openSize().width() + EmbedM::rowSpacing : 0;
    return static_cast<int>(std::ceil(2 * EmbedM::padding + markSide() + EmbedM::rowSpacing + texts + open));
}

QRectF VornEmbed::markRect() const { return card().items[size_t(card().mark)].rect; }

QRectF VornEmbed::headlineRect() const { return card().items[size_t(card().headline)].rect; }

QStringList VornEmbed::sourceLines() const { return card().sourceLines; }

// An empty rect when the card has no Open button; the symbol and headline need no such test
// because they are always laid out.
QRectF VornEmbed::openRect() const { return card().open < 0 ? QRectF() : card().items[size_t(card().open)].rect; }

void VornEmbed::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    // The colour is resolved at each paint, so the repaint on a scheme change that the constructor
    // arranges is enough to update it.
    const QColor ground = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
    Platform::ViewKit::Shape::rounded(EmbedM::cornerRadius).fill(painter, QRectF(rect()), ground);
}

void VornEmbed::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // Chosen by part rather than by index, because the button is the third item without a source
    // line and the fourth with one.
    switch (item.part) {
    case markPart: Platform::ViewKit::Symbols::draw(painter, item.rect, style().symbol, inkColor(Ink::secondary, environment)); break;
    case headlinePart:
        painter.setPen(inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        break;
    case sourcePart: {
        const QFont font = sourceFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(inkColor(Ink::secondary, environment));
        // Drawing text at a point places its baseline there, so the ascent is added to bring the
        // top of the letters to the top of the rect.
        qreal y = item.rect.top() + metrics.ascent();
        for (const QString& line : static_cast<const Layout&>(layout).sourceLines) {
            painter.drawText(QPointF(item.rect.left(), y), line);
            y += metrics.lineSpacing();
        }
        break;
    }
    case openPart: {
        // The bordered look: a quiet fill of the label colour, darker while pressed.
        QColor ground = inkColor(Ink::primary, environment);
        ground.setAlphaF(state.pressed ? 0.16f : 0.08f);
        Platform::ViewKit::Shape::rounded(openCornerRadius).fill(painter, item.rect, ground);
        painter.setPen(environment.vornTheme.accent);
        painter.setFont(openFont());
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextSingleLine, item.name);
        break;
    }
    default: break;
    }
}

void VornEmbed::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    // An unset action is tested for first, so the press then does nothing.
    if (layout.items[size_t(index)].part == openPart && props_.openAction) props_.openAction();
}

} // namespace VornDocKit
