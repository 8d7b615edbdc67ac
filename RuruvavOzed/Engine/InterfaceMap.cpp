#include "RuruvavOzed/Engine/InterfaceMap.h"

#include <QString>

namespace RuruvavOzed {

InputKind InterfaceMap::kind(int64_t channel) const
{
    if (channel >= 0 && channel < int64_t(sockets.size()))
        return sockets[size_t(channel)];
    return rest;
}

std::optional<InterfaceMap> InterfaceMap::matching(const std::string& model, const std::vector<InterfaceMap>& in)
{
    QString haystack = QString::fromStdString(model);
    for (const InterfaceMap& map : in)
        if (haystack.contains(QString::fromStdString(map.model), Qt::CaseInsensitive))
            return map;
    return std::nullopt;
}

const std::vector<InterfaceMap>& InterfaceMap::known()
{
    // Channels 0 and 1 of the 8i6 are its front mic and instrument sockets, the rest rear lines.
    static const std::vector<InterfaceMap> table{
        {"Scarlett 8i6", {InputKind::front, InputKind::front}, InputKind::line},
    };
    return table;
}

} // namespace RuruvavOzed
