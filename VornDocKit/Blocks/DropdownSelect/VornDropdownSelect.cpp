/*
 * Resolves dropdown props into a style, measures and paints the head from it, and runs the menu.
 * Each change of props goes through refresh(), which stores the resolved style, glyph and head
 * size that painting, hit testing and accessibility then read. A click or key on the control leads
 * to openMenu(), which resolves the current props again and makes one action per option. A
 * triggered action carries its option's index to choose(), which queues the host's callback. Hover
 * state drives the pointing hand and is dropped when the control is disabled.
 */
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"

#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace DropM = VornDropdownSelectMetrics;
using Platform::ViewKit::Shape;

QString rawValue(VornDropdownAlign align)
{
    return align == VornDropdownAlign::trailing ? QStringLiteral("trailing") : QStringLiteral("leading");
}

// Matches the exact stored spelling, without trimming or folding case: " Trailing" gives none
// here, while VornDropdownAligns::from accepts it.
std::optional<VornDropdownAlign> vornDropdownAlign(const QString& raw)
{
    if (raw == u"leading") return VornDropdownAlign::leading;
    if (raw == u"trailing") return VornDropdownAlign::trailing;
    return std::nullopt;
}

VornDropdownAlign VornDropdownAligns::from(const std::optional<QString>& word)
{
    if (!word) return VornDropdownAlign::leading;
    // " Right " folds to "right" and anchors trailing; "left", "center" and an empty word all fall
    // through to leading.
    const QString folded = trimSpacesTabsAndNewlines(*word).toString().toLower();
    if (folded == u"right" || folded == u"end" || folded == u"trailing") return VornDropdownAlign::trailing;
    return VornDropdownAlign::leading;
}

Qt::Alignment VornDropdownAligns::frameAlignment(VornDropdownAlign align)
{
    return align == VornDropdownAlign::trailing ? Qt::AlignRight : Qt::AlignLeft;
}

