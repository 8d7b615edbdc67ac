#include "VornDocKit/Blocks/Testimonial/VornTestimonial.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace TestimonialM = VornTestimonialMetrics;

VornTestimonial::VornTestimonial(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    install();
    setObjectName(QStringLiteral("testimonial"));
    column_ = new QVBoxLayout(this);
    const int padding = qRound(TestimonialM::padding);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(qRound(TestimonialM::spacing));
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornTestimonial::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornDocAttributedText VornTestimonial::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

int VornTestimonial::heightForWidth(int width) const { return column_->totalHeightForWidth(width); }

QString VornTestimonial::accessibleLabel() const
{
    QStringList parts{quote_->plainText()};
    if (attribution_) parts << attribution_->text();
    return parts.join(QStringLiteral(", "));
}

void VornTestimonial::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    attribution_ = nullptr;
    const VornTestimonialStyle resolved = style();
    const QFont markFont = textStyleFont(TextStyle::title2, QFont::DemiBold);
    mark_ = new VornDocSymbolMark(QStringLiteral("quote.opening"), QFontMetricsF(markFont).height(), [](const QWidget* w) {
        QColor accent = VornDocEnvironment::of(w).vornTheme.accent;
        accent.setAlphaF(static_cast<float>(TestimonialM::quoteAlpha));
        return accent;
    }, this);
    mark_->setObjectName(QStringLiteral("testimonial.mark"));
    column_->addWidget(mark_, 0, Qt::AlignLeading);
    QFont italic = textStyleFont(TextStyle::body);
    italic.setItalic(true);
    quote_ = new VornDocProseText(attributed(props_.text), {italic, VornDocProseText::Ink::primary, 0, true}, this);
    quote_->setObjectName(QStringLiteral("testimonial.quote"));
    column_->addWidget(quote_);
    if (resolved.showsAttribution) {
        attribution_ = new QLabel(resolved.attribution, this);
        attribution_->setObjectName(QStringLiteral("testimonial.attribution"));
        attribution_->setTextFormat(Qt::PlainText);
        attribution_->setWordWrap(true);
        attribution_->setFont(textStyleFont(TextStyle::footnote, QFont::DemiBold));
        setInk(attribution_, Ink::secondary);
        column_->addWidget(attribution_);
    }
    column_->addStretch(1);
    applyScheme(this);
    updateGeometry();
}

void VornTestimonial::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    VornCardBackground::paint(painter, QRectF(rect()), vornSecondaryBackground.resolve(environment), environment.vornTheme,
                              inkColor(Ink::primary, environment));
}

} // namespace VornDocKit
