/*
 * Turns a list of declared variables into the rows, counts and spoken label of the environment
 * card in one pass, keeping nothing between calls.
 */
#include "VornDocKit/Blocks/AppEnv/VornAppEnvStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

VornAppEnvStyle VornAppEnvStyle::resolve(const QList<VornAppEnvVar>& vars)
{
    VornAppEnvStyle style;
    for (const VornAppEnvVar& var : vars) {
        const QString name = var.name.trimmed();
        if (name.isEmpty()) continue;
        // The index is read before the append, so it counts kept rows only: a blank name between
        // two named ones still leaves them 0 and 1.
        style.rows.append({int(style.rows.size()), name, VornDocCardWords::present(var.description), var.required});
        if (var.required) ++style.requiredCount;
    }
    style.isEmpty = style.rows.isEmpty();
    style.countSentence = VornDocCardWords::countSentence(style.rows.size(), QStringLiteral("variable"), QStringLiteral("variables"));
    if (style.requiredCount > 0) style.requiredLabel = QString::number(style.requiredCount) + u' ' + requiredWord();
    style.accessibilityLabel =
        VornDocCardWords::spokenLabel({title(), style.countSentence.toLower(), style.requiredLabel.value_or(QString())});
    return style;
}

} // namespace VornDocKit
