// The manifest and infrastructure cards: their shared words and frame, each kind's resolved style against
// its gallery states, knob code, the cards drawn from markup through the parser, their spoken labels,
// geometry and colours, and their pictures.
#include "CardPictures.h"
#include "FakeOpener.h"
#include "CatalogChecks.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Auth/AuthBlockView.h"
#include "VornDocKit/Blocks/Auth/VornAuthConfigCatalog.h"
#include "VornDocKit/Blocks/Build/BuildBlockView.h"
#include "VornDocKit/Blocks/Build/VornBuildConfigCatalog.h"
#include "VornDocKit/Blocks/Cicd/CicdBlockView.h"
#include "VornDocKit/Blocks/Cicd/VornCicdCatalog.h"
#include "VornDocKit/Blocks/Concurrency/ConcurrencyBlockView.h"
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyCatalog.h"
#include "VornDocKit/Blocks/Deploy/DeployBlockView.h"
#include "VornDocKit/Blocks/DeployUrls/DeployUrlsBlockView.h"
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsCatalog.h"
#include "VornDocKit/Blocks/EnvGroup/EnvGroupBlockView.h"
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupCatalog.h"
#include "VornDocKit/Blocks/HealthCheck/HealthCheckBlockView.h"
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckCatalog.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include "VornDocKit/Blocks/Deploy/VornDeployCatalog.h"
#include "VornDocKit/Blocks/InfraDatabase/InfraDatabaseBlockView.h"
#include "VornDocKit/Blocks/Kernel/KernelBlockView.h"
#include "VornDocKit/Blocks/Kernel/VornKernelCatalog.h"
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseCatalog.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// A card stacks its parts as a vertical box with a trailing stretch stacks them: each part's box, the
// card's hints and its height for a width come out the same whatever the parts' policies and limits.
TEST(VornDocCard, StacksItsPartsAsABoxWithATrailingStretchWould)
{
    // Widgets need an application object before the first one is constructed, so this call stands
    // ahead of everything else.
    kitTestApp();
    const QString words = QStringLiteral("A sentence long enough to wrap onto several lines in a narrow card");
    // One of each kind of part a card holds: wrapping text (a height for its width), a row of fixed height,
    // a part that keeps its own width (centred), one capped in width, one capped in height, one that
    // grows sideways, and a hidden one (no room, no gap).
    const auto parts = [&] {
        // Each call makes a fresh set, because a widget has only one parent. The box and the card
        // then hold equal twins that can be compared index by index.
        QList<QWidget*> made;
        auto* wrapping = new QLabel(words);
        wrapping->setWordWrap(true);
        made.append(wrapping);
        auto* row = new QWidget;
        row->setFixedHeight(18);
        made.append(row);
        auto* own = new QLabel(QStringLiteral("fixed"));
        own->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        made.append(own);
        auto* narrow = new QLabel(words);
        narrow->setMaximumWidth(120);
        made.append(narrow);
        auto* low = new QLabel(words);
        low->setWordWrap(true);
        low->setMaximumHeight(20);
        made.append(low);
        auto* wide = new QLabel(QStringLiteral("wide"));
        wide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        made.append(wide);
        made.append(new QLabel(QStringLiteral("hidden")));
        return made;
    };
    QWidget box;
    auto* column = new QVBoxLayout(&box);
    // The same numbers go to the card below, where the spacing comes first and the padding second:
    // showFrame(7, 11). If the two differed, every comparison of hints and positions would fail.
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(7);
    const QList<QWidget*> boxParts = parts();
    for (QWidget* part : boxParts) column->addWidget(part);
    // The stretch takes up the spare height. Without it the box would share the room among its
    // parts, and their positions would no longer be what the card has to match.
    column->addStretch(1);
    VornDocCard card(VornDocCard::Reading::labelledGroup);
    card.showFrame(7, 11);
    const QList<QWidget*> cardParts = parts();
    for (QWidget* part : cardParts) card.add(part);
    // The last part is hidden in both containers after it was added, so the hints below also prove
    // that a hidden part adds neither its own height nor a gap of 7.
    boxParts.back()->hide();
    cardParts.back()->hide();

    EXPECT_EQ(card.sizeHint(), box.sizeHint());
    EXPECT_EQ(card.minimumSizeHint(), box.minimumSizeHint());
    EXPECT_EQ(card.hasHeightForWidth(), box.hasHeightForWidth());
    // A QWidgetItem combines the widget's size policy with what its layout wants, which is how an
    // outer layout would see the two containers. The Expanding label makes this more than a
    // comparison of defaults.
    EXPECT_EQ(QWidgetItem(&card).expandingDirections(), QWidgetItem(&box).expandingDirections());
    // The widths reach both sides of the 120 cap. At 420 the column is 398 wide, so the capped
    // label stops short of it; at 100 the column is only 78 wide and the cap no longer matters.
    for (const int width : {420, 240, 100}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(card.heightForWidth(width), box.heightForWidth(width));
        // Given more room than it asks for, the room is left below the last part.
        for (QWidget* host : {static_cast<QWidget*>(&card), &box}) {
            // Neither host is ever shown, so a resize alone would not place the parts. The layout
            // is given the rectangle directly, after the resize, so that rect() already has the
            // new size.
            host->resize(width, host->heightForWidth(width) + 40);
            host->layout()->setGeometry(host->rect());
        }
        // The loop stops one short of the end, because the last part is the hidden one and its
        // geometry has no meaning here.
        for (qsizetype index = 0; index + 1 < cardParts.size(); ++index)
            EXPECT_EQ(cardParts[index]->geometry(), boxParts[index]->geometry()) << index;
    }

    // Where the box differs, the card is right: a wrapping part capped in width is measured at the width
    // it is placed at, not the column's, so the card's height holds all its lines.
    VornDocCard capped(VornDocCard::Reading::labelledGroup);
    // A spacing of 7 is set but plays no part in the result, since one part alone has no gap.
    capped.showFrame(7, 11);
    auto* narrow = new QLabel(words);
    narrow->setWordWrap(true);
    narrow->setMaximumWidth(120);
    capped.add(narrow);
    // The 22 is the padding of 11 above and below. The column is 420 - 22 = 398 wide, but the
    // label may be only 120, so its height is asked for at 120, where it wraps onto more lines.
    EXPECT_EQ(capped.heightForWidth(420), 22 + narrow->heightForWidth(120));
}

TEST(CardWords, TrimCountsChipsAndLabels)
{
    // Trimming takes line breaks, tabs and carriage returns as well as spaces, at both ends.
    EXPECT_EQ(VornDocCardWords::word(QStringLiteral(" \n main\t\r\n")), QStringLiteral("main"));
    EXPECT_EQ(VornDocCardWords::word(std::nullopt), QString());
    // Text that is blank after trimming counts as absent. The cards build on this: a blank name,
    // tier or provider is handled as if it had not been written.
    EXPECT_EQ(VornDocCardWords::present(QStringLiteral(" \n ")), std::nullopt);
    // Zero is treated as no number, so both words are empty and no lone "GB" is left behind. The
    // largest unsigned value guards against a signed conversion, which would print it as -1.
    const struct {
        std::optional<std::uint32_t> number;
        const char* word;
        const char* gigabytes;
    } numbers[] = {{std::nullopt, "", ""}, {0, "", ""}, {1, "1", "1 GB"},
                   {std::numeric_limits<std::uint32_t>::max(), "4294967295", "4294967295 GB"}};
    for (const auto& n : numbers) {
        EXPECT_EQ(VornDocCardWords::numberWord(n.number), QString::fromLatin1(n.word));
        EXPECT_EQ(VornDocCardWords::unitWord(n.number, QStringLiteral("GB")), QString::fromLatin1(n.gigabytes));
    }
    // Only 1 takes the singular. Zero is spelled as "No" with a capital, and 1000 is written
    // without a group separator.
    const struct {
        qsizetype count;
        const char* sentence;
    } counts[] = {{0, "No variables"}, {1, "1 variable"}, {2, "2 variables"}, {1000, "1000 variables"}};
    for (const auto& c : counts)
        EXPECT_EQ(VornDocCardWords::countSentence(c.count, QStringLiteral("variable"), QStringLiteral("variables")),
                  QString::fromLatin1(c.sentence));

    // The fixed order wins over the authored one, and empty facts and unknown keys draw nothing.
    const QList<VornDocFactChip> chips = VornDocCardWords::chips(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
        {{QStringLiteral("d"), QStringLiteral("4")}, {QStringLiteral("b"), QString()}, {QStringLiteral("a"), QStringLiteral("1")},
         {QStringLiteral("z"), QStringLiteral("9")}, {QStringLiteral("c"), QStringLiteral("3")}});
    // In the input d comes first, b has an empty value and z is not in the order list. What is
    // left follows the order list, so d ends up last.
    EXPECT_EQ(VornDocCardWords::chipTexts(chips, QStringLiteral(", ")), QStringLiteral("a=1, c=3, d=4"));
    // Rows are filled from the front with up to three chips, and the last row takes the rest: 7
    // chips give 3, 3 and 1. No chips give no rows, not one empty row.
    const struct {
        qsizetype chips;
        QList<qsizetype> rows;
    } cuts[] = {{0, {}}, {1, {1}}, {3, {3}}, {4, {3, 1}}, {6, {3, 3}}, {7, {3, 3, 1}}};
    for (const auto& cut : cuts) {
        QList<VornDocFactChip> many;
        for (qsizetype i = 0; i < cut.chips; ++i) many.append({QString::number(i), QStringLiteral("v")});
        QList<qsizetype> sizes;
        for (const auto& row : VornDocCardWords::chipRows(many, 3)) sizes << row.size();
        EXPECT_EQ(sizes, cut.rows) << cut.chips;
    }
    // The first part is the card's kind, and the later ones are joined to it with a dash. Empty
    // parts are skipped before joining, so there is no doubled or trailing dash.
    EXPECT_EQ(VornDocCardWords::spokenLabel({QStringLiteral("Database"), QString(), QStringLiteral("engine: postgres"), QString()}),
              QStringLiteral("Database — engine: postgres"));
}

