#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace LoudnessKit {

/// Why a JSON text could not be read.
class JSONTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The few JSON shapes the kit's records need without pulling a JSON library into a
/// standard-library-only module: one flat object of numbers, booleans and strings.
namespace JSONText {

using Value = std::variant<std::nullptr_t, bool, double, std::string>;

/// Keys in the order they appear in the text.
struct Object {
    std::vector<std::pair<std::string, Value>> members;

    const Value* find(std::string_view key) const;
    double number(std::string_view key) const;                   // required number
    std::optional<double> optionalNumber(std::string_view key) const;
    bool boolean(std::string_view key) const;                    // required boolean
};

/// Reads one flat object; nested objects or arrays are refused.
Object parseObject(std::string_view text);

/// Appends `"key":` with the key escaped.
void appendKey(std::string& out, std::string_view key);
/// The shortest text that reads back as the same double; whole numbers without a fraction.
std::string number(double value);
/// A JSON string literal.
std::string quoted(std::string_view text);

} // namespace JSONText
} // namespace LoudnessKit
