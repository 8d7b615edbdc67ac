#pragma once
// Sorts the speaker of a conversation turn into "human", "ai" or "system".
#include <optional>
#include <string_view>

namespace vorn_parse {

std::string_view turn_role(std::string_view participant, std::optional<std::string_view> role);

} // namespace vorn_parse
