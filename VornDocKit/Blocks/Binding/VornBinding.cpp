/*
 * Draws a source wired to a target above its event rows, as one widget that paints its own text.
 * Props are resolved to a style, refresh() shapes the style's words into kept labels, and layOut()
 * places boxes for a given width, which partRect() and paintItem() then read. The layout points
 * into the labels instead of copying them, so it must not be used past a refresh: setProps()
 * refreshes first and then calls contentsChanged(). Painting goes from an item to its range of
 * parts, and from a part to its label.
 */
#include "VornDocKit/Blocks/Binding/VornBinding.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace BindingM = VornBindingMetrics;

namespace {

// The text pointer aims into the view's texts_, so it holds only until the next refresh().
struct BindingPart {
    VornBinding::Part part;
    QRect box;
    // The drawn text, kept by the view (none for the glyph and the arrow).
    const VornDocKeptLabel* text = nullptr;
};

// Every drawn part with its text; the items point into it by position (`VornDocPaintedItem::part`).
class BindingLayout final : public VornDocPaintedLayout {
public:
    std::vector<BindingPart> parts;
    // Per item: the first and one past the last of its parts.
    std::vector<std::pair<size_t, size_t>> drawn;
};

QFont endpointFont() { return VornDocTypography::bodyCode(); }
QFont eventFont() { return VornDocTypography::meta(QFont::DemiBold); }
QFont actionFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

VornDocKeptLabel keptLabel(const QString& text, const QFont& font, bool wraps = false)
{
    return VornDocKeptLabel({text, font, Qt::AlignLeft | Qt::AlignVCenter, wraps});
}

Ink partInk(VornBinding::Part part)
{
    switch (part) {
    case VornBinding::event: return Ink::secondary;
    case VornBinding::empty: return Ink::tertiary;
    case VornBinding::glyph: return Ink::accent;
    case VornBinding::arrow: return Ink::secondary;
    // Source, target and action.
    default: return Ink::primary;
    }
}

int glyphSide() { return static_cast<int>(std::ceil(BindingM::headGlyph)); }
int arrowSide() { return static_cast<int>(std::ceil(BindingM::arrowSize)); }

} // namespace

VornBinding::VornBinding(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("binding"));
    refresh();
    repaintOnSchemeChange(this);
}

void VornBinding::refresh()
{
    style_ = VornBindingStyle::resolve(props_.source, props_.target, props_.events);
    // Shaped once here: every width a layout asks measures and draws these same lines.
    texts_.source = keptLabel(style_.sourceLabel, endpointFont());
    texts_.target = keptLabel(style_.targetLabel, endpointFont());
    // With rows present the label is reset, so the sentence of an earlier empty binding doesn't
    // linger.
    texts_.empty = style_.isEmpty ? keptLabel(style_.countSentence, VornDocTypography::meta()) : VornDocKeptLabel();
    texts_.events.clear();
    texts_.actions.clear();
    // One push to both lists per row keeps index i the same in events, actions and style_.rows,
    // which layOut() relies on.
    for (const VornBindingRow& row : style_.rows) {
        texts_.events.push_back(keptLabel(row.event, eventFont()));
        texts_.actions.push_back(keptLabel(row.action, actionFont(), true));
    }
}

