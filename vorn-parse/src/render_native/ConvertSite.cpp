// Native rules of the blocks of site pages: heroes and banners, calls to action, feature cards,
// FAQs, footers, showcases, embeds, logos, post and product grids, stores, subscription boxes,
// bookings, countdowns, galleries, gates and opening hours.
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/widgets/WidgetBlocks.h"
#include "vorn-parse/src/media/Media.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::render_native {

namespace {

std::vector<NativeHeroButton> buttons_of(const std::vector<HeroButton>& buttons)
{
    return convert_items(buttons, [](const HeroButton& b) { return NativeHeroButton{b.label, b.href, b.primary}; });
}

std::vector<NativeBeforeAfterItem> pairs_of(const std::vector<std::pair<std::string, std::string>>& items)
{
    return convert_items(items, [](const std::pair<std::string, std::string>& i) {
        return NativeBeforeAfterItem{i.first, i.second};
    });
}

// The trimmed text when it is not blank.
std::optional<std::string> non_blank(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::string_view trimmed = text::trim(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

// A video source a player can open: a library reference, a web address or a site path.
std::optional<std::string> playable_video(const std::optional<std::string>& video)
{
    if (!video) return std::nullopt;
    const std::string trimmed(text::trim(*video));
    using Class = media::MediaSrc::Class;
    const Class kind = media::classify_media_src(trimmed).kind;
    if (kind != Class::Media && kind != Class::Https && kind != Class::Path) return std::nullopt;
    return trimmed;
}

} // namespace

// The poster goes with a playable video only: the explicit poster, else the hero's image, else
// the library video's own poster.
NativeBlock native_rule(const Hero& b, Depth)
{
    HeadlineAnchor headline = split_headline_anchor(b.headline);
    block::Hero out;
    out.headline = std::move(headline.headline);
    out.anchor = std::move(headline.anchor);
    out.subtitle = b.subtitle;
    out.badge = b.media->badge;
    out.align = b.align;
    out.image = b.media->image;
    out.video = playable_video(b.media->video);
    if (out.video) {
        std::optional<std::string> candidate = non_blank(b.media->poster);
        if (!candidate) candidate = non_blank(b.media->image);
        out.poster = media::effective_poster(*out.video, candidate);
    }
    out.buttons = buttons_of(b.buttons);
    out.content = b.content;
    return out;
}

NativeBlock native_rule(const HeroImage& b, Depth) { return block::HeroImage{b.src, b.alt}; }

NativeBlock native_rule(const Banner& b, Depth)
{
    return block::Banner{b.headline, b.subtitle, b.anchor_id, buttons_of(b.buttons), b.content};
}

NativeBlock native_rule(const Cta& b, Depth) { return block::Cta{b.label, b.href, b.primary}; }
NativeBlock native_rule(const Features& b, Depth) { return block::Features{convert_items(b.cards), per_class(b.cols)}; }

NativeBlock native_rule(const Faq& b, Depth)
{
    return block::Faq{convert_items(
        b.items, [](const std::pair<std::string, std::string>& i) { return NativeFaqItem{i.first, i.second}; })};
}

NativeBlock native_rule(const Footer& b, Depth)
{
    return block::Footer{b.copyright, convert_items(b.sections),
                         convert_items(b.social, [](const SocialLink& s) { return NativeSocialLink{s.platform, s.href}; })};
}

NativeBlock native_rule(const BeforeAfter& b, Depth)
{
    return block::BeforeAfter{pairs_of(b.before_items), pairs_of(b.after_items), b.transition};
}

NativeBlock native_rule(const Comparison& b, Depth) { return block::Comparison{b.headers, b.rows, b.highlight}; }
NativeBlock native_rule(const Carousel& b, Depth) { return block::Carousel{convert_items(b.slides)}; }

// An embed of a playable video file is shown as a video with controls, its title as caption.
NativeBlock native_rule(const Embed& b, Depth)
{
    if (media::embed_is_video_file(b.embed_type == EmbedType::Video, b.src))
        return native_video(b.src, std::nullopt, {false, false, false, true}, b.title, std::nullopt, std::nullopt);
    return block::Embed{b.src, b.title, b.embed_type ? embed_type_str(*b.embed_type) : std::string("generic")};
}

NativeBlock native_rule(const Logo& b, Depth) { return block::Logo{b.src, b.alt, b.size}; }

NativeBlock native_rule(const LogoCloud& b, Depth)
{
    return block::LogoCloud{b.title,
                            convert_items(b.items, [](const LogoItem& i) { return NativeLogoItem{i.src, i.name}; })};
}

NativeBlock native_rule(const Marquee& b, Depth) { return block::Marquee{b.items}; }
NativeBlock native_rule(const PostGrid& b, Depth) { return block::PostGrid{b.title, b.subtitle, convert_items(b.items)}; }

NativeBlock native_rule(const PricingTable& b, Depth)
{
    return block::PricingTable{b.headers, b.rows, b.highlight, b.current};
}

NativeBlock native_rule(const ProductCard& b, Depth)
{
    return block::ProductCard{b.title,      b.subtitle, b.labels->badge,  b.labels->badge_color, b.body,
                              b.features,   b.cta_label, b.cta_href,      b.labels->price,       b.labels->currency};
}

NativeBlock native_rule(const ProductGrid& b, Depth)
{
    return block::ProductGrid{b.tiles, per_class(b.cols), convert_items(b.groups)};
}

NativeBlock native_rule(const Store& b, Depth) { return block::Store{b.title, b.currency, convert_items(b.items)}; }
NativeBlock native_rule(const Subscribe& b, Depth) { return block::Subscribe{b.action, b.placeholder, b.content}; }

NativeBlock native_rule(const Testimonial& b, Depth)
{
    return block::Testimonial{b.content, b.author, b.role, b.company};
}

NativeBlock native_rule(const Booking& b, Depth)
{
    return block::Booking{
        b.title, b.service_label,
        convert_items(b.services,
                      [](const BookingService& s) { return NativeBookingService{s.name, s.duration, s.price}; }),
        convert_items(b.days, [](const BookingDay& d) { return NativeBookingDay{d.date, d.slots}; })};
}

NativeBlock native_rule(const Countdown& b, Depth) { return block::Countdown{b.date, b.label}; }

// A gallery that gives no columns (none on any size class) shows three everywhere.
NativeBlock native_rule(const Gallery& b, Depth)
{
    const bool given = b.columns.mobile != 0 || b.columns.tablet != 0 || b.columns.desktop != 0;
    return block::Gallery{convert_items(b.items), given ? per_class(b.columns) : NativePerClassU32{3, 3, 3}};
}

NativeBlock native_rule(const Gate& b, Depth)
{
    return block::Gate{b.title, b.subtitle, b.action, b.form->field_label, b.form->submit, b.form->error};
}

NativeBlock native_rule(const Hours& b, Depth)
{
    return block::Hours{b.title, b.timezone, convert_items(b.rows, [](const HoursRow& r) {
                            return NativeHoursRow{r.day, r.label, r.opens, r.closes, r.text};
                        })};
}

} // namespace vorn_parse::render_native
