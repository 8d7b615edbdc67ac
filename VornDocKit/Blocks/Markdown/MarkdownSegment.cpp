/*
 * Reads Markdown text into segments in one forward pass. The text is split into lines, and a
 * Reader gathers them into whichever buffer is open, be it a paragraph, list, quote, table or
 * fence; a line of another kind flushes that buffer into the output as a finished segment.
 * finish() has to come last, since it flushes what the end of the text leaves open. The line tests
 * keep no state, so the Reader can try them in turn until one matches.
 */
#include "VornDocKit/Blocks/Markdown/MarkdownSegment.h"

namespace VornDocKit {

namespace {

// White space as the reader trims it: tabs and the Unicode space separators, never line breaks.
bool isTrimmable(QChar c)
{
    // The no-break space is in this category too, so a line holding nothing else reads as blank.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isTrimmable(text[from])) ++from;
    while (to > from && isTrimmable(text[to - 1])) --to;
    return text.mid(from, to - from).toString();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Spaces between the marks don't count: "- - -" shrinks to "---" and passes, while "--" is too
// short and "-*-" mixes marks. The length test also keeps front() off an empty string.
bool isThematicBreak(const QString& t)
{
    QString compact = t;
    compact.remove(u' ');
    if (compact.size() < 3) return false;
    const QChar first = compact.front();
    if (first != u'-' && first != u'*' && first != u'_') return false;
    for (QChar c : compact)
        if (c != first) return false;
    return true;
}

// Lines end at every line feed; a carriage return and line feed make one character, which ends nothing.
QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' || (i > 0 && text[i - 1] == u'\r')) continue;
        lines << text.mid(start, i - start).toString();
        start = i + 1;
    }
    // The rest is added even when empty, so "a\n" gives "a" and "", and an empty text gives one
    // empty line.
    lines << text.mid(start).toString();
    return lines;
}

// At most one of paragraph, table, quote, list and fence is open at a time, because a branch that
// opens one flushes the others first. Leaving out a flush would put segments out of source order.
class Reader {
public:
    explicit Reader(bool fences) : fences_(fences) {}

    void read(const QString& line)
    {
        // Cleared for every line, so a blank line inside an open fence, which returns early below,
        // doesn't count as a resting place.
        atRest_ = false;
        const QString t = trimmed(line);
        const bool fenceLine = t.startsWith(QStringLiteral("```"));
        if (fences_ && fenceOpen_) {
            if (fenceLine) {
                closeFence();
            } else {
                // The raw line is kept, not the trimmed one, so code holds on to its indentation.
                fenceLines_ << line;
            }
            return;
        }
        if (fences_ && fenceLine) {
            flushParagraph();
            flushList();
            indents_.clear();
            flushQuote();
            flushTable();
            qsizetype ticks = 0;
            while (ticks < t.size() && t[ticks] == u'`') ++ticks;
            const QString info = trimmed(QStringView(t).mid(ticks));
            fenceLanguage_.reset();
            // Only the first word names the language: "```cpp demo" gives "cpp". A bare fence
            // leaves it unset rather than empty.
            if (!info.isEmpty()) fenceLanguage_ = info.split(u' ', Qt::SkipEmptyParts).value(0);
            fenceLines_.clear();
            fenceOpen_ = true;
            return;
        }
        if (t.isEmpty()) {
            flushParagraph();
            flushList();
            flushQuote();
            flushTable();
            indents_.clear();
            atRest_ = true;
            return;
        }
        if (t.startsWith(u'|')) {
            flushParagraph();
            flushList();
            flushQuote();
            indents_.clear();
            // Whether these lines form a table hangs on the second one, so they are only gathered
            // here and judged in flushTable().
            table_ << t;
            return;
        }
        flushTable();
        // Has to come before the bullet test: "- - -" and "* * *" also begin like list items.
        if (isThematicBreak(t)) {
            flushAsBreak();
            out_ << MarkdownSegment::divider();
        } else if (const auto image = MarkdownSegment::parseImageLine(t)) {
            flushAsBreak();
            out_ << MarkdownSegment::image(image->alt, image->src);
        } else if (const auto heading = MarkdownSegment::parseHeading(t)) {
            flushAsBreak();
            out_ << MarkdownSegment::heading(heading->level, heading->text);
        } else if (t.startsWith(QStringLiteral("> "))) {
            flushParagraph();
            flushList();
            indents_.clear();
            quote_ << t.mid(2);
        } else if (t.startsWith(QStringLiteral("- ")) || t.startsWith(QStringLiteral("* "))) {
            // The untrimmed line goes along because its indent decides the depth of the item.
            addItem(line, trimmed(QStringView(t).mid(2)), MarkdownListItem::Marker::bullet());
        } else if (const auto ordered = MarkdownSegment::parseOrderedMarker(t)) {
            addItem(line, ordered->text, MarkdownListItem::Marker::ordered(ordered->number));
        } else if (paragraph_.isEmpty() && !list_.isEmpty()) {
            // A lazy continuation of the last item: only a blank line or another kind of line ends a list.
            list_.back().text += u' ' + t;
        } else {
            flushList();
            indents_.clear();
            flushQuote();
            // Kept untrimmed, as flushParagraph() looks for two trailing spaces to tell a hard
            // line break.
            paragraph_ << line;
        }
    }

