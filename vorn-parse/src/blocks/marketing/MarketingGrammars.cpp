/*
 * Turns the attributes and body text of landing-page blocks, embeds and videos into typed values.
 * marketing_grammars hands out a table that pairs a block kind with a small lambda; the lambda
 * calls the matching parse function and returns its result as a Block. The body parsers walk the
 * text line by line, and those that build cards, questions or slides gather raw lines until a
 * heading or marker closes the group, then flush once more after the loop for the last group.
 * Input that does not fit raises no error: values stay absent or fall back to a default, and odd
 * lines become plain text or are dropped.
 */
#include "vorn-parse/src/blocks/marketing/MarketingGrammars.h"

#include <array>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/media/Media.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// Indexed by the numeric value of EmbedType in word() and turned back into an EmbedType by
// position in parse_embed, so the order here has to follow the enum's numbering. A new embed type
// needs its word at the matching position.
constexpr std::array<std::string_view, 4> kEmbedWords = {"map", "video", "audio", "generic"};
}  // namespace

// There is no range check: a value of 4 or more would read past the table.
std::string_view word(EmbedType v) { return kEmbedWords[static_cast<std::size_t>(v)]; }

namespace blocks {

using body_text::heading_text;
using body_text::is_heading;
using body_text::starts_with;

namespace {

std::string joined_trimmed(const std::vector<std::string_view>& lines)
{
    // Joins first and trims afterwards, so blank lines at either end vanish while blank lines
    // between paragraphs survive.
    return std::string(text::trim(body_text::join(lines, "\n")));
}

// An attribute as written, absent when blank.
std::optional<std::string> non_blank(const AttrMap& attrs, std::string_view key)
{
    auto value = attr_string(attrs, key);
    // Folds a blank value into an absent one, so callers test for presence alone and never pass
    // blank text on to the policy functions.
    if (value && text::is_blank(*value)) value.reset();
    return value;
}

// "[Start free](/signup){.primary}": a button of a hero or a banner; its target passes the URL policy.
std::optional<HeroButton> button_line(std::string_view line)
{
    // Traced on the example above: "](" sits at 11, so the label is the 10 characters from 1; the
    // address starts at 13, the first ")" after it is at 20, and the 7 characters between are
    // "/signup". What follows the parenthesis goes to parse_button_flags.
    if (!starts_with(line, "[")) return std::nullopt;
    const std::size_t mid = line.find("](");
    if (mid == std::string_view::npos) return std::nullopt;
    const std::size_t close = line.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    // With nothing after the link the flag text is empty and both flags come back false.
    const auto [primary, external] = parse_button_flags(text::trim(line.substr(close + 1)));
    return HeroButton{std::string(line.substr(1, mid - 1)), policy_link(line.substr(mid + 2, close - mid - 2)), primary,
                      external};
}

// "[label](address)" at the start of a trimmed line: (label, address), neither trimmed.
std::optional<std::pair<std::string_view, std::string_view>> link_at_start(std::string_view line)
{
    // Checking for "[" first guarantees that mid is at least 1, so mid - 1 below cannot wrap
    // around. Text after the closing parenthesis does not stop a match.
    if (!starts_with(line, "[")) return std::nullopt;
    const std::size_t mid = line.find("](");
    if (mid == std::string_view::npos) return std::nullopt;
    const std::size_t close = line.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    return std::make_pair(line.substr(1, mid - 1), line.substr(mid + 2, close - mid - 2));
}

// Builds one card from its heading and the lines gathered under it, then empties pending so the
// caller can start collecting for the next card. The heading may carry an icon and the last line
// with text may be a link; both are taken out of the title and body.
FeatureCard finish_card(std::string heading, std::vector<std::string_view>& pending)
{
    FeatureCard card;
    // Searches from the right, so the last "{icon=" counts. "Fast {icon=bolt}" finds it at 5: the
    // title is "Fast", and the text from 11 on, "bolt}", loses its brace to give "bolt".
    const std::size_t icon_at = heading.rfind("{icon=");
    if (icon_at == std::string::npos) {
        card.title = std::move(heading);
    } else {
        card.title = std::string(text::trim(std::string_view(heading).substr(0, icon_at)));
        std::string icon = heading.substr(icon_at + 6);
        while (!icon.empty() && icon.back() == '}') icon.pop_back();
        card.icon = std::move(icon);
    }
    // Steps back over trailing blank lines, so a link followed by empty lines is still found as
    // the closing line.
    std::size_t last = pending.size();
    while (last > 0 && text::is_blank(pending[last - 1])) --last;
    if (last > 0) {
        if (auto link = link_at_start(text::trim(pending[last - 1]))) {
            card.link_label = std::string(link->first);
            card.link_href = policy_link(link->second);
            // Cuts off the link line together with the blanks after it; otherwise the link would
            // appear in the body as well as in its own fields.
            pending.resize(last - 1);
        }
    }
    // Has to come after the link is removed and before pending is cleared, since the body is made
    // from what is left in it.
    card.body = joined_trimmed(pending);
    pending.clear();
    return card;
}

// Splits an item into its text and its detail: "- Slow builds | 20 minutes" gives ("Slow builds",
// "20 minutes"). The separator needs a space on both sides, so "a|b" stays whole and gets an empty
// second part. The leading "- " is optional.
std::pair<std::string, std::string> before_after_item(std::string_view line)
{
    if (line.size() >= 2 && starts_with(line, "- ")) line.remove_prefix(2);
    const std::size_t bar = line.find(" | ");
    if (bar == std::string_view::npos) return {std::string(line), ""};
    return {std::string(text::trim(line.substr(0, bar))), std::string(text::trim(line.substr(bar + 3)))};
}

// The cells of a comparison row, or nothing for a separator row or a line that is no row.
std::optional<std::vector<std::string>> comparison_row(std::string_view line)
{
    if (!starts_with(line, "|")) return std::nullopt;
    // Strips the outer bars before splitting, so they produce no cells of their own: "| A | B |"
    // becomes " A | B " and then the cells "A" and "B".
    const std::size_t first = line.find_first_not_of('|');
    // A line made of nothing but bars holds no cells. Leaving here also keeps npos out of the
    // arithmetic on the next line.
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view inner = line.substr(first, line.find_last_not_of('|') - first + 1);
    // Catches separator rows such as "|---|:--:|". A row whose cells hold just dashes, colons or
    // spaces is dropped by the same test.
    if (inner.find_first_not_of(" -:|") == std::string_view::npos) return std::nullopt;
    std::vector<std::string> cells;
    // Skips a piece with no characters at all, as between "||", but keeps one made of spaces as an
    // empty cell. A blank cell written "| |" therefore holds its column, while "||" does not.
    for (std::string_view piece : body_text::split(inner, "|"))
        if (!piece.empty()) cells.emplace_back(text::trim(piece));
    return cells;
}

// Three or more colons and nothing else, such as ":::" or "::::". The caller passes a trimmed
// line.
bool is_closer(std::string_view t) { return t.size() >= 3 && t.find_first_not_of(':') == std::string_view::npos; }

// Guesses the type from fragments of the address, and the first match wins. An address that
// matches nothing gives no type rather than a generic one.
std::optional<EmbedType> derived_embed_type(const std::string& src)
{
    // The fragments are lower case, so the search runs on a lowered copy; the file test below gets
    // the address as written.
    const std::string s = body_text::to_lower_full(src);
    auto any_of = [&](std::initializer_list<std::string_view> fragments) {
        for (std::string_view f : fragments)
            if (s.find(f) != std::string::npos) return true;
        return false;
    };
    if (any_of({"google.com/maps", "maps.google."})) return EmbedType::Map;
    if (any_of({"youtube.com", "youtu.be", "vimeo.com"})) return EmbedType::Video;
    if (media::embed_is_video_file(true, src)) return EmbedType::Video;
    if (any_of({"soundcloud.com", "spotify.com"})) return EmbedType::Audio;
    return std::nullopt;
}

}  // namespace

std::pair<bool, bool> parse_button_flags(std::string_view text)
{
    bool primary = false, external = false;
    // The length check makes sure that size() - 2 below cannot wrap around. Text without both
    // braces yields two false flags.
    if (text.size() < 2 || !starts_with(text, "{") || !text.ends_with("}")) return {primary, external};
    // Words are split at white space and lose their leading dots, so ".primary" and "primary"
    // count alike. The comparison respects case, unknown words are ignored, and
    // ".primary.external" is one unknown word.
    for (std::string_view w : body_text::split_white(text.substr(1, text.size() - 2))) {
        while (!w.empty() && w.front() == '.') w.remove_prefix(1);
        primary = primary || w == "primary";
        external = external || w == "external";
    }
    return {primary, external};
}

// Works on references and writes both slots together at the end, so a line that breaks off halfway
// leaves earlier values untouched. Unlike button_line it looks for the link anywhere in the line
// and copies the address as it stands, without passing it through policy_link.
void parse_cta_link(std::string_view line, std::optional<std::string>& label, std::optional<std::string>& href)
{
    const std::size_t mid = line.find("](");
    if (mid == std::string_view::npos || line.empty()) return;
    const std::size_t close = line.find(')', mid + 2);
    if (close == std::string_view::npos) return;
    label = std::string(line.substr(1, mid - 1));
    href = std::string(line.substr(mid + 2, close - mid - 2));
}

// Sorts body lines by where they stand. For "# Ship faster", "Build sites.", "[Start](/go)", "More
// text", the second line becomes the subtitle because it follows the headline and precedes any
// button, while the last one goes to the content.
Hero parse_hero(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Hero out;
    out.span = span;
    out.media->badge = attr_string(attrs, "badge");
    if (auto image = attr_string(attrs, "image")) out.media->image = policy_image(*image);
    out.media->image_alt = attr_string(attrs, "image-alt");
    out.media->layout = attr_string(attrs, "layout");
    // Alignment has a default, "center"; the layout above stays absent when not given.
    out.align = attr_string(attrs, "align").value_or("center");
    out.transparent = attr_is_true(attrs, "transparent");
    if (auto video = non_blank(attrs, "video")) out.media->video = policy_media(*video);
    if (auto poster = non_blank(attrs, "poster")) out.media->poster = policy_media(*poster);

    std::vector<std::string_view> content, subtitle;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (line.empty()) {
            // A blank line is kept as an empty entry so paragraphs in the content stay apart. It
            // does not end the subtitle, and joined_trimmed removes surplus blanks at the ends.
            content.push_back({});
        } else if (starts_with(line, "# ")) {
            // A later "# " line replaces the headline found before it.
            out.headline = std::string(text::trim(line.substr(2)));
        } else if (auto button = button_line(line)) {
            // The first button also ends the subtitle: once the list is not empty, plain lines go
            // to the content.
            out.buttons.push_back(std::move(*button));
        } else if (!out.headline || !out.buttons.empty()) {
            // Keeps the raw line, so indentation within the content survives; subtitle lines are
            // stored trimmed because they are joined with spaces into one line.
            content.push_back(raw);
        } else {
            subtitle.push_back(line);
        }
    }
    if (!subtitle.empty()) out.subtitle = body_text::join(subtitle, " ");
    out.content = joined_trimmed(content);
    return out;
}

