#pragma once
// The one gate every link target of a document passes while blocks are parsed.
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::url_policy {

// Accepts web, mail and telephone links and relative targets (the input comes back unchanged);
// refuses every other scheme, also when hidden behind control characters or blanks.
std::optional<std::string> safe_url(std::string_view link);

} // namespace vorn_parse::url_policy