TEST(InfraDatabaseStyle, ChipsRowsAndLabel)
{
    // These two settings serve two of the cases below, so that the label can be checked with the
    // chips and without them.
    const auto properties = Catalog::infraDatabaseMainProperties();
    // The label has up to three groups: the kind, the chips as key=value and the settings as key:
    // value. A group with nothing to draw takes its dash with it. In the last case the volume is 0
    // and each pair lacks its key or its value, so the bare word "Database" remains and the style
    // is empty.
    const struct {
        std::optional<QString> name;
        bool shared;
        std::optional<std::uint32_t> volume;
        QList<VornDocLedgerProperty> properties;
        const char* label;
        bool isEmpty;
    } cases[] = {
        {QStringLiteral("main"), true, 10, properties,
         "Database — name=main, volume=10 GB, auth=shared — engine: postgres, region: sjc", false},
        {std::nullopt, false, std::nullopt, properties, "Database — engine: postgres, region: sjc", false},
        {QStringLiteral("  main \n"), false, std::nullopt, {}, "Database — name=main", false},
        {QStringLiteral(" \n "), true, std::nullopt, {}, "Database — auth=shared", false},
        {std::nullopt, false, std::numeric_limits<std::uint32_t>::max(), {}, "Database — volume=4294967295 GB", false},
        {std::nullopt, false, 0, {{QStringLiteral(" "), QStringLiteral("x")}, {QStringLiteral("y"), QStringLiteral("\n")}},
         "Database", true},
    };
    for (const auto& c : cases) {
        const VornInfraDatabaseStyle style = VornInfraDatabaseStyle::resolve(c.name, c.shared, c.volume, c.properties);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.label));
        // The flag is checked apart from the label, because it is what picks the placard over the
        // card. A single fact of any kind in these cases, even the shared login alone, is enough
        // to make it false.
        EXPECT_EQ(style.isEmpty, c.isEmpty) << c.label;
    }
    const VornInfraDatabaseStyle ragged = VornInfraDatabaseStyle::resolve(std::nullopt, false, std::nullopt, Catalog::infraDatabaseRaggedProperties());
    // An assertion rather than an expectation, since the next line reads the first row and must
    // not run on an empty list.
    ASSERT_EQ(ragged.rows.size(), 1);
    EXPECT_EQ(ragged.rows[0], (VornDocLedgerRow{0, QStringLiteral("engine"), QStringLiteral("sqlite")}));
}

TEST(InfraDatabaseCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::infraDatabase();
    // The braces name the columns, then give each state's title with its words in the same order.
    // Counts and flags are compared as text, and a long dash stands for a value that is not there.
    // Adding a state or changing a title means changing this table too.
    expectStateTable(entry, {"chips", "settings", "first row", "isEmpty"},
                     {{"every fact authored — name · volume · auth", {"name=main · volume=10 GB · auth=shared", "2", "engine: postgres", "false"}},
                      {"shared_auth=false draws no chip", {"name=cache · volume=1 GB", "0", "—", "false"}},
                      {"volume_gb=0 — no number, so no chip", {"name=main", "0", "—", "false"}},
                      {"a blank name is absent", {"auth=shared", "0", "—", "false"}},
                      {"a blank key or value has no row", {"name=main", "1", "engine: sqlite", "false"}},
                      {"settings alone — the ledger without chips", {"—", "2", "engine: postgres", "false"}},
                      {"nothing authored — the placard arm", {"—", "0", "—", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornInfraDatabase({.name = "main", .sharedAuth = true, .volumeGb = 10,
                                                            .properties = VornBlockCatalog::infraDatabaseMainProperties()})));
    // The examples do not follow the order of the table above: the card with settings alone is
    // examples[2] here but the sixth state there. Fields left at their defaults are not written
    // out, so this code names no shared login.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornInfraDatabase({.name = "cache", .volumeGb = 1})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornInfraDatabase({.properties = VornBlockCatalog::infraDatabaseMainProperties()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornInfraDatabase()));
    // The knobs' default values must give exactly the code shown as the usage, so the two cannot
    // drift apart. An empty set of knob values means everything is off and gives the bare
    // constructor.
    EXPECT_EQ(Catalog::infraDatabaseKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::infraDatabaseKnobCode({}), HOST_CODE(VornInfraDatabase()));
    // Turning on some of the knobs writes just their fields, in the order of the full usage, with
    // no empty settings list left in.
    EXPECT_EQ(Catalog::infraDatabaseKnobCode(knobs({{"name", true}, {"volume_gb", true}})),
              HOST_CODE(VornInfraDatabase({.name = "main", .volumeGb = 10})));
    // A knob that is missing from the set reads as off: only the second field, the shared login,
    // is true.
    EXPECT_EQ(Catalog::infraDatabaseKnobProps(knobs({{"shared_auth", true}})), (Catalog::InfraDatabaseKnobProps{false, true, false, false}));
    // The metrics are joined into one string, so their order, units and printed form are pinned
    // together with the numbers. A new metric or a changed size has to be entered here as well.
    EXPECT_EQ(metricWords(entry).join(u' '),
              QStringLiteral("padding=16 pt spacing=12 pt headSpacing=8 pt glyphSize=15 pt chipSpacing=6 pt chipPaddingHorizontal=7 pt "
                             "chipPaddingVertical=2 pt chipCornerRadius=5 pt chipTintAlpha=0.12 alpha keyWidth=96 pt rowSpacing=6 pt "
                             "columnSpacing=8 pt"));
}

TEST(DeployCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::deploy();
    // The environment is part of the heading and not a chip, so an environment alone leaves the
    // chips empty and still makes a card. Six chips at three to a row give 2 rows. With machines
    // and memory at 0 their chips go, while min_machines=1 stays and fills the first row by
    // itself.
    expectStateTable(entry, {"heading", "usesFallbackEnv", "chips", "rows of chips", "settings", "isEmpty"},
                     {{"every fact authored — app · machines · memory · auto_stop · min_machines · strategy",
                       {"Deploy · production", "false",
                        "app=vorn · machines=2 · memory=512 MB · auto_stop=suspend · min_machines=1 · strategy=rolling", "2", "1", "false"}},
                      {"no env — the title reads unknown", {"Deploy · unknown", "true", "app=vorn · machines=1", "1", "0", "false"}},
                      {"a blank env is absent", {"Deploy · unknown", "true", "app=vorn", "1", "0", "false"}},
                      {"machines=0 and memory=0 — no numbers, so no chips", {"Deploy · production", "false", "min_machines=1", "1", "0", "false"}},
                      {"a blank auto_stop or strategy is absent", {"Deploy · production", "false", "app=vorn", "1", "0", "false"}},
                      {"a blank key or value has no row", {"Deploy · production", "false", "—", "0", "1", "false"}},
                      {"an env alone — still a card", {"Deploy · staging", "false", "—", "0", "0", "false"}},
                      {"nothing authored — the placard arm", {"Deploy · unknown", "true", "—", "0", "0", "true"}}});
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornDeploy({.env = "production", .app = "vorn", .machines = 2, .memory = 512, .autoStop = "suspend",
                                    .minMachines = 1, .strategy = "rolling", .properties = VornBlockCatalog::deployRegionProperties()})));
    // With no environment authored the code simply leaves the field out. The word "unknown"
    // belongs to the drawn title and never appears in the code.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornDeploy({.app = "vorn", .machines = 1})));
    // The same two anchors as for the database card: default knobs give the usage, no knobs give
    // the bare constructor.
    EXPECT_EQ(Catalog::deployKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::deployKnobCode({}), HOST_CODE(VornDeploy()));
    // Two knobs that are far apart in the field order still come out in that order, with nothing
    // written for those between them.
    EXPECT_EQ(Catalog::deployKnobCode(knobs({{"memory", true}, {"strategy", true}})),
              HOST_CODE(VornDeploy({.memory = 512, .strategy = "rolling"})));
    // The full case, with every argument present, shows the spoken form: chips are joined with
    // commas here, where the state table joins them with dots, and the settings follow after a
    // second dash.
    const VornDeployStyle full = VornDeployStyle::resolve(
        QStringLiteral("production"), QStringLiteral("vorn"), 2, 512, QStringLiteral("suspend"), 1, QStringLiteral("rolling"),
        Catalog::deployRegionProperties());
    EXPECT_EQ(full.accessibilityLabel, QStringLiteral("Deploy · production — app=vorn, machines=2, memory=512 MB, auto_stop=suspend, "
                                                      "min_machines=1, strategy=rolling — region: sjc"));
    // The opposite end: an environment and nothing more. The label stops after the heading, with
    // no dash for the missing chips and settings.
    EXPECT_EQ(VornDeployStyle::resolve(QStringLiteral("staging"), {}, {}, {}, {}, {}, {}, {}).accessibilityLabel,
              QStringLiteral("Deploy · staging"));
}