std::optional<QString> VornDropdownSelectStyle::named(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimSpacesTabsAndNewlines(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

VornDropdownSelectStyle VornDropdownSelectStyle::resolve(const std::vector<VornDropdownOption>& options,
                                                         const std::optional<QString>& label,
                                                         const std::optional<QString>& icon,
                                                         const std::optional<QString>& selected,
                                                         VornDropdownAlign align, bool isWired)
{
    VornDropdownSelectStyle style;
    // Spaces and tabs only: a selection with a line break names no option.
    const QStringView key = trimSpacesAndTabs(selected ? QStringView(*selected) : QStringView());
    if (!key.isEmpty() && !options.empty()) {
        // Values are tried across the whole list before any label. With options (value a, label b)
        // and (value b, label a), a selection of "b" picks index 1, not 0. Among duplicates the
        // first match wins, because the loop stops once the index is set.
        for (size_t i = 0; i < options.size() && !style.selectedIndex; ++i)
            if (options[i].value == key) style.selectedIndex = int(i);
        // Reached with no index only when no value matched, so a label can't override a value
        // match.
        for (size_t i = 0; i < options.size() && !style.selectedIndex; ++i)
            if (options[i].label == key) style.selectedIndex = int(i);
    }
    style.label = named(label);
    style.icon = named(icon);
    style.align = align;
    // The head takes the selected option's label, then the authored label, then the placeholder. A
    // selection that matches nothing therefore falls back to the authored label.
    if (style.selectedIndex) {
        style.selectedLabel = options[size_t(*style.selectedIndex)].label;
        style.headText = *style.selectedLabel;
    } else if (style.label) {
        style.headText = *style.label;
    } else {
        style.headText = placeholderHead;
        style.headIsPlaceholder = true;
    }
    style.options.reserve(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        const VornDropdownOption& option = options[i];
        // The id is the option's position, not its value, so options with equal values stay
        // distinct and openMenu() can turn the id back into an index. Blank descriptions, icons
        // and actions become none here, so actionCount counts only actions with some text.
        Option resolved{QString::number(i), option.value,        option.label,   named(option.description),
                        named(option.icon), named(option.actionRaw), option.disabled, style.selectedIndex == int(i)};
        if (resolved.actionRaw) ++style.actionCount;
        style.options.push_back(std::move(resolved));
    }
    style.isWired = isWired;
    style.isEmpty = options.empty();
    style.accessibilityLabel = style.label.value_or(defaultAccessibilityLabel);
    return style;
}

namespace {

constexpr qreal headPaddingHorizontal = 8;
constexpr qreal headPaddingVertical = 4;
constexpr qreal headCornerRadius = 6;
constexpr qreal chevronSize = 9;
// A head shows a label, not a paragraph: longer texts are cut before they are measured.
constexpr int headTextLimit = 256;

// Shared by refresh() and paintEvent(); measuring and drawing must use the same font or the text
// won't fit the head.
QFont headFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }

} // namespace

VornDropdownSelect::VornDropdownSelect(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), hand_(new VornPointingHand(this))
{
    Platform::ViewKit::AccessibleControl::install();
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and hovering over the
    // head would go unnoticed.
    setMouseTracking(true);
    // The control takes the width it is offered and anchors its head at one edge of it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    // Needs hand_ to exist already, since refresh() ends up in setHovering().
    refresh();
}

void VornDropdownSelect::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

// Resolved from the props alone; a name given through setAccessibilityLabel() is laid over drawn_
// in refresh() and doesn't show here.
VornDropdownSelectStyle VornDropdownSelect::style() const
{
    return VornDropdownSelectStyle::resolve(props_.options, props_.label, props_.icon, props_.selected, props_.align,
                                            bool(props_.onSelect));
}

QMenu* VornDropdownSelect::menu() const { return menu_.data(); }

void VornDropdownSelect::refresh()
{
    drawn_ = style();
    // Applied after each resolve, so the caller's name survives later setProps() calls.
    if (accessibilityLabel_) drawn_.accessibilityLabel = *accessibilityLabel_;
    glyph_ = drawn_.icon ? std::optional(VornDocIconResolver::resolved(drawn_.icon)) : std::nullopt;
    const QFontMetricsF metrics(headFont());
    // Padding 16, spacing 4 and chevron 9 add 29 to the text, and a glyph adds 14 + 4 more. Text
    // 60 wide gives a head of 89, or 107 with a glyph. paintEvent() lays out the same parts, so a
    // change here needs the same change there.
    qreal width = 2 * headPaddingHorizontal + metrics.horizontalAdvance(drawn_.headText.left(headTextLimit)) +
                  DropM::headSpacing + chevronSize;
    if (glyph_) width += DropM::iconSize + DropM::headSpacing;
    const qreal height = std::max<qreal>(metrics.height(), DropM::iconSize) + 2 * headPaddingVertical;
    // Rounded up, so a fractional text width never makes the head narrower than its content.
    headSize_ = {int(std::ceil(width)), int(std::ceil(height))};
    // Checks the stored hover against the enabled state again and refreshes the hand with it.
    setHovering(hovering_);
    // The size hint is headSize_, so the layout has to be told when it may have changed.
    updateGeometry();
    update();
}

void VornDropdownSelect::setAccessibilityLabel(std::optional<QString> label)
{
    accessibilityLabel_ = std::move(label);
    refresh();
}

QSize VornDropdownSelect::sizeHint() const { return headSize_; }

int VornDropdownSelect::idealWidth() const { return headSize_.width(); }

QRect VornDropdownSelect::headRect() const
{
    // In a control 300 wide, a trailing head of 107 starts at x = 193; a leading one starts at 0.
    const int x = drawn_.align == VornDropdownAlign::trailing ? width() - headSize_.width() : 0;
    return {x, (height() - headSize_.height()) / 2, headSize_.width(), headSize_.height()};
}

void VornDropdownSelect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QRectF head = headRect();
    // The half-pixel inset puts the edges of the one-pixel outline on pixel centres, which keeps
    // it crisp under antialiasing.
    const QRectF box = head.adjusted(0.5, 0.5, -0.5, -0.5);
    const Shape well = Shape::rounded(headCornerRadius);
    well.fill(painter, box, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    well.strokeInside(painter, box,
                      VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(environment), 1);
    const QColor ink = inkColor(Ink::primary, environment);
    qreal x = head.left() + headPaddingHorizontal;
    if (glyph_) {
        drawGlyph(painter, QRectF(x, head.top() + (head.height() - DropM::iconSize) / 2, DropM::iconSize, DropM::iconSize),
                  *glyph_, ink);
        x += DropM::iconSize + DropM::headSpacing;
    }
    painter.setFont(headFont());
    painter.setPen(ink);
    // The mirror of the width sum in refresh(): a head 107 wide ends its text at 107 - 8 - 9 - 4 =
    // 86, and with a glyph the text starts at 8 + 14 + 4 = 26, leaving the 60 that was measured.
    const qreal textRight = head.right() - headPaddingHorizontal - chevronSize - DropM::headSpacing;
    const qreal textWidth = std::max<qreal>(0, textRight - x);
    const QString text = drawn_.headText.left(headTextLimit);
    const QFontMetricsF metrics(headFont());
    // Elided only when the offered width is short of the measured head.
    painter.drawText(QRectF(x, head.top(), textWidth, head.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     head.width() >= headSize_.width() ? text : metrics.elidedText(text, Qt::ElideRight, textWidth));
    Platform::ViewKit::Symbols::draw(painter,
                                     QRectF(head.right() - headPaddingHorizontal - chevronSize,
                                            head.top() + (head.height() - chevronSize) / 2, chevronSize, chevronSize),
                                     QStringLiteral("chevron.down"), inkColor(Ink::secondary, environment));
}

void VornDropdownSelect::mouseMoveEvent(QMouseEvent* event)
{
    // Tests the head rather than the widget, because the control may be much wider than its face
    // and the rest of it doesn't react.
    setHovering(headRect().contains(event->position().toPoint()));
}

void VornDropdownSelect::leaveEvent(QEvent*) { setHovering(false); }

void VornDropdownSelect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && headRect().contains(event->position().toPoint())) openMenu();
}