HeroImage parse_hero_image(const AttrMap& attrs, const Span& span)
{
    HeroImage out;
    out.span = span;
    // An image the policy gives no value for leaves src as an empty string, the same as a missing
    // attribute.
    if (auto src = attr_string(attrs, "src")) out.src = policy_image(*src).value_or("");
    out.alt = attr_string(attrs, "alt");
    return out;
}

// A simpler relative of parse_hero: there is no content area, so each line that is neither blank,
// headline nor button joins the subtitle, even after a button or ahead of the headline.
Banner parse_banner(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Banner out;
    out.span = span;
    out.anchor_id = attr_string(attrs, "id");
    std::vector<std::string_view> subtitle;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (starts_with(line, "# "))
            out.headline = std::string(text::trim(line.substr(2)));
        else if (auto button = button_line(line))
            out.buttons.push_back(std::move(*button));
        else
            subtitle.push_back(line);
    }
    if (!subtitle.empty()) out.subtitle = body_text::join(subtitle, " ");
    return out;
}

Cta parse_cta(const AttrMap& attrs, const Span& span)
{
    // Positional initialisation: the values must stay in the order of Cta's members. A missing
    // href still goes through policy_link, as an empty string.
    return Cta{attr_string(attrs, "label").value_or(""), policy_link(attr_string(attrs, "href").value_or("")),
               attr_is_true(attrs, "primary"), attr_string(attrs, "icon"), span};
}