void VornBinding::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
    // Forgotten before contentsChanged(), so a width asked for from there on is measured from the
    // new texts.
    preferredWidth_ = -1;
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornBinding::layOut(int width) const
{
    auto layout = std::make_unique<BindingLayout>();
    const int padding = static_cast<int>(BindingM::padding);
    const int inner = std::max(0, width - 2 * padding);
    // Closes an item over the parts pushed since `from`, so its parts must be in the list before
    // the call. made.part is an index into drawn, not into parts: the head is item 0 over parts 0
    // to 3, the first event row item 1 over parts 4 and 5, the second item 2 over parts 6 and 7.
    const auto item = [&layout](QRect box, QAccessible::Role role, QString name, size_t from) {
        VornDocPaintedItem& made = layout->items.emplace_back();
        made.rect = QRectF(box);
        made.part = static_cast<int>(layout->drawn.size());
        made.role = role;
        made.name = std::move(name);
        layout->drawn.emplace_back(from, layout->parts.size());
    };

    // The head: the link glyph, the source, the arrow and the target on one centred line. It is not
    // read on its own: the card's label speaks for it.
    const QSize sourceSize = texts_.source.sizeHint();
    const QSize targetSize = texts_.target.sizeHint();
    // The tallest of the four sets the height and the others are centred in it: a part 14 high in
    // a head of 20 sits 3 lower.
    const int head = std::max({glyphSide(), sourceSize.height(), arrowSide(), targetSize.height()});
    const int spacing = static_cast<int>(BindingM::headSpacing);
    int x = padding;
    const auto place = [&](Part part, QSize size, const VornDocKeptLabel* text) {
        layout->parts.push_back({part, QRect(QPoint(x, padding + (head - size.height()) / 2), size), text});
        x += size.width() + spacing;
    };
    place(glyph, QSize(glyphSide(), glyphSide()), nullptr);
    place(source, sourceSize, &texts_.source);
    place(arrow, QSize(arrowSide(), arrowSide()), nullptr);
    place(target, targetSize, &texts_.target);
    item(QRect(padding, padding, inner, head), QAccessible::NoRole, {}, 0);

    int top = padding + head + static_cast<int>(BindingM::spacing);
    if (style_.isEmpty) {
        const size_t from = layout->parts.size();
        const QRect box(padding, top, inner, texts_.empty.sizeHint().height());
        layout->parts.push_back({empty, box, &texts_.empty});
        item(box, QAccessible::StaticText, style_.countSentence, from);
        // QRect::bottom() is the last line inside the box, so the first free one is one further:
        // top 40 and height 16 give bottom 55 and a new top of 56.
        top = box.bottom() + 1;
    } else {
        const int key = static_cast<int>(BindingM::keyWidth);
        const int actionLeft = padding + key + static_cast<int>(BindingM::rowLabelSpacing);
        // Equals inner less the key column and its gap, held at 0 when the card is too narrow for
        // those.
        const int actionWidth = std::max(0, padding + inner - actionLeft);
        for (qsizetype i = 0; i < style_.rows.size(); ++i) {
            const VornBindingRow& row = style_.rows[i];
            // The gap goes between rows only, so the last row is followed by the padding alone.
            if (i > 0) top += static_cast<int>(BindingM::rowSpacing);
            const size_t from = layout->parts.size();
            const VornDocKeptLabel& eventText = texts_.events[size_t(i)];
            const VornDocKeptLabel& actionText = texts_.actions[size_t(i)];
            const QRect event(padding, top, key, eventText.sizeHint().height());
            // The action wraps, so its height depends on the width left to it. The event box keeps
            // its own height and shares the action's top edge.
            const QRect action(actionLeft, top, actionWidth, actionText.heightForWidth(actionWidth));
            // The local rects hide the enumerators of the same names, hence the qualified parts.
            layout->parts.push_back({VornBinding::event, event, &eventText});
            layout->parts.push_back({VornBinding::action, action, &actionText});
            const int height = std::max(event.height(), action.height());
            // A row is read as "event: action"; its words are not read again on their own.
            item(QRect(padding, top, inner, height), QAccessible::StaticText, row.event + QStringLiteral(": ") + row.action, from);
            top += height;
        }
    }
    layout->height = top + padding;
    return layout;
}

int VornBinding::preferredWidth() const
{
    // A negative value means not measured yet; setProps() puts it back to -1.
    if (preferredWidth_ < 0) preferredWidth_ = naturalWidth();
    return preferredWidth_;
}

int VornBinding::naturalWidth() const
{
    const int padding = static_cast<int>(BindingM::padding);
    const int spacing = static_cast<int>(BindingM::headSpacing);
    // Four parts in the head have three gaps between them.
    int widest = glyphSide() + arrowSide() + 3 * spacing + texts_.source.sizeHint().width() + texts_.target.sizeHint().width();
    if (style_.isEmpty) widest = std::max(widest, texts_.empty.sizeHint().width());
    // The event text isn't counted, since its column has a fixed width.
    for (const VornDocKeptLabel& actionText : texts_.actions)
        widest = std::max(widest, static_cast<int>(BindingM::keyWidth + BindingM::rowLabelSpacing) + actionText.sizeHint().width());
    return widest + 2 * padding;
}

QRect VornBinding::partRect(Part part, int occurrence) const
{
    // The short circuit lets occurrence count down on matching parts only: partRect(action, 1)
    // passes the first row and returns the second's box. The cast holds because layOut() makes no
    // other layout type.
    for (const BindingPart& drawn : static_cast<const BindingLayout&>(laidOut()).parts)
        if (drawn.part == part && occurrence-- == 0) return drawn.box;
    return {};
}

void VornBinding::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    Platform::ViewKit::Shape::rounded(BindingM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
}

void VornBinding::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const auto& binding = static_cast<const BindingLayout&>(layout);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const auto [from, to] = binding.drawn[size_t(layout.items[size_t(index)].part)];
    for (size_t i = from; i < to; ++i) {
        const BindingPart& part = binding.parts[i];
        // Inks are resolved while painting, not stored in the layout, so a scheme change needs a
        // repaint and no new layout.
        const QColor ink = inkColor(partInk(part.part), environment);
        if (part.part == glyph)
            drawGlyph(painter, QRectF(part.box.topLeft(), QSizeF(BindingM::headGlyph, BindingM::headGlyph)),
                      VornDocIconResolver::resolved(VornBindingStyle::headSymbol()), ink);
        else if (part.part == arrow)
            Platform::ViewKit::Symbols::draw(painter, QRectF(part.box), VornBindingStyle::arrowSymbol(), ink);
        else if (part.text)
            part.text->paint(painter, part.box, ink);
    }
}

} // namespace VornDocKit
