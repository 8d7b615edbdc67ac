#pragma once
// One typed directive attribute value and the attribute map every reader shares.
#include <map>
#include <string>
#include <variant>

namespace vorn_parse {

struct AttrNull {
    friend bool operator==(const AttrNull&, const AttrNull&) = default;
};

// Cases in this order: String, Number, Bool, Null.
using AttrValue = std::variant<std::string, double, bool, AttrNull>;

// Ordered by the keys' bytes; a key occurs once.
using AttrMap = std::map<std::string, AttrValue, std::less<>>;

} // namespace vorn_parse
