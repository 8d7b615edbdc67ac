/*
 * Lays out a title and a close button above a scrolling column of keyed children. The constructor
 * builds the widgets once, then fills them through setTitle and setChildren, the same calls that
 * update a sheet already on screen. A click on the button and the Escape key both end in the one
 * stored callback. The sheet neither hides nor deletes itself there, so what closing means is up
 * to whoever supplied the callback.
 */
#include "VornDocKit/Blocks/Modal/VornModalSheet.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace VornDocKit {

namespace ModalM = VornModalMetrics;
using Platform::ViewKit::Shape;

VornModalCloseButton::VornModalCloseButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("vorndoc.modal.close"));
    setAccessibleName(QStringLiteral("Close"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(int(ModalM::closeSize), int(ModalM::closeSize));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent looks its colours up on each paint, so a scheme change needs a repaint and
    // nothing else.
    repaintOnSchemeChange(this);
}

QSize VornModalCloseButton::sizeHint() const
{
    return {int(ModalM::closeSize), int(ModalM::closeSize)};
}

void VornModalCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::circle().fill(painter, rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
    // The subheadline size, centred in the circle.
    const qreal side = textStyleSize(TextStyle::subheadline);
    // Equal margins on both sides centre the glyph: a text size of 12 in the 28-point circle would
    // start the box at (28 - 12) / 2 = 8.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Platform::ViewKit::Symbols::draw(painter, box, QStringLiteral("xmark"), inkColor(Ink::primary, VornDocEnvironment::of(this)));
}

VornModalSheet::VornModalSheet(QString title, const std::vector<VornOverlayChild>& children, std::function<void()> onClose,
                               QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose))
{
    setMinimumSize(int(ModalM::macMinWidth), int(ModalM::macMinHeight));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout();
    head->setContentsMargins(int(ModalM::headPaddingHorizontal), int(ModalM::headPaddingTop), int(ModalM::headPaddingHorizontal),
                             int(ModalM::headPaddingBottom));
    head->setSpacing(int(ModalM::headSpacing));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("vorndoc.modal.title"));
    title_->setFont(textStyleFont(TextStyle::headline));
    // Plain text keeps a title that contains markup from being rendered as rich text.
    title_->setTextFormat(Qt::PlainText);
    setInk(title_, Ink::primary);
    head->addWidget(title_, 1);
    // This adds to the layout's own spacing, so title and button stand 12 + 12 = 24 apart.
    head->addSpacing(int(ModalM::headSpacing));
    close_ = new VornModalCloseButton(this);
    // The member is read at click time, so a callback replaced through setOnClose takes effect
    // without reconnecting. The test matters because calling an empty std::function throws.
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        if (onClose_) onClose_();
    });
    head->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(head);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("vorndoc.modal.body"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // With no horizontal bar, a child whose minimum width exceeds the viewport is cut off at the
    // side.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(int(ModalM::bodyPaddingHorizontal), 0, int(ModalM::bodyPaddingHorizontal), int(ModalM::bodyPaddingBottom));
    bodyLayout->setSpacing(0);
    column_ = new VornOverlayColumn(ModalM::bodySpacing, body);
    bodyLayout->addWidget(column_);
    // The stretch takes up spare height, so a short column stays at the top.
    bodyLayout->addStretch(1);
    // The scroll area takes ownership of the body, which was created without a parent.
    scroll_->setWidget(body);
    column->addWidget(scroll_, 1);

    followScheme(this);
    // These come last because they write through title_ and column_, which must exist by now.
    setTitle(std::move(title));
    setChildren(children);
}

void VornModalSheet::setTitle(const QString& title)
{
    title_->setText(title);
    title_->setAccessibleName(title);
}

void VornModalSheet::setChildren(const std::vector<VornOverlayChild>& children)
{
    column_->setChildren(children);
}

void VornModalSheet::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's cancel action is the close control's.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps Escape from travelling on to the parent widget, even when no
        // callback is set.
        event->accept();
        if (onClose_) onClose_();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace VornDocKit
