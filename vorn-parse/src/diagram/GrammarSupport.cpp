/*
 * Gives line-oriented readers a shared statement loop, text splitters, number conversion and a
 * name table. for_each_statement hands each non-blank line to a callback, and helpers called from
 * it throw Failure without knowing where they are; the loop turns that into a DiagramError
 * carrying the line number. The splitters hand back views into the caller's text, so that text has
 * to outlive them. NameIndex keeps the first index recorded for a name, and its lookups end only
 * because add always leaves free slots in the table.
 */
#include "vorn-parse/src/diagram/GrammarSupport.h"

#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <charconv>
#include <cmath>

namespace vorn_parse::diagram::grammar {

void fail(std::string message)
{
    throw Failure{std::move(message)};
}

void fail_quoting(std::string_view before, std::string_view text, std::string_view after)
{
    std::string message;
    message.reserve(before.size() + text.size() + after.size() + 2);
    message.append(before).append("\"").append(text).append("\"").append(after);
    throw Failure{std::move(message)};
}

void for_each_statement(std::string_view body,
                        const std::function<void(std::string_view trimmed, std::string_view raw)>& statement)
{
    std::uint32_t number = 0;
    for (std::string_view raw : text::body_lines(body)) {
        ++number;
        const std::string_view trimmed = text::trim(raw);
        if (trimmed.empty()) continue;
        try {
            statement(trimmed, raw);
        } catch (Failure& failure) {
            // Only Failure is translated; other exceptions pass through unchanged. The first
            // failure ends the loop, so later lines are not read.
            throw DiagramError{std::move(failure.message), number};
        }
    }
}

bool begins_with(std::string_view rest, std::string_view arrow)
{
    return rest.size() >= arrow.size() && rest.substr(0, arrow.size()) == arrow;
}

std::string_view after(std::string_view text, std::size_t count)
{
    // substr throws when the start lies past the end; a count that is too large gives an empty
    // view here instead.
    return count >= text.size() ? std::string_view{} : text.substr(count);
}

std::optional<std::string> label_suffix(std::string_view rest)
{
    rest = text::trim(rest);
    if (rest.empty()) return std::nullopt;
    // A bare ":" gives an engaged but empty string, which callers can tell from the nullopt of a
    // missing suffix.
    if (rest.front() == ':') return std::string(text::trim(rest.substr(1)));
    fail_quoting("expected `: label` or end of line, found ", rest);
}

std::pair<std::string_view, std::string_view> arrow_target(std::string_view after_arrow, std::string_view missing_target)
{
    auto [target, rest] = split_leading_id(text::trim_start(after_arrow));
    if (target.empty()) fail(std::string(missing_target));
    return {target, rest};
}

ArrowEdge read_arrow_edge(std::string_view line)
{
    const auto [from, after_from] = split_leading_id(line);
    if (from.empty()) fail_quoting("expected node or edge, found ", line);
    const std::string_view rest = text::trim_start(after_from);
    if (!begins_with(rest, "->")) fail_quoting("expected `->` after ", from);
    const auto [to, tail] = arrow_target(rest.substr(2), "expected target id after arrow");
    return {from, to, label_suffix(tail)};
}

std::optional<std::int64_t> read_integer(std::string_view text, bool minus_allowed)
{
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || (minus_allowed && text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // from_chars stops quietly at the first non-digit, so "12x" is turned away here, as is a
    // second sign in "+-5".
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Read the magnitude as unsigned so that the smallest value, -2^63, still fits.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        if (magnitude > std::uint64_t(INT64_MAX) + 1) return std::nullopt;
        // The magnitude 2^63 has no positive int64 counterpart to negate, so it maps straight to
        // INT64_MIN.
        return magnitude == std::uint64_t(INT64_MAX) + 1 ? INT64_MIN : -std::int64_t(magnitude);
    }
    if (magnitude > std::uint64_t(INT64_MAX)) return std::nullopt;
    return std::int64_t(magnitude);
}

std::optional<std::int64_t> scaled_round(double value, double scale)
{
    const double scaled = std::round(value * scale); // halves away from zero
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        return std::nullopt;
    // Defined only because of the check above: casting NaN or an out-of-range double to an integer
    // is undefined behaviour.
    return std::int64_t(scaled);
}

std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Years run from March, so January and February count with the year before and a leap day
    // comes last. For March 2000 the era is 5 and the days within it 0, giving 5 * 146097 - 719468
    // = 11017.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first: year -1 gives era -1
    // and year_of_era 399, not a negative remainder.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // The day counts on linearly from the first of the month, so the 30th of February is in March.
    return era * 146097 + day_of_era - 719468 + (day - 1);
}

// Linear probing from the hash. Needs a non-empty table whose size is a power of two, for the
// mask, and at least one free slot, or a search for an unknown name would never stop.
std::size_t NameIndex::position(std::string_view name, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.index == empty) return i;
        if (slot.hash == hash && std::string_view(names_).substr(slot.offset, slot.length) == name) return i;
    }
}

void NameIndex::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == empty) continue;
        // The stored hash is reused and no names are compared, since entries of the old table are
        // already distinct.
        std::size_t i = slot.hash & mask;
        while (slots_[i].index != empty) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::optional<std::size_t> NameIndex::find(std::string_view name) const
{
    // Before the first add there are no slots, and the mask in position would wrap around.
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[position(name, std::hash<std::string_view>{}(name))];
    if (slot.index == empty) return std::nullopt;
    return slot.index;
}

bool NameIndex::add(std::string_view name, std::size_t index)
{
    // Keeps the table at most half full: the ninth name in 16 slots gives 18 > 16 and doubles it.
    // Has to come before position, as growing moves the slots.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    Slot& slot = slots_[position(name, hash)];
    if (slot.index != empty) return false;
    // The name is kept as an offset, not a pointer, because appending to names_ may move the
    // buffer.
    slot = {hash, names_.size(), name.size(), index};
    names_.append(name);
    ++count_;
    return true;
}

} // namespace vorn_parse::diagram::grammar
