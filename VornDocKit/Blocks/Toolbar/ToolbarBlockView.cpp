/*
 * Builds the row of widgets for a toolbar block, as a scrolling strip made here or as a
 * MacToolbarBar, and routes what its buttons do. The bar is derived from the inputs, the look and
 * the reading style; when one of them changes, rebuild() replaces the whole bar and refills items_
 * in input order. On the strip, a click or key press is queued to the event loop and ends in
 * activate(), which reads the environment at that moment. The registry callbacks create the view
 * and hand it later payloads, while environment changes arrive through event().
 */
#include "VornDocKit/Blocks/Toolbar/ToolbarBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/LinkService.h"
#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"
#include "VornDocKit/Blocks/Toolbar/MacToolbarBar.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;
using VorndocRender::NativeToolbarItem;
namespace block = VorndocRender::block;
namespace BarM = VornToolbarMetrics;
using Platform::ViewKit::Shape;

namespace {

// Longest label, in characters, that a plain button measures and draws. Both places must cut
// alike, or the text would not fit the size worked out for it; the accessible label stays uncut.
constexpr int labelLimit = 256;

std::optional<QString> actionText(const NativeToolbarItem& item)
{
    return item.action ? std::optional(item.action->raw) : std::nullopt;
}

// Shared by measured() and paintEvent(), so the width is computed with the font that is drawn.
QFont plainButtonFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }

// A button without platform chrome: an optional glyph and an optional label on the accent (primary) or
// on nothing, in the theme's button shape.
class ToolbarPlainButton final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // The toolbar is kept apart from the parent because activate() needs the toolbar view, while
    // the parent is only the row that holds the button.
    ToolbarPlainButton(NativeToolbarItem item, const QWidget* toolbar, QWidget* parent)
        : QWidget(parent), item_(std::move(item)), toolbar_(toolbar), hand_(new VornPointingHand(this))
    {
        Platform::ViewKit::AccessibleControl::install();
        if (item_.icon) glyph_ = VornDocIconResolver::resolved(*item_.icon);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
        setMouseTracking(true);
        repaintOnSchemeChange(this);
        // Must follow the glyph lookup, since measured() reads glyph_. The item never changes
        // afterwards, so the size is computed once; a new payload brings a new button.
        size_ = measured();
    }
    bool isPrimary() const { return item_.style == u"primary"; }
    QSize sizeHint() const override { return size_; }

    // Adds up padding, icon, gap and label for the width and takes the taller of icon and text for
    // the height. The gap of 4 counts only when both are there, matching the step paintEvent()
    // makes after the glyph.
    QSize measured() const
    {
        const QFontMetricsF metrics(plainButtonFont());
        qreal width = 2 * BarM::labelledPaddingHorizontal;
        qreal height = 0;
        if (glyph_) {
            width += BarM::labelledIconSize;
            height = BarM::labelledIconSize;
        }
        if (item_.label) {
            if (glyph_) width += 4;
            width += metrics.horizontalAdvance(item_.label->left(labelLimit));
            height = std::max(height, metrics.height());
        }
        // With neither icon nor label the button still gets the height of a text line, and its
        // width is the padding alone.
        if (!glyph_ && !item_.label) height = metrics.height();
        return {int(std::ceil(width)), int(std::ceil(height + 2 * BarM::labelledPaddingVertical))};
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    // An icon-only button is announced by its icon word, so it has a name as long as the item has
    // either.
    QString accessibleLabel() const override { return item_.label.value_or(item_.icon.value_or(QString())); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const VornTheme& theme = environment.vornTheme;
        // A disabled button's own look: the platform greys out a button that takes no input.
        if (!isEnabled()) painter.setOpacity(0.45);
        // Only a primary button has a ground. The others draw accent ink straight onto the strip,
        // which is why the ink is chosen by the same test.
        if (isPrimary()) theme.buttonShape().fill(painter, rect(), theme.accent);
        const QColor ink = isPrimary() ? theme.onAccent : theme.accent;
        qreal x = BarM::labelledPaddingHorizontal;
        if (glyph_) {
            drawGlyph(painter, QRectF(x, (height() - BarM::labelledIconSize) / 2, BarM::labelledIconSize, BarM::labelledIconSize),
                      *glyph_, ink);
            x += BarM::labelledIconSize + 4;
        }
        if (item_.label) {
            painter.setPen(ink);
            painter.setFont(plainButtonFont());
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             item_.label->left(labelLimit));
        }
    }
    void enterEvent(QEnterEvent*) override { hand_->setWanted(VornPointingHand::wanted(true, isEnabled())); }
    void leaveEvent(QEvent*) override { hand_->setWanted(false); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The button acts on release, so dragging off it before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) press();
        else QWidget::keyPressEvent(event);
    }

