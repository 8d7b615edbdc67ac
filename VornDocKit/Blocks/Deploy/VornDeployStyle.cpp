#include "VornDocKit/Blocks/Deploy/VornDeployStyle.h"

namespace VornDocKit {

const QStringList& VornDeployStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("app"),      QStringLiteral("machines"),     QStringLiteral("memory"),
                                   QStringLiteral("auto_stop"), QStringLiteral("min_machines"), QStringLiteral("strategy")};
    return order;
}

VornDeployStyle VornDeployStyle::resolve(const std::optional<QString>& env, const std::optional<QString>& app,
                                         std::optional<std::uint32_t> machines, std::optional<std::uint32_t> memory,
                                         const std::optional<QString>& autoStop, std::optional<std::uint32_t> minMachines,
                                         const std::optional<QString>& strategy, const QList<VornDocLedgerProperty>& properties)
{
    VornDeployStyle style;
    style.env = VornDocCardWords::present(env);
    style.usesFallbackEnv = !style.env;
    style.envLabel = style.env.value_or(fallbackEnv());
    style.heading = title() + u' ' + separator() + u' ' + style.envLabel;
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("app"), word(app)},
                                                        {QStringLiteral("machines"), numberWord(machines)},
                                                        {QStringLiteral("memory"), memoryWord(memory)},
                                                        {QStringLiteral("auto_stop"), word(autoStop)},
                                                        {QStringLiteral("min_machines"), numberWord(minMachines)},
                                                        {QStringLiteral("strategy"), word(strategy)}});
    style.chipRows = chipRowsOf(style.chips);
    style.rows = VornDocLedgerRow::rows(properties);
    style.isEmpty = !style.env && style.chips.isEmpty() && style.rows.isEmpty();
    style.accessibilityLabel = VornDocCardWords::spokenLabel(
        {style.heading, VornDocCardWords::chipTexts(style.chips, QStringLiteral(", ")), VornDocCardWords::rowTexts(style.rows)});
    return style;
}

} // namespace VornDocKit
