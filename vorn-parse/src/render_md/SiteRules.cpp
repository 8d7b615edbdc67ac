// Markdown rules of the site, marketing, brand, commerce and site-widget kinds.
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_md/MdText.h"

#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/widgets/WidgetBlocks.h"
#include "vorn-parse/src/render_html/SiteText.h"

namespace vorn_parse::render_md {
namespace {

std::string link(std::string_view label, std::string_view href)
{
    std::string out = "[";
    out += label;
    out += "](";
    out += href;
    out += ")";
    return out;
}

// A Markdown image is a link with "!" in front, so both share one writer.
std::string image(std::string_view alt, std::string_view src) { return std::string("!").append(link(alt, src)); }

// Headline and subtitle each followed by a blank line, then one link per button.
Lines hero_lines(const std::optional<std::string>& headline, const std::optional<std::string>& subtitle,
                 const std::vector<HeroButton>& buttons)
{
    // Without buttons the list ends in a blank element. A lone headline "Hi" gives {"# Hi", ""},
    // which joins to "# Hi" plus a line feed.
    Lines lines;
    if (headline) {
        lines.push_back("# " + *headline);
        lines.emplace_back();
    }
    if (subtitle) {
        lines.push_back(*subtitle);
        lines.emplace_back();
    }
    for (const HeroButton& button : buttons) lines.push_back(link(button.label, button.href));
    return lines;
}

void push_links(Lines& lines, const std::vector<NavItem>& items)
{
    for (const NavItem& item : items) lines.push_back("- " + link(item.label, item.href));
}

} // namespace

std::string md_rule(const Hero& b) { return join_lines(hero_lines(b.headline, b.subtitle, b.buttons)); }
// Unlike the Hero rule, this one trims, so the line feed left by a banner without buttons is
// dropped.
std::string md_rule(const Banner& b) { return trimmed(join_lines(hero_lines(b.headline, b.subtitle, b.buttons))); }
std::string md_rule(const HeroImage& b) { return image(b.alt ? *b.alt : "Hero image", b.src); }
std::string md_rule(const Cta& b) { return link(b.label, b.href); }
std::string md_rule(const Embed& b) { return link(b.title ? *b.title : "Embedded content", b.src); }

std::string md_rule(const Subscribe& b)
{
    // The label is tested after trimming, so content of white space alone also becomes
    // "Subscribe". Without an action there is no target, and the label is written as plain text.
    std::string label = trimmed(b.content);
    if (label.empty()) label = "Subscribe";
    return b.action ? link(label, *b.action) : label;
}

std::string md_rule(const Logo& b) { return image(b.alt ? *b.alt : "Logo", b.src); }

std::string md_rule(const LogoCloud& b)
{
    Lines lines;
    if (b.title) {
        lines.push_back("**" + *b.title + "**");
        lines.emplace_back();
    }
    // Logos are listed as text, not as images; the wording comes from the helper of the HTML side,
    // given both source and name.
    for (const LogoItem& item : b.items) lines.push_back("- " + render_html::logo_alt(item.src, item.name));
    return join_lines(lines);
}

std::string md_rule(const Marquee& b) { return join(b.items, ", "); }

std::string md_rule(const Features& b)
{
    Lines lines;
    // Each part of a card is followed by a blank element, so parts and cards are separate
    // paragraphs whichever of them are missing. The last blank one goes in the final trim.
    for (const FeatureCard& card : b.cards) {
        lines.push_back("### " + card.title);
        lines.emplace_back();
        if (!card.body.empty()) {
            lines.push_back(card.body);
            lines.emplace_back();
        }
        // Both halves are needed: a label without a target, or a target without a label, writes
        // nothing.
        if (card.link_label && card.link_href) {
            lines.push_back(link(*card.link_label, *card.link_href));
            lines.emplace_back();
        }
    }
    return trimmed(join_lines(lines));
}

std::string md_rule(const Faq& b)
{
    std::vector<std::string> parts;
    // Each element holds a whole question with its answer, so the blank line between them is
    // written here and the one between items comes from the join.
    for (const auto& [question, answer] : b.items) parts.push_back("### " + question + "\n\n" + answer);
    return join(parts, "\n\n");
}

std::string md_rule(const Carousel& b)
{
    Lines lines;
    // All three parts of a slide are optional; a slide with none of them leaves no trace in the
    // output.
    for (const CarouselSlide& slide : b.slides) {
        if (slide.title) {
            lines.push_back("### " + *slide.title);
            lines.emplace_back();
        }
        if (slide.image) {
            lines.push_back(image(opt(slide.alt), *slide.image));
            lines.emplace_back();
        }
        if (!slide.body.empty()) {
            lines.push_back(slide.body);
            lines.emplace_back();
        }
    }
    return trimmed(join_lines(lines));
}

std::string md_rule(const Gallery& b)
{
    Lines lines;
    // An item takes one line, with the caption behind the image on that same line.
    for (const GalleryItem& item : b.items)
        lines.push_back(image(opt(item.alt), item.src) + (item.caption ? " — " + *item.caption : std::string()));
    return join_lines(lines);
}

std::string md_rule(const Testimonial& b)
{
    Lines lines;
    push_prefixed(lines, "> ", b.content);
    std::vector<std::string> who;
    // The loop runs over pointers to the three optionals, so `*part` tests for presence and
    // `**part` is the string. Absent parts leave no stray comma: author and company alone give ">
    // — Author, Company".
    for (const auto* part : {&b.author, &b.role, &b.company})
        if (*part) who.push_back(**part);
    // This one element holds two lines. The bare ">" is a blank line inside the quote, which parts
    // the signature from the text without ending the quote.
    if (!who.empty()) lines.push_back(">\n> — " + join(who, ", "));
    return join_lines(lines);
}

std::string md_rule(const BeforeAfter& b)
{
    Lines lines{"**Before**"};
    for (const auto& [label, detail] : b.before_items) lines.push_back("- " + label + " — " + detail);
    // The blank line ends the list; without it the next line would be read as more text of the
    // last item.
    lines.emplace_back();
    if (b.transition) {
        lines.push_back("↓ *" + *b.transition + "* ↓");
        lines.emplace_back();
    }
    lines.push_back("**After**");
    for (const auto& [label, detail] : b.after_items) lines.push_back("- " + label + " — " + detail);
    return join_lines(lines);
}

std::string md_rule(const Stats& b)
{
    Lines lines;
    for (const StatItem& item : b.items) lines.push_back("- **" + item.value + "** " + item.label);
    return join_lines(lines);
}

std::string md_rule(const Steps& b)
{
    Lines lines;
    for (std::size_t i = 0; i < b.steps.size(); ++i) {
        // Numbers start at 1 while the index starts at 0.
        lines.push_back(std::to_string(i + 1) + ". **" + b.steps[i].title + "**");
        // The indent is as wide as "1. ", which keeps the body inside its list item.
        if (!b.steps[i].body.empty()) lines.push_back("   " + b.steps[i].body);
    }
    return join_lines(lines);
}

std::string md_rule(const Pipeline& b)
{
    std::vector<std::string> steps;
    // The steps become one line, for instance "Build (compile) → Test" when only the first has a
    // description.
    for (const PipelineStep& step : b.steps)
        steps.push_back(step.description ? step.label + " (" + *step.description + ")" : step.label);
    return join(steps, " → ");
}

std::string md_rule(const Comparison& b)
{
    Lines lines;
    push_pipe_table(lines, b.headers, b.rows);
    return join_lines(lines);
}

std::string md_rule(const PricingTable& b)
{
    // Without headers there is no table to draw, so the rows are left out too. The Comparison rule
    // above has no such test and writes its header and rule lines in any case.
    if (b.headers.empty()) return {};
    Lines lines;
    push_pipe_table(lines, b.headers, b.rows);
    return join_lines(lines);
}

std::string md_rule(const PostGrid& b)
{
    Lines lines;
    // Title and subtitle each bring their own blank line, so the list starts cleanly with both,
    // one or neither; the final trim covers a grid without posts.
    if (b.title) {
        lines.push_back("### " + *b.title);
        lines.emplace_back();
    }
    if (b.subtitle) {
        lines.push_back(*b.subtitle);
        lines.emplace_back();
    }
    for (const PostItem& post : b.items)
        lines.push_back("- " + link(post.title, post.href) + (post.excerpt ? " — " + *post.excerpt : std::string()));
    return trimmed(join_lines(lines));
}

std::string md_rule(const ProductCard& b)
{
    // The labels are read without a test, so every ProductCard must arrive with them set.
    const ProductCardLabels& labels = *b.labels;
    // The badge shares the heading line, as in "### Mug [New]"; the empty second element is the
    // blank line below it.
    Lines lines{"### " + b.title + (labels.badge ? " [" + *labels.badge + "]" : std::string()), ""};
    if (b.subtitle) {
        lines.push_back("*" + *b.subtitle + "*");
        lines.emplace_back();
    }
    if (!b.body.empty()) {
        lines.push_back(b.body);
        lines.emplace_back();
    }
    for (const std::string& feature : b.features) lines.push_back("- " + feature);
    if (b.cta_label && b.cta_href) {
        // This parts the link from the feature list, whose last item would otherwise take it in.
        // With no features a blank line is already there, and two in a row read as one.
        lines.emplace_back();
        lines.push_back(link(*b.cta_label, *b.cta_href));
    }
    return trimmed(join_lines(lines));
}

std::string md_rule(const ProductGrid& b)
{
    Lines lines;
    for (const ProductGroup& group : b.groups) {
        if (group.label) {
            lines.push_back("### " + *group.label);
            lines.emplace_back();
        }
        for (const ProductItem& item : group.items)
            lines.push_back("- " + link(item.name, item.href) + (item.tagline ? " — " + *item.tagline : std::string()));
        // The blank element closes the group's list before the next heading; the one after the
        // last group is trimmed away.
        lines.emplace_back();
    }
    return trimmed(join_lines(lines));
}

std::string md_rule(const Store& b)
{
    // Built as one string in which each line ends with its own line feed, so the result keeps a
    // final one, even for a store without items.
    std::string out = "**" + (b.title ? *b.title : std::string("Store")) + "**\n";
    // The currency is a prefix set once for the whole store: price "12" becomes "$12" by default.
    const std::string currency = b.currency ? *b.currency : std::string("$");
    for (const StoreItem& item : b.items) {
        out += "- " + item.name + " — " + currency + item.price;
        if (item.blurb) out += " (" + *item.blurb + ")";
        out += "\n";
    }
    return out;
}

std::string md_rule(const Booking& b)
{
    std::string out = "**" + (b.title ? *b.title : std::string("Booking")) + "**\n";
    for (const BookingService& service : b.services) {
        // Notes are gathered first so that the parentheses appear only when there is something to
        // put in them: "- Cut (30 min, $20)", "- Cut ($20)" or just "- Cut".
        std::vector<std::string> notes;
        if (service.duration) notes.push_back(*service.duration);
        if (service.price) notes.push_back(*service.price);
        out += notes.empty() ? "- " + service.name + "\n" : "- " + service.name + " (" + join(notes, ", ") + ")\n";
    }
    std::size_t open_days = 0;
    // A day counts only if it has at least one slot, so three listed days of which one has no
    // slots give 2.
    for (const BookingDay& day : b.days) open_days += day.slots.empty() ? 0 : 1;
    // The text so far already ends with a line feed, so this one makes the blank line that ends
    // the list.
    return out + "\n_" + std::to_string(open_days) + " day(s) with availability._";
}

std::string md_rule(const Gate& b)
{
    Lines lines;
    if (b.title) {
        lines.push_back("### " + *b.title);
        lines.emplace_back();
    }
    if (b.subtitle) lines.push_back(*b.subtitle);
    // The trim matters when there is a title but no subtitle, as the title's blank element is then
    // last.
    return trimmed(join_lines(lines));
}

std::string md_rule(const Countdown& b)
{
    // The cases run from most to least complete: label and date, label alone, then the date alone
    // or an empty string when both are absent.
    if (b.label && b.date) return "**" + *b.label + "** — " + *b.date;
    if (b.label) return "**" + *b.label + "**";
    return opt(b.date);
}

std::string md_rule(const Hours& b)
{
    // The two header lines are fixed and appear even without rows. Rows go through table_row, so a
    // bar in a label or in the hours cannot add a third column.
    Lines lines{"**" + (b.title ? *b.title : std::string("Hours")) + "**", "", "| Day | Hours |", "| --- | --- |"};
    for (const HoursRow& row : b.rows) lines.push_back(table_row({row.label, row.text}));
    return join_lines(lines);
}

std::string md_rule(const Site& b)
{
    Lines lines{"**Site Configuration**"};
    // The domain is a field of its own, written ahead of the properties, which keep their given
    // order.
    if (b.domain) lines.push_back("- domain: " + *b.domain);
    for (const StyleProperty& p : b.properties) lines.push_back("- " + p.key + ": " + p.value);
    return join_lines(lines);
}

std::string md_rule(const Nav& b)
{
    // Ungrouped links come first. A group with an empty label gets no heading, so its links run on
    // directly from the list above.
    Lines lines;
    push_links(lines, b.items);
    for (const NavGroup& group : b.groups) {
        if (!group.label.empty()) lines.push_back("## " + group.label);
        push_links(lines, group.items);
    }
    return join_lines(lines);
}

std::string md_rule(const Footer& b)
{
    // The rule has to stay first: directly below a line of text, "---" would turn that text into a
    // heading.
    Lines lines{"---"};
    for (const FooterSection& section : b.sections) {
        lines.push_back("**" + section.heading + "**");
        // An entry without a target is kept as plain text, since a link with empty parentheses
        // would lead nowhere.
        for (const NavItem& item : section.links)
            lines.push_back(item.href.empty() ? "- " + item.label : "- " + link(item.label, item.href));
        lines.emplace_back();
    }
    for (const SocialLink& social : b.social) lines.push_back("@" + social.platform + " " + social.href);
    if (b.copyright) lines.push_back(*b.copyright);
    return join_lines(lines);
}

} // namespace vorn_parse::render_md
