/*
 * Turns the four optional deploy facts into pairs of name and text, then passes them with the
 * title, chip order and settings to the shared fact card resolver.
 */
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployStyle.h"

namespace VornDocKit {

// resolve() spells the same four names again as pair keys, so a rename has to be made in both
// places.
const QStringList& VornAppDeployStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("region"), QStringLiteral("scale"), QStringLiteral("domain"), QStringLiteral("memory")};
    return order;
}

// An absent scale becomes an empty string and a scale of 0 becomes "0", which keeps the two apart.
VornAppDeployStyle VornAppDeployStyle::resolve(const std::optional<QString>& region, std::optional<std::uint32_t> scale,
                                               const std::optional<QString>& domain, const std::optional<QString>& memory,
                                               const QList<VornDocLedgerProperty>& properties)
{
    using VornDocCardWords::word;
    // Unlike the counts of the other cards, zero machines is a fact worth showing.
    return {VornDocFactCardStyle::resolve(title(), chipOrder(),
                                          {{QStringLiteral("region"), word(region)},
                                           {QStringLiteral("scale"), scale ? QString::number(*scale) : QString()},
                                           {QStringLiteral("domain"), word(domain)},
                                           {QStringLiteral("memory"), word(memory)}},
                                          properties)};
}

} // namespace VornDocKit
