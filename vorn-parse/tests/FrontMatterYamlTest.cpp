// The front-matter YAML as js-yaml 4 reads it (Node with the pinned package, tools/install-deps.sh --tests):
// whether the unclosed front matter's fix may close it (the text reads as the front matter record),
// and the values the front-matter rules read (type, status, confidence, and whether created and
// updated are there). Where the two readers part, the case names why.
#include "vorn-parse/src/lint/Lint.h"
#include "vorn-parse/src/parse/FrontMatterReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace vorn_parse;

namespace {

namespace fs = std::filesystem;

// `difference` also selects the assertion: nullptr requires equal readings, while a reason
// requires unequal ones, so an entry that no longer applies fails the test.
struct YamlCase {
    const char* name;
    const char* yaml;
    const char* difference; // why the readers part, or nullptr when they agree
};

// The order matters, because the texts go to Node as one array and the answers are matched back by
// index. The unclosed front matter test walks the same table.
const YamlCase kCases[] = {
    {"plain", "title: T\ntype: guide\nstatus: draft\nconfidence: high\ncreated: 2024-01-02\nupdated: 2024-02-03", nullptr},
    {"quoted words", "type: \"plan\"\nstatus: 'active'", nullptr},
    {"alias of a word", "base: &s draft\nstatus: *s\ntype: doc", nullptr},
    {"alias of a mapping", "defaults: &d {a: 1}\nmore: *d\ntype: doc", nullptr},
    {"duplicate key", "type: doc\ntype: plan", nullptr},
    {"tab after the colon", "type:\tdoc\nstatus:\tdraft", nullptr},
    {"tab indentation", "title: T\ntags:\n\t- a", nullptr},
    {"flow mapping", "{title: T, type: plan, status: closed}", nullptr},
    {"flow value for a word", "type: {a: 1}", nullptr},
    {"literal block scalar", "title: |\n  Two\n  lines\ntype: doc", nullptr},
    {"folded block scalar", "title: >-\n  Folded\n  text\nstatus: draft", nullptr},
    {"second document", "title: T\n--- # another\ntype: doc",
     "js-yaml refuses a stream of two documents; yaml-cpp reads the first and ignores the rest"},
    {"document end marker", "title: T\n...\n", nullptr},
    {"YAML 1.1 words", "title: yes\nstatus: no\ncreated: on\nupdated: off", nullptr},
    {"YAML 1.1 word as the type", "type: yes", nullptr},
    {"booleans", "status: true", nullptr},
    {"number", "confidence: 1", nullptr},
    {"null values", "type: ~\nstatus:\ncreated: null", nullptr},
    {"word with capitals", "status: Draft", nullptr},
    {"unknown word", "type: checkpoint", nullptr},
    {"sequence", "- a\n- b", nullptr},
    {"bare scalar", "just text", nullptr},
    {"comment only", "# nothing here",
     "a text of comments alone is an empty record for us (an empty front matter); js-yaml reads no value"},
    {"broken flow", "title: [a", nullptr},
    {"bad indentation", "title: T\n  type: doc", nullptr},
};

// The values the front-matter rules read, in one line per field.
struct Reading {
    // When `record` is false the other members stay at their defaults. Two refusals therefore
    // compare equal, whatever made each reader refuse.
    bool record = false;
    std::string type, status, confidence;
    bool created = false, updated = false;
    friend bool operator==(const Reading&, const Reading&) = default;
};

// Lets gtest print both readings when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Reading& r)
{
    return os << (r.record ? "record" : "no record") << " type=" << r.type << " status=" << r.status
              << " confidence=" << r.confidence << " created=" << r.created << " updated=" << r.updated;
}

Reading ours(const char* yaml)
{
    Reading r;
    // An empty span will do here, since no position enters the `Reading`.
    const FrontMatterOutcome outcome = read_front_matter(yaml, Span{});
    if (!outcome.front_matter) return r;
    const FrontMatter& fm = *outcome.front_matter;
    r.record = true;
    // `word_of` turns the enumerator back into its word, while `theirs` keeps the string js-yaml
    // returned. A new case should use the spelling `word_of` gives, or the readings differ
    // although both readers accept the word.
    if (fm.doc_type) r.type = word_of(*fm.doc_type);
    if (fm.status) r.status = word_of(*fm.status);
    if (fm.confidence) r.confidence = word_of(*fm.confidence);
    // Only presence is compared, so it does not matter how each reader represents a date.
    r.created = fm.created.has_value();
    r.updated = fm.updated.has_value();
    return r;
}

// js-yaml's answer read the same way: a record exists when the text loads to a mapping whose
// enumerated fields are absent, null or one of their words.
Reading theirs(const nlohmann::json& answer)
{
    Reading r;
    // The order of the two checks matters: `mapping` is looked up only once `ok` is true. Indexing
    // a const JSON object with a key it lacks is undefined, which is also why `contains` comes
    // first below.
    if (!answer["ok"].get<bool>() || !answer["mapping"].get<bool>()) return r;
    const nlohmann::json& f = answer["fields"];
    bool readable = true;
    // An absent or null field leaves `into` empty and the record readable. Anything that is not a
    // string, or a string the reader does not know, makes the whole record unreadable: `status:
    // true` fails on `is_string`, `status: Draft` on `reader`. The `auto` parameter lets one
    // lambda take three functions with different return types.
    const auto word = [&](const char* key, auto reader, std::string& into) {
        if (!f.contains(key) || f[key].is_null()) return;
        if (!f[key].is_string() || !reader(f[key].get<std::string>())) {
            readable = false;
            return;
        }
        into = f[key].get<std::string>();
    };
    word("type", doc_type_from_word, r.type);
    word("status", doc_status_from_word, r.status);
    word("confidence", confidence_from_word, r.confidence);
    const auto present = [&](const char* key) { return f.contains(key) && !f[key].is_null(); };
    r.created = present("created");
    r.updated = present("updated");
    r.record = readable;
    // Clears fields filled before the bad one was met. With `type: doc` and `status: Draft`,
    // `type` would otherwise hold "doc" and differ from the empty reading `ours` returns.
    if (!readable) r = Reading{};
    return r;
}

// Runs all the cases through a single Node process and returns its parsed output. It gives nullopt
// only when Node or the package is not installed. Output that is not JSON makes `parse` throw,
// which gtest reports as a failure, so a broken run is not taken for a missing tool.
std::optional<nlohmann::json> js_yaml_answers()
{
    const std::string node = VORN_NODE;
    const fs::path reader = VORN_YAML_READER_DIR;
    if (node.empty() || !fs::exists(reader / "node_modules/js-yaml/package.json")) return std::nullopt;
    nlohmann::json texts = nlohmann::json::array();
    for (const YamlCase& c : kCases) texts.push_back(c.yaml);
    // The process id keeps test processes running at the same time from overwriting each other's
    // input.
    const fs::path input = fs::temp_directory_path() / ("vorn-yaml-cases-" + std::to_string(getpid()) + ".json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Node opens it.
    std::ofstream(input) << texts.dump();
    // The single quotes keep a path with spaces as one argument in the shell that `popen` starts.
    const std::string command = "'" + node + "' '" + (fs::path(OXB_SOURCE_DIR) / "vorn-parse/tests/outside-yaml/read-yaml.mjs").string() +
                                "' '" + reader.string() + "' '" + input.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    if (pipe) {
        char buf[4096];
        // Reads until `fread` returns 0, so the child can write all its output before `pclose`
        // waits for it to exit.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    // Must come after `pclose`, since the child may read the file until it ends.
    fs::remove(input);
    return nlohmann::json::parse(output);
}

TEST(FrontMatterYaml, AgreesWithJsYamlOrNamesWhy)
{
    const auto answers = js_yaml_answers();
    if (!answers)
        GTEST_SKIP() << "Node or js-yaml is missing (" << VORN_YAML_READER_DIR
                     << "); tools/install-deps.sh --tests installs it with npm ci";
    // Stops the test on a count mismatch, because the loop below indexes the answers by case
    // number.
    ASSERT_EQ(answers->size(), std::size(kCases));
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const YamlCase& c = kCases[i];
        const Reading mine = ours(c.yaml), js = theirs((*answers)[i]);
        if (c.difference) EXPECT_NE(mine, js) << c.name << ": listed as a difference but the readers agree";
        else EXPECT_EQ(mine, js) << c.name;
    }
}

// The fix of an unclosed front matter follows the same decision: it closes text that reads as the
// record and leaves the rest alone.
TEST(FrontMatterYaml, UnclosedFixFollowsTheRecord)
{
    for (const YamlCase& c : kCases) {
        const std::string source = "---\n" + std::string(c.yaml) + "\n\nBody\n";
        const lint::CheckReport report = lint::check(source);
        const auto p002 = std::find_if(report.diagnostics.begin(), report.diagnostics.end(),
                                       [](const Diagnostic& d) { return d.code == "P002"; });
        // Cases that give no P002, or one for another reason, have no closing fix to check.
        if (p002 == report.diagnostics.end() || p002->message.find("never closed") == std::string::npos) continue;
        // The fix closes the region before the first blank line. If a case had its own blank line,
        // only the part above it would be closed, and `ours` on the full text would not be the
        // matching answer.
        const bool blank_inside = std::string_view(c.yaml).find("\n\n") != std::string_view::npos;
        if (!blank_inside) EXPECT_EQ(p002->fix.has_value(), ours(c.yaml).record) << c.name;
    }
}

} // namespace
