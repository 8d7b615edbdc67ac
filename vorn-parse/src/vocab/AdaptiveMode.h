#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

// The arrangement an adaptive shell takes at one size class.
class AdaptiveMode {
public:
    enum Value : std::uint8_t { tabs, rail, sidebar, panels };

    constexpr AdaptiveMode(Value value = tabs) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static std::optional<AdaptiveMode> parse(std::string_view word);
    std::string_view word() const;

private:
    Value value_;
};

} // namespace vorn_parse
