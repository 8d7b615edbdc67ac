#include "VornDocKit/Blocks/Summary/VornSummary.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace SummaryM = VornSummaryMetrics;

namespace {

QColor summaryAccent(const QWidget* widget) { return SystemChrome::accent(VornDocEnvironment::of(widget).scheme()); }

} // namespace

VornSummary::VornSummary(Props props, QWidget* parent) : VornDocCollapsingView(parent), text_(std::move(props.text))
{
    setObjectName(QStringLiteral("summary"));
    install();
    layout_ = new QVBoxLayout(this);
    const int padding = static_cast<int>(SummaryM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(static_cast<int>(SummaryM::spacing));
    auto* head = new QHBoxLayout;
    head->setSpacing(static_cast<int>(SummaryM::headSpacing));
    const QFont symbolFont = textStyleFont(TextStyle::subheadline, QFont::DemiBold);
    symbol_ = new VornDocSymbolMark(QStringLiteral("text.book.closed.fill"), QFontMetricsF(symbolFont).height(),
                                    [](const QWidget* mark) { return summaryAccent(mark); });
    symbol_->setObjectName(QStringLiteral("summary.symbol"));
    head->addWidget(symbol_, 0, Qt::AlignVCenter);
    // In the platform's accent, not the theme's.
    title_ = new VornDocFittingText(QStringLiteral("Summary"), {VornSummaryStyle().titleFont(),
                                                                [](const QWidget* text) { return summaryAccent(text); }});
    title_->setObjectName(QStringLiteral("summary.title"));
    head->addWidget(title_, 1, Qt::AlignVCenter);
    layout_->addLayout(head);
    drawnWith_ = VornDocEnvironment::of(this);
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornSummary::setProps(Props props)
{
    if (props.text == text_) return;
    text_ = std::move(props.text);
    refresh();
}

VornDocAttributedText VornSummary::attributed(const QString& text, const VornSummaryStyle& style, const VornDocEnvironment& environment)
{
    return VornDocProseText::readingInline(text, style.dorIdu, environment);
}

void VornSummary::refresh()
{
    const VornSummaryStyle resolved = VornSummaryStyle::resolve(drawnWith_.readingStyle);
    title_->setLook({resolved.titleFont(), title_->look().ink});
    if (body_) {
        layout_->removeWidget(body_);
        delete body_;
    }
    // The untrimmed text: trimming only decides whether there is a card at all.
    body_ = new VornDocProseText(attributed(text_, resolved, drawnWith_),
                                 {resolved.bodyFont(), VornDocProseText::Ink::primary, resolved.bodyLineSpacing, true}, this);
    body_->setObjectName(QStringLiteral("summary.body"));
    layout_->addWidget(body_);
    followContent();
    update();
}

QString VornSummary::accessibleLabel() const { return title_->text() + QStringLiteral(", ") + body_->plainText(); }

bool VornSummary::event(QEvent* event)
{
    // A view built before it was placed learns its environment when it gets its parent.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocEnvironment now = VornDocEnvironment::of(this);
        if (!(now == drawnWith_)) {
            drawnWith_ = now;
            refresh();
        }
    }
    return VornDocCollapsingView::event(event);
}

void VornSummary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = summaryAccent(this);
    QColor fill = accent;
    fill.setAlphaF(static_cast<float>(SummaryM::fillAlpha));
    QColor stroke = accent;
    stroke.setAlphaF(static_cast<float>(SummaryM::strokeAlpha));
    const auto card = Platform::ViewKit::Shape::rounded(SummaryM::cornerRadius);
    card.fill(painter, QRectF(rect()), fill);
    card.strokeInside(painter, QRectF(rect()), stroke, SummaryM::strokeWidth);
}

} // namespace VornDocKit
