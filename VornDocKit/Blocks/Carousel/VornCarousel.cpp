/*
 * Draws a carousel as a column of cards, or as a placard when the resolved style is empty.
 * VornCarousel resolves its props into cards and rebuilds every child whenever the props or the
 * site base change; nothing is patched in place. Each card creates only the parts it has, and its
 * picture sits in a frame whose height follows its width.
 */
#include "VornDocKit/Blocks/Carousel/VornCarousel.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/HeadingBlockView.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace CarouselM = VornCarouselMetrics;
using Platform::ViewKit::Shape;

VornCarouselImageFrame::VornCarouselImageFrame(std::optional<QUrl> url, QString label, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), image_(new ThumbnailImage(std::move(url), CarouselM::imagePointSize, this))
{
    setObjectName(QStringLiteral("vorndoc.carousel.image"));
    install();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Rounds to the nearest pixel: at 16:9 a width of 320 gives 180.
int VornCarouselImageFrame::heightForWidth(int width) const { return static_cast<int>(std::lround(width / CarouselM::imageAspect)); }

QSize VornCarouselImageFrame::sizeHint() const
{
    // A frame with no width yet answers for 320, so its hint never collapses to nothing.
    const int width = this->width() > 0 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

void VornCarouselImageFrame::resizeEvent(QResizeEvent*)
{
    // No layout manages the picture, so it is fitted by hand at each resize. It is a child widget
    // that paints itself, so the rounded corners have to be a mask on it, recomputed for the new
    // size.
    image_->setGeometry(rect());
    const QPainterPath path = Shape::rounded(CarouselM::imageCornerRadius).path(QRectF(rect()));
    image_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

VornCarouselCardView::VornCarouselCardView(const VornCarouselCard& card, const std::optional<QUrl>& siteBase, QWidget* parent)
    : QWidget(parent), card_(card)
{
    setObjectName(QStringLiteral("vorndoc.carousel.card"));
    install();
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(CarouselM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(CarouselM::contentSpacing));
    // The order of these three blocks is the order on screen. A part the card lacks gets no widget
    // and its pointer stays null, so users of imageFrame(), heading() and body() must check.
    if (card_.hasImage()) {
        frame_ = new VornCarouselImageFrame(ImageURLResolver::resolve(*card_.image, siteBase), card_.accessibilityLabel, this);
        column->addWidget(frame_);
    }
    if (card_.hasTitle()) {
        heading_ = new HeadingBlockView(CarouselM::titleLevel, *card_.title, this);
        column->addWidget(heading_);
    }
    if (card_.hasBody()) {
        body_ = new MarkdownBlockView(card_.body, VornDocEnvironment::of(parent), this);
        column->addWidget(body_);
    }
    repaintOnSchemeChange(this);
}

void VornCarouselCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved at each paint, so a scheme change needs only a repaint.
    const QColor ground = vornSecondaryBackground.resolve(this);
    Shape::rounded(CarouselM::cornerRadius).fill(painter, QRectF(rect()), ground);
}

VornCarousel::VornCarousel(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.carousel"));
    install();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(CarouselM::cardSpacing));
    // Has to come before rebuild(), which hands siteBase_ to the cards for resolving their picture
    // addresses.
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
}

void VornCarousel::setProps(Props props)
{
    // Equal props keep the existing cards, and with them their image widgets.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

void VornCarousel::rebuild()
{
    // The old widgets are deleted at once, and Qt takes them out of the layout as they go.
    // Pointers obtained earlier from cards() or placard() are dangling after this.
    qDeleteAll(cards_);
    cards_.clear();
    delete placard_;
    // Must be cleared, since a rebuild with slides creates no new placard and the next one would
    // delete the old pointer again.
    placard_ = nullptr;
    const VornCarouselStyle resolved = style();
    if (resolved.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornCarouselStyle::headSymbol, VornCarouselStyle::title, VornCarouselStyle::emptyDetail, this);
        layout()->addWidget(placard_);
    }
    for (const VornCarouselCard& card : resolved.cards) {
        auto* view = new VornCarouselCardView(card, siteBase_, this);
        layout()->addWidget(view);
        cards_.append(view);
    }
    updateGeometry();
}

bool VornCarousel::event(QEvent* event)
{
    // A new site base resolves relative pictures afresh; anything else the cards follow on their own.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    // The base class gets the event in either case, including after a rebuild.
    return QWidget::event(event);
}

} // namespace VornDocKit
