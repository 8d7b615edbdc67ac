#include "VornDocKit/Blocks/Css/VornCssStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <QStringList>

namespace VornDocKit {

QString VornCssStyle::stylesheetOf(const QString& content)
{
    // Only whole blank lines at either end go; what is inside, and the indentation of the first kept
    // line, stays as written.
    const QStringList lines = content.split(u'\n');
    qsizetype first = 0, last = lines.size();
    while (first < last && lines[first].trimmed().isEmpty()) ++first;
    while (last > first && lines[last - 1].trimmed().isEmpty()) --last;
    return lines.mid(first, last - first).join(u'\n');
}

int VornCssStyle::ruleCountOf(const QString& stylesheet) { return int(stylesheet.count(u'{')); }

QString VornCssStyle::countSentenceOf(int count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("rule"), QStringLiteral("rules"));
}

VornCssStyle VornCssStyle::resolve(const QString& content)
{
    VornCssStyle style;
    style.stylesheet = stylesheetOf(content);
    style.ruleCount = ruleCountOf(style.stylesheet);
    style.countSentence = countSentenceOf(style.ruleCount);
    style.isEmpty = style.stylesheet.isEmpty();
    style.accessibilityLabel = title() + VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
