// The grammars of the marketing family: the sections of a landing page, embeds and video.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> marketing_grammars();

Hero parse_hero(const AttrMap& attrs, std::string_view body, const Span& span);
HeroImage parse_hero_image(const AttrMap& attrs, const Span& span);
Banner parse_banner(const AttrMap& attrs, std::string_view body, const Span& span);
Cta parse_cta(const AttrMap& attrs, const Span& span);
Features parse_features(const AttrMap& attrs, std::string_view body, const Span& span);
Faq parse_faq(std::string_view body, const Span& span);
Footer parse_footer(const AttrMap& attrs, std::string_view body, const Span& span);
BeforeAfter parse_before_after(const AttrMap& attrs, std::string_view body, const Span& span);
Comparison parse_comparison(const AttrMap& attrs, std::string_view body, const Span& span);
Carousel parse_carousel(const AttrMap& attrs, std::string_view body, const Span& span);
Embed parse_embed(const AttrMap& attrs, const Span& span);
Video parse_video(const AttrMap& attrs, const Span& span);

// "{.primary external}" → (primary, external).
std::pair<bool, bool> parse_button_flags(std::string_view text);
// "[Buy](/buy)": fills both slots when the line holds a complete link, else leaves both.
void parse_cta_link(std::string_view line, std::optional<std::string>& label, std::optional<std::string>& href);
CarouselSlide carousel_slide(std::optional<std::string> image, std::optional<std::string> alt,
                             const std::vector<std::string_view>& lines);

}  // namespace vorn_parse::blocks
