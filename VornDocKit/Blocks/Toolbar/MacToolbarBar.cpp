/*
 * Lays toolbar items out in one row and draws the button roles itself. The bar first turns its
 * items into roles, then picks paddings and views from them, so items, roles and views share one
 * index. A button role is measured and painted by a small face object, a copy of which lives on in
 * the button's paint function; the other roles become text, controls or spacers. A click or key
 * press ends in one queued call of the bar's activate callback. Chrome colours are resolved
 * against the widget while painting, so a scheme change needs only a repaint.
 */
#include "VornDocKit/Blocks/Toolbar/MacToolbarBar.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarText.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

using Role = MacToolbarItemRole;
using Platform::ViewKit::Shape;
using VorndocRender::NativeToolbarItem;
namespace MacM = MacToolbarMetrics;
using Palette = VornTheme::MacChrome;

namespace {

// Labels of buttons and chips are a word or two: longer ones are cut before they are measured.
constexpr int faceTextLimit = 256;

// A value that is present wins even when it is empty: value "" with label "Save" gives "", not
// "Save".
QString itemText(const NativeToolbarItem& item) { return item.value.value_or(item.label.value_or(QString())); }
QString itemLabel(const NativeToolbarItem& item) { return item.label.value_or(QString()); }

std::function<QColor(const QWidget*)> paletteColor(VornChromeColorStyle style)
{
    // Keeps the style rather than a colour, so each call resolves it for the widget it is given.
    return [style](const QWidget* widget) { return style.resolve(widget); };
}

qreal textWidth(const QFont& font, const QString& text)
{
    // Painting cuts labels at the same limit, so the measured width belongs to the text that is
    // drawn.
    return QFontMetricsF(font).horizontalAdvance(text.left(faceTextLimit));
}

// The drawing of one button role, which its MacChromeButton paints as its label.
class MacButtonFace final {
public:
    // Members are initialised in the order they are declared, so the glyph and chevron read the
    // stored item, not the moved-from parameter.
    MacButtonFace(Role role, NativeToolbarItem item, bool topBar)
        : role_(role), item_(std::move(item)), topBar_(topBar),
          glyph_(VornDocIconResolver::resolved(item_.icon.value_or(QString()))),
          chevron_(MacToolbarItemRoles::chipChevronSymbol(item_))
    {
        // Has to come last, because measuring reads the role, the item, the bar kind and the
        // chevron.
        size_ = measured();
    }

    static QFont semibold13() { return VornDocFonts::systemFont(13, QFont::DemiBold); }
    static QFont medium16() { return VornDocFonts::systemFont(16, QFont::Medium); }

    // Shared by measuring and painting, so room for the disc is reserved exactly when the disc is
    // drawn.
    bool showsMonogram() const { return role_ == Role::chip && topBar_ && !itemLabel(item_).isEmpty(); }
    qreal chipLeading() const { return topBar_ ? 6 : 12; }

    QSize sizeHint() const { return size_; }

