/*
 * Parses the logo, quote, post, pricing, product, store and subscription blocks from attributes
 * and body text. Most list-like blocks walk the body line by line and hand each line to a small
 * item reader, which returns nothing when the line does not fit, so bad lines vanish without an
 * error. Product cards, product grids and stores also carry state from one line to the next, which
 * makes the order of their lines matter. Link and image targets pass through policy_link,
 * policy_image or sanitize_href before they are stored. The table at the end binds the parsers to
 * their block kinds.
 */
#include "vorn-parse/src/blocks/commerce/CommerceGrammars.h"

#include <algorithm>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/marketing/MarketingGrammars.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

namespace vorn_parse::blocks {

using body_text::non_empty;
using body_text::starts_with;

namespace {

// The order of the keys is their priority: the first one present wins and the later ones are not
// looked at.
std::optional<std::string> first_present(const AttrMap& attrs, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys)
        if (auto value = attr_string(attrs, key)) return value;
    return std::nullopt;
}

// Trimmed; one leading "- " (or "* " where stars count) removed and trimmed again.
std::string_view strip_bullet(std::string_view raw, bool stars)
{
    std::string_view line = text::trim(raw);
    // Only one bullet is taken off, so "- - a" becomes "- a".
    if (line.size() >= 2 && (starts_with(line, "- ") || (stars && starts_with(line, "* "))))
        line = text::trim(line.substr(2));
    return line;
}

// Reads "- [Title](/url) {external} | meta | excerpt | image". The link is required, and the parts
// after it are optional and known by their position.
std::optional<PostItem> post_item(std::string_view raw)
{
    const std::string_view line = text::trim(raw);
    if (!starts_with(line, "- ")) return std::nullopt;
    const std::string_view t = text::trim(line.substr(2));
    if (!starts_with(t, "[")) return std::nullopt;
    const std::size_t mid = t.find("](");
    if (mid == std::string_view::npos) return std::nullopt;
    // The target ends at the first ")", so an address that contains one is cut there and the
    // remainder falls into the tail.
    const std::size_t close = t.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    PostItem post;
    // The text starts with "[", so mid is at least 1 and mid - 1 cannot wrap around.
    post.title = std::string(text::trim(t.substr(1, mid - 1)));
    post.href = policy_link(text::trim(t.substr(mid + 2, close - mid - 2)));
    std::string_view tail = text::trim(t.substr(close + 1));
    // The flag counts only directly after the link. After a bar, "{external}" would be read as
    // ordinary text.
    if (tail.size() >= 10 && starts_with(tail, "{external}")) {
        post.external = true;
        tail = text::trim(tail.substr(10));
    }
    while (starts_with(tail, "|")) tail.remove_prefix(1);
    // Bars that touch are removed together, while a blank between them keeps an empty place: "||
    // text" makes the text the meta, "| | text" makes it the excerpt.
    tail = text::trim(tail);
    if (!tail.empty()) {
        const auto pieces = body_text::split_trimmed(tail, "|");
        if (pieces.size() > 0) post.meta = non_empty(pieces[0]);
        if (pieces.size() > 1) post.excerpt = non_empty(pieces[1]);
        // Further pieces are ignored. An empty third piece is not passed to policy_image and
        // leaves image unset.
        if (pieces.size() > 2 && !pieces[2].empty()) post.image = policy_image(pieces[2]);
    }
    if (post.title.empty()) return std::nullopt;
    return post;
}

// Splits a heading into label and column count: "Tools {cols=2}" gives label "Tools" and cols 2.
// Without a closing brace the whole heading stays the label.
ProductGroup product_group(std::string_view heading)
{
    ProductGroup group;
    std::string label(heading);
    const std::size_t at = heading.find("{cols=");
    if (at != std::string_view::npos) {
        const std::string_view rest = heading.substr(at + 6);
        const std::size_t close = rest.find('}');
        if (close != std::string_view::npos) {
            // Numbers up to 255 are pulled into 1 to 3, so 0 becomes 1 and 9 becomes 3. A larger
            // number, such as 300, leaves cols unset.
            if (auto n = read_u32_digits(text::trim(rest.substr(0, close))); n && *n <= 255)
                group.cols = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(*n, 1, 3));
            // The braces leave the label even when the number was not usable, and text on both
            // sides of them is kept.
            label = std::string(text::trim(std::string(heading.substr(0, at)) + std::string(rest.substr(close + 1))));
        }
    }
    if (!label.empty()) group.label = std::move(label);
    return group;
}

