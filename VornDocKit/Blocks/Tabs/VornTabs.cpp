/*
 * Draws a strip of chips over a card and shows one panel's content at a time. rebuild() makes the
 * strip and the card anew for a set of props, while select() only changes which content the card
 * shows. A content is built the first time its tab is opened and then kept until the next rebuild.
 * A switch sets switchStart_ and previous_ and starts a timer; each tick fades the new content in
 * and repaints the chips, which take their colours from litAmount(). With switchStart_ at -1 the
 * widget is at rest.
 */
#include "VornDocKit/Blocks/Tabs/VornTabs.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace TabsM = VornTabsMetrics;
using Platform::ViewKit::AnimationClock;
using Platform::ViewKit::Shape;

int VornTabsStyle::clamp(qint64 index, qint64 count)
{
    // A negative index goes to the first tab, one past the end to the last: with three tabs, -1
    // gives 0 and 5 gives 2. With no tabs the answer is 0, which is not a valid index, so callers
    // have to check for emptiness first.
    if (count <= 0 || index < 0) return 0;
    return int(std::min(index, count - 1));
}

VornTabsStyle VornTabsStyle::resolve(const QStringList& labels, qint64 selection)
{
    VornTabsStyle style;
    style.labels = labels;
    style.count = int(labels.size());
    style.isEmpty = labels.isEmpty();
    // A single tab leaves nothing to choose, so only its card is drawn.
    style.showsStrip = labels.size() > 1;
    if (!labels.isEmpty()) {
        style.selection = clamp(selection, labels.size());
        style.selectedLabel = labels[style.selection];
    }
    return style;
}

namespace {

QFont tabsChipFont() { return textStyleFont(TextStyle::subheadline, QFont::DemiBold); }

// Measuring and painting both cut the label to this many characters, so the chip's width fits what
// is painted. The accessible texts keep the full label.
constexpr int tabsChipTextLimit = 256;

QColor tabsInkBlend(const QColor& from, const QColor& to, double amount)
{
    // Moves each channel, alpha included, by the same share: from 0.2 to 1.0 at an amount of 0.5
    // gives 0.6.
    const auto blend = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()), blend(from.blueF(), to.blueF()),
                            blend(from.alphaF(), to.alphaF()));
}

// One chip: the label on the accent when selected, with an accent underline; a button with the
// pointing hand and a hint naming the tab it shows.
class TabsChip final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    TabsChip(VornTabs* tabs, int index, QString label, QWidget* parent)
        : QWidget(parent), tabs_(tabs), index_(index), label_(std::move(label))
    {
        Platform::ViewKit::AccessibleControl::install();
        new VornDocPressable(this, [tabs, index] { tabs->select(index); });
        const QFontMetricsF metrics(tabsChipFont());
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(label_.left(tabsChipTextLimit)) + 2 * TabsM::chipPaddingHorizontal)),
                     int(std::ceil(metrics.height() + 2 * TabsM::chipPaddingVertical)));
        // Read out as the chip's hint.
        setAccessibleDescription(QStringLiteral("Shows the ") + label_ + QStringLiteral(" tab"));
        repaintOnSchemeChange(this);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return label_; }
    // Follows the selection and not the fade, so a chip counts as selected as soon as it is
    // clicked.
    bool accessibleSelected() const override { return tabs_->style().selection == index_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const VornTheme& theme = environment.vornTheme;
        const double lit = tabs_->litAmount(index_);
        if (lit > 0) {
            QColor fill = theme.accent;
            // Multiplies the alpha instead of replacing it, so a translucent accent stays in
            // proportion: 0.8 at half lit becomes 0.4.
            fill.setAlphaF(float(fill.alphaF() * lit));
            theme.chipShape().fill(painter, rect(), fill);
            const QRectF underline(TabsM::underlinePaddingHorizontal, height() - TabsM::underlineHeight,
                                   width() - 2 * TabsM::underlinePaddingHorizontal, TabsM::underlineHeight);
            Shape::capsule().fill(painter, underline, fill);
        }
        // The ink moves by the same amount as the fill, so the on-accent colour does not appear on
        // a chip that has no accent behind it.
        painter.setPen(tabsInkBlend(inkColor(Ink::primary, environment), theme.onAccent, lit));
        painter.setFont(tabsChipFont());
        painter.drawText(QRectF(rect()).adjusted(TabsM::chipPaddingHorizontal, 0, -TabsM::chipPaddingHorizontal, 0),
                         Qt::AlignCenter | Qt::TextSingleLine, label_.left(tabsChipTextLimit));
    }
