#include "VornDocKit/Blocks/Binding/VornBinding.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace BindingM = VornBindingMetrics;

namespace {

struct BindingPart {
    VornBinding::Part part;
    QRect box;
    QString text;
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

VornDocLabelText partText(const BindingPart& part)
{
    switch (part.part) {
    case VornBinding::source:
    case VornBinding::target: return {part.text, endpointFont()};
    case VornBinding::event: return {part.text, eventFont()};
    case VornBinding::action: return {part.text, actionFont(), Qt::AlignLeft | Qt::AlignVCenter, true};
    case VornBinding::empty: return {part.text, VornDocTypography::meta()};
    case VornBinding::glyph:
    case VornBinding::arrow: break;
    }
    return {};
}

Ink partInk(VornBinding::Part part)
{
    switch (part) {
    case VornBinding::event: return Ink::secondary;
    case VornBinding::empty: return Ink::tertiary;
    case VornBinding::glyph: return Ink::accent;
    case VornBinding::arrow: return Ink::secondary;
    default: return Ink::primary;
    }
}

int glyphSide() { return static_cast<int>(std::ceil(BindingM::headGlyph)); }
int arrowSide() { return static_cast<int>(std::ceil(BindingM::arrowSize)); }

} // namespace

VornBinding::VornBinding(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("binding"));
    style_ = VornBindingStyle::resolve(props_.source, props_.target, props_.events);
    repaintOnSchemeChange(this);
}

void VornBinding::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    style_ = VornBindingStyle::resolve(props_.source, props_.target, props_.events);
    preferredWidth_ = -1;
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornBinding::layOut(int width) const
{
    auto layout = std::make_unique<BindingLayout>();
    const int padding = static_cast<int>(BindingM::padding);
    const int inner = std::max(0, width - 2 * padding);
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
    const QSize sourceSize = VornDocLabelText{style_.sourceLabel, endpointFont()}.sizeHint();
    const QSize targetSize = VornDocLabelText{style_.targetLabel, endpointFont()}.sizeHint();
    const int head = std::max({glyphSide(), sourceSize.height(), arrowSide(), targetSize.height()});
    const int spacing = static_cast<int>(BindingM::headSpacing);
    int x = padding;
    const auto place = [&](Part part, QSize size, QString text) {
        layout->parts.push_back({part, QRect(QPoint(x, padding + (head - size.height()) / 2), size), std::move(text)});
        x += size.width() + spacing;
    };
    place(glyph, QSize(glyphSide(), glyphSide()), {});
    place(source, sourceSize, style_.sourceLabel);
    place(arrow, QSize(arrowSide(), arrowSide()), {});
    place(target, targetSize, style_.targetLabel);
    item(QRect(padding, padding, inner, head), QAccessible::NoRole, {}, 0);

    int top = padding + head + static_cast<int>(BindingM::spacing);
    if (style_.isEmpty) {
        const size_t from = layout->parts.size();
        const QRect box(padding, top, inner, VornDocLabelText{style_.countSentence, VornDocTypography::meta()}.sizeHint().height());
        layout->parts.push_back({empty, box, style_.countSentence});
        item(box, QAccessible::StaticText, style_.countSentence, from);
        top = box.bottom() + 1;
    } else {
        const int key = static_cast<int>(BindingM::keyWidth);
        const int actionLeft = padding + key + static_cast<int>(BindingM::rowLabelSpacing);
        const int actionWidth = std::max(0, padding + inner - actionLeft);
        for (qsizetype i = 0; i < style_.rows.size(); ++i) {
            const VornBindingRow& row = style_.rows[i];
            if (i > 0) top += static_cast<int>(BindingM::rowSpacing);
            const size_t from = layout->parts.size();
            const QRect event(padding, top, key, VornDocLabelText{row.event, eventFont()}.sizeHint().height());
            const QRect action(actionLeft, top, actionWidth, partText({VornBinding::action, {}, row.action}).heightForWidth(actionWidth));
            layout->parts.push_back({VornBinding::event, event, row.event});
            layout->parts.push_back({VornBinding::action, action, row.action});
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
    if (preferredWidth_ < 0) preferredWidth_ = naturalWidth();
    return preferredWidth_;
}

int VornBinding::naturalWidth() const
{
    const int padding = static_cast<int>(BindingM::padding);
    const int spacing = static_cast<int>(BindingM::headSpacing);
    int widest = glyphSide() + arrowSide() + 3 * spacing + VornDocLabelText{style_.sourceLabel, endpointFont()}.sizeHint().width() +
                 VornDocLabelText{style_.targetLabel, endpointFont()}.sizeHint().width();
    if (style_.isEmpty) widest = std::max(widest, VornDocLabelText{style_.countSentence, VornDocTypography::meta()}.sizeHint().width());
    for (const VornBindingRow& row : style_.rows)
        widest = std::max(widest, static_cast<int>(BindingM::keyWidth + BindingM::rowLabelSpacing) + partText({action, {}, row.action}).sizeHint().width());
    return widest + 2 * padding;
}

QRect VornBinding::partRect(Part part, int occurrence) const
{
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
        const QColor ink = inkColor(partInk(part.part), environment);
        if (part.part == glyph)
            drawGlyph(painter, QRectF(part.box.topLeft(), QSizeF(BindingM::headGlyph, BindingM::headGlyph)),
                      VornDocIconResolver::resolved(VornBindingStyle::headSymbol()), ink);
        else if (part.part == arrow)
            Platform::ViewKit::Symbols::draw(painter, QRectF(part.box), VornBindingStyle::arrowSymbol(), ink);
        else
            partText(part).paint(painter, part.box, ink);
    }
}

} // namespace VornDocKit
