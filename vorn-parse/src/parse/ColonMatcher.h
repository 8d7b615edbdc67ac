#pragma once
// Pairs openers with the closers that end them, for every walk the markup defines over directive
// lines: from an opener of c colons, a later opener of c or more colons goes one level down, a
// closer of exactly c colons met at depth 0 is the match, and any other closer goes one level up
// (never above 0). The scanner's look-ahead and the container body reader both walk this way; the
// body reader also skips openers written with a blank after their colons while a fence is open.
//
// Walking the later lines for every opener costs quadratic time. Here the answers for one colon
// count c come from one pass over only the lines that can matter to it: the openers of c or more
// colons, the closers they claim and the closers of exactly c colons. An opener of o colons takes
// part in at most o passes, so all answers together cost O(n log n) in the directive lines' bytes.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorn_parse {

// One opener or closer line, in 16 bytes: a hostile text can be nothing but such lines.
class DirectiveLine {
public:
    DirectiveLine() = default;
    // `blank`: an opener with a blank between its colons and its name (inside a fence it is text).
    // `parity`: fence lines up to and including this one, modulo 2 (a fence opened before the
    // walk's start does not count for it, so what matters is the parity relative to the start's).
    static DirectiveLine opener_line(std::size_t line, std::size_t colons, bool blank = false, std::uint8_t parity = 0)
    {
        return DirectiveLine(line, colons << kShift | (blank ? kBlank : 0) | (parity & 1u));
    }
    static DirectiveLine closer_line(std::size_t line, std::size_t colons, std::uint8_t parity = 0)
    {
        return DirectiveLine(line, colons << kShift | kCloser | (parity & 1u));
    }

    std::size_t line() const { return line_; }               // 0-based line index
    std::size_t opener() const { return is_closer() ? 0 : bits_ >> kShift; } // colon count of an opener, else 0
    std::size_t closer() const { return is_closer() ? bits_ >> kShift : 0; } // colon count of a closer, else 0
    bool blank_after_colons() const { return (bits_ & kBlank) != 0; }
    std::uint8_t fence_parity() const { return static_cast<std::uint8_t>(bits_ & 1u); }

private:
    // A colon count is below 2^61: a line of more colons would not fit in memory.
    static constexpr unsigned kShift = 3;
    static constexpr std::size_t kCloser = 4, kBlank = 2;
    DirectiveLine(std::size_t line, std::size_t bits) : line_(line), bits_(bits) {}
    bool is_closer() const { return (bits_ & kCloser) != 0; }

    std::size_t line_ = 0;
    std::size_t bits_ = 0;
};

class ColonMatcher {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // An opener's walk over at most this many later directive lines is tried before the pass
    // that answers its whole count.
    static constexpr std::size_t kShortWalk = 24;

    // `directives` in line order: every opener and closer line of the text. With `fences` off the
    // fence rule plays no part (the scanner's look-ahead).
    ColonMatcher(std::vector<DirectiveLine> directives, bool fences);

    const std::vector<DirectiveLine>& events() const { return events_; }
    // Index of the event on `line`, or npos.
    std::size_t event_at(std::size_t line) const;
    // For the opener event `e`: the event index of the closer its walk ends at, or npos.
    std::size_t closer_of(std::size_t e);
    // Whether an opener of the same colon count follows the opener event `e`.
    bool same_count_after(std::size_t e);

private:
    // The tables below serve only the passes; most openers close within a short walk, so they
    // are built when the first pass needs them.
    void build_tables();
    void answer(std::size_t colons, std::uint8_t parity);
    bool counted(const DirectiveLine& d, std::uint8_t parity) const;
    std::size_t first_free_closer(std::size_t rank);

    std::vector<DirectiveLine> events_;
    bool fences_ = false;
    bool tables_built_ = false;
    // Event indexes grouped by colon count, counts ascending and each group in line order, with
    // where each count's group starts: one flat table instead of a list per count, so that a
    // matcher for a short body costs a few allocations, and 8 bytes per event.
    struct ByCount {
        std::vector<std::size_t> events;
        std::vector<std::pair<std::size_t, std::size_t>> groups; // (count, first position in `events`)

        // The events of `all` for which `count_of` gives a count (not 0).
        void build(const std::vector<DirectiveLine>& all, std::size_t (DirectiveLine::*count_of)() const);
        // The position in `events` of the first event of at least `count` colons.
        std::size_t from(std::size_t count) const;
        // The events of exactly `count` colons.
        std::pair<const std::size_t*, const std::size_t*> of(std::size_t count) const;
    };

    std::vector<std::size_t> closers_; // event indexes of all closers, in order
    ByCount openers_by_count_;
    ByCount closers_by_count_;
    std::vector<std::size_t> closer_of_; // per event; npos until answered or when none
    std::vector<std::uint8_t> answered_; // per opener event: its (count, parity) pass has run

    // "Next closer not yet claimed" by closer rank (union-find), reset after every pass.
    std::vector<std::size_t> next_free_;
    std::vector<std::size_t> touched_;
    // Work lists of a pass, kept between passes.
    std::vector<std::size_t> openers_, claimed_, stops_, reach_;
};

} // namespace vorn_parse
