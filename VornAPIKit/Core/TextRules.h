#pragma once

#include <QChar>
#include <QString>

#include <cstddef>

namespace VornAPIKit {

// Spaces and tabs: the tab and every Unicode space separator. Line breaks are not among them.
inline bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// 0-9, A-F and a-f, and their full-width forms, which people typing in East Asian layouts enter.
bool isHexDigit(QChar c);

// The text without spaces and tabs at either end.
QString trimmedHorizontal(const QString &text);

// User-perceived characters: a letter with its combining marks, a flag or a joined emoji counts once.
qsizetype graphemeCount(const QString &text);
// The first `count` user-perceived characters of the text, never splitting one.
QString graphemePrefix(const QString &text, qsizetype count);

} // namespace VornAPIKit
