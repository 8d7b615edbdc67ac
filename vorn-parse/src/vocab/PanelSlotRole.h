#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

// The role of one cell of a panels shell; a slot without a readable role is a work slot.
class PanelSlotRole {
public:
    enum Value : std::uint8_t { navigator, work };

    constexpr PanelSlotRole(Value value = work) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static std::optional<PanelSlotRole> parse(std::string_view word);
    std::string_view word() const;

private:
    Value value_;
};

} // namespace vorn_parse