    // Whether the last line left nothing open: a blank line outside a fence.
    bool atRest() const { return atRest_; }
    qsizetype count() const { return out_.size(); }

    // Ends the reading and moves the segments out, so a Reader serves for one text. A fence still
    // open at the end becomes a code segment with the lines it has so far.
    QList<MarkdownSegment> finish()
    {
        flushParagraph();
        flushList();
        flushQuote();
        flushTable();
        if (fenceOpen_) closeFence();
        return std::move(out_);
    }

private:
    // The open list is not flushed, so items that follow one another share one segment, bullets
    // and numbers alike.
    void addItem(const QString& line, QString text, MarkdownListItem::Marker marker)
    {
        flushParagraph();
        flushQuote();
        list_ << MarkdownListItem{std::move(text), marker, depthOf(MarkdownSegment::indentWidth(line))};
    }

    // Depth is the item's place in a stack of growing indents. Wider pushes a level, narrower pops
    // back: widths 0, 2, 4, 2, 0 give depths 0, 1, 2, 1, 0. A width between two levels, such as 3
    // after 0, 2, 4, pops the 4 and takes its place at depth 2.
    int depthOf(int width)
    {
        if (indents_.isEmpty()) {
            indents_ << width;
            return 0;
        }
        while (!indents_.isEmpty() && width < indents_.back()) indents_.pop_back();
        if (indents_.isEmpty()) {
            indents_ << width;
            return 0;
        }
        if (indents_.back() < width) indents_ << width;
        return static_cast<int>(indents_.size()) - 1;
    }

    void closeFence()
    {
        out_ << MarkdownSegment::codeFence(fenceLanguage_, fenceLines_.join(u'\n'));
        fenceOpen_ = false;
        fenceLanguage_.reset();
        fenceLines_.clear();
    }

    void flushAsBreak()
    {
        flushParagraph();
        flushList();
        flushQuote();
        indents_.clear();
    }

    void flushParagraph()
    {
        if (paragraph_.isEmpty()) return;
        QString joined;
        for (qsizetype i = 0; i < paragraph_.size(); ++i) {
            joined += trimmed(paragraph_[i]);
            if (i + 1 == paragraph_.size()) break;
            // Two spaces at the end of the raw line keep the break: "a  " then "b" gives "a\nb",
            // while "a" then "b" gives "a b".
            joined += paragraph_[i].endsWith(QStringLiteral("  ")) ? u'\n' : u' ';
        }
        // This trim also takes off carriage returns and line feeds, which the reader's own trim
        // leaves, so a paragraph of nothing else makes no segment.
        joined = joined.trimmed();
        if (!joined.isEmpty()) out_ << MarkdownSegment::paragraph(joined);
        paragraph_.clear();
    }

    void flushList()
    {
        if (list_.isEmpty()) return;
        out_ << MarkdownSegment::list(std::move(list_));
        // A moved-from list has no promised content; clearing it makes the emptiness tests
        // reliable for the next list.
        list_.clear();
    }

    void flushQuote()
    {
        if (quote_.isEmpty()) return;
        out_ << MarkdownSegment::quote(quote_.join(u'\n'));
        quote_.clear();
    }

    // Lines without a delimiter row in second place are not dropped: they become a paragraph, one
    // line under the other.
    void flushTable()
    {
        if (table_.isEmpty()) return;
        if (auto table = MarkdownSegment::parseTable(table_))
            out_ << MarkdownSegment::table(std::move(table->header), std::move(table->rows));
        else
            out_ << MarkdownSegment::paragraph(table_.join(u'\n'));
        table_.clear();
    }