// "[Try it](/signup)": a product item's call to action, its target through the URL policy.
std::optional<std::pair<std::string, std::string>> product_cta(std::string_view piece)
{
    // The piece must be a link from its first to its last character; text around the link makes it
    // no call to action.
    if (!starts_with(piece, "[") || !piece.ends_with(")")) return std::nullopt;
    const std::size_t mid = piece.find("](");
    if (mid == std::string_view::npos || mid + 2 > piece.size() - 1) return std::nullopt;
    return std::make_pair(std::string(piece.substr(1, mid - 1)),
                          policy_link(piece.substr(mid + 2, piece.size() - 1 - (mid + 2))));
}

// Pieces are known by position: name, emblem, href, tagline, bg, then calls to action. An empty
// piece keeps its place, as in "Lamp | | /lamp", which has a target but no emblem.
std::optional<ProductItem> product_item(std::string_view rest)
{
    const auto pieces = body_text::split_trimmed(rest, "|");
    // Relies on split_trimmed giving at least one piece, even for empty text. An item without a
    // name is dropped.
    if (pieces[0].empty()) return std::nullopt;
    ProductItem item;
    item.name = pieces[0];
    if (pieces.size() > 1 && !pieces[1].empty()) item.emblem = policy_image(pieces[1]);
    if (pieces.size() > 2) item.href = policy_link(pieces[2]);
    if (pieces.size() > 3) item.tagline = non_empty(pieces[3]);
    if (pieces.size() > 4) item.bg = non_empty(pieces[4]);
    std::vector<std::pair<std::string, std::string>> ctas;
    // Pieces from the sixth on that are not links are skipped, so they do not use up one of the
    // two places.
    for (std::size_t i = 5; i < pieces.size(); ++i)
        if (auto cta = product_cta(pieces[i])) ctas.push_back(std::move(*cta));
    // A lone call to action goes into the second place and leaves the first unset. With more than
    // two, the ones after the second are dropped.
    if (ctas.size() == 1) {
        item.cta2_label = std::move(ctas[0].first);
        item.cta2_href = std::move(ctas[0].second);
    } else if (ctas.size() >= 2) {
        item.cta1_label = std::move(ctas[0].first);
        item.cta1_href = std::move(ctas[0].second);
        item.cta2_label = std::move(ctas[1].first);
        item.cta2_href = std::move(ctas[1].second);
    }
    return item;
}

}  // namespace

// Accepts "[North](/north.svg)", "/north.svg | North" or a bare path, tried in that order. Expects
// the bullet to be gone already, as parse_logo_cloud arranges with strip_bullet.
LogoItem parse_logo_item(std::string_view line)
{
    if (starts_with(line, "[")) {
        const std::size_t mid = line.find("](");
        // Hands npos on when "](" is missing, so the one test below covers both failures. An
        // incomplete link then falls through to the other forms.
        const std::size_t close = mid == std::string_view::npos ? mid : line.find(')', mid + 2);
        if (close != std::string_view::npos)
            return {sanitize_href(line.substr(mid + 2, close - mid - 2)), non_empty(text::trim(line.substr(1, mid - 1)))};
    }
    if (const std::size_t bar = line.find('|'); bar != std::string_view::npos)
        return {sanitize_href(line.substr(0, bar)), non_empty(text::trim(line.substr(bar + 1)))};
    return {sanitize_href(line), std::nullopt};
}

Logo parse_logo(const AttrMap& attrs, const Span& span)
{
    Logo out;
    out.span = span;
    if (auto src = attr_string(attrs, "src")) out.src = policy_image(*src).value_or("");
    out.alt = attr_string(attrs, "alt");
    // The attribute is read as text and then as digits, so size can stay unset although the
    // attribute is there.
    if (auto size = attr_string(attrs, "size")) out.size = read_u32_digits(*size);
    return out;
}

LogoCloud parse_logo_cloud(const AttrMap& attrs, std::string_view body, const Span& span)
{
    LogoCloud out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = strip_bullet(raw, true);
        if (!line.empty()) out.items.push_back(parse_logo_item(line));
    }
    return out;
}

