#include "VornDocKit/Blocks/Timeline/VornTimeline.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace TimelineM = VornTimelineMetrics;
using Platform::ViewKit::Shape;

namespace {

enum TimelinePart { titlePart, groupPart, entryPart };

struct EntryGeometry {
    QRect when, label;
    QRectF dot, rail;
};

class TimelineLayout final : public VornDocPaintedLayout {
public:
    // Per item: what it is, and for an entry its parts; for a head or the title the text's box.
    std::vector<TimelinePart> kinds;
    std::vector<EntryGeometry> entries;
    std::vector<QRect> textBoxes;
    // Per item: its text, kept by the view, and for an entry its row.
    std::vector<const VornDocKeptLabel*> texts;
    std::vector<qsizetype> rows;
};

QFont titleFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont groupFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

// The when column's digits take one width, so that dates and times of a column line up digit under digit.
QFont whenFont() { return VornDocFonts::tabularDigits(VornDocTypography::meta()); }

int whenHeight() { return static_cast<int>(std::ceil(QFontMetricsF(whenFont()).height())); }

VornDocKeptLabel entryText(const QString& label) { return VornDocKeptLabel({label, VornDocTypography::body(), Qt::AlignLeft | Qt::AlignTop, true}); }

constexpr int whenLeft = static_cast<int>(TimelineM::padding);
constexpr int railLeft = whenLeft + static_cast<int>(TimelineM::whenWidth + TimelineM::columnSpacing);
constexpr int labelLeft = railLeft + static_cast<int>(TimelineM::dotSize + TimelineM::columnSpacing);

} // namespace

VornTimeline::VornTimeline(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("timeline"));
    refresh();
    repaintOnSchemeChange(this);
}

void VornTimeline::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornTimeline::refresh()
{
    style_ = VornTimelineStyle::resolve(props_.title, props_.entries);
    // Shaped once here: every width a layout asks measures and draws these same texts.
    texts_.title = style_.title ? VornDocKeptLabel({*style_.title, titleFont()}) : VornDocKeptLabel();
    texts_.heads.clear();
    texts_.labels.clear();
    for (const VornTimelineRow& row : style_.rows) {
        texts_.heads.push_back(row.groupHead ? VornDocKeptLabel({row.groupHead->toUpper(), groupFont()}) : VornDocKeptLabel());
        texts_.labels.push_back(entryText(row.label));
    }
    delete placard_;
    placard_ = nullptr;
    if (style_.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornTimelineStyle::headSymbol(), style_.title.value_or(VornTimelineStyle::fallbackTitle()),
                                               VornTimelineStyle::emptyDetail(), this);
        placard_->setObjectName(QStringLiteral("timeline.placard"));
        placard_->setGeometry(rect());
        if (isVisible()) placard_->show();
    }
    preferredWidth_ = -1;
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornTimeline::layOut(int width) const
{
    auto layout = std::make_unique<TimelineLayout>();
    if (placard_) {
        layout->height = placard_->hasHeightForWidth() ? placard_->heightForWidth(width) : placard_->sizeHint().height();
        return layout;
    }
    const int padding = static_cast<int>(TimelineM::padding);
    const int inner = std::max(0, width - 2 * padding);
    const auto add = [&layout](TimelinePart kind, QRect box, QAccessible::Role role, QString name, const VornDocKeptLabel* text,
                               qsizetype row) {
        VornDocPaintedItem& item = layout->items.emplace_back();
        item.rect = QRectF(box);
        item.part = static_cast<int>(layout->kinds.size());
        item.role = role;
        item.name = std::move(name);
        layout->kinds.push_back(kind);
        layout->entries.emplace_back();
        layout->textBoxes.push_back(box);
        layout->texts.push_back(text);
        layout->rows.push_back(row);
    };
    int top = padding;
    if (style_.title) {
        const QRect box(padding, top, inner, texts_.title.sizeHint().height());
        add(titlePart, box, QAccessible::Heading, *style_.title, &texts_.title, -1);
        top = box.bottom() + 1 + static_cast<int>(TimelineM::spacing);
    }
    const int labelWidth = std::max(0, width - padding - labelLeft);
    for (qsizetype r = 0; r < style_.rows.size(); ++r) {
        const VornTimelineRow& row = style_.rows[r];
        const VornDocKeptLabel& label = texts_.labels[size_t(r)];
        if (row.groupHead) {
            const VornDocKeptLabel& head = texts_.heads[size_t(r)];
            const int above = row.index == 0 ? 0 : static_cast<int>(TimelineM::groupTopPadding);
            const int line = head.sizeHint().height();
            add(groupPart, QRect(padding, top + above, inner, line), QAccessible::Heading, head.text(), &head, r);
            top += above + line + static_cast<int>(TimelineM::groupBottomPadding);
        }
        EntryGeometry entry;
        const int below = row.isLast ? 0 : static_cast<int>(TimelineM::rowSpacing);
        entry.label = QRect(labelLeft, top, labelWidth, label.heightForWidth(labelWidth));
        entry.when = QRect(whenLeft, top + 1, static_cast<int>(TimelineM::whenWidth), whenHeight());
        const int height = std::max({entry.when.height() + 1, static_cast<int>(TimelineM::dotTopPadding + TimelineM::dotSize),
                                     entry.label.height() + below});
        entry.dot = QRectF(railLeft, top + TimelineM::dotTopPadding, TimelineM::dotSize, TimelineM::dotSize);
        if (!row.isLast) {
            const double railTop = top + TimelineM::dotTopPadding + TimelineM::dotSize;
            entry.rail = QRectF(railLeft + (TimelineM::dotSize - TimelineM::railWidth) / 2, railTop, TimelineM::railWidth,
                                std::max(0.0, top + height - railTop));
        }
        add(entryPart, QRect(padding, top, inner, height), QAccessible::StaticText, row.accessibilityLabel, &label, r);
        layout->entries.back() = entry;
        top += height;
    }
    layout->height = top + padding;
    return layout;
}

