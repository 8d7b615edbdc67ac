/*
 * Decides what the smoke-check card shows, without drawing anything. resolve trims the script,
 * keeps the usable checks as rows with their tones, and derives the count, the empty flag and the
 * spoken label from what was kept. The card and its gallery page both read the result.
 */
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

QString rawValue(VornSmokeMethodTone tone)
{
    switch (tone) {
    case VornSmokeMethodTone::read: return QStringLiteral("read");
    case VornSmokeMethodTone::write: return QStringLiteral("write");
    case VornSmokeMethodTone::destructive: return QStringLiteral("destructive");
    // Listed without a default, so a compiler can warn when a new tone has no word.
    case VornSmokeMethodTone::other: break;
    }
    return QStringLiteral("other");
}

QString rawValue(VornSmokeStatusTone tone) { return tone == VornSmokeStatusTone::success ? QStringLiteral("success") : QStringLiteral("other"); }

std::optional<QString> VornSmokeChecksStyle::trimmedScript(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

// Upper-cases a copy for the comparison, so "get" is read, while the row keeps the author's
// casing. Unlisted methods such as TRACE fall to other.
VornSmokeMethodTone VornSmokeChecksStyle::methodTone(const QString& method)
{
    const QString word = VornDocCardWords::word(method).toUpper();
    if (word == u"GET" || word == u"HEAD" || word == u"OPTIONS") return VornSmokeMethodTone::read;
    if (word == u"POST" || word == u"PUT" || word == u"PATCH") return VornSmokeMethodTone::write;
    if (word == u"DELETE") return VornSmokeMethodTone::destructive;
    return VornSmokeMethodTone::other;
}

VornSmokeStatusTone VornSmokeChecksStyle::statusTone(std::uint16_t status)
{
    // Both ends count: 200 and 299 are success, 301 and 0 are other.
    return status >= 200 && status <= 299 ? VornSmokeStatusTone::success : VornSmokeStatusTone::other;
}

QString VornSmokeChecksStyle::countSentenceOf(qsizetype count)
{
    return VornDocCardWords::countSentence(count, QStringLiteral("check"), QStringLiteral("checks"));
}

VornSmokeChecksStyle VornSmokeChecksStyle::resolve(const std::optional<QString>& script, const QList<VornSmokeCheck>& checks)
{
    VornSmokeChecksStyle style;
    style.script = trimmedScript(script);
    for (const VornSmokeCheck& check : checks) {
        const QString method = VornDocCardWords::word(check.method);
        const QString path = VornDocCardWords::word(check.path);
        if (method.isEmpty() || path.isEmpty()) continue;
        // The index is the row count before the append, so skipped checks leave no gaps.
        style.rows.append({int(style.rows.size()), method, path, check.expected, methodTone(method), statusTone(check.expected)});
    }
    style.countSentence = countSentenceOf(style.rows.size());
    // Tests the kept rows, so a card given nothing but blank checks and no script is still empty.
    style.isEmpty = !style.script && style.rows.isEmpty();
    // Only the count is lower-cased; the script is a path and keeps its case.
    style.accessibilityLabel = title() + (style.script ? QStringLiteral(", ") + *style.script : QString()) +
                               VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

}  // namespace VornDocKit
