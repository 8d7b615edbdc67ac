/*
 * Draws a code listing in a card, with selection and copying. VornCode owns the header, the card
 * and a scroll area without visible bars; VornCodeListing inside it paints the lines itself. New
 * props, or a new reading style seen in event(), lead to refresh(), which resolves the style,
 * places the header and calls setContent(). That measures the text once, and painting and
 * hit-testing then work from the stored lines, font and line height, so those values must change
 * together.
 */
#include "VornDocKit/Blocks/Code/VornCode.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace VornDocKit {

namespace CodeM = VornCodeMetrics;
using Platform::ViewKit::Shape;

namespace {

// A single line laid out for hit-testing and selection; only the lines under the pointer or in view
// are ever laid out, so a long listing costs nothing here.
struct LineLayout {
    // The line is a handle into the layout and is only valid while the layout lives, so the two
    // are kept together.
    QTextLayout layout;
    QTextLine line;
    LineLayout(const QString& text, const QFont& font) : layout(text, font)
    {
        layout.beginLayout();
        line = layout.createLine();
        // A width no source line reaches keeps the text from wrapping, so this one line holds all
        // of it.
        if (line.isValid()) line.setLineWidth(1e9);
        layout.endLayout();
    }
};

// The card behind the listing: the document card's fill in the standard look; the alternate surface with
// a hairline border in the dorIdu look.
class CodeCard final : public QWidget {
public:
    // Assigned directly by refresh(), which must then call update() on the card, as the assignment
    // alone repaints nothing.
    VornCodeStyle style;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Shape shape = Shape::rounded(style.cornerRadius);
        if (style.card == VornCodeStyle::Card::dorIdu) {
            shape.fill(painter, QRectF(rect()), VornTheme::MacChrome::surfaceAlt.resolve(this));
            shape.strokeInside(painter, QRectF(rect()), VornTheme::MacChrome::border.resolve(this), CodeM::dorIduBorderWidth);
        } else {
            shape.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
        }
    }
};

class CodeRule final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VornTheme::MacChrome::border.resolve(this));
    }
};

} // namespace

// --- the listing ---

namespace {

// The width of the widest line. Shaping every line of a long listing costs more than drawing the few in
// view, so a line of printable ASCII (the usual source line) is summed from a table of glyph advances —
// the listing's face is monospaced and its ligatures keep their letters' advance — and only the others
// (tabs, other scripts) are shaped.
double widestLine(const QStringList& lines, const QFontMetricsF& metrics)
{
    // Only the printable range from 0x20 to 0x7e is filled. The test in the loop below uses the
    // same bounds, so an unfilled zero is never added.
    std::array<double, 128> advance{};
    for (int c = 0x20; c < 0x7f; ++c) advance[static_cast<size_t>(c)] = metrics.horizontalAdvance(QChar(c));
    double widest = 0;
    for (const QString& line : lines) {
        double width = 0;
        bool plain = true;
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u >= 0x7f) {
                plain = false;
                break;
            }
            width += advance[u];
        }
        // For a line that is not plain, the sum so far is dropped and the whole line is measured.
        // Five plain letters at an advance of 8 give 40 without any shaping.
        widest = std::max(widest, plain ? width : metrics.horizontalAdvance(line));
    }
    return widest;
}

} // namespace

VornCodeListing::VornCodeListing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("code.listing"));
    // Copy and select-all arrive as key presses, which need focus. A click gives it, while Tab
    // passes the listing by.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    // The listing paints no background of its own, so Qt must not assume it covers its area; the
    // card shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Stores the style and line height before measuring, because pitch() reads both. Call it again
