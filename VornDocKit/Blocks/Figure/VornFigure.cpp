/*
 * Draws one figure as a column: an area holding the remote picture, then an optional caption.
 * VornFigure gives the resolved source to VornRemoteImage with a function that turns a load phase
 * into a widget: placeholder, picture or missing card. setProps and a new site base both lead to
 * rebuild, which replaces picture and caption but keeps the area and updates its label. The phase
 * is not stored here; currentPhase asks the remote image for it.
 */
#include "VornDocKit/Blocks/Figure/VornFigure.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace VornDocKit {

namespace FigureM = VornFigureMetrics;
using Platform::ViewKit::AnimationClock;
using Platform::ViewKit::Shape;

// --- placeholder, picture, missing card ---

VornFigurePlaceholder::VornFigurePlaceholder(QWidget* parent)
    : VornDocPulsingBand(FigureM::placeholderHeight, FigureM::pulseDuration, FigureM::pulseOpacity, parent)
{
    setObjectName(QStringLiteral("figure.placeholder"));
}

void VornFigurePlaceholder::fillBand(QPainter& painter, const QRectF& rect)
{
    Shape::rounded(FigureM::cornerRadius).fill(painter, rect, vornSecondaryBackground.resolve(this));
}

VornFigureImage::VornFigureImage(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image))
{
    setObjectName(QStringLiteral("figure.image"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int VornFigureImage::heightForWidth(int width) const
{
    // A null or zero-width image takes no height, which also keeps the division below from
    // dividing by zero.
    if (image_.isNull() || image_.width() == 0) return 0;
    // An 800 by 600 image given a width of 400 answers 400 * 600 / 800 = 300. The cast to double
    // comes first, so the fraction survives until the rounding.
    return static_cast<int>(std::round(static_cast<double>(width) * image_.height() / image_.width()));
}

QSize VornFigureImage::sizeHint() const { return image_.size(); }

void VornFigureImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The widget can be given a height other than the one its aspect asks for, so the picture is
    // centred in it. With a picture 300 high, a widget of 320 puts its top at 10, and a widget of
    // 280 puts it at -10, cropping both edges equally.
    const double height = heightForWidth(width());
    const QRectF box(0, (this->height() - height) / 2, width(), height);
    painter.setClipPath(Shape::rounded(FigureM::cornerRadius).path(box));
    painter.drawImage(box, image_);
}

VornFigureMissingCard::VornFigureMissingCard(std::optional<QString> alt, QWidget* parent)
    : VornDocMissingPicture(QStringLiteral("figure.missing"), FigureM::placeholderHeight, FigureM::missingSpacing,
                            alt && !alt->isEmpty() ? alt : std::nullopt, parent)
{
}

void VornFigureMissingCard::fillCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment)
{
    Shape::rounded(FigureM::cornerRadius).fill(painter, rect, vornSecondaryBackground.resolve(environment));
}

VornFigureArea::VornFigureArea(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label))
{
    setObjectName(QStringLiteral("figure.area"));
    install();
}

// --- the figure ---

VornFigure::VornFigure(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("figure"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(FigureM::spacing));
    // Made without a parent; adding it to the column below makes the figure its owner.
    area_ = new VornFigureArea(QString());
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_);
    // Read before the first rebuild, which resolves the source against it. event later compares
    // against this stored value.
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
}

void VornFigure::setProps(Props props)
{
    // Equal props leave the current picture alone; a rebuild would throw it away and start again
    // from a new remote image.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornFigureStyle VornFigure::style(VornFigureStyle::Phase phase) const
{
    return VornFigureStyle::resolve(phase, props_.caption, props_.alt);
}

VornFigureStyle::Phase VornFigure::phase(AsyncImagePhase::Kind kind)
{
    switch (kind) {
    case AsyncImagePhase::Kind::empty: return VornFigureStyle::Phase::loading;
    case AsyncImagePhase::Kind::success: return VornFigureStyle::Phase::loaded;
    case AsyncImagePhase::Kind::failure: break;
    }
    return VornFigureStyle::Phase::missing;
}

VornFigureStyle::Phase VornFigure::currentPhase() const { return phase(image_->phase().kind); }

void VornFigure::rebuild()
{
    // The phase passed here does not matter: the label and the caption flag depend on the texts
    // alone, so both hold for the whole load.
    const VornFigureStyle resolved = style(VornFigureStyle::Phase::loading);
    area_->setLabel(resolved.accessibilityLabel);
    // Deleting the widget also takes it out of the area's layout. On the first run the pointer is
    // null and nothing happens.
    delete image_;
    // The function below keeps its own copy of the alt, because a later phase can call it after
    // rebuild has returned.
    const std::optional<QString> alt = props_.alt;
    image_ = new VornRemoteImage(ImageURLResolver::resolve(props_.src, siteBase_), [alt](const AsyncImagePhase& loaded) -> QWidget* {
        switch (phase(loaded.kind)) {
        case VornFigureStyle::Phase::loading: return new VornFigurePlaceholder;
        case VornFigureStyle::Phase::loaded: return new VornFigureImage(loaded.image);
        case VornFigureStyle::Phase::missing: break;
        }
        return new VornFigureMissingCard(alt);
    });
    area_->layout()->addWidget(image_);
    delete caption_;
    // Reset at once, since a figure without a caption makes no new one and caption() must then
    // return null.
    caption_ = nullptr;
    if (resolved.showsCaption) {
        // Reading through the optional is valid here: showsCaption is true just when the caption
        // is present and not empty.
        caption_ = new VornDocProseText({*props_.caption, {}}, {textStyleFont(TextStyle::caption), VornDocProseText::Ink::secondary, 0, false});
        caption_->setObjectName(QStringLiteral("figure.caption"));
        layout()->addWidget(caption_);
    }
    updateGeometry();
}

bool VornFigure::event(QEvent* event)
{
    // A new site base resolves the source again.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    return QWidget::event(event);
}

} // namespace VornDocKit