private:
    VornTabs* tabs_;
    int index_;
    QString label_;
};

// The panel card: the drawn body padded 14 on a rounded card of the document card colour. Its corner
// radius is its own, not the theme's.
class TabsCard final : public QWidget {
public:
    explicit TabsCard(QWidget* parent) : QWidget(parent)
    {
        // Starts empty; showSelected() adds each content to this layout as it is built, and the
        // hidden ones take no room.
        auto* column = new QVBoxLayout(this);
        const int padding = int(TabsM::panelPadding);
        column->setContentsMargins(padding, padding, padding, padding);
        column->setSpacing(0);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(TabsM::panelCornerRadius)
            .fill(painter, rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
    }
};

} // namespace

VornTabs::VornTabs(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), selected_(props_.initialSelection)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(TabsM::spacing));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The timer has to exist before rebuild(), which stops it. It runs only during a switch, at
    // about 60 steps a second.
    tick_ = new QTimer(this);
    tick_->setInterval(16);
    connect(tick_, &QTimer::timeout, this, &VornTabs::tick);
    rebuild();
}

QStringList VornTabs::labels() const
{
    QStringList labels;
    labels.reserve(qsizetype(props_.panels.size()));
    for (const VornTabPanel& panel : props_.panels) labels << panel.label;
    return labels;
}

void VornTabs::setProps(Props props)
{
    // The first drawing is not a change of seed; between seeds the reader's clicks stand.
    const bool reseeded = props.initialSelection != props_.initialSelection;
    // The seeds have to be compared before this move overwrites the old one.
    props_ = std::move(props);
    // A new seed is fitted to the new panels: 4 with three panels selects index 2.
    if (reseeded) selected_ = VornTabsStyle::clamp(props_.initialSelection, qint64(props_.panels.size()));
    rebuild();
}

