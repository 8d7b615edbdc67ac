/*
 * Keeps one citation context per thread and uses it to rewrite inline cites in text. The
 * bibliography list is built from a context handed in by the caller, which may be null. A context
 * has to be installed before text is substituted, and the end of a CiteScope empties the slot.
 */
#include "vorn-parse/src/citation/CiteContext.h"

#include "vorn-parse/src/inline/InlineCites.h"

#include <algorithm>
#include <limits>

namespace vorn_parse::citation {
namespace {

thread_local std::optional<CiteContext> ACTIVE;

} // namespace

void install_context(CiteContext context) { ACTIVE = std::move(context); }

// The pointer leads into the slot, so it must not be kept past the end of a CiteScope on this
// thread.
const CiteContext* active_context() { return ACTIVE ? &*ACTIVE : nullptr; }

CiteScope::~CiteScope() { ACTIVE.reset(); }

std::vector<Reference> ordered_references(const CiteContext& context)
{
    std::vector<Reference> refs = context.refs;
    if (!is_numeric_style(context.style)) return refs;
    const auto number_of = [&](const Reference& r) {
        const auto it = context.numbers.find(r.key);
        // The 64-bit maximum lies above every 32-bit number, which puts unnumbered references
        // last.
        return it == context.numbers.end() ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{it->second};
    };
    std::stable_sort(refs.begin(), refs.end(),
                     [&](const Reference& a, const Reference& b) { return number_of(a) < number_of(b); });
    return refs;
}

std::string substitute_text_cites(std::string_view text)
{
    return with_active([&](const CiteContext* context) {
        if (!context || context->refs.empty()) return std::string(text);
        const auto cites = inline_text::find_inline_cites(text);
        if (cites.empty()) return std::string(text);
        std::string out;
        out.reserve(text.size());
        // End of the source text already written out; each round copies the gap before a cite,
        // then its replacement, and the tail follows the loop.
        std::size_t copied = 0;
        for (const auto& found : cites) {
            out.append(text.substr(copied, found.start - copied));
            out += format_in_text(context->refs, found.cite, context->style, context->numbers);
            copied = found.end;
        }
        out.append(text.substr(copied));
        return out;
    });
}

ReferenceList reference_list_for(const CiteContext* context, std::optional<Format> own_style)
{
    ReferenceList list;
    if (!context || context->refs.empty()) return list;
    list.style = own_style.value_or(context->style);
    list.heading = std::string(bibliography_heading(list.style));
    list.entries = reference_list_keyed(own_style ? context->refs : ordered_references(*context), list.style);
    return list;
}

} // namespace vorn_parse::citation