Features parse_features(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Features out;
    out.span = span;
    out.cols = attr_per_class_u32(attrs, "cols");
    std::optional<std::string> heading;
    std::vector<std::string_view> pending;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (is_heading(line)) {
            // A heading closes the card before it, so a card can be finished only when the next
            // heading or the end of the body is reached. Lines ahead of the first heading wait in
            // pending and enter the first card.
            if (heading) out.cards.push_back(finish_card(std::move(*heading), pending));
            heading = heading_text(line);
        } else {
            pending.push_back(raw);
        }
    }
    // Flushes the last card, which no further heading closes. A body without headings yields no
    // cards.
    if (heading) out.cards.push_back(finish_card(std::move(*heading), pending));
    return out;
}

Faq parse_faq(std::string_view body, const Span& span)
{
    Faq out;
    out.span = span;
    std::optional<std::string> question;
    std::vector<std::string_view> pending;
    // Requires an open question, since it dereferences the optional; both callers test that first.
    // The optional remains engaged after the move, and the next heading assigns a fresh value.
    auto close = [&] {
        out.items.emplace_back(std::move(*question), joined_trimmed(pending));
        pending.clear();
    };
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (is_heading(line)) {
            if (question) close();
            question = heading_text(line);
        } else {
            // Answers keep raw lines, blanks included, so paragraphs and indentation inside them
            // survive.
            pending.push_back(raw);
        }
    }
    if (question) close();
    return out;
}

