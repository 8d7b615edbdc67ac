#include "VornDocKit/Blocks/Css/VornCss.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace CssM = VornCssMetrics;

namespace {

// The stylesheet's well: the inset colour on a rounded rectangle, the text padded inside it.
class CssWell final : public QWidget {
public:
    CssWell() { repaintOnSchemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::rounded(CssM::codeCornerRadius).fill(painter, QRectF(rect()), vornTertiaryBackground.resolve(this));
    }
};

} // namespace

VornCss::VornCss(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("css"));
    refresh();
}

VornCss::VornCss(QWidget* parent) : VornCss(Props{}, parent) {}

void VornCss::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornCss::refresh()
{
    const VornCssStyle resolved = style();
    head_ = nullptr;
    well_ = nullptr;
    text_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornCssStyle::headSymbol(), VornCssStyle::title(), VornCssStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(CssM::spacing, CssM::padding);
    head_ = addHead(VornCssStyle::glyph(), VornCssStyle::title(), {.glyphSize = CssM::glyphSize, .spacing = CssM::headSpacing});
    // The count is words, not code: the meta face as it is.
    VornDocChip::Look look = cardChipLook({CssM::chipPaddingHorizontal, CssM::chipPaddingVertical, CssM::chipCornerRadius,
                                           CssM::chipTintAlpha},
                                          Ink::secondary);
    look.font = VornDocTypography::meta();
    head_->addChip(resolved.countSentence, std::move(look)).name = QStringLiteral("css.count");
    head_->setAccessibleLabel(resolved.accessibilityLabel);

    well_ = new CssWell;
    well_->setObjectName(QStringLiteral("css.well"));
    auto* inside = new QVBoxLayout(well_);
    const int inset = qRound(CssM::codePadding);
    inside->setContentsMargins(inset, inset, inset, inset);
    text_ = new VornDocSelectableText(resolved.stylesheet, VornDocTypography::bodyCode(), CssM::lineSpacing, well_);
    text_->setObjectName(QStringLiteral("css.stylesheet"));
    setInk(text_, Ink::primary);
    inside->addWidget(text_);
    add(well_);
    finish();
}

} // namespace VornDocKit
