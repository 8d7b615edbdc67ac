/*
 * Maps panel slot roles to words and back through one table; an unreadable word gives nothing
 * rather than the default work role.
 */
#include "vorn-parse/src/vocab/PanelSlotRole.h"

#include "vorn-parse/src/vocab/VocabWord.h"

namespace vorn_parse {
namespace {

// Must keep the order of Value, because the index is cast to it.
constexpr std::array<std::string_view, 2> kPanelSlotRoleWords{"navigator", "work"};

} // namespace

std::optional<PanelSlotRole> PanelSlotRole::parse(std::string_view w) { return vocab::lookup_word<PanelSlotRole>(kPanelSlotRoleWords, w); }
std::string_view PanelSlotRole::word() const { return kPanelSlotRoleWords[value_]; }

} // namespace vorn_parse
