/*
 * Lints a parsed document and collects the findings as diagnostics. Each block is visited by a set
 * of overloads, one per checked kind, which append to a shared list; the document-wide checks for
 * front matter and repeated page routes surround that walk. Nothing in the document is changed,
 * and findings come out in the order of the passes rather than of source position.
 */
#include "vorn-parse/src/validate/Validate.h"

#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/VornDoc.h"

#include <array>
#include <map>
#include <set>
#include <string_view>

namespace vorn_parse::lint {
namespace {

using text::is_blank;

// Findings made here carry no automatic fix, hence the final nullopt. A span of nullopt marks a
// finding about the document as a whole.
void add(std::vector<Diagnostic>& out, const char* code, Severity severity, std::string message,
         std::optional<Span> span)
{
    out.push_back(Diagnostic{code, severity, std::move(message), span, std::nullopt});
}

std::string quoted(std::string_view value)
{
    return std::string("\"").append(value).append("\"");
}

// Visitor for one block. It holds a reference to the caller's list, so it must not outlive it, and
// every finding it makes carries the span of the whole block, even when the cause is a single
// entry.
struct BlockChecks {
    std::vector<Diagnostic>& out;
    Span span;

    void error(const char* code, std::string message) { add(out, code, Severity::error, std::move(message), span); }
    void warning(const char* code, std::string message) { add(out, code, Severity::warning, std::move(message), span); }

