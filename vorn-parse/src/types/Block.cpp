#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

Span Block::span() const
{
    return std::visit([](const auto& variant) { return variant.span; }, value);
}

Block::Block(const Block& other) = default;
Block::Block(Block&& other) noexcept(std::is_nothrow_move_constructible_v<BlockVariant>) = default;
Block& Block::operator=(const Block& other) = default;
Block& Block::operator=(Block&& other) noexcept(std::is_nothrow_move_assignable_v<BlockVariant>) = default;
Block::~Block() = default;

} // namespace vorn_parse