Footer parse_footer(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Footer out;
    out.span = span;
    out.brand = attr_string(attrs, "brand");
    out.logo = attr_string(attrs, "logo");
    out.tagline = attr_string(attrs, "tagline");
    out.reg = attr_is_true(attrs, "reg");
    std::optional<std::string> heading;
    std::vector<NavItem> pending;
    auto close = [&] {
        out.sections.push_back({std::move(*heading), std::move(pending)});
        // Clearing after the move puts the vector back into a known empty state, as a moved-from
        // vector promises no particular contents.
        pending.clear();
    };
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (starts_with(line, "(c)") || starts_with(line, "©") ||
            starts_with(text::ascii_lower(line.substr(0, 9)), "copyright")) {
            out.copyright = std::string(line);
        } else if (starts_with(line, "@") && line.size() >= 2) {
            const std::string_view rest = line.substr(1);
            // Finds the first white space by decoding whole characters, because a Unicode space
            // can take several bytes. "@github /team" gives the name "github" and the address
            // "/team". Without white space the loop runs out and no entry is added.
            for (std::size_t pos = 0; pos < rest.size();) {
                const auto c = text::decode_at(rest, pos);
                if (text::is_white_space(c.code)) {
                    out.social.push_back({std::string(text::trim(rest.substr(0, pos))),
                                          policy_link(text::trim(rest.substr(pos + c.length)))});
                    break;
                }
                pos += c.length;
            }
        } else if (is_heading(line)) {
            if (heading) close();
            heading = heading_text(line);
        } else if (starts_with(line, "- [")) {
            // Drops "- [" so the label starts at 0. For "- [Docs](/docs)" the rest is
            // "Docs](/docs)" with mid at 4 and end at 11, which leaves 5 characters of address.
            const std::string_view rest = line.substr(3);
            const std::size_t mid = rest.find("](");
            // An unfinished link is dropped here; it does not fall through to the plain item
            // branch below.
            if (mid == std::string_view::npos) continue;
            const std::size_t end = rest.find(')', mid + 2);
            if (end == std::string_view::npos) continue;
            pending.push_back({std::string(rest.substr(0, mid)), policy_link(rest.substr(mid + 2, end - mid - 2)), {}, {}, false});
        } else if (starts_with(line, "- ")) {
            // A plain item becomes an entry with an empty address.
            pending.push_back({std::string(text::trim(line.substr(2))), "", {}, {}, false});
        }
    }
    if (heading) close();
    return out;
}

BeforeAfter parse_before_after(const AttrMap& attrs, std::string_view body, const Span& span)
{
    BeforeAfter out;
    out.span = span;
    out.transition = attr_string(attrs, "transition");
    // Starts on the "before" side, so items that precede either marker count as before items. The
    // markers may alternate, and items are appended to whichever side is current.
    bool after = false;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        const std::string lower = text::ascii_lower(line);
        if (lower == "## before" || lower == "### before") {
            after = false;
        } else if (lower == "## after" || lower == "### after") {
            // A line consisting of dashes alone is a divider and is skipped by the test that
            // follows.
            after = true;
        } else if (line.find_first_not_of('-') != std::string_view::npos) {
            (after ? out.after_items : out.before_items).push_back(before_after_item(line));
        }
    }
    return out;
}

