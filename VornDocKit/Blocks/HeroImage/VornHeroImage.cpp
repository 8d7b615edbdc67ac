/*
 * Shows one picture as a banner, with a pulsing band while it loads and a card when there is
 * nothing to show. rebuild resolves the source against the site base and installs either the
 * missing card or a VornRemoteImage, whose callback makes the widget for each loading phase. New
 * props or a new site base run rebuild again, and the phase, the shown part and the height are all
 * read from whichever of the two widgets exists.
 */
#include "VornDocKit/Blocks/HeroImage/VornHeroImage.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornFittedPicture.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace HeroImageM = VornHeroImageMetrics;
using Platform::ViewKit::AnimationClock;
using Phase = VornHeroImageStyle::Phase;

namespace {

// Every part of the banner keeps inside the same 12-pt continuous corners.
Platform::ViewKit::Shape bannerShape() { return Platform::ViewKit::Shape::rounded(HeroImageM::cornerRadius); }

QColor cardColour(const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(widget);
}

} // namespace

VornHeroImagePlaceholder::VornHeroImagePlaceholder(QWidget* parent)
    : VornDocPulsingBand(HeroImageM::placeholderHeight, HeroImageM::pulseDuration, HeroImageM::pulseOpacity, parent)
{
    setObjectName(QStringLiteral("heroImage.loading"));
}

void VornHeroImagePlaceholder::fillBand(QPainter& painter, const QRectF& rect)
{
    bannerShape().fill(painter, rect, cardColour(this));
}

VornHeroImageMissingCard::VornHeroImageMissingCard(const std::optional<QString>& alt, QWidget* parent)
    : VornDocMissingPicture(QStringLiteral("heroImage.missing"), HeroImageM::placeholderHeight, HeroImageM::missingSpacing,
                            VornHeroImageStyle::resolve(Phase::missing, alt).showsMissingCaption ? alt : std::nullopt, parent)
{
}

void VornHeroImageMissingCard::fillCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment&)
{
    bannerShape().fill(painter, rect, cardColour(this));
}

VornHeroImage::VornHeroImage(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("heroImage"));
    install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // rebuild needs both the layout and the site base, so they are set up before it runs.
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
}

void VornHeroImage::setProps(Props props)
{
    // Equal props stop here, so handing over the same values again does not throw away a picture
    // already loaded.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

Phase VornHeroImage::currentPhase() const
{
    // Without a remote image the source did not resolve, which counts as missing just as a failed
    // load does.
    if (!image_) return Phase::missing;
    switch (image_->phase().kind) {
    case AsyncImagePhase::Kind::empty: return Phase::loading;
    case AsyncImagePhase::Kind::success: return Phase::loaded;
    case AsyncImagePhase::Kind::failure: break;
    }
    return Phase::missing;
}

QWidget* VornHeroImage::shown() const
{
    if (missing_) return missing_;
    // Qt lists children in the order they were added, so the last one is the newest phase's
    // widget.
    const auto children = image_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.last();
}

int VornHeroImage::heightForWidth(int width) const
{
    if (QWidget* part = shown(); part && part->hasHeightForWidth()) return part->heightForWidth(width);
    // Used when nothing is shown yet or the part's height does not depend on its width.
    return static_cast<int>(HeroImageM::placeholderHeight);
}

void VornHeroImage::rebuild()
{
    // Both are deleted and nulled first, so that at most one is set afterwards; shown and
    // currentPhase rely on that.
    delete image_;
    image_ = nullptr;
    delete missing_;
    missing_ = nullptr;
    const std::optional<QUrl> url = ImageURLResolver::resolve(props_.src, siteBase_);
    if (VornHeroImageStyle::phaseFor(url) == Phase::missing) {
        missing_ = new VornHeroImageMissingCard(props_.alt, this);
        layout()->addWidget(missing_);
    } else {
        // The callback holds its own copy of the alt text, as it can run after this function has
        // returned.
        const std::optional<QString> alt = props_.alt;
        image_ = new VornRemoteImage(url, [alt](const AsyncImagePhase& loaded) -> QWidget* {
            switch (loaded.kind) {
            case AsyncImagePhase::Kind::empty: return new VornHeroImagePlaceholder;
            case AsyncImagePhase::Kind::success: {
                auto* picture = new VornFittedPicture(loaded.image, [](const QWidget*) { return bannerShape(); });
                picture->setObjectName(QStringLiteral("heroImage.picture"));
                return picture;
            }
            case AsyncImagePhase::Kind::failure: break;
            }
            // A failed load ends in the same card as a source that did not resolve.
            return new VornHeroImageMissingCard(alt);
        });
        layout()->addWidget(image_);
    }
    // The new part may want another height, so the parent's layout is told to ask again.
    updateGeometry();
}

bool VornHeroImage::event(QEvent* event)
{
    // A new site base resolves the source again.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    // The event goes on to QWidget whether or not it caused a rebuild.
    return QWidget::event(event);
}

} // namespace VornDocKit
