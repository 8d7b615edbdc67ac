// Text and knowledge blocks: callout, code, decision, details, footnote, info card and the two
// provenance cards. Every kind but the info card keeps its body unchanged as Markdown `content`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

enum class CalloutType : std::uint8_t { Info, Warning, Danger, Tip, Note, Success, Context };
enum class DecisionStatus : std::uint8_t { Proposed, Accepted, Rejected, Superseded };
// Same four words, same order, as RowState.
enum class InfoCardState : std::uint8_t { Default, Loading, Empty, Active };

std::string_view word(CalloutType);
std::string_view word(DecisionStatus);
std::string_view word(InfoCardState);

struct Callout {
    CalloutType callout_type = CalloutType::Info;
    std::optional<std::string> title;
    std::string content;
    Span span;
    bool operator==(const Callout&) const = default;
};

struct Code {
    std::optional<std::string> language;   // attribute "lang"
    std::optional<std::string> file_path;  // attribute "file"
    std::vector<std::string> highlight;    // line specs as texts, empty pieces kept
    std::string content;
    Span span;
    bool operator==(const Code&) const = default;
};

struct Decision {
    DecisionStatus status = DecisionStatus::Proposed;
    std::optional<std::string> date;
    std::vector<std::string> deciders;
    std::string content;
    Span span;
    bool operator==(const Decision&) const = default;
};

struct Details {
    std::optional<std::string> title;
    bool open = false;
    std::string content;
    Span span;
    bool operator==(const Details&) const = default;
};

struct Footnote {
    std::optional<std::string> id;
    std::string content;
    Span span;
    bool operator==(const Footnote&) const = default;
};

struct InfoCard {
    std::string intent = "general";
    std::string title;
    std::string subtitle;
    std::string summary;
    std::optional<std::string> image;
    // label, value; boxed so that every Block stays small
    Box<std::vector<std::pair<std::string, std::string>>> facts;
    std::vector<std::string> steps;
    InfoCardState state = InfoCardState::Default;
    Span span;
    bool operator==(const InfoCard&) const = default;
};

struct AiContext {
    std::optional<std::string> model;
    std::optional<std::uint32_t> tokens;
    bool loaded = false;
    std::string content;
    Span span;
    bool operator==(const AiContext&) const = default;
};

struct AiGenerated {
    std::optional<std::string> model;
    std::optional<std::string> date;
    bool reviewed = false;
    std::string content;
    Span span;
    bool operator==(const AiGenerated&) const = default;
};

}  // namespace vorn_parse
