#pragma once
// The texts the parser benchmarks read: plain Markdown, directive-heavy VornDoc, and the hostile
// shapes that once took quadratic time or memory. Each is generated from a fixed seed, so every run
// reads the same bytes.
#include <cstddef>
#include <string>

namespace vorn_bench {

// About `bytes` of ordinary Markdown: headings, paragraphs with inline markup, lists, quotes, code
// fences and tables, the mix of an assistant's long answer.
std::string markdown_corpus(std::size_t bytes);

// At least `blocks` directive blocks of every kind that has a grammar, with attributes and bodies,
// Markdown between them and containers nested up to seven deep.
std::string directive_corpus(std::size_t blocks);

// Hostile shapes of about `bytes` each.
// A deep stack of open blocks and a long run of closers of a count nobody on the stack has.
std::string closers_of_absent_count(std::size_t bytes);
// A container whose body holds openers of as many distinct colon counts as fit, over a long body.
std::string many_colon_counts(std::size_t bytes);
// Openers that are never closed, at top level and nested.
std::string unclosed_openers(std::size_t bytes);
// Containers nested 48 deep (the deepest the grammars read), each level with text of its own.
std::string deep_nesting(std::size_t bytes);

} // namespace vorn_bench