Comparison parse_comparison(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Comparison out;
    out.span = span;
    out.highlight = attr_string(attrs, "highlight");
    bool first = true;
    for (std::string_view raw : text::body_lines(body)) {
        auto cells = comparison_row(text::trim(raw));
        if (!cells) continue;
        // The first line accepted as a row supplies the headers, whether or not a separator row
        // follows. comparison_row has already filtered out separators, so they never reach the
        // rows. Row lengths are not compared with the header.
        if (first)
            out.headers = std::move(*cells);
        else
            out.rows.push_back(std::move(*cells));
        first = false;
    }
    return out;
}

// Turns the lines of one slide into title, image and body. Both carousel forms end here: the
// directive form passes image and alt from attributes, the heading form passes neither and leaves
// them to be found in the lines.
CarouselSlide carousel_slide(std::optional<std::string> image, std::optional<std::string> alt,
                             const std::vector<std::string_view>& lines)
{
    CarouselSlide slide;
    slide.image = std::move(image);
    slide.alt = std::move(alt);
    std::vector<std::string_view> kept;
    auto all_blank = [&] {
        for (std::string_view k : kept)
            if (!text::is_blank(k)) return false;
        return true;
    };
    for (std::string_view raw : lines) {
        const std::string_view t = text::trim(raw);
        // A heading is the title only while nothing but blank lines has been kept. An image line
        // taken out earlier is not kept, so an image may come before the title; a heading after
        // text stays in the body.
        if (!slide.title && is_heading(t) && all_blank()) {
            slide.title = heading_text(t);
            kept.clear();
            continue;
        }
        // Looks for an image in the lines only while none is set, so an attribute wins over the
        // text and a second image stays in the body.
        if (!slide.image && starts_with(t, "![") && t.ends_with(")")) {
            const std::size_t mid = t.find("](", 2);
            if (mid != std::string_view::npos && mid + 2 <= t.size() - 1) {
                // The address runs to the final ")" of the line, so it may contain parentheses
                // itself. For "![Alt](a.png)" mid is 5 and the length 13, giving the 5 characters
                // from 7, "a.png".
                const std::string_view address = t.substr(mid + 2, t.size() - 1 - (mid + 2));
                // An address that is empty or has white space in it is not taken; the line then
                // falls through and is kept as body text.
                if (!address.empty() && !body_text::contains_white(address)) {
                    slide.image = sanitize_href(address);
                    const std::string_view label = t.substr(2, mid - 2);
                    if (!slide.alt && !label.empty()) slide.alt = std::string(label);
                    continue;
                }
            }
        }
        kept.push_back(raw);
    }
    slide.body = joined_trimmed(kept);
    // Runs after the loop on purpose: an alt given as empty text first blocks the image label from
    // replacing it, and only then becomes absent.
    if (slide.alt && slide.alt->empty()) slide.alt.reset();
    return slide;
}

// Reads two notations. If a "slide" directive occurs in the body, slides are the stretches those
// directives open; otherwise headings divide the body. The whole body is scanned first because one
// directive anywhere decides the mode for all lines.
Carousel parse_carousel(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Carousel out;
    out.span = span;
    out.id = non_blank(attrs, "id");
    out.aspect = non_blank(attrs, "aspect");
    const std::vector<std::string_view> lines = text::body_lines(body);
    bool directive_mode = false;
    for (std::string_view raw : lines) {
        const auto nested = nested_directive(text::trim(raw));
        if (nested && nested->first == "slide") directive_mode = true;
    }
    if (directive_mode) {
        struct Open {
            std::optional<std::string> image, alt;
            std::vector<std::string_view> lines;
        };
        std::optional<Open> open;
        // Does nothing when no slide is open, so it can be called at a new slide, at a closer and
        // at the end without a check.
        auto finish = [&] {
            if (open) out.slides.push_back(carousel_slide(std::move(open->image), std::move(open->alt), open->lines));
            open.reset();
        };
        for (std::string_view raw : lines) {
            const std::string_view t = text::trim(raw);
            const auto nested = nested_directive(t);
            if (nested && nested->first == "slide") {
                // A new slide directive closes the one before it, so the closing colons between
                // slides may be left out.
                finish();
                const AttrMap a = attrs_or_empty(nested->second);
                Open next;
                auto image = attr_string(a, "image");
                // "src" is consulted only when "image" is absent; an "image" that is present but
                // blank does not fall back to it.
                if (!image) image = attr_string(a, "src");
                if (image && !text::is_blank(*image)) next.image = sanitize_href(*image);
                next.alt = attr_string(a, "alt");
                open = std::move(next);
            } else if (is_closer(t)) {
                finish();
            } else if (open) {
                // Lines outside an open slide are dropped in this mode.
                open->lines.push_back(raw);
            }
        }
        finish();
        return out;
    }
    std::vector<std::string_view> collected;
    auto has_text = [&] {
        for (std::string_view c : collected)
            if (!text::is_blank(c)) return true;
        return false;
    };
    for (std::string_view raw : lines) {
        // A heading starts a new slide only if text has been collected, so blank lines before the
        // first heading make no empty slide. For "# A", "x", "# B" the second heading closes a
        // slide with title "A" and body "x".
        if (is_heading(text::trim(raw)) && has_text()) {
            out.slides.push_back(carousel_slide({}, {}, collected));
            collected.clear();
        }
        collected.push_back(raw);
    }
    // Keeps the last slide, but not a remainder of blank lines; an empty body thus gives no
    // slides.
    if (has_text()) out.slides.push_back(carousel_slide({}, {}, collected));
    return out;
}

