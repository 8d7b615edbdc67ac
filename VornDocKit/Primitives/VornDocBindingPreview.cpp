/*
 * Builds two one-row widgets from a symbol mark and text in the meta font. Both get their mark
 * from previewMark, so symbols match the text in size and differ only in ink. The constructors
 * create the children and fix their fonts, inks and gaps; the setters afterwards only pass new
 * symbols and strings to those children, which Qt's parent ownership deletes along with the row.
 */
#include "VornDocKit/Primitives/VornDocBindingPreview.h"

#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace VornDocKit {

namespace {

// Between a label's symbol and its words, and the least gap between the head's label and its source.
constexpr int previewLabelGap = 4;
constexpr int previewHeadSpacing = 8;

// The mark's size is the meta font's ascent rounded up to a whole pixel. The ink is captured by
// value because the callable outlives this call, and the colour is looked up from the environment
// of the mark passed in, not fixed here.
VornDocSymbolMark* previewMark(const QString& symbol, Ink ink, QWidget* parent)
{
    return new VornDocSymbolMark(symbol, std::ceil(QFontMetricsF(VornDocTypography::meta()).ascent()),
                                 [ink](const QWidget* mark) { return inkColor(ink, VornDocEnvironment::of(mark)); }, parent);
}

} // namespace

VornDocBindingHead::VornDocBindingHead(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("binding.head"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // No uniform spacing, because the two gaps in this row differ: 4 after the mark and at least 8
    // before the source.
    row->setSpacing(0);
    mark_ = previewMark(QString(), Ink::secondary, this);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    row->addSpacing(previewLabelGap);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("binding.label"));
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    // Without this, QLabel would guess the format and could render a label containing tags as rich
    // text.
    label_->setTextFormat(Qt::PlainText);
    setInk(label_, Ink::secondary);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    // The source keeps at least this far from the label and sits at the trailing end.
    row->addSpacing(previewHeadSpacing);
    row->addStretch(1);
    source_ = new VornDocLineLimitedText(QString(), VornDocTypography::monospaced(VornDocTypography::meta()), 1, Ink::secondary,
                                         Qt::ElideMiddle, this);
    source_->setObjectName(QStringLiteral("binding.source"));
    row->addWidget(source_, 0, Qt::AlignVCenter);
}

void VornDocBindingHead::setLabel(const QString& symbol, const QString& label)
{
    mark_->setSymbol(symbol);
    label_->setText(label);
}

void VornDocBindingHead::setSource(const QString& source)
{
    source_->setText(source);
    // The label's row stays when the source is empty; a later non-empty source brings it back.
    source_->setVisible(!source.isEmpty());
}

VornDocFootnote::VornDocFootnote(QString symbol, bool monospaced, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(previewLabelGap);
    mark_ = previewMark(std::move(symbol), Ink::tertiary, this);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    const QFont font = monospaced ? VornDocTypography::monospaced(VornDocTypography::meta()) : VornDocTypography::meta();
    text_ = new VornDocLineLimitedText(QString(), font, 1, Ink::tertiary, Qt::ElideRight, this);
    // The stretch gives the text all the width left beside the mark.
    row->addWidget(text_, 1, Qt::AlignVCenter);
}

void VornDocFootnote::setSymbol(const QString& symbol) { mark_->setSymbol(symbol); }

// Empty text hides nothing here, unlike the head's source: the mark stays.
void VornDocFootnote::setText(const QString& text) { text_->setText(text); }

QString VornDocFootnote::text() const { return text_->text(); }

} // namespace VornDocKit
