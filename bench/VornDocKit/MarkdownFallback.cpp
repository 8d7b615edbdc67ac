// The parser's Markdown fallback of a whole document, for the document bench. No Qt header here.
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/types/Block.h"

#include <string>

namespace OxbaneBench {

std::string parserMarkdownFallback(const std::string& markup)
{
    const vorn_parse::ParseResult parsed = vorn_parse::parse(markup);
    std::string text;
    for (const vorn_parse::Block& block : parsed.doc.blocks) text += vorn_parse::render_md::render_block(block) + "\n\n";
    return text;
}

} // namespace OxbaneBench