TEST(BuildCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::build();
    // The rows column joins the drawn settings, so it shows both which pairs survive and their
    // order. When runtime is missing, base and edition close up and keep their places. A lone
    // setting or a lone fact is enough to avoid the placard.
    expectStateTable(entry, {"chips", "rows", "isEmpty"},
                     {{"every fact authored — base · runtime · edition",
                       {"base=rust · runtime=tokio · edition=2024", "features: pdf, native · profile: release", "false"}},
                      {"base and edition only — the order holds with gaps in it", {"base=node · edition=22", "—", "false"}},
                      {"a blank fact is no fact", {"base=rust", "—", "false"}},
                      {"a blank key or value has no ledger row", {"base=rust", "profile: release", "false"}},
                      {"lines only — no chips", {"—", "features: pdf, native · profile: release", "false"}},
                      {"nothing authored — the placard arm", {"—", "—", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBuildConfig({.base = "rust", .runtime = "tokio", .edition = "2024",
                                                          .properties = VornBlockCatalog::buildProperties()})));
    // Defaults, nothing and one knob: the three cases fix that the code follows the knobs and not
    // the gallery's sample data.
    EXPECT_EQ(Catalog::buildKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::buildKnobCode({}), HOST_CODE(VornBuildConfig()));
    EXPECT_EQ(Catalog::buildKnobCode(knobs({{"edition", true}})), HOST_CODE(VornBuildConfig({.edition = "2024"})));
    // The padded base is trimmed and the missing runtime leaves no gap. In the last group the
    // comma in "pdf, native" is part of one value, while the next comma separates two settings;
    // the label uses the same mark for both.
    EXPECT_EQ(VornBuildConfigStyle::resolve(QStringLiteral(" node "), std::nullopt, QStringLiteral("22"), Catalog::buildProperties())
                  .accessibilityLabel,
              QStringLiteral("Build — base=node, edition=22 — features: pdf, native, profile: release"));
}

TEST(KernelCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::kernel();
    // Runtime, packages and sandbox have fields of their own and come before the freely named
    // settings, as the keys column shows. The package list counts as one setting however many
    // names it has, and it disappears when no name is left. A language with no settings is still a
    // card, not a placard.
    expectStateTable(entry, {"lang", "env", "settings", "count", "isEmpty", "keys"},
                     {{"python · analysis — three named settings", {"python", "analysis", "3", "3 settings", "false", "runtime · packages · sandbox"}},
                      {"extra settings follow the named three", {"python", "—", "3", "3 settings", "false", "runtime · memory · timeout"}},
                      {"one setting — the count reads singular", {"—", "analysis", "1", "1 setting", "false", "sandbox"}},
                      {"a blank package name is dropped", {"python", "—", "1", "1 setting", "false", "packages"}},
                      {"a blank lang or env is absent", {"—", "—", "1", "1 setting", "false", "runtime"}},
                      {"a language alone — no ledger", {"rust", "—", "0", "No settings", "false", "—"}},
                      {"nothing authored — the placard arm", {"—", "—", "0", "No settings", "true", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornKernel({.lang = "python", .env = "analysis", .runtime = "python3.12",
                                                     .packages = VornBlockCatalog::kernelPackages(), .sandbox = "strict"})));
    EXPECT_EQ(Catalog::kernelKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::kernelKnobCode({}), HOST_CODE(VornKernel()));
    // The extra settings are switched by a knob of their own, so they can be shown without the
    // three named fields.
    EXPECT_EQ(Catalog::kernelKnobCode(knobs({{"properties", true}})),
              HOST_CODE(VornKernel({.properties = VornBlockCatalog::kernelExtraProperties()})));
    // The language and the environment follow the word "kernel" with commas, and the count comes
    // after the dash. The spoken count starts in lower case, "no settings", where the state table
    // has "No settings". Leaving out the language moves nothing else.
    const struct {
        VornKernelStyle style;
        const char* label;
    } labels[] = {
        {VornKernelStyle::resolve(QStringLiteral("python"), QStringLiteral("analysis"), QStringLiteral("3.12"), {QStringLiteral("a")},
                                  QStringLiteral("strict"), {}),
         "kernel, python, analysis — 3 settings"},
        {VornKernelStyle::resolve(QStringLiteral("rust"), {}, {}, {}, {}, {}), "kernel, rust — no settings"},
        {VornKernelStyle::resolve({}, {}, {}, {}, QStringLiteral("strict"), {}), "kernel — 1 setting"},
    };
    for (const auto& l : labels) EXPECT_EQ(l.style.accessibilityLabel, QString::fromUtf8(l.label));
    // An authored runtime line after the named one is a second runtime line, in authored order.
    const auto twice = VornKernelStyle::resolve({}, {}, QStringLiteral("a"), {QStringLiteral(" b "), QStringLiteral("c")}, {},
                                                {{QStringLiteral("runtime"), QStringLiteral("d")}});
    // The three rows are the named runtime, the packages and the authored runtime. The repeated
    // key is kept as a row of its own and does not replace the first.
    ASSERT_EQ(twice.rows.size(), 3);
    // Each package name is trimmed before the names are joined, so " b " and "c" read as "b, c".
    EXPECT_EQ(twice.rows[1].value, QStringLiteral("b, c"));
    EXPECT_EQ(twice.rows[2].key, QStringLiteral("runtime"));
}

TEST(CicdCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::cicd();
    // The chip always has a word: the provider's, or "CI/CD" when there is none. The fallback flag
    // is kept apart from isEmpty, because settings without a provider still make a card, and so
    // does a provider without settings. Only when both are missing is the placard drawn.
    expectStateTable(entry, {"provider", "chip", "usesFallbackProvider", "settings", "count", "isEmpty", "first row"},
                     {{"github — two settings", {"github", "github", "false", "2", "2 settings", "false", "deploy: on push to main"}},
                      {"one setting — the count reads singular", {"github", "github", "false", "1", "1 setting", "false", "schedule: nightly"}},
                      {"no provider — the fallback chip", {"—", "CI/CD", "true", "2", "2 settings", "false", "deploy: on push to main"}},
                      {"a blank provider is absent", {"—", "CI/CD", "true", "2", "2 settings", "false", "deploy: on push to main"}},
                      {"a blank key or value has no row", {"github", "github", "false", "1", "1 setting", "false", "deploy: on tag"}},
                      {"a provider and no settings", {"gitlab", "gitlab", "false", "0", "No settings", "false", "—"}},
                      {"nothing authored — the placard arm", {"—", "CI/CD", "true", "0", "No settings", "true", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCicd({.provider = "github", .properties = VornBlockCatalog::cicdGithubProperties()})));
    // As with the other cards, the defaults reproduce the usage and an empty set gives the bare
    // constructor.
    EXPECT_EQ(Catalog::cicdKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::cicdKnobCode({}), HOST_CODE(VornCicd()));
    // Settings can be switched on without a provider, which is the state where the fallback chip
    // is drawn.
    EXPECT_EQ(Catalog::cicdKnobCode(knobs({{"properties", true}})), HOST_CODE(VornCicd({.properties = VornBlockCatalog::cicdGithubProperties()})));
    // The provider is an open word: it is trimmed, but its capitals and inner spaces stay, as in
    // "GitLab CE". A blank one drops out of the label together with its comma, and the fallback
    // word of the chip is not spoken a second time.
    const struct {
        std::optional<QString> provider;
        QList<VornDocLedgerProperty> properties;
        const char* label;
    } labels[] = {{QStringLiteral("github"), Catalog::cicdGithubProperties(), "CI/CD, github — 2 settings"},
                  {QStringLiteral(" \n"), Catalog::cicdGithubProperties(), "CI/CD — 2 settings"},
                  {QStringLiteral(" GitLab CE "), {}, "CI/CD, GitLab CE — no settings"}};
    for (const auto& l : labels) EXPECT_EQ(VornCicdStyle::resolve(l.provider, l.properties).accessibilityLabel, QString::fromUtf8(l.label));
}

TEST(AuthCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::auth();
    // The provider column holds the recognised word and raw holds what the author wrote, so
    // "api_key" is recognised as "api-key" but kept as typed. Here isEmpty does not look at the
    // provider: a token card with no session and no roles is empty. A default role missing from
    // the list is added at its end and flagged as unlisted.
    expectStateTable(entry, {"provider", "label", "raw", "session", "roles", "default", "unlisted default", "isEmpty"},
                     {{"oauth — session, roles, the default marked", {"oauth", "OAuth", "oauth", "jwt", "admin, member, guest", "member", "false", "false"}},
                      {"api-key reads API key", {"api-key", "API key", "api-key", "stateless", "—", "—", "false", "false"}},
                      {"api_key — the parser's other spelling, the author's word kept",
                       {"api-key", "API key", "api_key", "stateless", "—", "—", "false", "false"}},
                      {"OAUTH, loud and padded — trimmed and lowercased", {"oauth", "OAuth", "OAUTH", "jwt", "—", "—", "false", "false"}},
                      {"an unknown word is email — the parser's fallback", {"email", "Email", "saml", "cookie", "—", "—", "false", "false"}},
                      {"roles trimmed, blanks and repeats dropped", {"email", "Email", "email", "—", "admin, member", "—", "false", "false"}},
                      {"a default role the list does not carry is still drawn",
                       {"email", "Email", "email", "cookie", "admin, editor, viewer", "viewer", "true", "false"}},
                      {"no session, no roles — the quiet arm", {"token", "Token", "token", "—", "—", "—", "false", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornAuthConfig({.provider = "oauth", .session = "jwt", .roles = {"admin", "member", "guest"},
                                                         .defaultRole = "member"})));
    EXPECT_EQ(Catalog::authKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The provider is a choice and not a switch, so it has a value even when no knob is set. That
    // is why the least code here still names a provider, unlike the bare constructors of the other
    // cards.
    EXPECT_EQ(Catalog::authKnobCode({}), HOST_CODE(VornAuthConfig({.provider = "oauth"})));
    EXPECT_EQ(Catalog::authKnobCode(knobs({{"defaultRole", true}}, {{"provider", "token"}})),
              HOST_CODE(VornAuthConfig({.provider = "token", .defaultRole = "member"})));
    // The knob accepts only its own choices and falls back to "oauth" for any other word. The
    // style treats the same unknown word differently and reads it as "email", so the two fallbacks
    // must not be merged.
    EXPECT_EQ(Catalog::authKnobProps(knobs({}, {{"provider", "saml"}})).provider, QStringLiteral("oauth"));
    // Case and outer spaces are ignored, and both "api_key" and "apikey" lead to the same word.
    // Unknown, empty and absent providers all end at "email".
    const struct {
        std::optional<QString> provider;
        const char* word;
    } words[] = {{QStringLiteral("  OAUTH "), "oauth"}, {QStringLiteral("api_key"), "api-key"}, {QStringLiteral("apikey"), "api-key"},
                 {QStringLiteral("saml"), "email"},     {QString(), "email"},                  {std::nullopt, "email"},
                 {QStringLiteral("Token\n"), "token"}};
    for (const auto& w : words) EXPECT_EQ(VornAuthConfigStyle::providerWord(w.provider), QString::fromLatin1(w.word));
    // The rules seen together in speech: blank roles are dropped, and " admin " and "admin" are
    // the same role once trimmed, so it is read once. A blank session or default is absent. The
    // default is marked where it stands in the list, or added after the last role if it is not
    // there.
    const struct {
        VornAuthConfigStyle style;
        const char* label;
    } labels[] = {
        {VornAuthConfigStyle::resolve(QStringLiteral("oauth"), QStringLiteral("jwt"), Catalog::authRoles(), QStringLiteral("member")),
         "Auth — OAuth, session jwt, roles admin, member (default), guest"},
        {VornAuthConfigStyle::resolve(QStringLiteral("email"), std::nullopt,
                                      {QStringLiteral(" admin "), QString(), QStringLiteral("member"), QStringLiteral("admin")}, std::nullopt),
         "Auth — Email, roles admin, member"},
        {VornAuthConfigStyle::resolve(QStringLiteral("token"), QStringLiteral("  "), {}, QStringLiteral("  ")), "Auth — Token"},
        // A default that matches a listed role only up to case is a pill of its own.
        {VornAuthConfigStyle::resolve(QStringLiteral("email"), std::nullopt, {QStringLiteral("Admin")}, QStringLiteral("admin")),
         "Auth — Email, roles Admin, admin (default)"},
        {VornAuthConfigStyle::resolve(QStringLiteral("email"), std::nullopt, {}, QStringLiteral("viewer")), "Auth — Email, roles viewer (default)"},
    };
    for (const auto& l : labels) EXPECT_EQ(l.style.accessibilityLabel, QString::fromUtf8(l.label));
}

TEST(EnvGroupCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::envGroup();
    // The variables column counts rows and the defaults column counts those rows that have a
    // value, so 3 and 2 mean that one variable has none. A blank name removes the whole row, but a
    // blank default only leaves a dash in it. The word "defaults" in the second state is a tier,
    // not a count.
    expectStateTable(entry, {"tier", "chip", "usesFallbackTier", "variables", "defaults", "count", "isEmpty", "first row"},
                     {{"required — three variables", {"required", "required", "false", "3", "2", "3 variables", "false", "DATABASE_URL —"}},
                      {"one variable — the count reads singular", {"defaults", "defaults", "false", "1", "1", "1 variable", "false", "RUST_LOG warn"}},
                      {"no tier — the fallback chip", {"—", "env", "true", "3", "2", "3 variables", "false", "DATABASE_URL —"}},
                      {"a blank tier is absent", {"—", "env", "true", "3", "2", "3 variables", "false", "DATABASE_URL —"}},
                      {"a blank name has no row, a blank default reads —", {"required", "required", "false", "2", "1", "2 variables", "false", "SENTRY_DSN —"}},
                      {"a tier and no variables", {"optional", "optional", "false", "0", "0", "No variables", "false", "—"}},
                      {"nothing authored — the placard arm", {"—", "env", "true", "0", "0", "No variables", "true", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornEnvGroup({.tier = "required", .entries = VornBlockCatalog::envGroupRequiredEntries()})));
    // Defaults against usage and no knobs against the bare constructor, as for the other cards.
    EXPECT_EQ(Catalog::envGroupKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::envGroupKnobCode({}), HOST_CODE(VornEnvGroup()));
    // The tier keeps its capitals and loses only its outer spaces, so "DEFAULTS " is spoken as
    // "DEFAULTS". Variable names and values are not part of this sentence; it gives the count
    // alone.
    const struct {
        std::optional<QString> tier;
        QList<VornEnvGroupEntry> entries;
        const char* label;
    } labels[] = {{QStringLiteral("required"), Catalog::envGroupRequiredEntries(), "Environment, required — 3 variables"},
                  {QStringLiteral("DEFAULTS "), Catalog::envGroupOneEntry(), "Environment, DEFAULTS — 1 variable"},
                  {QStringLiteral(" "), Catalog::envGroupRequiredEntries(), "Environment — 3 variables"},
                  {QStringLiteral("optional"), {}, "Environment, optional — no variables"}};
    for (const auto& l : labels) EXPECT_EQ(VornEnvGroupStyle::resolve(l.tier, l.entries).accessibilityLabel, QString::fromUtf8(l.label));
    // Two entries of one name are two rows; the indices run over the drawn rows.
    const auto twice = VornEnvGroupStyle::rowsOf({{QStringLiteral(" "), QStringLiteral("x")}, {QStringLiteral("PORT"), std::nullopt},
                                                 {QStringLiteral(" PORT\n"), QStringLiteral(" 80 ")}});
    // Three entries go in and the one with a blank name is dropped.
    ASSERT_EQ(twice.size(), 2);
    // The third entry gets index 1 and not 2, because numbering starts after the blank one has
    // gone. Both its name and its default are trimmed.
    EXPECT_EQ(twice[1], (VornEnvGroupRow{1, QStringLiteral("PORT"), QStringLiteral("80")}));
    EXPECT_EQ(twice[1].accessibilityLabel(), QStringLiteral("PORT, default 80"));
    // With no default the label is the name alone; the dash drawn in the row is not spoken.
    EXPECT_EQ(twice[0].accessibilityLabel(), QStringLiteral("PORT"));
}

TEST(DeployUrlsCatalog, StatesKnobsHintsAndCode)
{
    const VornBlockEntry& entry = Catalog::deployUrls();
    // The first hint shows what a press would do: a route inside the document navigates, a web
    // address opens. A pair that lacks its name or its address is removed, so it counts neither as
    // an environment nor as the first row.
    expectStateTable(entry, {"environments", "count", "isEmpty", "first row", "first hint"},
                     {{"two environments", {"2", "2 environments", "false", "production: https://vorn.app", "Opens https://vorn.app"}},
                      {"one environment — the count reads singular",
                       {"1", "1 environment", "false", "preview: https://preview.vorn.app", "Opens https://preview.vorn.app"}},
                      {"a route navigates — its hint says so", {"2", "2 environments", "false", "status: /status", "Navigates to /status"}},
                      {"a blank environment or URL has no row", {"1", "1 environment", "false", "production: https://vorn.app", "Opens https://vorn.app"}},
                      {"nothing authored — the placard arm", {"0", "No environments", "true", "—", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDeployUrls({.entries = VornBlockCatalog::deployUrlsVornEntries()})));
    // The knob's default state gives the usage again, and without it the card has no entries at
    // all.
    EXPECT_EQ(Catalog::deployUrlsKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::deployUrlsKnobCode({}), HOST_CODE(VornDeployUrls()));
    // Only http, https and mailto open; anything else the platform's parser would take is inert, with no hint.
    const struct {
        // The address as authored, with the hint it must give. The mailto address has spaces
        // around it and its hint does not, so trimming comes before the check. "example.com" has
        // no scheme and no leading slash, so it is neither a web address nor a route and gets an
        // empty hint.
        const char* address;
        const char* hint;
    } hints[] = {{"/status", "Navigates to /status"}, {"https://vorn.app", "Opens https://vorn.app"},
                 {" mailto:ops@vorn.app ", "Opens mailto:ops@vorn.app"}, {"javascript:x", ""}, {"file:///etc/passwd", ""},
                 {"ssh://h", ""}, {"example.com", ""}, {"", ""}};
    for (const auto& h : hints) EXPECT_EQ(VornDeployUrlsStyle::hint(QString::fromUtf8(h.address)), QString::fromUtf8(h.hint)) << h.address;
    // The addresses are left out of the card's own label, which gives the count and no more.
    EXPECT_EQ(VornDeployUrlsStyle::resolve(Catalog::deployUrlsOneEntry()).accessibilityLabel, QStringLiteral("Deploy URLs — 1 environment"));
}

TEST(ConcurrencyCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::concurrency();
    // Every drawn chip counts as a limit, the type and the https chip included, so the full card
    // says 4 limits and needs 2 rows at three chips each. A hard limit of 0 draws nothing. Forced
    // https is a fact only when true; false looks the same as not written.
    expectStateTable(entry, {"chips", "rows", "count", "isEmpty"},
                     {{"every fact authored — type · hard_limit · soft_limit · https",
                       {"type=connections · hard_limit=1000 · soft_limit=800 · https=forced", "2", "4 limits", "false"}},
                      {"two limits, no type — the order holds with a gap", {"hard_limit=25 · soft_limit=20", "1", "2 limits", "false"}},
                      {"a blank type is absent", {"hard_limit=25", "1", "1 limit", "false"}},
                      {"hard_limit=0 — no number, so no chip", {"type=requests · soft_limit=20", "1", "2 limits", "false"}},
                      {"force_https=true alone — one limit", {"https=forced", "1", "1 limit", "false"}},
                      {"force_https=false draws no chip", {"type=requests", "1", "1 limit", "false"}},
                      {"nothing authored — the placard arm", {"—", "0", "No limits", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornConcurrency({.concurrencyType = "connections", .hardLimit = 1000, .softLimit = 800, .forceHttps = true})));
    EXPECT_EQ(Catalog::concurrencyKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // With no knobs set, even the true-or-false field is left out of the code.
    EXPECT_EQ(Catalog::concurrencyKnobCode({}), HOST_CODE(VornConcurrency()));
    // Here the count stands before the dash and the chips after it, unlike the other cards, which
    // speak their count last.
    EXPECT_EQ(VornConcurrencyStyle::resolve(QStringLiteral("connections"), 1000, 800, true).accessibilityLabel,
              QStringLiteral("Concurrency, 4 limits — type=connections, hard_limit=1000, soft_limit=800, https=forced"));
    // A blank type, a zero, an absent number and a false flag all amount to nothing. The label
    // then says so in words after the dash, in place of an empty list.
    EXPECT_EQ(VornConcurrencyStyle::resolve(QStringLiteral(" \n"), 0, std::nullopt, false).accessibilityLabel,
              QStringLiteral("Concurrency — no limits"));
}

TEST(HealthCheckCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::healthCheck();
    // The path is drawn apart from the chips, so a bare path leaves the chips column empty and the
    // card is still not empty. The chips keep their order when those in the middle are missing.
    expectStateTable(entry, {"path", "chips", "isEmpty"},
                     {{"a path and all four facts", {"/healthz", "method=GET grace=10s interval=30s timeout=5s", "false"}},
                      {"a bare path — no chip row", {"/healthz", "—", "false"}},
                      {"method and timeout only — grace and interval draw no chip", {"—", "method=HEAD timeout=5s", "false"}},
                      {"a blank value is absent", {"—", "method=GET", "false"}},
                      {"nothing authored — the placard arm", {"—", "—", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornHealthCheck({.path = "/healthz", .method = "GET", .grace = "10s", .interval = "30s", .timeout = "5s"})));
    EXPECT_EQ(Catalog::healthCheckKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // One knob switches three fields at once: grace, interval and timeout are turned on and off
    // together.
    EXPECT_EQ(Catalog::healthCheckKnobCode(knobs({{"timings", true}})),
              HOST_CODE(VornHealthCheck({.grace = "10s", .interval = "30s", .timeout = "5s"})));
    // The path follows the title with a comma and the chips come after the dash, each part only if
    // present. Times are kept as the author wrote them and are not parsed: "ten seconds" is spoken
    // as it stands next to "15s".
    const struct {
        VornHealthCheckStyle style;
        const char* label;
    } labels[] = {
        {VornHealthCheckStyle::resolve(QStringLiteral("/healthz"), QStringLiteral("GET"), QStringLiteral("10s"), QStringLiteral("30s"),
                                       QStringLiteral("5s")),
         "Health Check, /healthz — method=GET, grace=10s, interval=30s, timeout=5s"},
        {VornHealthCheckStyle::resolve(QStringLiteral(" /healthz\n"), {}, {}, {}, {}), "Health Check, /healthz"},
        {VornHealthCheckStyle::resolve({}, {}, QStringLiteral("ten seconds"), QStringLiteral("15s"), QStringLiteral("2s")),
         "Health Check — grace=ten seconds, interval=15s, timeout=2s"},
    };
    for (const auto& l : labels) EXPECT_EQ(l.style.accessibilityLabel, QString::fromUtf8(l.label));
}

// The fixture for the tests that go from markup to widgets. The window and drawDocument come from
// the base class; each test draws its markup first and then looks for its views among the window's
// children.
class ManifestCardView : public KitDocumentWindow {
protected:
    ManifestCardView() : KitDocumentWindow(480, 900) {}
};

// Where a painted chip or head part lies in its card.
QRect inCard(VornDocCard* card, const QWidget* view, const QRect& box) { return {view->mapTo(card, box.topLeft()), box.size()}; }

// The frame's fill, border and chip tint as drawn: the chip's straight left edge is the accent at the
// chip's opacity over the card's fill.
void expectCardPixels(VornDocCard* card, QRect chip, double tintAlpha)
{
    // The theme is read from the card itself, so the expected colours are those the card was drawn
    // with.
    const VornTheme theme = VornDocEnvironment::of(card).vornTheme;
    // Card coordinates are used below as pixel positions in this picture, which holds as long as
    // one logical unit is one pixel.
    const QImage picture = card->grab().toImage();
    const QColor fill = card->fillColor();
    // A point in the bottom padding, just inside the border and clear of the parts: with a border
    // of 1 it lies on row height - 3.
    EXPECT_EQ(picture.pixelColor(card->width() / 2, card->height() - int(theme.borderW) - 2), fill);
    // One pixel in from the left and halfway down, which is past the rounded corners and still
    // ahead of the chip's text.
    const QPoint chipEdge = chip.topLeft() + QPoint(1, chip.height() / 2);
    const QColor drawn = picture.pixelColor(chipEdge);
    const QColor accent = theme.accent;
    // Ordinary blending of one colour over another, channel by channel. With a tint of 0.12, an
    // accent channel of 0 over a fill channel of 1 gives 0 * 0.12 + 1 * 0.88 = 0.88.
    const auto blend = [&](double over, double under) { return over * tintAlpha + under * (1 - tintAlpha); };
    // The margin of 0.01 is about two and a half steps of an 8-bit channel, enough for rounding
    // while drawing but not for a different tint.
    EXPECT_NEAR(drawn.redF(), blend(accent.redF(), fill.redF()), 0.01);
    EXPECT_NEAR(drawn.greenF(), blend(accent.greenF(), fill.greenF()), 0.01);
    EXPECT_NEAR(drawn.blueF(), blend(accent.blueF(), fill.blueF()), 0.01);
    // The border: the separator at the theme's width along the top edge's middle.
    const QColor edge = picture.pixelColor(card->width() / 2, 0);
    // Only a difference from the fill is asked for, so this shows that a border is drawn, not
    // which colour it has.
    EXPECT_NE(edge, fill);
}

TEST_F(ManifestCardView, DatabaseFromMarkup)
{
    // The attributes are written in another order than the chips are drawn in, and the name
    // carries tags that must show as plain characters. The second block has no facts and takes the
    // placard.
    drawDocument(QStringLiteral("::database[volume_gb=10 shared_auth=true name=\"<b>main</b>\"]\nengine: postgres\nregion: sjc\n::\n\n"
                                "::database\n::\n"));
    const auto views = window->findChildren<InfraDatabaseBlockView*>();
    // The count is asserted first, since both views are read by index below.
    ASSERT_EQ(views.size(), 2);
    VornInfraDatabase* card = views[0]->card();
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.infraDatabase"));
    ASSERT_NE(card->chipRows(), nullptr);
    QStringList texts;
    for (const VornDocChipRows::Chip& chip : card->chipRows()->chips()) texts << chip.text.text();
    // The order is the card's own and not that of the markup, and the tags come through untouched.
    EXPECT_EQ(texts, (QStringList{"name=<b>main</b>", "volume=10 GB", "auth=shared"}));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name),
              QStringLiteral("Database — name=<b>main</b>, volume=10 GB, auth=shared — engine: postgres, region: sjc"));
    // The card is read as the one sentence above, so its chips and rows must not be offered again
    // as children.
    EXPECT_EQ(spoken->childCount(), 0);
    // Padding 16 on every edge; the ledger's key column is 96 wide with 8 to the value.
    const QWidget* head = card->findChild<VornDocCardHead*>();
    EXPECT_EQ(head->geometry().topLeft(), QPoint(16, 16));
    // The head takes the whole width between the two paddings: 2 * 16 = 32.
    EXPECT_EQ(head->width(), card->width() - 32);
    ASSERT_NE(card->ledger(), nullptr);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. A
    // padding of 16 below the ledger therefore shows as height - 17.
    EXPECT_EQ(card->ledger()->geometry().bottom(), card->height() - 17);
    // A chip is one line of its font plus the vertical padding of 2 above and below, hence 4.
    EXPECT_EQ(card->chipRows()->chips()[0].box.height() - QFontMetrics(VornDocTypography::monospaced(VornDocTypography::meta())).height(), 4);
    // The chip's box is relative to the chip rows, so it is moved into the card's coordinates
    // before the pixels are read.
    expectCardPixels(card, inCard(card, card->chipRows(), card->chipRows()->chips()[0].box), VornInfraDatabaseMetrics::chipTintAlpha);
    EXPECT_EQ(card->fillColor(), vornSecondaryBackground.resolve(card));

    VornInfraDatabase* empty = views[1]->card();
    ASSERT_NE(empty->placard(), nullptr);
    // This card gives up its frame when it is empty. The build card keeps its own, so the rule
    // belongs to each card and not to the shared frame.
    EXPECT_FALSE(empty->showsFrame());
    EXPECT_EQ(empty->placard()->icon(), QStringLiteral("cylinder.split.1x2"));
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no database facts declared"));

    // An edit re-parses; the widgets stay and take the new payload.
    drawDocument(QStringLiteral("::database[name=other]\n::\n\n::database[name=second]\n::\n"));
    // The lists are compared by pointer and in order, so widgets that were rebuilt would fail here
    // even if they looked the same.
    EXPECT_EQ(window->findChildren<InfraDatabaseBlockView*>(), views);
    // The second view showed the placard before the edit and now has a name, which covers the
    // change from empty to filled in the same widget.
    EXPECT_EQ(views[1]->card()->style().accessibilityLabel, QStringLiteral("Database — name=second"));
}

TEST_F(ManifestCardView, DeployFromMarkup)
{
    // The first block has no environment and the second has one, so the fallback title and the
    // authored title can be compared in one drawing. The second also sends the largest 32-bit
    // number through the parser.
    drawDocument(QStringLiteral("::deploy[strategy=rolling app=vorn machines=2 memory=512 auto_stop=suspend min_machines=1]\n"
                                "region: sjc\n::\n\n::deploy[env=production memory=4294967295]\n::\n"));
    const auto views = window->findChildren<DeployBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornDeploy* card = views[0]->card();
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.deploy"));
    ASSERT_NE(card->chipRows(), nullptr);
    // Six facts at three chips to a row.
    EXPECT_EQ(card->chipRows()->rowCount(), 2);
    // The fallback title word is muted; an authored one is in the accent.
    EXPECT_EQ(card->envLabel()->text.text(), QStringLiteral("unknown"));
    // The fallback word takes the secondary ink, so it does not look like something the author
    // wrote.
    EXPECT_EQ(card->head()->inkColor(*card->envLabel()), inkColor(Ink::secondary, VornDocEnvironment::of(card)));
    EXPECT_EQ(views[1]->card()->head()->inkColor(*views[1]->card()->envLabel()), VornTheme::vornSimple().accent);
    EXPECT_EQ(views[1]->card()->style().accessibilityLabel, QStringLiteral("Deploy · production — memory=4294967295 MB"));
    // Chips of one row share a line; the second row starts under the first at 6 points.
    const auto chips = card->chipRows()->chips();
    // Six chips are asserted before any is read by index. Number 3 is then the first chip of the
    // second row.
    ASSERT_EQ(chips.size(), 6);
    // QRect::right() is the last column inside the box, so the gap needs a further - 1: a chip
    // from 0 to 49 and the next at 56 give 56 - 49 - 1 = 6. The check between the rows works the
    // same way with bottom().
    EXPECT_EQ(chips[1].box.x() - chips[0].box.right() - 1, 6);
    EXPECT_EQ(chips[3].box.y() - chips[0].box.bottom() - 1, 6);
    EXPECT_EQ(chips[3].box.x(), chips[0].box.x());
    expectCardPixels(card, inCard(card, card->chipRows(), chips[0].box), VornDeployMetrics::chipTintAlpha);
}

TEST_F(ManifestCardView, BuildKeepsItsFrameAroundThePlacard)
{
    // Edition comes before base in the markup to show that the drawn order does not follow it. In
    // the second block a runtime of spaces is no fact, so that card is empty although an attribute
    // was written.
    drawDocument(QStringLiteral("::build[edition=2024 base=rust]\n::\n\n::build[runtime=\"  \"]\n::\n"));
    const auto views = window->findChildren<BuildBlockView*>();
    ASSERT_EQ(views.size(), 2);
    QStringList texts;
    for (const VornDocChipRows::Chip& chip : views[0]->card()->chipRows()->chips()) texts << chip.text.text();
    EXPECT_EQ(texts, (QStringList{"base=rust", "edition=2024"}));
    VornBuildConfig* empty = views[1]->card();
    // The frame stays while the placard is shown inside it, unlike the database card, which drops
    // its frame.
    EXPECT_TRUE(empty->showsFrame());
    ASSERT_NE(empty->placard(), nullptr);
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no build facts declared"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(empty);
    // The empty card is spoken by its kind alone. The placard's words are not added to the name
    // and, as the child count shows, are not offered as a child.
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Build"));
    EXPECT_EQ(spoken->childCount(), 0);
}

TEST_F(ManifestCardView, KernelSpeaksByItsHead)
{
    // The package list is written in brackets and counts as one setting. The fourth line has no
    // field of its own and goes with the extra settings.
    drawDocument(QStringLiteral("::kernel[lang=python env=analysis]\nruntime: python3.12\npackages: [numpy, pandas]\nsandbox: strict\n"
                                "memory: 2 GiB\n::\n"));
    auto* view = window->findChild<KernelBlockView*>();
    ASSERT_NE(view, nullptr);
    VornKernel* card = view->card();
    // The sentence is on the head and not on the card, since the rest of this card can be read
    // piece by piece.
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(card->head());
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("kernel, python, analysis — 4 settings"));
    // The head's title and chips are already in its sentence, so they are not children of it.
    EXPECT_EQ(head->childCount(), 0);
    // The rest of the card stays readable: the ledger's lines are elements of their own.
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(card);
    EXPECT_EQ(whole->role(), QAccessible::Grouping);
    // A lower bound only: the head is one child and there must be something to read besides it.
    // The exact number is left open.
    EXPECT_GE(whole->childCount(), 2);
    // The title is drawn in capitals while the spoken sentence uses "kernel" in lower case, so the
    // two come from different words.
    EXPECT_EQ(card->head()->titleText(), QStringLiteral("KERNEL"));
    // The two chips differ in ink: the language stands out in the accent and the environment stays
    // secondary, even though both were authored.
    EXPECT_EQ(card->head()->inkColor(*card->langChip()), VornTheme::vornSimple().accent);
    EXPECT_EQ(card->head()->inkColor(*card->envChip()), inkColor(Ink::secondary, VornDocEnvironment::of(card)));
    // The three named settings come first, so the extra line is the fourth, at index 3.
    ASSERT_EQ(card->ledger()->rows().size(), 4);
    EXPECT_EQ(card->ledger()->rows()[3].key, QStringLiteral("memory"));
}

TEST_F(ManifestCardView, CicdFallbackChipReadsMuted)
{
    // Three cases side by side: settings without a provider, a provider without settings, and a
    // provider of spaces with no settings. The first two are cards and the last is the placard.
    drawDocument(QStringLiteral("::cicd\ndeploy: on push to main\n::\n\n::cicd[provider=github]\n::\n\n::cicd[provider=\"  \"]\n::\n"));
    const auto views = window->findChildren<CicdBlockView*>();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[0]->card()->providerChip()->text.text(), QStringLiteral("CI/CD"));
    // The fallback chip is told apart from an authored one by its ink alone.
    EXPECT_EQ(views[0]->card()->head()->inkColor(*views[0]->card()->providerChip()), inkColor(Ink::secondary, VornDocEnvironment::of(views[0])));
    EXPECT_EQ(views[1]->card()->head()->inkColor(*views[1]->card()->providerChip()), VornTheme::vornSimple().accent);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(views[1]->card()->head())->text(QAccessible::Name),
              QStringLiteral("CI/CD, github — no settings"));
    // With no settings there is no ledger widget at all, rather than an empty one, so callers have
    // to check the pointer.
    EXPECT_EQ(views[1]->card()->ledger(), nullptr);
    ASSERT_NE(views[2]->card()->placard(), nullptr);
    EXPECT_EQ(views[2]->card()->placard()->detail(), QStringLiteral("no provider, no settings"));
    // The second card is used because its chip is an authored one. This chip belongs to the head,
    // so the head is the widget its box is mapped from.
    expectCardPixels(views[1]->card(), inCard(views[1]->card(), views[1]->card()->head(), views[1]->card()->providerChip()->box),
                     VornCicdMetrics::chipTintAlpha);
}

TEST_F(ManifestCardView, AuthPillsAndQuietArm)
{
    // The provider is written in capitals to show that it is still recognised. The second block
    // has a provider and nothing more, which is the quiet state.
    drawDocument(QStringLiteral("::auth[provider=OAUTH]\nsession: jwt\nroles: admin, member, guest\ndefault_role: member\n::\n\n"
                                "::auth[provider=token]\n::\n"));
    const auto views = window->findChildren<AuthBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornAuthConfig* card = views[0]->card();
    // The chip shows the display name for the recognised provider, not the capitals from the
    // markup.
    EXPECT_EQ(card->providerChip()->text.text(), QStringLiteral("OAuth"));
    VornAuthRows* rows = card->rows();
    ASSERT_NE(rows, nullptr);
    // A reference into the rows widget, so it is good only as long as the document is not drawn
    // again.
    const auto& pills = rows->pills();
    ASSERT_EQ(pills.size(), 3);
    const QColor accent = VornTheme::vornSimple().accent;
    // The middle pill is the default role and has the accent ink.
    EXPECT_EQ(rows->inkColor(pills[1]), accent);
    // The default pill's fill is twice as strong as that of the others, 0.16 against 0.08. The
    // margin of 0.005 covers one step of an 8-bit alpha, about 0.004, and is far from mixing the
    // two up.
    EXPECT_NEAR(rows->fillColor(pills[1]).alphaF(), 0.16, 0.005);
    EXPECT_NEAR(rows->fillColor(pills[0]).alphaF(), 0.08, 0.005);
    EXPECT_GT(pills[1].box.width(), pills[2].box.width());  // the check mark
    // The pills follow one another on the roles row, past the key column.
    EXPECT_EQ(pills[0].box.left(), 64 + 8);
    // The first pill starts at 72, after a key column of 64 and a gap of 8. Each next pill starts
    // 6 after the one before, with the + 1 making up for right() being the last column inside.
    EXPECT_EQ(pills[1].box.left(), pills[0].box.right() + 1 + 6);
    EXPECT_EQ(rows->sessionValue(), QStringLiteral("jwt"));
    // Drawn, not read: the card reads as its one sentence.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name),
              QStringLiteral("Auth — OAuth, session jwt, roles admin, member (default), guest"));
    VornAuthConfig* quiet = views[1]->card();
    // Empty does not mean a placard here: the frame and the rows widget stay, and the rows show
    // one sentence in place of pills.
    EXPECT_TRUE(quiet->showsFrame());
    ASSERT_NE(quiet->rows(), nullptr);
    EXPECT_EQ(quiet->rows()->emptySentence(), QStringLiteral("No session or roles declared."));
    EXPECT_TRUE(quiet->rows()->pills().isEmpty());
}

TEST_F(ManifestCardView, EnvGroupRowsAndSpokenHead)
{
    // A line without an equals sign is a variable with no default. The second block has no tier,
    // so it shows the fallback chip next to an authored one.
    drawDocument(QStringLiteral("::env[tier=required]\nDATABASE_URL\nPORT=8080\nLOG_LEVEL=info\n::\n\n::env\nPORT=3000\n::\n"));
    const auto views = window->findChildren<EnvGroupBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornEnvGroup* card = views[0]->card();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card->head())->text(QAccessible::Name),
              QStringLiteral("Environment, required — 3 variables"));
    ASSERT_NE(card->rows(), nullptr);
    ASSERT_EQ(card->rows()->rows().size(), 3);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(card->rows());
    // Each row is a child of its own, so a reader can go through the variables one by one after
    // the head has given the count.
    ASSERT_EQ(rows->childCount(), 3);
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name), QStringLiteral("PORT, default 8080"));
    // Accessible rectangles are in screen coordinates, so the row's corner is mapped to the screen
    // while its size stays as it is.
    EXPECT_EQ(rows->child(1)->rect(), QRect(card->rows()->mapToGlobal(card->rows()->rowRect(1).topLeft()), card->rows()->rowRect(1).size()));
    // The first variable has no default, and what stands in its place is drawn in the secondary
    // ink.
    EXPECT_EQ(card->rows()->defaultColor(card->rows()->rows()[0]), inkColor(Ink::secondary, VornDocEnvironment::of(card)));
    EXPECT_EQ(card->head()->inkColor(*card->tierChip()), VornTheme::vornSimple().accent);
    EXPECT_EQ(views[1]->card()->tierChip()->text.text(), QStringLiteral("env"));
    EXPECT_EQ(views[1]->card()->head()->inkColor(*views[1]->card()->tierChip()), inkColor(Ink::secondary, VornDocEnvironment::of(card)));
    // The gap between two rows is 6; the - 1 is there because bottom() is the last line inside the
    // rectangle.
    EXPECT_EQ(card->rows()->rowRect(1).y() - card->rows()->rowRect(0).bottom() - 1, 6);
}

TEST_F(ManifestCardView, HostileSizesDrawWithinBounds)
{
    // A 20,000-line env block and tags that must stay literal text.
    QString env = QStringLiteral("::env[tier=\"<img src=x>\"]\n");
    for (int i = 0; i < 20000; ++i) env += QStringLiteral("VAR_%1=<b>%1</b>\n").arg(i);
    drawDocument(env + QStringLiteral("::\n\n::database[volume_gb=4294967295]\n::\n"));
    auto* group = window->findChild<EnvGroupBlockView*>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->card()->rows(), nullptr);
    // All the lines become rows; nothing is cut off or merged on the way from the parser to the
    // card.
    EXPECT_EQ(group->card()->rows()->rows().size(), 20000);
    EXPECT_EQ(group->card()->tierChip()->text.text(), QStringLiteral("<img src=x>"));
    // The tags are kept as characters in the value, just as they are in the tier above.
    EXPECT_EQ(group->card()->rows()->rows()[7].defaultLabel(), QStringLiteral("<b>7</b>"));
    auto* database = window->findChild<InfraDatabaseBlockView*>();
    ASSERT_NE(database, nullptr);
    // The largest 32-bit volume passes through the parser without wrapping round or being dropped.
    EXPECT_EQ(database->card()->style().accessibilityLabel, QStringLiteral("Database — volume=4294967295 GB"));
}

TEST_F(ManifestCardView, DeployUrlsOpenOnlyThroughTheLinkRule)
{
    // The recording service stands in for the real one, so that a press is noted in a list the
    // test can read. It has to be in place before the first click.
    auto links = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(links);
    // Routes do not go to the link service but come out as a signal of the shared navigator, so
    // that side is watched separately.
    QSignalSpy navigated(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::deploy-urls\nstatus: /status\nproduction: https://vorn.app\nbad: javascript:x\nfile: file:///etc/passwd\n"
                                "shell: ssh://h\nbare: example.com\n::\n"));
    auto* view = window->findChild<DeployUrlsBlockView*>();
    ASSERT_NE(view, nullptr);
    VornDeployUrlRows* lines = view->card()->links();
    ASSERT_NE(lines, nullptr);
    // All six lines are drawn, the ones that cannot be opened too. Being inert does not hide an
    // address.
    ASSERT_EQ(lines->rows().size(), 6);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->card()->head())->text(QAccessible::Name), QStringLiteral("Deploy URLs — 6 environments"));
    for (qsizetype at = 0; at < 6; ++at) QTest::mouseClick(lines, Qt::LeftButton, {}, lines->linkRect(at).center());
    // After six clicks there is one navigation and one opened address. The other four clicks must
    // leave no trace on either side.
    ASSERT_EQ(navigated.size(), 1);
    EXPECT_EQ(navigated[0][0].toString(), QStringLiteral("/status"));
    ASSERT_EQ(links->opened.size(), 1);
    EXPECT_EQ(links->opened[0], QUrl(QStringLiteral("https://vorn.app")));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(lines);
    ASSERT_EQ(read->childCount(), 6);
    // The third line is one of those that do not open. It is still a button and still gives its
    // name and address, but the empty description promises no action.
    QAccessibleInterface* bad = read->child(2);
    EXPECT_EQ(bad->role(), QAccessible::Button);
    EXPECT_EQ(bad->text(QAccessible::Name), QStringLiteral("bad: javascript:x"));
    EXPECT_EQ(bad->text(QAccessible::Description), QString());
    EXPECT_EQ(read->child(1)->text(QAccessible::Description), QStringLiteral("Opens https://vorn.app"));
    // A reader's press goes through the same rule: the web address opens once more.
    ASSERT_NE(read->child(1)->actionInterface(), nullptr);
    read->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Two in all: one from the mouse earlier and one from this press.
    ASSERT_EQ(links->opened.size(), 2);
    // The keyboard reaches the links in order and Space presses the one it is on.
    lines->setFocus(Qt::TabFocusReason);
    // Focus by Tab starts on the first link, which is the route. Space therefore adds a second
    // navigation and no opened address.
    QTest::keyClick(lines, Qt::Key_Space);
    EXPECT_EQ(navigated.size(), 2);
    // The values stay as written, and the pointer over a link shows the hand.
    EXPECT_EQ(lines->shownAddress(5), QStringLiteral("example.com"));
    // From a start of its own, off every link, wherever an earlier test left the pointer.
    const QPoint offTheLinks(lines->linkRect(1).left() - 1, lines->linkRect(1).center().y());
    // If the links began at the widget's left edge, the point would fall outside it and the next
    // check would prove nothing.
    ASSERT_GE(offTheLinks.x(), 0);
    QTest::mouseMove(lines, offTheLinks);
    // The hand must be off first, so that the check after the second move shows a change and not
    // something left from before.
    EXPECT_FALSE(lines->handShown());
    QTest::mouseMove(lines, lines->linkRect(1).center());
    EXPECT_TRUE(lines->handShown());
}

TEST_F(ManifestCardView, DeployUrlsReachTheDesktopOpenerOnlyForTheWeb)
{
    // The real link service this time: what leaves the process is seen by the opener on PATH.
    FakeOpener opener;
    // Navigation is watched here too, so the route can be shown to stay inside the program while
    // the web address leaves it.
    QSignalSpy navigated(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    drawDocument(QStringLiteral("::deploy-urls\nstatus: /status\nbad: javascript:x\nfile: file:///etc/passwd\nshell: ssh://h\n"
                                "bare: example.com\nproduction: https://vorn.app\n::\n"));
    auto* view = window->findChild<DeployUrlsBlockView*>();
    ASSERT_NE(view, nullptr);
    VornDeployUrlRows* lines = view->card()->links();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->rows().size(), 6);
    // The refused ones first, the web address last: only it reaches the opener, once.
    for (qsizetype at = 0; at < 6; ++at) QTest::mouseClick(lines, Qt::LeftButton, {}, lines->linkRect(at).center());
    // The opener's record may lag behind the click, so the test waits with the event loop running,
    // for up to 20 seconds, and goes on as soon as something is recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened().isEmpty(); }, 20'000)) << "the web address reaches the opener";
    // The whole list is compared and not just its first entry, so a refused address that had got
    // through would show up next to the web address.
    EXPECT_EQ(opener.opened(), QStringList{QStringLiteral("https://vorn.app")});
    ASSERT_EQ(navigated.size(), 1);
    EXPECT_EQ(navigated[0][0].toString(), QStringLiteral("/status"));
    for (int at = 1; at < 5; ++at)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(lines)->child(at)->text(QAccessible::Description), QString()) << at;
}

TEST_F(ManifestCardView, ConcurrencyAndHealthCards)
{
    // The attributes are out of order in both blocks, so the results below show the cards' own
    // order. The health block leaves out grace and interval.
    drawDocument(QStringLiteral("::concurrency[force_https=true soft_limit=800 type=connections hard_limit=1000]\n::\n\n"
                                "::health[timeout=5s path=/healthz method=GET]\n::\n"));
    auto* concurrency = window->findChild<ConcurrencyBlockView*>();
    ASSERT_NE(concurrency, nullptr);
    // Four facts at three to a row make a second row with a single chip.
    EXPECT_EQ(concurrency->card()->chipRows()->rowCount(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(concurrency->card())->text(QAccessible::Name),
              QStringLiteral("Concurrency, 4 limits — type=connections, hard_limit=1000, soft_limit=800, https=forced"));
    auto* health = window->findChild<HealthCheckBlockView*>();
    ASSERT_NE(health, nullptr);
    // The path has a widget of its own apart from the chips, and the pointer is checked before its
    // text is read.
    ASSERT_NE(health->card()->path(), nullptr);
    EXPECT_EQ(health->card()->path()->text(), QStringLiteral("/healthz"));
    QStringList texts;
    for (const VornDocChipRows::Chip& chip : health->card()->chipRows()->chips()) texts << chip.text.text();
    // The missing facts leave no empty chips, and the path is not repeated among them.
    EXPECT_EQ(texts, (QStringList{"method=GET", "timeout=5s"}));
}

TEST_F(ManifestCardView, GalleryPictures)
{
    // Each catalogue entry is drawn at its own example width, because the width decides how text
    // wraps and so how the picture looks. A new card kind needs a line of its own here to get
    // pictures.
    grabCardPictures(Catalog::envGroup(), Catalog::envGroupExampleWidth);
    grabCardPictures(Catalog::deployUrls(), Catalog::deployUrlsExampleWidth);
    grabCardPictures(Catalog::concurrency(), Catalog::concurrencyExampleWidth);
    grabCardPictures(Catalog::healthCheck(), Catalog::healthCheckExampleWidth);
    grabCardPictures(Catalog::auth(), Catalog::authExampleWidth);
    grabCardPictures(Catalog::cicd(), Catalog::cicdExampleWidth);
    grabCardPictures(Catalog::kernel(), Catalog::kernelExampleWidth);
    grabCardPictures(Catalog::build(), Catalog::buildExampleWidth);
    grabCardPictures(Catalog::infraDatabase(), Catalog::infraDatabaseExampleWidth);
    grabCardPictures(Catalog::deploy(), Catalog::deployExampleWidth);
}

} // namespace
