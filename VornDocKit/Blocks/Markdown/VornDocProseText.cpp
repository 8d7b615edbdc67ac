#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"

#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Renderer/VornDocSoftWrap.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include <cmath>
#include <limits>

namespace VornDocKit {

namespace {

// Secondary ink: the primary ink faded, as the system's secondary label colour is.
constexpr qreal secondaryAlpha = 0.6;
// The widest a size hint asks for.
constexpr qreal readingWidth = 640;

// QTextLayout breaks lines only at the line separator.
QString layoutText(const QString& text)
{
    QString out = text;
    out.replace(u'\n', QChar::LineSeparator);
    return out;
}

} // namespace

VornDocAttributedText VornDocProseText::reflowedInline(const QString& text)
{
    return VornDocAttributedText::of(VornDocInlineMarkdown::runs(VornDocSoftWrap::reflow(text)), VornDocTypography::bodyCode());
}

VornDocAttributedText VornDocProseText::readingInline(const QString& text, bool dorIdu, const VornDocEnvironment& environment)
{
    VornDocAttributedText body = reflowedInline(text);
    if (dorIdu) {
        VornDocReadingResolver::stylingInlineCode(body, VornDocReadingStyle::dorIdu, environment);
        VornDocReadingResolver::softeningLineBreaks(body, VornDocReadingStyle::dorIdu);
    }
    return body;
}

VornDocProseText::VornDocProseText(VornDocAttributedText text, Style style, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style))
{
    for (const QTextLayout::FormatRange& range : text_.formats)
        if (range.format.isAnchor()) hasLinks_ = true;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_.text);
    if (style_.selectable) setFocusPolicy(Qt::ClickFocus);
    if (hasLinks_ || style_.selectable) setMouseTracking(true);
    if (VornDocProsePieces::needsPieces(text_.text))
        pieces_ = std::make_unique<VornDocProsePieces>(
            text_, VornDocProsePieces::Style{style_.font, style_.alignment, style_.lineSpacing, [this] { return palette().color(QPalette::Link); }});
}

VornDocProseText::~VornDocProseText() = default;

qsizetype VornDocProseText::longestLayout() const
{
    if (pieces_) return pieces_->longestLayout();
    return layout_ ? layout_->text().size() : 0;
}

qreal VornDocProseText::layOut(qreal width) const
{
    width = std::max<qreal>(width, 1);
    if (pieces_) return pieces_->height(width);
    if (layout_ && laidOutWidth_ == width) return laidOutHeight_;
    // Every paragraph already sits on a line of its own no wider than this width: breaking the lines
    // again would give the same lines, and begin by shaping the whole text anew. Lines drawn from the
    // left do not move with their width; centred or right-aligned ones do.
    if (layout_ && oneLineEach_ && width >= naturalWidth_ && drawnFromTheLeft()) {
        laidOutWidth_ = width;
        rememberHeight(width, laidOutHeight_);
        return laidOutHeight_;
    }
    if (!layout_) {
        layout_ = std::make_unique<QTextLayout>();
        prepareLayout(*layout_, text_, style_.font, style_.alignment, palette().color(QPalette::Link));
    }
    qreal natural = 0;
    const qreal y = breakLines(*layout_, width, style_.lineSpacing, &natural);
    laidOutWidth_ = width;
    laidOutHeight_ = y;
    rememberHeight(width, y);
    // Lines no wider than the longest one the text holds, or every paragraph on one line of its own (they
    // would be the same lines at any greater width): the text's natural width is known without laying it
    // out once more.
    oneLineEach_ = layout_->lineCount() == paragraphCount();
    if (width >= unboundedWidth || oneLineEach_) naturalWidth_ = natural;
    return y;
}

qreal VornDocProseText::breakLines(QTextLayout& layout, qreal width, qreal lineSpacing, qreal* natural)
{
    layout.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    bool first = true;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        if (!first) y += lineSpacing;
        first = false;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    if (natural) *natural = widest;
    return y;
}

int VornDocProseText::cursorIn(const QTextLayout& layout, QPointF local)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (local.y() < line.y() + line.height() || i + 1 == layout.lineCount())
            return line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
    }
    return 0;
}

qsizetype VornDocProseText::paragraphCount() const
{
    return text_.text.count(u'\n') + text_.text.count(QChar::LineSeparator) + 1;
}

bool VornDocProseText::drawnFromTheLeft() const
{
    const Qt::Alignment horizontal = style_.alignment & Qt::AlignHorizontal_Mask;
    return horizontal == 0 || horizontal == Qt::AlignLeft;
}

void VornDocProseText::rememberHeight(qreal width, qreal height) const
{
    heights_[nextHeight_] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
}

qreal VornDocProseText::heightAt(qreal width) const
{
    // A layout asks for the same few widths over and over (its own, the size hint's); each is broken
    // into lines once.
    width = std::max<qreal>(width, 1);
    if (pieces_) return pieces_->height(width);
    if (layout_ && laidOutWidth_ == width) return laidOutHeight_;
    for (const auto& [seenWidth, seenHeight] : heights_)
        if (seenWidth == width) return seenHeight;
    return layOut(width);
}

int VornDocProseText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return static_cast<int>(std::ceil(heightAt(width - m.left() - m.right()))) + m.top() + m.bottom();
}

