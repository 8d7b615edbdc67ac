#include "VornDocKit/Blocks/LogoCloud/VornLogoCloud.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace CloudM = VornLogoCloudMetrics;

VornLogoTileView::VornLogoTileView(VornLogoTile tile, QWidget* parent) : QWidget(parent), tile_(std::move(tile)), font_(VornDocTypography::meta(QFont::DemiBold))
{
    install();
    setObjectName(QStringLiteral("logocloud.tile"));
    setToolTip(tile_.src);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QSize VornLogoTileView::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(tile_.name) + 2 * CloudM::tilePaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * CloudM::tilePaddingVertical))};
}

void VornLogoTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::rounded(CloudM::tileCornerRadius).fill(painter, QRectF(rect()), vornTertiaryBackground.resolve(this));
    painter.setFont(font_);
    painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
    const QRectF words = QRectF(rect()).adjusted(CloudM::tilePaddingHorizontal, 0, -CloudM::tilePaddingHorizontal, 0);
    painter.drawText(words, Qt::AlignCenter | Qt::TextSingleLine, QFontMetricsF(font_).elidedText(tile_.name, Qt::ElideRight, words.width() + 1));
}

VornLogoCloud::VornLogoCloud(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("logocloud"));
    rebuild();
}

void VornLogoCloud::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

void VornLogoCloud::rebuild()
{
    const VornLogoCloudStyle resolved = style();
    title_ = nullptr;
    tiles_.clear();
    flow_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornLogoCloudStyle::headSymbol, resolved.title.value_or(VornLogoCloudStyle::fallbackTitle), VornLogoCloudStyle::emptyDetail);
        finish();
        return;
    }
    showFrame(CloudM::spacing, CloudM::padding);
    setAccessibleLabel(resolved.title.value_or(VornLogoCloudStyle::fallbackTitle));
    if (resolved.title) {
        title_ = new QLabel(resolved.title->toUpper());
        title_->setObjectName(QStringLiteral("logocloud.title"));
        title_->setTextFormat(Qt::PlainText);
        title_->setWordWrap(true);
        title_->setAlignment(Qt::AlignHCenter);
        title_->setFont(VornDocTypography::meta(QFont::DemiBold));
        setInk(title_, Ink::secondary);
        add(title_);
    }
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("logocloud.tiles"));
    flow_ = new VornFilterBarFlow(CloudM::tileSpacing, CloudM::tileRowSpacing, CloudM::tileRowHeight, strip);
    for (const VornLogoTile& tile : resolved.tiles) {
        auto* view = new VornLogoTileView(tile, strip);
        flow_->addWidget(view);
        tiles_ << view;
    }
    add(strip);
    finish();
}

} // namespace VornDocKit
