// Finds the closers of the nested blocks of a body: the same answers as scan_container_close, for
// every opener of every colon count, without a scan to the end of the body per opener or per
// count (ColonMatcher), so a container holding thousands of openers stays O(n log n).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn-parse/src/parse/ColonMatcher.h"

namespace vorn_parse::blocks {

class CloserIndex {
public:
    explicit CloserIndex(const std::vector<std::string_view>& lines);
    // Over a whole body, walked line by line (text::body_lines' lines): only the directive lines
    // are kept, each with where it starts, and `close` is not available.
    explicit CloserIndex(std::string_view body);

    // The index of the closer line of the opener at line `opener` with `colons` colons (its own
    // count), exactly as scan_container_close(lines, opener + 1, colons) finds it, or nothing.
    std::optional<std::size_t> closer_line(std::size_t opener, std::size_t colons);
    // The same closer as (line index, byte offset of its start in the body); needs the body.
    std::optional<std::pair<std::size_t, std::size_t>> closer_line_start(std::size_t opener, std::size_t colons);

    // The body lines between the opener and its closer joined with line feeds, and the closer's
    // index: scan_container_close's answer.
    std::optional<std::pair<std::string, std::size_t>> close(std::size_t opener, std::size_t colons);

private:
    friend class BodyClosers;
    CloserIndex(std::vector<DirectiveLine> directives, std::vector<std::size_t> starts,
                const std::vector<std::string_view>* lines);
    explicit CloserIndex(std::pair<std::vector<DirectiveLine>, std::vector<std::size_t>> found);
    std::size_t closer_event(std::size_t opener, std::size_t colons);

    const std::vector<std::string_view>* lines_ = nullptr;
    std::vector<std::size_t> starts_; // per directive line, with the body
    ColonMatcher matcher_;
};

// While a parse resolves its blocks, the closers of every nested block are answered from one index
// of the whole source, built when the first container asks: a block nested d levels deep would
// otherwise have its lines read for closers d times, once per enclosing body.
class SourceClosersScope {
public:
    // `source`: the parse's normalised text; it must outlive the scope.
    explicit SourceClosersScope(std::string_view source);
    ~SourceClosersScope();
    SourceClosersScope(const SourceClosersScope&) = delete;
    SourceClosersScope& operator=(const SourceClosersScope&) = delete;

private:
    friend class BodyClosers;
    std::string_view source_;
    std::optional<CloserIndex> index_;
    SourceClosersScope* outer_;
};

// The closers of the nested blocks of one body. When the body is a stretch of the source of the
// parse under way, starting at a line start at byte `base`, they come from that source's index,
// which gives the same answers: the walk from an opener sees the same lines up to the body's end,
// and fences count relative to the opener. Otherwise the body gets its own CloserIndex.
class BodyClosers {
public:
    BodyClosers(std::string_view body, std::optional<std::size_t> base);
    // The closer of the opener on body line `opener`, starting at byte `opener_start` of the body:
    // (its line index, the byte offset of its start), both in the body.
    std::optional<std::pair<std::size_t, std::size_t>> closer_line_start(std::size_t opener, std::size_t opener_start,
                                                                         std::size_t colons);

private:
    std::string_view body_;
    CloserIndex* whole_ = nullptr;
    std::size_t base_ = 0;
    std::optional<CloserIndex> own_;
};

}  // namespace vorn_parse::blocks
