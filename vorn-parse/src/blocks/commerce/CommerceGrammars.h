// The grammars of the commerce family: logos, marquees, quotes, posts, pricing, products, stores.
#pragma once

#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> commerce_grammars();

Logo parse_logo(const AttrMap& attrs, const Span& span);
LogoCloud parse_logo_cloud(const AttrMap& attrs, std::string_view body, const Span& span);
Marquee parse_marquee(std::string_view body, const Span& span);
Quote parse_quote(const AttrMap& attrs, std::string_view body, const Span& span);
Testimonial parse_testimonial(const AttrMap& attrs, std::string_view body, const Span& span);
PostGrid parse_post_grid(const AttrMap& attrs, std::string_view body, const Span& span);
PricingTable parse_pricing_table(const AttrMap& attrs, std::string_view body, const Span& span);
ProductCard parse_product_card(const AttrMap& attrs, std::string_view body, const Span& span);
ProductGrid parse_product_grid(const AttrMap& attrs, std::string_view body, const Span& span);
Store parse_store(const AttrMap& attrs, std::string_view body, const Span& span);
Subscribe parse_subscribe(const AttrMap& attrs, std::string_view body, const Span& span);

// One logo line without its bullet: "src", "src | Name" or "[Name](src)".
LogoItem parse_logo_item(std::string_view line);

}  // namespace vorn_parse::blocks
