/*
 * Builds the benchmark texts by appending generated lines until a size or block count is reached.
 * The two ordinary corpora draw from a std::mt19937 with a constant seed, whose output the C++
 * standard fixes; the four hostile shapes follow from their size argument alone. Targets are
 * checked between whole pieces, so a text can end somewhat past its target.
 */
#include "Corpora.h"

#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/blocks/ResolveBlock.h"

#include <cmath>
#include <random>
#include <vector>

namespace vorn_bench {

// A section once begun is written whole, so the text never stops inside a code fence or table. A
// request for 0 bytes gives an empty string.
std::string markdown_corpus(std::size_t bytes)
{
    std::mt19937 rng(7);
    const char* words[] = {"amp", "gain", "**drive**", "tone", "`cab`", "mix", "*reverb*", "delay", "[take](https://x.example/t)",
                           "riff", "solo", "chorus", "tempo", "bus", "track", "the", "and", "with", "guitar", "pedal"};
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i) s += ' ';
            // The divisor must equal the number of entries in `words`: a larger one would read
            // past the array.
            s += words[rng() % 20];
        }
        return s + '.';
    };
    std::string out;
    for (int section = 0; out.size() < bytes; ++section) {
        out += "## Section " + std::to_string(section) + "\n\n";
        for (int p = 0; p < 3; ++p) out += sentence(40) + ' ' + sentence(25) + "\n" + sentence(30) + "\n\n";
        for (int i = 0; i < 5; ++i) out += "- " + sentence(8) + "\n";
        out += "\n> " + sentence(20) + "\n\n```cpp\nauto gain = db_to_linear(-6.0);\nprocess(buffer, gain);\n```\n\n";
        out += "| Band | Freq | Gain |\n|---|---:|---:|\n| Low | 80 | +2 |\n| Mid | 800 | -1 |\n| High | 8000 | +3 |\n\n";
    }
    return out;
}

std::string directive_corpus(std::size_t blocks)
{
    using namespace vorn_parse::blocks;
    std::vector<std::string> kinds;
    for (std::size_t k = 0; k < kBlockKindCount; ++k) {
        const auto kind = static_cast<BlockKind>(k);
        if (has_grammar(kind)) kinds.emplace_back(block_kind_name(kind));
    }
    const char* containers[] = {"section", "panel", "sidebar", "tab-content", "drawer", "modal", "panel-slot"};
    const char* bodies[] = {
        "## Overview\nThe **drive** stage feeds the cab.\n- [x] Record DI @ana\n- [ ] Reamp the take\n",
        "label: Gain\nvalue: -6 dB\n- item one — first detail\n- item two — second detail\n",
        "| Band | Freq | Gain |\n|---|---:|---:|\n| Low | 80 | +2 |\n| High | 8000 | +3 |\n",
        "[Docs](https://x.example/docs)\n[Store](/store)\nname: string required\n",
        "A paragraph of plain text with a [link](https://x.example) and `code`.\n"};

    std::mt19937 rng(11);
    std::string out;
    std::size_t made = 0;
    auto leaf = [&](std::size_t colons, std::size_t i) {
        const std::string& kind = kinds[i % kinds.size()];
        const std::string fence(colons, ':');
        out += fence + kind + "[id=" + kind + std::to_string(i) + " label=\"Item " + std::to_string(i)
            + "\" title=\"Title " + std::to_string(i) + "\" type=info value=" + std::to_string(i % 97) + "]\n";
        out += bodies[rng() % 5];
        out += fence + "\n";
        ++made;
    };
    // A plain round makes one block and a container round makes its depth plus one, so 28 rounds
    // make 21 + 28 + 7 = 56 blocks. The last round can pass the target by up to seven.
    for (std::size_t i = 0; made < blocks; ++i) {
        if (i % 4 == 3) {
            // Containers nested 1 to 7 deep around a leaf, each level with text and attributes.
            const std::size_t depth = 1 + (i / 4) % 7;
            for (std::size_t d = 0; d < depth; ++d) {
                // Fences shorten inwards, so each closer fits one open level: at depth 2 the
                // openers have 4 and 3 colons and the leaf has 2.
                out += std::string(depth - d + 2, ':') + containers[(i + d) % 7] + "[id=n" + std::to_string(i) + '_'
                    + std::to_string(d) + " position=left width=\"100 200 300\"]\nText at level " + std::to_string(d) + ".\n";
                ++made;
            }
            leaf(2, i);
            // Testing before the decrement lets the unsigned index reach 0 and stop without
            // wrapping.
            for (std::size_t d = depth; d-- > 0;) out += std::string(depth - d + 2, ':') + "\n";
        } else {
            leaf(2, i);
        }
        out += "\nSome Markdown between blocks, with **bold** text.\n\n";
    }
    return out;
}

std::string closers_of_absent_count(std::size_t bytes)
{
    std::string out = ":::::outer\n";
    // At five bytes each the openers fill an eighth of the text: 65,536 bytes give 1,638 openers.
    // The open blocks have 5 or 3 colons, so the two-colon lines that follow match none of them.
    const std::size_t openers = bytes / 40;
    for (std::size_t i = 0; i < openers; ++i) out += ":::a\n";
    while (out.size() + 7 < bytes) out += "::\n";
    return out + ":::::\n";
}

std::string many_colon_counts(std::size_t bytes)
{
    // Distinct counts c = 3 … K+2 cost about K²/2 bytes; give them half the text.
    const auto counts = static_cast<std::size_t>(std::sqrt(static_cast<double>(bytes)));
    std::string out = std::string(counts + 4, ':') + "page\n";
    // For 65,536 bytes, counts is 256: the openers run from 3 to 258 colons and take 33,920 bytes,
    // inside a page fence of 260 that none of them equals.
    for (std::size_t c = 3; c < counts + 3; ++c) out += std::string(c, ':') + "a\n";
    while (out.size() + counts + 6 < bytes) out += "text line\n";
    return out + std::string(counts + 4, ':') + "\n";
}

std::string unclosed_openers(std::size_t bytes)
{
    std::string out;
    for (std::size_t i = 0; out.size() < bytes; ++i)
        out += i % 3 == 0 ? "::note[id=n" + std::to_string(i) + "]\ntext\n" : i % 3 == 1 ? ":::section\n" : "::::panel\nbody\n";
    return out;
}

std::string deep_nesting(std::size_t bytes)
{
    constexpr std::size_t kDepth = 48;
    const char* containers[] = {"panel", "sidebar", "tab-content", "drawer", "modal", "panel-slot"};
    // Each level gets its text twice, after the opener and before the closer. The share is rounded
    // up to whole 40-byte lines: 65,536 bytes give 682, which becomes 720.
    const std::size_t per_level = bytes / (2 * kDepth);
    std::string text_block;
    while (text_block.size() < per_level) text_block += "Text of this level with **bold** words.\n";
    std::string out;
    for (std::size_t d = 0; d < kDepth; ++d)
        out += std::string(kDepth + 2 - d, ':') + containers[d % 6] + "[id=d" + std::to_string(d) + "]\n" + text_block;
    for (std::size_t d = kDepth; d-- > 0;) out += text_block + std::string(kDepth + 2 - d, ':') + "\n";
    return out;
}

} // namespace vorn_bench
