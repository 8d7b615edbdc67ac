/*
 * Looks a key up, tests the JSON type before converting, and throws a DecodingError naming the key
 * when either step fails. Every typed reader goes through required, and the optional ones first
 * ask present and then call the strict reader. The explicit tests matter because the JSON library
 * would otherwise convert between number types silently.
 */
#include "RuruvavOzed/Capture/CaptureFields.h"

#include <climits>

namespace RuruvavOzed::CaptureFields {

namespace {

// Builds the error without throwing it, so each caller keeps a visible throw.
DecodingError wrong(const char* key, const char* what)
{
    return DecodingError(std::string("\"") + key + "\" is not " + what);
}

} // namespace

// Returns a reference into the object, so the object must outlive its use. A null value counts as
// found here and is refused by the typed readers.
const nlohmann::json& required(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        throw DecodingError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    if (it == object.end())
        throw DecodingError(std::string("missing \"") + key + "\"");
    return *it;
}

// Gives false instead of throwing, even when the value asked is not an object.
bool present(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

int64_t integer(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    // The library keeps large positive numbers as unsigned, and one above INT64_MAX would turn
    // negative in the conversion. A number written as 2.0 is a float and is refused.
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX)))
        throw wrong(key, "a whole number");
    return value.get<int64_t>();
}

int integer32(const nlohmann::json& object, const char* key)
{
    const int64_t value = integer(object, key);
    // 3000000000 passes integer but does not fit an int, so it is refused here instead of being
    // cut down.
    if (value < INT_MIN || value > INT_MAX)
        throw wrong(key, "a whole number in range");
    return int(value);
}

double number(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_number())
        throw wrong(key, "a number");
    // Whole numbers are accepted too and widened to double.
    return value.get<double>();
}

bool boolean(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_boolean())
        throw wrong(key, "true or false");
    return value.get<bool>();
}

std::string text(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_string())
        throw wrong(key, "text");
    return value.get<std::string>();
}

std::vector<double> numbers(const nlohmann::json& object, const char* key)
{
    const auto& list = required(object, key);
    if (!list.is_array())
        throw wrong(key, "a list");
    std::vector<double> out;
    out.reserve(list.size());
    // One wrong element refuses the whole list, so positions never shift; an empty list is valid
    // and gives an empty vector.
    for (const auto& v : list) {
        if (!v.is_number())
            throw wrong(key, "a list of numbers");
        out.push_back(v.get<double>());
    }
    return out;
}

std::vector<std::string> texts(const nlohmann::json& object, const char* key)
{
    const auto& list = required(object, key);
    if (!list.is_array())
        throw wrong(key, "a list");
    std::vector<std::string> out;
    for (const auto& v : list) {
        if (!v.is_string())
            throw wrong(key, "a list of texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

std::map<std::string, int> settings(const nlohmann::json& object, const char* key)
{
    const auto& value = required(object, key);
    if (!value.is_object())
        throw wrong(key, "an object");
    std::map<std::string, int> out;
    for (const auto& [knob, position] : value.items()) {
        if (!position.is_number_integer() || position.get<int64_t>() < INT_MIN || position.get<int64_t>() > INT_MAX)
            throw wrong(key, "knob positions");
        out[knob] = position.get<int>();
    }
    return out;
}

std::optional<int> optionalInteger32(const nlohmann::json& object, const char* key)
{
    // Optional covers only a missing or null key: null gives nothing, but the text "3" still
    // throws, as it would for a required field. The other optional readers work the same way.
    return present(object, key) ? std::optional(integer32(object, key)) : std::nullopt;
}

std::optional<double> optionalNumber(const nlohmann::json& object, const char* key)
{
    return present(object, key) ? std::optional(number(object, key)) : std::nullopt;
}

std::optional<bool> optionalBoolean(const nlohmann::json& object, const char* key)
{
    return present(object, key) ? std::optional(boolean(object, key)) : std::nullopt;
}

std::optional<std::string> optionalText(const nlohmann::json& object, const char* key)
{
    return present(object, key) ? std::optional(text(object, key)) : std::nullopt;
}

} // namespace RuruvavOzed::CaptureFields
