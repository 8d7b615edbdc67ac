#include "vorn-parse/src/vocab/AppShellLayout.h"

#include "vorn-parse/src/vocab/VocabWord.h"

#include <array>

namespace vorn_parse {
namespace {

template <typename T, std::size_t N>
std::optional<T> lookup(const std::array<std::string_view, N>& words, std::string_view word)
{
    const std::string w = vocab::normalised_word(word);
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == w) return T(static_cast<typename T::Value>(i));
    return std::nullopt;
}

constexpr std::array<std::string_view, 4> kLayoutWords{"sidebar-main-panel", "tabs", "adaptive", "panels"};
constexpr std::array<std::string_view, 4> kModeWords{"tabs", "rail", "sidebar", "panels"};
constexpr std::array<std::string_view, 2> kRoleWords{"navigator", "work"};

} // namespace

std::optional<AppShellLayout> AppShellLayout::parse(std::string_view w) { return lookup<AppShellLayout>(kLayoutWords, w); }
std::string_view AppShellLayout::word() const { return kLayoutWords[value_]; }
std::optional<AdaptiveMode> AdaptiveMode::parse(std::string_view w) { return lookup<AdaptiveMode>(kModeWords, w); }
std::string_view AdaptiveMode::word() const { return kModeWords[value_]; }
std::optional<PanelSlotRole> PanelSlotRole::parse(std::string_view w) { return lookup<PanelSlotRole>(kRoleWords, w); }
std::string_view PanelSlotRole::word() const { return kRoleWords[value_]; }

} // namespace vorn_parse