    MacChromeButton::PaintedLabel painted() const
    {
        // The face is captured by value: the bar builds it as a temporary, which is gone long
        // before the first paint.
        return {size_, [face = *this](QPainter& painter, const QRectF& box, const QWidget* button) { face.paint(painter, box, button); }};
    }

private:
    // Uses the same insets and gaps as paint(), so a number changed in one must change in the
    // other. Fractions round up to keep the label from losing its edge.
    QSize measured() const
    {
        const QString label = itemLabel(item_);
        const qreal lineHeight = QFontMetricsF(semibold13()).height();
        switch (role_) {
        case Role::chip: {
            // In the top bar, a 40-point label with a chevron takes 6 + 40 + 12 = 58, plus 32 for
            // the disc and its gap, plus 18.4 for the chevron: 108.4, rounded up to 109.
            qreal width = chipLeading() + textWidth(semibold13(), label) + 12;
            qreal height = lineHeight;
            if (showsMonogram()) {
                width += MacM::monogramSide + 8;
                height = std::max(height, MacM::monogramSide);
            }
            if (chevron_) width += 8 + 10.4;
            return {int(std::ceil(width)), int(std::ceil(height + 10))};
        }
        case Role::successButton:
            return {int(std::ceil(textWidth(semibold13(), label) + 24)), int(std::ceil(lineHeight + 10))};
        case Role::circledButton: return {int(MacM::circledSide), int(MacM::circledSide)};
        case Role::circleMutedButton: return {int(MacM::circleMutedSide), int(MacM::circleMutedSide)};
        case Role::pill:
            // Leading inset, glyph, gap, label and trailing inset: a 40-point label gives 10 + 16
            // + 7 + 40 + 14 = 87.
            return {int(std::ceil(10 + 16 + 7 + textWidth(semibold13(), label) + 14)),
                    int(std::ceil(std::max<qreal>(16, lineHeight) + 12))};
        case Role::iconButton: return {int(MacM::iconButtonSide), int(MacM::iconButtonSide)};
        case Role::textButton:
            // Never lower than an icon button, so the two line up: a 16-point line gives 28, which
            // is raised to 34.
            return {int(std::ceil(textWidth(semibold13(), label) + 20)),
                    int(std::ceil(std::max<qreal>(lineHeight + 12, MacM::iconButtonSide)))};
        // Not reached through the bar, which makes faces for button roles only. A new button role
        // without a case here would get no area.
        default: return {0, 0};
        }
    }

public:
    // Several offsets count from 0 rather than from the box's left edge, so the box must start at
    // the origin, as the button's own rectangle does.
    void paint(QPainter& painter, const QRectF& box, const QWidget* button) const
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const QString label = itemLabel(item_).left(faceTextLimit);
        switch (role_) {
        case Role::chip: {
            Shape::capsule().fill(painter, box, Palette::accent.resolve(button));
            qreal x = chipLeading();
            if (showsMonogram()) {
                const QRectF disc(x, (box.height() - MacM::monogramSide) / 2, MacM::monogramSide, MacM::monogramSide);
                Shape::circle().fill(painter, disc, QColor(255, 255, 255, 64));
                painter.setPen(Qt::white);
                painter.setFont(VornDocFonts::systemFont(12, QFont::Bold));
                painter.drawText(disc, Qt::AlignCenter, label.left(1).toUpper());
                // Steps past the disc and the same 8-point gap that measured() added.
                x += MacM::monogramSide + 8;
            }
            painter.setPen(Qt::white);
            painter.setFont(semibold13());
            const qreal labelWidth = textWidth(semibold13(), label);
            // The rectangle is one point wider than the measured label, leaving slack for
            // rounding.
            painter.drawText(QRectF(x, 0, labelWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
            if (chevron_) {
                x += labelWidth + 8;
                QColor ink(Qt::white);
                ink.setAlphaF(0.8f);
                Platform::ViewKit::Symbols::draw(painter, QRectF(x, (box.height() - 10.4) / 2, 10.4, 10.4), *chevron_, ink);
            }
            break;
        }
        case Role::successButton:
            Shape::capsule().fill(painter, box, MacToolbarBar::successGreen());
            painter.setPen(Qt::white);
            painter.setFont(semibold13());
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
            break;
        case Role::circledButton:
            Shape::circle().fill(painter, box, Palette::accentSoft.resolve(button));
            drawGlyph(painter, centred(box, 16), glyph_, Palette::accent.resolve(button));
            break;
        case Role::circleMutedButton: {
            Shape::circle().fill(painter, box, Palette::surfaceAlt.resolve(button));
            Shape::circle().strokeInside(painter, box, Palette::border.resolve(button), 1);
            const QColor ink = Palette::text.resolve(button);
            // The choice rests on the icon's name, not on whether a glyph was found. With no name
            // or an empty one, the label is drawn in the circle instead.
            if (item_.icon && !item_.icon->isEmpty()) {
                drawGlyph(painter, centred(box, 16), glyph_, ink);
            } else {
                painter.setPen(ink);
                painter.setFont(medium16());
                painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
            }
            break;
        }
        case Role::pill: {
            Shape::capsule().fill(painter, box, Palette::accentSoft.resolve(button));
            const QColor ink = Palette::accent.resolve(button);
            drawGlyph(painter, QRectF(10, (box.height() - 16) / 2, 16, 16), glyph_, ink);
            painter.setPen(ink);
            painter.setFont(semibold13());
            // The 33 is the 10 + 16 + 7 before the label and the 14 is the trailing inset. An
            // 87-point box leaves 40 for the label, plus one point of slack.
            painter.drawText(QRectF(10 + 16 + 7, 0, box.width() - 33 - 14 + 1, box.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
            break;
        }
        case Role::iconButton:
            // Only the glyph grows in the top bar; the button keeps the same side in both looks.
            drawGlyph(painter, centred(box, topBar_ ? 18 : 16), glyph_, Palette::muted.resolve(button));
            break;
        case Role::textButton:
            painter.setPen(Palette::muted.resolve(button));
            painter.setFont(semibold13());
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
            break;
        default: break;
        }
    }

private:
    static QRectF centred(const QRectF& box, qreal side)
    {
        return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
    }

    Role role_;
    NativeToolbarItem item_;
    bool topBar_;
    ResolvedGlyph glyph_;
    std::optional<QString> chevron_;
    QSize size_;
};

class MacSeparator final : public QWidget {
public:
    explicit MacSeparator(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The padding is part of the widget: 1 + 2 × 4 makes it 9 points wide, with the line drawn
        // from 4 to 5.
        setFixedSize(int(MacM::separatorWidth + 2 * MacM::separatorPadding), int(MacM::separatorHeight));
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(MacM::separatorPadding, 0, MacM::separatorWidth, MacM::separatorHeight),
                         Palette::border.resolve(this));
    }
};

// Must agree with the cases in MacButtonFace. A role listed only here gets an empty face, and one
// listed only there is never given a button.
bool isButtonRole(Role role)
{
    switch (role) {
    case Role::chip:
    case Role::successButton:
    case Role::circledButton:
    case Role::circleMutedButton:
    case Role::pill:
    case Role::iconButton:
    case Role::textButton: return true;
    default: return false;
    }
}

} // namespace

// The label must not be null, since it is used at once. The button becomes its parent and so its
// owner.
MacChromeButton::MacChromeButton(NativeToolbarItem item, VornToolbarActivate activate, bool hoverFill, QWidget* label,
                                 QWidget* parent)
    : QWidget(parent), item_(std::move(item)), activate_(std::move(activate)), hoverFill_(hoverFill), label_(label)
{
    Platform::ViewKit::AccessibleControl::install();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_->setParent(this);
    // Lets clicks pass through the label to the button, whose release handler does the pressing.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setUp();
}

MacChromeButton::MacChromeButton(NativeToolbarItem item, VornToolbarActivate activate, bool hoverFill, PaintedLabel label,
                                 QWidget* parent)
    : QWidget(parent), item_(std::move(item)), activate_(std::move(activate)), hoverFill_(hoverFill), painted_(std::move(label))
{
    Platform::ViewKit::AccessibleControl::install();
    // There is no child widget in this form: label_ stays null, and the size comes from the
    // painted label.
    setFixedSize(painted_.size);
    setUp();
}

void MacChromeButton::setUp()
{
    setEnabled(!item_.disabled);
    // Enabled buttons are reached with Tab and do not take focus on a click; disabled ones are
    // left out of the Tab order.
    setFocusPolicy(item_.disabled ? Qt::NoFocus : Qt::TabFocus);
    setToolTip(itemLabel(item_));
    setMouseTracking(true);
    hand_ = new VornPointingHand(this);
    repaintOnSchemeChange(this);
}

QSize MacChromeButton::sizeHint() const { return label_ ? label_->sizeHint() : painted_.size; }

QString MacChromeButton::accessibleLabel() const
{
    // A button with only an icon is announced by the icon's name; with neither, the result is
    // empty.
    if (item_.label && !item_.label->isEmpty()) return *item_.label;
    return item_.icon.value_or(QString());
}

void MacChromeButton::paintEvent(QPaintEvent*)
{
    const bool filled = hoverFill_ && hovering_;
    // With a child label and no hover fill there is nothing to draw here. A painted label has to
    // be drawn whether or not the pointer is over the button.
    if (!filled && !painted_.paint) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first so that it lies under the label.
    if (filled) Shape::rounded(hoverCornerRadius).fill(painter, rect(), Palette::surfaceAlt.resolve(this));
    if (painted_.paint) painted_.paint(painter, rect(), this);
}

void MacChromeButton::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    // Reads the flag set just above, and takes the enabled state into account as well.
    hand_->setWanted(VornPointingHand::wanted(hovering_, isEnabled()));
    update();
}

void MacChromeButton::leaveEvent(QEvent*)
{
    hovering_ = false;
    hand_->setWanted(false);
    update();
}

void MacChromeButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the button cancels the press, because the widget that took the press also
    // receives the release.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
}

