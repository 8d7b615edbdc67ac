/*
 * Edits a doc's markup as a plain list of lines. applyBlockEdit() splits the text at line feeds,
 * finds the block with blockSpan(), changes lines in or around that span and joins them again, so
 * lines outside the edit return unchanged. Replacing text takes its own path through
 * applyReplaceText(), which searches one block or the whole text and also reports where the change
 * landed. All work happens on a local copy, so a thrown refusal leaves the caller's text alone.
 */
#include "VornAPIKit/Memory/MemoryBlockEdits.h"

#include "VornAPIKit/Core/VornError.h"

#include <vector>

namespace VornAPIKit::MemoryBlockEdits {

namespace {

VornError blockRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// Lines are trimmed of spaces and tabs only: a carriage return stays part of the line.
QString trimmedLine(const QString &line)
{
    qsizetype start = 0, end = line.size();
    while (start < end && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.mid(start, end - start);
}

bool isClosing(const QString &line) { return trimmedLine(line) == u"::"; }

bool isDirective(const QString &line)
{
    // A closing line starts with "::" too, so it has to be ruled out here or each block end would
    // count as a new opening.
    const QString trimmed = trimmedLine(line);
    return trimmed.startsWith(QStringLiteral("::")) && trimmed != u"::";
}

bool isKindCharacter(char32_t c) { return c == U'-' || c == U'_' || QChar::isLetterOrNumber(c); }

// Cuts the two colons off unseen, so it makes sense only for a line that isDirective() accepted.
QString kindOf(const QString &line) { return blockKind(trimmedLine(line).mid(2)); }

} // namespace

QString blockKind(const QString &rest)
{
    qsizetype end = 0;
    while (end < rest.size()) {
        // A letter outside the basic plane takes two QChars and must be tested as one code point.
        // An unpaired surrogate is no letter and ends the kind, as "[" does: "cta[id=a]" gives
        // "cta".
        const bool pair = rest[end].isHighSurrogate() && end + 1 < rest.size() && rest[end + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(rest[end], rest[end + 1]) : char32_t(rest[end].unicode());
        if (!isKindCharacter(c))
            break;
        end += pair ? 2 : 1;
    }
    return rest.left(end);
}

QStringList attributePieces(const QString &inner)
{
    QStringList pieces;
    QString piece;
    bool quoted = false;
    // The quotes stay in the piece: id=a label="Buy now" gives id=a and label="Buy now". Inside
    // quotes the next quote closes them, and an unclosed quote takes the rest of the text into one
    // piece.
    for (QChar c : inner) {
        // A quote opens a value only right after its name's "=", so a stray quote elsewhere is text.
        if (c == u'"' && (quoted || (piece.endsWith(u'=') && piece.indexOf(u'=') == piece.size() - 1)))
            quoted = !quoted;
        if (c == u' ' && !quoted) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
            continue;
        }
        piece.append(c);
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

namespace {

struct Brackets {
    qsizetype open = -1;
    qsizetype close = -1;
    // Empty brackets "[]" count as found and hold no pieces; a "]" that stands before the first
    // "[" does not.
    bool found() const { return open >= 0 && close > open; }
};

// Reaching for the last "]" keeps a value that contains "]" whole.
Brackets bracketsOf(const QString &line) { return {line.indexOf(u'['), line.lastIndexOf(u']')}; }

QStringList piecesOf(const QString &line)
{
    const Brackets b = bracketsOf(line);
    return b.found() ? attributePieces(line.mid(b.open + 1, b.close - b.open - 1)) : QStringList{};
}

QStringList linesOf(const QString &text) { return text.split(u'\n'); }

// Splitting an empty text gives one empty line, so a replace or insert without a source still puts
// in one blank line.
QStringList sourceLines(const std::optional<QString> &source) { return linesOf(source.value_or(QString())); }

bool isPlainKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    // Spaces, "=", quotes and brackets are refused because each would make the written piece read
    // back as something else. The test goes by single QChars, so letters outside the basic plane
    // are refused as well.
    for (QChar c : key)
        if (!(c == u'-' || c == u'_' || c.isLetterOrNumber()))
            return false;
    return true;
}

// A value the directive line can hold as one attribute: no line break, and no double quote,
// which would open or close the quoting that keeps a value with spaces together.
bool fitsOnTheLine(const QString &value)
{
    for (QChar c : value)
        if (c == u'"' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
            c == u'\u2029')
            return false;
    return true;
}

QString withText(const QString &line, const QString &text)
{
    // Keeps the heading level: "## Old" with "New" becomes "## New". A text that brings its own
    // "#" replaces the whole line, and so does any text on a line whose first character isn't "#".
    qsizetype run = 0;
    while (run < line.size() && line[run] == u'#')
        ++run;
    if (run == 0 || text.startsWith(u'#'))
        return text;
    return line.left(run) + u' ' + text;
}

QString withAttribute(const QString &line, const QString &key, const QString &rawValue)
{
    // Quotes go on only when a space needs them: label with Buy now turns ::cta[id=a label=Go]
    // into ::cta[id=a label="Buy now"]. The pieces are joined again with single spaces, so wider
    // gaps between attributes shrink.
    const QString value = rawValue.contains(u' ') ? u'"' + rawValue + u'"' : rawValue;
    const QString piece = key + u'=' + value;
    const Brackets b = bracketsOf(line);
    if (!b.found())
        return line + u'[' + piece + u']';
    QStringList pieces = attributePieces(line.mid(b.open + 1, b.close - b.open - 1));
    const QString prefix = key + u'=';
    bool replaced = false;
    for (QString &existing : pieces)
        if (existing.startsWith(prefix)) {
            existing = piece;
            replaced = true;
            // Only the first piece with this key is rewritten, while attributes() lets the last
            // one win. A line that has the key twice with different values can therefore fail the
            // read-back check in setAttr.
            break;
        }
    if (!replaced)
        pieces.append(piece);
    return line.left(b.open) + u'[' + pieces.join(u' ') + u']' + line.mid(b.close + 1);
}

Span spanOrRefuse(const QStringList &lines, const QString &id, const std::optional<QString> &route)
{
    const auto span = blockSpan(lines, id, route);
    if (!span)
        throw blockRefusal(404, "block_not_found");
    return *span;
}

// Names the kind of line that changed. Items are counted from the start of the searched range up
// to and including the changed line, so the third "- " or "* " line gives item(3).
QString slotOf(const QStringList &lines, qsizetype rangeStart, qsizetype changed)
{
    const QString trimmed = trimmedLine(lines[changed]);
    if (trimmed.startsWith(QStringLiteral("::")))
        return QStringLiteral("attr");
    if (trimmed.startsWith(u'#'))
        return QStringLiteral("headline");
    const auto isItem = [](const QString &t) { return t.startsWith(QStringLiteral("- ")) || t.startsWith(QStringLiteral("* ")); };
    if (isItem(trimmed)) {
        int k = 0;
        for (qsizetype i = rangeStart; i <= changed; ++i)
            k += isItem(trimmedLine(lines[i])) ? 1 : 0;
        return QStringLiteral("item(%1)").arg(std::max(k, 1));
    }
    return QStringLiteral("body(1)");
}

QString enclosingBlock(const QStringList &lines, qsizetype changed)
{
    // Starts at the changed line itself, so a directive whose own attribute changed names itself.
    // The nearest directive with brackets decides: if it has no id the result is empty, and the
    // search goes no farther up.
    for (qsizetype i = changed; i >= 0; --i) {
        if (!trimmedLine(lines[i]).startsWith(QStringLiteral("::")) || !bracketsOf(lines[i]).found())
            continue;
        for (const QString &piece : piecesOf(lines[i]))
            if (piece.startsWith(QStringLiteral("id=")))
                return withoutQuotes(piece.mid(3));
        return {};
    }
    return {};
}

} // namespace

QString withoutQuotes(QString value)
{
    while (value.startsWith(u'"'))
        value.remove(0, 1);
    while (value.endsWith(u'"'))
        value.chop(1);
    return value;
}

const std::set<QString> &leafBlocks()
{
    // blockSpan() counts each kind absent from this set as a container. A leaf kind left out would
    // raise the depth with no closing line to lower it, and spans would run on too far.
    static const std::set<QString> kinds{"cta", "divider", "metric", "image", "figure", "embed", "button", "countdown"};
    return kinds;
}

std::map<QString, QString> attributes(const QString &line)
{
    std::map<QString, QString> result;
    for (const QString &piece : piecesOf(line)) {
        // Cuts at the first "=", so url=a=b keeps the value a=b. A piece without a name or with
        // nothing after the "=" is skipped, and a repeated name keeps its last value.
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0 || equals == piece.size() - 1)
            continue;
        result[piece.left(equals)] = withoutQuotes(piece.mid(equals + 1));
    }
    return result;
}

std::optional<Span> blockSpan(const QStringList &lines, const QString &id, const std::optional<QString> &route)
{
    std::vector<QString> open;
    std::optional<QString> currentRoute;
    std::optional<qsizetype> start;
    QString startKind;
    // The first pass looks for the opening line and follows open containers only to know which
    // page it is in. The first match wins, so a repeated id needs a route to reach a later block.
    for (qsizetype i = 0; i < lines.size() && !start; ++i) {
        const QString &line = lines[i];
        if (isClosing(line)) {
            if (!open.empty())
                open.pop_back();
            // The route is dropped only when the outermost container closes; closing a nested
            // block leaves the page in force.
            if (open.empty())
                currentRoute.reset();
            continue;
        }
        if (!isDirective(line))
            continue;
        const QString kind = kindOf(line);
        const auto attrs = attributes(line);
        if (kind == u"page") {
            if (const auto r = attrs.find(QStringLiteral("route")); r != attrs.end())
                currentRoute = r->second;
        }
        // Checked after the route was read, so a page can be found by its own id under its own
        // route.
        const auto found = attrs.find(QStringLiteral("id"));
        if (found != attrs.end() && found->second == id && (!route || currentRoute == route)) {
            start = i;
            startKind = kind;
            break;
        }
        if (!leafBlocks().contains(kind))
            open.push_back(kind);
    }
    if (!start)
        return std::nullopt;
    if (leafBlocks().contains(startKind))
        return Span{*start, *start};
    // The second pass counts depth, starting with the block's own opening line. For
    // ::section[id=a], ::cta[id=b], a text line and "::", the section makes the depth 1, the leaf
    // leaves it there, and "::" at depth 1 ends the span at 0 to 3.
    int depth = 0;
    for (qsizetype i = *start; i < lines.size(); ++i) {
        if (isClosing(lines[i])) {
            if (depth == 1)
                return Span{*start, i};
            --depth;
        } else if (isDirective(lines[i]) && !leafBlocks().contains(kindOf(lines[i]))) {
            ++depth;
        }
    }
    // A container without a closing line reaches to the end of the text.
    return Span{*start, lines.size() - 1};
}

QString applyBlockEdit(const QString &text, const QString &id, const DocBlockEdit &edit)
{
    // Goes first because an empty id is valid there and means the whole text, while the lookup
    // below refuses an id it can't find.
    if (edit.op == DocBlockOp::replaceText)
        return applyReplaceText(text, id, edit.route, edit.find.value_or(QString()), edit.replace.value_or(QString())).source;

    QStringList lines = linesOf(text);
    const Span span = spanOrRefuse(lines, id, edit.route);
    switch (edit.op) {
    case DocBlockOp::setText: {
        const QString newText = edit.text.value_or(QString());
        // Replaces the first line that is neither blank nor a directive or closing line, and goes
        // on into nested blocks to find it. Other text lines of the block stay.
        for (qsizetype i = span.start + 1; i <= span.end; ++i) {
            const QString trimmed = trimmedLine(lines[i]);
            if (trimmed.isEmpty() || isDirective(lines[i]) || isClosing(lines[i]))
                continue;
            lines[i] = withText(lines[i], newText);
            return lines.join(u'\n');
        }
        // Reached when the block has no text line yet. A leaf's span is one line, so its text
        // lands on the line below it.
        lines.insert(span.start + 1, newText);
        break;
    }
    case DocBlockOp::setAttr: {
        const QString key = edit.key.value_or(QString());
        const QString value = edit.value.value_or(QString());
        if (!isPlainKey(key) || !fitsOnTheLine(value))
            throw blockRefusal(400, "invalid_block_edit");
        const QString rewritten = withAttribute(lines[span.start], key, value);
        // A line whose own quoting is already broken would read the value back otherwise.
        if (!value.isEmpty() && attributes(rewritten)[key] != value)
            throw blockRefusal(400, "invalid_block_edit");
        lines[span.start] = rewritten;
        break;
    }
    case DocBlockOp::replace: {
        // Removing the span moves nothing in front of it, so its start is still the right place to
        // insert.
        lines.remove(span.start, span.end - span.start + 1);
        qsizetype at = span.start;
        for (const QString &line : sourceLines(edit.source))
            lines.insert(at++, line);
        break;
    }
    case DocBlockOp::insertAfter: {
        qsizetype at = span.end + 1;
        for (const QString &line : sourceLines(edit.source))
            lines.insert(at++, line);
        break;
    }
    case DocBlockOp::remove:
        lines.remove(span.start, span.end - span.start + 1);
        break;
    case DocBlockOp::move: {
        const QString before = edit.before.value_or(QString());
        // Once lifted out, the block could not be found as its own target, and the answer would be
        // a 404 instead of this 400.
        if (before == id)
            throw blockRefusal(400, "invalid_block_edit");
        const QStringList moving = lines.mid(span.start, span.end - span.start + 1);
        lines.remove(span.start, span.end - span.start + 1);
        // The target is looked up after the removal, so its index fits the shortened list. A
        // target inside the moved block is gone by then and is refused as block_not_found.
        qsizetype at = spanOrRefuse(lines, before, edit.route).start;
        for (const QString &line : moving)
            lines.insert(at++, line);
        break;
    }
    // Already answered before the switch.
    case DocBlockOp::replaceText:
        break;
    }
    return lines.join(u'\n');
}

Replacement applyReplaceText(const QString &text, const std::optional<QString> &id, const std::optional<QString> &route,
                             const QString &find, const QString &replace)
{
    QStringList lines = linesOf(text);
    Span range{0, lines.size() - 1};
    const bool inBlock = id && !id->isEmpty();
    if (inBlock)
        range = spanOrRefuse(lines, *id, route);

    std::vector<qsizetype> exact, loose;
    for (qsizetype i = range.start; i <= range.end; ++i) {
        const QString &line = lines[i];
        // The first line of the range may be searched when it holds an "=", which lets a block's
        // own attributes be edited. Other directive and closing lines are passed over, so the
        // structure inside the range stays.
        const bool ownAttributes = i == range.start && line.contains(u'=');
        if ((isDirective(line) || isClosing(line)) && !ownAttributes)
            continue;
        if (line.contains(find))
            exact.push_back(i);
        else if (line.contains(find, Qt::CaseInsensitive))
            loose.push_back(i);
    }
    // Loose matches count only when no line matches exactly: with "Go" on one line and "go" on
    // another, finding "Go" changes the first and is not ambiguous. The count is of lines, and
    // within the line the first hit is replaced.
    const std::vector<qsizetype> &deciding = exact.empty() ? loose : exact;
    if (deciding.size() > 1)
        throw blockRefusal(400, "ambiguous_text");
    if (deciding.empty())
        throw blockRefusal(400, "text_not_found");
    const qsizetype changed = deciding.front();

    QString &line = lines[changed];
    qsizetype at = line.indexOf(find);
    if (at < 0)
        at = line.indexOf(find, 0, Qt::CaseInsensitive);
    Replacement result;
    // Read from the line before it is overwritten, so it keeps the letter case of the doc and not
    // that of the search text.
    result.before = line.mid(at, find.size());
    // Trims the ends and turns each run of whitespace, line breaks included, into one space. The
    // replacement thus can't split the line and shift the indexes used below.
    result.after = replace.simplified();
    line.replace(at, find.size(), result.after);
    result.slot = slotOf(lines, range.start, changed);
    result.block = inBlock ? *id : enclosingBlock(lines, changed);
    if (result.block.isEmpty())
        result.block = QStringLiteral("markdown");
    result.source = lines.join(u'\n');
    return result;
}

} // namespace VornAPIKit::MemoryBlockEdits
