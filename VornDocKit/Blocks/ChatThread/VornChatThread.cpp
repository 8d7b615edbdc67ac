/*
 * Draws a conversation as one self-painting widget per message, or as a placard when there are no
 * messages. A bubble reads its message into a style and inline text once, then derives rectangles
 * and wrapped lines per width in layoutFor(), which sizing, the rectangle accessors and painting
 * share. The thread keeps its rows in a vertical layout: setProps() updates them in place, and
 * falls back on rebuild() when the old or the new message list is empty.
 */
#include "VornDocKit/Blocks/ChatThread/VornChatThread.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace ThreadM = VornChatThreadMetrics;
using Platform::ViewKit::Shape;

namespace {

QFont threadSenderFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}
QFont threadCaptionFont() { return textStyleFont(TextStyle::caption2); }

QColor threadChromeColor(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

} // namespace

// What one width yields. Rectangles are in the row's coordinates, while the lines inside text are
// relative to textOrigin. QTextLayout cannot be copied, so entries live behind pointers and are
// filled in place.
struct VornChatBubble::Layout {
    qreal width = -1;
    QRectF sender, bubble, time;
    QList<QRectF> reactions;
    QPointF textOrigin;
    QTextLayout text;
    qreal height = 0;
};

// style_ is resolved from the member message_, as the parameter has been moved from by then; this
// works because message_ is declared before style_.
VornChatBubble::VornChatBubble(VornChatMessage message, QWidget* parent)
    : QWidget(parent), message_(std::move(message)), style_(VornChatBubbleStyle::resolve(message_))
{
    setObjectName(QStringLiteral("chatThread.bubble"));
    Platform::ViewKit::AccessibleControl::install();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    readText();
}

void VornChatBubble::readText()
{
    // formats_ holds ranges over plainText_, so both come from the same runs and are replaced
    // together. The layouts made from the old text must go too, or a cached width would go on
    // showing it.
    const QList<VornDocInlineRun> runs = VornDocInlineMarkdown::runs(message_.text);
    plainText_ = VornDocInlineMarkdown::plainText(runs);
    formats_ = VornDocInlineMarkdown::formats(runs, VornDocTypography::bodyCode());
    layouts_.clear();
}

// Defined here, where Layout is complete, because destroying the unique_ptr entries needs the full
// type.
VornChatBubble::~VornChatBubble() = default;

void VornChatBubble::setMessage(VornChatMessage message)
{
    if (message == message_) return;
    message_ = std::move(message);
    style_ = VornChatBubbleStyle::resolve(message_);
    readText();
    // The new text may wrap to another height, so the parent layout has to ask again; update()
    // covers a change that leaves the size as it was.
    updateGeometry();
    update();
}

