#pragma once
// The document's front matter: a YAML mapping between two "---" lines. Every field is optional;
// keys the record does not know are kept in `extra`.
#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn_parse {

enum class DocType {
    doc, guide, conversation, plan, agent, preference, report, proposal, incident, review, app,
    manifest, website, web, deck, slides, presentation, paper, contract, spec_document, spreadsheet,
    note
};
enum class DocStatus { draft, active, closed, archived, ratified };
enum class Scope { personal, workspace_private, workspace, repo, public_ };
enum class Confidence { low, medium, high };
enum class Relationship { produces, consumes, references, supersedes };
// The citation style of the document's references.
enum class Format { ieee, acm, article, mla, apa, chicago };

// Readers of the exact front-matter words (lower case, untrimmed). `Format` alone also takes the
// all-capitals and the capitalised spelling ("IEEE", "Ieee", "ieee").
std::optional<DocType> doc_type_from_word(std::string_view word);
std::optional<DocStatus> doc_status_from_word(std::string_view word);
std::optional<Scope> scope_from_word(std::string_view word);
std::optional<Confidence> confidence_from_word(std::string_view word);
std::optional<Relationship> relationship_from_word(std::string_view word);
std::optional<Format> format_from_word(std::string_view word);

std::string_view word_of(DocType value);
std::string_view word_of(DocStatus value);
std::string_view word_of(Scope value);
std::string_view word_of(Confidence value);
std::string_view word_of(Relationship value);
std::string_view word_of(Format value);

struct Related {
    std::string path;
    std::optional<Relationship> relationship;
};

struct FrontMatter {
    std::optional<std::string> title;
    std::optional<DocType> doc_type;
    std::optional<Format> format;
    std::optional<DocStatus> status;
    std::optional<Scope> scope;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> created;
    std::optional<std::string> updated;
    std::optional<std::string> author;
    std::optional<Confidence> confidence;
    std::optional<std::vector<Related>> related;
    std::optional<std::uint32_t> version;
    std::optional<std::vector<std::string>> contributors;
    std::optional<std::string> description;
    std::optional<std::string> workspace;
    std::optional<std::string> decision;
    std::unordered_map<std::string, YAML::Node> extra;
};

} // namespace vorn_parse
