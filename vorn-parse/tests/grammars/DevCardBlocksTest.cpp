// Infrastructure and developer fact cards.
#include "vorn-parse/src/blocks/devcards/DevCardGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

using Rows = std::vector<StyleProperty>;
using Texts = std::vector<std::string>;

TEST(PropertyRows, Lines)
{
    // A line splits at its first colon, so "a: b: c" has the value "b: c". Lines with an empty key
    // or value are dropped, repeated keys stay in order, and a leading "- " remains part of the
    // key.
    EXPECT_EQ(parse_property_rows("a: b: c\na:\n: b\nno colon here\n  k : v  \nk: w\n- region: eu\n"),
              (Rows{{"a", "b: c"}, {"k", "v"}, {"k", "w"}, {"- region", "eu"}}));
    struct Case {
        const char* text;
        Texts names;
    };
    // Brackets, commas and blanks all separate names, and empty pieces between separators are
    // dropped.
    for (const Case& c : {Case{"[numpy, pandas]", {"numpy", "pandas"}}, Case{"numpy pandas", {"numpy", "pandas"}},
                          Case{"numpy,,pandas", {"numpy", "pandas"}}, Case{"[[a]]", {"a"}}, Case{"  ", {}}})
        EXPECT_EQ(parse_package_list(c.text), c.names) << c.text;
}

TEST(StyleSiteDatabase, AttributesAndRows)
{
    // Attribute properties come before body rows. font precedes body-font although it is written
    // after it, so the order is not that of the markup.
    EXPECT_EQ(parse_style(attrs("[body-font=mono font=serif]"), "accent: teal", {}).properties,
              (Rows{{"font", "serif"}, {"body-font", "mono"}, {"accent", "teal"}}));
    // An attribute with an empty value adds no property.
    EXPECT_TRUE(parse_style(attrs("[font=\"\"]"), "", {}).properties.empty());
    const Site site = parse_site(attrs("[domain=docs name=Docs]"), "name: Docs", {});
    // domain has a field of its own, while name ends up among the properties, once, although both
    // the attribute and the body give it.
    EXPECT_EQ(site, (Site{"docs", {{"name", "Docs"}}, {}}));
    const InfraDatabase db = parse_infra_database(attrs("[shared_auth volume_gb=20 name=main]"), "engine: pg", {});
    EXPECT_EQ(db, (InfraDatabase{"main", true, 20u, {{"engine", "pg"}}, {}}));
    // Only the bare word sets this flag in these cases: neither a quoted "true" nor the number 1
    // does.
    EXPECT_FALSE(parse_infra_database(attrs("[shared_auth=\"true\"]"), "", {}).shared_auth);
    EXPECT_FALSE(parse_infra_database(attrs("[shared_auth=1]"), "", {}).shared_auth);
}

TEST(KernelGrammar, RowsOverrideAttributes)
{
    // Here list markers "* " and "- " are removed before the key is read, unlike in
    // parse_property_rows. A line with nothing after its marker is skipped.
    const Kernel k = parse_kernel(attrs("[lang=python packages=\"numpy pandas\" runtime=py3]"),
                                  "packages: [torch]\n* runtime: python3\nRuntime: x\nlang: julia\n- sandbox: strict\n-  \n", {});
    EXPECT_EQ(k.lang, "python");
    // The row replaces the attribute's list as a whole; numpy and pandas are not merged in.
    EXPECT_EQ(k.packages, (Texts{"torch"}));
    EXPECT_EQ(k.runtime, "python3");
    EXPECT_EQ(k.sandbox, "strict");
    // Keys are matched with their case, so "Runtime" is an ordinary property and leaves runtime at
    // python3. A lang row cannot override the attribute and lands here as well.
    EXPECT_EQ(k.properties, (Rows{{"Runtime", "x"}, {"lang", "julia"}}));
}

