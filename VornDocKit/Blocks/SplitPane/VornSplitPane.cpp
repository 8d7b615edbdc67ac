/*
 * Builds and fills the two-plane widget and paints its back pill. props_ decides the widget tree
 * and planes_ the children in it: setProps goes through rebuild, which deletes both planes and
 * makes them anew, while setPlanes goes through fill, which just hands children to the columns
 * that stand. rebuild ends in fill, so a new tree gets the planes already held. Whether head_ is
 * set tells fill which arm was built. Pointers taken from the plane and column accessors die with
 * the next rebuild.
 */
#include "VornDocKit/Blocks/SplitPane/VornSplitPane.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Panel/VornPanelStyle.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace SplitM = VornSplitPaneMetrics;

namespace {

QFont backLabelFont()
{
    return textStyleFont(TextStyle::subheadline, QFont::Medium);
}

// Wraps content in a scroll area that moves up and down but not sideways. The resizable setting
// makes content follow the viewport's width and fill at least its height, which gives the stretch
// in a plane's column room to work. The scroll area takes ownership of content, so callers may
// create it without a parent.
QScrollArea* planeScroll(QWidget* parent, QWidget* content)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// Margins are zero so that the pane's gutter and the row spacing are the only gaps around the
// children.
QVBoxLayout* planeColumn(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(SplitM::paneRowSpacing));
    return layout;
}

} // namespace

std::vector<VornOverlayChild> VornSplitRightPlane::all() const
{
    std::vector<VornOverlayChild> children = head;
    children.insert(children.end(), transcript.begin(), transcript.end());
    children.insert(children.end(), footer.begin(), footer.end());
    return children;
}

// Whether onBack is set decides everything about how the pill behaves: with it, a focusable button
// with a hint for assistive tools; without it, a disabled label that cannot take focus.
VornSplitBackPill::VornSplitBackPill(const VornSplitPaneStyle& style, std::function<void()> onBack, QWidget* parent)
    : QAbstractButton(parent), onBack_(std::move(onBack)), hand_(new VornPointingHand(this))
{
    setObjectName(QStringLiteral("vorndoc.splitPane.back"));
    setText(style.backLabel);
    setAccessibleName(style.backLabel);
    if (onBack_) {
        setAccessibleDescription(style.backHint);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (onBack_) onBack_();
        });
    } else {
        // An action that is not a route is never followed: the pill is only words.
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Adds up the same metrics paintEvent draws with, so a change to one must be made in the other. An
// empty label drops the spacing too and leaves the chevron alone. Rounding up keeps a fractional
// text width from being cut, which matters because the fixed size policy makes this hint the
// actual size.
QSize VornSplitBackPill::sizeHint() const
{
    const QFontMetrics label(backLabelFont());
    const QFontMetrics chevron(VornDocFonts::systemFont(SplitM::backChevronSize, QFont::DemiBold));
    const qreal textWidth = text().isEmpty() ? 0 : SplitM::backSpacing + label.horizontalAdvance(text());
    return {int(std::ceil(SplitM::backChevronSize + textWidth)),
            int(std::ceil(2 * SplitM::backPaddingVertical + std::max(label.height(), chevron.height())))};
}

bool VornSplitBackPill::event(QEvent* event)
{
    // Leave clears the hover and Enter sets it just for a pill with an action, so an inert one
    // never asks for the pointing hand. The event still goes on to the base class.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        hovering_ = onBack_ && event->type() == QEvent::Enter;
        hand_->setWanted(hovering_);
    }
    return QAbstractButton::event(event);
}

void VornSplitBackPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint and not stored, so a repaint is enough to pick up a changed accent.
    const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
    const qreal side = SplitM::backChevronSize;
    Platform::ViewKit::Symbols::draw(painter, QRectF(0, (height() - side) / 2, side, side), VornSplitPaneStyle::backGlyph(),
                                     accent);
    if (text().isEmpty()) return;
    painter.setFont(backLabelFont());
    painter.setPen(accent);
    painter.drawText(QRectF(side + SplitM::backSpacing, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

VornSplitPane::VornSplitPane(Props props, VornSplitPlanes planes, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), planes_(std::move(planes))
{
    // The row has to exist before rebuild, which fetches it back through layout() and casts it.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(SplitM::paneGutter));
    rebuild();
}

VornSplitPaneStyle VornSplitPane::style() const
{
    return VornSplitPaneStyle::resolve(props_.ratio, props_.backLabel, props_.backAction, props_.showsBackControl,
                                       props_.arm, int(planes_.left.size()), int(planes_.right.count()));
}

void VornSplitPane::setProps(Props props)
{
    // Equal props return early, which keeps the widgets, the scroll positions and the bottom
    // anchor as they are.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

void VornSplitPane::setPlanes(VornSplitPlanes planes)
{
    planes_ = std::move(planes);
    fill();
}

void VornSplitPane::rebuild()
{
    const VornSplitPaneStyle resolved = style();
    // Deleting a plane also takes it out of the row and destroys everything inside it. On the
    // first call both pointers are null and nothing happens.
    delete leftPlane_;
    delete rightPlane_;
    // These exist in some configurations and not in others, so they are cleared here; otherwise a
    // switch from filling to flowing would leave fill using a deleted head_.
    leftScroll_ = transcriptScroll_ = nullptr;
    head_ = footer_ = nullptr;
    pill_ = nullptr;
    header_ = nullptr;
    auto* row = static_cast<QHBoxLayout*>(layout());
    const int rail = widgetLength(resolved.railWidth);

    left_ = new VornOverlayColumn(SplitM::paneRowSpacing);
    left_->setObjectName(QStringLiteral("vorndoc.splitPane.left"));
    if (resolved.isFilling) {
        auto* content = new QWidget;
        auto* column = planeColumn(content);
        column->addWidget(left_);
        column->addStretch(1);
        leftScroll_ = planeScroll(this, content);
        leftPlane_ = leftScroll_;
    } else {
        leftPlane_ = new QWidget(this);
        auto* column = planeColumn(leftPlane_);
        column->addWidget(left_);
        column->addStretch(1);
    }
    // The fixed width with stretch 0 holds the rail, and stretch 1 on the right plane gives it all
    // the remaining width.
    leftPlane_->setFixedWidth(rail);
    row->addWidget(leftPlane_, 0);

    rightPlane_ = new QWidget(this);
    rightPlane_->setObjectName(QStringLiteral("vorndoc.splitPane.right"));
    rightLayout_ = planeColumn(rightPlane_);
    // The pill is mounted in the flowing arm only. An empty callback is passed on as nullptr, not
    // wrapped, since a wrapper would count as an action and make the pill pressable.
    if (!resolved.isFilling && resolved.showsBackControl) {
        pill_ = new VornSplitBackPill(resolved, props_.onBack ? std::function<void()>([cb = props_.onBack] { cb(); }) : nullptr,
                                      rightPlane_);
        rightLayout_->addWidget(pill_, 0, Qt::AlignLeft);
    }
    if (props_.rightHeader) {
        // The factory may return null, in which case no row is added. In both arms the header sits
        // above the right plane's children.
        header_ = props_.rightHeader.make(rightPlane_);
        if (header_) rightLayout_->addWidget(header_);
    }
    transcript_ = new VornOverlayColumn(SplitM::paneRowSpacing);
    transcript_->setObjectName(QStringLiteral("vorndoc.splitPane.transcript"));
    if (resolved.isFilling) {
        head_ = new VornOverlayColumn(SplitM::paneRowSpacing, rightPlane_);
        rightLayout_->addWidget(head_);
        auto* content = new QWidget;
        auto* column = planeColumn(content);
        // The transcript's content sits at the bottom of its scroll, newest line in view.
        column->addStretch(1);
        column->addWidget(transcript_);
        transcriptScroll_ = planeScroll(rightPlane_, content);
        transcriptScroll_->setObjectName(QStringLiteral("vorndoc.splitPane.transcriptScroll"));
        QScrollBar* bar = transcriptScroll_->verticalScrollBar();
        // A fresh tree starts at the bottom. With the bar at 400 of 400, growth to 460 fires
        // rangeChanged while the flag is still true, and the bar moves to 460. A reader who has
        // scrolled up to 250 has cleared the flag and stays at 250 until they return to the end.
        anchorAtBottom_ = true;
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            if (anchorAtBottom_) bar->setValue(maximum);
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { anchorAtBottom_ = value >= bar->maximum(); });
        // Stretch goes to the scroll area alone, so the head and footer keep their own heights and
        // stay in place while the transcript scrolls.
        rightLayout_->addWidget(transcriptScroll_, 1);
        footer_ = new VornOverlayColumn(SplitM::paneRowSpacing, rightPlane_);
        rightLayout_->addWidget(footer_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        rightLayout_->addWidget(transcript_);
        // Takes up the spare height when the left plane is the taller one, so the children stay at
        // the top.
        rightLayout_->addStretch(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    row->addWidget(rightPlane_, 1);
    builtArm_ = resolved.arm;
    built_ = true;
    fill();
}

void VornSplitPane::fill()
{
    left_->setChildren(planes_.left);
    // head_ and footer_ are made together, so one test covers both. Flowing has a single right
    // column, which gets the three parts joined in order.
    if (head_) {
        head_->setChildren(planes_.right.head);
        transcript_->setChildren(planes_.right.transcript);
        footer_->setChildren(planes_.right.footer);
    } else {
        transcript_->setChildren(planes_.right.all());
    }
}

} // namespace VornDocKit