private:
    void press()
    {
        // Mouse and keyboard both come through here, so this check covers either path.
        if (!isEnabled()) return;
        // From the event loop: the host may replace the document (this button with it) on hearing it.
        QMetaObject::invokeMethod(
            this, [toolbar = QPointer<const QWidget>(toolbar_), action = actionText(item_)] {
                if (toolbar) ToolbarBlockView::activate(action, toolbar);
            },
            Qt::QueuedConnection);
    }

    NativeToolbarItem item_;
    // Not owned. It is wrapped in a QPointer only at the moment of a press.
    const QWidget* toolbar_;
    VornPointingHand* hand_;
    std::optional<ResolvedGlyph> glyph_;
    QSize size_;
};

// A line one pixel wide that looks up its colour at each paint, so a scheme change needs a repaint
// and no new widget.
class StripSeparator final : public QWidget {
public:
    explicit StripSeparator(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(1, int(BarM::separatorHeight));
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(this));
    }
};

} // namespace

ToolbarBlockView::ToolbarBlockView(Inputs inputs, VornDocToolbarStyle look, VornDocReadingStyle readingStyle, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), look_(look), readingStyle_(readingStyle)
{
    Platform::ViewKit::AccessibleControl::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The height is fixed to sizeHint(), which asks the current bar, so a rebuild has to announce
    // its new geometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    rebuild();
}

void ToolbarBlockView::setInputs(Inputs inputs)
{
    // An equal payload keeps the existing widgets, and with them keyboard focus and hover, which a
    // rebuild would throw away.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    rebuild();
}

bool ToolbarBlockView::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        // Other environment changes do not rebuild: colours are resolved when painting, and
        // activate() looks up the host callback when it is needed. Only the look and the reading
        // style shape the bar itself.
        if (environment.host.toolbarStyle != look_ || environment.readingStyle != readingStyle_) {
            look_ = environment.host.toolbarStyle;
            readingStyle_ = environment.readingStyle;
            rebuild();
        }
    }
    // The event is passed on even after a rebuild, so the base class still sees it.
    return QWidget::event(event);
}

void ToolbarBlockView::activate(const std::optional<QString>& action, const QWidget* view)
{
    if (!action || action->isEmpty()) return;
    const VornDocEnvironment environment = VornDocEnvironment::of(view);
    // The host callback comes first and takes every non-empty action, routes and web addresses
    // included. The navigator and the link service are reached only when the host has set none.
    if (environment.host.toolbarInvoke) {
        environment.host.toolbarInvoke(*action);
        return;
    }
    if (action->startsWith(u'/')) {
        emit VornDocNavigator::shared().navigate(*action);
        return;
    }
    // Only web and mail addresses leave the document, through the one link service: a document must not
    // make the desktop open a file, run a script or start whatever application owns another scheme.
    Platform::ViewKit::LinkService::openIfAllowed(*action);
}

// Decides whether a strip item is drawn as a round glyph button. It needs an icon, no label text
// and a style other than primary; otherwise stripItem() falls back to ToolbarPlainButton. An item
// with just the icon "arrow-left" qualifies and is labelled "Arrow left", but giving it the label
// "Back" makes it a plain button.
std::optional<ToolbarBlockView::GlyphButtonProps> ToolbarBlockView::glyphButtonProps(const NativeToolbarItem& item)
{
    if (!item.icon || item.icon->isEmpty()) return std::nullopt;
    if (item.label && !item.label->isEmpty()) return std::nullopt;
    if (item.style == u"primary") return std::nullopt;
    return GlyphButtonProps{*item.icon, humanLabel(*item.icon), !item.disabled, glyphButtonRole(item.style),
                            glyphButtonGround(item.style)};
}

VornToolbarButtonStyle::Role ToolbarBlockView::glyphButtonRole(const std::optional<QString>& style)
{
    return style == u"destructive" ? VornToolbarButtonStyle::Role::destructive : VornToolbarButtonStyle::Role::normal;
}

VornToolbarButtonStyle::Ground ToolbarBlockView::glyphButtonGround(const std::optional<QString>& style)
{
    // Strip ground becomes a raised disc in VornToolbarButtonStyle::resolve(), and plain ground
    // stays clear until the button is toggled on.
    return style == u"circled" || style == u"circle-muted" ? VornToolbarButtonStyle::Ground::strip
                                                           : VornToolbarButtonStyle::Ground::plain;
}

