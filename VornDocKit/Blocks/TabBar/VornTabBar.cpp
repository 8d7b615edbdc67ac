/*
 * Draws a row of tab chips from a list of items and an optional active id. Props go through
 * VornTabBarStyle::resolve, which decides what is lit and which glyph token each chip has, and
 * rebuild() then replaces the whole scroll strip with one chip widget per item. A chip measures
 * itself once, in its constructor, and paints from those measurements, so a changed item needs a
 * new chip. A press travels through the event loop to onSelect, and nothing here moves the lit
 * chip in response.
 */
#include "VornDocKit/Blocks/TabBar/VornTabBar.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace VornDocKit {

namespace TabM = VornTabBarMetrics;
using Platform::ViewKit::Shape;

VornTabBarStyle VornTabBarStyle::resolve(const std::vector<VornTabBarItem>& items, const std::optional<QString>& active)
{
    VornTabBarStyle style;
    if (items.empty()) return style;
    // Spaces and tabs only: an active id with a line break names no tab.
    const QStringView wanted = trimSpacesAndTabs(active ? QStringView(*active) : QStringView());
    // The first match sets activeID, but the chips below are compared by id, so duplicates light
    // together: ids a, b, a with active "a " light the first and third chips.
    for (const VornTabBarItem& item : items) {
        if (item.id == wanted) {
            style.activeID = item.id;
            break;
        }
    }
    // One chip per item, in the same order; rebuild() relies on this when it uses a chip's index
    // to find its item in props_.
    style.chips.reserve(items.size());
    for (const VornTabBarItem& item : items)
        style.chips.push_back({item.id, item.label, iconToken(item.icon, item.role), style.activeID && item.id == *style.activeID,
                               item.unread});
    style.isEmpty = false;
    return style;
}

QString VornTabBarStyle::initialSelection(const std::vector<VornTabBarItem>& items, const std::optional<QString>& active)
{
    if (const auto lit = resolve(items, active).activeID) return *lit;
    return items.empty() ? QString() : items.front().id;
}

std::optional<QString> VornTabBarStyle::iconToken(const std::optional<QString>& icon, const std::optional<QString>& role)
{
    return VornDocLayoutPlan::tabBarIconToken(icon, role);
}

namespace {

// Semi-bold text is usually wider, so measuring and painting must ask for the same lit state.
QFont tabBarChipFont(bool lit) { return textStyleFont(TextStyle::subheadline, lit ? QFont::DemiBold : QFont::Medium); }

// Long labels are cut before they are measured: a chip shows a word or two.
constexpr int tabBarChipTextLimit = 256;

// The unread dot over a chip's top trailing corner; its own widget so that it can be read out.
class TabBarUnreadDot final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit TabBarUnreadDot(QWidget* chip) : QWidget(chip)
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("tabBar.unread"));
        setFixedSize(int(TabM::unreadDotSize), int(TabM::unreadDotSize));
        // Presses on the dot reach the chip beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return QStringLiteral("Unread"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::circle().fill(painter, rect(), VornDocEnvironment::of(this).vornTheme.accent);
    }
};

// One chip: glyph and label on the theme's chip shape, the dot's room above and after it. Interactive
// only with a callback: then a button with the pointing hand; else a bare picture.
class TabBarChip final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    TabBarChip(VornTabBarStyle::Chip chip, std::function<void()> press, QWidget* parent)
        : QWidget(parent), chip_(std::move(chip)), press_(std::move(press))
    {
        Platform::ViewKit::AccessibleControl::install();
        // Sizing and painting both test glyph_ rather than the token, so room is kept exactly when
        // a glyph is drawn.
        if (chip_.icon) glyph_ = VornDocIconResolver::resolved(chip_.icon);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (press_) new VornDocPressable(this, press_);
        const QFontMetricsF metrics(tabBarChipFont(chip_.isActive));
        qreal width = metrics.horizontalAdvance(chip_.label.left(tabBarChipTextLimit));
        if (glyph_) width += TabM::iconSize + TabM::iconSpacing;
        const qreal content = std::max<qreal>(metrics.height(), glyph_ ? TabM::iconSize : 0);
        // With a label 40 wide, a font 16 high and a glyph, the body is 40 + 13 + 5 + 24 = 82 by
        // 16 + 12 = 28, and the frame 85 by 31. Rounding up keeps a fractional text width from
        // losing its last pixel.
        body_ = QSize(int(std::ceil(width + 2 * TabM::chipPaddingHorizontal)), int(std::ceil(content + 2 * TabM::chipPaddingVertical)));
        const int room = int(TabM::unreadDotOffset);
        setFixedSize(body_.width() + room, body_.height() + room);
        if (chip_.unread) {
            // For a body 60 wide the frame is 63 wide and the dot starts at 60 + 3 - 8 = 55, so it
            // ends flush with the frame's top trailing corner.
            auto* dot = new TabBarUnreadDot(this);
            // The dot's centre sits on the body's top trailing corner, shifted 3 right and 3 up.
            dot->move(int(body_.width() + TabM::unreadDotOffset - TabM::unreadDotSize), 0);
        }
        repaintOnSchemeChange(this);
    }

    // The chip's body inside its frame: the frame adds the dot's room at the top and the trailing side.
    QRect bodyRect() const { return {0, int(TabM::unreadDotOffset), body_.width(), body_.height()}; }

    QAccessible::Role accessibleRole() const override { return press_ ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return chip_.label; }
    // A picture chip does not report itself selected, even when it is drawn lit.
    bool accessibleSelected() const override { return press_ && chip_.isActive; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Colours are looked up at each paint, so a repaint after a scheme change is enough to
        // pick up new ones.
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const VornTheme& theme = environment.vornTheme;
        const QRectF body = bodyRect();
        QColor fill = theme.accent;
        // The opacity scales the accent's own alpha: an accent at 0.5 fills at 0.09, while the
        // glyph and label keep the unscaled accent.
        if (chip_.isActive) fill.setAlphaF(float(fill.alphaF() * TabM::activeFillOpacity));
        else fill = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment);
        theme.chipShape().fill(painter, body, fill);
        const QColor ink = chip_.isActive ? theme.accent : inkColor(Ink::primary, environment);
        qreal x = body.left() + TabM::chipPaddingHorizontal;
        if (glyph_) {
            drawGlyph(painter, QRectF(x, body.center().y() - TabM::iconSize / 2, TabM::iconSize, TabM::iconSize), *glyph_, ink);
            x += TabM::iconSize + TabM::iconSpacing;
        }
        painter.setPen(ink);
        painter.setFont(tabBarChipFont(chip_.isActive));
        painter.drawText(QRectF(x, body.top(), body.right() - x, body.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         chip_.label.left(tabBarChipTextLimit));
    }
