/*
 * Sorts a video source into one of the MediaSrc classes and answers the questions asked about it.
 * classify_media_src is the centre: the poster, MIME type, embed and link functions each run it on
 * the raw string and branch on the kind, so a rule changed there reaches all of them. video_aspect
 * stands apart with a small grammar of its own. Nothing is cached or shared between calls.
 */
#include "vorn-parse/src/media/Media.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::media {
namespace {

bool starts_with_ascii_ci(std::string_view s, std::string_view prefix)
{
    // The prefix must be given in lower case, since the source alone is lowered before the
    // comparison.
    return s.size() >= prefix.size() && text::ascii_lower(s.substr(0, prefix.size())) == prefix;
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool has_control_character(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();) {
        const auto c = text::decode_at(s, pos);
        // Decoding first keeps the continuation bytes of a longer character from being taken for
        // the range 127 to 159.
        if (c.code < 32 || (c.code >= 127 && c.code <= 159)) return true;
        pos += c.length;
    }
    return false;
}

bool valid_identifier(std::string_view id)
{
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!is_ascii_alpha(c) && !is_ascii_digit(c) && c != '-' && c != '_') return false;
    return true;
}

bool has_scheme(std::string_view s)
{
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view head = s.substr(0, colon);
    // What stands before the colon must look like a scheme: "a/b:c" has a slash there and "1:2"
    // starts with a digit, so both stay paths.
    if (head.find_first_of("#/?") != std::string_view::npos || !is_ascii_alpha(head[0])) return false;
    for (char c : head)
        if (!is_ascii_alpha(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// A positive decimal of at most 8 bytes: digits and at most one point.
bool aspect_side(std::string_view side)
{
    if (side.empty() || side.size() > 8) return false;
    bool digit = false, nonzero = false;
    int points = 0;
    for (char c : side) {
        if (c == '.') {
            ++points;
        } else if (is_ascii_digit(c)) {
            digit = true;
            nonzero = nonzero || c != '0';
        } else {
            return false;
        }
    }
    // ".5" and "5." pass, while "." has no digit, "0.0" is zero and "1.2.3" has two points.
    return digit && points <= 1 && nonzero;
}

}  // namespace

MediaSrc classify_media_src(std::string_view src)
{
    const std::string_view s = text::trim(src);
    if (s.empty()) return {};
    if (has_control_character(s)) return {MediaSrc::Class::Unusable, {}, false};
    if (starts_with_ascii_ci(s, "media:")) {
        std::string_view id = s.substr(6);
        bool poster = false;
        constexpr std::string_view kPoster = "/poster";
        // "media:clip_01/poster" gives "clip_01" with the flag set. The strict size test leaves
        // the id of "media:/poster" whole, and its slash then makes it BadMedia.
        if (id.size() > kPoster.size() && id.ends_with(kPoster)) {
            id.remove_suffix(kPoster.size());
            poster = true;
        }
        if (!valid_identifier(id)) return {MediaSrc::Class::BadMedia, {}, false};
        return {MediaSrc::Class::Media, std::string(id), poster};
    }
    // Has to come before has_scheme, which would turn "https" away with the other schemes.
    if (starts_with_ascii_ci(s, "https://")) {
        if (s.size() == 8) return {MediaSrc::Class::Unusable, {}, false};
        return {MediaSrc::Class::Https, std::string(s), false};
    }
    // Browsers read a backslash like a slash, so such starts can lead to another host instead of a
    // path on the site.
    if (s.starts_with("//") || s.starts_with("\\") || s.starts_with("/\\")) return {MediaSrc::Class::Unusable, {}, false};
    if (has_scheme(s)) return {MediaSrc::Class::Unusable, {}, false};
    return {MediaSrc::Class::Path, std::string(s), false};
}

std::optional<std::string> effective_poster(std::string_view src, const std::optional<std::string>& poster)
{
    if (poster) {
        const std::string_view p = text::trim(*poster);
        if (!p.empty()) return std::string(p);
    }
    const MediaSrc m = classify_media_src(src);
    if (m.kind == MediaSrc::Class::Media && !m.poster) return "media:" + m.text + "/poster";
    return std::nullopt;
}

std::optional<std::string> video_mime(std::string_view src)
{
    const MediaSrc m = classify_media_src(src);
    if (m.kind == MediaSrc::Class::Media) {
        if (m.poster) return std::nullopt;
        return "video/mp4";
    }
    if (m.kind != MediaSrc::Class::Https && m.kind != MediaSrc::Class::Path) return std::nullopt;
    std::string_view s = m.text;
    // Cut first, so a slash or dot in the query has no say: "/v/a.mp4?x=b/c.webm" is read as
    // "a.mp4".
    s = s.substr(0, s.find_first_of("?#"));
    // With the directories gone, "/v1.2/clip" has no dot left and yields nothing.
    if (const std::size_t slash = s.rfind('/'); slash != std::string_view::npos) s = s.substr(slash + 1);
    const std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == s.size()) return std::nullopt;
    const std::string ext = text::ascii_lower(s.substr(dot + 1));
    if (ext == "mp4" || ext == "m4v") return "video/mp4";
    if (ext == "mov") return "video/quicktime";
    if (ext == "webm") return "video/webm";
    if (ext == "ogv") return "video/ogg";
    return std::nullopt;
}

std::optional<std::string> video_aspect(std::string_view aspect)
{
    const std::string_view s = text::trim(aspect);
    const std::size_t cut = s.find_first_of(":/");
    if (cut == std::string_view::npos) return std::nullopt;
    const std::string_view width = text::trim(s.substr(0, cut));
    const std::string_view height = text::trim(s.substr(cut + 1));
    // A second separator ends up in the height, so "16:9:1" fails here on "9:1".
    if (!aspect_side(width) || !aspect_side(height)) return std::nullopt;
    return std::string(width) + " / " + std::string(height);
}

bool embed_is_video_file(bool embed_type_is_video, std::string_view src)
{
    if (!embed_type_is_video) return false;
    const MediaSrc m = classify_media_src(src);
    switch (m.kind) {
    case MediaSrc::Class::Https:
    case MediaSrc::Class::Path: return video_mime(src).has_value();
    // Library identifiers cannot hold a dot and so have no extension to check; just the poster
    // form is turned down.
    case MediaSrc::Class::Media: return !m.poster;
    default: return false;
    }
}

std::optional<std::string> media_url(std::string_view src, MediaUse)
{
    const MediaSrc m = classify_media_src(src);
    if (m.kind == MediaSrc::Class::Https || m.kind == MediaSrc::Class::Path) return m.text;
    return std::nullopt;
}

std::optional<std::string> resolve_media(std::string_view, MediaUse) { return std::nullopt; }

}  // namespace vorn_parse::media
