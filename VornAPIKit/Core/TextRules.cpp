#include "VornAPIKit/Core/TextRules.h"

#include <QTextBoundaryFinder>

namespace VornAPIKit {

QString trimmedHorizontal(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text.at(start)))
        ++start;
    while (end > start && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString graphemePrefix(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text; // fewer code units than characters asked for: all of it
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    const auto in = [u](char16_t from, char16_t to) { return u >= from && u <= to; };
    return in(u'0', u'9') || in(u'a', u'f') || in(u'A', u'F') || in(0xFF10, 0xFF19) || in(0xFF21, 0xFF26) ||
           in(0xFF41, 0xFF46);
}

} // namespace VornAPIKit
