/*
 * Judges links, picture sources and data-source names and returns either a string to use or a
 * refusal. The link checks refuse with "#", the source checks with an empty optional. Links and
 * pictures are decided by the URL policy; safe_url puts its own scheme test in front of it, and
 * policy_media asks the media classifier before falling back to policy_image. The functions share
 * no state.
 */
#include "vorn-parse/src/blocks/LinkChecks.h"

#include "vorn-parse/src/media/Media.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/url_policy/UrlPolicy.h"

namespace vorn_parse::blocks {

std::string sanitize_href(std::string_view link)
{
    const std::string_view trimmed = text::trim(link);
    if (auto accepted = url_policy::safe_url(trimmed)) return *accepted;
    return "#";
}

std::string policy_link(std::string_view link)
{
    // Trimming serves the verdict alone: the text comes back with its surrounding blanks, where
    // sanitize_href returns the string the policy hands out.
    if (url_policy::safe_url(text::trim(link))) return std::string(link);
    return "#";
}

std::optional<std::string> policy_image(std::string_view src)
{
    if (url_policy::safe_url(text::trim(src))) return std::string(src);
    return std::nullopt;
}

std::optional<std::string> policy_media(std::string_view src)
{
    if (media::classify_media_src(src).kind == media::MediaSrc::Class::Media) return std::string(src);
    return policy_image(src);
}

std::string safe_url(std::string_view link)
{
    std::string copy;
    for (std::size_t pos = 0; pos < link.size();) {
        const auto c = text::decode_at(link, pos);
        // "Java\tScript:x" becomes "javascript:x" in the copy and is refused. The copy exists for
        // this test only; the link itself goes on to sanitize_href.
        if (!text::is_white_space(c.code) && !text::is_control(c.code)) {
            const char32_t lower = (c.code >= 'A' && c.code <= 'Z') ? c.code - 'A' + 'a' : c.code;
            text::append_utf8(copy, lower);
        }
        pos += c.length;
    }
    const std::string_view view = copy;
    if (view.starts_with("javascript:") || view.starts_with("vbscript:") || view.starts_with("data:")) return "#";
    return sanitize_href(link);
}

std::optional<std::string> validate_source_path(std::string_view raw)
{
    const std::string_view t = text::trim(raw);
    // ".." is refused anywhere in the path, so "/a..b" fails as well.
    if (!t.starts_with("/") || t.starts_with("//") || t.find("..") != std::string_view::npos) return std::nullopt;
    return std::string(t);
}

std::optional<std::string> validate_registry_source(std::string_view raw)
{
    const std::string_view t = text::trim(raw);
    if (t.empty()) return std::nullopt;
    if (t.starts_with("/")) return validate_source_path(t);
    std::size_t start = 0;
    while (true) {
        // "tasks.open" is cut at 5 into "tasks" and "open". In "tasks." the last piece starts at
        // the end of the text, is empty and is refused, as is the middle of "a..b".
        const std::size_t dot = t.find('.', start);
        const std::string_view piece = t.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (piece.empty() || !(piece[0] >= 'a' && piece[0] <= 'z')) return std::nullopt;
        // Only the first character must be lower case: "openItems" passes, "Open" does not.
        for (char c : piece)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return std::string(t);
}

} // namespace vorn_parse::blocks
