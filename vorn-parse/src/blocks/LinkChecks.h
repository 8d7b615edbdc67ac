#pragma once
// Link and data-source checks of the grammars: refused links become "#".
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::blocks {

// Trimmed, then through the URL policy; refused gives "#".
std::string sanitize_href(std::string_view link);
// Stricter: also refuses javascript:, vbscript: and data: hidden behind any white space or control
// character; then as sanitize_href.
std::string safe_url(std::string_view link);
// The link as written when the URL policy accepts it (judged on the trimmed text), else "#".
std::string policy_link(std::string_view link);
// The picture source as written when the policy accepts it, else nothing: a refused picture is dropped.
std::optional<std::string> policy_image(std::string_view src);
// As policy_image, but a valid media-library reference ("media:clip_01/poster") is kept too.
std::optional<std::string> policy_media(std::string_view src);
// A site path ("/…", not "//…", without ".."), trimmed.
std::optional<std::string> validate_source_path(std::string_view text);
// A site path or a dotted registry name of lower-case ASCII pieces ("tasks.open").
std::optional<std::string> validate_registry_source(std::string_view text);

} // namespace vorn_parse::blocks
