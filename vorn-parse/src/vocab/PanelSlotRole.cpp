#include "vorn-parse/src/vocab/PanelSlotRole.h"

#include "vorn-parse/src/vocab/VocabWord.h"

namespace vorn_parse {
namespace {

constexpr std::array<std::string_view, 2> kWords{"navigator", "work"};

} // namespace

std::optional<PanelSlotRole> PanelSlotRole::parse(std::string_view w) { return vocab::lookup_word<PanelSlotRole>(kWords, w); }
std::string_view PanelSlotRole::word() const { return kWords[value_]; }

} // namespace vorn_parse
