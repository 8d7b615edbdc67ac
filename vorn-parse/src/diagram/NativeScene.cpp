#include "vorn-parse/src/diagram/NativeScene.h"

#include "vorn-parse/src/blocks/data/DataGrammars.h"
#include "vorn-parse/src/chart/ChartScene.h"
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

namespace vorn_parse::diagram {

namespace {

std::optional<ChartType> chart_kind(std::string_view kind)
{
    if (kind == "pie") return ChartType::Pie;
    if (kind == "donut") return ChartType::Donut;
    if (kind == "radar") return ChartType::Radar;
    if (kind == "xychart") return ChartType::Line;
    return std::nullopt;
}

} // namespace

std::optional<diagram_scene::NativeDiagramScene> native_scene(std::string_view kind, std::string_view body,
                                                              const std::optional<std::string>& title)
{
    // The translation's notes are for the lint run; here only its text and type count.
    const auto translation = mermaid_compat::translate(kind, body);
    if (translation) {
        kind = translation->diagram_type;
        body = translation->source;
    }
    if (const auto type = chart_kind(kind)) {
        const auto data = blocks::parse_chart_data(body);
        if (!data) return std::nullopt;
        return chart::build_scene(*type, *data, title);
    }
    // The size limits hold for a translated body as for a native one.
    auto scene = scene_from_source(kind, body);
    if (!scene) return std::nullopt;
    return to_native(std::move(*scene));
}

} // namespace vorn_parse::diagram
