// Sequence and use-case diagrams: lifelines with messages, stick figures beside use cases.
#include "vorn-parse/src/diagram/SceneCanvas.h"

namespace vorn_parse::diagram {

using namespace scene;

// Lays actors out in columns of equal width and gives each event, activations included, a row of
// its own 38 high. Shapes are added back to front: lifelines, activation bars, messages, then the
// actor boxes.
DiagramScene scene_sequence(const Sequence& model)
{
    std::int64_t cw = model.actors.empty() ? 80 : 0;
    for (const SeqActor& actor : model.actors) cw = std::max(cw, text_box_width(actor.label));
    // The widest label sets every column, with a gap of 60 between columns. For cw 100 the pitch
    // is 160 and the lifelines stand at x 70, 230 and so on.
    const std::int64_t pitch = cw + 60;
    const std::int64_t actors = std::int64_t(model.actors.size());
    const std::int64_t events = std::int64_t(model.events.size());
    // The y that one more event would get. Three events sit at 88, 126 and 164, and the lifelines
    // end at 202.
    const std::int64_t bottom = events * 38 + 88;
    auto lifeline_x = [&](std::size_t i) { return cw / 2 + 20 + std::int64_t(i) * pitch; };
    auto row_y = [](std::size_t e) { return std::int64_t(e) * 38 + 88; };

    Canvas canvas;
    for (std::size_t i = 0; i < model.actors.size(); ++i)
        canvas.line({lifeline_x(i), 50}, {lifeline_x(i), bottom}, NativeRole::accentSoft, 1, true);
    if (!model.actors.empty()) {
        const FirstIndex index(model.actors, [](const SeqActor& a) -> const std::string& { return a.id; });
        // For each actor, a stack of the start rows of activations not yet closed.
        std::vector<std::vector<std::int64_t>> open(model.actors.size());
        auto bar = [&](std::size_t actor, std::int64_t start, std::int64_t end) {
            // The x equals lifeline_x minus 5, which centres the 10 wide bar on the lifeline.
            canvas.rect({std::int64_t(actor) * pitch + cw / 2 + 15, start, 10, std::max<std::int64_t>(end - start, 1)}, 0,
                        NativeRole::surfaceAlt);
        };
        for (std::size_t e = 0; e < model.events.size(); ++e) {
            const SeqEvent& event = model.events[e];
            if (event.kind == SeqEvent::Kind::Message) continue;
            const auto actor = index.find(event.actor());
            // Events naming an id that is not in the actor list draw nothing but still use up
            // their row.
            if (!actor) continue;
            if (event.kind == SeqEvent::Kind::Activate) {
                open[*actor].push_back(row_y(e));
            } else if (!open[*actor].empty()) {
                // Closes the latest open activation, so nested ones pair inside out: activations
                // on rows 88 and 126 with a deactivation on 164 give a bar from 126 to 164, and
                // the outer one stays open. A deactivation with nothing open is ignored.
                bar(*actor, open[*actor].back(), row_y(e));
                open[*actor].pop_back();
            }
        }
        // Activations never closed run down to the end of the lifeline.
        for (std::size_t a = 0; a < open.size(); ++a)
            for (std::int64_t start : open[a]) bar(a, start, bottom);

        // A second pass over the events, so that messages are added after all the bars.
        for (std::size_t e = 0; e < model.events.size(); ++e) {
            const SeqEvent& event = model.events[e];
            if (event.kind != SeqEvent::Kind::Message) continue;
            const auto from = index.find(event.from);
            const auto to = index.find(event.to);
            if (!from || !to) continue;
            const std::int64_t y = row_y(e);
            const std::int64_t x1 = lifeline_x(*from);
            const std::int64_t x2 = lifeline_x(*to);
            // A message to oneself is a hook 30 wide and 14 high, which fits in the row. It ends 4
            // to the right of the lifeline, with the arrow pointing back at it.
            if (*from == *to) {
                canvas.line({{x1, y}, {x1 + 30, y}, {x1 + 30, y + 14}, {x1 + 4, y + 14}}, NativeRole::stroke, 1.5,
                            event.dashed, NativeMarker::none, NativeMarker::arrow);
                if (event.label) canvas.label(x1 + 36, y + 4, *event.label, NativeRole::textSecondary, 11, NativeAnchor::start);
            } else {
                canvas.line({x1, y}, {x2, y}, NativeRole::stroke, 1.5, event.dashed, NativeMarker::none, NativeMarker::arrow);
                if (event.label)
                    canvas.label(half_sum(x1, x2), y - 5, *event.label, NativeRole::textSecondary, 11, NativeAnchor::middle);
            }
        }
        for (std::size_t i = 0; i < model.actors.size(); ++i) {
            // Each box has the width of its own label, not of the column, and ends at y 50, where
            // the lifeline starts.
            const std::int64_t w = text_box_width(model.actors[i].label);
            canvas.rect({lifeline_x(i) - w / 2, 20, w, 30}, 4, NativeRole::surface);
            canvas.label(lifeline_x(i), 39, model.actors[i].label, NativeRole::textPrimary, 13, NativeAnchor::middle);
        }
    }
    // The last column has no gap after it, so two actors at pitch 160 give 300: margins of 20, two
    // columns of 100 and one gap of 60. The height leaves 20 below the lifelines.
    return canvas.finish(actors == 0 ? 40 : actors * pitch - 20, events * 38 + 108);
}

// Puts the actors in a column on the left and the use cases in one box to their right, each in
// list order.
DiagramScene scene_usecase(const Usecase& model)
{
    if (model.actors.empty() && model.cases.empty()) return {};
    std::int64_t aw = model.actors.empty() ? 80 : 0;
    for (const UcActor& actor : model.actors) aw = std::max(aw, text_box_width(actor.label));
    const std::int64_t ax = aw / 2 + 20;
    std::vector<std::int64_t> half(model.cases.size());
    std::int64_t widest_half = 0;
    for (std::size_t j = 0; j < model.cases.size(); ++j) {
        // Half the ellipse width: a label box of 100 gives 58, so the ellipse reaches 8 past the
        // label box on each side.
        half[j] = text_box_width(model.cases[j].label) / 2 + 8;
        widest_half = std::max(widest_half, half[j]);
    }
    // Leaves 24 on each side of the widest ellipse.
    const std::int64_t bw = model.cases.empty() ? 128 : 2 * widest_half + 48;
    const std::int64_t bx = model.actors.empty() ? 20 : aw + 70;
    const std::int64_t cx = bx + bw / 2;
    const std::int64_t cases = std::int64_t(model.cases.size());
    const std::int64_t actors = std::int64_t(model.actors.size());
    const std::int64_t width = model.cases.empty() ? aw + 40 : bw + bx + 20;
    // The taller column decides: three cases need 232 and two actors 212, so the height is 252
    // with the margin.
    const std::int64_t height = std::max(cases * 64 + 40, actors * 96 + 20) + 20;

    const FirstIndex actor_index(model.actors, [](const UcActor& a) -> const std::string& { return a.id; });
    const FirstIndex case_index(model.cases, [](const UcCase& c) -> const std::string& { return c.id; });
    // The rectangle that edges attach to. Actors are looked up first, so an id in both lists
    // connects to the actor. The numbers repeat the geometry of the drawing loops below and must
    // change with them.
    auto box_of = [&](const std::string& id) -> std::optional<Rect> {
        if (const auto i = actor_index.find(id)) return Rect{ax - 12, 20 + 96 * std::int64_t(*i), 24, 56};
        if (const auto j = case_index.find(id)) return Rect{cx - half[*j], 40 + 64 * std::int64_t(*j), 2 * half[*j], 44};
        return std::nullopt;
    };

    Canvas canvas;
    // Added before edges and ellipses, so the background box does not cover them.
    if (!model.cases.empty()) canvas.rect({bx, 20, bw, cases * 64 + 20}, 0, NativeRole::onAccent);
    for (const UcEdge& edge : model.edges) {
        const auto from = box_of(edge.from);
        const auto to = box_of(edge.to);
        if (!from || !to) continue;
        const auto [a, b] = box_connector(*from, *to);
        if (edge.kind == UcEdgeKind::Association) {
            canvas.line(a, b, NativeRole::stroke, 1.5);
            continue;
        }
        canvas.line(a, b, NativeRole::stroke, 1.5, true, NativeMarker::none, NativeMarker::arrow);
        canvas.label(half_sum(a.x, b.x) + 8, half_sum(a.y, b.y) + 4,
                     edge.kind == UcEdgeKind::Include ? "\u00ABinclude\u00BB" : "\u00ABextend\u00BB",
                     NativeRole::textSecondary, 11, NativeAnchor::start);
    }
    for (std::size_t j = 0; j < model.cases.size(); ++j) {
        // The centre of the 44 high rectangle in box_of, 40 + 22 for the first case.
        const std::int64_t cy = 62 + 64 * std::int64_t(j);
        canvas.ellipse(cx, cy, half[j], 22, NativeRole::surface, NativeRole::stroke);
        canvas.label(cx, cy + 4, model.cases[j].label, NativeRole::textPrimary, 13, NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.actors.size(); ++i) {
        const std::int64_t t = 96 * std::int64_t(i);
        // The figure spans t + 20 (top of the head) to t + 76 (feet) and 12 to each side, matching
        // the 24 by 56 rectangle of box_of. The name at t + 92 stays inside the step of 96.
        canvas.ellipse(ax, t + 28, 8, 8, std::nullopt, NativeRole::stroke);
        canvas.line({ax, t + 36}, {ax, t + 58}, NativeRole::stroke, 1.5);
        canvas.line({ax - 12, t + 42}, {ax + 12, t + 42}, NativeRole::stroke, 1.5);
        canvas.line({ax, t + 58}, {ax - 10, t + 76}, NativeRole::stroke, 1.5);
        canvas.line({ax, t + 58}, {ax + 10, t + 76}, NativeRole::stroke, 1.5);
        canvas.label(ax, t + 92, model.actors[i].label, NativeRole::textPrimary, 12, NativeAnchor::middle);
    }
    return canvas.finish(width, height);
}

} // namespace vorn_parse::diagram