    // Both tests run independently, so a metric lacking label and value yields two errors.
    void operator()(const Metric& b)
    {
        if (b.label.empty()) error("V010", "Metric block is missing required attribute: label");
        if (b.value.empty()) error("V011", "Metric block is missing required attribute: value");
    }
    void operator()(const Figure& b)
    {
        if (b.src.empty()) error("V020", "Figure block is missing required attribute: src");
    }
    // A block with neither headers nor rows draws no finding; only headers without rows do.
    void operator()(const Data& b)
    {
        if (!b.headers.empty() && b.rows.empty()) warning("V030", "Data block has headers but zero data rows");
    }
    void operator()(const Callout& b)
    {
        // Body text is tested with is_blank, so a body of spaces and newlines counts as empty,
        // whereas the attribute tests use empty() and accept a lone space.
        if (is_blank(b.content)) warning("V040", "Callout block has empty content");
    }
    void operator()(const Code& b)
    {
        if (is_blank(b.content)) warning("V050", "Code block has empty content");
    }
    void operator()(const Decision& b)
    {
        if (is_blank(b.content)) warning("V060", "Decision block has empty body");
    }
    void operator()(const Tabs& b)
    {
        if (b.tabs.empty()) warning("V070", "Tabs block has no tab panels");
    }
    void operator()(const Quote& b)
    {
        if (is_blank(b.content)) warning("V080", "Quote block has empty content");
    }
    void operator()(const Cta& b)
    {
        if (b.label.empty()) error("V090", "Cta block is missing required attribute: label");
        if (b.href.empty()) error("V091", "Cta block is missing required attribute: href");
    }
    void operator()(const HeroImage& b)
    {
        if (b.src.empty()) error("V100", "HeroImage block is missing required attribute: src");
    }
    void operator()(const Testimonial& b)
    {
        if (is_blank(b.content)) warning("V110", "Testimonial block has empty content");
    }
    void operator()(const Faq& b)
    {
        if (b.items.empty()) warning("V120", "Faq block has no question/answer items");
    }
    // At most one finding: without headers the rows are not looked at.
    void operator()(const PricingTable& b)
    {
        if (b.headers.empty())
            warning("V130", "PricingTable block has no headers (tier names)");
        else if (b.rows.empty())
            warning("V131", "PricingTable block has headers but zero feature rows");
    }
    void operator()(const Page& b)
    {
        if (b.route.empty()) error("V140", "Page block is missing required attribute: route");
    }
    void operator()(const Nav& b)
    {
        if (b.items.empty()) warning("V150", "Nav block has no navigation items");
    }
    void operator()(const App& b)
    {
        if (b.name.empty()) error("V200", "App block is missing required attribute: name");
    }
    void operator()(const Deploy& b)
    {
        // Absence has to be tested first, since the next branch dereferences env. The word must
        // match exactly: "Staging" gets V202.
        if (!b.env)
            error("V201", "Deploy block is missing required attribute: env");
        else if (!text::one_of(*b.env, {"develop", "staging", "production"}))
            warning("V202", "Deploy env " + quoted(*b.env) + " is not one of: develop, staging, production");
    }
    void operator()(const InfraEnv& b)
    {
        // Unlike a deploy block's env, a missing tier is only a warning.
        if (!b.tier)
            warning("V203", "Env block is missing tier attribute");
        else if (!text::one_of(*b.tier, {"required", "recommended", "optional", "defaults"}))
            warning("V204", "Env tier " + quoted(*b.tier) + " is not one of: required, recommended, optional, defaults");
    }
    void operator()(const Health& b)
    {
        if (!b.path) error("V205", "Health block is missing required attribute: path");
    }
    void operator()(const Smoke& b)
    {
        // Each check is judged on its own and numbered from 1 in the message, so a bad method at
        // index 0 is reported as "Smoke check 1". Matching is case-sensitive: "get" is reported.
        for (std::size_t i = 0; i < b.checks.size(); ++i) {
            const std::string& method = b.checks[i].method;
            if (!text::one_of(method, {"GET", "PUT", "POST", "HEAD", "PATCH", "DELETE", "OPTIONS"}))
                warning("V206", "Smoke check " + std::to_string(i + 1) + " has unrecognized HTTP method: " + method);
        }
    }
    void operator()(const Concurrency& b)
    {
        // Compared only when both limits are given. Equal limits pass; hard 10 with soft 20 is
        // reported.
        if (b.hard_limit && b.soft_limit && *b.hard_limit < *b.soft_limit)
            warning("V207", "Concurrency hard_limit (" + std::to_string(*b.hard_limit) + ") should be >= soft_limit ("
                                + std::to_string(*b.soft_limit) + ")");
    }
    void operator()(const Volumes& b)
    {
        // One warning per incomplete entry, even if both name and mount are missing.
        for (const VolumeEntry& entry : b.entries)
            if (entry.name.empty() || entry.mount.empty())
                warning("V208", "Volume entry must have both name and mount path");
    }
    void operator()(const Model& b)
    {
        if (b.name.empty()) error("V300", "Model block is missing required attribute: name");
        if (b.fields.empty()) {
            warning("V301", "Model " + quoted(b.name) + " has no fields defined");
            return;
        }
        // The set holds views into the field names, which stay put while the block is only read.
        // insert reports false for a name already seen, so three fields called "id" give two
        // errors, for the second and the third.
        std::set<std::string_view> seen;
        for (const ModelField& field : b.fields)
            if (!seen.insert(field.name).second)
                error("V302", "Model " + quoted(b.name) + " has duplicate field name: " + field.name);
    }
    void operator()(const Route& b)
    {
        // The empty test must come first, because front() on an empty string is undefined.
        if (b.path.empty())
            error("V310", "Route block is missing required attribute: path");
        else if (b.path.front() != '/')
            warning("V311", "Route path " + quoted(b.path) + " should start with /");
    }
    void operator()(const Auth& b)
    {
        if (b.roles.empty()) warning("V320", "Auth block has no roles defined");
    }
    void operator()(const Binding& b)
    {
        if (b.source.empty()) error("V330", "Binding block is missing required attribute: source");
        if (b.target.empty()) error("V331", "Binding block is missing required attribute: target");
    }
    void operator()(const Picker& b)
    {
        if (b.bind.empty()) error("V350", "Picker block is missing required attribute: bind");
        if (b.rows.empty()) warning("V351", "Picker block has no option rows");
    }
    void operator()(const Compute& b)
    {
        if (b.name.empty()) error("V352", "Compute block is missing required attribute: name");
        if (b.expr.empty()) error("V353", "Compute block is missing required attribute: expr");
    }
    void operator()(const Schedule& b)
    {
        if (b.bind.empty()) error("V354", "Schedule block is missing required attribute: bind");
    }
    void operator()(const Flow& b)
    {
        if (b.steps.empty()) warning("V355", "Flow block has no steps");
    }
    // Catches every kind without a check of its own, so that std::visit compiles for the whole
    // variant. For a checked kind the plain overload wins over this template. A new kind therefore
    // passes silently until an overload is added above.
    template <typename Other> void operator()(const Other&) {}
};

} // namespace

// Appends to the list without clearing it and looks at this block alone; walking into children is
// up to the caller.
void validate_block(const Block& block, std::vector<Diagnostic>& out)
{
    std::visit(BlockChecks{out, block.span()}, block.value);
}

std::vector<Diagnostic> validate(const VornDoc& doc)
{
    std::vector<Diagnostic> out;
    // The same two codes serve both cases; only the wording tells a missing front matter from a
    // missing field.
    if (!doc.front_matter) {
        add(out, "V001", Severity::warning, "Missing front matter: no title specified", std::nullopt);
        add(out, "V002", Severity::warning, "Missing front matter: no doc_type specified", std::nullopt);
    } else {
        if (!doc.front_matter->title)
            add(out, "V001", Severity::warning, "Missing front matter field: title", std::nullopt);
        if (!doc.front_matter->doc_type)
            add(out, "V002", Severity::warning, "Missing front matter field: doc_type", std::nullopt);
    }
    for (const Block& block : doc.blocks) validate_block(block, out);
    // A second pass goes one level into App blocks, so findings on their children follow those of
    // all top-level blocks.
    for (const Block& block : doc.blocks)
        if (const App* app = block.get_if<App>())
            for (const Block& child : app->children) validate_block(child, out);

    // Keys are views of the routes inside the document, which outlives the map. Only top-level
    // pages are entered.
    std::map<std::string_view, std::size_t> first_line;
    for (const Block& block : doc.blocks) {
        const Page* page = block.get_if<Page>();
        if (!page) continue;
        const auto [it, fresh] = first_line.emplace(page->route, page->span.start_line);
        if (!fresh)
            add(out, "V141", Severity::error,
                "Duplicate page route " + quoted(page->route) + ": first defined at line " + std::to_string(it->second),
                page->span);
    }
    return out;
}

} // namespace vorn_parse::lint
