/*
 * Reduces text to its directive lines, each kept with the fence parity in force there, and asks a
 * ColonMatcher which closer belongs to an opener. An index built from a line table can join body
 * text, while one built from a whole body keeps byte offsets instead. During a parse, a
 * thread-local scope lends one index of the full source to the BodyClosers created under it, which
 * translate between source and body positions. A body that does not match the source at its base
 * gets an index of its own on the first lookup.
 */
#include "vorn-parse/src/blocks/containers/CloserIndex.h"

#include <algorithm>

#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {

namespace {

// Notes line `i` (trimmed: `t`) when it is an opener or a closer; a fence flips the parity.
bool note_line(std::vector<DirectiveLine>& out, std::uint8_t& parity, std::size_t i, std::string_view t)
{
    if (is_fence(t)) {
        parity ^= 1;
        return false;
    }
    // Closers are tested first, so a line that passes both tests is recorded as a closer.
    if (const std::size_t len = closer_length(t)) {
        out.push_back(DirectiveLine::closer_line(i, len, parity));
        return true;
    }
    if (const std::size_t colons = opener_colon_count(t)) {
        out.push_back(DirectiveLine::opener_line(i, colons, t[colons] == ' ' || t[colons] == '\t', parity));
        return true;
    }
    return false;
}

std::vector<DirectiveLine> directive_lines(const std::vector<std::string_view>& lines)
{
    std::vector<DirectiveLine> out;
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) note_line(out, parity, i, text::trim(lines[i]));
    return out;
}

}  // namespace

CloserIndex::CloserIndex(std::vector<DirectiveLine> directives, std::vector<std::size_t> starts,
                         const std::vector<std::string_view>* lines)
    : lines_(lines), starts_(std::move(starts)), matcher_(std::move(directives), true)
{
}

// Keeps a pointer to the caller's table, which must outlive any call to close. No offsets are
// stored, so closer_line_start must not be used on this index.
CloserIndex::CloserIndex(const std::vector<std::string_view>& lines) : CloserIndex(directive_lines(lines), {}, &lines) {}

CloserIndex::CloserIndex(std::string_view body) : CloserIndex([&] {
    std::pair<std::vector<DirectiveLine>, std::vector<std::size_t>> found;
    std::uint8_t parity = 0;
    for (text::BodyLineCursor line(body); !line.done(); line.next()) {
        // Only a line that starts with ':' (after blanks) or '`'/'~' can be a directive or a fence.
        const std::string_view t = directive_trim(line.line());
        if (t.empty() || (t[0] != ':' && t[0] != '`' && t[0] != '~')) continue;
        if (note_line(found.first, parity, line.index(), t)) found.second.push_back(line.start());
    }
    return found;
}())
{
}

CloserIndex::CloserIndex(std::pair<std::vector<DirectiveLine>, std::vector<std::size_t>> found)
    : CloserIndex(std::move(found.first), std::move(found.second), nullptr)
{
}

std::size_t CloserIndex::closer_event(std::size_t opener, std::size_t colons)
{
    const std::size_t e = matcher_.event_at(opener);
    // A line that is no directive, or an opener with another colon count, gets the same npos as an
    // opener without a closer.
    if (e == ColonMatcher::npos || matcher_.events()[e].opener() != colons) return ColonMatcher::npos;
    return matcher_.closer_of(e);
}

std::optional<std::size_t> CloserIndex::closer_line(std::size_t opener, std::size_t colons)
{
    const std::size_t closer = closer_event(opener, colons);
    if (closer == ColonMatcher::npos) return std::nullopt;
    return matcher_.events()[closer].line();
}

std::optional<std::pair<std::size_t, std::size_t>> CloserIndex::closer_line_start(std::size_t opener, std::size_t colons)
{
    const std::size_t closer = closer_event(opener, colons);
    if (closer == ColonMatcher::npos) return std::nullopt;
    return std::make_pair(matcher_.events()[closer].line(), starts_[closer]);
}

std::optional<std::pair<std::string, std::size_t>> CloserIndex::close(std::size_t opener, std::size_t colons)
{
    const auto closer = closer_line(opener, colons);
    if (!closer) return std::nullopt;
    std::string body;
    for (std::size_t k = opener + 1; k < *closer; ++k) {
        if (k > opener + 1) body.push_back('\n');
        body.append((*lines_)[k]);
    }
    return std::make_pair(std::move(body), *closer);
}

namespace {

SourceClosersScope*& current_scope()
{
    // One pointer per thread, so parses on different threads do not see each other's source.
    thread_local SourceClosersScope* scope = nullptr;
    return scope;
}

}  // namespace

SourceClosersScope::SourceClosersScope(std::string_view source) : source_(source), outer_(current_scope())
{
    current_scope() = this;
}

// Scopes nest like a stack and must end in reverse order of creation, or a stale pointer would
// become current.
SourceClosersScope::~SourceClosersScope() { current_scope() = outer_; }

BodyClosers::BodyClosers(std::string_view body, std::optional<std::size_t> base) : body_(body)
{
    SourceClosersScope* scope = current_scope();
    if (!scope || !base) return;
    const std::string_view source = scope->source_;
    const std::size_t at = *base;
    // Subtracting avoids overflow in at + body.size(). With a source of 100 bytes and base 90, a
    // body of 15 is refused because only 10 bytes remain.
    if (at > source.size() || source.size() - at < body.size() || (at > 0 && source[at - 1] != '\n')) return;
    // A body that is a view of the source at `base` holds its bytes already; a copy is compared.
    if (body.data() != source.data() + at && source.compare(at, body.size(), body) != 0) return;
    // The index lives in the scope and is reused by later bodies, so a BodyClosers must not
    // outlive the scope.
    if (!scope->index_) scope->index_.emplace(source);
    whole_ = &*scope->index_;
    base_ = at;
}

std::optional<std::pair<std::size_t, std::size_t>> BodyClosers::closer_line_start(std::size_t opener, std::size_t opener_start,
                                                                                  std::size_t colons)
{
    if (whole_) {
        const std::size_t global_start = base_ + opener_start;
        const auto at = std::lower_bound(whole_->starts_.begin(), whole_->starts_.end(), global_start);
        if (at != whole_->starts_.end() && *at == global_start) {
            const auto e = static_cast<std::size_t>(at - whole_->starts_.begin());
            const DirectiveLine& d = whole_->matcher_.events()[e];
            if (d.opener() != colons) return std::nullopt;
            const std::size_t closer = whole_->matcher_.closer_of(e);
            // A closer past the body's end is one the body's own walk never reaches.
            if (closer == ColonMatcher::npos || whole_->starts_[closer] >= base_ + body_.size()) return std::nullopt;
            const DirectiveLine& c = whole_->matcher_.events()[closer];
            return std::make_pair(opener + (c.line() - d.line()), whole_->starts_[closer] - base_);
        }
        // The switch is permanent: later lookups on this object use the body's own index too.
        whole_ = nullptr; // not the line the source has there: read the body itself
    }
    if (!own_) own_.emplace(body_);
    return own_->closer_line_start(opener, colons);
}

}  // namespace vorn_parse::blocks