// after any change of style, since every size below is derived here.
void VornCodeListing::setContent(const QString& source, const VornCodeStyle& style, const QSet<int>& highlightedLines, Color ink)
{
    style_ = style;
    highlighted_ = highlightedLines;
    ink_ = std::move(ink);
    font_ = style.font();
    // One text keeps a final line break as an empty last line; rows drop it (and draw nothing for an empty
    // source at all).
    if (style.highlights)
        lines_ = VornCode::lines(source);
    else
        lines_ = source.isEmpty() ? QStringList() : source.split(u'\n');
    const QFontMetricsF metrics(font_);
    lineHeight_ = metrics.height();
    ascent_ = metrics.ascent();
    contentWidth_ = widestLine(lines_, metrics);
    const qsizetype count = lines_.size();
    // Spacing falls between lines, not after the last. Three lines of height 16 with a spacing of
    // 4 take 3 * 16 + 2 * 4 = 56; with highlights on, the pitch equals the line height and they
    // take 48.
    const double textHeight = count == 0 ? 0 : count * lineHeight_ + (count - 1) * (pitch() - lineHeight_);
    // Rounded up, so a fraction of a pixel does not clip the last letter or line.
    size_ = QSize(static_cast<int>(std::ceil(contentWidth_ + 2 * style.paddingHorizontal)),
                  static_cast<int>(std::ceil(textHeight + 2 * style.paddingVertical)));
    // The old selection may point at lines that no longer exist. Clearing the anchor is enough,
    // since cursor_ is not read as a selection without it.
    anchor_.reset();
    updateGeometry();
    update();
}

// The distance between the tops of neighbouring lines. Height, painting and hit-testing all use
// it, so text and pointer stay aligned.
double VornCodeListing::pitch() const
{
    // Rows are one-line texts each, which line spacing does not grow.
    return style_.highlights ? lineHeight_ : lineHeight_ + style_.lineSpacing;
}

QRectF VornCodeListing::lineRect(int index) const
{
    return {style_.paddingHorizontal, style_.paddingVertical + index * pitch(), contentWidth_, lineHeight_};
}

// Gives an invalid colour when no ink is set; paintEvent() uses the palette's text colour in that
// case.
QColor VornCodeListing::inkColor() const { return ink_ ? ink_(VornDocEnvironment::of(this)) : QColor(); }

VornCodeListing::Position VornCodeListing::positionAt(QPointF point) const
{
    if (lines_.isEmpty()) return {};
    const int line = std::clamp(static_cast<int>(std::floor((point.y() - style_.paddingVertical) / pitch())), 0,
                                static_cast<int>(lines_.size()) - 1);
    const LineLayout laid(lines_[line], font_);
    const int column = laid.line.isValid() ? laid.line.xToCursor(point.x() - style_.paddingHorizontal) : 0;
    return {line, column};
}

// The line must be a valid index, as it is not checked here.
qreal VornCodeListing::xOf(int line, int column) const
{
    const LineLayout laid(lines_[line], font_);
    return style_.paddingHorizontal + (laid.line.isValid() ? laid.line.cursorToX(column) : 0);
}

QString VornCodeListing::selectedText() const
{
    if (!anchor_ || *anchor_ == cursor_) return {};
    const Position from = std::min(*anchor_, cursor_), to = std::max(*anchor_, cursor_);
    if (from.line == to.line) return lines_[from.line].mid(from.column, to.column - from.column);
    QStringList parts{lines_[from.line].mid(from.column)};
    for (int line = from.line + 1; line < to.line; ++line) parts << lines_[line];
    parts << lines_[to.line].left(to.column);
    return parts.join(u'\n');
}

void VornCodeListing::selectAll()
{
    if (lines_.isEmpty()) return;
    anchor_ = Position{0, 0};
    // The end lies after the last character of the last line, so the whole text is covered.
    cursor_ = {static_cast<int>(lines_.size()) - 1, static_cast<int>(lines_.last().size())};
    update();
}

