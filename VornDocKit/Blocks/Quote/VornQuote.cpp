#include "VornDocKit/Blocks/Quote/VornQuote.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace VornDocKit {

namespace QuoteM = VornQuoteMetrics;

VornQuote::VornQuote(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("quote"));
    column_ = new QVBoxLayout(this);
    const int vertical = qRound(QuoteM::paddingVertical);
    column_->setContentsMargins(qRound(QuoteM::leadingInset), vertical, 0, vertical);
    column_->setSpacing(qRound(QuoteM::spacing));
    reading_ = VornDocEnvironment::of(this).readingStyle;
    rebuild();
    followScheme(this);
}

void VornQuote::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornQuoteStyle VornQuote::style() const { return VornQuoteStyle::resolve(props_.attribution, VornDocEnvironment::of(this).readingStyle); }

int VornQuote::heightForWidth(int width) const { return column_->totalHeightForWidth(width); }

void VornQuote::rebuild()
{
    delete content_;
    delete attribution_;
    attribution_ = nullptr;
    const VornQuoteStyle resolved = VornQuoteStyle::resolve(props_.attribution, reading_);
    // Verbatim: no reflow and no Markdown, so marks and hard line breaks show as written.
    content_ = new VornDocProseText({props_.content, {}}, {resolved.bodyFont(), VornDocProseText::Ink::primary, resolved.bodyLineSpacing, true}, this);
    content_->setObjectName(QStringLiteral("quote.content"));
    column_->addWidget(content_);
    if (resolved.showsAttribution) {
        attribution_ = new QLabel(resolved.attributionText, this);
        attribution_->setObjectName(QStringLiteral("quote.attribution"));
        attribution_->setTextFormat(Qt::PlainText);
        attribution_->setWordWrap(true);
        attribution_->setFont(VornDocTypography::meta());
        setInk(attribution_, Ink::secondary);
        column_->addWidget(attribution_);
    }
    applyScheme(this);
    updateGeometry();
}

bool VornQuote::event(QEvent* event)
{
    if (takesNewReadingStyle(event, this, reading_)) rebuild();
    return QWidget::event(event);
}

} // namespace VornDocKit
