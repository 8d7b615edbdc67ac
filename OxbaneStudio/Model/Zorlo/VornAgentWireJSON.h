#pragma once

// Writing and reading the agent's wire records: ordered JSON objects for what goes out, and the
// strict and lenient readers for what comes in. Internal to the Zorlo wire.

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace OxbaneStudio::ZorloWire {

using Ordered = nlohmann::ordered_json;

inline Ordered text(const QString &value) { return Ordered(value.toStdString()); }
inline QString text(const nlohmann::json &value) { return QString::fromStdString(value.get<std::string>()); }
// A JSON value as it stands (an object's members in the value's own order).
inline Ordered value(const VornAPIKit::JSONValue &json) { return Ordered(json.toNlohmann()); }
// Compact, unsorted; invalid UTF-8 in a text replaced rather than refused.
inline QByteArray bytes(const Ordered &json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

inline std::optional<QString> optionalText(const VornAPIKit::JSONDecoder &decoder, const char *key)
{
    const auto member = decoder.optionalMember(QString::fromLatin1(key));
    return member ? std::optional<QString>(member->string()) : std::nullopt;
}

} // namespace OxbaneStudio::ZorloWire