void VornTimeline::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    if (placard_) return;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const Shape card = Shape::rounded(environment.vornTheme.radiusCard);
    const QRectF box = QRectF(rect());
    card.fill(painter, box, vornSecondaryBackground.resolve(environment));
    if (environment.vornTheme.borderW > 0) card.strokeInside(painter, box, vornSeparator.resolve(environment), environment.vornTheme.borderW);
}

void VornTimeline::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const auto& timeline = static_cast<const TimelineLayout&>(layout);
    const auto part = size_t(layout.items[size_t(index)].part);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornDocKeptLabel& text = *timeline.texts[part];
    switch (timeline.kinds[part]) {
    case titlePart: text.paint(painter, timeline.textBoxes[part], inkColor(Ink::primary, environment)); return;
    case groupPart: text.paint(painter, timeline.textBoxes[part], inkColor(Ink::secondary, environment)); return;
    case entryPart: break;
    }
    const EntryGeometry& entry = timeline.entries[part];
    VornDocFittingText::paint(painter, QRectF(entry.when), style_.rows[timeline.rows[part]].when.value_or(QString()),
                              {whenFont(), {}, 1, Qt::AlignRight}, inkColor(Ink::secondary, environment));
    Shape::circle().fill(painter, entry.dot, environment.vornTheme.accent);
    if (!entry.rail.isNull()) painter.fillRect(entry.rail, vornSeparator.resolve(environment));
    text.paint(painter, entry.label, inkColor(Ink::primary, environment));
}

void VornTimeline::resizeEvent(QResizeEvent* event)
{
    VornDocPaintedView::resizeEvent(event);
    if (placard_) placard_->setGeometry(rect());
}

int VornTimeline::preferredWidth() const
{
    if (preferredWidth_ < 0) preferredWidth_ = naturalWidth();
    return preferredWidth_;
}

int VornTimeline::naturalWidth() const
{
    if (placard_) return placard_->sizeHint().width();
    const int padding = static_cast<int>(TimelineM::padding);
    int widest = style_.title ? texts_.title.sizeHint().width() : 0;
    for (qsizetype r = 0; r < style_.rows.size(); ++r) {
        if (style_.rows[r].groupHead) widest = std::max(widest, texts_.heads[size_t(r)].sizeHint().width());
        widest = std::max(widest, labelLeft - padding + texts_.labels[size_t(r)].sizeHint().width());
    }
    return widest + 2 * padding;
}

namespace {

// The item of the `occurrence`-th part of kind `kind`, or -1.
qsizetype nthOf(const VornDocPaintedLayout& layout, TimelinePart kind, int occurrence)
{
    const auto& timeline = static_cast<const TimelineLayout&>(layout);
    for (qsizetype i = 0; i < qsizetype(layout.items.size()); ++i)
        if (timeline.kinds[size_t(layout.items[size_t(i)].part)] == kind && occurrence-- == 0) return i;
    return -1;
}

} // namespace

QRect VornTimeline::entryRect(int index) const
{
    const qsizetype item = nthOf(laidOut(), entryPart, index);
    return item < 0 ? QRect() : laidOut().items[size_t(item)].rect.toRect();
}

QRect VornTimeline::whenRect(int index) const
{
    const qsizetype item = nthOf(laidOut(), entryPart, index);
    return item < 0 ? QRect() : static_cast<const TimelineLayout&>(laidOut()).entries[size_t(laidOut().items[size_t(item)].part)].when;
}

QRect VornTimeline::labelRect(int index) const
{
    const qsizetype item = nthOf(laidOut(), entryPart, index);
    return item < 0 ? QRect() : static_cast<const TimelineLayout&>(laidOut()).entries[size_t(laidOut().items[size_t(item)].part)].label;
}

QRectF VornTimeline::dotIn(int index) const
{
    const qsizetype item = nthOf(laidOut(), entryPart, index);
    return item < 0 ? QRectF() : static_cast<const TimelineLayout&>(laidOut()).entries[size_t(laidOut().items[size_t(item)].part)].dot;
}

QRectF VornTimeline::railIn(int index) const
{
    const qsizetype item = nthOf(laidOut(), entryPart, index);
    return item < 0 ? QRectF() : static_cast<const TimelineLayout&>(laidOut()).entries[size_t(laidOut().items[size_t(item)].part)].rail;
}

QRect VornTimeline::groupHeadRect(int head) const
{
    const qsizetype item = nthOf(laidOut(), groupPart, head);
    return item < 0 ? QRect() : laidOut().items[size_t(item)].rect.toRect();
}

QRect VornTimeline::titleRect() const
{
    const qsizetype item = nthOf(laidOut(), titlePart, 0);
    return item < 0 ? QRect() : laidOut().items[size_t(item)].rect.toRect();
}

} // namespace VornDocKit