QString ToolbarBlockView::humanLabel(const QString& icon)
{
    QStringList parts;
    // Empty parts are dropped, so "arrow--left" also reads "Arrow left".
    for (const QStringView part : QStringView(icon).split(QRegularExpression(QStringLiteral("[-_.]")), Qt::SkipEmptyParts))
        parts << part.toString();
    // An icon word made of separators alone, such as "--", leaves no parts and is returned as it
    // is, which also keeps the access to parts[0] below valid.
    if (parts.isEmpty()) return icon;
    parts[0] = parts[0].left(1).toUpper() + parts[0].mid(1);
    return parts.join(u' ');
}

// Names the kinds that buildStrip() fades with an opacity effect. Buttons are left out because
// they draw a disabled look themselves, and the effect would fade them twice.
bool ToolbarBlockView::itemDimsWhenDisabled(const QString& kind)
{
    return kind == u"separator" || kind == u"badge" || kind == u"text" || kind == u"dropdown" || kind == u"segmented";
}

QWidget* ToolbarBlockView::itemView(int index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // Positions outside the list give null.
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

QString ToolbarBlockView::accessibleLabel() const
{
    return look_ == VornDocToolbarStyle::macTopBar ? QStringLiteral("Top bar") : QStringLiteral("Toolbar");
}

// Replaces the whole bar from inputs_, look_ and readingStyle_, so these must be set before the
// call. After it bar_ is non-null, and items_ has one entry per input item.
void ToolbarBlockView::rebuild()
{
    // The old bar goes later: one of its buttons may be what led here.
    if (bar_) {
        // Hidden at once because deletion waits for the event loop: a hidden widget takes no room
        // in the layout, so the old bar does not push the new one aside meanwhile.
        bar_->hide();
        bar_->deleteLater();
    }
    bar_ = nullptr;
    stripRow_ = nullptr;
    // These pointers are not owned and belong to the bar that is about to go, so they are dropped
    // along with it.
    items_.clear();
    if (look_ == VornDocToolbarStyle::standard) {
        buildStrip();
    } else {
        auto* mac = new MacToolbarBar({inputs_.title, inputs_.titleSource, inputs_.items,
                                       look_ == VornDocToolbarStyle::macTopBar,
                                       [toolbar = QPointer<const QWidget>(this)](const std::optional<QString>& action) {
                                           if (toolbar) activate(action, toolbar);
                                       },
                                       readingStyle_},
                                      this);
        // Keeps itemView() working by position in the Mac looks as it does for the strip.
        for (size_t index = 0; index < inputs_.items.size(); ++index) items_.push_back(mac->itemView(int(index)));
        bar_ = mac;
    }
    bar_->setObjectName(QStringLiteral("toolbar.bar"));
    layout()->addWidget(bar_);
    applyScheme(this);
    // sizeHint() now answers for a different bar, and the parent layout has to ask again.
    updateGeometry();
    update();
}

// Fills one row with an optional head and then the items in input order, and sets bar_, stripRow_
// and items_ for rebuild() to finish.
void ToolbarBlockView::buildStrip()
{
    auto* strip = new VornDocScrollStrip(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("toolbar.row"));
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(int(BarM::stripPaddingHorizontal), int(BarM::stripPaddingVertical),
                            int(BarM::stripPaddingHorizontal), int(BarM::stripPaddingVertical));
    row->setSpacing(int(BarM::stripSpacing));
    // The title wins over the title source, and at most one of them is shown. An empty title
    // counts as absent, so the source can still appear. Both get the same object name, since they
    // fill the same place.
    if (inputs_.title && !inputs_.title->isEmpty()) {
        auto* title = new ToolbarText({*inputs_.title, textStyleFont(TextStyle::subheadline, QFont::DemiBold),
                                       [](const QWidget* at) { return inkColor(Ink::primary, VornDocEnvironment::of(at)); }, 1,
                                       true},
                                      content);
        title->setObjectName(QStringLiteral("toolbar.head"));
        row->addWidget(title, 0, Qt::AlignVCenter);
    } else if (inputs_.titleSource && !inputs_.titleSource->isEmpty()) {
        auto* source = new ToolbarText({*inputs_.titleSource, VornDocTypography::monospaced(VornDocTypography::meta()),
                                        [](const QWidget* at) { return inkColor(Ink::secondary, VornDocEnvironment::of(at)); },
                                        1, false},
                                       content);
        source->setObjectName(QStringLiteral("toolbar.head"));
        row->addWidget(source, 0, Qt::AlignVCenter);
    }
    for (size_t index = 0; index < inputs_.items.size(); ++index) {
        const NativeToolbarItem& item = inputs_.items[index];
        QWidget* view = stripItem(int(index), content);
        view->setObjectName(QStringLiteral("toolbar.item.%1").arg(index));
        if (item.disabled) {
            // Disabling the view also disables its child widgets, so composite items such as
            // dropdowns stop taking input as a whole.
            view->setEnabled(false);
            if (itemDimsWhenDisabled(item.kind)) {
                // The view takes ownership of the effect, which is deleted together with it.
                auto* dim = new QGraphicsOpacityEffect(view);
                dim->setOpacity(0.5);
                view->setGraphicsEffect(dim);
            }
        }
        row->addWidget(view, 0, Qt::AlignVCenter);
        items_.push_back(view);
    }
    // Takes up spare width at the end, so a short row stays packed at the leading edge.
    row->addStretch(1);
    strip->setRow(content);
    stripRow_ = content;
    bar_ = strip;
}

// Makes the widget for one item. The kind is tested first, and only items that match none of the
// kinds below are looked at as buttons.
QWidget* ToolbarBlockView::stripItem(int index, QWidget* parent)
{
    const NativeToolbarItem& item = inputs_.items[size_t(index)];
    if (item.kind == u"separator") return new StripSeparator(parent);
    // A badge prefers its value and a text prefers its label. With label "Open" and value "3", the
    // badge reads "3" and the text reads "Open".
    if (item.kind == u"badge") return new BadgeBlockView(item.value.value_or(item.label.value_or(QString())), item.color, parent);
    if (item.kind == u"text")
        return new ToolbarText({item.label.value_or(item.value.value_or(QString())), textStyleFont(TextStyle::subheadline),
                                [](const QWidget* at) { return inkColor(Ink::secondary, VornDocEnvironment::of(at)); }, 1,
                                false},
                               parent);
    if (item.kind == u"dropdown") return new VornDropdownSelectView(VornDocControlSpec::fromToolbarItem(item), parent);
    if (item.kind == u"segmented") return new VornSegmentedControlView(VornDocControlSpec::fromToolbarItem(item), parent);
    if (const auto glyph = glyphButtonProps(item)) {
        return new VornToolbarButton({VornToolbarGlyph::glyph(glyph->icon), glyph->label, std::nullopt, glyph->isEnabled, false,
                                      glyph->role, glyph->ground, std::nullopt,
                                      [toolbar = QPointer<const QWidget>(this), action = actionText(item)] {
                                          if (toolbar) activate(action, toolbar);
                                      }},
                                     parent);
    }
    return new ToolbarPlainButton(item, this, parent);
}

QSize ToolbarBlockView::sizeHint() const { return bar_ ? bar_->sizeHint() : QSize(); }

void ToolbarBlockView::paintEvent(QPaintEvent*)
{
    // In the Mac looks this view paints nothing itself and leaves the ground to the bar.
    if (look_ != VornDocToolbarStyle::standard) return;
    QPainter painter(this);
    QColor ground = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
    // Multiplies the colour's own alpha instead of replacing it, so a ground that is already
    // translucent stays proportionally so.
    ground.setAlphaF(float(ground.alphaF() * BarM::stripGroundAlpha));
    painter.fillRect(rect(), ground);
}

void ToolbarBlockView::registerIn(BlockRegistry& registry)
{
    // The block must hold a toolbar, since the pointer is read directly. Both callbacks are
    // registered under the toolbar case.
    const auto inputsOf = [](const NativeBlock& parsed) {
        const auto* toolbar = parsed.get_if<block::Toolbar>();
        return Inputs{toolbar->title, toolbar->titleSource, toolbar->items};
    };
    registry.add(NativeBlock::Case::toolbar,
                 {[inputsOf](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new ToolbarBlockView(inputsOf(parsed), environment.host.toolbarStyle, environment.readingStyle,
                                                  parent);
                  },
                  [inputsOf](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having been made by the creating callback
                      // above. The environment is not used here because a new look reaches the
                      // view through event().
                      static_cast<ToolbarBlockView*>(view)->setInputs(inputsOf(parsed));
                  }});
}

} // namespace VornDocKit
