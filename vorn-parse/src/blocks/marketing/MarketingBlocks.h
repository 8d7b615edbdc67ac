// Site marketing blocks: the sections of a landing page (hero, banner, call to action, features,
// FAQ, footer, before/after, comparison, carousel) and embedded content and video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// Used by both Hero and Banner, so a change here reaches the two of them. The two flags are
// independent: a button may be primary, external, both or neither.
struct HeroButton {
    std::string label;
    std::string href;
    bool primary = false;
    bool external = false;
    bool operator==(const HeroButton&) const = default;
};

// The link's label and address are separate optionals, and the type does not tie them together.
// Code that shows the link has to check each one before use.
struct FeatureCard {
    std::string title;
    std::optional<std::string> icon;
    std::string body;
    std::optional<std::string> link_label;
    std::optional<std::string> link_href;
    bool operator==(const FeatureCard&) const = default;
};

struct FooterSection {
    std::string heading;
    std::vector<NavItem> links;
    bool operator==(const FooterSection&) const = default;
};

struct SocialLink {
    std::string platform;
    std::string href;
    bool operator==(const SocialLink&) const = default;
};

// The body is a plain string, so a slide without text has an empty body, while title, image and
// alt can be truly absent.
struct CarouselSlide {
    std::optional<std::string> title;
    std::string body;
    std::optional<std::string> image;
    std::optional<std::string> alt;
    bool operator==(const CarouselSlide&) const = default;
};

enum class EmbedType : std::uint8_t { Map, Video, Audio, Generic };
std::string_view word(EmbedType);

// The pictures and the background video of a hero, boxed so that every Block stays small.
struct HeroMedia {
    std::optional<std::string> badge;
    std::optional<std::string> image;
    std::optional<std::string> image_alt;
    std::optional<std::string> layout;
    std::optional<std::string> video;
    std::optional<std::string> poster;
    bool operator==(const HeroMedia&) const = default;
};

struct Hero {
    std::optional<std::string> headline;
    std::optional<std::string> subtitle;
    // Never absent, unlike the texts around it: a hero that sets no alignment holds "center".
    // Being a string, the member itself does not limit which words can be stored.
    std::string align = "center";
    bool transparent = false;
    Box<HeroMedia> media;  // badge, image, image_alt, layout, video, poster
    std::vector<HeroButton> buttons;
    std::string content;
    Span span;
    // The comparison covers the span as well as the content, so heroes with the same text but
    // unequal spans are not equal. This holds for all the block structs below.
    bool operator==(const Hero&) const = default;
};

struct HeroImage {
    std::string src;
    std::optional<std::string> alt;
    Span span;
    bool operator==(const HeroImage&) const = default;
};

struct Banner {
    std::optional<std::string> headline;
    std::optional<std::string> subtitle;
    std::optional<std::string> anchor_id;
    std::vector<HeroButton> buttons;
    std::string content;  // always empty
    Span span;
    bool operator==(const Banner&) const = default;
};

struct Cta {
    std::string label;
    std::string href;
    bool primary = false;
    std::optional<std::string> icon;
    Span span;
    bool operator==(const Cta&) const = default;
};

struct Features {
    std::vector<FeatureCard> cards;
    // Absent means that no column count is recorded, which a reader of this struct must tell apart
    // from a stated one.
    std::optional<blocks::PerClassU32> cols;
    Span span;
    bool operator==(const Features&) const = default;
};

struct Faq {
    // A list of pairs rather than a map, so the questions keep their order and the same question
    // may occur twice.
    std::vector<std::pair<std::string, std::string>> items;  // question, answer
    Span span;
    bool operator==(const Faq&) const = default;
};

struct Footer {
    std::vector<FooterSection> sections;
    std::vector<SocialLink> social;
    std::optional<std::string> copyright;
    std::optional<std::string> brand;
    std::optional<std::string> logo;
    std::optional<std::string> tagline;
    bool reg = false;
    Span span;
    bool operator==(const Footer&) const = default;
};

struct BeforeAfter {
    std::vector<std::pair<std::string, std::string>> before_items;  // label, detail
    std::vector<std::pair<std::string, std::string>> after_items;
    std::optional<std::string> transition;
    Span span;
    bool operator==(const BeforeAfter&) const = default;
};

struct Comparison {
    std::vector<std::string> headers;
    // Nothing in the type ties a row's length to the number of headers, so code that walks a row
    // by header index must check the row's own size.
    std::vector<std::vector<std::string>> rows;
    std::optional<std::string> highlight;
    Span span;
    bool operator==(const Comparison&) const = default;
};

struct Carousel {
    std::vector<CarouselSlide> slides;
    std::optional<std::string> id;
    std::optional<std::string> aspect;
    Span span;
    bool operator==(const Carousel&) const = default;
};

struct Embed {
    std::string src;
    std::optional<std::string> title;
    std::optional<std::string> width;
    std::optional<std::string> height;
    // Absent is a state of its own and not the same as Generic, so test for a value before passing
    // it to word().
    std::optional<EmbedType> embed_type;
    Span span;
    bool operator==(const Embed&) const = default;
};

// The texts shown around a video, boxed so that every Block stays small.
struct VideoLabels {
    std::optional<std::string> caption;
    std::optional<std::string> alt;
    std::optional<std::string> width;
    std::optional<std::string> aspect;
    bool operator==(const VideoLabels&) const = default;
};

struct Video {
    std::string src;
    std::optional<std::string> poster;
    bool autoplay = false;
    bool loops = false;
    bool muted = false;
    // Testing this in a condition asks whether a value is present, not whether controls are on: an
    // explicit false still tests as true. Read the inner value only after that check.
    std::optional<bool> controls;  // absent, on or off
    Box<VideoLabels> labels;       // caption, alt, width, aspect
    Span span;
    bool operator==(const Video&) const = default;
};

}  // namespace vorn_parse
