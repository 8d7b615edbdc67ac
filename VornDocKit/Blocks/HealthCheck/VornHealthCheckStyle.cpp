/*
 * Turns five optional strings into what the card shows: a path, ordered chips, an empty flag and
 * one accessibility sentence. The result depends on the arguments alone, so the catalog can call
 * it without a widget.
 */
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckStyle.h"

namespace VornDocKit {

const QStringList& VornHealthCheckStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("method"), QStringLiteral("grace"), QStringLiteral("interval"), QStringLiteral("timeout")};
    return order;
}

VornHealthCheckStyle VornHealthCheckStyle::resolve(const std::optional<QString>& path, const std::optional<QString>& method,
                                                   const std::optional<QString>& grace, const std::optional<QString>& interval,
                                                   const std::optional<QString>& timeout)
{
    using VornDocCardWords::word;
    VornHealthCheckStyle style;
    style.path = value(path);
    // The names here must match those in chipOrder(), which sets the order.
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("method"), word(method)},
                                                        {QStringLiteral("grace"), word(grace)},
                                                        {QStringLiteral("interval"), word(interval)},
                                                        {QStringLiteral("timeout"), word(timeout)}});
    // One chip is enough to leave the empty state, even without a path.
    style.isEmpty = !style.path && style.chips.isEmpty();
    // A bare /healthz reads "Health Check, /healthz"; with nothing present, only the title
    // remains.
    QString label = style.path ? title() + QStringLiteral(", ") + *style.path : title();
    if (!style.chips.isEmpty())
        label += VornDocCardWords::spokenSeparator() + VornDocCardWords::chipTexts(style.chips, QStringLiteral(", "));
    style.accessibilityLabel = label;
    return style;
}

} // namespace VornDocKit
