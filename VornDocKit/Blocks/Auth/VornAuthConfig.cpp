/*
 * Builds the auth card from its props and paints its body in a single view. A change of props
 * resolves a style once, and the head's chip, the body and the accessible label are all made from
 * that result. The body measures its text and fixes each box in its constructor; layout then only
 * republishes those boxes, and painting finds its way back to them by index. Colours are not
 * stored with the boxes but looked up when needed.
 */
#include "VornDocKit/Blocks/Auth/VornAuthConfig.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace AuthM = VornAuthConfigMetrics;

namespace {

QFont pillFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

QFont keyFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

VornAuthRows::VornAuthRows(const VornAuthConfigStyle& resolved, QWidget* parent) : VornDocPaintedView(parent)
{
    setObjectName(QStringLiteral("auth.rows"));
    // Boxes and shaped text do not depend on the colour scheme, so a scheme change needs a repaint
    // and no rebuild.
    repaintOnSchemeChange(this);
    const int keyWidth = qRound(AuthM::keyWidth);
    const int valueLeft = keyWidth + qRound(AuthM::columnSpacing);
    if (resolved.isEmpty) {
        empty_ = VornDocTextLine(VornAuthConfigStyle::emptySentence(), VornDocTypography::meta());
        natural_ = empty_.labelSize();
        placed_.push_back({quiet, QRect(QPoint(), natural_)});
        // Nothing else is placed in the empty case, so pills() stays empty and the sentence is the
        // only item.
        return;
    }
    // Each row is as tall as its tallest part, every part centred in it (the odd pixel below), the rows
    // spaced as the card spaces its parts.
    int top = 0;
    // Hands out the current top and moves it past the row and one gap. The gap after the last row
    // never reaches natural_, which is grown from y + height.
    const auto row = [&](int height) {
        const int at = top;
        top += height + qRound(AuthM::spacing);
        return at;
    };
    if (resolved.session) {
        sessionKey_ = VornDocTextLine(VornAuthConfigStyle::sessionKey(), keyFont());
        session_ = VornDocTextLine(*resolved.session, pillFont());
        const QSize key = sessionKey_.labelSize(), value = session_.labelSize();
        const int height = std::max(key.height(), value.height());
        const int y = row(height);
        // The key's box takes the column's width, not the text's, so values in both rows start at
        // the same x. In a row 20 high, a key 15 high gets 2 pixels above and 3 below.
        placed_.push_back({sessionKey, QRect(0, y + (height - key.height()) / 2, keyWidth, key.height())});
        placed_.push_back({sessionText, QRect(valueLeft, y + (height - value.height()) / 2, value.width(), value.height())});
        natural_ = natural_.expandedTo(QSize(valueLeft + value.width(), y + height));
    }
    if (!resolved.roles.isEmpty()) {
        rolesKey_ = VornDocTextLine(VornAuthConfigStyle::rolesKey(), keyFont());
        const QSize key = rolesKey_.labelSize();
        int height = key.height();
        QList<QSize> sizes;
        // Two passes are needed: the row's height, and so each pill's centred position, is known
        // only once every pill has been measured. Boxes stay empty until the second loop.
        for (const VornAuthRole& role : resolved.roles) {
            pills_.append({role, VornDocTextLine(role.name, pillFont(), true), QRect()});
            sizes.append(pillSize(pills_.back()));
            height = std::max(height, sizes.back().height());
        }
        const int y = row(height);
        placed_.push_back({rolesKey, QRect(0, y + (height - key.height()) / 2, keyWidth, key.height())});
        int x = valueLeft;
        for (qsizetype index = 0; index < pills_.size(); ++index) {
            // The gap goes before each pill but the first, so x ends at the last pill's right
            // edge. With values starting at 100, a gap of 6 and pills 40 and 50 wide, the boxes
            // start at 100 and 146 and the row ends at 196.
            if (x > valueLeft) x += qRound(AuthM::pillSpacing);
            const QSize size = sizes[index];
            pills_[index].box = QRect(QPoint(x, y + (height - size.height()) / 2), size);
            placed_.push_back({pill, pills_[index].box, int(index)});
            x += size.width();
        }
        natural_ = natural_.expandedTo(QSize(x, y + height));
    }
}

QColor VornAuthRows::inkColor(const Pill& pill) const
{
    return VornDocKit::inkColor(pill.role.isDefault ? Ink::accent : Ink::primary, VornDocEnvironment::of(this));
}

QColor VornAuthRows::fillColor(const Pill& pill) const
{
    // The tint scales the ink's own alpha instead of replacing it: ink at 0.5 with a factor of 0.2
    // fills at 0.1.
    QColor fill = inkColor(pill);
    fill.setAlphaF(float(fill.alphaF() * (pill.role.isDefault ? AuthM::defaultTintAlpha : AuthM::pillFillAlpha)));
    return fill;
}

// Must reserve exactly what paintPill spends: the padding on both sides and, for the default role,
// the marker with its gap. Rounding up keeps a fractional advance from losing its last part, so
// 41.2 becomes 42.
QSize VornAuthRows::pillSize(const Pill& pill)
{
    const QFontMetricsF metrics(pill.name.font());
    const double marker = pill.role.isDefault ? AuthM::markerSize + AuthM::markerSpacing : 0;
    return {int(std::ceil(pill.name.advance() + marker + 2 * AuthM::pillPaddingHorizontal)),
            int(std::ceil(metrics.height() + 2 * AuthM::pillPaddingVertical))};
}

void VornAuthRows::paintPill(QPainter& painter, const Pill& pill, const QColor& ink, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(pill.box);
    Platform::ViewKit::Shape::rounded(AuthM::pillCornerRadius).fill(painter, whole, fill);
    QRectF text = whole.adjusted(AuthM::pillPaddingHorizontal, AuthM::pillPaddingVertical, -AuthM::pillPaddingHorizontal,
                                 -AuthM::pillPaddingVertical);
    // The marker uses the room pillSize added for it, and the name starts after it; changing one
    // method without the other would clip the name or leave a hole.
    if (pill.role.isDefault) {
        const QRectF marker(text.left(), text.center().y() - AuthM::markerSize / 2, AuthM::markerSize, AuthM::markerSize);
        drawGlyph(painter, marker, ResolvedGlyph::systemSymbol(QStringLiteral("checkmark")), ink);
        text.setLeft(marker.right() + AuthM::markerSpacing);
    }
    painter.setPen(ink);
    pill.name.drawClipped(painter, text, Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
}

// The width is ignored because the rows never wrap, so the height is the same at any width.
std::unique_ptr<VornDocPaintedLayout> VornAuthRows::layOut(int) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    for (const Placed& placed : placed_) {
        VornDocPaintedItem& item = layout->items.emplace_back();
        // This is the entry's position in placed_, not a Part value; paintItem uses it to fetch
        // the entry, which then says which part it is. The subtraction relies on the loop variable
        // being a reference into the vector.
        item.part = int(&placed - placed_.data());
        item.rect = QRectF(placed.box);
    }
    layout->height = natural_.height();
    return layout;
}

void VornAuthRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const Placed& placed = placed_[std::size_t(layout.items[std::size_t(index)].part)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const auto text = [&](const VornDocTextLine& line, Ink ink, const QRect& box) {
        drawCardText(painter, line, VornDocKit::inkColor(ink, environment), box);
    };
    switch (placed.part) {
    case sessionKey: text(sessionKey_, Ink::secondary, placed.box); break;
    case sessionText: text(session_, Ink::primary, placed.box); break;
    case rolesKey: text(rolesKey_, Ink::secondary, placed.box); break;
    // Only the top and height come from the measured box; the sentence is given the view's whole
    // current width.
    case quiet: text(empty_, Ink::tertiary, QRect(0, placed.box.top(), width(), placed.box.height())); break;
    case pill: {
        const Pill& held = pills_[placed.pillIndex];
        paintPill(painter, held, inkColor(held), fillColor(held));
        break;
    }
    }
}

VornAuthConfig::VornAuthConfig(Props props, QWidget* parent) : VornDocCard(Reading::wholeCard, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("auth"));
    refresh();
}

