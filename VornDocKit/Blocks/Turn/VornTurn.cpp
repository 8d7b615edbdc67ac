/*
 * Builds and paints the turn card. VornTurn keeps the authored props and derives a VornTurnStyle
 * from them on demand, so the card holds no second copy that could fall out of step. rebuild()
 * turns that style into child widgets: either a placard alone, or a head with an optional Markdown
 * body. The card paints its own background and outline behind those children, while VornTurnHead
 * lays out and paints its row from the style it was last given. setProps() chooses between
 * updating the existing widgets in place and building them afresh.
 */
#include "VornDocKit/Blocks/Turn/VornTurn.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace TurnM = VornTurnMetrics;
using TurnRole = VornTurnStyle::Role;
using Platform::ViewKit::Shape;

namespace {

QFont turnAvatarFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::Bold);
    return font;
}
QFont turnNameFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}
// Digits of one width: a clock's figures stay put as they change.
QFont turnTimeFont() { return VornDocFonts::tabularDigits(VornDocTypography::meta()); }
QFont turnChipFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// The avatar and the chip share this colour: accent for the assistant, secondary ink for human and
// system alike.
QColor turnTint(TurnRole role, const VornDocEnvironment& environment)
{
    return role == TurnRole::ai ? environment.vornTheme.accent : inkColor(Ink::secondary, environment);
}

QColor turnFaded(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor turnChrome(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

} // namespace

VornTurnHead::VornTurnHead(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("turn.head"));
    Platform::ViewKit::AccessibleControl::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VornTurnHead::setStyle(VornTurnStyle style)
{
    // An equal style returns early, so repeated calls cost neither a layout pass nor a repaint.
    if (style == style_) return;
    style_ = std::move(style);
    updateGeometry();
    update();
}

// Lays the row out from left to right. paintEvent() and the rect accessors both go through here,
// so what they report matches what is drawn at the current width. Nothing is cached, so a resize
// needs no invalidation.
VornTurnHead::Pieces VornTurnHead::pieces() const
{
    Pieces pieces;
    const qreal height = sizeHint().height();
    const auto centred = [&](qreal x, qreal w, qreal h) { return QRectF(x, (height - h) / 2, w, h); };
    qreal x = 0;
    pieces.avatar = centred(x, TurnM::avatarSize, TurnM::avatarSize);
    x += TurnM::avatarSize + TurnM::headSpacing;
    const QFontMetricsF name(turnNameFont());
    // The name gives way to the time and chip in a narrow card; it keeps one line and elides.
    qreal trailing = 0;
    const QFontMetricsF time(turnTimeFont()), chip(turnChipFont());
    // These widths must use the same formulas as the time and chip steps below; if they drift
    // apart, the row overruns the right edge or leaves a gap.
    if (style_.time) trailing += TurnM::headSpacing + std::ceil(time.horizontalAdvance(*style_.time));
    if (style_.model) trailing += TurnM::headSpacing + std::ceil(chip.horizontalAdvance(*style_.model)) + 2 * TurnM::chipPaddingHorizontal;
    // At width 200 the name starts at 24 + 8 = 32; a time 90 wide and no model make trailing 98,
    // which leaves the name at most 70. The floor of 0 covers a row too narrow for the time and
    // chip, which keep their full width while the name disappears.
    const qreal nameWidth = std::max<qreal>(0, std::min(std::ceil(name.horizontalAdvance(style_.participantLabel)), width() - x - trailing));
    pieces.name = centred(x, nameWidth, name.height());
    x += nameWidth;
    if (style_.time) {
        x += TurnM::headSpacing;
        const qreal w = std::ceil(time.horizontalAdvance(*style_.time));
        pieces.time = centred(x, w, time.height());
        x += w;
    }
    if (style_.model) {
        x += TurnM::headSpacing;
        const qreal w = std::ceil(chip.horizontalAdvance(*style_.model)) + 2 * TurnM::chipPaddingHorizontal;
        pieces.chip = centred(x, w, std::ceil(chip.height()) + 2 * TurnM::chipPaddingVertical);
    }
    return pieces;
}

QRectF VornTurnHead::avatarRect() const { return pieces().avatar; }
QRectF VornTurnHead::nameRect() const { return pieces().name; }
QRectF VornTurnHead::timeRect() const { return pieces().time; }
QRectF VornTurnHead::chipRect() const { return pieces().chip; }

QSize VornTurnHead::sizeHint() const
{
    // The three fonts are measured whether or not the turn shows a time or model, so the row
    // height does not depend on which pieces are present.
    const qreal text = std::max({QFontMetricsF(turnNameFont()).height(), QFontMetricsF(turnTimeFont()).height(),
                                 std::ceil(QFontMetricsF(turnChipFont()).height()) + 2 * TurnM::chipPaddingVertical});
    // The width hint is only the avatar's, which lets a narrow layout squeeze the row and elide
    // the name instead of long text forcing the card wider.
    return {int(TurnM::avatarSize), int(std::ceil(std::max(TurnM::avatarSize, text)))};
}

QSize VornTurnHead::minimumSizeHint() const { return sizeHint(); }

void VornTurnHead::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const Pieces at = pieces();
    const QColor tint = turnTint(style_.role, environment);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    Shape::circle().fill(painter, at.avatar, turnFaded(tint, TurnM::avatarTintAlpha));
    painter.setFont(turnAvatarFont());
    painter.setPen(tint);
    painter.drawText(at.avatar, Qt::AlignCenter | Qt::TextSingleLine, style_.initial);

    painter.setFont(turnNameFont());
    painter.setPen(inkColor(style_.role == TurnRole::system ? Ink::secondary : Ink::primary, environment));
    painter.drawText(at.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(turnNameFont()).elidedText(style_.participantLabel, Qt::ElideRight, at.name.width()));

    if (style_.time) {
        painter.setFont(turnTimeFont());
        painter.setPen(inkColor(Ink::secondary, environment));
        painter.drawText(at.time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *style_.time);
    }
    if (style_.model) {
        Shape::rounded(TurnM::chipCornerRadius).fill(painter, at.chip, turnFaded(tint, TurnM::chipTintAlpha));
        painter.setFont(turnChipFont());
        painter.setPen(tint);
        painter.drawText(at.chip, Qt::AlignCenter | Qt::TextSingleLine, *style_.model);
    }
}

