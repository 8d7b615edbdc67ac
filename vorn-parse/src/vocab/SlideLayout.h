#pragma once
// The layout of a slide; `css_class` gives its canonical word.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

class SlideLayout {
public:
    enum Value : std::uint8_t { cover, title, section, bullets, cards, compare, stat, quote, demo, image, two, code, blank };

    constexpr SlideLayout(Value value = bullets) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static std::optional<SlideLayout> from_name(std::string_view word);
    std::string_view css_class() const;

private:
    Value value_;
};

} // namespace vorn_parse
