/*
 * Lays out, paints and selects a wrapped read-only text, and presents it to assistive technology.
 * laidAt() splits the text at its line breaks into paragraphs, each with a QTextLayout whose lines
 * already carry their y in the widget; painting, hit testing, cursor movement and character boxes
 * all read that cached result. Mouse, keyboard and accessibility calls all change the selection
 * through setSelection(), which clamps the offsets, repaints and notifies. Offsets count QChars of
 * text_ throughout, so paragraph-relative positions must have the paragraph's start added or taken
 * off. The caches depend on font and width, and a font change has to empty them before sizes are
 * asked again.
 */
#include "VornDocKit/Primitives/VornDocSelectableText.h"

#include "VornDocKit/Primitives/VornDocCopyMenu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {

// A read-only text as readers met it when it was a text edit: its whole text as value, selectable, with
// the text interface (selection, offsets, boxes).
class SelectableTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The EditableText role makes it a text field to readers; state() then says that it cannot be
    // edited.
    explicit SelectableTextAccessible(VornDocSelectableText* text) : QAccessibleWidget(text, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return view()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the caller receives a void pointer: with two base classes, the
        // text interface does not lie at the start of the object, and a plain `this` would point
        // at the wrong base.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The widget holds one selection at most, so any index but 0 gets the empty range set
        // above.
        if (index != 0 || !view()->hasSelection()) return;
        *start = int(view()->selectionStart());
        *end = int(view()->selectionEnd());
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    // Replaces the present selection, since there is no second one to add to.
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int index) override
    {
        // Removing collapses the selection onto the cursor, which stays where it is.
        if (index == 0) view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0) view()->setSelection(start, end);
    }
    int cursorPosition() const override { return int(view()->cursorPosition()); }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }
    QString text(int start, int end) const override
    {
        const QString& all = view()->text();
        // The start is clamped first and the end then against it, so no request reads outside the
        // text: with 10 characters, 8 to 20 gives the last two, and 5 to 2 gives an empty string.
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(view()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect local = view()->characterRect(offset);
        // Accessibility works in screen coordinates. A null box is passed on as null, as mapping
        // it would turn "no such character" into a real place on the screen.
        return local.isNull() ? QRect() : QRect(view()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return int(view()->offsetAt(view()->mapFromGlobal(point))); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    VornDocSelectableText* view() const { return static_cast<VornDocSelectableText*>(widget()); }
};

// The widget class declares no Q_OBJECT, so its meta-object name is that of QWidget and the key
// cannot tell it apart; the dynamic_cast does. A null result leaves other objects to other
// factories.
QAccessibleInterface* selectableTextFactory(const QString&, QObject* object)
{
    if (auto* text = dynamic_cast<VornDocSelectableText*>(object)) return new SelectableTextAccessible(text);
    return nullptr;
}

// The steps a key moves the cursor by.
enum class CursorStep { nextChar, previousChar, nextWord, previousWord, nextLine, previousLine, lineStart, lineEnd, documentStart, documentEnd };

// One row of the key table: a standard shortcut, the movement it causes, and whether the anchor
// stays behind so that the movement selects.
struct KeyStep {
    QKeySequence::StandardKey key;
    CursorStep step;
    bool select;
};

// keyPressEvent() scans the rows in order and the first match wins. Each movement appears twice,
// once plain and once selecting.
constexpr KeyStep keySteps[] = {
    {QKeySequence::MoveToNextChar, CursorStep::nextChar, false},
    {QKeySequence::MoveToPreviousChar, CursorStep::previousChar, false},
    {QKeySequence::MoveToNextWord, CursorStep::nextWord, false},
    {QKeySequence::MoveToPreviousWord, CursorStep::previousWord, false},
    {QKeySequence::MoveToNextLine, CursorStep::nextLine, false},
    {QKeySequence::MoveToPreviousLine, CursorStep::previousLine, false},
    {QKeySequence::MoveToStartOfLine, CursorStep::lineStart, false},
    {QKeySequence::MoveToEndOfLine, CursorStep::lineEnd, false},
    {QKeySequence::MoveToStartOfDocument, CursorStep::documentStart, false},
    {QKeySequence::MoveToEndOfDocument, CursorStep::documentEnd, false},
    {QKeySequence::SelectNextChar, CursorStep::nextChar, true},
    {QKeySequence::SelectPreviousChar, CursorStep::previousChar, true},
    {QKeySequence::SelectNextWord, CursorStep::nextWord, true},
    {QKeySequence::SelectPreviousWord, CursorStep::previousWord, true},
    {QKeySequence::SelectNextLine, CursorStep::nextLine, true},
    {QKeySequence::SelectPreviousLine, CursorStep::previousLine, true},
    {QKeySequence::SelectStartOfLine, CursorStep::lineStart, true},
    {QKeySequence::SelectEndOfLine, CursorStep::lineEnd, true},
    {QKeySequence::SelectStartOfDocument, CursorStep::documentStart, true},
    {QKeySequence::SelectEndOfDocument, CursorStep::documentEnd, true},
};

// A line ends at a line feed, a carriage return, or both together (a capture from a terminal).
qsizetype breakLength(const QString& text, qsizetype at)
{
    // Zero means "no break here", also at the end of the text; laidAt() relies on that to stop
    // both of its loops.
    if (at >= text.size()) return 0;
    const QChar c = text.at(at);
    // A pair counts as one break of length 2: in "a\r\nb" the break at 1 leads to a next paragraph
    // starting at 3, with no empty line between.
    if (c == u'\r') return at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator ? 1 : 0;
}

} // namespace

VornDocSelectableText::VornDocSelectableText(const QString& text, const QFont& font, double lineSpacing, QWidget* parent)
    : QWidget(parent), text_(text), lineSpacing_(std::max(0.0, lineSpacing))
{
    // A function-local static runs this once for all instances, so the factory is not installed
    // again with each widget.
    static const bool installed = [] {
        QAccessible::installFactory(selectableTextFactory);
        return true;
    }();
    (void)installed;
    setFont(font);
    // Without focus the widget would get no key events, so both clicking and tabbing give it.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // paintEvent() draws only glyphs and highlights, so Qt still has to paint what lies behind
    // them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

VornDocSelectableText::~VornDocSelectableText() = default;

// Returns the layout for a width, building it if neither slot holds it. The reference points into
// the cache: it dies when its slot is reused by later widths or when dropLaid() runs, so callers
// use it at once and do not store it. The result has at least one paragraph and each paragraph at
// least one line, even for an empty text, which the lookups of a last line elsewhere depend on.
const VornDocSelectableText::Laid& VornDocSelectableText::laidAt(int width) const
{
    width = std::max(1, width);
    for (const auto& kept : laid_)
        if (kept && kept->width == width) return *kept;
    auto laid = std::make_unique<Laid>();
    laid->width = width;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont drawn = font();
    // A plain-text document lays each line at the next whole pixel under the last, its spacing added
    // under it; the lines of a text edit sit exactly there.
    double y = 0;
    qsizetype start = 0;
    // Runs once more after a final break, so "a\n" gives a paragraph at 0 of length 1 and an empty
    // one at 2, and the trailing empty line is shown.
    for (;;) {
        qsizetype end = start;
        while (end < text_.size() && breakLength(text_, end) == 0) ++end;
        Paragraph& paragraph = laid->paragraphs.emplace_back();
        paragraph.start = start;
        paragraph.length = end - start;
        paragraph.layout = std::make_unique<QTextLayout>(text_.mid(start, end - start), drawn);
        QTextLayout& layout = *paragraph.layout;
        layout.setTextOption(option);
        // Keeps the shaped text after layout, so that repeated painting and hit testing need not
        // shape it again.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next createLine(), as it decides where this line
            // ends and the next begins.
            line.setLineWidth(width);
            // y runs on across paragraphs, so line positions are widget coordinates and can be
            // compared directly with a mouse point or an exposed rectangle.
            line.setPosition(QPointF(0, y));
            // Ascent 11.2 and descent 3.1 with no leading make 14.3, so the next line starts 15
            // pixels lower, plus the spacing.
            y += std::ceil(line.ascent() + line.descent() + line.leading()) + lineSpacing_;
        }
        layout.endLayout();
        const qsizetype separator = breakLength(text_, end);
        if (separator == 0) break;
        start = end + separator;
    }
    laid->height = int(std::ceil(y));
    // The slots are filled in turn, and moving into one destroys the layout it held.
    std::unique_ptr<Laid>& slot = laid_[nextLaid_];
    nextLaid_ = (nextLaid_ + 1) % laid_.size();
    slot = std::move(laid);
    return *slot;
}

void VornDocSelectableText::dropLaid()
{
    // Both caches go together, since heights measured in the old font would otherwise still
    // answer. The width -1 matches no request, because widths are raised to at least 1 before the
    // search.
    for (auto& kept : laid_) kept.reset();
    heights_.fill({-1, 0});
}

// Looks first among the kept layouts, then among the bare heights, and lays the text out only when
// both miss. Heights outlast layouts: after widths 300, 400 and 500 the layout for 300 is gone,
// but its height is still known.
int VornDocSelectableText::heightForWidth(int width) const
{
    width = std::max(1, width);
    for (const auto& kept : laid_)
        if (kept && kept->width == width) return kept->height;
    for (const auto& [seenWidth, seenHeight] : heights_)
        if (seenWidth == width) return seenHeight;
    const int height = laidAt(width).height;
    heights_[nextHeight_] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

QSize VornDocSelectableText::sizeHint() const
{
    // The hint is the height at the present width; a layout that honours height-for-width asks
    // heightForWidth() for the others.
    const int width = std::max(1, this->width());
    return {width, heightForWidth(width)};
}

QSize VornDocSelectableText::minimumSizeHint() const { return {0, 0}; }

// For "ab\ncd" the paragraphs start at 0 and 3: offset 2, the line feed itself, belongs to the
// first, and offset 3 to the second.
std::size_t VornDocSelectableText::paragraphOf(const Laid& laid, qsizetype offset) const
{
    // The last paragraph starting at or before the offset.
    const auto after = std::upper_bound(laid.paragraphs.begin(), laid.paragraphs.end(), offset,
                                        [](qsizetype at, const Paragraph& paragraph) { return at < paragraph.start; });
    return after == laid.paragraphs.begin() ? 0 : std::size_t(after - laid.paragraphs.begin() - 1);
}

QTextLine VornDocSelectableText::lineOf(const Laid& laid, qsizetype offset, std::size_t* paragraph) const
{
    *paragraph = paragraphOf(laid, offset);
    const Paragraph& held = laid.paragraphs[*paragraph];
    // An offset inside a line break can lie past the paragraph's characters, as the line feed of a
    // "\r\n" does, so it is pulled back to the paragraph's end.
    const int inside = int(std::clamp<qsizetype>(offset - held.start, 0, held.length));
    return held.layout->lineForTextPosition(inside);
}

QRect VornDocSelectableText::characterRect(qsizetype offset) const
{
    // The end of the text is a valid cursor position but holds no character, so it has no box.
    if (offset < 0 || offset >= text_.size()) return {};
    const Laid& laid = this->laid();
    std::size_t index = 0;
    const QTextLine line = lineOf(laid, offset, &index);
    if (!line.isValid()) return {};
    const Paragraph& paragraph = laid.paragraphs[index];
    const int inside = int(offset - paragraph.start);
    const double left = line.cursorToX(inside);
    // A line break has no glyph, so its right edge equals its left one.
    const double right = inside < paragraph.length ? line.cursorToX(inside + 1) : left;
    // In right-to-left text the next cursor position lies to the left, hence the smaller and
    // larger x.
    return QRectF(QPointF(std::min(left, right), line.y()), QPointF(std::max(left, right), line.y() + line.height())).toAlignedRect();
}

// Finds the paragraph, then the wrapped line, then the position in it. A point above the text
// falls on the first line and one below it on the last, so a drag that leaves the widget still
// gives an offset.
qsizetype VornDocSelectableText::offsetAt(QPointF point) const
{
    const Laid& laid = this->laid();
    // The paragraph whose lines reach below the point, else the last.
    std::size_t index = laid.paragraphs.size() - 1;
    // The binary search needs the paragraphs ordered by y, as laidAt() builds them. Spacing under
    // a line counts for the line below: with lines at 0 to 15 and 19 to 34, a point at 16 lands on
    // the second.
    const auto below = std::partition_point(laid.paragraphs.begin(), laid.paragraphs.end(), [&](const Paragraph& paragraph) {
        const QTextLayout& layout = *paragraph.layout;
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        return last.y() + last.height() <= point.y();
    });
    if (below != laid.paragraphs.end()) index = std::size_t(below - laid.paragraphs.begin());
    const Paragraph& paragraph = laid.paragraphs[index];
    const QTextLayout& layout = *paragraph.layout;
    int lineIndex = layout.lineCount() - 1;
    for (int i = 0; i < layout.lineCount(); ++i)
        if (layout.lineAt(i).y() + layout.lineAt(i).height() > point.y()) {
            lineIndex = i;
            break;
        }
    // xToCursor() answers within the paragraph's own string, so the start turns it into an offset
    // in the whole text.
    return paragraph.start + layout.lineAt(lineIndex).xToCursor(point.x());
}

QString VornDocSelectableText::selectedText() const { return text_.mid(selectionStart(), selectionEnd() - selectionStart()); }

// The single place where anchor and cursor change. Offsets outside the text are clamped, and an
// unchanged pair returns early, so dragging within one character causes neither a repaint nor an
// accessibility event.
void VornDocSelectableText::setSelection(qsizetype anchor, qsizetype cursor)
{
    anchor = std::clamp<qsizetype>(anchor, 0, text_.size());
    cursor = std::clamp<qsizetype>(cursor, 0, text_.size());
    if (anchor == anchor_ && cursor == cursor_) return;
    anchor_ = anchor;
    cursor_ = cursor;
    selectionChanged();
}

void VornDocSelectableText::selectAll() { setSelection(0, text_.size()); }

void VornDocSelectableText::copy() const
{
    // An empty selection leaves the clipboard as it was.
    if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void VornDocSelectableText::selectionChanged()
{
    update();
    // The event is built only while assistive technology is listening; the cursor is set as well,
    // since start and end do not tell which side is moving.
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, int(selectionStart()), int(selectionEnd()));
        event.setCursorPosition(int(cursor_));
        QAccessible::updateAccessibility(&event);
    }
}

// Without the anchor kept, both ends land on `to` and the selection is empty.
void VornDocSelectableText::moveCursor(qsizetype to, bool keepAnchor) { setSelection(keepAnchor ? anchor_ : to, to); }

// Computes a new offset and changes nothing itself. `key` is a CursorStep passed as an int,
// because that enum exists only in this source and the header cannot name it.
qsizetype VornDocSelectableText::moved(qsizetype from, int key) const
{
    const Laid& laid = this->laid();
    std::size_t index = 0;
    const QTextLine line = lineOf(laid, from, &index);
    const Paragraph& paragraph = laid.paragraphs[index];
    const QTextLayout& layout = *paragraph.layout;
    const int inside = int(std::clamp<qsizetype>(from - paragraph.start, 0, paragraph.length));
    const qsizetype paragraphEnd = paragraph.start + paragraph.length;
    const bool last = index + 1 == laid.paragraphs.size();
    switch (static_cast<CursorStep>(key)) {
    case CursorStep::nextChar:
    case CursorStep::nextWord:
        // At a paragraph's end the step crosses the whole break: in "a\r\nb" it goes from 1 to 3,
        // never between the two break characters. A word step stops there as well.
        if (inside == paragraph.length) return last ? from : laid.paragraphs[index + 1].start;
        return paragraph.start + layout.nextCursorPosition(inside, key == int(CursorStep::nextWord) ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    case CursorStep::previousChar:
    case CursorStep::previousWord:
        // The mirror case: from the start of a paragraph to the end of the one before, 3 back to 1
        // in the same text.
        if (inside == 0) return index == 0 ? from : laid.paragraphs[index - 1].start + laid.paragraphs[index - 1].length;
        return paragraph.start +
               layout.previousCursorPosition(inside, key == int(CursorStep::previousWord) ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    case CursorStep::nextLine:
    case CursorStep::previousLine: {
        // The x of the cursor on its present line is the column to aim for; it is measured anew at
        // each press and not stored.
        const double x = line.cursorToX(inside);
        const bool down = key == int(CursorStep::nextLine);
        const int target = line.lineNumber() + (down ? 1 : -1);
        // Moves between wrapped lines of one paragraph first; only past its first or last line
        // does the neighbouring paragraph come in.
        if (target >= 0 && target < layout.lineCount()) return paragraph.start + layout.lineAt(target).xToCursor(x);
        // Down on the very last line goes to the end of the text, and up on the very first goes to
        // its start.
        if (down && last) return text_.size();
        if (!down && index == 0) return 0;
        const Paragraph& next = laid.paragraphs[down ? index + 1 : index - 1];
        // Going up enters the previous paragraph at its last wrapped line, not its first.
        const QTextLine to = next.layout->lineAt(down ? 0 : next.layout->lineCount() - 1);
        return next.start + to.xToCursor(x);
    }
    case CursorStep::lineStart: return paragraph.start + line.textStart();
    case CursorStep::lineEnd: {
        // With "hello world" wrapped after the space, the first line has start 0 and length 6.
        // Offset 6 would already show on the second line, so 5 is returned.
        const qsizetype end = paragraph.start + line.textStart() + line.textLength();
        // A wrapped line's end is the next line's start: stop before its trailing space.
        if (end < paragraphEnd && end > paragraph.start + line.textStart() && text_.at(end - 1).isSpace()) return end - 1;
        return end;
    }
    case CursorStep::documentStart: return 0;
    case CursorStep::documentEnd: return text_.size();
    }
    return from;
}

// Draws only the paragraphs that meet the exposed rectangle, so scrolling past a long text costs
// about what is visible.
void VornDocSelectableText::paintEvent(QPaintEvent* event)
{
    const Laid& laid = this->laid();
    const QRect exposed = event->rect();
    QPainter painter(this);
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    const qsizetype from = selectionStart(), to = selectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    // Skips by binary search the paragraphs that end above the exposed area.
    const auto first = std::partition_point(laid.paragraphs.begin(), laid.paragraphs.end(), [&](const Paragraph& paragraph) {
        const QTextLayout& layout = *paragraph.layout;
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        return last.y() + last.height() < exposed.top();
    });
    QList<QTextLayout::FormatRange> ranges;
    for (auto at = first; at != laid.paragraphs.end(); ++at) {
        const QTextLayout& layout = *at->layout;
        // Paragraphs are ordered downwards, so the first one below the area ends the work.
        if (layout.lineAt(0).y() > exposed.bottom() + 1) break;
        ranges.clear();
        const qsizetype start = std::max(from, at->start), end = std::min(to, at->start + at->length);
        // Format ranges count from the paragraph's start: a selection of 5 to 8 in a paragraph
        // starting at 3 gives start 2, length 3. Paragraphs outside the selection get no range.
        if (from != to && start < end) ranges.append({int(start - at->start), int(end - start), selected});
        // The origin is zero because the lines already hold their widget positions; any other
        // value would shift them twice.
        layout.draw(&painter, QPointF(0, 0), ranges, exposed);
    }
}

// Asks the parent layout for a new size only when the height no longer fits the text, so a resize
// that already fits sets off no further layout pass.
void VornDocSelectableText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widget grows with its text: a new width gives a new height.
    if (heightForWidth(width()) != height()) updateGeometry();
}

void VornDocSelectableText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Must come before updateGeometry(), or the size asked for next would be answered from the
        // old font's heights.
        dropLaid();
        updateGeometry();
    }
    // Layouts hold no colours, so these changes need a repaint but no new layout.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void VornDocSelectableText::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The selection takes the active highlight.
    if (hasSelection()) update();
}

