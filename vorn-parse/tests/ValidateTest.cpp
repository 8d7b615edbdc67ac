/*
 * Parses short documents and compares what lint::validate reports with tables of expected
 * findings. A helper flattens each diagnostic into its code and message, so one table row checks
 * the wording, number and order of the findings together. Block bodies go behind a complete front
 * matter, which leaves only the findings of the block itself. Severity, span and fix are lost in
 * the flattening, so separate tests look at the diagnostics directly.
 */
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/validate/Validate.h"

#include <gtest/gtest.h>

using namespace vorn_parse;

namespace {

constexpr const char* kDocFront = "---\ntitle: T\ntype: doc\n---\n";

// "CODE message" per finding, in order.
std::vector<std::string> findings(const std::string& source)
{
    // Keeps repeats and the validator's order. A row therefore fails when a finding is doubled,
    // missing or moved, not just when its text differs.
    std::vector<std::string> out;
    for (const Diagnostic& d : lint::validate(parse(source).doc)) out.push_back(d.code + " " + d.message);
    return out;
}

TEST(Validate, FrontMatter)
{
    struct Case {
        const char* source;
        std::vector<std::string> expected;
    };
    // The wording tells a document with no front matter from one that has it but lacks a field.
    // The key is written type in the source, yet the message calls it doc_type. An empty title
    // counts as present, so the last case expects no finding.
    const Case cases[] = {
        {"Hello\n",
         {"V001 Missing front matter: no title specified", "V002 Missing front matter: no doc_type specified"}},
        {"---\ntype: doc\n---\n", {"V001 Missing front matter field: title"}},
        {"---\ntitle: T\n---\n", {"V002 Missing front matter field: doc_type"}},
        {"---\ntitle: \"\"\ntype: plan\n---\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(findings(c.source), c.expected) << c.source;
    // With no front matter there is no text to point at, so these findings carry no span.
    for (const Diagnostic& d : lint::validate(parse("x\n").doc)) {
        EXPECT_FALSE(d.span) << d.code;
        EXPECT_EQ(d.severity, Severity::warning);
        EXPECT_FALSE(d.fix);
    }
}

TEST(Validate, BlockChecks)
{
    struct Case {
        const char* body;
        std::vector<std::string> expected;
    };
    // An attribute counts as missing only when it is not written: a blank metric label passes, and
    // an empty deploy env gets V202 (unknown value) instead of V201 (missing). Words are matched
    // with their case, so Production, Recommended and get are refused. Smoke checks are numbered
    // from 1, which makes get the second. The limits are compared only when both are given, and
    // equal ones pass. For the fields a, b, a, a, each repeat after the first yields its own V302,
    // hence two.
    const Case cases[] = {
        {"::metric\n::\n",
         {"V010 Metric block is missing required attribute: label",
          "V011 Metric block is missing required attribute: value"}},
        {"::metric[label=\" \" value=1]\n::\n", {}},
        {"::figure\n::\n", {"V020 Figure block is missing required attribute: src"}},
        {"::data\n| a | b |\n|---|---|\n::\n", {"V030 Data block has headers but zero data rows"}},
        {"::data\n::\n", {}},
        {"::callout\n\n\n\n::\n", {"V040 Callout block has empty content"}},
        {"::code\n \n::\n", {"V050 Code block has empty content"}},
        {"::decision\n::\n", {"V060 Decision block has empty body"}},
        {"::tabs\n::\n", {"V070 Tabs block has no tab panels"}},
        {"::quote\n::\n", {"V080 Quote block has empty content"}},
        {"::cta\n::\n",
         {"V090 Cta block is missing required attribute: label", "V091 Cta block is missing required attribute: href"}},
        {"::hero-image\n::\n", {"V100 HeroImage block is missing required attribute: src"}},
        {"::testimonial\n::\n", {"V110 Testimonial block has empty content"}},
        {"::faq\n::\n", {"V120 Faq block has no question/answer items"}},
        {"::faq\n## Q\nA\n::\n", {}},
        {"::pricing-table\n::\n", {"V130 PricingTable block has no headers (tier names)"}},
        {"::page\n::\n", {"V140 Page block is missing required attribute: route"}},
        {"::nav\n::\n", {"V150 Nav block has no navigation items"}},
        {"::nav[brand=Acme]\n- [Home](/)\n::\n", {}},
        {"::app\n::\n", {"V200 App block is missing required attribute: name"}},
        {"::deploy\n::\n", {"V201 Deploy block is missing required attribute: env"}},
        {"::deploy[env=Production]\n::\n",
         {"V202 Deploy env \"Production\" is not one of: develop, staging, production"}},
        {"::deploy[env=\"\"]\n::\n", {"V202 Deploy env \"\" is not one of: develop, staging, production"}},
        {"::deploy[env=staging]\n::\n", {}},
        {"::env\n::\n", {"V203 Env block is missing tier attribute"}},
        {"::env[tier=recommended]\n::\n", {}},
        {"::env[tier=Recommended]\n::\n",
         {"V204 Env tier \"Recommended\" is not one of: required, recommended, optional, defaults"}},
        {"::health\n::\n", {"V205 Health block is missing required attribute: path"}},
        {"::smoke\nPATCH / -> 200\nget /a -> 200\n::\n", {"V206 Smoke check 2 has unrecognized HTTP method: get"}},
        {"::concurrency[hard_limit=800 soft_limit=1000]\n::\n",
         {"V207 Concurrency hard_limit (800) should be >= soft_limit (1000)"}},
        {"::concurrency[hard_limit=800 soft_limit=800]\n::\n", {}},
        {"::concurrency[hard_limit=8]\n::\n", {}},
        {"::model\n::\n",
         {"V300 Model block is missing required attribute: name", "V301 Model \"\" has no fields defined"}},
        {"::model[name=Item]\n- a: string\n- b: string\n- a: string\n- a: string\n::\n",
         {"V302 Model \"Item\" has duplicate field name: a", "V302 Model \"Item\" has duplicate field name: a"}},
        {"::route\n::\n", {"V310 Route block is missing required attribute: path"}},
        {"::route[path=api/users]\n::\n", {"V311 Route path \"api/users\" should start with /"}},
        {"::route[path=\" /x\"]\n::\n", {"V311 Route path \" /x\" should start with /"}},
        {"::route[path=/x]\n::\n", {}},
        {"::auth\n::\n", {"V320 Auth block has no roles defined"}},
        {"::binding\n::\n",
         {"V330 Binding block is missing required attribute: source",
          "V331 Binding block is missing required attribute: target"}},
        {"::picker\n::\n",
         {"V350 Picker block is missing required attribute: bind", "V351 Picker block has no option rows"}},
        {"::compute\n::\n",
         {"V352 Compute block is missing required attribute: name",
          "V353 Compute block is missing required attribute: expr"}},
        {"::schedule\n::\n", {"V354 Schedule block is missing required attribute: bind"}},
        {"::flow\n::\n", {"V355 Flow block has no steps"}},
        // Only top-level blocks and the direct children of a top-level app are looked at.
        {"::section\n:::metric[value=1]\n:::\n::\n", {}},
        {"::page[route=/]\n:::metric[value=1]\n:::\n::\n", {}},
        {"::app[name=a]\n:::metric[value=1]\n:::\n::\n",
         {"V010 Metric block is missing required attribute: label"}},
        {"::unknown-kind\n::\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(findings(std::string(kDocFront) + c.body), c.expected) << c.body;
}

TEST(Validate, SeveritiesAndSpans)
{
    const std::string source = std::string(kDocFront) + "::metric[value=1]\n::\n::deploy[env=x]\n::\n";
    const auto found = lint::validate(parse(source).doc);
    ASSERT_EQ(found.size(), 2u);
    // A missing metric label is an error, while an unknown deploy env is only a warning.
    EXPECT_EQ(found[0].severity, Severity::error);
    EXPECT_EQ(found[0].span, (Span{5, 6, 27, 47}));
    EXPECT_EQ(found[1].severity, Severity::warning);
    EXPECT_EQ(found[1].span->start_line, 7u);
}

TEST(Validate, DuplicatePageRoutesNameTheFirstPage)
{
    const std::string source = "::page[route=/]\n::\n\n\n::page[route=/]\n::\n\n\n::page[route=/]\n::\n"
                               "::page[route=/b]\n::\n";
    const auto found = lint::validate(parse(source).doc);
    std::vector<std::pair<std::string, std::size_t>> routes;
    // The absent front matter brings findings of its own, so the loop picks out V141 by its code.
    for (const Diagnostic& d : found)
        if (d.code == "V141") {
            EXPECT_EQ(d.message, "Duplicate page route \"/\": first defined at line 1");
            EXPECT_EQ(d.severity, Severity::error);
            routes.emplace_back(d.code, d.span->start_line);
        }
    EXPECT_EQ(routes, (std::vector<std::pair<std::string, std::size_t>>{{"V141", 5}, {"V141", 9}}));
}

} // namespace
