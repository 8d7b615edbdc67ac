#pragma once
// The citation state of one document and the thread's active slot for it. A conversion builds
// the context, installs it for its own duration and empties the slot when it ends, also when it
// unwinds; documents converted on other threads never see it.
#include "vorn-parse/src/citation/CiteStyles.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::citation {

struct CiteContext {
    std::vector<Reference> refs; // document order, duplicates kept
    CiteNumbers numbers;
    Format style = Format::apa;
};

// Puts the context into the thread's slot, dropping any context already there.
void install_context(CiteContext context);
// The thread's active context, or null.
const CiteContext* active_context();

// Empties the thread's slot when it ends; it does not restore an earlier context.
class CiteScope {
public:
    CiteScope() = default;
    explicit CiteScope(CiteContext context) { install_context(std::move(context)); }
    ~CiteScope();
    CiteScope(const CiteScope&) = delete;
    CiteScope& operator=(const CiteScope&) = delete;
};

// Runs `f` with the active context (null when none); the context is only read.
template <typename F>
decltype(auto) with_active(F&& f)
{
    return std::forward<F>(f)(active_context());
}

// Numeric styles: sorted stably by number, unnumbered last; other styles: document order.
std::vector<Reference> ordered_references(const CiteContext& context);

// The text with every inline cite replaced by its in-text form in the active context; unchanged
// without a context or without references.
std::string substitute_text_cites(std::string_view text);

// What a bibliography block shows: the heading, the style it was written in and the entries with
// their keys. Empty heading and no entries without a context or without references.
struct ReferenceList {
    std::string heading;
    Format style = Format::apa;
    std::vector<std::pair<std::string, std::string>> entries; // key, formatted entry
};
ReferenceList reference_list_for(const CiteContext* context, std::optional<Format> own_style);

} // namespace vorn_parse::citation