void VornCodeListing::paintEvent(QPaintEvent* event)
{
    if (lines_.isEmpty()) return;
    QPainter painter(this);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const double step = pitch();
    const QRect dirty = event->rect();
    // Only lines touching the dirty area are painted. With top padding 10 and pitch 20, a dirty
    // range from 100 to 180 gives floor(4.5) = 4 to ceil(8.5) = 9. Both ends are held within the
    // list.
    const int first = std::max(0, static_cast<int>(std::floor((dirty.top() - style_.paddingVertical) / step)));
    const int last = std::min(static_cast<int>(lines_.size()) - 1,
                              static_cast<int>(std::ceil((dirty.bottom() - style_.paddingVertical) / step)));
    if (style_.highlights) {
        QColor band = environment.vornTheme.accent;
        band.setAlphaF(static_cast<float>(CodeM::highlightAlpha));
        // Highlighted numbers count from 1 and indexes from 0, hence the added one. Bands come
        // first so that selection and text lie over them.
        for (int index = first; index <= last; ++index)
            if (highlighted_.contains(index + 1)) painter.fillRect(lineRect(index), band);
    }
    if (anchor_ && *anchor_ != cursor_) {
        const Position from = std::min(*anchor_, cursor_), to = std::max(*anchor_, cursor_);
        const QColor selection = palette().color(QPalette::Highlight);
        // Covers only the lines both selected and dirty. The first starts and the last ends at its
        // column; lines between run their full length.
        for (int index = std::max(first, from.line); index <= std::min(last, to.line); ++index) {
            const qreal left = index == from.line ? xOf(index, from.column) : style_.paddingHorizontal;
            // The extra 4 pixels mark the selected line break, and keep an empty line inside the
            // selection visible.
            const qreal right = index == to.line ? xOf(index, to.column) : xOf(index, static_cast<int>(lines_[index].size())) + 4;
            const QRectF box = lineRect(index);
            painter.fillRect(QRectF(left, box.top(), right - left, box.height()), selection);
        }
    }
    painter.setFont(font_);
    painter.setPen(ink_ ? ink_(environment) : palette().color(QPalette::Text));
    // drawText() takes the baseline, not the top, so the ascent is added to each line's top.
    for (int index = first; index <= last; ++index)
        painter.drawText(QPointF(style_.paddingHorizontal, style_.paddingVertical + index * step + ascent_), lines_[index]);
}

void VornCodeListing::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    cursor_ = positionAt(event->position());
    // Equal ends mean an empty selection, so a plain click clears the old one and sets the start
    // of a drag.
    anchor_ = cursor_;
    update();
}

void VornCodeListing::mouseMoveEvent(QMouseEvent* event)
{
    // The anchor stays set after the button is released, so the button has to be tested as well.
    if (!anchor_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    cursor_ = positionAt(event->position());
    update();
}

// Leaves both ends in place, so the selection survives the release and can be copied.
void VornCodeListing::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }

void VornCodeListing::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        // With nothing selected the clipboard keeps its content, but the key press still counts as
        // handled.
        if (const QString text = selectedText(); !text.isEmpty()) QApplication::clipboard()->setText(text);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    QWidget::keyPressEvent(event);
}

// --- the card ---

QStringList VornCode::lines(const QString& text)
{
    // Splitting an empty text gives one empty piece, which is dropped, so the result is an empty
    // list. Only one trailing piece goes: "a\n" gives "a", while "a\n\n" gives "a" and an empty
    // line.
    QStringList pieces = text.split(u'\n');
    if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
    return pieces;
}

VornCode::VornCode(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("code"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(CodeM::headerSpacing));

    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("code.header"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(CodeM::headerSpacing));
    chip_ = new VornDocChip(QString(),
                            {textStyleFont(TextStyle::caption2, QFont::DemiBold), CodeM::chipPaddingHorizontal, CodeM::chipPaddingVertical,
                             [](const VornDocEnvironment& environment) {
                                 QColor fill = environment.vornTheme.accent;
                                 // Multiplies the accent's own alpha instead of replacing it, so a
                                 // translucent accent stays proportionally lighter.
                                 fill.setAlphaF(static_cast<float>(fill.alphaF() * CodeM::chipAlpha));
                                 return fill;
                             },
                             [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; }});
    chip_->setObjectName(QStringLiteral("code.language"));
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    // Cutting in the middle keeps the start of the path and the file name readable when space is
    // short.
    path_ = new VornDocLineLimitedText(QString(), VornDocTypography::monospaced(textStyleFont(TextStyle::caption)), 1, Ink::secondary,
                                       Qt::ElideMiddle);
    path_->setObjectName(QStringLiteral("code.path"));
    row->addWidget(path_, 1, Qt::AlignVCenter);
    // Both items sit at the leading edge, whichever shows.
    row->addStretch(0);
    column->addWidget(header_);

    auto* card = new CodeCard;
    // Kept under its base type; refresh() casts it back, so this must remain a CodeCard.
    card_ = card;
    card_->setObjectName(QStringLiteral("code.card"));
    auto* inside = new QVBoxLayout(card_);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    rule_ = new CodeRule;
    rule_->setObjectName(QStringLiteral("code.rule"));
    rule_->setFixedHeight(static_cast<int>(CodeM::dorIduBorderWidth));
    inside->addWidget(rule_);
    strip_ = new QScrollArea;
    strip_->setObjectName(QStringLiteral("code.strip"));
    strip_->setFrameShape(QFrame::NoFrame);
    // refresh() makes the strip as tall as the listing, so only long lines leave anything to
    // scroll, and that is sideways.
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The listing keeps its own size instead of being fitted to the strip, which is why refresh()
    // has to resize it by hand.
    strip_->setWidgetResizable(false);
    strip_->viewport()->setAutoFillBackground(false);
    strip_->setAutoFillBackground(false);
    strip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    listing_ = new VornCodeListing;
    strip_->setWidget(listing_);
    // The scroll area fills its widget's background; the card behind draws the listing's ground.
    listing_->setAutoFillBackground(false);
    inside->addWidget(strip_);
    column->addWidget(card_);

    // Remembered so that event() can tell a change of reading style from other environment
    // changes.
    drawnReading_ = VornDocEnvironment::of(this).readingStyle;
    refresh();
    repaintOnSchemeChange(this);
}