void MacChromeButton::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) press();
    else QWidget::keyPressEvent(event);
}

// The queued call is tied to this button, so it is dropped if the button is destroyed before the
// event loop reaches it.
void MacChromeButton::press()
{
    if (!isEnabled() || !activate_) return;
    // An item without an action still activates, passing an empty optional rather than skipping
    // the call.
    const std::optional<QString> action = item_.action ? std::optional(item_.action->raw) : std::nullopt;
    // From the event loop, with copies: the action may replace the document this button sits in.
    QMetaObject::invokeMethod(this, [activate = activate_, action] { activate(action); }, Qt::QueuedConnection);
}

std::optional<MacToolbarBar::Head> MacToolbarBar::head(const std::optional<QString>& title,
                                                       const std::optional<QString>& titleSource)
{
    if (title && !title->isEmpty()) return Head{*title, false};
    // The flag later selects the smaller, muted head. An empty title with the source "notes" gives
    // {"notes", true}.
    if (titleSource && !titleSource->isEmpty()) return Head{*titleSource, true};
    return std::nullopt;
}

qreal MacToolbarBar::bottomPadding(const std::vector<MacToolbarItemRole>& roles)
{
    // The order decides mixed rows: a title anywhere wins with 16, even beside a detail title. The
    // docMeta case holds only when it is the sole item, so docMeta with a badge gets 0.
    if (std::find(roles.begin(), roles.end(), Role::title) != roles.end()) return 16;
    if (std::find(roles.begin(), roles.end(), Role::detailTitle) != roles.end()) return 6;
    if (roles == std::vector{Role::docMeta}) return 22;
    return 0;
}

