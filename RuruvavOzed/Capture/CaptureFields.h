#pragma once
// Strict readers for the fields of capture documents: a required key that is missing or holds a
// value of the wrong type throws, so the whole document reads as unreadable; optional keys read
// null the same as missing and are left out when written.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuruvavOzed::CaptureFields {

struct DecodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const nlohmann::json& required(const nlohmann::json& object, const char* key);
bool present(const nlohmann::json& object, const char* key);

int64_t integer(const nlohmann::json& object, const char* key);
int integer32(const nlohmann::json& object, const char* key);
double number(const nlohmann::json& object, const char* key);
bool boolean(const nlohmann::json& object, const char* key);
std::string text(const nlohmann::json& object, const char* key);
std::vector<double> numbers(const nlohmann::json& object, const char* key);
std::vector<std::string> texts(const nlohmann::json& object, const char* key);
// Knob name to position.
std::map<std::string, int> settings(const nlohmann::json& object, const char* key);

std::optional<int> optionalInteger32(const nlohmann::json& object, const char* key);
std::optional<double> optionalNumber(const nlohmann::json& object, const char* key);
std::optional<bool> optionalBoolean(const nlohmann::json& object, const char* key);
std::optional<std::string> optionalText(const nlohmann::json& object, const char* key);

template <typename T>
void putOptional(nlohmann::json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

} // namespace RuruvavOzed::CaptureFields
