/*
 * Paints the two placeholders for a picture: a band whose opacity follows the animation clock, and
 * a fixed-height card with a symbol and an optional caption. Both leave their ground to a
 * subclass, through fillBand and fillCard, which paintEvent calls. The band records a start time
 * when it is first shown; from then on a timer asks for repaints, and each repaint computes the
 * opacity afresh. The card has a layout place an empty symbol widget and then paints the mark
 * itself into that widget's rectangle.
 */
#include "VornDocKit/Primitives/VornDocPictureStandIns.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

using Platform::ViewKit::AnimationClock;

VornDocPulsingBand::VornDocPulsingBand(double height, double period, double low, QWidget* parent)
    : QWidget(parent), period_(period), low_(low)
{
    setFixedHeight(static_cast<int>(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // About thirty repaints a second. The tick carries no state: a late one costs smoothness but
    // not phase, because opacity() reads the clock.
    tick_.setInterval(33);
    connect(&tick_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    repaintOnSchemeChange(this);
}

QSize VornDocPulsingBand::sizeHint() const { return {0, height()}; }

double VornDocPulsingBand::opacity() const
{
    if (!pulseStart_) return 1;
    return Platform::ViewKit::swing(AnimationClock::current().now() - *pulseStart_, period_, 1.0, low_);
}

void VornDocPulsingBand::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A later show keeps the first start time, so the swing carries on in phase instead of jumping
    // back to full.
    if (pulseStart_) return;
    pulseStart_ = AnimationClock::current().now();
    // A manual clock (tests) moves by hand; only the real one needs the repaint tick.
    if (!AnimationClock::isManual()) tick_.start();
}

void VornDocPulsingBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    fillBand(painter, QRectF(rect()));
}

VornDocMissingPicture::VornDocMissingPicture(const QString& name, double height, double spacing,
                                             const std::optional<QString>& caption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setFixedHeight(static_cast<int>(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(spacing));
    column->addStretch(1);
    const int side = static_cast<int>(textStyleSize(TextStyle::largeTitle));
    // This widget draws nothing. It reserves a square in the column, so that mark and caption are
    // centred as one group between the two stretches, and paintEvent reads its geometry.
    symbol_ = new QWidget(this);
    symbol_->setObjectName(name + QStringLiteral(".symbol"));
    symbol_->setFixedSize(side, side);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    if (caption) {
        auto* line = new VornDocLineLimitedText(*caption, textStyleFont(TextStyle::caption2), 3, Ink::tertiary);
        line->setObjectName(name + QStringLiteral(".alt"));
        column->addWidget(line, 0, Qt::AlignHCenter);
        caption_ = line;
    }
    column->addStretch(1);
    repaintOnSchemeChange(this);
}

QSize VornDocMissingPicture::sizeHint() const { return {0, height()}; }

void VornDocMissingPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    fillCard(painter, QRectF(rect()), environment);
    Platform::ViewKit::Symbols::draw(painter, QRectF(symbol_->geometry()), QStringLiteral("photo"), inkColor(Ink::tertiary, environment));
}

} // namespace VornDocKit
