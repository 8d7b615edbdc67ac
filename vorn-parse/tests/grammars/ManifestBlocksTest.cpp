// Infrastructure manifest cards.
#include "vorn-parse/src/blocks/manifest/ManifestGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

// Covers the cards that describe an application: its build, variables, sign-in, scaling, crates,
// domains, environment and addresses. Settings reach these parsers by two ways, bracket attributes
// and body lines, and the cases fix which one wins, which spellings are equal and what a malformed
// line leaves behind. Direct parser calls test single values; only() is used where the document
// parser has to find the block first. Many results are compared as whole structs, so the order of
// the initialisers matters.
TEST(AppGrammar, AttributesAndNestedCards)
{
    // The inner card opens with three colons and the outer with two, so ":::" closes the build
    // card and the last "::" closes the app.
    const std::string doc = "::app\n"
                            "Intro\n"
                            ":::build[base=debian]\n"
                            "cmd: make\n"
                            ":::\n"
                            "::\n";
    const App app = only<App>(doc);
    EXPECT_EQ(app.name, "");
    EXPECT_FALSE(app.port);
    // The host part can be read even when no host attribute was given, and then equals a default
    // one.
    EXPECT_EQ(*app.host, AppHost{});
    // Nested cards appear twice: parsed among the children, and as raw text in the content.
    EXPECT_NE(app.content.find(":::build"), std::string::npos);
    ASSERT_EQ(app.children.size(), 2u);
    const Build* build = app.children[1].get_if<Build>();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->base, "debian");
    EXPECT_EQ(build->properties, (std::vector<StyleProperty>{{"cmd", "make"}}));
    EXPECT_EQ(build->span, (Span{3, 5, 12, 47}));

    for (const char* a : {"[port=8080]", "[port=\"8080\"]"}) EXPECT_EQ(parse_app(attrs(a), "", {}).port, 8080u) << a;
    // A port that is not a number is left unset instead of becoming zero.
    EXPECT_FALSE(parse_app(attrs("[port=http]"), "", {}).port);
    const App named = parse_app(attrs("[name=api binary=srv region=fra platform=fly auth=oauth]"), "", {});
    EXPECT_EQ(*named.host, (AppHost{"srv", "fra", "fly", "oauth"}));
}

TEST(AppEnvGrammar, Variables)
{
    using Vars = std::vector<EnvVar>;
    // With a blank body, the bare attribute names become the variables, neither described nor
    // required.
    EXPECT_EQ(parse_app_env(attrs("[API_KEY DEBUG]"), "  \n", {}).vars,
              (Vars{{"API_KEY", std::nullopt, false}, {"DEBUG", std::nullopt, false}}));
    // The bracket may also stand on the line below the opener.
    EXPECT_EQ(only<AppEnv>("::app-env\n[API_KEY DEBUG]\n::\n").vars.size(), 2u);
    // Once the body lists variables, the attribute names are not added, so API_KEY is absent. A
    // star marks a required variable only when a space precedes it; "TOKEN*" keeps it in the name.
    // Unquoted text such as 8080 is no description, an unclosed quote runs to the end of the line,
    // and the two NAME lines yield one entry.
    EXPECT_EQ(parse_app_env(attrs("[API_KEY]"),
                            "- DATABASE_URL \"Connection string\" *\n- PORT 8080 *\n- TOKEN*\n-- NAME\nNAME\n- EMPTY \"\"\n"
                            "- OPEN \"unterminated words\n",
                            {})
                  .vars,
              (Vars{{"DATABASE_URL", "Connection string", true},
                    {"PORT", std::nullopt, true},
                    {"TOKEN*", std::nullopt, false},
                    {"NAME", std::nullopt, false},
                    {"EMPTY", std::nullopt, false},
                    {"OPEN", "unterminated words", false}}));
}

TEST(AuthGrammar, ProviderRolesAndSession)
{
    struct Case {
        const char* attrs;
        AuthProvider provider;
    };
    // Letter case and the underscore in "API_KEY" make no difference, and an unknown or missing
    // provider becomes Email. The body row "provider: token" is passed every time to show that it
    // has no say here.
    for (const Case& c : {Case{"[provider=OAuth]", AuthProvider::Oauth}, Case{"[provider=API_KEY]", AuthProvider::ApiKey},
                          Case{"[provider=apikey]", AuthProvider::ApiKey}, Case{"[provider=Token]", AuthProvider::Token},
                          Case{"[provider=saml]", AuthProvider::Email}, Case{"[]", AuthProvider::Email}})
        EXPECT_EQ(parse_auth(attrs(c.attrs), "provider: token", {}).provider, c.provider) << c.attrs;
    // For these fields body rows replace the attributes, they do not merge: roles "a, b" are gone,
    // and the empty default_role row wipes out "b". Row keys match in any letter case, and the
    // empty piece between two commas is skipped.
    const Auth a = parse_auth(attrs("[roles=\"a, b\" session=jwt default-role=b]"),
                              "Roles: admin, , editor\ndefault_role:\nSESSION: cookie\nnoise\n", {});
    EXPECT_EQ(a.roles, (std::vector<std::string>{"admin", "editor"}));
    EXPECT_EQ(a.default_role, "");
    EXPECT_EQ(a.session, "cookie");
    // With both spellings present the result is "x", the underscored one, which also comes first.
    EXPECT_EQ(parse_auth(attrs("[default_role=x default-role=y]"), "", {}).default_role, "x");
}