// Returns the layout for a width and builds it on a miss. Reordering the list does not move the
// entry itself, but the reference dies once the entry is evicted or readText() clears the list, so
// callers must not keep it.
const VornChatBubble::Layout& VornChatBubble::layoutFor(qreal width) const
{
    constexpr std::size_t keptWidths = 3;
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        if (layouts_[i]->width != width) continue;
        // A hit moves to the front and the newer ones shift back by one: with widths a, b, c, a
        // hit on c gives c, a, b. The entry dropped on a later miss is thus the one unused for
        // longest.
        if (i > 0) std::rotate(layouts_.begin(), layouts_.begin() + qsizetype(i), layouts_.begin() + qsizetype(i) + 1);
        return *layouts_.front();
    }
    if (layouts_.size() == keptWidths) layouts_.pop_back();
    layouts_.insert(layouts_.begin(), std::make_unique<Layout>());
    Layout& layout = *layouts_.front();
    layout.width = width;
    const bool own = style_.isOwn;
    // The spacer on the far side keeps at least its minimum; the bubble takes what its text needs of the rest.
    const qreal column = std::max<qreal>(0, width - ThreadM::oppositeMinWidth);
    // At least 1, so that lines still have a positive width to wrap in when the row is narrower
    // than the spacer.
    const qreal inner = std::max<qreal>(1, column - 2 * ThreadM::paddingHorizontal);
    // Left edge for a part of width w: in a row of 300, a part of 120 starts at 180 on the own
    // side and at 0 on the other.
    const auto place = [&](qreal w) { return own ? width - w : 0; };
    qreal y = 0;

    if (style_.showsSender) {
        const QFontMetricsF metrics(threadSenderFont());
        const qreal w = std::min(column, metrics.horizontalAdvance(style_.sender));
        layout.sender = QRectF(place(w), y, w, metrics.height());
        y += metrics.height() + ThreadM::textSpacing;
    }

    const QFont body = VornDocTypography::body();
    layout.text.setText(plainText_);
    layout.text.setFont(body);
    layout.text.setFormats(formats_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.text.setTextOption(option);
    qreal textHeight = 0, used = 0;
    layout.text.beginLayout();
    for (QTextLine line = layout.text.createLine(); line.isValid(); line = layout.text.createLine()) {
        // Lines wrap at the full inner width while the widest natural width is kept, so the bubble
        // of a short message hugs its text and does not fill the column.
        line.setLineWidth(inner);
        line.setPosition({0, textHeight});
        textHeight += line.height();
        used = std::max(used, line.naturalTextWidth());
    }
    layout.text.endLayout();
    // Gives the bubble the height of one body line if the loop added none.
    if (textHeight == 0) textHeight = QFontMetricsF(body).height();
    const qreal bubbleWidth = std::ceil(used) + 2 * ThreadM::paddingHorizontal;
    const qreal bubbleHeight = std::ceil(textHeight) + 2 * ThreadM::paddingVertical;
    layout.bubble = QRectF(place(bubbleWidth), y, bubbleWidth, bubbleHeight);
    layout.textOrigin = layout.bubble.topLeft() + QPointF(ThreadM::paddingHorizontal, ThreadM::paddingVertical);
    y += bubbleHeight;

    if (!style_.reactions.isEmpty()) {
        y += ThreadM::textSpacing;
        const QFontMetricsF metrics(threadCaptionFont());
        const qreal h = std::ceil(metrics.height()) + 2 * ThreadM::reactionPaddingVertical;
        qreal x = 0;
        // Pills are first laid from x = 0, as their total width is known only after the last one.
        // With widths 40 and 30 and, say, a spacing of 4, x ends at 78 and the strip is 74, so in
        // a row of 300 own pills move right by 226.
        QList<QRectF> pills;
        for (const VornChatBubbleStyle::Reaction& reaction : style_.reactions) {
            const qreal w = std::ceil(metrics.horizontalAdvance(reaction.text)) + 2 * ThreadM::reactionPaddingHorizontal;
            pills << QRectF(x, y, w, h);
            x += w + ThreadM::reactionSpacing;
        }
        const qreal strip = x - ThreadM::reactionSpacing;
        for (QRectF& pill : pills) layout.reactions << pill.translated(place(strip), 0);
        y += h;
    }

    if (style_.timestamp) {
        y += ThreadM::textSpacing;
        const QFontMetricsF metrics(threadCaptionFont());
        const qreal w = std::min(column, metrics.horizontalAdvance(*style_.timestamp));
        layout.time = QRectF(place(w), y, w, metrics.height());
        y += metrics.height();
    }
    // Rounded up so that the int cast in heightForWidth() cannot cut into the last part.
    layout.height = std::ceil(y);
    return layout;
}

QRectF VornChatBubble::senderRect() const { return layoutFor(width()).sender; }
QRectF VornChatBubble::bubbleRect() const { return layoutFor(width()).bubble; }
QList<QRectF> VornChatBubble::reactionRects() const { return layoutFor(width()).reactions; }
QRectF VornChatBubble::timeRect() const { return layoutFor(width()).time; }

int VornChatBubble::heightForWidth(int width) const { return int(layoutFor(width).height); }

QSize VornChatBubble::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

QSize VornChatBubble::minimumSizeHint() const { return {int(ThreadM::oppositeMinWidth + 2 * ThreadM::paddingHorizontal), 0}; }

