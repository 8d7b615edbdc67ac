/*
 * Walks the text line by line, gathering ordinary lines into one paragraph that is written out
 * when a blank line, a structural line, a hard break or the end comes. Lines are classified by
 * their trimmed form, each on its own, with no memory of the lines before.
 */
#include "VornDocKit/Renderer/VornDocSoftWrap.h"

#include <QStringList>

namespace VornDocKit::VornDocSoftWrap {

namespace {

bool isWhitespace(QChar c)
{
    // Separator_Space takes in the no-break space too, so a line of nothing else counts as blank.
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView line)
{
    qsizetype start = 0, end = line.size();
    while (start < end && isWhitespace(line[start])) ++start;
    while (end > start && isWhitespace(line[end - 1])) --end;
    return line.mid(start, end - start);
}

bool isThematicBreak(QStringView line)
{
    QString kept;
    // Spaces between the marks don't count: "_ _ _" becomes "___" and passes.
    for (QChar c : line)
        if (c != u' ') kept += c;
    if (kept.size() < 3) return false;
    const QChar first = kept[0];
    if (first != u'-' && first != u'*' && first != u'_') return false;
    for (QChar c : kept)
        if (c != first) return false;
    return true;
}

bool hasOrderedMarker(QStringView line)
{
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
    if (digits < 1 || digits > 9) return false;
    // Guards both reads below: "12." has two digits and size 3, so it is no marker.
    if (digits + 1 >= line.size()) return false;
    const QChar delimiter = line[digits];
    return (delimiter == u'.' || delimiter == u')') && line[digits + 1] == u' ';
}

bool isStructural(QStringView line)
{
    static const char16_t* const openers[] = {u"#", u">", u"|", u"```", u"~~~", u"::", u"- ", u"* ", u"+ "};
    for (const char16_t* opener : openers)
        if (line.startsWith(QStringView(opener))) return true;
    // Trimming took the space after an empty item's marker, so the openers above miss it.
    if (line == u"-" || line == u"*" || line == u"+") return true;
    return isThematicBreak(line) || hasOrderedMarker(line);
}

} // namespace

QString reflow(const QString& text)
{
    if (!text.contains(u'\n')) return text;
    QStringList output;
    QString paragraph;
    bool pending = false;
    auto flush = [&] {
        if (!pending) return;
        output << paragraph;
        paragraph.clear();
        pending = false;
    };
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trim = trimmed(line);
        if (trim.isEmpty()) {
            flush();
            output << QString();
        } else if (isStructural(trim)) {
            flush();
            // Untrimmed, so that a nested item keeps its indentation.
            output << line.toString();
        } else {
            if (pending) paragraph += u' ';
            paragraph += trim;
            pending = true;
            // Asks the raw line, as `trim` has lost the two spaces.
            if (line.endsWith(u'\\') || line.endsWith(u"  ")) flush();
        }
    }
    flush();
    return output.join(u'\n');
}

} // namespace VornDocKit::VornDocSoftWrap
