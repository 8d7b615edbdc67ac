/*
 * Turns inline Markdown into runs of text that share the same marks, with md4c as the parser. The
 * function runs guards the text and starts the parse; the span callbacks then raise and lower
 * counts in a Reader, and the text callback appends runs stamped with the marks open at that
 * moment. formats places its ranges by offsets into the text that plainText joins, so both must be
 * given the same list. Where the parse fails or the guards cannot be used, the text comes back as
 * one run without marks.
 */
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"

#include <md4c.h>

#include <QTextCharFormat>

namespace VornDocKit::VornDocInlineMarkdown {

namespace {

// md4c reads blocks; to keep it to inline syntax the text becomes one paragraph line: every line break
// is replaced by a space character md4c treats as white space (for emphasis, as a line break would be)
// but never as a line ending or an indentation, and the same character before and after the text keeps
// a leading "#", "-", "1." or four spaces from starting a block and keeps leading and trailing blanks.
constexpr char16_t placeholderCandidates[] = {u'\u2007', u'\u2008', u'\u2009', u'\u200A', u'\u205F', u'\u3000'};

struct Reader {
    QChar placeholder;
    QList<VornDocInlineRun> runs;
    // Counts, not flags, because spans of one kind can nest: leaving the inner of two emphases
    // goes from 2 to 1, and the text after it stays emphasised.
    int emphasis = 0, strong = 0, strikethrough = 0, code = 0;
    QStringList links;

    void append(QString text) {
        if (text.isEmpty()) return;
        // Brings back the line breaks that were hidden from md4c. The two guards become line
        // breaks as well, which is what the end of runs checks for.
        text.replace(placeholder, QLatin1Char('\n'));
        VornDocInlineRun run{.text = std::move(text),
                             .emphasis = emphasis > 0,
                             .strong = strong > 0,
                             .strikethrough = strikethrough > 0,
                             .code = code > 0,
                             .link = links.isEmpty() ? QString() : links.back()};
        // md4c delivers an entity as a piece of its own; merging makes "a &amp; b" one run instead
        // of three.
        if (!runs.isEmpty() && runs.back().sameMarks(run))
            runs.back().text += run.text;
        else
            runs.append(std::move(run));
    }
};

QString fromUtf8(const MD_CHAR* text, MD_SIZE size) { return QString::fromUtf8(text, qsizetype(size)); }

// Entities md4c hands over undecoded: numeric ones, and the named ones authored text uses; an unknown
// name stays as written.
QString decodeEntity(const QString& entity) {
    if (entity.startsWith(QLatin1String("&#"))) {
        bool ok = false;
        const bool hex = entity.size() > 2 && (entity[2] == u'x' || entity[2] == u'X');
        // Drops the prefix and the closing semicolon: "&#x41;" leaves "41", which in base 16 is
        // 65, the letter A.
        const QString digits = entity.mid(hex ? 3 : 2).chopped(1);
        uint code = digits.toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates, values past the end of Unicode and digits that fail to parse all
        // become the replacement character.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},     {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},      {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},    {QStringLiteral("&nbsp;"), QStringLiteral("\u00A0")},
        {QStringLiteral("&copy;"), QStringLiteral("\u00A9")}, {QStringLiteral("&reg;"), QStringLiteral("\u00AE")},
        {QStringLiteral("&trade;"), QStringLiteral("\u2122")}, {QStringLiteral("&mdash;"), QStringLiteral("\u2014")},
        {QStringLiteral("&ndash;"), QStringLiteral("\u2013")}, {QStringLiteral("&hellip;"), QStringLiteral("\u2026")},
        {QStringLiteral("&middot;"), QStringLiteral("\u00B7")}, {QStringLiteral("&times;"), QStringLiteral("\u00D7")},
        {QStringLiteral("&euro;"), QStringLiteral("\u20AC")}, {QStringLiteral("&rarr;"), QStringLiteral("\u2192")},
        {QStringLiteral("&larr;"), QStringLiteral("\u2190")}, {QStringLiteral("&laquo;"), QStringLiteral("\u00AB")},
        {QStringLiteral("&raquo;"), QStringLiteral("\u00BB")},
    };
    return named.value(entity, entity);
}

QString attributeText(const MD_ATTRIBUTE& attribute) {
    QString text;
    // md4c cuts an attribute into typed pieces and stores one more offset than there are pieces.
    // The last offset equals the size, which ends the loop and keeps the read at i + 1 valid.
    // "a?x=1&amp;y=2" is three pieces and gives "a?x=1&y=2".
    for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET begin = attribute.substr_offsets[i], end = attribute.substr_offsets[i + 1];
        const QString piece = fromUtf8(attribute.text + begin, end - begin);
        switch (attribute.substr_types[i]) {
            case MD_TEXT_ENTITY: text += decodeEntity(piece); break;
            case MD_TEXT_NULLCHAR: text += QChar(0xFFFD); break;
            default: text += piece; break;
        }
    }
    return text;
}

// md4c calls the block callbacks without checking for null, so they must exist even though they do
// nothing. Returning 0 lets the parse go on; any other value stops it.
int enterBlock(MD_BLOCKTYPE, void*, void*) { return 0; }
int leaveBlock(MD_BLOCKTYPE, void*, void*) { return 0; }

int enterSpan(MD_SPANTYPE type, void* detail, void* userdata) {
    auto& reader = *static_cast<Reader*>(userdata);
    switch (type) {
        case MD_SPAN_EM: ++reader.emphasis; break;
        case MD_SPAN_STRONG: ++reader.strong; break;
        case MD_SPAN_DEL: ++reader.strikethrough; break;
        case MD_SPAN_CODE: ++reader.code; break;
        case MD_SPAN_A: reader.links.append(attributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href)); break;
        default: break;
    }
    return 0;
}

