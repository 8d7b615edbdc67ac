#include "VornAPIKit/Fabric/ShellScript.h"

#include "VornAPIKit/Core/ShellWord.h"

namespace VornAPIKit::ShellScript {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString trimmedBy(const QString &text, bool (*drop)(QChar))
{
    qsizetype start = 0, end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

const QString startMarker = QStringLiteral("__VORN_CWD__");
const QString endMarker = QStringLiteral("__VORN_END__");

} // namespace

QString quote(const QString &text) { return ShellWord::quoted(text); }

const QString &trapPrefix()
{
    static const QString prefix = QStringLiteral(R"(trap 'printf "\\n__VORN_CWD__%s__VORN_END__\\n" "$PWD"' EXIT; { )");
    return prefix;
}

QString wrap(const QString &script, const QString *cwd)
{
    QString text;
    if (cwd && !cwd->isEmpty())
        text += QStringLiteral("cd ") + quote(*cwd) + QStringLiteral(" 2>/dev/null; ");
    return text + trapPrefix() + script + QStringLiteral("\n }");
}

std::pair<QString, QString> parse(const QString &raw, const QString &fallbackCwd)
{
    QString text = raw;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(u'\r');
    QString cwd = fallbackCwd;
    const qsizetype start = text.lastIndexOf(startMarker);
    if (start >= 0) {
        const qsizetype from = start + startMarker.size();
        const qsizetype end = text.indexOf(endMarker, from);
        if (end >= 0) {
            const QString candidate = trimmedBy(text.mid(from, end - from), [](QChar c) { return isBlank(c) || isLineBreak(c); });
            if (candidate.startsWith(u'/'))
                cwd = candidate;
        }
        text.truncate(start);
    }
    return {trimmedBy(text, isLineBreak), cwd};
}

} // namespace VornAPIKit::ShellScript
