// Properties over generated diagrams of every type: finite geometry, layouts whose boxes never
// overlap, connectors that end on their boxes' sides, and bodies of hostile size that stay quick.
#include "vorn-parse/src/diagram/Layout.h"
#include "vorn-parse/tests/CpuTime.h"
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

#include <cmath>
#include <random>

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Seeded random diagram bodies are parsed, laid out and checked for properties that must hold for
// any input, not for exact coordinates. Corpus draws every choice from one engine, so each call to
// it shifts all the values that follow, and adding or moving a call changes the later rounds. The
// predicates finite, overlap and on_side state the properties; the tests apply them to built
// scenes, and also to layered_layout, grid_layout and box_connector called directly with random
// sizes. The last test builds its large bodies by hand and bounds the time they take.
class Corpus {
public:
    explicit Corpus(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1, both included. n must be at least 1, because the distribution needs its
    // lower bound to be no greater than its upper one.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Eight letters with or without the suffix make only 16 different names, so statements in one
    // body often share ids and produce self-loops, repeated edges and cycles.
    std::string id() { return std::string(1, char('a' + pick(8))) + (pick(3) == 0 ? "_x" : ""); }
    // One word in four carries multi-byte characters and a space; the others repeat a single
    // capital letter 1 to 14 times, which varies the label widths.
    std::string word() { return pick(4) == 0 ? "Ünïcödé wörd" : std::string(1 + pick(14), char('A' + pick(26))); }
    // Both ends are included: number(1, 5) adds pick(5), which is 0 to 4, to 1.
    std::string number(int lo, int hi) { return std::to_string(lo + pick(hi - lo + 1)); }

    // One body of `type` with up to `statements` statements, mostly valid.
    std::string body(std::string_view type, int statements)
    {
        std::string out;
        // One statement may span two lines, since gantt and journey sometimes put a section line
        // before their task.
        for (int i = 0; i < statements; ++i) out += statement(type) + "\n";
        return out;
    }

private:
    // Ids are drawn before the type is looked at, so even types that use no id consume random
    // values. A type without a branch of its own falls through to the sankey line at the end.
    std::string statement(std::string_view type)
    {
        const std::string a = id(), b = id();
        if (type == "flowchart") {
            static const char* shapes[] = {"box", "diamond", "rounded"};
            return pick(3) ? a + " -> " + b + (pick(2) ? ": " + word() : "") : a + " [" + shapes[pick(3)] + "]: " + word();
        }
        if (type == "state") return pick(4) == 0 ? "[*] -> " + a : a + " -> " + (pick(5) ? b : "[*]") + (pick(2) ? ": go" : "");
        if (type == "architecture") return pick(3) ? a + (pick(2) ? " -> " : " <-> ") + b : a + ": " + word();
        if (type == "sequence") {
            static const char* forms[] = {"activate ", "deactivate ", "participant "};
            return pick(3) ? a + (pick(2) ? " -> " : " --> ") + b + ": " + word() : forms[pick(3)] + a;
        }
        // The u prefix keeps the source of a plain arrow apart from every name id() can return,
        // since those start with a to h.
        if (type == "usecase") return pick(2) ? "u" + a + " -> " + b : a + " ^-> " + b + (pick(2) ? ": include" : ": extends");
        if (type == "class") return pick(2) ? a + (pick(2) ? " *-> " : " ^-> ") + b : a + ": +" + word() + "(), -f, g";
        if (type == "erd") return pick(2) ? a + " 1--* " + b : a + ": id pk, " + id() + " fk unique";
        if (type == "requirement")
            return pick(2) ? a + " -> " + b + ": traces" : std::string(pick(2) ? "requirement " : "element ") + a + ": " + word() + ": t";
        // Starts are integers only, as the grammar refuses a body that mixes numbers with dates.
        // They may be negative, and a duration may be 0.
        if (type == "gantt") return (pick(4) == 0 ? "section " + word() + "\n" : "") + word() + ": " + number(-50, 50) + ", " + number(0, 90);
        if (type == "timeline") return number(1990, 2030) + ": " + word();
        if (type == "journey") return (pick(3) == 0 ? "section " + word() + "\n" : "") + word() + ": " + number(1, 5);
        // An indent of 0 to 6 spaces gives odd depths and jumps of several levels between
        // neighbouring lines.
        if (type == "mindmap") return std::string(std::size_t(pick(7)), ' ') + word();
        if (type == "kanban") return pick(3) ? "  " + word() : word() + ":";
        // The digits are not padded, so 7 gives 0.7 and 999 gives 0.999. One point in ten has a
        // second coordinate of exactly 1.
        if (type == "quadrant")
            return pick(5) == 0 ? "x-axis " + word() + " --> " + word()
                                : word() + ": 0." + number(0, 999) + ", " + (pick(9) ? "0." + number(0, 999) : "1");
        if (type == "gitgraph") {
            static const char* forms[] = {"commit", "commit: x", "branch ", "checkout ", "merge "};
            // The first two forms are complete as they stand; the other three end in a space and
            // need an id after them.
            const int f = pick(5);
            return f < 2 ? forms[f] : forms[f] + a;
        }
        if (type == "c4") {
            static const char* kinds[] = {"person ", "system ", "container "};
            return pick(2) ? a + " -> " + b + ": uses" : kinds[pick(3)] + a + ": " + word() + (pick(2) ? ": Go" : "");
        }
        return word() + " -> " + word() + ": " + number(1, 500) + "." + number(0, 99); // sankey
    }

    std::mt19937 random_;
};

// Checks every coordinate for NaN and infinity. The last branch takes each remaining kind of shape
// by its points, so a new kind without a points member will not compile until it gets a branch
// here.
bool finite(const diagram_scene::NativeShape& shape)
{
    return std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            auto ok = [](double v) { return std::isfinite(v); };
            if constexpr (std::is_same_v<S, SRect>) return ok(s.x) && ok(s.y) && ok(s.w) && ok(s.h) && ok(s.corner);
            else if constexpr (std::is_same_v<S, SEllipse>) return ok(s.cx) && ok(s.cy) && ok(s.rx) && ok(s.ry);
            else if constexpr (std::is_same_v<S, SLabel>) return ok(s.x) && ok(s.y) && ok(s.size);
            else {
                for (const NativePoint& p : s.points)
                    if (!ok(p.x) || !ok(p.y)) return false;
                return true;
            }
        },
        shape);
}

