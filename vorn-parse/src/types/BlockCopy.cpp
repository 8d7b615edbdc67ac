#include "vorn-parse/src/types/Block.h"

// A block's copies, apart from its moves (Block.cpp): see there.

namespace vorn_parse {

Block::Block(const Block& other) = default;
Block& Block::operator=(const Block& other) = default;

} // namespace vorn_parse