TEST(ManifestCards, AttributeAndRowCards)
{
    // The bare flag and an unquoted true switch it on; quoted text, 1 and yes do not.
    EXPECT_TRUE(parse_concurrency(attrs("[force_https]"), {}).force_https);
    EXPECT_TRUE(parse_concurrency(attrs("[force_https=true]"), {}).force_https);
    for (const char* a : {"[force_https=\"true\"]", "[force_https=1]", "[force_https=yes]"})
        EXPECT_FALSE(parse_concurrency(attrs(a), {}).force_https) << a;
    // A limit that is not a number stays unset without affecting the other limit.
    EXPECT_EQ(parse_concurrency(attrs("[type=requests hard_limit=25 soft_limit=x]"), {}),
              (Concurrency{"requests", 25u, std::nullopt, false, {}}));

    // The body row for region becomes a property and leaves the region attribute at "fra". Memory
    // is text here, "512mb", but a number in the deploy card below.
    const AppDeploy d = parse_app_deploy(attrs("[region=fra scale=2 memory=512mb]"), "region: eu\n", {});
    EXPECT_EQ(d, (AppDeploy{"fra", 2u, std::nullopt, "512mb", {{"region", "eu"}}, {}}));
    const Deploy deploy = parse_deploy(attrs("[app=a machines=2 memory=1024 min_machines=1 strategy=rolling]"), "k: v", {});
    EXPECT_EQ(deploy.memory, 1024u);
    EXPECT_EQ(deploy.properties.size(), 1u);
    EXPECT_EQ(parse_cicd(attrs("[provider=gh]"), "on: push", {}).properties.size(), 1u);
    EXPECT_EQ(parse_health(attrs("[method=get path=/up]"), {}).method, "get");
}

TEST(ManifestCards, CratesDomainsEnvAndUrls)
{
    // A github note swallows everything after it, commas and empty pieces included, whereas the
    // features after a source end at the next comma, so "more" is lost. A branch alone records
    // nothing, and a line without a name is still kept with an empty one.
    const Crates crates = parse_crates("corelib\nnetlib (features: full)\nmylib (github: org/mylib, branch: main, extra)\n"
                                       "mylib (source: path/lib, features: a b, more)\nx (branch: dev)\n(github: a/b)\n"
                                       "lib (github: a/b,,)\n",
                                       {});
    EXPECT_EQ(crates.entries, (std::vector<CrateEntry>{{"corelib", std::nullopt, std::nullopt},
                                                       {"netlib", std::nullopt, "full"},
                                                       {"mylib", "org/mylib, branch: main, extra", std::nullopt},
                                                       {"mylib", "path/lib", "a b"},
                                                       {"x", std::nullopt, std::nullopt},
                                                       {"", "a/b", std::nullopt},
                                                       {"lib", "a/b, , ", std::nullopt}}));
    // The note is what stands in the parentheses: a surplus closing one is dropped and an empty
    // pair means no note. Bullets stay part of the name.
    EXPECT_EQ(parse_domains("example.org (primary)\n(note)\nbare.dev\nx.dev (a))\n- y.dev ()\n", {}).entries,
              (std::vector<DomainEntry>{{"example.org", "primary"}, {"", "note"}, {"bare.dev", std::nullopt},
                                        {"x.dev", "a"}, {"- y.dev", std::nullopt}}));
    // A missing and an empty value both read as none, and "= x" keeps an entry with an empty name.
    EXPECT_EQ(parse_infra_env(attrs("[tier=prod]"), "PORT=8080\nDEBUG\nNAME =\n= x\n", {}).entries,
              (std::vector<EnvEntry>{{"PORT", "8080"}, {"DEBUG", std::nullopt}, {"NAME", std::nullopt}, {"", "x"}}));
    // Both spellings of the block name must give the same type. A bare address is split at its
    // first colon like any row, so "https" becomes the name.
    for (const char* name : {"deploy-urls", "deploy_urls"}) {
        const DeployUrls urls =
            only<DeployUrls>(std::string("::") + name + "\nproduction: https://app.example\nhttps://bare.example\n::\n");
        EXPECT_EQ(urls.entries, (std::vector<StyleProperty>{{"production", "https://app.example"}, {"https", "//bare.example"}}))
            << name;
    }
    // Blank lines inside the style text are kept; just the newline before the closer is left out.
    EXPECT_EQ(only<Css>("::css\n\n.a { color: red }\n\n::\n").content, "\n.a { color: red }\n");
}

} // namespace
