#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseStyle.h"

namespace VornDocKit {

const QStringList& VornInfraDatabaseStyle::chipOrder()
{
    static const QStringList order{QStringLiteral("name"), QStringLiteral("volume"), QStringLiteral("auth")};
    return order;
}

std::optional<QString> VornInfraDatabaseStyle::volumeWord(std::optional<std::uint32_t> volumeGb)
{
    QString volume = VornDocCardWords::unitWord(volumeGb, volumeUnit());
    if (volume.isEmpty()) return std::nullopt;
    return volume;
}

VornInfraDatabaseStyle VornInfraDatabaseStyle::resolve(const std::optional<QString>& name, bool sharedAuth,
                                                       std::optional<std::uint32_t> volumeGb,
                                                       const QList<VornDocLedgerProperty>& properties)
{
    VornInfraDatabaseStyle style;
    style.chips = VornDocCardWords::chips(chipOrder(), {{QStringLiteral("name"), word(name)},
                                                        {QStringLiteral("volume"), volumeWord(volumeGb).value_or(QString())},
                                                        {QStringLiteral("auth"), sharedAuth ? sharedWord() : QString()}});
    style.rows = VornDocLedgerRow::rows(properties);
    style.isEmpty = style.chips.isEmpty() && style.rows.isEmpty();
    style.accessibilityLabel = VornDocCardWords::spokenLabel(
        {title(), VornDocCardWords::chipTexts(style.chips, QStringLiteral(", ")), VornDocCardWords::rowTexts(style.rows)});
    return style;
}

} // namespace VornDocKit
