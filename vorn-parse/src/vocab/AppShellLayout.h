#pragma once
// The arrangement of an app shell; a shell without a readable layout is sidebar-main-panel.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

class AppShellLayout {
public:
    enum Value : std::uint8_t { sidebar_main_panel, tabs, adaptive, panels };

    constexpr AppShellLayout(Value value = sidebar_main_panel) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static std::optional<AppShellLayout> parse(std::string_view word);
    std::string_view word() const;

private:
    Value value_;
};

} // namespace vorn_parse