Marquee parse_marquee(std::string_view body, const Span& span)
{
    Marquee out;
    out.span = span;
    for (std::string_view raw : text::body_lines(body)) {
        // Stars are not bullets here, so "* new" keeps its star as part of the item.
        const std::string_view line = strip_bullet(raw, false);
        if (!line.empty()) out.items.emplace_back(line);
    }
    return out;
}

Quote parse_quote(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // "by" wins over "attribution", which wins over "author". The body is stored as it stands.
    return Quote{std::string(body), first_present(attrs, {"by", "attribution", "author"}),
                 first_present(attrs, {"cite", "source"}), span};
}

Testimonial parse_testimonial(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // Here "title" is a second name for the role, not a heading of the block.
    return Testimonial{std::string(body), first_present(attrs, {"author", "name"}), first_present(attrs, {"role", "title"}),
                       first_present(attrs, {"company", "org"}), span};
}

PostGrid parse_post_grid(const AttrMap& attrs, std::string_view body, const Span& span)
{
    PostGrid out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    out.subtitle = attr_string(attrs, "subtitle");
    for (std::string_view raw : text::body_lines(body))
        if (auto post = post_item(raw)) out.items.push_back(std::move(*post));
    return out;
}

PricingTable parse_pricing_table(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // Headers and rows are moved out of table, which must not be used after the return.
    TableContent table = parse_table_content(body);
    return PricingTable{std::move(table.headers), std::move(table.rows), attr_string(attrs, "highlight"),
                        attr_string(attrs, "current"), span};
}

// Runs a small state machine over the body to find title, subtitle, text, features and link, then
// lets attributes override what it found. "## Lamp", "Warm light", a blank line and "Made of oak"
// give title, subtitle and body in that order.
ProductCard parse_product_card(const AttrMap& attrs, std::string_view body, const Span& span)
{
    ProductCard out;
    out.span = span;
    out.labels->badge = attr_string(attrs, "badge");
    out.labels->badge_color = attr_string(attrs, "badge-color");
    out.labels->price = attr_string(attrs, "price");
    out.labels->currency = attr_string(attrs, "currency");
    const auto title = attr_string(attrs, "title");

    enum class State { AwaitingTitle, AfterTitle, Body, Features };
    // With a title attribute the search for a heading is skipped: no subtitle is taken from the
    // body, and a "## " line counts as text.
    State state = title ? State::Body : State::AwaitingTitle;
    std::optional<std::string> body_title, body_subtitle, link_label, link_href;
    std::vector<std::string_view> lines;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view l = text::trim(raw);
        const bool link = starts_with(l, "[") && l.find("](") != std::string_view::npos;
        const bool feature = starts_with(l, "- ");
        // Everything before the first "## " line is dropped, features and links included. A body
        // without such a line adds nothing to the card.
        if (state == State::AwaitingTitle) {
            if (l.size() >= 3 && starts_with(l, "## ")) {
                body_title = std::string(text::trim(l.substr(3)));
                state = State::AfterTitle;
            }
            continue;
        }
        // Features and links are tested before the state is looked at, so they are found anywhere
        // after the title. A link line leaves the state as it is.
        if (feature) {
            out.features.emplace_back(l.substr(2));
            state = State::Features;
        } else if (link) {
            parse_cta_link(l, link_label, link_href);
        } else if (state == State::Features) {
            // Once a feature has been seen, plain text is dropped, and no later line leads back to
            // the body state.
            continue;
        } else if (l.empty()) {
            // In the body a blank line is kept as a paragraph break. After the title it is
            // skipped, or it ends the title part once a subtitle has been found.
            if (state == State::Body)
                lines.push_back({});
            else if (body_subtitle)
                state = State::Body;
        } else if (state == State::AfterTitle && !body_subtitle) {
            // The first plain line after the title becomes the subtitle, even when blank lines
            // stand between them.
            body_subtitle = std::string(l);
        } else {
            lines.push_back(l);
            state = State::Body;
        }
    }
    // The trim removes blank lines gathered at the start or end, such as one just before the
    // feature list.
    out.body = std::string(text::trim(body_text::join(lines, "\n")));
    out.title = title ? *title : body_title.value_or("");
    out.subtitle = attr_string(attrs, "subtitle");
    if (!out.subtitle) out.subtitle = std::move(body_subtitle);
    out.cta_label = attr_string(attrs, "cta-label");
    if (!out.cta_label) out.cta_label = std::move(link_label);
    out.cta_href = attr_string(attrs, "cta-href");
    if (!out.cta_href) out.cta_href = std::move(link_href);
    // Done last so that it covers a target from the attribute as well as one from the body.
    if (out.cta_href) out.cta_href = policy_link(*out.cta_href);
    return out;
}

