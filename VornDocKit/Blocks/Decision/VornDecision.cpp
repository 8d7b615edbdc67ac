/*
 * Draws one decision record as a rounded panel: a status chip and date, a row of deciders, then
 * the body prose. The constructor builds the fixed widgets once, and refresh() fills them from the
 * props and the reading style and makes the body anew. New props and a changed reading style both
 * lead to refresh().
 */
#include "VornDocKit/Blocks/Decision/VornDecision.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace DecisionM = VornDecisionMetrics;

VornDecision::VornDecision(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("decision"));
    layout_ = new QVBoxLayout(this);
    const int padding = static_cast<int>(DecisionM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(static_cast<int>(DecisionM::spacing));

    auto* head = new QHBoxLayout;
    head->setSpacing(static_cast<int>(DecisionM::headSpacing));
    chip_ = new VornDocChip(QString(), {});
    chip_->setObjectName(QStringLiteral("decision.chip"));
    head->addWidget(chip_, 0, Qt::AlignVCenter);
    date_ = new QLabel;
    date_->setObjectName(QStringLiteral("decision.date"));
    // Keeps an authored date literal; by default QLabel would render text that looks like rich
    // text as markup.
    date_->setTextFormat(Qt::PlainText);
    setInk(date_, Ink::secondary);
    head->addWidget(date_, 0, Qt::AlignVCenter);
    // Takes the spare width, so the chip and date stay together at the leading edge.
    head->addStretch(1);
    layout_->addLayout(head);

    deciders_ = new QWidget;
    deciders_->setObjectName(QStringLiteral("decision.deciders"));
    auto* row = new QHBoxLayout(deciders_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(DecisionM::decidersSpacing));
    people_ = new VornDocSymbolMark(QStringLiteral("person.2.fill"), 12,
                                    [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); });
    row->addWidget(people_, 0, Qt::AlignVCenter);
    names_ = new VornDocLineLimitedText(QString(), QFont(), DecisionM::decidersLineLimit, Ink::secondary);
    names_->setObjectName(QStringLiteral("decision.names"));
    row->addWidget(names_, 1, Qt::AlignVCenter);
    layout_->addWidget(deciders_);

    // Records the reading style that refresh() is about to draw, so event() has something to
    // compare a later change with.
    drawnReading_ = VornDocEnvironment::of(this).readingStyle;
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

// Equal props return early, which spares the body from being deleted and rebuilt for nothing.
void VornDecision::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornDecisionStyle VornDecision::style() const
{
    // An empty date counts as no date.
    const bool hasDate = props_.date && !props_.date->isEmpty();
    return VornDecisionStyle::resolve(props_.status, hasDate, props_.deciders.size(), VornDocEnvironment::of(this).readingStyle);
}

VornDocAttributedText VornDecision::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

// Safe to repeat: the fixed widgets are overwritten and the body is replaced. A pointer to the
// body is therefore invalid after any call.
void VornDecision::refresh()
{
    const VornDecisionStyle resolved = style();
    const VornDecisionStyle::Verdict verdict = resolved.verdict;
    chip_->setLook({resolved.chipFont(), DecisionM::chipPaddingHorizontal, DecisionM::chipPaddingVertical,
                    [verdict](const VornDocEnvironment& environment) { return VornDecisionStyle::tint(verdict, environment); },
                    [](const VornDocEnvironment&) { return QColor(Qt::white); }});
    chip_->setText(resolved.chipLabel);
    // The spoken label carries the status as authored, while the chip shows the label resolved
    // from it.
    chip_->setAccessibleLabel(QStringLiteral("Status ") + props_.status);
    date_->setFont(resolved.metaFont());
    // The date is dereferenced on showsDate alone, so the style may set that flag only when it was
    // told there is a date.
    date_->setText(resolved.showsDate ? *props_.date : QString());
    date_->setVisible(resolved.showsDate);
    const QFont meta = resolved.metaFont();
    people_->setFixedSize(meta.pixelSize(), meta.pixelSize());
    // The constructor made names_ as this type, so the cast holds.
    auto* names = static_cast<VornDocLineLimitedText*>(names_);
    names->setFont(meta);
    names->setText(props_.deciders.join(QStringLiteral(", ")));
    deciders_->setVisible(resolved.showsDeciders);

    if (body_) {
        layout_->removeWidget(body_);
        delete body_;
    }
    body_ = new VornDocProseText(attributed(props_.text),
                                 {resolved.bodyFont(), VornDocProseText::Ink::primary, resolved.bodyLineSpacing, true}, this);
    body_->setObjectName(QStringLiteral("decision.body"));
    // Adding at the end keeps the body last, below the head and deciders that the constructor
    // placed.
    layout_->addWidget(body_);
    update();
}

bool VornDecision::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocReadingStyle now = VornDocEnvironment::of(this).readingStyle;
        // Fonts and spacing depend on the reading style, so other environment changes need no
        // rebuild here. The event still goes on to QWidget.
        if (now != drawnReading_) {
            drawnReading_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

void VornDecision::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved at each paint, so a scheme change needs only a repaint. Only the
    // panel is filled here; the child widgets draw over it.
    Platform::ViewKit::Shape::rounded(DecisionM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
}

} // namespace VornDocKit
