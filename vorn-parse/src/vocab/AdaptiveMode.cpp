/*
 * Converts between adaptive modes and their words through one table used in both directions,
 * matching after trimming and lowercasing.
 */
#include "vorn-parse/src/vocab/AdaptiveMode.h"

#include "vorn-parse/src/vocab/VocabWord.h"

namespace vorn_parse {
namespace {

// Must keep the declaration order of Value, since both directions use the index as the value.
constexpr std::array<std::string_view, 4> kAdaptiveModeWords{"tabs", "rail", "sidebar", "panels"};

} // namespace

std::optional<AdaptiveMode> AdaptiveMode::parse(std::string_view w) { return vocab::lookup_word<AdaptiveMode>(kAdaptiveModeWords, w); }
std::string_view AdaptiveMode::word() const { return kAdaptiveModeWords[value_]; }

} // namespace vorn_parse
