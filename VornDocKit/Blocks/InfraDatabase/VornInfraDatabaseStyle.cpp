/*
 * Turns a database block's raw values into the words and ledger rows its card shows. The volume
 * and name are made into words here, and VornDocFactCardStyle::resolve combines them with the
 * properties.
 */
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
    // An empty word from unitWord means there is no volume to show; it becomes nullopt here.
    if (volume.isEmpty()) return std::nullopt;
    return volume;
}

VornInfraDatabaseStyle VornInfraDatabaseStyle::resolve(const std::optional<QString>& name, bool sharedAuth,
                                                       std::optional<std::uint32_t> volumeGb,
                                                       const QList<VornDocLedgerProperty>& properties)
{
    // The chip keys repeat the strings in chipOrder(), so renaming one means changing both places.
    // Missing values go in as empty strings.
    return {VornDocFactCardStyle::resolve(title(), chipOrder(),
                                          {{QStringLiteral("name"), word(name)},
                                           {QStringLiteral("volume"), volumeWord(volumeGb).value_or(QString())},
                                           {QStringLiteral("auth"), sharedAuth ? sharedWord() : QString()}},
                                          properties)};
}

} // namespace VornDocKit
