#pragma once
// The JSON rule of the ear's records and of the reference set: a key is its field's name; a
// required field that is missing or of the wrong type fails the whole record (JSONFields::
// DecodingError); an optional field is left out when absent and reads as absent when missing or
// null; in a list of optional numbers an absent entry is null, so every entry keeps its place.

#include "RuruvavOzed/Song/JSONFields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed::RecordJSON {

using json = nlohmann::json;
using OptionalList = std::vector<std::optional<double>>;

int64_t integer(const json& object, const char* key);
std::optional<double> optionalNumber(const json& object, const char* key);
std::optional<std::string> optionalText(const json& object, const char* key);
// A required array whose entries are numbers or null.
OptionalList optionalList(const json& object, const char* key);
const json& array(const json& object, const char* key);
const json& object(const json& object, const char* key);

json list(const OptionalList& values);
// Sets the key only when the value is present.
void put(json& object, const char* key, const std::optional<double>& value);
void put(json& object, const char* key, const std::optional<std::string>& value);

// A required array decoded element by element with `T::fromJSON`.
template <typename T>
std::vector<T> records(const json& object, const char* key)
{
    std::vector<T> result;
    for (const json& element : array(object, key))
        result.push_back(T::fromJSON(element));
    return result;
}

template <typename T>
json encode(const std::vector<T>& values)
{
    json result = json::array();
    for (const T& value : values)
        result.push_back(value.toJSON());
    return result;
}

} // namespace RuruvavOzed::RecordJSON
