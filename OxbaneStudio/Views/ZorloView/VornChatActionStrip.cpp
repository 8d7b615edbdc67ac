/*
 * Builds the row of small buttons that appears over a transcript row, keeps it in the row's corner
 * and carries out the branch action. Buttons are handed to the strip through add(), and setShown()
 * switches its opacity and its mouse handling together. The pin is separate from the strip: an
 * event filter on the row that works with any overlay.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatActionStrip.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace OxbaneStudio {

namespace {

ChipButton::Look actionLook(const QString& symbol, bool confirmed)
{
    ChipButton::Look look;
    look.symbol = symbol;
    look.symbolSize = 10.5;
    look.font = Fonts::system(10.5, QFont::DemiBold);
    look.foreground = confirmed ? ChromeColor(Chrome::accent) : ChromeColor(Chrome::muted);
    look.width = 22;
    look.height = 20;
    return look;
}

// Keeps an overlay in its row's top-trailing corner as the row resizes.
class CornerPin : public QObject {
public:
    // Being a child of the overlay, the pin goes when the overlay does, and Qt then drops the
    // event filter by itself.
    CornerPin(QWidget* row, QWidget* overlay) : QObject(overlay), row_(row), overlay_(overlay) { row->installEventFilter(this); place(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            place();
        // The event is only watched, so the row still handles it.
        return false;
    }
    void place()
    {
        const QSize size = overlay_->sizeHint();
        // The coordinates are the row's, so the overlay has to be its direct child. In a row 300
        // wide, an overlay 58 wide lands at x = 242.
        overlay_->setGeometry(row_->width() - size.width(), 0, size.width(), size.height());
        overlay_->raise();
    }

private:
    QWidget* row_;
    QWidget* overlay_;
};

} // namespace

// The base is initialised first and reads the symbol before it is moved into the member. The
// action must not be empty, as each click calls it.
VornChatActionButton::VornChatActionButton(QString symbol, QString title, std::function<void()> action, QWidget* parent)
    : ChipButton(QString(), actionLook(symbol, false), parent), symbol_(std::move(symbol)), title_(std::move(title))
{
    setToolTip(title_);
    setAccessibleName(title_);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void VornChatActionButton::setConfirmed(bool confirmed)
{
    if (confirmed_ == confirmed)
        return;
    confirmed_ = confirmed;
    // The original symbol stays in symbol_, so unconfirming can bring it back. Nothing here ends
    // the confirmed state by itself; the caller has to.
    setLook(actionLook(confirmed ? QStringLiteral("checkmark") : symbol_, confirmed));
    setToolTip(confirmed ? QStringLiteral("Copied") : title_);
}

VornChatActionStrip::VornChatActionStrip(QWidget* parent) : QWidget(parent)
{
    inner_ = new QWidget(this);
    auto* row = new QHBoxLayout(inner_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(inner_);
    auto* opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(0);
    setGraphicsEffect(opacity);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VornChatActionStrip::add(VornChatActionButton* button)
{
    button->setParent(inner_);
    inner_->layout()->addWidget(button);
    buttons_.append(button);
    adjustSize();
}

void VornChatActionStrip::setShown(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    // At once, without a fade; a hidden strip takes no clicks.
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(visible ? 1 : 0);
    // Opacity alone would leave an unseen strip catching clicks meant for the row below it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
}

QSize VornChatActionStrip::sizeHint() const
{
    return layout()->sizeHint();
}

void VornChatActionStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the inner box is painted; the 4-point margin around it stays clear.
    const QRectF ground = QRectF(inner_->geometry());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chrome::surfaceSolid.resolve(this));
    painter.drawRoundedRect(ground, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Chrome::border.resolve(this), 1));
    // Moving the outline in by half a point keeps the 1-point pen inside the fill, and the radius
    // shrinks with it from 6 to 5.5.
    painter.drawRoundedRect(ground.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
}

void branchFrom(VornChatStore& store, const QUuid& entryID, const std::shared_ptr<VornChat>& chat)
{
    const std::shared_ptr<VornChat> branched = store.branch(entryID, chat);
    // Without a new chat, the current one stays current and the focus does not move.
    if (!branched)
        return;
    store.makeCurrent(branched);
    store.showThread();
    store.requestComposerFocus(branched, false);
}

void pinTopTrailing(QWidget* row, QWidget* overlay)
{
    new CornerPin(row, overlay);
}

} // namespace OxbaneStudio