VornAuthConfig::VornAuthConfig(QWidget* parent) : VornAuthConfig(Props{}, parent) {}

void VornAuthConfig::setProps(Props props)
{
    // Equal props leave the existing widgets alone. Any other value replaces the rows, so a
    // pointer taken earlier from rows() must be fetched again.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAuthConfig::refresh()
{
    const VornAuthConfigStyle resolved = style();
    // Cleared before the frame is set up again, so head() and rows() give null, not the previous
    // parts, until the new ones are assigned.
    head_ = nullptr;
    rows_ = nullptr;
    showFrame(AuthM::spacing, AuthM::padding);
    VornDocCardHeadLook look;
    look.titleFont = VornDocTypography::body();
    look.titleFont.setWeight(QFont::DemiBold);
    look.glyphWeight = QFont::Normal;
    head_ = addHead(ResolvedGlyph::systemSymbol(VornAuthConfigStyle::headSymbol()), VornAuthConfigStyle::title(), look);
    VornDocChip::Look chipLook = cardChipLook({AuthM::chipPaddingHorizontal, AuthM::chipPaddingVertical, AuthM::chipCornerRadius,
                                               AuthM::chipTintAlpha},
                                              Ink::accent);
    chipLook.font = VornDocTypography::meta();
    chipLook.font.setWeight(QFont::Medium);
    // providerChip() finds the chip by this name, so the two strings must stay equal.
    head_->addChip(resolved.providerLabel, std::move(chipLook)).name = QStringLiteral("auth.provider");
    // The body takes its content only through its constructor, so each refresh makes a new one.
    rows_ = new VornAuthRows(resolved);
    add(rows_);
    setAccessibleLabel(resolved.accessibilityLabel);
    finish();
}

} // namespace VornDocKit
