#include "VornAPIKit/Core/ShellWord.h"

namespace VornAPIKit {

bool ShellWord::isPlain(const QString &text)
{
    if (text.isEmpty() || text.startsWith(u'-'))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || QStringView(u"-._~:/@%+=,").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

QString ShellWord::quoted(const QString &text)
{
    QString word = text;
    word.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + word + u'\'';
}

} // namespace VornAPIKit
