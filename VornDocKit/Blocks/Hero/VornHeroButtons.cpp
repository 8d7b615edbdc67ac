/*
 * Measures and draws the filled and outlined buttons, and ties painted items to the actions they
 * perform. addButtons appends one item per button and keeps pointers to the button and its action
 * in two lists indexed like `items`; painting then looks the button up through buttonAt, and a
 * press goes through perform. The buttons themselves are not copied, so the vector given to
 * addButtons must stay in place and unchanged in size while the layout is in use.
 */
#include "VornDocKit/Blocks/Hero/VornHeroButtons.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Hero/VornHeroStyle.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornHeroButtonLook VornHeroButtonLook::hero()
{
    return {textStyleFont(TextStyle::body, QFont::DemiBold), VornHeroMetrics::buttonPaddingHorizontal, VornHeroMetrics::buttonPaddingVertical};
}

qreal VornHeroButtonLook::outlineWidth(const VornTheme& theme) { return std::max<qreal>(theme.borderW, VornHeroMetrics::buttonStrokeWidth); }

QSize VornHeroButtonLook::size(const QString& label) const
{
    const QFontMetricsF metrics(font);
    // Rounded up so that a fractional text size still fits: with the hero's padding of 18 and 10,
    // words 70.3 wide and 17.2 high give 107 by 38.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(label) + 2 * paddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * paddingVertical))};
}

void VornHeroButtonLook::paint(QPainter& painter, const QRectF& box, const VornHeroButton& button, const VornTheme& theme) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape shape = theme.buttonShape();
    if (button.isPrimary) {
        shape.fill(painter, box, theme.accent);
        painter.setPen(theme.onAccent);
    } else {
        const qreal line = outlineWidth(theme);
        painter.setPen(QPen(theme.accent, line));
        painter.setBrush(Qt::NoBrush);
        // A stroke straddles its path, so the path moves in by half the line: a 1.5 outline is
        // inset by 0.75 and its outer edge meets the box, where a filled button's edge lies.
        painter.drawPath(shape.path(box.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
        painter.setPen(theme.accent);
    }
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, button.label);
    painter.restore();
}

void VornActionLayout::setAction(qsizetype index, const std::function<void()>* action)
{
    const auto at = static_cast<size_t>(index);
    // Indexes passed over hold null, which perform reports as no action. The item itself must
    // already be in `items`.
    if (actions_.size() <= at) actions_.resize(at + 1);
    actions_[at] = action;
    items[at].pressable = action != nullptr;
}

bool VornActionLayout::perform(qsizetype index) const
{
    const auto at = static_cast<size_t>(index);
    if (at >= actions_.size() || !actions_[at]) return false;
    const std::function<void()> action = *actions_[at];
    // An empty function is passed over, yet the press still counts as performed.
    if (action) action();
    return true;
}

void VornActionLayout::addButtons(const std::vector<VornHeroButton>& buttons, const std::vector<QRectF>& boxes, int part)
{
    for (std::size_t i = 0; i < boxes.size() && i < buttons.size(); ++i) {
        const auto index = static_cast<qsizetype>(items.size());
        VornDocPaintedItem& item = items.emplace_back();
        item.part = part;
        item.rect = boxes[i];
        item.role = QAccessible::Button;
        item.name = buttons[i].label;
        setAction(index, &buttons[i].action);
        // Items added since the last button get null here, which is how buttonAt tells them from
        // buttons.
        buttons_.resize(items.size());
        buttons_.back() = &buttons[i];
    }
}

const VornHeroButton* VornActionLayout::buttonAt(qsizetype index) const
{
    return static_cast<size_t>(index) < buttons_.size() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void VornActionLayout::paintTextOrButton(QPainter& painter, qsizetype index, bool secondaryInk, const VornHeroButtonLook& look,
                                         const VornDocEnvironment& environment) const
{
    const VornDocPaintedItem& item = items[static_cast<size_t>(index)];
    if (const VornHeroButton* button = buttonAt(index)) {
        look.paint(painter, item.rect, *button, environment.vornTheme);
    } else if (item.text) {
        painter.setPen(VornDocProseText::inkColor(secondaryInk ? VornDocProseText::Ink::secondary : VornDocProseText::Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
    }
}

} // namespace VornDocKit
