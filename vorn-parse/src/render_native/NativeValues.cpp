/*
 * Builds the small values that native blocks have in common. Action texts are split into verb,
 * target and payload, and the toolbar conversion reuses that split for buttons and dropdowns. The
 * other functions fill a size-class gate or a video, or turn an enumeration into its text. Input
 * that does not fit is not reported: an unknown action becomes an invoke, and an unreadable aspect
 * is left out.
 */
#include "vorn-parse/src/render_native/NativeValues.h"

#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"
#include "vorn-parse/src/media/Media.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse::render_native {

NativeAction parse_native_action(std::string_view text)
{
    const std::string_view raw = text::trim(text);
    // The fallback is complete from the start, so each early return below is a valid action:
    // "save" and "open:" both invoke their whole text. The last value keeps the trimmed text even
    // when the target is cut down later.
    NativeAction action{"invoke", std::string(raw), std::nullopt, std::string(raw)};
    const std::size_t colon = raw.find(':');
    if (colon == std::string_view::npos) return action;
    const std::string_view prefix = raw.substr(0, colon);
    const std::string_view rest = raw.substr(colon + 1);
    if (rest.empty()) return action;
    // The match is exact and case-sensitive, and only the first colon splits: "open:a:b" gives
    // target "a:b". Any other prefix, as in "note:x", leaves the fallback with target "note:x".
    if (prefix == "open" || prefix == "invoke") {
        action.verb = std::string(prefix);
        action.target = std::string(rest);
    } else if (prefix == "mutate") {
        action.verb = "mutate";
        action.target = std::string(rest);
        const std::size_t last = rest.rfind(':');
        // The last colon separates the payload, so "mutate:a:b:c" gives target "a:b" and payload
        // "c". Both sides must be non-empty: "mutate:a:" keeps "a:" as its target and has no
        // payload.
        if (last != std::string_view::npos && last > 0 && last + 1 < rest.size()) {
            action.target = std::string(rest.substr(0, last));
            action.payload = std::string(rest.substr(last + 1));
        }
    }
    return action;
}

std::optional<NativeAction> parse_native_action(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    // The explicit view selects the overload above. A plain string would convert equally well to
    // either parameter type, and the call would be ambiguous.
    return parse_native_action(std::string_view(*text));
}

NativeToolbarItem toolbar_item_to_native(const ToolbarItem& item)
{
    // Only the fields that belong to the held alternative are set; the others stay as constructed.
    // Buttons and dropdowns carry a label, badges and texts a value.
    NativeToolbarItem out;
    if (const auto* button = std::get_if<toolbar::Button>(&item)) {
        out.kind = "button";
        out.label = button->label;
        out.icon = button->icon;
        out.style = button->style;
        out.action = parse_native_action(button->action);
        out.disabled = button->disabled;
    } else if (std::holds_alternative<toolbar::Separator>(item)) {
        out.kind = "separator";
    } else if (std::holds_alternative<toolbar::Spacer>(item)) {
        out.kind = "spacer";
    } else if (const auto* badge = std::get_if<toolbar::Badge>(&item)) {
        out.kind = "badge";
        out.value = badge->value;
        out.color = badge->color;
    } else if (const auto* dropdown = std::get_if<toolbar::Dropdown>(&item)) {
        out.kind = "dropdown";
        out.label = dropdown->label;
        out.options = dropdown->options;
        out.action = parse_native_action(dropdown->action);
    } else if (const auto* text = std::get_if<toolbar::Text>(&item)) {
        out.kind = "text";
        out.value = text->value;
    }
    return out;
}

NativeClassGate class_gate(const std::optional<std::vector<SizeClass>>& classes,
                           const std::optional<SizeClass>& min_class)
{
    NativeClassGate gate;
    // An absent list and an empty one give the same gate, one without classes. The minimum class
    // is set independently of the list.
    if (classes)
        for (const SizeClass c : *classes) gate.classes.emplace_back(c.word());
    if (min_class) gate.minClass = std::string(min_class->word());
    return gate;
}

block::Video native_video(const std::string& src, const std::optional<std::string>& poster, VideoFlags flags,
                          const std::optional<std::string>& caption, const std::optional<std::string>& alt,
                          const std::optional<std::string>& aspect)
{
    block::Video video;
    video.src = src;
    video.poster = media::effective_poster(src, poster);
    video.autoplay = flags.autoplay;
    video.loops = flags.loops;
    video.muted = flags.muted;
    video.controls = flags.controls;
    // VideoFlags has no switch for this; it is on for every native video.
    video.playsinline = true;
    video.caption = caption;
    video.alt = alt;
    // The check only decides whether the aspect is kept; the text is stored as it was written.
    if (aspect && media::video_aspect(*aspect)) video.aspect = aspect;
    return video;
}

std::string chart_type_str(ChartType value)
{
    // The numeric value of the enumeration is the index: 0 gives "line", 6 gives "stacked-bar".
    // The words must stay in the order of ChartType, and a new chart type needs its word here.
    static constexpr std::array<std::string_view, 8> kWords{"line",    "bar",   "pie",         "area",
                                                            "scatter", "donut", "stacked-bar", "radar"};
    return std::string(kWords[static_cast<std::size_t>(value)]);
}

std::string embed_type_str(EmbedType value) { return std::string(word(value)); }
std::string http_method_str(HttpMethod value) { return text::to_upper(word(value)); }
std::string callout_type_str(CalloutType value) { return std::string(word(value)); }
std::string list_display_str(ListDisplay value) { return std::string(word(value)); }
std::string auth_provider_str(AuthProvider value) { return std::string(word(value)); }
std::string decision_status_str(DecisionStatus value) { return std::string(word(value)); }
std::string trend_str(Trend value) { return std::string(word(value)); }

} // namespace vorn_parse::render_native
