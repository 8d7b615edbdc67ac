/*
 * Rebuilds the card from its props whenever they change: the body is resolved into a style, which
 * picks either the placard or a head with a count chip above a well holding the text. The head,
 * well and text pointers describe the latest build, and on the placard they are null, so callers
 * of the accessors must check. CssWell has no layout: it asks its text for sizes, adds the inset
 * and places the text itself on resize.
 */
#include "VornDocKit/Blocks/Css/VornCss.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

namespace VornDocKit {

namespace CssM = VornCssMetrics;

namespace {

// The stylesheet's well: the inset colour on a rounded rectangle, the text padded inside it. It places its
// one text itself: a box layout around a single child only repeated the child's answers, several times each.
class CssWell final : public QWidget {
public:
    // Reparenting makes the text a Qt child of the well, so it is deleted with the well and text_
    // needs no delete of its own.
    explicit CssWell(VornDocSelectableText* text) : text_(text)
    {
        text_->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        repaintOnSchemeChange(this);
    }

    bool hasHeightForWidth() const override { return true; }
    // With a padding of 12, a width of 300 asks the text about 276 and adds 24 to its answer;
    // below 24 the text is asked about 0, not a negative width.
    int heightForWidth(int width) const override { return text_->heightForWidth(std::max(0, width - 2 * inset())) + 2 * inset(); }
    QSize sizeHint() const override { return text_->sizeHint() + QSize(2 * inset(), 2 * inset()); }
    QSize minimumSizeHint() const override { return text_->minimumSizeHint() + QSize(2 * inset(), 2 * inset()); }

protected:
    void resizeEvent(QResizeEvent*) override { text_->setGeometry(rect().adjusted(inset(), inset(), -inset(), -inset())); }
    // The text asks for new room: the well passes the ask on to the card.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) updateGeometry();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::rounded(CssM::codeCornerRadius).fill(painter, QRectF(rect()), vornTertiaryBackground.resolve(this));
    }

private:
    static int inset() { return qRound(CssM::codePadding); }

    VornDocSelectableText* text_;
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
    // Equal props keep the present widgets instead of rebuilding them.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornCss::refresh()
{
    const VornCssStyle resolved = style();
    // Cleared before the branch, so the early return below leaves no pointer to an earlier build
    // and countPill() gives null too.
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
    // countPill() finds the chip by this name, so change both together.
    head_->addChip(resolved.countSentence, std::move(look)).name = QStringLiteral("css.count");
    head_->setAccessibleLabel(resolved.accessibilityLabel);

    text_ = new VornDocSelectableText(resolved.stylesheet, VornDocTypography::bodyCode(), CssM::lineSpacing);
    text_->setObjectName(QStringLiteral("css.stylesheet"));
    setInk(text_, Ink::primary);
    well_ = new CssWell(text_);
    well_->setObjectName(QStringLiteral("css.well"));
    add(well_);
    finish();
}

} // namespace VornDocKit
