/*
 * Reads the site widgets: attributes give the labels and settings, and body lines give the
 * pictures, services, days and opening hours. Line readers such as gallery_item and hours_row
 * return nothing for a line they do not recognise, and the parsers skip it without an error.
 * Picture sources and the gate's action pass through the URL policy helpers before they are
 * stored. Opening hours are reduced to minutes after midnight by parse_hours_time, with the
 * written text kept beside them.
 */
#include "vorn-parse/src/blocks/widgets/WidgetGrammars.h"

#include <array>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

namespace vorn_parse::blocks {

using body_text::non_empty;
using body_text::starts_with;

namespace {

// Reads into 32 bits first and then checks the range, so a large number is refused rather than
// wrapped: 70000 gives nothing, not 4464.
std::optional<std::uint16_t> read_u16(std::string_view text)
{
    const auto n = read_u32_digits(text);
    if (!n || *n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
}

// Reads one Markdown picture with an optional tail. "![Sunset](a.jpg) Nature: Evening" gives alt
// "Sunset", source "a.jpg", category "Nature" and caption "Evening". A line without the full
// "![...](...)" form is no item.
std::optional<GalleryItem> gallery_item(std::string_view raw)
{
    const std::string_view line = text::trim(raw);
    if (!starts_with(line, "![")) return std::nullopt;
    const std::string_view rest = line.substr(2);
    const std::size_t mid = rest.find("](");
    if (mid == std::string_view::npos) return std::nullopt;
    const std::size_t close = rest.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    GalleryItem item;
    item.alt = non_empty(rest.substr(0, mid));
    // A picture the renderer fetches passes the URL policy; a refused one keeps no source.
    item.src = policy_image(rest.substr(mid + 2, close - mid - 2)).value_or("");
    const std::string_view tail = text::trim(rest.substr(close + 1));
    // The first colon of the tail separates category from caption; without a colon the whole tail
    // is the caption.
    if (const std::size_t colon = tail.find(':'); colon != std::string_view::npos) {
        item.category = non_empty(text::trim(tail.substr(0, colon)));
        item.caption = non_empty(text::trim(tail.substr(colon + 1)));
    } else {
        item.caption = non_empty(tail);
    }
    return item;
}

// Trimmed, lines shorter than two bytes dropped, one leading "- " removed.
std::optional<std::string_view> widget_line(std::string_view raw, std::size_t min_size)
{
    std::string_view line = text::trim(raw);
    // The limit is the caller's, 2 for bookings and 1 for hours, and it is measured before the
    // list marker is removed.
    if (line.size() < min_size) return std::nullopt;
    if (starts_with(line, "- ")) line.remove_prefix(2);
    return line;
}

std::optional<std::uint8_t> weekday(std::string_view day)
{
    while (!day.empty() && day.back() == '.') day.remove_suffix(1);
    // Trailing dots are already gone and case is folded, so "Thurs." is looked up as "thurs" and
    // gives 4.
    const std::string word = text::ascii_lower(day);
    struct Day {
        std::string_view word;
        std::uint8_t day;
    };
    // Several spellings share a number, and the whole word must match: "mo" or "mondays" is no
    // weekday.
    static constexpr std::array<Day, 18> kDays{{{"sunday", 0},   {"sun", 0},   {"monday", 1},   {"mon", 1},
                                                {"tuesday", 2},  {"tues", 2},  {"tue", 2},      {"wednesday", 3},
                                                {"weds", 3},     {"wed", 3},   {"thursday", 4}, {"thurs", 4},
                                                {"thur", 4},     {"thu", 4},   {"friday", 5},   {"fri", 5},
                                                {"saturday", 6}, {"sat", 6}}};
    for (const Day& d : kDays)
        if (word == d.word) return d.day;
    return std::nullopt;
}

// The first hyphen, en dash or em dash after the first character: (position, length).
std::optional<std::pair<std::size_t, std::size_t>> hours_dash(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    // Starts after the first character, so a leading dash is not taken for the separator. It moves
    // by decoded length because an en or em dash fills three bytes in UTF-8, and the caller needs
    // that length to step over the dash.
    for (std::size_t pos = text::decode_at(text, 0).length; pos < text.size();) {
        const auto c = text::decode_at(text, pos);
        if (c.code == U'-' || c.code == U'\u2013' || c.code == U'\u2014') return std::make_pair(pos, c.length);
        pos += c.length;
    }
    return std::nullopt;
}

std::optional<HoursRow> hours_row(std::string_view raw)
{
    auto line = widget_line(raw, 1);
    if (!line) return std::nullopt;
    // The first colon ends the day name; later ones belong to the times. "Mon: 9:30 AM – 5 PM"
    // gives day 1, opens 570 and closes 1020.
    const std::size_t colon = line->find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    HoursRow row;
    const std::string_view label = text::trim(line->substr(0, colon));
    const auto day = weekday(label);
    // An unknown day drops the whole line, whereas unreadable times below still keep the row with
    // its text.
    if (!day) return std::nullopt;
    row.day = *day;
    row.label = std::string(label);
    row.text = std::string(text::trim(line->substr(colon + 1)));
    if (row.text.empty() || text::ascii_lower(row.text) == "closed") return row;
    const auto dash = hours_dash(row.text);
    if (!dash) return row;
    const auto opens = parse_hours_time(std::string_view(row.text).substr(0, dash->first));
    const auto closes = parse_hours_time(std::string_view(row.text).substr(dash->first + dash->second));
    // Both times are stored or neither, which is the rule HoursRow states. "Fri: 9 - late"
    // therefore keeps its text and has no times.
    if (opens && closes) {
        row.opens = opens;
        row.closes = closes;
    }
    return row;
}

}  // namespace

std::optional<std::uint16_t> parse_hours_time(std::string_view raw)
{
    // White space is removed everywhere first, so "9:30 PM" and "9:30pm" take the same path.
    std::string t;
    for (std::size_t pos = 0; pos < raw.size();) {
        const auto c = text::decode_at(raw, pos);
        if (!text::is_white_space(c.code)) t.append(raw.substr(pos, c.length));
        pos += c.length;
    }
    t = text::ascii_lower(t);
    // Three states: empty for a 24-hour time, false for am, true for pm. The hour range checked
    // below depends on it.
    std::optional<bool> pm;
    if (t.size() >= 2 && (t.ends_with("am") || t.ends_with("pm"))) {
        pm = t.ends_with("pm");
        t.resize(t.size() - 2);
    }
    const std::size_t colon = t.find(':');
    // Without a colon the position is npos, so substr takes the whole text as the hour and the
    // minute counts as 0: "5pm" gives 1020.
    const auto hour = read_u16(std::string_view(t).substr(0, colon));
    const auto minute = colon == std::string::npos ? std::optional<std::uint16_t>(0) : read_u16(std::string_view(t).substr(colon + 1));
    if (!hour || !minute || *minute > 59) return std::nullopt;
    std::uint16_t h = *hour;
    if (pm) {
        if (h < 1 || h > 12) return std::nullopt;
        // On the 12-hour clock 12 stands for zero: 12am becomes 0, and 12pm becomes 0 + 12, or 720
        // minutes.
        if (h == 12) h = 0;
        if (*pm) h += 12;
    } else {
        // 24:00 is accepted as midnight and stored as 0; 24:30 fails the next check.
        if (h == 24 && *minute == 0) h = 0;
        if (h > 23) return std::nullopt;
    }
    // The hour is at most 23 and the minute at most 59, so the result is at most 1439 and fits 16
    // bits.
    return static_cast<std::uint16_t>(h * 60 + *minute);
}

Gallery parse_gallery(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Gallery out;
    out.span = span;
    for (std::string_view raw : text::body_lines(body))
        if (auto item = gallery_item(raw)) out.items.push_back(std::move(*item));
    if (auto columns = attr_per_class_u32(attrs, "columns")) {
        out.columns = *columns;
    } else {
        // The default depends on the number of pictures read, so the body must be parsed first.
        // Two or fewer give 2 columns, three to six give 3, more give 4, the same for each size
        // class.
        const std::size_t n = out.items.size();
        const std::uint32_t count = n < 3 ? 2 : n <= 6 ? 3 : 4;
        out.columns = {count, count, count};
    }
    return out;
}

Booking parse_booking(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Booking out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    out.service_label = attr_string(attrs, "service-label");
    for (std::string_view raw : text::body_lines(body)) {
        const auto line = widget_line(raw, 2);
        if (!line) continue;
        if (starts_with(*line, "service:")) {
            // Fields are name, duration and price in that order, as in "service: Haircut | 45 min
            // | $30". A service without a name is dropped; the other two are optional.
            const auto pieces = body_text::split_trimmed(line->substr(8), "|");
            if (pieces[0].empty()) continue;
            BookingService service{pieces[0], {}, {}};
            if (pieces.size() > 1) service.duration = non_empty(pieces[1]);
            if (pieces.size() > 2) service.price = non_empty(pieces[2]);
            out.services.push_back(std::move(service));
        } else if (starts_with(*line, "day:")) {
            const std::string_view rest = line->substr(4);
            const std::size_t bar = rest.find('|');
            // Without a bar, bar is npos and substr takes the whole rest as the date.
            BookingDay day{std::string(text::trim(rest.substr(0, bar))), {}};
            if (day.date.empty()) continue;
            const std::string_view slots = bar == std::string_view::npos ? "" : text::trim(rest.substr(bar + 1));
            const std::string word = text::ascii_lower(slots);
            // "none" and "full" in any case mean a day without slots. The day itself is still
            // added, so it remains listed.
            if (!slots.empty() && word != "none" && word != "full")
                for (std::string& slot : body_text::split_trimmed(slots, ","))
                    if (!slot.empty()) day.slots.push_back(std::move(slot));
            out.days.push_back(std::move(day));
        }
    }
    return out;
}

Countdown parse_countdown(const AttrMap& attrs, const Span& span)
{
    // Aggregate initialisation: the order must follow the fields of Countdown. The first two have
    // the same type, so the compiler would not notice a swap.
    return Countdown{attr_string(attrs, "date"), attr_string(attrs, "label"), span};
}

Gate parse_gate(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Gate out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    // The code is posted to this address, so it passes the same gate as every link.
    if (auto action = attr_string(attrs, "action")) out.action = policy_link(*action);
    out.form->field_label = attr_string(attrs, "field");
    out.form->submit = attr_string(attrs, "submit");
    out.form->error = attr_string(attrs, "error");
    out.subtitle = attr_string(attrs, "subtitle");
    // The body is a fallback for the subtitle: its non-blank lines are joined with spaces, and an
    // attribute makes the body ignored.
    if (!out.subtitle) {
        std::vector<std::string_view> lines;
        for (std::string_view raw : text::body_lines(body))
            if (const std::string_view t = text::trim(raw); !t.empty()) lines.push_back(t);
        if (!lines.empty()) out.subtitle = body_text::join(lines, " ");
    }
    return out;
}

Hours parse_hours(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Hours out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    out.timezone = attr_string(attrs, "timezone");
    // Rows keep the order of the body; repeated days are neither merged nor sorted.
    for (std::string_view raw : text::body_lines(body))
        if (auto row = hours_row(raw)) out.rows.push_back(std::move(*row));
    return out;
}

std::span<const GrammarBinding> widgets_grammars()
{
    // Static so that the returned span stays valid. The countdown entry drops the body, since that
    // widget is described by its attributes alone.
    static const GrammarBinding bindings[] = {
        {BlockKind::booking, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_booking(attrs, body, span);
         }},
        {BlockKind::countdown, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_countdown(attrs, span);
         }},
        {BlockKind::gallery, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_gallery(attrs, body, span);
         }},
        {BlockKind::gate, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_gate(attrs, body, span);
         }},
        {BlockKind::hours, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_hours(attrs, body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
