/*
 * Rebuilds the output card when its props change, and lays out the row of facts above the text.
 * VornOutput::refresh() resolves the style and either shows the placard or adds the head and body
 * the style calls for. The head measures its facts once, in its constructor, and keeps their
 * boxes; layOut() and paintItem() only read them back. Changed facts therefore mean a new head,
 * while colours are looked up at paint time and need only a repaint.
 */
#include "VornDocKit/Blocks/Output/VornOutput.h"

#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

namespace VornDocKit {

namespace OutputM = VornOutputMetrics;

VornOutputHead::VornOutputHead(const VornOutputStyle& resolved, QWidget* parent) : VornDocPaintedView(parent)
{
    setObjectName(QStringLiteral("output.head"));
    repaintOnSchemeChange(this);
    label_ = resolved.accessibilityLabel;
    const QFont caption = VornDocTypography::meta();
    const auto fact = [this](const QString& text, const QFont& font) {
        Fact& added = facts_.emplace_back();
        added.text = VornDocTextLine(text, font);
    };
    if (resolved.forLabel) fact(*resolved.forLabel, VornDocTypography::monospaced(caption));
    if (resolved.exitLabel) {
        Fact& chip = facts_.emplace_back();
        chip.isChip = true;
        // The look is set before the text because the text is built with the look's font. An ok
        // run takes the accent ink, any other the secondary.
        chip.look = cardChipLook({OutputM::chipPaddingHorizontal, OutputM::chipPaddingVertical, OutputM::chipCornerRadius, OutputM::chipTintAlpha},
                                 resolved.isOk ? Ink::accent : Ink::secondary);
        chip.text = VornDocTextLine(*resolved.exitLabel, chip.look.font);
    }
    // Digits of one width, as a time is read.
    if (resolved.timestamp) fact(*resolved.timestamp, VornDocFonts::tabularDigits(caption));
    if (resolved.formatLabel) fact(*resolved.formatLabel, caption);
    // A text fills the row's height and centres its line in it; the chip keeps its own height, centred
    // with the odd pixel below.
    QList<QSize> sizes;
    // The tallest fact sets the row's height. A chip 20 high in a row of 25 starts at (25 - 20) /
    // 2 = 2, leaving 2 pixels above and 3 below.
    int height = 0;
    for (const Fact& each : facts_) {
        sizes.append(each.isChip ? VornDocChip::size(each.text, each.look) : each.text.labelSize());
        height = std::max(height, sizes.back().height());
    }
    int x = 0;
    for (qsizetype i = 0; i < facts_.size(); ++i) {
        // The gap goes between facts, not before the first, so x ends at the row's full width.
        if (i > 0) x += qRound(OutputM::headSpacing);
        const QSize size = sizes[i];
        facts_[i].box = facts_[i].isChip ? QRect(x, (height - size.height()) / 2, size.width(), size.height()) : QRect(x, 0, size.width(), height);
        x += size.width();
    }
    natural_ = QSize(x, height);
}

const VornOutputHead::Fact* VornOutputHead::exitChip() const
{
    // The constructor makes at most one chip, so the first found is the only one.
    for (const Fact& fact : facts_)
        if (fact.isChip) return &fact;
    return nullptr;
}

QColor VornOutputHead::inkColor(const Fact& fact) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // The namespace is spelled out because the member of the same name hides the free function. A
    // chip's ink comes from its look; its own ink field just keeps the default.
    return fact.isChip ? fact.look.ink(environment) : VornDocKit::inkColor(fact.ink, environment);
}

QColor VornOutputHead::fillColor(const Fact& fact) const { return fact.isChip ? fact.look.fill(VornDocEnvironment::of(this)) : QColor(); }

std::unique_ptr<VornDocPaintedLayout> VornOutputHead::layOut(int) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    for (qsizetype i = 0; i < facts_.size(); ++i) {
        VornDocPaintedItem& item = layout->items.emplace_back();
        // The part is the index into facts_, which paintItem() uses to find the fact again.
        item.part = int(i);
        item.rect = QRectF(facts_[i].box);
    }
    layout->height = natural_.height();
    return layout;
}

void VornOutputHead::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const Fact& fact = facts_[layout.items[std::size_t(index)].part];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (fact.isChip) {
        VornDocChip::paint(painter, QRectF(fact.box), fact.text, fact.look, environment);
        return;
    }
    drawCardText(painter, fact.text, VornDocKit::inkColor(fact.ink, environment), fact.box);
}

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
    // Cleared first, so head() and body() are null on the placard path, and whichever of the two
    // the style leaves out stays null.
    head_ = nullptr;
    body_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornOutputStyle::headSymbol(), VornOutputStyle::title(), VornOutputStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(OutputM::spacing, OutputM::padding);
    if (resolved.hasHead) {
        head_ = new VornOutputHead(resolved);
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
