#include "VornDocKit/Blocks/Quote/VornQuote.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <memory>

namespace VornDocKit {

namespace QuoteM = VornQuoteMetrics;

namespace {

// The attribution as its label drew it: the meta face, wrapping.
VornDocLabelText quoteAttribution(const QString& text) { return {text, VornDocTypography::meta(), Qt::AlignLeft | Qt::AlignVCenter, true}; }

} // namespace

VornQuote::VornQuote(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("quote"));
    reading_ = VornDocEnvironment::of(this).readingStyle;
    rebuild();
    repaintOnSchemeChange(this);
}

void VornQuote::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornQuoteStyle VornQuote::style() const { return VornQuoteStyle::resolve(props_.attribution, VornDocEnvironment::of(this).readingStyle); }

void VornQuote::rebuild()
{
    // The old words stay alive until no kept layout names them.
    const std::unique_ptr<QWidget> old(content_);
    preferredWidth_ = -1;
    resolved_ = VornQuoteStyle::resolve(props_.attribution, reading_);
    attribution_ = resolved_.showsAttribution ? VornDocKeptLabel(quoteAttribution(resolved_.attributionText)) : VornDocKeptLabel();
    // Verbatim: no reflow and no Markdown, so marks and hard line breaks show as written.
    content_ = new VornDocProseText({props_.content, {}}, {resolved_.bodyFont(), VornDocProseText::Ink::primary, resolved_.bodyLineSpacing, true}, this);
    content_->setObjectName(QStringLiteral("quote.content"));
    if (isVisible()) content_->show();
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornQuote::layOut(int width) const
{
    auto laid = std::make_unique<VornDocPaintedLayout>();
    const int left = qRound(QuoteM::leadingInset);
    const int inner = std::max(1, width - left);
    int y = qRound(QuoteM::paddingVertical);
    const int content = content_->heightForWidth(inner);
    VornDocPaintedItem& words = laid->items.emplace_back();
    words.part = static_cast<int>(Part::content);
    words.rect = QRect(left, y, inner, content);
    // Read as itself, in its place before the attribution.
    words.widget = content_;
    y += content;
    if (resolved_.showsAttribution) {
        y += qRound(QuoteM::spacing);
        const int height = attribution_.heightForWidth(inner);
        VornDocPaintedItem& attribution = laid->items.emplace_back();
        attribution.part = static_cast<int>(Part::attribution);
        attribution.rect = QRect(left, y, inner, height);
        attribution.role = QAccessible::StaticText;
        attribution.name = resolved_.attributionText;
        y += height;
    }
    laid->height = y + qRound(QuoteM::paddingVertical);
    return laid;
}

int VornQuote::preferredWidth() const
{
    // Measured once per contents: layouts ask the size hints over and over.
    if (preferredWidth_ >= 0) return preferredWidth_;
    int widest = content_->sizeHint().width();
    if (resolved_.showsAttribution) widest = std::max(widest, attribution_.sizeHint().width());
    preferredWidth_ = widest + qRound(QuoteM::leadingInset);
    return preferredWidth_;
}

void VornQuote::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<std::size_t>(index)];
    if (static_cast<Part>(item.part) == Part::attribution)
        attribution_.paint(painter, item.rect.toRect(), inkColor(Ink::secondary, VornDocEnvironment::of(this)));
}

bool VornQuote::event(QEvent* event)
{
    if (takesNewReadingStyle(event, this, reading_)) rebuild();
    return VornDocPaintedView::event(event);
}

} // namespace VornDocKit