    bool fences_;
    QList<MarkdownSegment> out_;
    QStringList paragraph_;
    QStringList table_;
    QStringList quote_;
    QList<MarkdownListItem> list_;
    // Indent widths of the open list levels, strictly increasing; cleared wherever a list ends, so
    // the next list starts at depth 0.
    QList<int> indents_;
    bool fenceOpen_ = false;
    bool atRest_ = false;
    std::optional<QString> fenceLanguage_;
    QStringList fenceLines_;
};

} // namespace

QString MarkdownListItem::markerGlyph() const
{
    if (marker.kind == Marker::Kind::ordered) return QString::number(marker.number) + u'.';
    static const QString bullets[] = {QStringLiteral("\u2022"), QStringLiteral("\u25E6"), QStringLiteral("\u25AA")};
    // Glyphs repeat every three levels. Adding 3 before the second remainder keeps the index in
    // range for a negative depth too: -1 gives 2.
    return bullets[((depth % 3) + 3) % 3];
}

// Each maker sets only the fields of its kind and leaves the rest at their defaults, so comparing
// two segments of one kind comes down to those fields.
MarkdownSegment MarkdownSegment::heading(int level, QString text)
{
    MarkdownSegment s;
    s.kind = Kind::heading;
    s.level = level;
    s.text = std::move(text);
    return s;
}

MarkdownSegment MarkdownSegment::paragraph(QString text)
{
    MarkdownSegment s;
    s.kind = Kind::paragraph;
    s.text = std::move(text);
    return s;
}

MarkdownSegment MarkdownSegment::quote(QString text)
{
    MarkdownSegment s;
    s.kind = Kind::quote;
    s.text = std::move(text);
    return s;
}

MarkdownSegment MarkdownSegment::list(QList<MarkdownListItem> items)
{
    MarkdownSegment s;
    s.kind = Kind::list;
    s.items = std::move(items);
    return s;
}

MarkdownSegment MarkdownSegment::table(QStringList header, QList<QStringList> rows)
{
    MarkdownSegment s;
    s.kind = Kind::table;
    s.header = std::move(header);
    s.rows = std::move(rows);
    return s;
}

MarkdownSegment MarkdownSegment::codeFence(std::optional<QString> language, QString code)
{
    MarkdownSegment s;
    s.kind = Kind::codeFence;
    s.language = std::move(language);
    s.code = std::move(code);
    return s;
}

MarkdownSegment MarkdownSegment::image(QString alt, QString src)
{
    MarkdownSegment s;
    s.kind = Kind::image;
    s.alt = std::move(alt);
    s.src = std::move(src);
    return s;
}

MarkdownSegment MarkdownSegment::divider()
{
    MarkdownSegment s;
    s.kind = Kind::divider;
    return s;
}

QList<MarkdownSegment> MarkdownSegment::parse(const QString& text, bool fences)
{
    return parse(text, fences, {0, 0}, nullptr);
}

// `from` must be a resting place of the same text, or the start. The result holds only the
// segments after it, while the offsets and counts in `resumes` are for the whole text.
QList<MarkdownSegment> MarkdownSegment::parse(const QString& text, bool fences, Resume from, QList<Resume>* resumes)
{
    Reader reader(fences);
    qsizetype next = from.offset;
    for (const QString& line : splitLines(QStringView(text).mid(from.offset))) {
        reader.read(line);
        // The 1 stands for the line feed. The last line has none, so `next` then runs past the
        // text and the size test below drops it: "a\n\n" records only offset 3, with one segment
        // before it.
        next += line.size() + 1;
        if (resumes && reader.atRest() && next <= text.size()) resumes->append({next, from.segments + reader.count()});
    }
    return reader.finish();
}

// Expects a trimmed line, as marks are counted from the first character. One to six marks, a space
// and some text are needed, so "#x" and seven marks are refused.
std::optional<MarkdownSegment::Heading> MarkdownSegment::parseHeading(const QString& line)
{
    qsizetype marks = 0;
    while (marks < line.size() && line[marks] == u'#') ++marks;
    if (marks < 1 || marks > 6) return std::nullopt;
    if (marks >= line.size() || line[marks] != u' ') return std::nullopt;
    QString text = trimmed(QStringView(line).mid(marks));
    if (text.isEmpty()) return std::nullopt;
    return Heading{static_cast<int>(marks), std::move(text)};
}

