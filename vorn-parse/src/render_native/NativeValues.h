#pragma once
// The small values several native blocks share: actions taken apart from their text, toolbar
// items, size-class gates, videos and the fixed texts of parsed enumerations. Pure; none fails.
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/render_native/generated/NativeRecords.h"
#include "vorn-parse/src/vocab/SizeClass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse {
enum class ChartType : std::uint8_t;
enum class EmbedType : std::uint8_t;
enum class HttpMethod : std::uint8_t;
enum class CalloutType : std::uint8_t;
enum class ListDisplay : std::uint8_t;
enum class AuthProvider : std::uint8_t;
enum class DecisionStatus : std::uint8_t;
enum class Trend : std::uint8_t;
}

namespace vorn_parse::render_native {

namespace block {
struct Video;
}

// "open:/x", "invoke:save", "mutate:todo.done:true"; anything else invokes the whole trimmed text.
NativeAction parse_native_action(std::string_view text);
std::optional<NativeAction> parse_native_action(const std::optional<std::string>& text);

NativeToolbarItem toolbar_item_to_native(const ToolbarItem& item);

NativeClassGate class_gate(const std::optional<std::vector<SizeClass>>& classes,
                           const std::optional<SizeClass>& min_class);

struct VideoFlags {
    bool autoplay = false;
    bool loops = false;
    bool muted = false;
    bool controls = false;
};

// A playable video; the poster falls back to a library video's own, the aspect is kept only
// when it reads as a ratio.
block::Video native_video(const std::string& src, const std::optional<std::string>& poster, VideoFlags flags,
                          const std::optional<std::string>& caption, const std::optional<std::string>& alt,
                          const std::optional<std::string>& aspect);

std::string chart_type_str(ChartType value);
std::string embed_type_str(EmbedType value);
std::string http_method_str(HttpMethod value);
std::string callout_type_str(CalloutType value);
std::string list_display_str(ListDisplay value);
std::string auth_provider_str(AuthProvider value);
std::string decision_status_str(DecisionStatus value);
std::string trend_str(Trend value);

} // namespace vorn_parse::render_native
