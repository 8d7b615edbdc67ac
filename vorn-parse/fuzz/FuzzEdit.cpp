// The lint and edit services on any bytes: `check_with` under random settings, the block list and
// the search result as JSON, and `apply_json` with random operation JSON (well-formed operations
// aimed at the document's own ids, and raw bytes). Every JSON answer must read back, every fix must
// lie inside the source, every edit is whole or refused with a message, and the idempotent
// operations are idempotent.
#include "vorn-parse/fuzz/FuzzRequire.h"
#include "vorn-parse/src/edit/EditOps.h"
#include "vorn-parse/src/lint/Lint.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vorn_parse;
using vorn_fuzz::require;

namespace {

// Splits the fuzzer's bytes into a mode and a source, then puts the source through one of four
// checks: lint, block list, search or a single edit. All choices are drawn from one data provider,
// so adding, dropping or reordering a draw changes what a saved input means. Each check calls the
// service and holds its answer to rules through require; nothing is carried over from one input to
// the next.
constexpr std::array<const char*, 10> kOps{"replace", "insert_after", "remove",       "move",      "set_attr",
                                           "set_site_key", "set_text", "replace_text", "stamp_ids", "fold"};
// "op" stands here too, but random_op skips it, so the operation it picked first stays.
constexpr std::array<const char*, 10> kFields{"id", "route", "source", "before", "key",
                                              "value", "text", "find", "replace", "op"};

// accept only checks the text, without throwing, where parse would throw on bad JSON.
bool valid_json(const std::string& text)
{
    return nlohmann::json::accept(text);
}

void lint_once(FuzzedDataProvider& in, const std::string& source)
{
    lint::LintConfig config;
    // Each code is switched off on its own draw, so any mix of the five can come up, none and all
    // included.
    for (const char* code : {"P001", "L020", "L001", "V001", "L031"})
        if (in.ConsumeBool()) config.disabled.insert(code);
    if (in.ConsumeBool()) config.severity_overrides["L001"] = Severity::info;
    if (in.ConsumeBool()) config.extra_values["type"].insert(in.ConsumeRandomLengthString(12));
    const lint::CheckReport report = lint::check_with(source, config);
    // The fixes' offsets are measured against this text's length, not the raw source's.
    const std::string normalised = edit::normalise(source);
    std::size_t last = 0;
    for (const Diagnostic& d : report.diagnostics) {
        // A finding without a span counts as offset 0, so it must come before any that starts
        // later: none, 0, 5, 5 passes, while 5 and then none fails.
        const std::size_t at = d.span ? d.span->start_offset : 0;
        require(at >= last, "findings sorted by offset");
        last = at;
        require(!config.disabled.contains(d.code), "disabled codes removed");
        if (!d.fix) continue;
        // Empty spans are allowed, and so is the very end: in a text of 10 bytes 10 to 10 passes,
        // 10 to 11 does not.
        for (const TextEdit& e : d.fix->edits)
            require(e.span.start_offset <= e.span.end_offset && e.span.end_offset <= normalised.size(),
                    "a fix edits inside the source");
    }
    // Takes the source alone, so the settings drawn above have no part in this answer.
    require(valid_json(lint::diagnostics_json(source)), "diagnostics JSON reads back");
}

// Half the draws give raw bytes, mostly no JSON at all; the others an object with a known
// operation and a random choice of fields.
std::string random_op(FuzzedDataProvider& in, const std::vector<edit::BlockRef>& rows)
{
    if (in.ConsumeBool()) return in.ConsumeRandomLengthString(64);
    nlohmann::json op = nlohmann::json::object();
    op["op"] = kOps[in.ConsumeIntegralInRange<std::size_t>(0, kOps.size() - 1)];
    // Aims at a block the document has about half the time. A row without an id falls through to
    // the random string, as does an empty list.
    const auto pick_id = [&]() -> nlohmann::json {
        if (!rows.empty() && in.ConsumeBool()) {
            const auto& row = rows[in.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)];
            if (row.id) return *row.id;
        }
        return in.ConsumeRandomLengthString(8);
    };
    // Fields are left out at random, and about one in ten of the plain ones is null, so missing
    // and null values both reach apply_json.
    for (const char* field : kFields) {
        if (!in.ConsumeBool()) continue;
        const std::string name = field;
        if (name == "id" || name == "before") op[name] = pick_id();
        else if (name == "op") continue;
        else if (in.ConsumeIntegralInRange<int>(0, 9) == 0) op[name] = nullptr;
        else op[name] = in.ConsumeRandomLengthString(24);
    }
    // The drawn strings may be ill-formed UTF-8, on which dump would throw by default; replace
    // writes U+FFFD for the bad bytes instead.
    return op.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void edit_once(FuzzedDataProvider& in, const std::string& source)
{
    const std::vector<edit::BlockRef> rows = edit::list_blocks(source);
    const std::string op_json = random_op(in, rows);
    const edit::EditOutcome outcome = edit::apply_json(source, op_json);
    if (const auto* error = std::get_if<edit::EditError>(&outcome)) {
        require(!error->message.empty(), "a refusal says why");
        return;
    }
    const std::string& edited = std::get<std::string>(outcome);
    // Reached only once the edit was accepted. parse and value throw on anything but an object
    // whose "op", if there, is a string, so raw bytes that apply_json accepts must be that too.
    const nlohmann::json op = nlohmann::json::parse(op_json);
    const std::string name = op.value("op", std::string());
    if (name == "stamp_ids" || name == "set_attr" || name == "set_site_key") {
        // The same operation on its own result changes nothing more.
        const edit::EditOutcome again = edit::apply_json(edited, op_json);
        // Must stand before the require below, to write the texts out while they are at hand: the
        // operation, the source, the first result, and the second result or its refusal.
        if (!(std::holds_alternative<std::string>(again) && std::get<std::string>(again) == edited) &&
            std::getenv("VORN_FUZZ_DUMP")) {
            std::FILE* f = std::fopen(std::getenv("VORN_FUZZ_DUMP"), "wb");
            const std::string again_text = std::holds_alternative<std::string>(again)
                                               ? std::get<std::string>(again)
                                               : std::get<edit::EditError>(again).message;
            for (const std::string* t : {&op_json, &source, &edited, &again_text}) {
                std::fwrite(t->data(), 1, t->size(), f);
                std::fputs("\n=====\n", f);
            }
            std::fclose(f);
        }
        require(std::holds_alternative<std::string>(again) && std::get<std::string>(again) == edited,
                "an idempotent edit settles at once");
    }
    (void)edit::list_blocks(edited); // the result reads as a document again
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Longer inputs are passed over; exactly 65536 bytes still run.
    if (size > (1u << 16)) return 0;
    FuzzedDataProvider in(data, size);
    // Numbers and bools are taken from the end of the data, strings from its front.
    const int mode = in.ConsumeIntegralInRange<int>(0, 3);
    // Ends at a backslash followed by anything but a second one; what is left feeds the later
    // draws. Without such a backslash the source takes it all and later draws give false, the
    // lowest value or an empty string: edit_once then sends {"op":"replace"}.
    const std::string source = in.ConsumeRandomLengthString(size);
    switch (mode) {
    case 0: lint_once(in, source); break;
    case 1: {
        const std::string json = edit::list_blocks_json(source);
        // The order matters: parse runs only on text already found valid.
        require(valid_json(json) && nlohmann::json::parse(json).is_array(), "block list JSON reads back");
        break;
    }
    case 2: {
        const std::string query = in.ConsumeRandomLengthString(32);
        const std::string json = edit::find_text_json(source, query, std::nullopt);
        require(valid_json(json), "search JSON reads back");
        // Hits are bounded by the normalised text, as the fixes are in lint_once, but a hit must
        // not be empty.
        const std::size_t length = edit::normalise(source).size();
        const nlohmann::json result = nlohmann::json::parse(json);
        for (const auto& hit : result["hits"])
            require(hit["start_offset"].get<std::size_t>() < hit["end_offset"].get<std::size_t>() &&
                        hit["end_offset"].get<std::size_t>() <= length,
                    "a hit lies inside the source");
        break;
    }
    // Mode 3, the only one left.
    default: edit_once(in, source); break;
    }
    return 0;
}
