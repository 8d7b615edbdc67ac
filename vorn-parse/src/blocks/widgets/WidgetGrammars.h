// The grammars of the widgets family: gallery, booking, countdown, gate and opening hours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/widgets/WidgetBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> widgets_grammars();

Gallery parse_gallery(const AttrMap& attrs, std::string_view body, const Span& span);
Booking parse_booking(const AttrMap& attrs, std::string_view body, const Span& span);
Countdown parse_countdown(const AttrMap& attrs, const Span& span);
Gate parse_gate(const AttrMap& attrs, std::string_view body, const Span& span);
Hours parse_hours(const AttrMap& attrs, std::string_view body, const Span& span);

// "9:30 PM" → 1290 minutes after midnight; nothing for a text that is no time of day.
std::optional<std::uint16_t> parse_hours_time(std::string_view text);

}  // namespace vorn_parse::blocks