void VornChatBubble::paintEvent(QPaintEvent*)
{
    const Layout& layout = layoutFor(width());
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornTheme& theme = environment.vornTheme;
    const bool own = style_.isOwn;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (style_.showsSender) {
        painter.setFont(threadSenderFont());
        painter.setPen(inkColor(Ink::secondary, environment));
        painter.drawText(layout.sender, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(threadSenderFont()).elidedText(style_.sender, Qt::ElideRight, layout.sender.width()));
    }

    Shape::rounded(ThreadM::cornerRadius).fill(painter, layout.bubble, own ? theme.accent : threadChromeColor(VornChromeRole::docCard, this));
    painter.setPen(own ? theme.onAccent : inkColor(Ink::primary, environment));
    layout.text.draw(&painter, layout.textOrigin);

    painter.setFont(threadCaptionFont());
    for (qsizetype i = 0; i < layout.reactions.size(); ++i) {
        // The index fits both lists because layoutFor() makes one rectangle per style reaction, in
        // order, and a new message clears the layouts.
        const VornChatBubbleStyle::Reaction& reaction = style_.reactions[i];
        QColor fill = theme.accent;
        if (reaction.fill == VornChatBubbleStyle::Fill::accentSoft) fill.setAlphaF(ThreadM::reactionMineFillOpacity);
        else fill = threadChromeColor(VornChromeRole::docInset, this);
        Shape::capsule().fill(painter, layout.reactions[i], fill);
        painter.setPen(inkColor(Ink::primary, environment));
        painter.drawText(layout.reactions[i], Qt::AlignCenter | Qt::TextSingleLine, reaction.text);
    }

    if (style_.timestamp) {
        painter.setPen(inkColor(Ink::tertiary, environment));
        painter.drawText(layout.time, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(threadCaptionFont()).elidedText(*style_.timestamp, Qt::ElideRight, layout.time.width()));
    }
}

VornChatThread::VornChatThread(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chatThread"));
    setAccessibleName(VornChatThreadStyle::accessibilityLabel());
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(int(ThreadM::gap));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    rebuild();
    repaintOnSchemeChange(this);
}

void VornChatThread::setProps(Props props)
{
    if (props == props_) return;
    // Taken before the assignment, since it asks about the old messages.
    const bool wasPlacard = props_.messages.isEmpty();
    props_ = std::move(props);
    // With an empty list before or after, rows and placard may have to change places, or the
    // placard's words may differ, so the children are made anew.
    if (wasPlacard || props_.messages.isEmpty()) return rebuild();
    // Keep the rows by position; only the tail grows or shrinks.
    while (bubbles_.size() > props_.messages.size()) delete bubbles_.takeLast();
    for (qsizetype i = 0; i < props_.messages.size(); ++i) {
        if (i < bubbles_.size()) {
            bubbles_[i]->setMessage(props_.messages[i]);
        } else {
            // Rows past the old end are appended, which keeps list index, layout position and
            // message index equal.
            auto* bubble = new VornChatBubble(props_.messages[i], this);
            layout_->addWidget(bubble);
            bubbles_ << bubble;
        }
    }
}

VornChatThreadStyle VornChatThread::style() const
{
    return VornChatThreadStyle::resolve(props_.source, props_.onAction, props_.onReact, props_.onDocOpen, props_.messages);
}

void VornChatThread::rebuild()
{
    // Deleting a child widget also takes it out of layout_. The stored pointers are cleared with
    // it, as setProps() and the accessors read them later.
    delete placard_;
    placard_ = nullptr;
    qDeleteAll(bubbles_);
    bubbles_.clear();
    const VornChatThreadStyle resolved = style();
    if (resolved.isPlacard) {
        placard_ = new VornDocChromeEmptyState(VornChatThreadStyle::glyph(), resolved.label, resolved.detail, this);
        placard_->setObjectName(QStringLiteral("chatThread.placard"));
        layout_->addWidget(placard_);
        return;
    }
    for (const VornChatMessage& message : props_.messages) {
        auto* bubble = new VornChatBubble(message, this);
        layout_->addWidget(bubble);
        bubbles_ << bubble;
    }
}

} // namespace VornDocKit
