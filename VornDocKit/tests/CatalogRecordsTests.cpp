/*
 * Checks the value types and text helpers behind the gallery: number formatting, enum raw values,
 * provenance chips, knob defaults, entry search, and the words and host code printed for samples.
 * The tests work on plain values, draw nothing and keep no state between them, so their order does
 * not matter. Most expectations sit in tables of input and exact text, walked by a loop that names
 * the failing case where it can. The entries used for labels and search come from one helper,
 * which gives them identical filler so that only the chosen fields can tell them apart.
 */
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Catalog/VornBlockPage.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The summary, glyph, code sample and markup sample are the same whatever the arguments. The
// search test leans on this: each entry carries "::callout" as its markup, yet a search for
// "callout" must find just one, so the samples cannot be part of what is searched.
VornBlockEntry entryNamed(QString block, QString component, QString folder, VornComponentKind kind,
                          QList<VornBlockProp> props = {})
{
    VornBlockEntry entry;
    entry.block = std::move(block);
    entry.component = std::move(component);
    // Built from entry.component, not from the parameter, which has been moved from by now.
    // "VornCallout" gives "VornCalloutBlockView" here and "VornCalloutStyle" below.
    entry.adapter = entry.component + QStringLiteral("BlockView");
    entry.style = entry.component + QStringLiteral("Style");
    entry.folder = std::move(folder);
    entry.summary = QStringLiteral("A tinted box with a symbol and optional title over Markdown text.");
    entry.glyph = QStringLiteral("alert-circle");
    entry.props = std::move(props);
    entry.codeUsage = QStringLiteral("VornCallout()");
    entry.vornUsage = QStringLiteral("::callout\n::");
    entry.kind = kind;
    return entry;
}

