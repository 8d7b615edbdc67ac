/*
 * Reads and writes the words of app shell layouts through one shared table; an unknown word gives
 * no value, leaving the default to the caller.
 */
#include "vorn-parse/src/vocab/AppShellLayout.h"

#include "vorn-parse/src/vocab/VocabWord.h"

namespace vorn_parse {
namespace {

// Must keep the order of Value: index 0 is sidebar_main_panel, whose word has hyphens.
constexpr std::array<std::string_view, 4> kAppShellLayoutWords{"sidebar-main-panel", "tabs", "adaptive", "panels"};

} // namespace

std::optional<AppShellLayout> AppShellLayout::parse(std::string_view w) { return vocab::lookup_word<AppShellLayout>(kAppShellLayoutWords, w); }
std::string_view AppShellLayout::word() const { return kAppShellLayoutWords[value_]; }

} // namespace vorn_parse
