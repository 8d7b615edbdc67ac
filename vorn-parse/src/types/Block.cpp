#include "vorn-parse/src/types/Block.h"

// The copies are in BlockCopy.cpp: each half of the variant's special members takes about 1 GB to
// compile, the whole more than 1.7 GB.

namespace vorn_parse {

Span Block::span() const
{
    return std::visit([](const auto& variant) { return variant.span; }, value);
}

Block::Block(Block&& other) noexcept(std::is_nothrow_move_constructible_v<BlockVariant>) = default;
Block& Block::operator=(Block&& other) noexcept(std::is_nothrow_move_assignable_v<BlockVariant>) = default;
Block::~Block() = default;

} // namespace vorn_parse
