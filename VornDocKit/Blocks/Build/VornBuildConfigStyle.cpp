/*
 * Names the three build facts, trims them through the shared word helper and leaves chips, ledger
 * and sentence to the general fact card style.
 */
#include "VornDocKit/Blocks/Build/VornBuildConfigStyle.h"

namespace VornDocKit {

const QStringList& VornBuildConfigStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("base"), QStringLiteral("runtime"), QStringLiteral("edition")};
    return order;
}

VornBuildConfigStyle VornBuildConfigStyle::resolve(const std::optional<QString>& base, const std::optional<QString>& runtime,
                                                   const std::optional<QString>& edition, const QList<VornDocLedgerProperty>& properties)
{
    using VornDocCardWords::word;
    // The keys repeat the words of chipOrder(), so a new fact has to go into both. The outer
    // braces fill the base part, which is all the data this type holds.
    return {VornDocFactCardStyle::resolve(
        title(), chipOrder(),
        {{QStringLiteral("base"), word(base)}, {QStringLiteral("runtime"), word(runtime)}, {QStringLiteral("edition"), word(edition)}},
        properties)};
}

} // namespace VornDocKit
