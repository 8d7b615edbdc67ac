/*
 * Turns the raw facts of one run into a plain style value in a single pass. resolve() cleans the
 * text facts through fact(), derives label and tone from the exit code, and only then computes the
 * flags and the spoken sentence from those results, so the order of its steps matters.
 */
#include "VornDocKit/Blocks/Output/VornOutputStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <QStringList>

namespace VornDocKit {

std::optional<QString> VornOutputStyle::fact(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

// An absent code stays absent and does not count as success; any non-zero code, negative ones
// included, is failed.
std::optional<VornOutputStyle::ExitTone> VornOutputStyle::exitToneOf(std::optional<std::int64_t> exit)
{
    if (!exit) return std::nullopt;
    return *exit == 0 ? ExitTone::ok : ExitTone::failed;
}

std::optional<QString> VornOutputStyle::exitLabelOf(std::optional<std::int64_t> exit)
{
    if (!exit) return std::nullopt;
    return QStringLiteral("exit ") + QString::number(*exit);
}

QString VornOutputStyle::toneWord(ExitTone tone) { return tone == ExitTone::ok ? QStringLiteral("ok") : QStringLiteral("failed"); }

// Reverses toneWord() by exact match, so "OK" or " ok" gives no tone.
std::optional<VornOutputStyle::ExitTone> VornOutputStyle::tone(const QString& raw)
{
    if (raw == QLatin1String("ok")) return ExitTone::ok;
    if (raw == QLatin1String("failed")) return ExitTone::failed;
    return std::nullopt;
}

VornOutputStyle VornOutputStyle::resolve(const std::optional<QString>& forId, const std::optional<QString>& timestamp,
                                         std::optional<std::int64_t> exit, const std::optional<QString>& format, const QString& content)
{
    VornOutputStyle style;
    style.forId = fact(forId);
    style.timestamp = fact(timestamp);
    if (const auto word = fact(format)) style.formatLabel = word->toUpper();
    // The trim serves the test only: output made of blank lines has no body.
    style.hasBody = !content.trimmed().isEmpty();
    if (style.forId) style.forLabel = QStringLiteral("for ") + *style.forId;
    style.exit = exit;
    style.exitLabel = exitLabelOf(exit);
    style.exitTone = exitToneOf(exit);
    style.isOk = exit && *exit == 0;
    // These test presence, not value, so exit code 0 still gives a head.
    style.hasHead = style.forId || style.exit || style.timestamp || style.formatLabel;
    style.isEmpty = !style.hasHead && !style.hasBody;
    QStringList parts{title()};
    // Absent facts drop out together with their comma: exit 0 and format json alone read as
    // "Output, exit 0, JSON".
    for (const auto* part : {&style.forLabel, &style.exitLabel, &style.timestamp, &style.formatLabel})
        if (*part) parts << **part;
    style.accessibilityLabel = parts.join(QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit
