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
    VornBuildConfigStyle style;
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("base"), word(base)},
                                                        {QStringLiteral("runtime"), word(runtime)},
                                                        {QStringLiteral("edition"), word(edition)}});
    style.rows = VornDocLedgerRow::rows(properties);
    style.isEmpty = style.chips.isEmpty() && style.rows.isEmpty();
    style.accessibilityLabel = VornDocCardWords::spokenLabel(
        {title(), VornDocCardWords::chipTexts(style.chips, QStringLiteral(", ")), VornDocCardWords::rowTexts(style.rows)});
    return style;
}

} // namespace VornDocKit
