// Media sources: classification, posters, MIME types, aspect ratios, embeds and links.
#include "vorn-parse/src/media/Media.h"

#include <gtest/gtest.h>

using namespace vorn_parse::media;
using C = MediaSrc::Class;

namespace {

TEST(MediaSources, Classification)
{
    struct Case {
        std::string src;
        MediaSrc expected;
    };
    const Case cases[] = {
        {"media:clip_01", {C::Media, "clip_01", false}},
        {"  MEDIA:clip_01 ", {C::Media, "clip_01", false}},
        {"media:clip_01/poster", {C::Media, "clip_01", true}},
        {"media:clip_01/POSTER", {C::BadMedia, "", false}},
        {"media:", {C::BadMedia, "", false}},
        {"media:/poster", {C::BadMedia, "", false}},
        {"media:" + std::string(129, 'a'), {C::BadMedia, "", false}},
        {"media:" + std::string(128, 'a'), {C::Media, std::string(128, 'a'), false}},
        {"media:a.b", {C::BadMedia, "", false}},
        {"https://", {C::Unusable, "", false}},
        {"HTTPS://cdn.example/v.mp4", {C::Https, "HTTPS://cdn.example/v.mp4", false}},
        {"http://cdn.example/v.mp4", {C::Unusable, "", false}},
        {"//cdn/x.mp4", {C::Unusable, "", false}},
        {"\\x.mp4", {C::Unusable, "", false}},
        {"/\\x.mp4", {C::Unusable, "", false}},
        {"/v/a\tb.mp4", {C::Unusable, "", false}},
        {"/v/a\xc2\x85.mp4", {C::Unusable, "", false}},
        {"javascript:alert(1)", {C::Unusable, "", false}},
        {"/videos/intro.mp4", {C::Path, "/videos/intro.mp4", false}},
        {"intro.mp4", {C::Path, "intro.mp4", false}},
        {"#top", {C::Path, "#top", false}},
        {"1:2", {C::Path, "1:2", false}},
        {"/my clip.mp4", {C::Path, "/my clip.mp4", false}},
        {"   ", {C::Empty, "", false}},
    };
    for (const Case& c : cases) EXPECT_EQ(classify_media_src(c.src), c.expected) << c.src;
}

TEST(MediaSources, MimeTypes)
{
    struct Case {
        const char* src;
        std::optional<std::string> mime;
    };
    const Case cases[] = {
        {"/v/intro.MOV?x=1#t", "video/quicktime"}, {"/v/intro", std::nullopt},      {"/v.d/intro", std::nullopt},
        {"media:abc", "video/mp4"},                {"media:abc/poster", std::nullopt}, {"a.m4v", "video/mp4"},
        {"https://x.example/a.webm", "video/webm"}, {"b.ogv", "video/ogg"},          {"c.", std::nullopt},
        {"d.mkv", std::nullopt},                   {"http://x/a.mp4", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(video_mime(c.src), c.mime) << c.src;
}

TEST(MediaSources, PostersAspectsEmbedsAndLinks)
{
    EXPECT_EQ(effective_poster("media:abc", std::nullopt), "media:abc/poster");
    EXPECT_EQ(effective_poster("MEDIA:abc", std::string("   ")), "media:abc/poster");
    EXPECT_EQ(effective_poster("media:abc", std::string(" /p.png ")), "/p.png");
    EXPECT_FALSE(effective_poster("media:abc/poster", std::nullopt));
    EXPECT_FALSE(effective_poster("/v.mp4", std::nullopt));

    struct Case {
        const char* aspect;
        std::optional<std::string> normal;
    };
    for (const Case& c : {Case{"16:9", "16 / 9"}, Case{" 4 / 3 ", "4 / 3"}, Case{"2.39:1", "2.39 / 1"},
                          Case{"0:1", std::nullopt}, Case{"16x9", std::nullopt}, Case{"16:9:1", std::nullopt},
                          Case{"1.2.3:1", std::nullopt}, Case{"123456789:1", std::nullopt}, Case{".:1", std::nullopt},
                          Case{"0.0:1", std::nullopt}})
        EXPECT_EQ(video_aspect(c.aspect), c.normal) << c.aspect;

    EXPECT_TRUE(embed_is_video_file(true, "/clips/intro.mp4"));
    EXPECT_TRUE(embed_is_video_file(true, "media:clip_01"));
    EXPECT_FALSE(embed_is_video_file(true, "media:clip_01/poster"));
    EXPECT_FALSE(embed_is_video_file(true, "/clips/intro"));
    EXPECT_FALSE(embed_is_video_file(false, "/clips/intro.mp4"));

    EXPECT_EQ(media_url(" /v.mp4 ", MediaUse::Video), "/v.mp4");
    EXPECT_EQ(media_url("https://x.example/v.mp4", MediaUse::Poster), "https://x.example/v.mp4");
    EXPECT_FALSE(media_url("media:clip_01", MediaUse::Video));
    EXPECT_FALSE(media_url("javascript:x", MediaUse::Video));
    EXPECT_FALSE(resolve_media("clip_01", MediaUse::Poster));
}

} // namespace
