// Mermaid bodies after each header word, and chart data under each chart kind: the translation
// keeps its own promises (text only when there is some, notes in reading order at lines of the
// body), and the scene entry gives a sound scene or none.
#include "vorn-parse/fuzz/SceneChecks.h"
#include "vorn-parse/src/diagram/NativeScene.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using vorn_parse::fuzz::require;
namespace mc = vorn_parse::mermaid_compat;

namespace {

struct Header {
    std::string_view line, type;
};

constexpr Header kHeaders[] = {
    {"flowchart LR", "flowchart"}, {"graph", "flowchart"},   {"sequenceDiagram", "sequence"},
    {"stateDiagram-v2", "state"},  {"classDiagram", "class"}, {"erDiagram", "erd"},
    {"gantt", "gantt"},            {"journey", "journey"},   {"timeline", "timeline"},
    {"pie title Pets", "pie"},     {"mindmap", "mindmap"},   {"kanban", "kanban"},
    {"quadrantChart", "quadrant"}, {"gitGraph", "gitgraph"},
};
constexpr std::string_view kChartKinds[] = {"pie", "donut", "radar", "xychart"};
constexpr std::size_t kModes = std::size(kHeaders) + std::size(kChartKinds);

void check_translation(const Header& header, const std::string& body)
{
    const auto t = mc::translate("diagram", body);
    if (!t) return;
    require(t->diagram_type == header.type, "the header word decides the type");
    require(!t->source.empty() && t->source.back() == '\n', "every written line ends in a line feed");
    require(t->source.find_first_not_of(" \t\r\n") != std::string::npos, "a translation has text");
    const auto lines = static_cast<std::uint64_t>(std::count(body.begin(), body.end(), '\n') + 1);
    std::uint64_t previous = 2; // the header is line 1 and gives no note
    for (const auto& note : t->notes) {
        require(!note.construct.empty(), "a note names its construct");
        require(note.line >= previous && note.line <= lines, "notes in reading order at lines of the body");
        previous = note.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t mode = data[0] % kModes;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode < std::size(kHeaders)) {
        const Header& header = kHeaders[mode];
        const std::string body = std::string(header.line) + "\n" + std::string(rest);
        check_translation(header, body);
        if (const auto scene = vorn_parse::diagram::native_scene("diagram", body, std::nullopt)) {
            require(std::isfinite(scene->width) && std::isfinite(scene->height), "a scene has a finite size");
            require(scene->width > 0 && scene->height > 0, "a scene has a size");
            vorn_parse::fuzz::require_sound_shapes(scene->shapes);
        }
        return 0;
    }
    const std::string_view kind = kChartKinds[mode - std::size(kHeaders)];
    if (const auto scene = vorn_parse::diagram::native_scene(kind, rest, std::string("Chart"))) {
        // Data that happens to begin with a Mermaid header is that diagram, whatever the kind says.
        const auto t = mc::translate(kind, rest);
        if (!t || t->diagram_type == "pie") require(scene->width == 680 && scene->height == 380, "charts are 680 by 380");
        vorn_parse::fuzz::require_sound_shapes(scene->shapes);
    }
    return 0;
}
