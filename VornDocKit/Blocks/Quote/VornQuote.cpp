#include "VornDocKit/Blocks/Quote/VornQuote.h"

#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

VornQuote::VornQuote(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(barWidth + barGap), 2, 0, 2);
    column->setSpacing(4);
    content_ = new QLabel(props_.content, this);
    content_->setTextFormat(Qt::PlainText);
    content_->setWordWrap(true);
    content_->setFont(VornDocTypography::bodyItalic());
    setInk(content_, Ink::primary);
    column->addWidget(content_);
    if (props_.attribution) {
        auto* attribution = new QLabel(QStringLiteral("\u2014 ") + *props_.attribution, this);
        attribution->setTextFormat(Qt::PlainText);
        attribution->setFont(textStyleFont(TextStyle::caption));
        setInk(attribution, Ink::secondary);
        column->addWidget(attribution);
    }
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornQuote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, barWidth, height()), VornDocEnvironment::of(this).vornTheme.accent);
}

} // namespace VornDocKit