void VornDropdownSelect::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, which leaves them unhandled so that a parent can use them.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Down) openMenu(true);
    else QWidget::keyPressEvent(event);
}

void VornDropdownSelect::changeEvent(QEvent* event)
{
    // A disabled widget gets no mouse events, so neither a move nor a leave would clear the hover
    // later. After enabling, it returns with the next move over the head.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) setHovering(false);
    QWidget::changeEvent(event);
}

void VornDropdownSelect::setHovering(bool hovering)
{
    hovering_ = hovering && isEnabled();
    hand_->setWanted(VornPointingHand::wanted(hovering_, true));
}

QMenu* VornDropdownSelect::openMenu(bool fromKeyboard)
{
    if (!isEnabled()) return nullptr;
    // Drops a menu that is still around before making another, so menu_ refers to the newest one.
    // Deletion is deferred to the event loop.
    if (menu_) menu_->deleteLater();
    const VornDropdownSelectStyle resolved = style();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dropdown.menu"));
    // QMenu doesn't show its actions' tooltips by default, and the descriptions are given as
    // tooltips.
    menu->setToolTipsVisible(true);
    // The menu deletes itself on closing, and menu_, being a QPointer, then reads as null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const VornDropdownSelectStyle::Option& option : resolved.options) {
        QAction* row = menu->addAction(option.label);
        // Only the selected row is checkable, so the others show no check. Triggering the selected
        // row toggles its check in this menu alone; the next menu is built from the props again.
        row->setCheckable(option.isSelected);
        row->setChecked(option.isSelected);
        row->setEnabled(!option.isDisabled);
        row->setToolTip(option.description.value_or(QString()));
        const int index = option.id.toInt();
        connect(row, &QAction::triggered, this, [this, index] { choose(index); });
    }
    menu_ = menu;
    // A screen reader says the menu by the control's name as it opens.
    Platform::ViewKit::MenuOpening::prepare(*menu, Platform::ViewKit::MenuOpening::nameOf(this), fromKeyboard);
    // QRect's bottom is its last row of pixels: a head 24 high at y = 0 has its bottom at 23, and
    // the added 1 puts the menu at 24, directly below. popup() returns at once instead of waiting
    // for a choice.
    menu->popup(mapToGlobal(headRect().bottomLeft() + QPoint(0, 1)));
    return menu;
}

void VornDropdownSelect::choose(int index)
{
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one. Gating isn't tested here: disabled actions don't emit triggered, so their rows never
    // get this far.
    if (index < 0 || size_t(index) >= props_.options.size() || !props_.onSelect) return;
    // After the menu's own handling, from the event loop, with copies: the host may draw the document anew
    // (this view with it) when it hears the choice.
    QMetaObject::invokeMethod(
        this, [onSelect = props_.onSelect, option = props_.options[size_t(index)]] { onSelect(option); },
        Qt::QueuedConnection);
}

} // namespace VornDocKit