void VornCode::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

// An empty language or path counts as absent, the same as one not given.
VornCodeStyle VornCode::style() const
{
    const bool hasLanguage = props_.language && !props_.language->isEmpty();
    const bool hasPath = props_.path && !props_.path->isEmpty();
    return VornCodeStyle::resolve(VornDocEnvironment::of(this).readingStyle, hasLanguage, hasPath, props_.highlightedLines.size());
}

void VornCode::refresh()
{
    const VornCodeStyle resolved = style();
    const bool dorIdu = resolved.card == VornCodeStyle::Card::dorIdu;
    static_cast<CodeCard*>(card_)->style = resolved;

    // Dereferences the language only when the style shows it, so resolve() must not show a
    // language or path that style() reported as absent.
    chip_->setText(resolved.showsLanguage ? props_.language->toUpper() : QString());
    chip_->setVisible(resolved.showsLanguage);
    path_->setText(resolved.showsPath ? *props_.path : QString());
    path_->setVisible(resolved.showsPath);

    // The standard card wears its header above it, the dorIdu card inside it above a rule.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    auto* inner = static_cast<QVBoxLayout*>(card_->layout());
    // The header may be in either layout from the last refresh, so it is taken out of both before
    // being placed; otherwise the old layout would go on managing it.
    outer->removeWidget(header_);
    inner->removeWidget(header_);
    if (dorIdu) {
        inner->insertWidget(0, header_);
        const int side = static_cast<int>(resolved.paddingHorizontal), vertical = static_cast<int>(CodeM::dorIduHeaderPaddingVertical);
        header_->layout()->setContentsMargins(side, vertical, side, vertical);
    } else {
        outer->insertWidget(0, header_);
        header_->layout()->setContentsMargins(0, 0, 0, 0);
    }
    // Follows the move because Qt hides a widget when its parent changes.
    header_->setVisible(resolved.showsHeader);
    // The rule parts the header from the listing inside the card, so without a header there is
    // nothing to part.
    rule_->setVisible(dorIdu && resolved.showsHeader);

    // The ink is passed as a function of the environment and called at each paint, so a new theme
    // needs only a repaint, not another setContent().
    listing_->setContent(props_.source, resolved, props_.highlightedLines,
                         dorIdu ? VornCodeListing::Color([](const VornDocEnvironment& environment) {
                             return VornTheme::MacChrome::text.resolve(environment);
                         })
                                : VornCodeListing::Color([](const VornDocEnvironment& environment) {
                                      return inkColor(Ink::primary, environment);
                                  }));
    // Comes after setContent(), which works out the new size; the strip then takes the same
    // height.
    listing_->resize(listing_->sizeHint());
    strip_->setFixedHeight(listing_->sizeHint().height());
    card_->update();
    updateGeometry();
}

bool VornCode::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocReadingStyle now = VornDocEnvironment::of(this).readingStyle;
        // Rebuilds only when the reading style differs. refresh() ends in setContent(), which
        // clears the selection, so rebuilding on every environment change would lose it
        // needlessly.
        if (now != drawnReading_) {
            drawnReading_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

} // namespace VornDocKit
