/*
 * Walks a block tree twice, once to copy out the references it defines and once to gather the keys
 * its prose cites, then gives each defined key a number. Both walks go depth first and descend
 * through children_of, so a container kind missing there hides its references and its cites alike.
 * References must be gathered before numbering, since a cited key gets a number only if a
 * reference defines it.
 */
#include "vorn-parse/src/citation/BuildContext.h"

#include "vorn-parse/src/inline/InlineCites.h"
#include "vorn-parse/src/types/Block.h"

#include <set>

namespace vorn_parse::citation {
namespace {

// A block is handled before its children, which gives document order. Repeated keys are kept here;
// build_context gives them one shared number.
void collect_refs_rec(const std::vector<Block>& blocks, std::vector<Reference>& refs)
{
    for (const Block& b : blocks) {
        if (const auto* cite = b.get_if<Cite>()) refs.push_back(*cite->reference);
        if (const auto* children = children_of(b)) collect_refs_rec(*children, refs);
    }
}

// The prose of the kinds whose body may cite inline.
const std::string* citing_text(const Block& b)
{
    if (const auto* x = b.get_if<Markdown>()) return &x->content;
    if (const auto* x = b.get_if<Callout>()) return &x->content;
    if (const auto* x = b.get_if<Summary>()) return &x->content;
    if (const auto* x = b.get_if<Quote>()) return &x->content;
    if (const auto* x = b.get_if<Details>()) return &x->content;
    if (const auto* x = b.get_if<Section>()) return &x->content;
    return nullptr;
}

// The same set is passed down the whole recursion, so a key is recorded once, at its first cite,
// whichever container holds the later ones.
void collect_keys_rec(const std::vector<Block>& blocks, std::vector<std::string>& keys, std::set<std::string>& seen)
{
    for (const Block& b : blocks) {
        // A section has both prose and children; its own prose is read first.
        if (const auto* prose = citing_text(b))
            for (const auto& found : inline_text::find_inline_cites(*prose))
                for (const auto& item : found.cite.items)
                    if (seen.insert(item.key).second) keys.push_back(item.key);
        if (const auto* children = children_of(b)) collect_keys_rec(*children, keys, seen);
    }
}

} // namespace

// The pointer leads into the block itself and lasts no longer than the block's child list.
const std::vector<Block>* children_of(const Block& b)
{
    if (const auto* x = b.get_if<Page>()) return &x->children;
    if (const auto* x = b.get_if<App>()) return &x->children;
    if (const auto* x = b.get_if<Drawer>()) return &x->children;
    if (const auto* x = b.get_if<Modal>()) return &x->children;
    if (const auto* x = b.get_if<Slide>()) return &x->children;
    if (const auto* x = b.get_if<Section>()) return &x->children;
    if (const auto* x = b.get_if<PanelSlot>()) return &x->children;
    if (const auto* x = b.get_if<Sidebar>()) return &x->children;
    if (const auto* x = b.get_if<Panel>()) return &x->children;
    if (const auto* x = b.get_if<TabContent>()) return &x->children;
    if (const auto* x = b.get_if<When>()) return &x->children;
    if (const auto* x = b.get_if<AppShell>()) return &x->children;
    return nullptr;
}

CiteContext build_context(const std::vector<Block>& blocks, std::optional<Format> style)
{
    CiteContext context;
    context.style = style.value_or(Format::apa);
    collect_refs_rec(blocks, context.refs);

    std::vector<std::string> cited;
    std::set<std::string> seen;
    collect_keys_rec(blocks, cited, seen);

    std::uint32_t counter = 1;
    // These views point into the keys of context.refs, so that vector must stay unchanged while
    // the set is in use.
    std::set<std::string_view> defined;
    for (const Reference& r : context.refs) defined.insert(r.key);
    // The counter moves only when a key is new, so numbers have no gaps. With references a, b, c
    // and prose citing c, x, a, this loop gives c 1 and a 2, skips the undefined x, and the next
    // loop gives b 3.
    for (const std::string& key : cited)
        if (defined.contains(key) && context.numbers.emplace(key, counter).second) ++counter;
    for (const Reference& r : context.refs)
        if (context.numbers.emplace(r.key, counter).second) ++counter;
    return context;
}

} // namespace vorn_parse::citation
