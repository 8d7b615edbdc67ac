#pragma once

// Strict readers for the studio's JSON records: a required key that is missing or of the wrong
// kind fails the whole record (callers then fail the file that holds it), and floats are written
// the shortest way that reads back the same.

#include <nlohmann/json.hpp>

#include <QUuid>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace RuruvavOzed::JSONFields {

class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const nlohmann::json& required(const nlohmann::json& object, const char* key);

double number(const nlohmann::json& object, const char* key);
float floatNumber(const nlohmann::json& object, const char* key);
uint32_t uint32Number(const nlohmann::json& object, const char* key);
uint64_t uint64Number(const nlohmann::json& value);
bool boolean(const nlohmann::json& object, const char* key);
std::string text(const nlohmann::json& object, const char* key);
QUuid uuid(const nlohmann::json& object, const char* key);
QUuid uuid(const nlohmann::json& value);

// True when the key is present and not null (optional fields read as none otherwise).
bool present(const nlohmann::json& object, const char* key);

// A 32-bit float as the JSON number with the fewest digits that reads back to the same float.
nlohmann::json floatValue(float value);
// A UUID as its 36-character upper-case text.
std::string uuidText(const QUuid& id);

} // namespace RuruvavOzed::JSONFields
