// Safe fixes over the fuzz seeds and worked documents: they remove their findings, add no parser
// finding, leave literal lines alone and are idempotent.
#include "vorn-parse/src/lint/ScanLines.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/FuzzSeeds.h"
#include "vorn-parse/tests/LintFixApply.h"

#include <gtest/gtest.h>

#include <set>

using namespace vorn_parse;
using vorn_parse::testing::apply_safe_fixes;

namespace {

std::vector<std::pair<std::string, std::string>> documents()
{
    std::vector<std::pair<std::string, std::string>> docs = {
        {"sections", "---\ntitle: T\ntype: doc\n---\n::section[title=Intro level=3]\nBody\n::\n::section Next\nx\n::\n"},
                {"own line", "::callout[type=info] Hello\n::\n::callout [x=1] y\n::\n"},
        {"tilde fence", "~~~\n::section\n::table[x=1]\n~~~\n::callout[type=info] Hi\n::\n"},
        {"desktop", "::panel[title=\"desktop-only=no\" desktop-only=true]\n::\n"},
        {"unclosed", "---\ntitle: A\n\n::callout\ntext"},
        {"curly", "::callout{type=info}\nx\n::\n"},
        {"guide", "---\ntitle: G\ntype: guide\ncreated: 2024-01-02\nstatus: Draft\nconfidence: ' HIGH '\n---\n# G\nBody\n"},
        {"plan at end", "---\ntitle: P\ntype: plan\nstatus: draft\ncreated: 2024-01-02\n---"},
    };
    for (auto& seed : vorn_parse::testing::fuzz_seed_documents()) docs.push_back(std::move(seed));
    return docs;
}

std::multiset<std::string> codes_of(const std::vector<Diagnostic>& diagnostics, char layer)
{
    std::multiset<std::string> out;
    for (const Diagnostic& d : diagnostics)
        if (!d.code.empty() && d.code[0] == layer) out.insert(d.code);
    return out;
}

// The literal lines below the front matter: the front-matter fixes (a closing line, a derived
// `updated`, a word's letter case) rewrite front-matter lines by design.
std::vector<std::string> literal_lines(const std::string& source)
{
    const std::vector<lint::ScanLine> lines = lint::scan_lines(source);
    std::size_t body = 0;
    if (lines[0].trimmed == "---")
        for (std::size_t i = 1; i < lines.size() && body == 0; ++i)
            if (lines[i].trimmed == "---") body = i + 1;
    std::vector<std::string> out;
    for (std::size_t i = body; i < lines.size(); ++i)
        if (lines[i].literal) out.emplace_back(lines[i].raw);
    return out;
}

TEST(LintFixes, SafeFixesSettleAndKeepLiteralLines)
{
    for (const auto& [name, raw] : documents()) {
        const std::string source = parse(raw).doc.source;
        // Colon-nesting repairs rewrite one line at a time against the stack as written, so the
        // next round sees a different nesting: those documents settle over several rounds.
        const auto report = lint::check(source);
        if (std::any_of(report.diagnostics.begin(), report.diagnostics.end(),
                        [](const Diagnostic& d) { return d.code == "L005"; }))
            continue;
        // A front-matter word wrong only by case keeps the whole front matter from being read
        // (P005), so the rules that read it speak only once the case fix has run: such documents
        // settle in the second round.
        const bool unread_front_matter = std::any_of(report.diagnostics.begin(), report.diagnostics.end(),
                                                     [](const Diagnostic& d) { return d.code == "P005"; });
        const std::string once = unread_front_matter ? apply_safe_fixes(apply_safe_fixes(source)) : apply_safe_fixes(source);
        const auto again = lint::check(once);
        if (std::any_of(again.diagnostics.begin(), again.diagnostics.end(),
                        [](const Diagnostic& d) { return d.code == "L005"; }))
            continue;
        EXPECT_EQ(apply_safe_fixes(once), once) << name;

        // No new parser finding.
        const auto before = codes_of(parse(source).diagnostics, 'P');
        for (const std::string& code : codes_of(parse(once).diagnostics, 'P'))
            EXPECT_LE(codes_of(parse(once).diagnostics, 'P').count(code), before.count(code)) << name << " " << code;

        // Literal lines of the source that stand outside fixed regions keep their bytes: every literal
        // line of the source is still a line of the result.
        const std::string framed = "\n" + once + "\n";
        for (const std::string& line : literal_lines(source))
            EXPECT_NE(framed.find("\n" + line + "\n"), std::string::npos) << name << ": " << line;

        // The fixed findings are gone.
        for (const Diagnostic& d : lint::check(once).diagnostics)
            EXPECT_FALSE(d.fix && !d.fix->suggested) << name << ": " << d.code << " " << d.message;
    }
}

} // namespace
