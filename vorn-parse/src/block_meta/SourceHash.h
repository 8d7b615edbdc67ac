#pragma once
// The hash that ties a block-metadata table to one source text.
#include <cstdint>
#include <string_view>

namespace vorn_parse {

// SipHash with c compression and d finalisation rounds and the keys (k0, k1).
std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1, int c_rounds, int d_rounds);

// SipHash-1-3 with both keys zero over the text's bytes followed by one byte 0xFF.
std::uint64_t source_hash(std::string_view text);

} // namespace vorn_parse