int leaveSpan(MD_SPANTYPE type, void*, void* userdata) {
    auto& reader = *static_cast<Reader*>(userdata);
    switch (type) {
        case MD_SPAN_EM: --reader.emphasis; break;
        case MD_SPAN_STRONG: --reader.strong; break;
        case MD_SPAN_DEL: --reader.strikethrough; break;
        case MD_SPAN_CODE: --reader.code; break;
        case MD_SPAN_A: reader.links.removeLast(); break;
        default: break;
    }
    return 0;
}

int onText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata) {
    auto& reader = *static_cast<Reader*>(userdata);
    switch (type) {
        case MD_TEXT_ENTITY: reader.append(decodeEntity(fromUtf8(text, size))); break;
        case MD_TEXT_NULLCHAR: reader.append(QString(QChar(0xFFFD))); break;
        // Only a line ending inside the text makes a break, and none reaches md4c; kept for safety.
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR: reader.append(QStringLiteral("\n")); break;
        default: reader.append(fromUtf8(text, size)); break;
    }
    return 0;
}

QList<VornDocInlineRun> unmarked(const QString& text) {
    if (text.isEmpty()) return {};
    VornDocInlineRun run;
    run.text = text;
    return {run};
}

}  // namespace

QList<VornDocInlineRun> runs(const QString& text) {
    if (text.isEmpty()) return {};
    // A candidate already in the text would be turned into a line break by append, so the first
    // absent one is taken. If all six occur, the text is returned unmarked.
    QChar placeholder;
    for (char16_t candidate : placeholderCandidates)
        if (!text.contains(QChar(candidate))) {
            placeholder = QChar(candidate);
            break;
        }
    if (placeholder.isNull()) return unmarked(text);

    QString line;
    line.reserve(text.size() + 2);
    line += placeholder;
    line += text;
    line += placeholder;
    // CR LF and CR read as LF; most authored strings hold no line break at all.
    if (text.contains(u'\r')) line.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Must follow the step above: "a\r\nb" is "a\nb" by now and gets one placeholder, and no CR is
    // left for md4c to read as a line ending.
    line.replace(u'\n', placeholder);
    const QByteArray utf8 = line.toUtf8();

    Reader reader;
    reader.placeholder = placeholder;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // Raw tags such as <b> stay ordinary text, and ~~text~~ is read as struck out.
    parser.flags = MD_FLAG_NOHTML | MD_FLAG_STRIKETHROUGH;
    parser.enter_block = enterBlock;
    parser.leave_block = leaveBlock;
    parser.enter_span = enterSpan;
    parser.leave_span = leaveSpan;
    parser.text = onText;
    if (md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &reader) != 0) return unmarked(text);

    // Take the two guards back off: the first and last characters read are them.
    if (reader.runs.isEmpty()) return unmarked(text);
    // "hi" has been read as "\nhi\n" in a single run; first and last are then the same string, and
    // both cuts apply to it.
    auto& first = reader.runs.front().text;
    auto& last = reader.runs.back().text;
    if (!first.startsWith(u'\n') || !last.endsWith(u'\n')) return unmarked(text);
    first.remove(0, 1);
    last.chop(1);
    // "**a**" leaves each guard in a run of its own, now empty; only the bold run remains.
    reader.runs.removeIf([](const VornDocInlineRun& run) { return run.text.isEmpty(); });
    return reader.runs;
}

QString plainText(const QList<VornDocInlineRun>& runs) {
    QString text;
    for (const auto& run : runs) text += run.text;
    return text;
}

QList<QTextLayout::FormatRange> formats(const QList<VornDocInlineRun>& runs, const QFont& codeFont) {
    QList<QTextLayout::FormatRange> ranges;
    int start = 0;
    for (const auto& run : runs) {
        QTextCharFormat format;
        // Set first because it writes every font property; later it would overwrite the italic,
        // weight and strike-out below.
        if (run.code) format.setFont(codeFont, QTextCharFormat::FontPropertiesAll);
        if (run.emphasis) format.setFontItalic(true);
        if (run.strong) format.setFontWeight(QFont::Bold);
        if (run.strikethrough) format.setFontStrikeOut(true);
        if (!run.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.link);
        }
        if (!format.properties().isEmpty()) ranges.append({start, int(run.text.size()), format});
        // Advances for unmarked runs too: plain "ab" followed by bold "cd" gives one range, at 2
        // with length 2.
        start += int(run.text.size());
    }
    return ranges;
}

}  // namespace VornDocKit::VornDocInlineMarkdown
