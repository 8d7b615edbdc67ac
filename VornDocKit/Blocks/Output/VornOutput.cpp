#include "VornDocKit/Blocks/Output/VornOutput.h"

#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>

namespace VornDocKit {

namespace OutputM = VornOutputMetrics;

namespace {

QLabel* factText(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, Ink::secondary);
    return label;
}

} // namespace

VornOutput::VornOutput(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("output"));
    setFrameLook({.insetFill = true});
    refresh();
}

VornOutput::VornOutput(QWidget* parent) : VornOutput(Props{}, parent) {}

void VornOutput::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornOutput::refresh()
{
    const VornOutputStyle resolved = style();
    head_ = nullptr;
    exitChip_ = nullptr;
    body_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornOutputStyle::headSymbol(), VornOutputStyle::title(), VornOutputStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(OutputM::spacing, OutputM::padding);
    if (resolved.hasHead) {
        head_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined);
        head_->setObjectName(QStringLiteral("output.head"));
        head_->setAccessibleLabel(resolved.accessibilityLabel);
        auto* row = new QHBoxLayout(head_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(qRound(OutputM::headSpacing));
        const QFont caption = VornDocTypography::meta();
        if (resolved.forLabel) row->addWidget(factText(*resolved.forLabel, VornDocTypography::monospaced(caption), head_));
        if (resolved.exitLabel) {
            exitChip_ = makeCardChip(*resolved.exitLabel, resolved.isOk ? Ink::accent : Ink::secondary,
                                     {OutputM::chipPaddingHorizontal, OutputM::chipPaddingVertical, OutputM::chipCornerRadius,
                                      OutputM::chipTintAlpha},
                                     head_);
            exitChip_->setObjectName(QStringLiteral("output.exit"));
            row->addWidget(exitChip_, 0, Qt::AlignVCenter);
        }
        // The caption face as it is: this Qt has no per-font switch for tabular figures.
        if (resolved.timestamp) row->addWidget(factText(*resolved.timestamp, caption, head_));
        if (resolved.formatLabel) row->addWidget(factText(*resolved.formatLabel, caption, head_));
        row->addStretch(1);
        add(head_);
    }
    if (resolved.hasBody) {
        // The run's text as captured: never trimmed, reflowed only where a line is wider than the card.
        body_ = new VornDocSelectableText(props_.content, VornDocTypography::bodyCode());
        body_->setObjectName(QStringLiteral("output.body"));
        setInk(body_, Ink::primary);
        add(body_);
    }
    finish();
}

} // namespace VornDocKit