void VornTabs::rebuild()
{
    // The old strip and card go later: a chip of the old strip may be what led here.
    for (QWidget* old : {static_cast<QWidget*>(strip_), card_}) {
        if (!old) continue;
        // deleteLater() leaves the old widgets in the layout until the event loop runs, so they
        // are hidden now to take no room beside the new ones.
        old->hide();
        old->deleteLater();
    }
    strip_ = nullptr;
    card_ = nullptr;
    // Everything that points into the old strip and card is dropped together, so that no later
    // tick or lookup reaches a widget awaiting deletion. The empty slots in contents_ also mean
    // that each panel is built afresh when next shown.
    chips_.clear();
    contents_.assign(props_.panels.size(), nullptr);
    shown_ = -1;
    previous_ = -1;
    switchStart_ = -1;
    tick_->stop();
    const VornTabsStyle resolved = style();
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (resolved.isEmpty) {
        // setFixedHeight() pins both the minimum and the maximum, so the two lines below have to
        // lift both when panels come back.
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (resolved.showsStrip) {
        strip_ = new VornDocScrollStrip(this);
        strip_->setObjectName(QStringLiteral("tabs.strip"));
        strip_->setAccessibleName(QStringLiteral("Tabs"));
        auto* row = new QWidget;
        auto* chips = new QHBoxLayout(row);
        chips->setContentsMargins(0, int(TabsM::stripPaddingVertical), 0, int(TabsM::stripPaddingVertical));
        chips->setSpacing(int(TabsM::stripSpacing));
        for (int index = 0; index < resolved.count; ++index) {
            auto* chip = new TabsChip(this, index, resolved.labels[index], row);
            chip->setObjectName(QStringLiteral("tabs.chip.%1").arg(index));
            chips->addWidget(chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
        chips->addStretch(1);
        strip_->setRow(row);
        column->addWidget(strip_);
    }
    card_ = new TabsCard(this);
    card_->setObjectName(QStringLiteral("tabs.card"));
    column->addWidget(card_);
    // A rebuild shows its tab at once; only select() fades.
    showSelected(false);
}

void VornTabs::select(int index)
{
    if (index < 0 || size_t(index) >= props_.panels.size()) return;
    // The old selection has to be read before selected_ changes, as it becomes the chip that fades
    // out. Choosing the open tab again starts no fade.
    const int before = style().selection;
    selected_ = index;
    if (index == before) return;
    previous_ = before;
    showSelected(true);
}

void VornTabs::showSelected(bool animated)
{
    // Without panels there is no card, and contents_ has no slot to index.
    if (!card_) return;
    const int index = style().selection;
    if (!contents_[size_t(index)]) {
        const VornTabPanel::Content& build = props_.panels[size_t(index)].content;
        // A panel without a builder gets a blank widget. A builder has to return a widget, since
        // the result is used at once.
        QWidget* content = build ? build(card_) : new QWidget(card_);
        content->setObjectName(QStringLiteral("tabs.content.%1").arg(index));
        card_->layout()->addWidget(content);
        contents_[size_t(index)] = content;
    }
    for (size_t i = 0; i < contents_.size(); ++i)
        if (contents_[i]) contents_[i]->setVisible(int(i) == index);
    shown_ = index;
    if (animated) {
        switchStart_ = AnimationClock::current().now();
        // Only the incoming content fades; the outgoing one is already hidden. Opacity starts at 0
        // so that the content does not flash before the first tick. Qt deletes the effect a widget
        // had before, so one left over from a switch cut short is replaced here.
        auto* fade = new QGraphicsOpacityEffect(contents_[size_t(index)]);
        fade->setOpacity(0);
        contents_[size_t(index)]->setGraphicsEffect(fade);
        tick_->start();
    }
    for (QWidget* chip : chips_) chip->update();
}

double VornTabs::switchProgress() const
{
    // No switch running counts as one that is finished.
    if (switchStart_ < 0) return 1;
    const double elapsed = AnimationClock::current().now() - switchStart_;
    // A late tick can overshoot the duration, and the clamp keeps it at 1.
    return std::clamp(elapsed / TabsM::animationDuration, 0.0, 1.0);
}

double VornTabs::litAmount(int index) const
{
    const int lit = style().selection;
    const double eased = Platform::ViewKit::easeInOut(switchProgress());
    // During a switch two chips share the light: at an eased progress of 0.3 the new one has 0.3
    // and the old one 0.7. At rest the selected chip has 1 and the others 0.
    if (index == lit) return switchStart_ < 0 ? 1 : eased;
    if (index == previous_ && switchStart_ >= 0) return 1 - eased;
    return 0;
}

void VornTabs::tick()
{
    const double progress = switchProgress();
    QWidget* content = shownContent();
    if (content) {
        if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect())) {
            // The effect is removed at the end, so that a content at rest is painted directly and
            // not through an offscreen picture.
            if (progress >= 1) content->setGraphicsEffect(nullptr);
            else fade->setOpacity(Platform::ViewKit::easeInOut(progress));
        }
    }
    for (QWidget* chip : chips_) chip->update();
    // update() only schedules a repaint, so the last one finds the state already reset and paints
    // the chips at rest.
    if (progress >= 1) {
        tick_->stop();
        switchStart_ = -1;
        previous_ = -1;
    }
}

QWidget* VornTabs::chip(int index) const
{
    // A single panel has no strip and therefore no chips, so even index 0 gives null then.
    return index >= 0 && size_t(index) < chips_.size() ? chips_[size_t(index)] : nullptr;
}

QWidget* VornTabs::shownContent() const
{
    return shown_ >= 0 && size_t(shown_) < contents_.size() ? contents_[size_t(shown_)] : nullptr;
}

} // namespace VornDocKit
