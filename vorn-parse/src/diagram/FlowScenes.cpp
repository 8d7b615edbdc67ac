// Git graphs and sankey diagrams: lanes of commits, columns of nodes joined by weighted bands.
#include "vorn-parse/src/diagram/SceneCanvas.h"

namespace vorn_parse::diagram {

using namespace scene;

// Commits run left to right in list order, 44 units apart, and each branch has a lane 44 units
// below the one before. Lanes are drawn first, then merge lines, then dots, so that the dots cover
// the line ends.
DiagramScene scene_gitgraph(const Gitgraph& model)
{
    // Without commits the result is the default 40 by 40 scene with no shapes, even when branches
    // were named.
    if (model.commits.empty()) return {};
    std::int64_t longest = 0;
    for (const std::string& branch : model.branches) longest = std::max(longest, chars(branch));
    // Room for the names at 8 units a character plus margins; the floor of 68 is what a name of 4
    // characters needs (4 * 8 + 36).
    const std::int64_t lw = std::max<std::int64_t>(longest * 8 + 36, 68);
    const std::int64_t commits = std::int64_t(model.commits.size());
    auto dot = [&](std::size_t i) {
        // With lw = 68, commit 2 on branch 1 lies at x = 68 + 22 + 88 = 178 and y = 44 + 30 = 74.
        // The index is not checked here, so callers must pass one within commits.
        return Point{lw + 22 + 44 * std::int64_t(i), 44 * std::int64_t(model.commits[i].branch) + 30};
    };

    Canvas canvas;
    for (std::size_t b = 0; b < model.branches.size(); ++b) {
        const std::int64_t lane = 44 * std::int64_t(b) + 30;
        canvas.line({lw, lane}, {lw + commits * 44, lane}, NativeRole::surfaceAlt, 1.5);
        canvas.label(20, lane + 4, model.branches[b], NativeRole::textPrimary, 12, NativeAnchor::start, true);
    }
    for (std::size_t i = 0; i < model.commits.size(); ++i) {
        const auto& merged = model.commits[i].merge_from;
        // The range test protects the lookup in dot from a model whose merge index points past the
        // list.
        if (merged && *merged < model.commits.size()) canvas.line(dot(*merged), dot(i), NativeRole::stroke, 1.5);
    }
    static constexpr NativeRole palette[] = {NativeRole::accent, NativeRole::stroke, NativeRole::muted, NativeRole::accentSoft};
    for (std::size_t i = 0; i < model.commits.size(); ++i) {
        const GitCommit& commit = model.commits[i];
        const Point p = dot(i);
        // The palette repeats, so branch 4 has the colour of branch 0.
        canvas.ellipse(p.x, p.y, 6, 6, palette[commit.branch % 4], NativeRole::stroke);
        // Labels sit 20 or 32 units below the dot by turns, which puts those of neighbouring
        // commits on different rows.
        if (commit.label)
            canvas.label(p.x, 44 * std::int64_t(commit.branch) + (i % 2 == 0 ? 50 : 62), *commit.label,
                         NativeRole::textSecondary, 10, NativeAnchor::middle);
    }
    return canvas.finish(lw + commits * 44 + 20, std::int64_t(model.branches.size()) * 44 + 62);
}

// Layers give the columns, throughput gives the bar heights, and bands join the bars. Totals must
// be complete before anything is sized, because one scale serves the whole picture. Flows of 300
// from a to b and 100 from a to c give a largest column total of 400, hence bars of 220, 165 and
// 55 units.
DiagramScene scene_sankey(const Sankey& model)
{
    if (model.nodes.empty() || model.flows.empty()) return {};
    const std::size_t n = model.nodes.size();
    const FirstIndex index(model.nodes, [](const std::string& name) -> const std::string& { return name; });
    std::vector<GraphEdge> layering;
    std::vector<std::optional<GraphEdge>> ends; // per flow, when both ends are nodes
    // Values are hundredths up to 2^63; their sums and the products below take 128 bits.
    std::vector<__int128> incoming(n, 0);
    std::vector<__int128> outgoing(n, 0);
    for (const SankeyFlow& flow : model.flows) {
        const auto s = index.find(flow.source);
        const auto t = index.find(flow.target);
        // An entry is added even for a flow that is skipped, so that ends[f] still belongs to
        // model.flows[f] when the bands are drawn.
        ends.push_back(s && t ? std::optional<GraphEdge>(GraphEdge{*s, *t}) : std::nullopt);
        if (!s || !t) continue;
        layering.emplace_back(*s, *t);
        outgoing[*s] += flow.value;
        incoming[*t] += flow.value;
    }
    const std::vector<std::uint32_t> layers = longest_path_layers(n, layering);
    std::size_t columns = 1;
    for (std::uint32_t layer : layers) columns = std::max<std::size_t>(columns, layer + 1);

    std::vector<__int128> value(n);
    std::vector<__int128> column_total(columns, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The larger side counts, so that flow passing through is not added twice: 300 in and 200
        // out make 300. The minimum of 1 covers a node without usable flows.
        value[i] = std::max<__int128>(std::max(incoming[i], outgoing[i]), 1);
        column_total[layers[i]] += value[i];
    }
    // Starting at 1 rules out a division by zero in thickness.
    __int128 scale_total = 1;
    for (__int128 total : column_total) scale_total = std::max(scale_total, total);
    // Multiplies before dividing, since the division drops the fraction: 100 of 400 gives 22000 /
    // 400 = 55.
    auto thickness = [&](__int128 v) { return std::int64_t(v * 220 / scale_total); };

    std::vector<std::int64_t> height(n);
    std::vector<std::int64_t> column_height(columns, 0);
    std::vector<std::int64_t> column_count(columns, 0);
    for (std::size_t i = 0; i < n; ++i) {
        height[i] = thickness(value[i]);
        column_height[layers[i]] += height[i];
        ++column_count[layers[i]];
    }
    std::int64_t plot = 1;
    for (std::size_t k = 0; k < columns; ++k) {
        // There is one gap fewer than there are bars; the test keeps a column without nodes from
        // getting a height of -18.
        if (column_count[k] > 0) column_height[k] += 18 * (column_count[k] - 1);
        plot = std::max(plot, column_height[k]);
    }
    std::int64_t first_names = 0;
    std::int64_t last_names = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (layers[i] == 0) first_names = std::max(first_names, chars(model.nodes[i]));
        if (layers[i] == columns - 1) last_names = std::max(last_names, chars(model.nodes[i]));
    }
    const std::int64_t lw = first_names * 7 + 10;
    const std::int64_t rw = last_names * 7 + 10;
    std::vector<Rect> bars(n);
    std::vector<std::int64_t> next_y(columns);
    // Centres each column on the tallest one. In the example above the second column is 165 + 55 +
    // 18 = 238 high, so the first starts at (238 - 220) / 2 + 28 = 37.
    for (std::size_t k = 0; k < columns; ++k) next_y[k] = (plot - column_height[k]) / 2 + 28;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t k = layers[i];
        bars[i] = {lw + 20 + 154 * std::int64_t(k), next_y[k], 14, height[i]};
        next_y[k] += height[i] + 18;
    }

    Canvas canvas;
    std::vector<std::int64_t> out_offset(n, 0);
    std::vector<std::int64_t> in_offset(n, 0);
    for (std::size_t f = 0; f < model.flows.size(); ++f) {
        if (!ends[f]) continue;
        const auto [s, t] = *ends[f];
        // A flow that scales down to 0 still gets a visible band.
        const std::int64_t band = std::max<std::int64_t>(thickness(model.flows[f].value), 1);
        // The offsets hold how much of each bar side earlier flows have used, so bands stack
        // downwards in flow order.
        const std::int64_t sy = bars[s].y + out_offset[s];
        const std::int64_t ty = bars[t].y + in_offset[t];
        const std::int64_t sx = bars[s].x + 14;
        const std::int64_t tx = bars[t].x;
        canvas.polygon({{sx, sy}, {tx, ty}, {tx, ty + band}, {sx, sy + band}}, NativeRole::accentSoft, NativeRole::accentSoft);
        out_offset[s] += band;
        in_offset[t] += band;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Rect& r = bars[i];
        canvas.rect(r, 0, NativeRole::accent);
        // Layer 0 is tested first, so in a diagram with one column the names go to the left.
        if (layers[i] == 0)
            canvas.label(r.x - 6, r.y + r.h / 2 + 4, model.nodes[i], NativeRole::textPrimary, 12, NativeAnchor::end);
        else if (layers[i] == columns - 1)
            canvas.label(r.x + 20, r.y + r.h / 2 + 4, model.nodes[i], NativeRole::textPrimary, 12, NativeAnchor::start);
        else
            canvas.label(r.x + 7, r.y - 6, model.nodes[i], NativeRole::textPrimary, 12, NativeAnchor::middle);
    }
    // The last bar ends at lw + 154 * columns - 120, which leaves rw + 20 for the names to its
    // right. The 56 is the 28 units above the plot and as many below.
    return canvas.finish(std::int64_t(columns) * 154 + lw + rw - 100, plot + 56);
}

} // namespace vorn_parse::diagram
