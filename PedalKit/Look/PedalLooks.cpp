#include "PedalKit/Look/PedalLooks.h"

namespace PedalKit::PedalLooks {

const std::vector<std::pair<QString, QString>>& renamed() {
    // The look table's renamed pedals belong to the face art; this build carries none yet, so
    // every name is already current.
    static const std::vector<std::pair<QString, QString>> table;
    return table;
}

QString currentName(const QString& name) {
    for (const auto& [former, current] : renamed())
        if (name.compare(former, Qt::CaseInsensitive) == 0) return current;
    return name;
}

} // namespace PedalKit::PedalLooks