TEST(SmokeVolumesPipeline, Lines)
{
    const Smoke s = parse_smoke(attrs("[script=check.sh]"),
                                "GET /health -> 200\nget /a->b -> 204\nGET /x -> 70000\nGET /x -> ok\nGET /x ->\n"
                                "GET/x->200\nGET/x -> 200\nHEAD -> 200\nPOST /p -> +201\n",
                                {});
    EXPECT_EQ(s.script, "check.sh");
    // The arrow needs blanks around it, which is why "/a->b" stays whole and "GET/x->200" gives no
    // check. Lines whose status is missing, not a number or as large as 70000 are dropped; "+201"
    // reads as 201. The method keeps its case, and the path may be empty.
    EXPECT_EQ(s.checks, (std::vector<SmokeCheck>{{"GET", "/health", 200},
                                                 {"get", "/a->b", 204},
                                                 {"GET/x", "", 200},
                                                 {"HEAD", "", 200},
                                                 {"POST", "/p", 201}}));
    // A volume line needs an arrow, so "data: /x" is dropped, but the name before the arrow may be
    // empty.
    EXPECT_EQ(parse_volumes("data -> /var/lib/data\n-> /tmp\ndata: /x\n", {}).entries,
              (std::vector<VolumeEntry>{{"data", "/var/lib/data"}, {"", "/tmp"}}));
    // The separator is a bar with blanks around it and the marker is a dash followed by a blank.
    // Without those blanks, "Build|compile" and "-Build" are taken whole as step names.
    EXPECT_EQ(parse_pipeline("- Build | compile sources\nBuild|compile\n-  | deploy\n-Build\n", {}).steps,
              (std::vector<PipelineStep>{{"Build", "compile sources"}, {"Build|compile", std::nullopt}, {"", "deploy"},
                                         {"-Build", std::nullopt}}));
}

