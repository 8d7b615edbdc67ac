/*
 * Picks typed values out of parsed JSON and turns floats and UUIDs into the form they are stored
 * in. The keyed readers look the key up through required() and then check the type, throwing
 * DecodingError on either failure. A null passes required() and fails at the type check, so
 * present() is the test for optional keys.
 */
#include "RuruvavOzed/Song/JSONFields.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace RuruvavOzed::JSONFields {

// The reference points into `object`, which must outlive it.
const nlohmann::json& required(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) throw DecodingError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    if (it == object.end()) throw DecodingError(std::string("missing \"") + key + "\"");
    return *it;
}

double number(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    if (!value.is_number()) throw DecodingError(std::string("\"") + key + "\" is not a number");
    return value.get<double>();
}

float floatNumber(const nlohmann::json& object, const char* key) { return float(number(object, key)); }

// Goes by the stored kind, not the value: 5 parsed from text passes, while -5 and 5.0 throw.
uint64_t uint64Number(const nlohmann::json& value) {
    if (!value.is_number_unsigned()) throw DecodingError("expected an unsigned whole number");
    return value.get<uint64_t>();
}

uint32_t uint32Number(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    // Compared at 64 bits before narrowing, so 4294967296 throws instead of wrapping to 0.
    if (!value.is_number_unsigned() || value.get<uint64_t>() > UINT32_MAX)
        throw DecodingError(std::string("\"") + key + "\" is not an unsigned 32-bit number");
    return uint32_t(value.get<uint64_t>());
}

bool boolean(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    if (!value.is_boolean()) throw DecodingError(std::string("\"") + key + "\" is not true or false");
    return value.get<bool>();
}

std::string text(const nlohmann::json& object, const char* key) {
    const auto& value = required(object, key);
    if (!value.is_string()) throw DecodingError(std::string("\"") + key + "\" is not text");
    return value.get<std::string>();
}

QUuid uuid(const nlohmann::json& value) {
    // The length check keeps out other spellings QUuid reads, such as the 38-character one in
    // braces.
    if (!value.is_string() || value.get_ref<const std::string&>().size() != 36)
        throw DecodingError("expected a UUID");
    const QUuid id = QUuid::fromString(QString::fromStdString(value.get<std::string>()));
    // fromString() answers a null id for text it cannot read, so a null id counts only when the
    // text really is all zeros.
    if (id.isNull() && value.get<std::string>() != "00000000-0000-0000-0000-000000000000")
        throw DecodingError("not a UUID: " + value.get<std::string>());
    return id;
}

QUuid uuid(const nlohmann::json& object, const char* key) { return uuid(required(object, key)); }

bool present(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

nlohmann::json floatValue(float value) {
    // JSON has no NaN or infinity; a file that cannot be read back would lose everything else.
    if (std::isnan(value)) value = 0;
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    // Whole floats become JSON integers, and the bound keeps the casts within 64 bits.
    // Non-negative ones are stored unsigned, the kind uint32Number() and uint64Number() accept.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15f) {
        if (value >= 0) return uint64_t(value);
        return int64_t(value);
    }
    char buffer[64];
    // Going through the float's shortest text makes 0.1f the double 0.1, not the widened
    // 0.10000000149011612. One byte is kept back for the terminator strtod() needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

} // namespace RuruvavOzed::JSONFields
