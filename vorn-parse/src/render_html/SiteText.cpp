/*
 * Splits an explicit id off a heading and derives the alternative text of a logo, scanning string
 * views and copying only what is returned.
 */
#include "vorn-parse/src/render_html/SiteText.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::render_html {

std::optional<std::pair<std::string, std::string>> split_explicit_anchor(std::string_view heading)
{
    const std::string_view text = text::trim_end(heading);
    if (!text.ends_with('}')) return std::nullopt;
    const std::size_t open = text.rfind("{#");
    if (open == std::string_view::npos) return std::nullopt;
    // The final "}" lies after "{#", so the length cannot wrap: "Intro {#a-1}" has size 12 and
    // open 6, giving 12 - 1 - 8 = 3 characters, "a-1".
    const std::string_view id = text.substr(open + 2, text.size() - 1 - (open + 2));
    if (id.empty()) return std::nullopt;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return std::nullopt;
    }
    return std::pair{std::string(text::trim_end(text.substr(0, open))), std::string(id)};
}

std::string logo_alt(std::string_view src, const std::optional<std::string>& name)
{
    if (name) return *name;
    const std::size_t slash = src.rfind('/');
    std::string_view file = slash == std::string_view::npos ? src : src.substr(slash + 1);
    // Only the last extension goes: "logo.dark.svg" becomes "logo.dark", and ".svg" becomes an
    // empty text.
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    std::string out(file);
    for (char& c : out)
        if (c == '-' || c == '_') c = ' ';
    return out;
}

} // namespace vorn_parse::render_html
