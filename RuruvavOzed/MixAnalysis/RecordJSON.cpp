/*
 * Reads typed fields out of JSON objects and turns a wrong shape into a DecodingError that names
 * the key. Required fields go through JSONFields::required and then a type check, while the
 * optional readers look the key up themselves so that a missing key and a null give the same
 * result. On the writing side, list keeps a gap as null and put leaves the key out.
 */
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"

namespace RuruvavOzed::RecordJSON {

using JSONFields::DecodingError;

int64_t integer(const json& object, const char* key)
{
    const json& value = JSONFields::required(object, key);
    // The test looks at the stored type, not the value: 3 passes, 3.0 is a float and is refused.
    if (!value.is_number_integer()) throw DecodingError(std::string("\"") + key + "\" is not a whole number");
    // The parser stores non-negative integers as unsigned 64-bit, so 9223372036854775808 would
    // pass the check above and come out negative from the conversion below.
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX))
        throw DecodingError(std::string("\"") + key + "\" is too large");
    return value.get<int64_t>();
}

std::optional<double> optionalNumber(const json& object, const char* key)
{
    // find on something that is not an object returns end(), which would read as an absent field;
    // this check makes it an error.
    if (!object.is_object()) throw DecodingError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw DecodingError(std::string("\"") + key + "\" is not a number");
    return it->get<double>();
}

std::optional<std::string> optionalText(const json& object, const char* key)
{
    if (!object.is_object()) throw DecodingError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw DecodingError(std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}

const json& array(const json& object, const char* key)
{
    const json& value = JSONFields::required(object, key);
    if (!value.is_array()) throw DecodingError(std::string("\"") + key + "\" is not a list");
    return value;
}

const json& object(const json& holder, const char* key)
{
    const json& value = JSONFields::required(holder, key);
    if (!value.is_object()) throw DecodingError(std::string("\"") + key + "\" is not an object");
    return value;
}

OptionalList optionalList(const json& object, const char* key)
{
    OptionalList result;
    for (const json& entry : array(object, key)) {
        if (entry.is_null())
            result.push_back(std::nullopt);
        else if (entry.is_number())
            result.push_back(entry.get<double>());
        else
            throw DecodingError(std::string("\"") + key + "\" holds an entry that is not a number");
    }
    return result;
}

json list(const OptionalList& values)
{
    // Starting from an explicit array makes an empty list write [] rather than null, which array()
    // would refuse on reading.
    json result = json::array();
    for (const auto& value : values)
        result.push_back(value ? json(*value) : json(nullptr));
    return result;
}

void put(json& object, const char* key, const std::optional<double>& value)
{
    if (value) object[key] = *value;
}

void put(json& object, const char* key, const std::optional<std::string>& value)
{
    if (value) object[key] = *value;
}

} // namespace RuruvavOzed::RecordJSON
