/*
 * Draws a single logo as one square child centred in the column, and replaces that child when the
 * props or the site base change. A rebuild resolves the source first: with no address the missing
 * card goes up directly, otherwise an image loader gets a builder that makes the placeholder,
 * picture or missing card for its phase. The mark is the child on show in both cases, while the
 * image pointer is set just for the loader and so tells which case holds. Size hints come from the
 * props alone, so the layout does not shift when a picture arrives or fails.
 */
#include "VornDocKit/Blocks/Logo/VornLogo.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

namespace VornDocKit {

namespace LogoM = VornLogoMetrics;

namespace {

const Platform::ViewKit::Shape logoShape = Platform::ViewKit::Shape::rounded(LogoM::cornerRadius);

// The quiet square while the picture loads, or the missing card: the image mark and, room allowing, the alt.
class LogoSquare final : public QWidget {
public:
    LogoSquare(bool missing, std::optional<QString> caption, QWidget* parent)
        : QWidget(parent), missing_(missing), caption_(std::move(caption))
    {
        setObjectName(missing ? QStringLiteral("logo.missing") : QStringLiteral("logo.placeholder"));
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        logoShape.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
        if (!missing_) return;
        const QColor tertiary = inkColor(Ink::tertiary, environment);
        const QFont font = textStyleFont(TextStyle::caption2);
        const double captionHeight = caption_ ? QFontMetricsF(font).height() + LogoM::missingSpacing : 0;
        // Glyph, gap and caption are centred as one block. In a 96-point square with a 14-point
        // caption line the block is 24 + 6 + 14 = 44 high, so the glyph starts at 26 and the
        // caption at 56; without a caption the glyph starts at 36.
        const double top = (height() - LogoM::missingGlyphSize - captionHeight) / 2;
        drawGlyph(painter, QRectF((width() - LogoM::missingGlyphSize) / 2, top, LogoM::missingGlyphSize, LogoM::missingGlyphSize),
                  VornDocIconResolver::resolved(VornLogoStyle::glyph), tertiary);
        if (!caption_) return;
        painter.setFont(font);
        painter.setPen(tertiary);
        const QRectF line(LogoM::captionInset, top + LogoM::missingGlyphSize + LogoM::missingSpacing, width() - 2 * LogoM::captionInset,
                          QFontMetricsF(font).height());
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(*caption_, Qt::ElideRight, line.width()));
    }

private:
    bool missing_;
    std::optional<QString> caption_;
};

// The loaded picture, scaled to fit the square without distortion and clipped to its corners.
class LogoPicture final : public QWidget {
public:
    LogoPicture(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) { setObjectName(QStringLiteral("logo.picture")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(logoShape.path(QRectF(rect())));
        // A 200 by 100 picture in a 96-point square becomes 96 by 48 and sits 24 points down; a
        // picture smaller than the square is enlarged the same way.
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

} // namespace

VornLogo::VornLogo(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    install();
    setObjectName(QStringLiteral("logo"));
    // Must be known before the first rebuild, which resolves the source against it.
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
}

void VornLogo::setProps(Props props)
{
    // Equal props keep the present child, so a picture already loaded is not requested again.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornLogoStyle::Phase VornLogo::shownPhase() const
{
    if (!image_) return VornLogoStyle::Phase::missing;
    switch (image_->phase().kind) {
    case AsyncImagePhase::Kind::empty: return VornLogoStyle::Phase::loading;
    case AsyncImagePhase::Kind::success: return VornLogoStyle::Phase::loaded;
    case AsyncImagePhase::Kind::failure: return VornLogoStyle::Phase::missing;
    }
    return VornLogoStyle::Phase::missing;
}

// The width plays no part: the edge comes from the authored size, so a default logo is 96 + 2 * 12
// = 120 high in a column of any width.
int VornLogo::heightForWidth(int) const { return static_cast<int>(style(VornLogoStyle::Phase::loaded).side + 2 * LogoM::verticalInset); }

QSize VornLogo::sizeHint() const
{
    const int side = static_cast<int>(style(VornLogoStyle::Phase::loaded).side);
    return {side, heightForWidth(side)};
}

QSize VornLogo::minimumSizeHint() const { return sizeHint(); }

void VornLogo::rebuild()
{
    // The image pointer is either null or the same object as the mark, so one delete covers both,
    // and the pointer is cleared at once so that it does not dangle.
    delete mark_;
    image_ = nullptr;
    const VornLogoStyle resolved = style(VornLogoStyle::Phase::loaded);
    const int side = static_cast<int>(resolved.side);
    const std::optional<QString> caption = resolved.showsMissingCaption ? props_.alt : std::nullopt;
    const std::optional<QUrl> url = ImageURLResolver::resolve(props_.src, siteBase_);
    if (VornLogoStyle::phaseForResolvedURL(url) == VornLogoStyle::Phase::missing) {
        // No address can ever load: the missing card at once, and no request.
        mark_ = new LogoSquare(true, caption, this);
    } else {
        // The builder holds its own copy of the caption because it may be called after this
        // function has returned.
        image_ = new VornRemoteImage(
            url,
            [caption](const AsyncImagePhase& phase) -> QWidget* {
                switch (phase.kind) {
                case AsyncImagePhase::Kind::empty: return new LogoSquare(false, std::nullopt, nullptr);
                case AsyncImagePhase::Kind::success: return new LogoPicture(phase.image, nullptr);
                case AsyncImagePhase::Kind::failure: break;
                }
                return new LogoSquare(true, caption, nullptr);
            },
            this);
        mark_ = image_;
    }
    mark_->setFixedSize(side, side);
    // A child added to a widget already on screen stays hidden until it is shown explicitly.
    mark_->show();
    updateGeometry();
    // The handler ignores its event, so null will do; without this call a new mark would stay in
    // the top left corner until the next real resize.
    resizeEvent(nullptr);
}

void VornLogo::resizeEvent(QResizeEvent*)
{
    if (mark_) mark_->move((width() - mark_->width()) / 2, static_cast<int>(LogoM::verticalInset));
}

bool VornLogo::event(QEvent* event)
{
    // A relative source resolves under the site a host shows: a new one loads the mark from there.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    return QWidget::event(event);
}

} // namespace VornDocKit