private:
    VornTabBarStyle::Chip chip_;
    std::function<void()> press_;
    std::optional<ResolvedGlyph> glyph_;
    QSize body_;
};

} // namespace

VornTabBar::VornTabBar(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

void VornTabBar::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

QWidget* VornTabBar::chip(int index) const
{
    // Negative positions also give null; they are ruled out before the cast to size_t, which would
    // turn -1 into a huge index.
    return index >= 0 && size_t(index) < chips_.size() ? chips_[size_t(index)] : nullptr;
}

void VornTabBar::rebuild()
{
    // The old strip goes later: one of its chips may be what led here.
    if (strip_) {
        // Hidden at once, since deleteLater keeps the old strip alive until the event loop gets to
        // it.
        strip_->hide();
        strip_->deleteLater();
        strip_ = nullptr;
    }
    // These pointers lead into the old strip, so they are dropped before it is destroyed.
    chips_.clear();
    const VornTabBarStyle resolved = style();
    if (!resolved.isEmpty) {
        strip_ = new VornDocScrollStrip(this);
        strip_->setObjectName(QStringLiteral("tabBar.strip"));
        strip_->setAccessibleName(QStringLiteral("Tab bar"));
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, int(TabM::stripPaddingVertical), 0, int(TabM::stripPaddingVertical));
        layout->setSpacing(int(TabM::spacing));
        for (size_t index = 0; index < resolved.chips.size(); ++index) {
            std::function<void()> press;
            if (props_.onSelect)
                // From the event loop, with a copy of the item: the host may draw the strip anew on hearing it.
                press = [bar = QPointer<VornTabBar>(this), item = props_.items[index]] {
                    // onSelect is looked up when the queued call runs: a callback replaced in the
                    // meantime means the new one gets the item, and one that was cleared means the
                    // press is dropped.
                    QMetaObject::invokeMethod(
                        bar, [bar, item] { if (bar && bar->props_.onSelect) bar->props_.onSelect(item); }, Qt::QueuedConnection);
                };
            auto* chip = new TabBarChip(resolved.chips[index], std::move(press), row);
            chip->setObjectName(QStringLiteral("tabBar.chip.%1").arg(index));
            layout->addWidget(chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
        // The stretch takes the spare width, so a few chips stay packed at the leading edge.
        layout->addStretch(1);
        strip_->setRow(row);
        strip_->show();
    }
    // With no tabs the bar is 0 high and takes no vertical room. The height is set first so that
    // rect() below already includes it.
    setFixedHeight(strip_ ? strip_->sizeHint().height() : 0);
    if (strip_) strip_->setGeometry(rect());
    updateGeometry();
}

void VornTabBar::resizeEvent(QResizeEvent*)
{
    // The strip sits in no layout, so its size has to follow the bar by hand.
    if (strip_) strip_->setGeometry(rect());
}

QSize VornTabBar::sizeHint() const { return strip_ ? strip_->sizeHint() : QSize(0, 0); }

QSize VornTabBar::minimumSizeHint() const { return strip_ ? strip_->minimumSizeHint() : QSize(0, 0); }

} // namespace VornDocKit