qreal MacToolbarBar::topPadding(const std::vector<MacToolbarItemRole>& roles)
{
    // Also for a sole item only: a lone sectionHead gets 6 above and 0 below, a lone docMeta 6
    // above and 22 below.
    return roles == std::vector{Role::sectionHead} || roles == std::vector{Role::docMeta} ? 6 : 0;
}

MacToolbarBar::MacToolbarBar(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    // Must precede the paddings and makeItem(), which read the roles. They are indexed by item
    // position without a check, so there has to be one role per item.
    roles_ = MacToolbarItemRoles::roles(props_.items, props_.readingStyle);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    const int side = props_.topBar ? int(MacM::topBarPaddingHorizontal) : 0;
    outer->setContentsMargins(side, int(topPadding(roles_)), side, int(bottomPadding(roles_)));
    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("toolbar.row"));
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(MacM::rowSpacing));
    // Only the top bar fixes the row's height; the content bar's row is as tall as its contents
    // ask.
    if (props_.topBar) row_->setFixedHeight(int(MacM::topBarHeight));
    // The head sits in the row but not in items_, so item positions start at 0 with or without it.
    if (const auto bar = head(props_.title, props_.titleSource)) {
        const QFont font = bar->isSource ? VornDocFonts::systemFont(MacM::sourceHeadSize, QFont::Bold)
                                         : VornDocFonts::display(MacM::titleSize);
        head_ = new ToolbarText({bar->text, font, paletteColor(bar->isSource ? Palette::muted : Palette::text), 1, true}, row_);
        head_->setObjectName(QStringLiteral("toolbar.head"));
        row->addWidget(head_, 0, Qt::AlignVCenter);
    }
    bool flexible = false;
    for (size_t index = 0; index < props_.items.size(); ++index) {
        QWidget* view = makeItem(int(index));
        items_.push_back(view);
        // Spacers share the free width equally, since each has a stretch of 1. One is enough to
        // make the trailing stretch unnecessary, which would otherwise take part of that width.
        if (roles_[index] == Role::spacer) {
            row->addWidget(view, 1);
            flexible = true;
        } else {
            row->addWidget(view, 0, Qt::AlignVCenter);
        }
    }
    // The row fills the width with its content at the leading edge.
    if (!flexible) row->addStretch(1);
    outer->addWidget(row_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QWidget* MacToolbarBar::itemView(int index) const
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Positions out of range give null.
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

QWidget* MacToolbarBar::makeItem(int index)
{
    const NativeToolbarItem& item = props_.items[size_t(index)];
    const Role role = roles_[size_t(index)];
    QWidget* view = nullptr;
    if (isButtonRole(role)) {
        // These two roles paint no background of their own, so hovering supplies one; the other
        // button roles already draw a capsule or circle.
        const bool hoverFill = role == Role::iconButton || role == Role::textButton;
        view = new MacChromeButton(item, props_.activate, hoverFill, MacButtonFace(role, item, props_.topBar).painted(), row_);
    } else {
        // These roles prefer the item's value over its label, while button faces draw the label
        // only.
        const QString text = itemText(item);
        switch (role) {
        case Role::title:
            // A text that splits in two becomes a plain widget with two stacked lines; otherwise
            // the title is one line in the display font.
            if (const auto lines = MacToolbarItemRoles::twoLineText(text)) {
                view = new QWidget(row_);
                auto* column = new QVBoxLayout(view);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(1);
                // Created without a parent: adding the text to the column's layout gives it to the
                // view.
                column->addWidget(new ToolbarText({lines->name, VornDocFonts::systemFont(13.5, QFont::Bold),
                                                   paletteColor(Palette::text), 1, true}));
                column->addWidget(new ToolbarText({lines->subtitle, VornDocFonts::systemFont(11.5, QFont::Medium),
                                                   paletteColor(Palette::muted), 1, false}));
            } else {
                view = new ToolbarText({text, VornDocFonts::display(MacM::titleSize), paletteColor(Palette::text), 1, true}, row_);
            }
            break;
        case Role::sectionHead:
            view = new ToolbarText({text, VornDocFonts::systemFont(13.5, QFont::Bold), paletteColor(Palette::muted), 1, true}, row_);
            break;
        case Role::crumb:
            view = new ToolbarText({text, VornDocFonts::systemFont(13, QFont::DemiBold), paletteColor(Palette::accent), 1, false}, row_);
            break;
        case Role::meta:
            view = new ToolbarText({text, VornDocFonts::systemFont(12.5), paletteColor(Palette::faint), 1, false}, row_);
            break;
        case Role::detailTitle:
            view = new ToolbarText({MacToolbarItemRoles::detailTitle(text), VornDocFonts::display(MacM::titleSize),
                                    paletteColor(Palette::text), 0, true},
                                   row_);
            break;
        case Role::docMeta:
            view = new ToolbarText({text, VornDocFonts::systemFont(12.5), paletteColor(Palette::muted), 2, false}, row_);
            break;
        case Role::spacer:
            view = new QWidget(row_);
            view->setMinimumWidth(0);
            view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
            break;
        case Role::separator: view = new MacSeparator(row_); break;
        case Role::badge: view = new BadgeBlockView(text, item.color, row_); break;
        case Role::dropdown: view = new VornDropdownSelectView(VornDocControlSpec::fromToolbarItem(item), row_); break;
        case Role::segmented: view = new VornSegmentedControlView(VornDocControlSpec::fromToolbarItem(item), row_); break;
        // A role with no case still gets an empty widget, so the view is never null and later
        // items keep their positions.
        default: view = new QWidget(row_); break;
        }
    }
    view->setObjectName(QStringLiteral("toolbar.item.%1").arg(index));
    return view;
}

QString MacToolbarBar::accessibleLabel() const
{
    return props_.topBar ? QStringLiteral("Top bar") : QStringLiteral("Toolbar");
}

void MacToolbarBar::paintEvent(QPaintEvent*)
{
    if (!props_.topBar) return;
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface.resolve(this));
    // Drawn after the surface so it stays visible, along the bottom of the whole bar, padding
    // included. With a title role the bar is 52 + 16 = 68 high, which puts the line at 67.
    painter.fillRect(QRectF(0, height() - MacM::hairline, width(), MacM::hairline), Palette::border.resolve(this));
}

} // namespace VornDocKit
