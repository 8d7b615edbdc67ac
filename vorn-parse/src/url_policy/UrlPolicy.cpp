/*
 * Decides whether a link target may be kept by isolating its scheme in a cleaned copy and
 * comparing that with a short list. Targets without a scheme count as relative and come back as
 * written.
 */
#include "vorn-parse/src/url_policy/UrlPolicy.h"

namespace vorn_parse::url_policy {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<std::string> safe_url(std::string_view link)
{
    // The decision ignores what browsers ignore inside a scheme; the answer keeps the text intact.
    std::string copy;
    copy.reserve(link.size());
    for (char ch : link) {
        // Unsigned, because a signed char would make bytes above 127 negative and drop them as
        // control characters.
        const auto b = static_cast<unsigned char>(ch);
        if (b <= 32 || b == 127) continue;
        copy.push_back(ch);
    }
    auto is_slash = [](char c) { return c == '/' || c == '\\'; };
    if (copy.size() >= 2 && is_slash(copy[0]) && is_slash(copy[1])) return std::string(link);

    const std::size_t stop = copy.find_first_of(":/?#\\");
    // A colon marks a scheme only if it comes before any slash, "?" or "#": "a/b:c" stops at the
    // slash and is relative.
    if (stop == std::string::npos || copy[stop] != ':' || stop == 0) return std::string(link);
    const std::string_view candidate = std::string_view(copy).substr(0, stop);
    if (!is_ascii_letter(candidate[0])) return std::string(link);
    std::string scheme;
    for (char c : candidate) {
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.')) return std::string(link);
        // Lower-cased so that "HTTPS:" matches the list below.
        scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel") return std::string(link);
    return std::nullopt;
}

} // namespace vorn_parse::url_policy
