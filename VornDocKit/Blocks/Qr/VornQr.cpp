/*
 * Draws a square plate with a symbol over a wrapped caption, and lets the plate act as a button
 * when the resolved style allows it. Props are the single input: refresh() resolves them to a
 * style, hands it to the plate, sets the caption text and lays both out. Geometry is set by hand
 * instead of by a layout, so the size functions and layoutPlate() must use the same arithmetic.
 * The plate reads the callback from its owner's props at the moment of activation.
 */
#include "VornDocKit/Blocks/Qr/VornQr.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace QrM = VornQrMetrics;

namespace {

// The square plate; a control only while the style says it is activatable.
class QrPlate final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit QrPlate(VornQr* owner) : QWidget(owner), owner_(owner), hand_(new VornPointingHand(this))
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("qr.plate"));
        // Without this attribute the hover events handled in event() would not be delivered.
        setAttribute(Qt::WA_Hover);
    }
    void setStyle(const VornQrStyle& style)
    {
        style_ = style;
        setFocusPolicy(style.isActivatable ? Qt::StrongFocus : Qt::NoFocus);
        setAccessibleDescription(style.isActivatable ? VornQrStyle::activationHint() : QString());
        // The plate can gain or lose its action without any hover event, so the hand is worked out
        // again here.
        refreshHand();
        update();
    }
    bool hovering() const { return hovering_; }
    bool handPushed() const { return hand_->pushed(); }

    QAccessible::Role accessibleRole() const override { return style_.isActivatable ? QAccessible::Button : QAccessible::Graphic; }
    QString accessibleLabel() const override { return style_.accessibilityLabel; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        theme.cardShape().fill(painter, rect(),
                               VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
        const QRectF inside = QRectF(rect()).adjusted(QrM::platePadding, QrM::platePadding, -QrM::platePadding, -QrM::platePadding);
        // The glyph shrinks with the padded plate and stops growing at glyphSize, staying square
        // and centred.
        const qreal side = std::min({inside.width(), inside.height(), QrM::glyphSize});
        Platform::ViewKit::Symbols::draw(painter, QRectF(inside.center().x() - side / 2, inside.center().y() - side / 2, side, side),
                                         style_.symbol, theme.accent);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            // Only the control tracks the pointer; an inert card never changes.
            hovering_ = style_.isActivatable && event->type() == QEvent::HoverEnter;
            refreshHand();
        }
        return QWidget::event(event);
    }
    // Letting go outside the plate cancels the click. An inert plate needs no test here because
    // activate() makes it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (style_.isActivatable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) activate();
        else QWidget::keyPressEvent(event);
    }

private:
    void refreshHand() { hand_->setWanted(VornPointingHand::wanted(hovering_, style_.isActivatable)); }
    void activate()
    {
        // The style can allow activation while the props carry no callback, so both are checked.
        if (!style_.isActivatable || !owner_->props().onActivate) return;
        // From the event loop: the host may replace the document (this plate with it) when it hears the route.
        QMetaObject::invokeMethod(this, [activate = owner_->props().onActivate] { activate(); }, Qt::QueuedConnection);
    }

    VornQr* owner_;
    VornQrStyle style_;
    VornPointingHand* hand_;
    bool hovering_ = false;
};

} // namespace

VornQr::VornQr(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("qr"));
    plate_ = new QrPlate(this);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("qr.caption"));
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    caption_->setFont(font);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAlignment(Qt::AlignHCenter);
    caption_->setWordWrap(true);
    setInk(caption_, Ink::secondary);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The caption wraps, so the needed height depends on the width, and a parent layout must ask
    // heightForWidth() for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Needs the plate and the caption to exist, so it follows their creation.
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornQr::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

void VornQr::refresh()
{
    const VornQrStyle resolved = style();
    static_cast<QrPlate*>(plate_)->setStyle(resolved);
    caption_->setText(resolved.caption);
    // Comes after the new text is set, because the caption's height is measured from it.
    layoutPlate();
}

void VornQr::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPlate();
}

namespace {

// Treats a width of zero or less as 1, so the side stays positive before the first real layout.
int qrPlateSide(int width) { return int(std::min<qreal>(QrM::plateMaxWidth, std::max(width, 1))); }

} // namespace

// The caption is measured at the full width, not at the plate's, so on a wide view it can run
// wider than the square and take fewer lines.
int VornQr::heightForWidth(int width) const
{
    return qrPlateSide(width) + int(QrM::spacing) + caption_->heightForWidth(std::max(width, 1));
}

QSize VornQr::sizeHint() const { return {int(QrM::plateMaxWidth), heightForWidth(int(QrM::plateMaxWidth))}; }

void VornQr::layoutPlate()
{
    // A square at most 220 wide, centred over the caption 8 below it.
    const int side = qrPlateSide(width());
    // At width 300 a 220 plate starts at x = (300 - 220) / 2 = 40; at width 100 the plate is 100
    // wide and starts at 0.
    plate_->setGeometry((width() - side) / 2, 0, side, side);
    caption_->setGeometry(0, side + int(QrM::spacing), width(), caption_->heightForWidth(std::max(width(), 1)));
    // A new caption can change the height without a change of width, so the parent layout is told
    // to ask again.
    updateGeometry();
}

} // namespace VornDocKit
