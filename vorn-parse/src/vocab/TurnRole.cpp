/*
 * Decides who is speaking from an explicit role first and from the participant's name second, and
 * falls back to "human" when neither is recognised.
 */
#include "vorn-parse/src/vocab/TurnRole.h"

#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/vocab/VocabWord.h"

#include <array>

namespace vorn_parse {
namespace {

constexpr std::array<std::string_view, 16> kAiNames{"ai", "bot", "gpt", "llm", "opus", "dyra", "vorny", "agent",
                                                    "model", "haiku", "claude", "sonnet", "gemini", "chatgpt",
                                                    "copilot", "assistant"};

} // namespace

std::string_view turn_role(std::string_view participant, std::optional<std::string_view> role)
{
    // An unrecognised role does not settle the matter: role "narrator" with participant "Bot"
    // falls through to the name and gives "ai".
    if (role) {
        const std::string r = vocab::normalised_word(*role);
        if (text::one_of(r, {"ai", "bot", "model", "agent", "assistant"})) return "ai";
        if (text::one_of(r, {"user", "human", "person"})) return "human";
        if (r == "system") return "system";
    }
    const std::string name = vocab::normalised_word(participant);
    if (name == "system") return "system";
    // The whole normalised name must match, so "Bot" is "ai" but "my bot" is "human".
    for (auto ai : kAiNames)
        if (ai == name) return "ai";
    return "human";
}

} // namespace vorn_parse
