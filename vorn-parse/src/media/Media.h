#pragma once
// Video sources of documents: a library reference ("media:clip_01", "media:clip_01/poster"), a
// site path or an "https://" address. Classification, the poster of a library video, the MIME
// type, aspect ratios and the link the Markdown fallback writes. All pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::media {

struct MediaSrc {
    enum class Class : std::uint8_t { Media, Https, Path, Empty, BadMedia, Unusable };

    Class kind = Class::Empty;
    std::string text;     // the identifier for Media, the trimmed source for Https and Path
    bool poster = false;  // Media only: the reference ends in "/poster"

    bool operator==(const MediaSrc&) const = default;
};

// What a media reference is wanted for.
enum class MediaUse : std::uint8_t { Video, Poster };

MediaSrc classify_media_src(std::string_view src);
// An explicit, non-blank poster (trimmed); else the poster of a library video; else nothing.
std::optional<std::string> effective_poster(std::string_view src, const std::optional<std::string>& poster);
// "video/mp4" and the like, from a library video or the extension of a path or address.
std::optional<std::string> video_mime(std::string_view src);
// "16:9" → "16 / 9"; nothing when either side is not a positive decimal.
std::optional<std::string> video_aspect(std::string_view aspect);
// True for an embed of the video type whose source is a playable video file.
bool embed_is_video_file(bool embed_type_is_video, std::string_view src);
// The link of a path or web address; library references have none.
std::optional<std::string> media_url(std::string_view src, MediaUse use);
// No resolver of library references exists, so the answer is always nothing.
std::optional<std::string> resolve_media(std::string_view id, MediaUse use);

}  // namespace vorn_parse::media
