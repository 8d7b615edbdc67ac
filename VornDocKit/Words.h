#pragma once
// Trimming as authored words are trimmed: most words drop spaces and tabs only, so a newline inside a
// value stays a reason for it not to parse.
#include <QStringView>

namespace VornDocKit {

inline QStringView trimSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(begin, end - begin);
}

inline QStringView trimSpacesTabsAndNewlines(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// Spaces and tabs in the wider sense: the tab and every space separator (no-break, em, thin…), never a
// line break. What a kind word or a card's label is trimmed of.
inline QStringView trimBlanks(QStringView text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

} // namespace VornDocKit
