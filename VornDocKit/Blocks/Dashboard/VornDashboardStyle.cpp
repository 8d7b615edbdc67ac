/*
 * Resolves source and refresh into everything the dashboard card shows or speaks. The small
 * helpers each settle one decision, and resolve() puts their results together, so a refresh of 0
 * is dropped in a single place, refreshOf().
 */
#include "VornDocKit/Blocks/Dashboard/VornDashboardStyle.h"

#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

namespace VornDocKit {

// Shares the route block's rule for names, so both blocks treat blank text alike.
std::optional<QString> VornDashboardStyle::sourceOf(const std::optional<QString>& source) { return VornRouteStyle::named(source); }

std::optional<std::uint32_t> VornDashboardStyle::refreshOf(std::optional<std::uint32_t> refresh)
{
    if (!refresh || *refresh == 0) return std::nullopt;
    return refresh;
}

QString VornDashboardStyle::cadenceChipOf(std::optional<std::uint32_t> refresh)
{
    const auto cadence = refreshOf(refresh);
    return cadence ? QStringLiteral("every %1 s").arg(*cadence) : noCadence();
}

QString VornDashboardStyle::cadenceSentenceOf(std::optional<std::uint32_t> refresh)
{
    const auto cadence = refreshOf(refresh);
    return cadence ? QStringLiteral("refreshes every %1 s").arg(*cadence) : noCadence();
}

VornDashboardStyle VornDashboardStyle::resolve(const std::optional<QString>& source, std::optional<std::uint32_t> refresh)
{
    VornDashboardStyle style;
    style.source = sourceOf(source);
    style.refresh = refreshOf(refresh);
    style.hasCadence = style.refresh.has_value();
    // The raw refresh may be passed on here, since each helper applies refreshOf() itself.
    style.cadenceChip = cadenceChipOf(refresh);
    style.cadenceSentence = cadenceSentenceOf(refresh);
    style.isEmpty = !style.source;
    // Reads "Dashboard, /api/metrics — refreshes every 30 s", or "Dashboard — no auto-refresh"
    // when neither is given.
    style.accessibilityLabel =
        (style.source ? title() + QStringLiteral(", ") + *style.source : title()) + QStringLiteral(" — ") + style.cadenceSentence;
    return style;
}

} // namespace VornDocKit