TEST(DiagramSceneProperties, GeneratedDiagramsOfEveryTypeHaveFiniteGeometry)
{
    Corpus corpus(20261217);
    for (const char* type : diagram_type_words) {
        for (int round = 0; round < 40; ++round) {
            const std::string body = corpus.body(type, 1 + corpus.pick(25));
            DiagramParse result = parse_diagram_source(type, body);
            // Generated bodies are only mostly valid, so one that the grammar refuses is skipped.
            // A body that does parse must yield a scene.
            if (!std::holds_alternative<DiagramModel>(result)) continue;
            const auto scene = build_scene(std::get<DiagramModel>(result));
            ASSERT_TRUE(scene) << type;
            EXPECT_GT(scene->width, 0) << type;
            EXPECT_GT(scene->height, 0) << type;
            for (const auto& shape : scene->shapes) ASSERT_TRUE(finite(shape)) << type << "\n" << body;
        }
    }
}

// The comparisons are strict, so boxes that merely touch do not overlap: with a at x 0 and width
// 10, and b at x 10, b.x < a.x + a.w is 10 < 10 and fails.
bool overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(DiagramSceneProperties, LayeredAndGridBoxesNeverOverlap)
{
    Corpus corpus(7);
    for (int round = 0; round < 200; ++round) {
        // n runs from 0 to 29, so both layouts also meet empty input.
        const std::size_t n = std::size_t(corpus.pick(30));
        std::vector<std::int64_t> widths;
        std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
        for (std::size_t i = 0; i < n; ++i) {
            widths.push_back(24 + corpus.pick(300));
            sizes.emplace_back(120 + corpus.pick(300), 28 + corpus.pick(200));
        }
        std::vector<GraphEdge> edges;
        // Without the n > 0 test, pick(0) would ask for the impossible range 0 to -1. Ends are
        // drawn independently, so self-loops, duplicates and cycles all occur.
        for (int e = corpus.pick(60); e > 0 && n > 0; --e) edges.emplace_back(corpus.pick(int(n)), corpus.pick(int(n)));
        for (const Placement& p : {layered_layout(widths, 44, 36, edges), grid_layout(sizes, 28)}) {
            for (std::size_t i = 0; i < p.boxes.size(); ++i) {
                // A right edge may pass the reported width by at most 20.
                EXPECT_LE(p.boxes[i].x + p.boxes[i].w, p.width + 20);
                for (std::size_t j = i + 1; j < p.boxes.size(); ++j) ASSERT_FALSE(overlap(p.boxes[i], p.boxes[j])) << round;
            }
        }
    }
}

// True for points on the outline, corners included. For a box at 10, 10 sized 20 by 20, (10, 15)
// passes, (15, 15) is inside and fails, and (10, 40) fails because its y is beyond the side.
bool on_side(const Point& p, const Rect& r)
{
    const bool within_x = p.x >= r.x && p.x <= r.x + r.w;
    const bool within_y = p.y >= r.y && p.y <= r.y + r.h;
    return ((p.x == r.x || p.x == r.x + r.w) && within_y) || ((p.y == r.y || p.y == r.y + r.h) && within_x);
}