Embed parse_embed(const AttrMap& attrs, const Span& span)
{
    Embed out;
    out.span = span;
    // The stored address is the policy's result, and the type derived below is judged on that
    // result, not on the raw attribute.
    if (auto src = attr_string(attrs, "src")) out.src = policy_media(*src).value_or("");
    out.title = attr_string(attrs, "title");
    out.width = attr_string(attrs, "width");
    out.height = attr_string(attrs, "height");
    // A word is matched exactly, case included, and its position in the table is the enum value.
    // An unknown word sets nothing, so the address decides as if no type had been given.
    if (auto type = attr_string(attrs, "type"))
        for (std::size_t i = 0; i < kEmbedWords.size(); ++i)
            if (*type == kEmbedWords[i]) out.embed_type = static_cast<EmbedType>(i);
    if (!out.embed_type) out.embed_type = derived_embed_type(out.src);
    return out;
}

Video parse_video(const AttrMap& attrs, const Span& span)
{
    Video out;
    out.span = span;
    if (auto src = attr_string(attrs, "src")) out.src = policy_media(text::trim(*src)).value_or("");
    if (auto poster = non_blank(attrs, "poster")) out.poster = policy_media(*poster);
    // These three flags collapse "not given" into false, while controls below stays optional so
    // that absent and false remain distinct.
    out.autoplay = attr_flag(attrs, "autoplay").value_or(false);
    out.loops = attr_flag(attrs, "loop").value_or(false);
    out.muted = attr_flag(attrs, "muted").value_or(false);
    out.controls = attr_flag(attrs, "controls");
    out.labels->caption = attr_string(attrs, "caption");
    out.labels->alt = attr_string(attrs, "alt");
    out.labels->width = attr_string(attrs, "width");
    out.labels->aspect = attr_string(attrs, "aspect");
    return out;
}

std::span<const GrammarBinding> marketing_grammars()
{
    // Static storage lets the returned span stay valid after the call. The lambdas capture nothing
    // and bring parsers with different parameters to one signature; kinds without a body leave
    // that parameter unnamed.
    static const GrammarBinding bindings[] = {
        {BlockKind::banner, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_banner(attrs, body, span);
         }},
        {BlockKind::before_after, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_before_after(attrs, body, span);
         }},
        {BlockKind::carousel, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_carousel(attrs, body, span);
         }},
        {BlockKind::comparison, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_comparison(attrs, body, span);
         }},
        {BlockKind::cta, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_cta(attrs, span);
         }},
        {BlockKind::embed, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_embed(attrs, span);
         }},
        {BlockKind::faq, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_faq(body, span);
         }},
        {BlockKind::features, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_features(attrs, body, span);
         }},
        {BlockKind::footer, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_footer(attrs, body, span);
         }},
        {BlockKind::hero, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_hero(attrs, body, span);
         }},
        {BlockKind::hero_image, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_hero_image(attrs, span);
         }},
        {BlockKind::video, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_video(attrs, span);
         }},
    };
    return bindings;
}

}  // namespace blocks
}  // namespace vorn_parse
