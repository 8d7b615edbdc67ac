#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace VornAPIKit {

// A member that counts as missing when it is absent or not text.
inline std::optional<QString> lenientText(const nlohmann::json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// A member that counts as missing when it is absent or not a boolean.
inline std::optional<bool> lenientBool(const nlohmann::json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

} // namespace VornAPIKit