QSize VornDocProseText::sizeHint() const
{
    // As wide as the text's longest line, up to a reading width; as tall as it is there. Text that needs
    // pieces has more characters than a hundred reading widths hold: it takes the reading width.
    if (pieces_) naturalWidth_ = readingWidth;
    if (naturalWidth_ < 0) {
        const qreal shown = laidOutWidth_;
        layOut(unboundedWidth);
        if (shown > 0) layOut(shown);
    }
    const QMargins m = contentsMargins();
    const int width = static_cast<int>(std::ceil(std::min<qreal>(naturalWidth_, readingWidth))) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize VornDocProseText::minimumSizeHint() const
{
    return {0, 0};
}

qreal VornDocProseText::firstAscent() const
{
    if (pieces_) return pieces_->firstAscent(laidOutWidth_ > 0 ? laidOutWidth_ : 10000);
    layOut(laidOutWidth_ > 0 ? laidOutWidth_ : 10000);
    if (layout_->lineCount() == 0) return QFontMetricsF(style_.font).ascent();
    return layout_->lineAt(0).ascent();
}

void VornDocProseText::prepareLayout(QTextLayout& layout, const VornDocAttributedText& text, const QFont& font, Qt::Alignment alignment,
                                     const QColor& linkColor)
{
    layout.setText(layoutText(text.text));
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats = text.formats;
    // Links take the accent of their surroundings.
    for (QTextLayout::FormatRange& range : formats)
        if (linkColor.isValid() && range.format.isAnchor() && !range.format.hasProperty(QTextFormat::ForegroundBrush))
            range.format.setForeground(linkColor);
    layout.setFormats(formats);
    // The text is shaped once; a new width only breaks its lines again.
    layout.setCacheEnabled(true);
}

QColor VornDocProseText::inkColor(Ink ink, const VornDocEnvironment& environment)
{
    QColor color = SystemChrome::palette(environment.scheme()).color(SystemChrome::primary);
    if (ink == Ink::secondary) color.setAlphaF(color.alphaF() * secondaryAlpha);
    return color;
}

QColor VornDocProseText::inkColor() const
{
    if (style_.color) return style_.color(VornDocEnvironment::of(this));
    return inkColor(style_.ink, VornDocEnvironment::of(this));
}

void VornDocProseText::paintEvent(QPaintEvent* event)
{
    const QRect content = contentsRect();
    if (pieces_) {
        QPainter painter(this);
        painter.setPen(inkColor());
        QTextCharFormat selection;
        selection.setBackground(palette().color(QPalette::Highlight));
        selection.setForeground(palette().color(QPalette::HighlightedText));
        // A piece drawn for the first time may take a line more or less than it was counted at: the
        // text below it moves, the text in view does not.
        laidOutWidth_ = content.width();
        if (pieces_->draw(painter, content.topLeft(), content.width(), event->rect(), selectionStart_, selectionEnd_, selection))
            updateGeometry();
        return;
    }
    layOut(content.width());
    QPainter painter(this);
    painter.setPen(inkColor());
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart_ >= 0 && selectionEnd_ != selectionStart_) {
        QTextLayout::FormatRange selection;
        selection.start = std::min(selectionStart_, selectionEnd_);
        selection.length = std::abs(selectionEnd_ - selectionStart_);
        selection.format.setBackground(palette().color(QPalette::Highlight));
        selection.format.setForeground(palette().color(QPalette::HighlightedText));
        selections << selection;
    }
    layout_->draw(&painter, content.topLeft(), selections);
}

int VornDocProseText::cursorAt(QPoint point) const
{
    const QRect content = contentsRect();
    if (pieces_) return pieces_->cursorAt(point - content.topLeft(), content.width());
    layOut(content.width());
    return cursorIn(*layout_, point - content.topLeft());
}

QString VornDocProseText::linkAt(QPoint point) const
{
    if (!hasLinks_) return {};
    const QRect content = contentsRect();
    if (pieces_) return pieces_->linkAt(point - content.topLeft(), content.width());
    layOut(content.width());
    return linkAt(*layout_, text_, point - content.topLeft());
}

QString VornDocProseText::linkAt(const QTextLayout& layout, const VornDocAttributedText& text, QPointF local, qsizetype offset)
{
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height()) continue;
        if (local.x() < line.x() || local.x() > line.x() + line.naturalTextWidth()) return {};
        const qsizetype position = offset + line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        for (const QTextLayout::FormatRange& range : text.formats)
            if (range.format.isAnchor() && position >= range.start && position < range.start + range.length)
                return range.format.anchorHref();
        return {};
    }
    return {};
}

QString VornDocProseText::selectedText() const
{
    if (selectionStart_ < 0 || selectionEnd_ == selectionStart_) return {};
    return text_.text.mid(std::min(selectionStart_, selectionEnd_), std::abs(selectionEnd_ - selectionStart_));
}

void VornDocProseText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressedLink_ = linkAt(event->position().toPoint());
    if (style_.selectable) {
        selectionStart_ = selectionEnd_ = cursorAt(event->position().toPoint());
        dragging_ = true;
        update();
    }
    event->accept();
}

void VornDocProseText::mouseMoveEvent(QMouseEvent* event)
{
    const bool overLink = !linkAt(event->position().toPoint()).isEmpty();
    setCursor(overLink ? Qt::PointingHandCursor : style_.selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (dragging_) {
        selectionEnd_ = cursorAt(event->position().toPoint());
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void VornDocProseText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    const QString link = linkAt(event->position().toPoint());
    const bool selected = selectionStart_ >= 0 && selectionStart_ != selectionEnd_;
    if (!pressedLink_.isEmpty() && link == pressedLink_ && !selected) {
        // Routes go to the host, web and mail addresses through the link service, anything else nowhere.
        VornDocHrefActivation::activate(link);
    }
    pressedLink_.clear();
    event->accept();
}

void VornDocProseText::keyPressEvent(QKeyEvent* event)
{
    if (style_.selectable && event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        QApplication::clipboard()->setText(selectedText());
        return;
    }
    if (style_.selectable && event->matches(QKeySequence::SelectAll)) {
        selectionStart_ = 0;
        selectionEnd_ = static_cast<int>(text_.text.size());
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VornDocProseText::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace VornDocKit
