/*
 * Builds and paints the citation chip. The constructor lays out the glyph once, while refresh()
 * replaces the text view whenever the props change and then lets the collapsing base class follow
 * the new content. The style is resolved from the props on demand, so there is no cached copy to
 * keep in step.
 */
#include "VornDocKit/Blocks/Cite/VornCite.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QPainter>

namespace VornDocKit {

namespace CiteM = VornCiteMetrics;

VornCite::VornCite(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("cite"));
    // Maximum makes the size hint the widest the chip may grow, so it hugs its line instead of
    // filling the row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    const int horizontal = static_cast<int>(CiteM::chipPaddingHorizontal), vertical = static_cast<int>(CiteM::chipPaddingVertical);
    row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row->setSpacing(static_cast<int>(CiteM::chipSpacing));
    glyph_ = new VornDocSymbolMark(QStringLiteral("quote.opening"), CiteM::keyGlyphSize,
                                   [](const QWidget* mark) { return VornDocEnvironment::of(mark).vornTheme.accent; });
    glyph_->setObjectName(QStringLiteral("cite.glyph"));
    row->addWidget(glyph_, 0, Qt::AlignVCenter);
    install();
    refresh();
    repaintOnSchemeChange(this);
}

void VornCite::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornCite::refresh()
{
    const VornCiteStyle resolved = style();
    // Null on the first call, which delete accepts. Later calls destroy the old view, and Qt takes
    // it out of the layout, so a pointer kept from textView() does not outlive a refresh.
    delete text_;
    text_ = new VornDocProseText(VornDocAttributedText::of(VornDocInlineMarkdown::runs(resolved.text), VornDocTypography::bodyCode()),
                                 {textStyleFont(TextStyle::footnote), VornDocProseText::Ink::primary, 0, false}, this);
    text_->setObjectName(QStringLiteral("cite.text"));
    layout()->addWidget(text_);
    followContent();
}

void VornCite::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt paints a parent before its children, so this ground lies under the glyph and the text.
    Platform::ViewKit::Shape::rounded(CiteM::chipCornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
}

} // namespace VornDocKit