TEST(DiagramSceneProperties, ConnectorEndsLieOnTheirBoxesSides)
{
    Corpus corpus(11);
    for (int round = 0; round < 2000; ++round) {
        // The two boxes are placed independently and may overlap or contain one another; the ends
        // must still lie on the outlines.
        const Rect a{corpus.pick(800), corpus.pick(800), 24 + corpus.pick(200), 28 + corpus.pick(100)};
        const Rect b{corpus.pick(800), corpus.pick(800), 24 + corpus.pick(200), 28 + corpus.pick(100)};
        const auto [start, end] = box_connector(a, b);
        ASSERT_TRUE(on_side(start, a) && on_side(end, b)) << round;
    }
    // In a laid-out entity diagram every relation starts and ends on the side of an entity box.
    for (int round = 0; round < 30; ++round) {
        const DiagramScene scene = scene_of("erd", corpus.body("erd", 1 + corpus.pick(20)));
        std::vector<Rect> boxes;
        // Entity boxes are told from other rectangles by their fill alone. The casts drop
        // fractions, so on_side compares whole units exactly.
        for (const SRect& r : all<SRect>(scene))
            if (r.fill == NativeRole::onAccent) boxes.push_back({std::int64_t(r.x), std::int64_t(r.y), std::int64_t(r.w), std::int64_t(r.h)});
        for (const SLine& line : all<SLine>(scene)) {
            for (const NativePoint& p : {line.points.front(), line.points.back()}) {
                const Point end{std::int64_t(p.x), std::int64_t(p.y)};
                EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const Rect& r) { return on_side(end, r); }));
            }
        }
    }
}

// A megabyte of chained edges: parsing stays linear and the scene is refused by size, quickly.
TEST(DiagramSceneProperties, HostileBodiesFinishQuickly)
{
    struct Case {
        const char* type;
        std::string body;
    };
    std::vector<Case> cases;
    std::string chain, relations, cycle, outline, flows;
    // Every line names a new node, so nodes and edges grow together until the text reaches
    // 1,048,576 bytes.
    for (int i = 0; chain.size() < (1u << 20); ++i) chain += "n" + std::to_string(i) + " -> n" + std::to_string(i + 1) + "\n";
    for (int i = 0; relations.size() < (1u << 20); ++i)
        relations += "n" + std::to_string(i) + " 1--* n" + std::to_string(i + 1) + "\n";
    // Only 50 nodes occur here, and the same 50 edges repeat: i = 1 gives n1 -> n8 and i = 8 gives
    // n8 -> n7. The body is large in statements, not in nodes.
    for (int i = 0; cycle.size() < (1u << 20); ++i)
        cycle += "n" + std::to_string(i % 50) + " -> n" + std::to_string((i * 7 + 1) % 50) + "\n";
    // The indent grows by two spaces a line up to 1998, then drops back to 0 at i = 1000. Those
    // first thousand lines take 1,001,000 bytes, so the body holds one full descent and the start
    // of a second.
    for (int i = 0; outline.size() < (1u << 20); ++i) outline += std::string(std::size_t(i % 1000) * 2, ' ') + "x\n";
    for (int i = 0; flows.size() < (1u << 20); ++i) flows += "s" + std::to_string(i) + " -> t" + std::to_string(i % 97) + ": 1.5\n";
    for (const char* type : {"flowchart", "state", "architecture", "class"}) cases.push_back({type, chain});
    cases.push_back({"erd", relations});
    cases.push_back({"c4", chain});
    cases.push_back({"sequence", chain});
    cases.push_back({"flowchart", cycle});
    cases.push_back({"mindmap", outline});
    cases.push_back({"sankey", flows});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The grammar itself reads the whole megabyte in linear time...
        const double parse_seconds = vorn_parse::testing::cpu_seconds_of([&] {
            DiagramParse result = parse_diagram_source(c.type, c.body);
            // A fatal assertion leaves only this lambda, so the time checks after it still run for
            // the case.
            ASSERT_TRUE(std::holds_alternative<DiagramModel>(result)) << std::get<DiagramError>(result).message;
            const auto scene = build_scene(std::get<DiagramModel>(result));
            // Most of the mindmap body is indentation and it has just 1,218 lines, so either
            // outcome is accepted for it.
            if (std::string_view(c.type) != "mindmap") EXPECT_FALSE(scene); // beyond the node or edge limit
        });
        EXPECT_LT(parse_seconds, 2.0);
        // ...and the scene entry turns such a body away before parsing it.
        const double scene_seconds = vorn_parse::testing::cpu_seconds_of([&] { (void)scene_from_source(c.type, c.body); });
        EXPECT_LT(scene_seconds, 0.5);
    }
    // Within the limits a dense graph still lays out at once.
    std::string dense;
    // Exactly max_scene_edges lines over 1000 ids, so a body that sits on the limit must still be
    // laid out. The multiplier spreads the targets: i = 0 gives n0 -> n11 and i = 100 gives n100
    // -> n711.
    for (int i = 0; i < int(max_scene_edges); ++i)
        dense += "n" + std::to_string(i % 1000) + " -> n" + std::to_string((i * 37 + 11) % 1000) + "\n";
    const double seconds = vorn_parse::testing::cpu_seconds_of([&] { EXPECT_FALSE(scene_of("flowchart", dense).shapes.empty()); });
    EXPECT_LT(seconds, 2.0);
}

} // namespace
} // namespace vorn_parse::diagram