VornTurn::VornTurn(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("turn"));
    layout_->setSpacing(int(TurnM::spacing));
    // Maximum makes the height hint a ceiling, so spare vertical space does not stretch the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    rebuild();
    repaintOnSchemeChange(this);
}

VornTurn::VornTurn() : VornTurn(Props{}) {}

void VornTurn::setProps(Props props)
{
    if (props == props_) return;
    // Holds when the text changed under the same participant and both the old and the new turn
    // have a body, so the body widget can be kept. Time, role or model may change in the same
    // call, which is why the head's style and the muting are set again. A change of time alone
    // leaves the content equal and goes through rebuild().
    const bool bodyOnly = props.content != props_.content && props.participant == props_.participant && body_ &&
                          !VornTurnStyle::resolve(props.participant, props.time, props.role, props.model, props.content).isEmpty &&
                          !props.content.trimmed().isEmpty();
    props_ = std::move(props);
    if (bodyOnly) {
        head_->setStyle(style());
        body_->setContent(props_.content);
        body_->setMuted(style().role == TurnRole::system);
        // The card's fill and outline depend on the role, which may have changed along with the
        // text.
        update();
        return;
    }
    rebuild();
}

VornTurnStyle VornTurn::style() const
{
    return VornTurnStyle::resolve(props_.participant, props_.time, props_.role, props_.model, props_.content);
}

// Replaces the child widgets, so pointers obtained earlier from head(), body() or placard() dangle
// once it has run. Afterwards either placard_ alone is set, or head_ is set and body_ joins it
// only when the turn has text.
void VornTurn::rebuild()
{
    // Deleting a child widget also takes it out of the layout, and deleting null does nothing, so
    // the first call works too. The pointers are reset because each branch below sets only some of
    // them.
    delete head_;
    delete body_;
    delete placard_;
    head_ = nullptr;
    body_ = nullptr;
    placard_ = nullptr;
    const VornTurnStyle resolved = style();
    if (resolved.isEmpty) {
        layout_->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornTurnStyle::headSymbol(), VornTurnStyle::title(), VornTurnStyle::emptyDetail(), this);
        placard_->setObjectName(QStringLiteral("turn.placard"));
        layout_->addWidget(placard_);
        update();
        return;
    }
    const int pad = int(TurnM::padding);
    layout_->setContentsMargins(pad, pad, pad, pad);
    head_ = new VornTurnHead(this);
    head_->setStyle(resolved);
    layout_->addWidget(head_);
    if (resolved.hasBody) {
        body_ = new MarkdownBlockView(props_.content, VornDocEnvironment::of(this), this);
        body_->setObjectName(QStringLiteral("turn.body"));
        body_->setMuted(resolved.role == TurnRole::system);
        layout_->addWidget(body_);
    }
    update();
}

void VornTurn::paintEvent(QPaintEvent*)
{
    if (placard_) return;
    const VornTurnStyle resolved = style();
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    const Shape shape = Shape::rounded(theme.radiusCard);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the outline is inset by half its width to stay inside
    // the widget: a border of 1 moves each edge in by 0.5.
    const QRectF box = QRectF(rect()).adjusted(theme.borderW / 2, theme.borderW / 2, -theme.borderW / 2, -theme.borderW / 2);
    if (resolved.role == TurnRole::human) shape.fill(painter, QRectF(rect()), turnChrome(VornChromeRole::docCard, this));
    if (resolved.role == TurnRole::ai) shape.fill(painter, QRectF(rect()), turnChrome(VornChromeRole::docInset, this));
    // Returning here also keeps the dash pattern below from dividing by zero.
    if (theme.borderW <= 0) return;
    QPen pen(turnChrome(VornChromeRole::separator, this), theme.borderW, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt counts dash lengths in pen widths, so the division keeps dashes and gaps 4 units long at
    // any border: a width of 2 yields {2, 2}.
    if (resolved.role == TurnRole::system) pen.setDashPattern({TurnM::systemDash / theme.borderW, TurnM::systemDash / theme.borderW});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, theme.radiusCard, theme.radiusCard);
}

} // namespace VornDocKit