TEST(OutputGrammar, ExitCodes)
{
    struct Case {
        const char* attrs;
        std::optional<std::int32_t> exit;
    };
    // Bare numbers and quoted strings follow different rules when too large: the bare 4294967296
    // is clamped to 2147483647, while the quoted one gives no exit code. Fractions are refused in
    // both forms. The lowest value is written as a subtraction because 2147483648 does not fit a
    // 32-bit int before the minus applies.
    const Case cases[] = {
        {"[exit=1]", 1},           {"[exit=\"1\"]", 1},            {"[exit=\"-2\"]", -2},
        {"[exit=2.5]", std::nullopt}, {"[exit=\"2.5\"]", std::nullopt}, {"[exit=\"abc\"]", std::nullopt},
        {"[exit=true]", std::nullopt}, {"[exit=4294967296]", 2147483647}, {"[exit=\"4294967296\"]", std::nullopt},
        {"[exit=-4294967296]", -2147483647 - 1}, {"[exit=\" +7 \"]", 7}, {"[]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_output(attrs(c.attrs), "", {}).exit, c.exit) << c.attrs;
    const Output o = parse_output(attrs("[for=cell1 timestamp=t format=text]"), "  out\r\n\n", {});
    // The body is kept byte for byte, with its indent, carriage return and trailing blank line.
    EXPECT_EQ(o.content, "  out\r\n\n");
    EXPECT_EQ(o.for_id, "cell1");
}

TEST(RouteGrammar, MethodFieldsAndHandler)
{
    struct Case {
        const char* attrs;
        HttpMethod method;
    };
    // Method names ignore case; an unsupported or missing method falls back to Get.
    for (const Case& c : {Case{"[method=DELETE]", HttpMethod::Delete}, Case{"[method=HEAD]", HttpMethod::Get},
                          Case{"[]", HttpMethod::Get}, Case{"[method=Post]", HttpMethod::Post},
                          Case{"[method=patch]", HttpMethod::Patch}, Case{"[method=PUT]", HttpMethod::Put}})
        EXPECT_EQ(parse_route(attrs(c.attrs), "", {}).method, c.method) << c.attrs;

    // Known keys such as returns and auth are taken out of the body, and an unknown one such as
    // "Note:" stays in the content.
    const Route r = parse_route(attrs("[path=/items auth=token filter=\"  \" sort=name]"),
                                "returns: Item\n```js\n  a();\n\n  b();\n```\nLists items\nNote: cached\nauth:\n"
                                "```\nsecond\n```\n```\nnever closed\n",
                                {});
    EXPECT_EQ(r.path, "/items");
    EXPECT_EQ(r.returns, "Item");
    // An empty body value still overrides the attribute: "auth:" replaces "token" with "".
    EXPECT_EQ(r.auth, "");
    // The last closed fence wins. The fence that is never closed neither becomes the handler nor
    // leaks its text into the content.
    EXPECT_EQ(r.extras->handler, "second");
    EXPECT_FALSE(r.extras->filter);
    EXPECT_EQ(r.extras->sort, "name");
    EXPECT_EQ(r.content, "Lists items\nNote: cached");
    EXPECT_EQ(parse_route({}, "```\n  a();\n  b();\n```", {}).extras->handler, "  a();\n  b();");
}

TEST(UseGrammar, Libraries)
{
    const Use u = parse_use({}, "- netkit 1.1 [json, tls]\n- netkit\n- netkit 1.1 extra\n- [json]\n- a] b [c\n-- two\nplain\n", {});
    // An item reads as name, version and bracketed features; further words such as "extra" are
    // ignored. An item without a name is dropped, duplicates are kept, and a list whose bracket is
    // not closed still counts, so "[c" gives {"c"}.
    EXPECT_EQ(u.crates, (std::vector<CrateDep>{{"netkit", "1.1", {"json", "tls"}},
                                               {"netkit", std::nullopt, {}},
                                               {"netkit", "1.1", {}},
                                               {"a]", "b", {"c"}},
                                               {"two", std::nullopt, {}}}));
    // Bare attributes serve as library names only when the body is empty. In the next check
    // "plain" yields no library itself, yet it is enough to keep alpha from being used.
    EXPECT_EQ(parse_use(attrs("[alpha beta]"), "", {}).crates,
              (std::vector<CrateDep>{{"alpha", std::nullopt, {}}, {"beta", std::nullopt, {}}}));
    EXPECT_TRUE(parse_use(attrs("[alpha]"), "plain", {}).crates.empty());
}

TEST(DevCardKinds, ThroughTheDispatch)
{
    // Lines count from 1 and offsets from 0. "::terminal" with its newline takes 11 bytes and the
    // closing "::" two more, so the span ends at 13, before the last newline.
    EXPECT_EQ(only<Terminal>("::terminal\n::\n"), (Terminal{std::nullopt, std::nullopt, {1, 2, 0, 13}}));
    EXPECT_EQ(only<LogStream>("::log-stream[tail=100]\n::\n").tail, 100u);
    // Some block names differ from their type: "database" must arrive as InfraDatabase, and only<>
    // fails on any other variant.
    EXPECT_EQ(only<InfraDatabase>("::database[name=db]\n::\n").name, "db");
    EXPECT_EQ(only<Kernel>("::kernel[lang=py]\n::\n").lang, "py");
    EXPECT_EQ(only<Output>("::output\nok\n::\n").content, "ok");
    EXPECT_EQ(only<Pipeline>("::pipeline\n- a\n::\n").steps.size(), 1u);
    EXPECT_EQ(only<Route>("::route[path=/a]\n::\n").path, "/a");
    EXPECT_EQ(only<Site>("::site[domain=d]\n::\n").domain, "d");
    EXPECT_EQ(only<Smoke>("::smoke\nGET / -> 200\n::\n").checks.size(), 1u);
    EXPECT_EQ(only<Style>("::style[accent=teal]\n::\n").properties.size(), 1u);
    EXPECT_EQ(only<Use>("::use[a]\n::\n").crates.size(), 1u);
    EXPECT_EQ(only<Volumes>("::volumes\na -> /a\n::\n").entries.size(), 1u);
}

} // namespace