TEST(GalleryFormat, WholeNumbersPlainOthersShortest)
{
    // The edges are the point of this table. Negative zero loses its sign. One third prints the
    // shortest digits that read back as the same double. 0.0001 stays plain while 0.00001 turns to
    // an exponent. The value -9223372036854775808 is the lowest a signed 64-bit integer can hold
    // and still prints as a whole number, whereas 1e19 lies beyond that range and takes the
    // exponent form. NaN and the infinities have words of their own.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12, "12"},
        {4096, "4096"},
        {-3, "-3"},
        {-0.0, "0"},
        {0, "0"},
        {2.5, "2.5"},
        {0.08, "0.08"},
        {0.12, "0.12"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.000025, "2.5e-05"},
        {-0.5, "-0.5"},
        {1e-300, "1e-300"},
        {9007199254740993.0, "9007199254740992"},  // the double nearest, a whole number
        {-9223372036854775808.0, "-9223372036854775808"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {1e19, "1e+19"},
    };
    for (const auto& c : cases) EXPECT_EQ(VornBlockPage::format(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(GalleryRecords, RawValuesTitlesAndOrder)
{
    // Fixes the order as well as the members, since the lists are compared element by element.
    EXPECT_EQ(allBlockTiers(), (QList{VornBlockTier::content, VornBlockTier::site, VornBlockTier::chrome}));
    const struct {
        VornBlockTier tier;
        const char* raw;
        const char* title;
    } tiers[] = {{VornBlockTier::content, "content", "Content"},
                 {VornBlockTier::site, "site", "Site"},
                 {VornBlockTier::chrome, "chrome", "Chrome"}};
    // Goes both ways for each tier: value to raw text and title, then raw text back to the same
    // value.
    for (const auto& t : tiers) {
        EXPECT_EQ(rawValue(t.tier), QLatin1String(t.raw));
        EXPECT_EQ(title(t.tier), QLatin1String(t.title));
        EXPECT_EQ(blockTierFromRaw(QString::fromLatin1(t.raw)), t.tier);
    }
    // Parsing is exact. The title "Site" is not a raw value, and neither case nor a leading space
    // is forgiven; a miss gives nullopt instead of a default tier.
    EXPECT_EQ(blockTierFromRaw(u"Site"), std::nullopt);
    EXPECT_EQ(blockTierFromRaw(u" site"), std::nullopt);
    EXPECT_EQ(componentKindFromRaw(u"block"), VornComponentKind::block);
    EXPECT_EQ(componentKindFromRaw(u"profile"), VornComponentKind::profile);
    EXPECT_EQ(componentKindFromRaw(u"Block"), std::nullopt);
    EXPECT_EQ(allComponentKinds(), (QList{VornComponentKind::block, VornComponentKind::profile}));
}

TEST(GalleryRecords, ProvenanceChips)
{
    using P = VornBlockProp::Provenance;
    EXPECT_EQ(P::attribute(QStringLiteral("type")).chip(), QStringLiteral("spec · type="));
    EXPECT_EQ(P::itemField(QStringLiteral("name")).chip(), QStringLiteral("spec item · name="));
    EXPECT_EQ(P::body(QStringLiteral("the block body")).chip(), QStringLiteral("body · the block body"));
    // An empty detail keeps the separator and its trailing space, so the chip's prefix does not
    // depend on its payload.
    EXPECT_EQ(P::body({}).chip(), QStringLiteral("body · "));
    const P appOnly = P::appOnly(QStringLiteral("no attribute yet"), QStringLiteral("vorn-parse 0.22.0"));
    EXPECT_EQ(appOnly.chip(), QStringLiteral("app-only → vorn-parse 0.22.0"));
    // Being app-only is a matter of the provenance's case, not of lacking an attribute: wiring
    // names no attribute either and still answers false below.
    EXPECT_TRUE(appOnly.isAppOnly());
    EXPECT_EQ(P::wiring().chip(), QStringLiteral("wiring"));
    EXPECT_FALSE(P::wiring().isAppOnly());
    // Same payload, other case: neither equal nor (in practice) hashing alike.
    EXPECT_NE(P::attribute(QStringLiteral("x")), P::itemField(QStringLiteral("x")));
    // Unequal values may share a hash in general, so this shows that the case is mixed in, not
    // that collisions are impossible.
    EXPECT_NE(qHash(P::attribute(QStringLiteral("x"))), qHash(P::itemField(QStringLiteral("x"))));
    // This one is a hard rule: equal values must hash alike, or lookups in QSet and QHash would
    // miss them.
    EXPECT_EQ(qHash(P::body(QStringLiteral("x"))), qHash(P::body(QStringLiteral("x"))));
}

TEST(GalleryRecords, KnobDefaultsAndReaders)
{
    // No knobs give the same result as a default-constructed value, with both maps empty.
    EXPECT_EQ(VornBlockKnobValues::defaults({}), VornBlockKnobValues{});
    // Two name clashes are built in. "title" appears twice as a toggle, so true is overwritten by
    // false. "kind" is both a pick and a toggle, and since picks and toggles live in separate maps
    // neither replaces the other.
    const QList<VornBlockKnob> knobs{
        VornBlockKnob::pick(QStringLiteral("kind"), {QStringLiteral("note"), QStringLiteral("warning")},
                            QStringLiteral("warning")),
        VornBlockKnob::toggle(QStringLiteral("title"), true),
        VornBlockKnob::toggle(QStringLiteral("title"), false),  // a later knob of the same name wins
        VornBlockKnob::toggle(QStringLiteral("kind"), true),    // a toggle and a pick keep one value each
    };
    const VornBlockKnobValues values = VornBlockKnobValues::defaults(knobs);
    EXPECT_EQ(values.picks, (QMap<QString, QString>{{QStringLiteral("kind"), QStringLiteral("warning")}}));
    EXPECT_EQ(values.toggles,
              (QMap<QString, bool>{{QStringLiteral("title"), false}, {QStringLiteral("kind"), true}}));
    // Readers accept unknown names: a missing toggle reads as off and a missing pick as an empty
    // string, so callers need not check first.
    EXPECT_FALSE(values.isOn(QStringLiteral("missing")));
    EXPECT_EQ(values.pick(QStringLiteral("missing")), QString());
    EXPECT_TRUE(values.isOn(QStringLiteral("kind")));
    EXPECT_EQ(values.pick(QStringLiteral("kind")), QStringLiteral("warning"));
    // A pick hashes its options and default; another default is another knob.
    EXPECT_NE(knobs[0], VornBlockKnob::pick(QStringLiteral("kind"), {QStringLiteral("note"), QStringLiteral("warning")},
                                            QStringLiteral("note")));
}

TEST(GalleryRecords, KindLabels)
{
    // A block is labelled by its directive and a profile by its document type, so the prefix
    // follows the kind, while the component and folder play no part.
    EXPECT_EQ(entryNamed("callout", "VornCallout", "Blocks/Callout", VornComponentKind::block).kindLabel(),
              QStringLiteral("::callout"));
    EXPECT_EQ(entryNamed("spreadsheet", "VornWorkbook", "Profiles/Workbook", VornComponentKind::profile).kindLabel(),
              QStringLiteral("type: spreadsheet"));
}

TEST(GalleryRecords, Search)
{
    // The only entry with a parameter, which is why the query "kind" singles it out below.
    const VornBlockEntry callout = entryNamed(
        "callout", "VornCallout", "Blocks/Callout", VornComponentKind::block,
        {{QStringLiteral("kind"), QStringLiteral("VornCalloutStyle::Kind"), VornBlockProp::Provenance::attribute("type"), {}}});
    const VornBlockEntry hero = entryNamed("hero", "VornHero", "Blocks/Hero", VornComponentKind::block);
    const VornBlockEntry heroImage = entryNamed("hero-image", "VornHeroImage", "Blocks/HeroImage", VornComponentKind::block);
    const VornBlockEntry workbook = entryNamed("spreadsheet", "VornWorkbook", "Profiles/Workbook", VornComponentKind::profile);
    // Pointers to the locals above, which must outlive the list. The order here is also the order
    // of the names in each expected result.
    const QList<const VornBlockEntry*> all{&callout, &hero, &heroImage, &workbook};
    const auto found = [&](const QString& query) {
        QStringList blocks;
        for (const VornBlockEntry* entry : all)
            if (entry->matches(query)) blocks << entry->block;
        return blocks;
    };
    // Blank queries match everything, and outer whitespace is trimmed before comparing. Matching
    // ignores case and accepts any part of a searched text, so "call" finds callout, "hero" also
    // finds hero-image, and "blocks/callout" matches the folder. A profile answers to both
    // spellings: "type: spreadsheet" is its label, but "::spreadsheet" finds it too, which is why
    // "::" alone returns all four.
    const struct {
        QString query;
        QStringList blocks;
    } cases[] = {
        {"", {"callout", "hero", "hero-image", "spreadsheet"}},
        {" \n\t ", {"callout", "hero", "hero-image", "spreadsheet"}},
        {"CALLOUT", {"callout"}},
        {"  callout \n", {"callout"}},
        {"call", {"callout"}},
        {"::callout", {"callout"}},
        {"blocks/callout", {"callout"}},
        {"::", {"callout", "hero", "hero-image", "spreadsheet"}},
        {"type: ", {"spreadsheet"}},
        {"type: spreadsheet", {"spreadsheet"}},
        {"::spreadsheet", {"spreadsheet"}},
        {"hero image", {}},  // a space is no hyphen
        {"hero", {"hero", "hero-image"}},
        {"symbol", {}},      // the summary is not searched
        {"kind", {"callout"}},  // a parameter's name
        {"calloutblockview", {}},  // nor the adapter
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.query), c.blocks) << c.query.toStdString();
}

TEST(GalleryWords, StateValueWords)
{
    // An absent text shows a dash, while a present but empty one stays empty, so a state table can
    // tell the two apart. An empty list counts as absent and gets the dash.
    EXPECT_EQ(Catalog::textWord(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(Catalog::textWord(QString()), QString());
    EXPECT_EQ(Catalog::textWord(QStringLiteral("jwt")), QStringLiteral("jwt"));
    EXPECT_EQ(Catalog::listWord({}), QStringLiteral("—"));
    EXPECT_EQ(Catalog::listWord({QStringLiteral("admin")}), QStringLiteral("admin"));
    EXPECT_EQ(Catalog::listWord({QStringLiteral("admin"), QStringLiteral("guest")}), QStringLiteral("admin, guest"));
    EXPECT_EQ(Catalog::flagWord(true), QStringLiteral("true"));
    EXPECT_EQ(Catalog::flagWord(false), QStringLiteral("false"));
    EXPECT_EQ(Catalog::numberWord(36), QStringLiteral("36"));
    // Fractions keep their short form, 0.4 here, and whole numbers such as 36 above carry no
    // decimal point.
    EXPECT_EQ(Catalog::numberWord(0.4), QStringLiteral("0.4"));
}

TEST(GalleryWords, CodeRule)
{
    using Catalog::CodeArgument;
    // Expected code is mostly in raw strings, so backslashes and quotes appear just as they must
    // be printed. Arguments become designated initializers in the order given, and a call without
    // arguments has empty parentheses and no braces. Member names gain the catalog's namespace and
    // a call: "cicdGithubProperties" prints as VornBlockCatalog::cicdGithubProperties(). Quotes,
    // backslashes, line breaks, tabs and control characters are escaped so the printed text is a
    // valid literal. An absent optional prints std::nullopt, an empty one a pair of quotes.
    const struct {
        QString code;
        const char* expected;
    } cases[] = {
        {Catalog::codeCall("VornCicd", {}), "VornCicd()"},
        {Catalog::codeCall("VornCicd", {{"provider", Catalog::codeString(u"github")}}),
         R"(VornCicd({.provider = "github"}))"},
        {Catalog::codeCall("VornConcurrency", {{"concurrencyType", Catalog::codeString(u"connections")},
                                               {"hardLimit", Catalog::codeNumber(1000)},
                                               {"forceHttps", Catalog::codeFlag(true)}}),
         R"(VornConcurrency({.concurrencyType = "connections", .hardLimit = 1000, .forceHttps = true}))"},
        {Catalog::codeCall("VornAuthConfig", {{"roles", Catalog::codeStrings({"admin", "member"})}}),
         R"(VornAuthConfig({.roles = {"admin", "member"}}))"},
        {Catalog::codeCall("VornCicd", {{"properties", Catalog::codeMember("cicdGithubProperties")}}),
         "VornCicd({.properties = VornBlockCatalog::cicdGithubProperties()})"},
        {Catalog::codeCall("VornFormField", {{"kind", Catalog::codeCase("VornFormField::Kind", "email")}}),
         "VornFormField({.kind = VornFormField::Kind::email})"},
        {Catalog::codeCall("VornForm", {{"onSubmit", Catalog::codeIgnoringCallback()}}),
         "VornForm({.onSubmit = [](const auto&) {}})"},
        {Catalog::codeString(u"a \"quoted\" \\ word\nnext\t\x01"), R"("a \"quoted\" \\ word\nnext\t\x01")"},
        {Catalog::codeStrings({}), "{}"},
        {Catalog::codeNumber(0.08), "0.08"},
        {Catalog::codeOptional(std::nullopt), "std::nullopt"},
        {Catalog::codeOptional(QString()), R"("")"},
        {Catalog::codeOptional(QStringLiteral("a \"b\"")), R"("a \"b\"")"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, QString::fromUtf8(c.expected));
}

// Sample data prints as the member that returns it; other data as it stands, item by item.
TEST(GalleryWords, SampleDataByItsMember)
{
    const QStringList two{QStringLiteral("numpy"), QStringLiteral("pandas")};
    // Equal to the list above but a separate object, so the test can show that samples are
    // compared by value and that the earlier name wins a tie.
    const QStringList alsoTwo = two;
    const QStringList one{QStringLiteral("numpy")};
    // Runs a list through the same three named samples each time; the last argument prints a
    // single item when no sample matches.
    const auto code = [&](const QStringList& list) {
        return Catalog::sampleListCode(list, {{QStringLiteral("first"), &two}, {QStringLiteral("second"), &alsoTwo}, {QStringLiteral("one"), &one}},
                                       [](const QString& item) { return Catalog::codeString(item); });
    };
    EXPECT_EQ(code(two), QStringLiteral("VornBlockCatalog::first()"));  // the first equal sample names it
    EXPECT_EQ(code(one), QStringLiteral("VornBlockCatalog::one()"));
    // Shares its first item with the samples, but only a whole-list match earns a member's name,
    // so it is printed item by item.
    EXPECT_EQ(code({QStringLiteral("numpy"), QStringLiteral("polars")}), QStringLiteral(R"({"numpy", "polars"})"));
    EXPECT_EQ(code({}), QStringLiteral("{}"));
    // No match gives nullopt, which leaves the caller to print the value another way. The pointer
    // refers into the const list above and stays valid because that list outlives the call.
    EXPECT_EQ(Catalog::sampleMemberCode(QStringLiteral("x"), {{QStringLiteral("y"), &two.first()}}), std::nullopt);

    // One property with quotes in its value. Printed in full it needs two pairs of braces, the
    // outer for the list and the inner for the property, with the inner quotes escaped. When the
    // same settings are offered as a sample, the member's name replaces all of that.
    const QList<VornDocLedgerProperty> settings{{QStringLiteral("deploy"), QStringLiteral("on \"push\"")}};
    EXPECT_EQ(Catalog::ledgerPropertiesCode(settings, {}), QStringLiteral(R"({{"deploy", "on \"push\""}})"));
    EXPECT_EQ(Catalog::ledgerPropertiesCode(settings, {{QStringLiteral("deploySettings"), &settings}}),
              QStringLiteral("VornBlockCatalog::deploySettings()"));
}

} // namespace