// Gathers items into the current group until the next heading closes it. Items before the first
// heading form a group without a label.
ProductGrid parse_product_grid(const AttrMap& attrs, std::string_view body, const Span& span)
{
    ProductGrid out;
    out.span = span;
    out.tiles = attr_is_true(attrs, "tiles");
    out.cols = attr_per_class_u32(attrs, "cols");
    ProductGroup current;
    auto flush = [&] {
        // Keeps a labelled group even without items, but drops one that has neither. This also
        // stops a leading heading from producing an empty first group.
        if (!current.items.empty() || current.label) out.groups.push_back(std::move(current));
        // Moving from current leaves its contents unspecified, so it is reset before reuse.
        current = ProductGroup{};
    };
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view l = text::trim(raw);
        if (starts_with(l, "## ") || starts_with(l, "### ")) {
            flush();
            // The first blank comes right after the hashes, so one expression serves both levels:
            // for "### Tools" find gives 3 and the text starts at 4.
            current = product_group(text::trim(l.substr(l.find(' ') + 1)));
        } else if (starts_with(l, "- ")) {
            if (auto item = product_item(l.substr(2))) current.items.push_back(std::move(*item));
        }
    }
    // The last group has no heading after it to close it.
    flush();
    return out;
}

Store parse_store(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Store out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    out.currency = attr_string(attrs, "currency");
    // Lives across lines: a "category:" line applies to the items below it until the next one.
    std::optional<std::string> category;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (line.size() < 2) continue;
        // The dash is optional for both kinds of line.
        const std::string_view x = starts_with(line, "- ") ? line.substr(2) : line;
        // "item:" has 5 bytes, so anything shorter cannot match either form.
        if (x.size() < 5) continue;
        if (x.size() >= 9 && starts_with(x, "category:")) {
            category = non_empty(text::trim(x.substr(9)));
        } else if (starts_with(x, "item:")) {
            const auto pieces = body_text::split_trimmed(x.substr(5), "|");
            if (pieces[0].empty()) continue;
            StoreItem item;
            item.name = pieces[0];
            // "item: Mug | 12 | Blue" gives price "12" and blurb "Blue". The "0" stands in only
            // when there is no second piece; an empty one gives an empty price.
            item.price = pieces.size() > 1 ? pieces[1] : "0";
            if (pieces.size() > 2) item.blurb = non_empty(pieces[2]);
            if (pieces.size() > 3) item.badge = non_empty(pieces[3]);
            item.category = category;
            out.items.push_back(std::move(item));
        }
    }
    return out;
}

Subscribe parse_subscribe(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Subscribe out;
    out.span = span;
    // An absent action stays unset, so it can be told apart from an empty one.
    if (auto action = attr_string(attrs, "action")) out.action = sanitize_href(*action);
    out.placeholder = attr_string(attrs, "placeholder");
    out.content = std::string(body);
    return out;
}

std::span<const GrammarBinding> commerce_grammars()
{
    // Built once and kept for the whole run, since callers receive only a view of it. A new block
    // kind needs its entry here to be reachable through this table.
    static const GrammarBinding bindings[] = {
        {BlockKind::logo, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_logo(attrs, span);
         }},
        {BlockKind::logo_cloud, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_logo_cloud(attrs, body, span);
         }},
        {BlockKind::marquee, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_marquee(body, span);
         }},
        {BlockKind::post_grid, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_post_grid(attrs, body, span);
         }},
        {BlockKind::pricing_table, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_pricing_table(attrs, body, span);
         }},
        {BlockKind::product_card, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_product_card(attrs, body, span);
         }},
        {BlockKind::product_grid, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_product_grid(attrs, body, span);
         }},
        {BlockKind::quote, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_quote(attrs, body, span);
         }},
        {BlockKind::store, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_store(attrs, body, span);
         }},
        {BlockKind::subscribe, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_subscribe(attrs, body, span);
         }},
        {BlockKind::testimonial, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_testimonial(attrs, body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