void VornDocSelectableText::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints the selection in its inactive colours.
    if (hasSelection()) update();
}

void VornDocSelectableText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    dragging_ = true;
    // A plain press collapses the selection at the pointer; with Shift the anchor stays, so the
    // selection stretches to it.
    moveCursor(offsetAt(event->position()), event->modifiers() & Qt::ShiftModifier);
}

void VornDocSelectableText::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag begun by a left press here selects.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    moveCursor(offsetAt(event->position()), true);
}

void VornDocSelectableText::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    // What a mouse selects is offered to the system's selection, as text fields do.
    if (hasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void VornDocSelectableText::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The word under the pointer, as a text edit selects it.
    const qsizetype at = offsetAt(event->position());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_);
    words.setPosition(at);
    // A position at a word's start is kept, any other goes back to the previous boundary. In "foo
    // bar", offset 5 gives 4 to 7; offset 7, the word's end, gives the same.
    qsizetype start = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) ? at : words.toPreviousBoundary();
    words.setPosition(at);
    qsizetype end = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) && at > start ? at : words.toNextBoundary();
    // The finder answers -1 when there is no boundary further on, which stands here for the start
    // or the end of the text.
    if (start < 0) start = 0;
    if (end < 0) end = text_.size();
    // With no drag running, moving the pointer while the button is still down leaves the word
    // selected.
    dragging_ = false;
    setSelection(start, end);
}

void VornDocSelectableText::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    for (const KeyStep& step : keySteps)
        if (event == step.key) {
            // Movement starts from the cursor, not from the selection's edge, so the side that
            // moved last goes on moving.
            moveCursor(moved(cursor_, int(step.step)), step.select);
            event->accept();
            return;
        }
    // Keys without a meaning here go on to the parent.
    event->ignore();
}

void VornDocSelectableText::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu runs the same copy() and selectAll() as the keys, so both routes give the same
    // result.
    VornDocCopyMenu{hasSelection(), !text_.isEmpty(), [this] { copy(); }, [this] { selectAll(); }}.exec(this, event->globalPos(),
                                                                                                  event->reason() == QContextMenuEvent::Keyboard);
}

} // namespace VornDocKit
