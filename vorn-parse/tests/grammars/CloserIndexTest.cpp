// The closer index gives exactly the answers of the one-scan-per-opener reader, in linear time.
#include "vorn-parse/src/blocks/NestedDirectives.h"
#include "vorn-parse/src/blocks/containers/CloserIndex.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/tests/CpuTime.h"

#include <gtest/gtest.h>

#include <random>

using namespace vorn_parse;
using namespace vorn_parse::blocks;

TEST(CloserIndex, AgreesWithScanContainerCloseOnRandomBodies)
{
    const std::vector<std::string> vocabulary = {"::a", ":::b", "::::c", ":: d", "::: e", "::", ":::", "::::",
                                                 "```", "~~~", "text", "", "  ::  ", "::x[y=1]", ":"};
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        // Short bodies, and long ones whose walks outrun the few lines tried before a whole count's pass.
        std::vector<std::string> storage(1 + rng() % (round % 4 == 0 ? 160 : 14));
        for (auto& line : storage) line = vocabulary[rng() % vocabulary.size()];
        const std::vector<std::string_view> lines(storage.begin(), storage.end());
        CloserIndex index(lines);
        // The same lines as one body (some ended by CR LF), read line by line.
        std::string body;
        std::vector<std::size_t> starts;
        for (const auto& line : storage) {
            starts.push_back(body.size());
            body += line + (rng() % 3 == 0 ? "\r\n" : "\n");
        }
        CloserIndex walked(body);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto opener = opening_directive(text::trim(lines[i]));
            if (!opener) continue;
            const auto expected = scan_container_close(lines, i + 1, opener->colons);
            const auto actual = index.close(i, opener->colons);
            ASSERT_EQ(actual, expected) << "round " << round << " line " << i;
            const auto at = walked.closer_line_start(i, opener->colons);
            ASSERT_EQ(at.has_value(), expected.has_value()) << "round " << round << " line " << i;
            if (at) EXPECT_EQ(*at, std::make_pair(expected->second, starts[expected->second])) << "round " << round;
        }
    }
}

// Inside a parse, a body that is a stretch of the source is answered from the whole source's index:
// lines before the body (fences among them) and closers after it must not change any answer.
TEST(CloserIndex, TheWholeSourceIndexAnswersAsTheBodyOwn)
{
    const std::vector<std::string> vocabulary = {"::a", ":::b", "::::c", ":: d", "::: e", "::", ":::", "::::",
                                                 "```", "~~~", "text", "", "  ::  ", "::x[y=1]"};
    std::mt19937 rng(11);
    auto lines_of = [&](std::size_t n) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k) out += vocabulary[rng() % vocabulary.size()] + "\n";
        return out;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string before = lines_of(rng() % 6), middle = lines_of(1 + rng() % (round % 4 == 0 ? 120 : 12));
        const std::string source = before + middle + lines_of(rng() % 6);
        // The body as a container holds it: without the final line feed.
        const std::string_view body = std::string_view(source).substr(before.size(), middle.size() - 1);
        const SourceClosersScope scope(source);
        BodyClosers from_source(body, before.size());
        CloserIndex own(body);
        for (text::BodyLineCursor line(body); !line.done(); line.next()) {
            const auto opener = opener_view(text::trim(line.line()));
            if (!opener) continue;
            EXPECT_EQ(from_source.closer_line_start(line.index(), line.start(), opener->colons),
                      own.closer_line_start(line.index(), opener->colons))
                << "round " << round << " line " << line.index() << "\n" << source;
        }
    }
}

TEST(CloserIndex, ThousandsOfUnclosedOpenersStayFast)
{
    std::string body;
    for (int i = 0; i < 40000; ++i) body += "::a\n:::b\n";
    body += "::\n";
    std::vector<Block> children;
    const double seconds = vorn_parse::testing::cpu_seconds_of([&] { children = parse_page_children_at(body, std::nullopt); });
    EXPECT_EQ(children.size(), 80000u);
    EXPECT_LT(seconds, 5.0);
}
