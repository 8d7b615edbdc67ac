/*
 * Draws a callout as a tinted rounded panel with a symbol, an optional title and a prose body. The
 * constructor builds the lasting header once; refresh() updates it and replaces the body, after
 * new props or a changed environment. drawnWith_ holds the environment of the last drawing, and
 * event() compares against it to decide whether a rebuild is due.
 */
#include "VornDocKit/Blocks/Callout/VornCallout.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocOpenerTitle.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace CalloutM = VornCalloutMetrics;

VornCallout::VornCallout(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("callout"));
    layout_ = new QVBoxLayout(this);
    const int padding = static_cast<int>(CalloutM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(static_cast<int>(CalloutM::spacing));

    auto* header = header_ = new QHBoxLayout;
    header->setSpacing(static_cast<int>(CalloutM::headSpacing));
    // The tint is a callback and not a stored color, so each call works it out from the current
    // kind and scheme.
    symbol_ = new VornDocSymbolMark(QString(), VornCalloutStyle::symbolFont().pixelSize(), [this](const QWidget*) {
        return style().tint(VornDocEnvironment::of(this).scheme());
    });
    symbol_->setObjectName(QStringLiteral("callout.symbol"));
    header->addWidget(symbol_, 0, Qt::AlignVCenter);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("callout.title"));
    // Plain text keeps a title such as "<b>" literal, where QLabel would otherwise guess at rich
    // text.
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    setInk(title_, Ink::primary);
    header->addWidget(title_, 1, Qt::AlignVCenter);
    header->addStretch(0);
    // The symbol and title were made without a parent. Adding the header to the widget's layout
    // makes them its children, and so owned by it.
    layout_->addLayout(header);

    // Must be set before refresh(), which reads it to build the body text.
    drawnWith_ = VornDocEnvironment::of(this);
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornCallout::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornCalloutStyle VornCallout::style() const
{
    // An empty title counts as none. The text is not trimmed, so a title of spaces still counts as
    // one.
    const bool hasTitle = props_.title && !props_.title->isEmpty();
    return VornCalloutStyle::resolve(props_.kind, hasTitle, VornDocEnvironment::of(this).readingStyle);
}

VornDocAttributedText VornCallout::attributed(const QString& text, const VornCalloutStyle& style,
                                              const VornDocEnvironment& environment)
{
    return VornDocProseText::readingInline(text, style.dorIdu, environment);
}

void VornCallout::refresh()
{
    const VornCalloutStyle resolved = style();
    symbol_->setSymbol(resolved.symbol());
    // longTitle_ goes in as the previous result and comes back as the new one, so it must be kept
    // between calls. The title is dereferenced only under showsTitle, which therefore may be true
    // only when a title is present.
    longTitle_ = VornDocOpenerTitle::show(*title_, *header_, longTitle_, resolved.showsTitle ? *props_.title : QString(),
                                          resolved.titleFont(), resolved.showsTitle);

    // The old body is deleted at once and a new one made, so no pointer to it may be kept across a
    // refresh.
    if (body_) {
        layout_->removeWidget(body_);
        delete body_;
    }
    body_ = new VornDocProseText(attributed(props_.text, resolved, drawnWith_),
                                 {resolved.bodyFont(), VornDocProseText::Ink::primary, resolved.bodyLineSpacing, true}, this);
    body_->setObjectName(QStringLiteral("callout.body"));
    layout_->addWidget(body_);
    update();
}

bool VornCallout::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocEnvironment now = VornDocEnvironment::of(this);
        // A change event that leaves the environment equal to the last one drawn skips the
        // rebuild. The event still goes on to QWidget either way.
        if (!(now == drawnWith_)) {
            drawnWith_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

void VornCallout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol's tint doubles as the background, with its alpha replaced by the fill value so
    // the text stays readable over it.
    QColor fill = style().tint(drawnWith_.scheme());
    fill.setAlphaF(static_cast<float>(CalloutM::fillAlpha));
    Platform::ViewKit::Shape::rounded(CalloutM::cornerRadius).fill(painter, QRectF(rect()), fill);
}

} // namespace VornDocKit
