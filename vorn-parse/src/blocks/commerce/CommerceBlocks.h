// Brand, showcase and commerce blocks: logos, marquees, quotes and testimonials, post grids,
// pricing tables, product cards and grids, stores and subscription fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// One logo of a cloud. The name is unset when the line gives only a path or its name part is
// empty.
struct LogoItem {
    std::string src;
    std::optional<std::string> name;
    bool operator==(const LogoItem&) const = default;
};

// One post of a grid. The parser drops items with an empty title, but the other parts may be
// missing.
struct PostItem {
    std::string title;
    std::string href;
    std::optional<std::string> meta;
    std::optional<std::string> excerpt;
    std::optional<std::string> image;
    // Set by "{external}" right after the link.
    bool external = false;
    bool operator==(const PostItem&) const = default;
};

struct ProductItem {
    std::string name;
    // Empty when the item line has fewer than three pieces.
    std::string href;
    std::optional<std::string> emblem;  // image path of the product's mark
    std::optional<std::string> tagline;
    // With two calls to action this is the first one. A single one is stored in the cta2 fields,
    // so cta1 may be unset while cta2 is set.
    std::optional<std::string> cta1_label;
    std::optional<std::string> cta1_href;
    std::optional<std::string> cta2_label;
    std::optional<std::string> cta2_href;
    std::optional<std::string> bg;  // tile background words, read by the renderer
    bool operator==(const ProductItem&) const = default;
};

// Products under one heading. The label is unset for items that come before the first heading.
struct ProductGroup {
    std::optional<std::string> label;
    std::optional<std::uint8_t> cols;  // 1 to 3
    std::vector<ProductItem> items;
    bool operator==(const ProductGroup&) const = default;
};

struct StoreItem {
    std::string name;
    // Kept as the text from the source, not as a number; "0" when the line gives no price piece.
    std::string price;
    std::optional<std::string> blurb;
    std::optional<std::string> badge;
    // Copied from the nearest "category:" line above the item.
    std::optional<std::string> category;
    bool operator==(const StoreItem&) const = default;
};

struct Logo {
    // Empty when the attribute is missing or policy_image returns no value for it.
    std::string src;
    std::optional<std::string> alt;
    std::optional<std::uint32_t> size;
    Span span;
    bool operator==(const Logo&) const = default;
};

struct LogoCloud {
    std::optional<std::string> title;
    std::vector<LogoItem> items;
    Span span;
    bool operator==(const LogoCloud&) const = default;
};

struct Marquee {
    std::vector<std::string> items;
    Span span;
    bool operator==(const Marquee&) const = default;
};

struct Quote {
    // The body exactly as passed in, without trimming.
    std::string content;
    std::optional<std::string> attribution;
    std::optional<std::string> cite;
    Span span;
    bool operator==(const Quote&) const = default;
};

struct Testimonial {
    std::string content;
    std::optional<std::string> author;
    std::optional<std::string> role;
    std::optional<std::string> company;
    Span span;
    bool operator==(const Testimonial&) const = default;
};

struct PostGrid {
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::vector<PostItem> items;
    Span span;
    bool operator==(const PostGrid&) const = default;
};

struct PricingTable {
    std::vector<std::string> headers;
    // The parser does not compare row lengths with the number of headers, so check before indexing
    // across both.
    std::vector<std::vector<std::string>> rows;
    std::optional<std::string> highlight;
    std::optional<std::string> current;
    Span span;
    bool operator==(const PricingTable&) const = default;
};

// The badge and price of a product card, boxed so that every Block stays small.
struct ProductCardLabels {
    std::optional<std::string> badge;
    std::optional<std::string> badge_color;
    std::optional<std::string> price;
    std::optional<std::string> currency;
    bool operator==(const ProductCardLabels&) const = default;
};

// For title, subtitle and both call-to-action fields, an attribute wins over the same part found
// in the body.
struct ProductCard {
    std::string title;
    std::optional<std::string> subtitle;
    // Plain text lines joined with line breaks. The title, subtitle, features and link lines are
    // not part of it.
    std::string body;
    std::vector<std::string> features;
    std::optional<std::string> cta_label;
    std::optional<std::string> cta_href;
    Box<ProductCardLabels> labels;  // badge, badge_color, price, currency
    Span span;
    bool operator==(const ProductCard&) const = default;
};

struct ProductGrid {
    bool tiles = false;
    // Column setting of the whole grid; a group may carry its own cols as well.
    std::optional<blocks::PerClassU32> cols;
    std::vector<ProductGroup> groups;
    Span span;
    bool operator==(const ProductGrid&) const = default;
};

struct Store {
    std::optional<std::string> title;
    // Held once for the store; the items carry no currency.
    std::optional<std::string> currency;
    std::vector<StoreItem> items;
    Span span;
    bool operator==(const Store&) const = default;
};

struct Subscribe {
    // Unset when the attribute is missing; otherwise the address after sanitize_href.
    std::optional<std::string> action;
    std::optional<std::string> placeholder;
    std::string content;
    Span span;
    bool operator==(const Subscribe&) const = default;
};

}  // namespace vorn_parse
