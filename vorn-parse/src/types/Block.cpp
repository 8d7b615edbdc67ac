#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

Span Block::span() const
{
    return std::visit([](const auto& variant) { return variant.span; }, value);
}

} // namespace vorn_parse
