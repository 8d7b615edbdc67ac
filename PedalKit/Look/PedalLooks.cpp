#include "PedalKit/Look/PedalLooks.h"

#include <cctype>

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

std::string slug(std::string_view name) {
    const QString lower = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
    std::string out;
    for (char32_t c : lower.toStdU32String()) {
        if (c <= 127 && std::isalnum(int(c)))
            out += char(c);
        else if (out.empty() || out.back() != '-')
            out += '-';
    }
    const auto first = out.find_first_not_of('-');
    if (first == std::string::npos)
        return "pedal";
    return out.substr(first, out.find_last_not_of('-') - first + 1);
}

const std::map<std::string, std::string>& formerIDs() {
    static const std::map<std::string, std::string> ids = [] {
        std::map<std::string, std::string> m;
        for (const auto& [former, current] : renamed())
            m[slug(former.toStdString())] = slug(current.toStdString());
        return m;
    }();
    return ids;
}

std::string id(std::string_view name) {
    const std::string own = slug(name);
    const auto it = formerIDs().find(own);
    return it == formerIDs().end() ? own : it->second;
}

} // namespace PedalKit::PedalLooks