std::optional<MarkdownSegment::Ordered> MarkdownSegment::parseOrderedMarker(const QString& line)
{
    qsizetype digits = 0;
    while (digits < line.size() && isAsciiDigit(line[digits])) {
        // Nine digits at most, so toInt() below can't overflow: 999999999 still fits an int.
        if (++digits > 9) return std::nullopt;
    }
    if (digits == 0 || digits >= line.size()) return std::nullopt;
    if (line[digits] != u'.' && line[digits] != u')') return std::nullopt;
    if (digits + 1 >= line.size() || line[digits + 1] != u' ') return std::nullopt;
    QString text = trimmed(QStringView(line).mid(digits + 1));
    if (text.isEmpty()) return std::nullopt;
    return Ordered{line.left(digits).toInt(), std::move(text)};
}

// Takes a line only if the image is all of it. For `![Cat](cat.png "A cat")` the alt text is
// "Cat", the target splits at its first space, the quoted title is checked and let go, and the
// source is "cat.png".
std::optional<MarkdownSegment::Image> MarkdownSegment::parseImageLine(const QString& line)
{
    if (!line.startsWith(QStringLiteral("![")) || !line.endsWith(u')')) return std::nullopt;
    const qsizetype close = line.indexOf(QStringLiteral("]("));
    if (close < 2) return std::nullopt;
    const QString alt = line.mid(2, close - 2);
    if (alt.contains(u']')) return std::nullopt;
    const qsizetype targetStart = close + 2;
    const qsizetype targetEnd = line.size() - 1;
    if (targetEnd < targetStart) return std::nullopt;
    const QString target = trimmed(QStringView(line).mid(targetStart, targetEnd - targetStart));
    QString src = target;
    if (const qsizetype space = target.indexOf(u' '); space >= 0) {
        const QString title = trimmed(QStringView(target).mid(space + 1));
        if (title.size() < 2 || !title.startsWith(u'"') || !title.endsWith(u'"')) return std::nullopt;
        src = target.left(space);
    }
    if (src.size() >= 2 && src.startsWith(u'<') && src.endsWith(u'>')) src = src.mid(1, src.size() - 2);
    // A closing bracket left in the source means the line goes on after the first image, as in
    // "![a](b)![c](d)", so it stays prose.
    if (src.isEmpty() || src.contains(u' ') || src.contains(u')')) return std::nullopt;
    return Image{alt, src};
}

int MarkdownSegment::indentWidth(const QString& line)
{
    int width = 0;
    for (QChar c : line) {
        if (c == u' ')
            width += 1;
        else if (c == u'\t')
            width += 4;
        else
            break;
    }
    return width;
}

// One pipe comes off each end before the split, else "| a | b |" would gain an empty cell on both
// sides. Empty cells inside keep their place.
QStringList MarkdownSegment::tableCells(const QString& row)
{
    QString body = trimmed(row);
    if (body.startsWith(u'|')) body.remove(0, 1);
    if (body.endsWith(u'|')) body.chop(1);
    QStringList cells = body.split(u'|');
    for (QString& cell : cells) cell = trimmed(cell);
    return cells;
}

bool MarkdownSegment::isDelimiterRow(const QString& row)
{
    const QStringList cells = tableCells(row);
    if (cells.isEmpty()) return false;
    for (QString cell : cells) {
        if (cell.startsWith(u':')) cell.remove(0, 1);
        if (cell.endsWith(u':')) cell.chop(1);
        // Catches a cell of colons alone, which has no dash left once they are removed; ":--",
        // "--:" and ":-:" pass.
        if (cell.isEmpty()) return false;
        for (QChar c : cell)
            if (c != u'-') return false;
    }
    return true;
}

std::optional<MarkdownSegment::Table> MarkdownSegment::parseTable(const QStringList& lines)
{
    if (lines.size() < 2 || !isDelimiterRow(lines[1])) return std::nullopt;
    Table table{tableCells(lines[0]), {}};
    if (table.header.isEmpty()) return std::nullopt;
    // Rows keep their own number of cells, which may differ from the header's.
    for (qsizetype i = 2; i < lines.size(); ++i) table.rows << tableCells(lines[i]);
    return table;
}

} // namespace VornDocKit
