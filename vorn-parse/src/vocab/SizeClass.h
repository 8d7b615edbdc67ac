#pragma once
// The width class of the display, ordered mobile < tablet < desktop.
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

class SizeClass {
public:
    enum Value : std::uint8_t { mobile, tablet, desktop };

    constexpr SizeClass(Value value = mobile) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static std::optional<SizeClass> parse(std::string_view word);
    std::string_view word() const;

private:
    Value value_;
};

} // namespace vorn_parse
