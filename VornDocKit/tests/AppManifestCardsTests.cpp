// The app manifest band and the app deploy and app environment cards it usually holds: their resolved
// styles against the gallery states, knob code, the band drawn from markup with its children through the
// dispatcher, a chain of bands built in code stopping at the level cap, the gallery's knobs turned by
// hand, and their pictures.
#include "CardPictures.h"
#include "CatalogChecks.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/App/AppBlockView.h"
#include "VornDocKit/Blocks/App/VornAppManifestCatalog.h"
#include "VornDocKit/Blocks/AppDeploy/AppDeployBlockView.h"
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployCatalog.h"
#include "VornDocKit/Blocks/AppEnv/AppEnvBlockView.h"
#include "VornDocKit/Blocks/AppEnv/VornAppEnvCatalog.h"
#include "VornDocKit/Blocks/Build/BuildBlockView.h"
#include "VornDocKit/Catalog/VornBlockPage.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocListRow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(AppDeployCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::appDeploy();
    // Each row gives a state's title and then its values in the order of the column names. Scale
    // zero keeps its chip, whereas blank facts and ledger lines with a blank key or value drop
    // out. Either chips or ledger lines are enough to make the card non-empty.
    expectStateTable(entry, {"chips", "rows", "isEmpty"},
                     {{"every fact authored — region · scale · domain · memory",
                       {"region=sjc · scale=2 · domain=marketplace.example.com · memory=1gb", "min_instances: 1 · cpu: shared", "false"}},
                      {"region and memory only — the order holds with gaps in it", {"region=iad · memory=512mb", "—", "false"}},
                      {"scale=0 — scaled to zero is still a chip", {"region=sjc · scale=0", "—", "false"}},
                      {"a blank fact is no fact", {"domain=marketplace.example.com", "—", "false"}},
                      {"a blank key or value has no ledger row", {"region=sjc", "auto_stop: true", "false"}},
                      {"lines only — no chips", {"—", "min_instances: 1 · cpu: shared", "false"}},
                      {"nothing authored — the placard arm", {"—", "—", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornAppDeploy({.region = "sjc", .scale = 2, .domain = "marketplace.example.com", .memory = "1gb",
                                                        .properties = VornBlockCatalog::appDeployProperties()})));
    EXPECT_EQ(Catalog::appDeployKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::appDeployKnobCode({}), HOST_CODE(VornAppDeploy()));
    // Knobs missing from the list count as off, so scale, domain and the properties vanish from
    // the code while region and memory keep their relative order.
    EXPECT_EQ(Catalog::appDeployKnobCode(knobs({{"region", true}, {"memory", true}})), HOST_CODE(VornAppDeploy({.region = "sjc", .memory = "1gb"})));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornAppDeploy({.region = "iad", .memory = "512mb"})));
    // The label has up to three parts joined by long dashes: the title, the chips as key=value,
    // and the ledger lines as key: value.
    EXPECT_EQ(VornAppDeployStyle::resolve(QStringLiteral("sjc"), 2, QStringLiteral("a.example.com"), QStringLiteral("1gb"),
                                          Catalog::appDeployProperties())
                  .accessibilityLabel,
              QStringLiteral("Deploy — region=sjc, scale=2, domain=a.example.com, memory=1gb — min_instances: 1, cpu: shared"));
    // Without chips their part is left out together with its dash, so the title is followed
    // directly by the ledger lines.
    EXPECT_EQ(VornAppDeployStyle::resolve({}, {}, {}, {}, Catalog::appDeployProperties()).accessibilityLabel,
              QStringLiteral("Deploy — min_instances: 1, cpu: shared"));
}

TEST(AppEnvCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::appEnv();
    // The count wording has three forms: a plural, a singular for one, and "No variables" for
    // none. The required count is absent, not zero, when no variable is required, while the
    // described count is written even at zero.
    expectStateTable(entry, {"count", "required", "isEmpty", "names", "described"},
                     {{"three variables — two required", {"3 variables", "2 required", "false", "DATABASE_URL, LOG_LEVEL, SECRET_KEY", "2"}},
                      {"one variable — singular, no required count", {"1 variable", "—", "false", "PORT", "0"}},
                      {"a nameless variable is dropped, a blank description is absent", {"1 variable", "—", "false", "REDIS_URL", "0"}},
                      {"no variables — the placard arm", {"No variables", "—", "true", "—", "0"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornAppEnv({.vars = VornBlockCatalog::appEnvServiceVars()})));
    EXPECT_EQ(Catalog::appEnvKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::appEnvKnobCode(knobs({{"vars", true}}, {{"set", "Single"}})), HOST_CODE(VornAppEnv({.vars = VornBlockCatalog::appEnvOneVar()})));
    // The vars switch outranks the chosen set: with vars off, "Single" has no effect and the code
    // is the bare call.
    EXPECT_EQ(Catalog::appEnvKnobCode(knobs({{"vars", false}}, {{"set", "Single"}})), HOST_CODE(VornAppEnv()));
    // "Worker" resolves to "Service", so a set name that is not recognised falls back instead of
    // producing an empty card.
    EXPECT_EQ(Catalog::appEnvKnobProps(knobs({{"vars", true}}, {{"set", "Worker"}})), (Catalog::AppEnvKnobProps{"Service", true}));
    const struct {
        QList<VornAppEnvVar> vars;
        const char* label;
    } labels[] = {{Catalog::appEnvServiceVars(), "Environment — 3 variables — 2 required"},
                  {Catalog::appEnvOneVar(), "Environment — 1 variable"},
                  {Catalog::appEnvRaggedVars(), "Environment — 1 variable"},
                  {{}, "Environment — no variables"}};
    // The ragged list speaks as one variable because nameless entries are dropped before counting.
    // The empty list is spoken with a lower-case "no variables", unlike the capitalised count in
    // the state table.
    for (const auto& l : labels) EXPECT_EQ(VornAppEnvStyle::resolve(l.vars).accessibilityLabel, QString::fromUtf8(l.label));
    EXPECT_EQ(VornAppEnvStyle::resolve(Catalog::appEnvRaggedVars()).rows[0], (VornAppEnvRow{0, QStringLiteral("REDIS_URL"), std::nullopt, false}));
}

TEST(AppManifestCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::app();
    const QString prose = QStringLiteral("The guitar marketplace, as the manifest declares it.");
    // Chips follow a fixed order that starts with platform, whatever subset is authored. Port zero
    // means no port here, in contrast to the deploy card, where scale zero is a real fact. A
    // missing name becomes App, and a missing subtitle is shown as a dash.
    expectStateTable(entry, {"name", "chips", "subtitle", "children", "hasChildren"},
                     {{"every fact authored — platform · region · port · binary · auth",
                       {"marketplace", "platform=fly · region=sjc · port=8080 · binary=marketplace-server · auth=password", prose, "2", "true"}},
                      {"platform and region only — the order holds with gaps in it", {"corpus-app", "platform=fly · region=sjc", "—", "2", "true"}},
                      {"no facts — the name alone", {"corpus-app", "—", "—", "2", "true"}},
                      {"port=8080 — the only fact that is a number", {"task-manager", "port=8080", "—", "2", "true"}},
                      {"port=0 — no number, so no chip", {"task-manager", "—", "—", "2", "true"}},
                      {"an unnamed manifest falls back to App", {"App", "—", "—", "2", "true"}},
                      {"prose before the first block is the subtitle", {"marketplace", "—", prose, "2", "true"}},
                      {"a body that is all blocks has no subtitle", {"marketplace", "—", "—", "2", "true"}},
                      {"no children — the childless arm", {"corpus-app", "platform=fly", "—", "0", "false"}}});
    // Pins the length of the shared sample text, so editing that sample means updating this number
    // as well.
    EXPECT_EQ(Catalog::appManifestContent().size(), 74);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornAppManifest({.name = "marketplace", .binary = "marketplace-server", .region = "sjc", .port = 8080, .platform = "fly",
                                         .auth = "password", .content = VornBlockCatalog::appManifestContent()},
                                        VornBlockCatalog::appManifestChildren())));
    // The empty braces hold the place of the facts, so the children can still be passed as the
    // second argument.
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornAppManifest({}, VornBlockCatalog::appManifestChildren())));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornAppManifest({.name = "corpus-app", .platform = "fly"})));
    EXPECT_EQ(Catalog::appKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Name and content are written even with no knob values, so this code never shrinks to a bare
    // call as the deploy and environment code does. The interactive gallery test below relies on
    // this string once its boxes are off.
    EXPECT_EQ(Catalog::appKnobCode({}), HOST_CODE(VornAppManifest({.name = "marketplace", .content = VornBlockCatalog::appManifestContent()})));
    EXPECT_EQ(Catalog::appKnobCode(knobs({{"port", true}})),
              HOST_CODE(VornAppManifest({.name = "marketplace", .port = 8080, .content = VornBlockCatalog::appManifestContent()})));
    EXPECT_EQ(metricWords(entry).size(), 13);
}

TEST(AppManifestStyle, LeadingProsePortsAndLabels)
{
    // The third body shows the whole rule. Lines are trimmed, blank ones skipped and the rest
    // joined with single spaces, giving "One Two Three". Reading stops at the first line that
    // opens a block, even when it is indented, so "After the block." is ignored. A body with no
    // prose yields no value instead of an empty string.
    const struct {
        const char* content;
        std::optional<QString> prose;
    } bodies[] = {
        {"The guitar marketplace.\n::build[base=rust]\n::", QStringLiteral("The guitar marketplace.")},
        {"::build[base=rust]\n::", std::nullopt},
        {"  One\t\nTwo\n\n  Three  \n   ::app-env\nAfter the block.\n::", QStringLiteral("One Two Three")},
        {"", std::nullopt},
        {" \n\t\n", std::nullopt},
    };
    for (const auto& b : bodies) EXPECT_EQ(VornAppManifestStyle::leadingProse(QString::fromUtf8(b.content)), b.prose) << b.content;
    // An empty word is how port zero drops its chip. QString treats null and empty as equal, so
    // this check accepts either.
    EXPECT_EQ(VornAppManifestStyle::portWord(0), QString());
    EXPECT_EQ(VornAppManifestStyle::portWord(8080), QStringLiteral("8080"));
    // Platform is passed after region but spoken before it, so the label's order comes from the
    // style and not from the argument order. The spaces around the region are trimmed.
    EXPECT_EQ(VornAppManifestStyle::resolve(QStringLiteral("corpus-app"), {}, QStringLiteral("  sjc "), {}, QStringLiteral("fly"), {}, {}, 0)
                  .accessibilityLabel,
              QStringLiteral("corpus-app — platform=fly, region=sjc"));
    // A name made of spaces falls back to App, and port zero adds no fact, so the label is the
    // bare word with no dash after it.
    EXPECT_EQ(VornAppManifestStyle::resolve(QStringLiteral("   "), {}, {}, 0, {}, {}, {}, 1).accessibilityLabel, QStringLiteral("App"));
}

class AppManifestView : public KitDocumentWindow {
protected:
    AppManifestView() : KitDocumentWindow(520, 1200) {}
};

// Returns the name a screen reader would be given. The accessible interface is used without a null
// check, so callers must pass a live widget that has one.
QString bandSpoken(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

// The attributes are written in a different order from the one expected in the spoken label, so
// the test also covers reordering. The star marks DATABASE_URL as required. Each inner block
// closes with its own pair of colons, and the last pair closes the manifest.
const char* const manifestMarkup =
    "::app[auth=password port=8080 name=marketplace region=sjc platform=fly binary=marketplace-server]\n"
    "The guitar marketplace, as the manifest declares it.\n"
    "::build[base=rust runtime=tokio]\n::\n"
    "::app-deploy[memory=1gb region=sjc scale=0]\nmin_instances: 1\n::\n"
    "::app-env\n- DATABASE_URL * \"Postgres connection string\"\n- PORT\n::\n"
    "::\n";

TEST_F(AppManifestView, ChildrenDrawAsThemselvesInsideTheBand)
{
    drawDocument(QString::fromUtf8(manifestMarkup));
    auto* band = window->findChild<AppBlockView*>();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(bandSpoken(band->head()),
              QStringLiteral("marketplace — platform=fly, region=sjc, port=8080, binary=marketplace-server, auth=password"));
    ASSERT_NE(band->subtitle(), nullptr);
    EXPECT_EQ(band->subtitle()->text(), QStringLiteral("The guitar marketplace, as the manifest declares it."));
    EXPECT_EQ(band->placard(), nullptr);
    // The leading prose is the subtitle, not a child said a second time.
    QStringList kinds;
    // Walks the child widgets in order, so the comparison checks their sequence as well as their
    // kinds.
    for (QWidget* child : band->children().widgets()) kinds << child->objectName();
    EXPECT_EQ(kinds, (QStringList{"vorndoc.build", "vorndoc.appDeploy", "vorndoc.appEnv"}));
    ASSERT_EQ(band->childCount(), 3);
    // Each child is its own adapter inside the band, one level deeper.
    auto* build = band->findChild<BuildBlockView*>();
    auto* deploy = band->findChild<AppDeployBlockView*>();
    auto* env = band->findChild<AppEnvBlockView*>();
    ASSERT_TRUE(build && deploy && env);
    // Nesting depth and dispatch level are separate counters, and both must rise by exactly one
    // from band to child. The level is what the cap on nested manifests further down is measured
    // against.
    EXPECT_EQ(VornDocEnvironment::of(deploy).depth, VornDocEnvironment::of(band).depth + 1);
    EXPECT_EQ(VornDocEnvironment::of(deploy).dispatchLevel, VornDocEnvironment::of(band).dispatchLevel + 1);
    // The pattern is anchored at the start and matches any object name beginning with the
    // placeholder prefix, so one unhandled block anywhere in the window fails the check.
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder"))).isEmpty());
    // QRect's bottom is the last row inside the rectangle, hence the extra minus one. A first
    // child at y 0 with height 40 has bottom 39; a second at y 50 gives 50 - 39 - 1 = 10, the
    // expected gap.
    EXPECT_EQ(band->childrenLayout()->itemAt(1)->widget()->y() - band->childrenLayout()->itemAt(0)->widget()->geometry().bottom() - 1, 10);

    QStringList chips;
    // The absent domain leaves no gap between the chips, and the authored scale of zero survives
    // the whole way from markup to widget.
    for (const VornDocChipRows::Chip& chip : deploy->card()->chipRows()->chips()) chips << chip.text.text();
    EXPECT_EQ(chips, (QStringList{"region=sjc", "scale=0", "memory=1gb"}));
    EXPECT_EQ(bandSpoken(deploy->card()), QStringLiteral("Deploy — region=sjc, scale=0, memory=1gb — min_instances: 1"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(env->card())->text(QAccessible::Name),
              QStringLiteral("Environment — 2 variables — 1 required"));
    VornDocListRows* rows = env->card()->rows();
    ASSERT_EQ(rows->rows().size(), 2);
    // An empty badge box means that no badge is laid out for the row. The required variable has
    // one and PORT, checked further down, does not.
    EXPECT_FALSE(rows->boxes(0).badge.isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rows)->child(0)->text(QAccessible::Name),
              QStringLiteral("DATABASE_URL, required, Postgres connection string"));
    EXPECT_TRUE(rows->boxes(1).badge.isEmpty());
    EXPECT_EQ(rows->badgeInk(0), VornTheme::vornSimple().accent);
    // The band's ground is the card colour at 0.6 with no outline.
    EXPECT_NEAR(band->fillColor().alphaF(), 0.6, 0.01);
    // Mapping the head's origin into the band measures the inset from the band's own corner,
    // whatever widgets lie between them.
    EXPECT_EQ(band->head()->mapTo(band, QPoint()), QPoint(14, 14));

    // Editing the manifest's facts keeps the band and every child.
    drawDocument(QString::fromUtf8(manifestMarkup).replace(QStringLiteral("name=marketplace"), QStringLiteral("name=shop")));
    // Object identity is compared here, so the second draw has to update the existing widgets in
    // place. Rebuilding the band would fail this even if the result looked the same.
    EXPECT_EQ(window->findChild<AppBlockView*>(), band);
    EXPECT_EQ(band->findChild<AppDeployBlockView*>(), deploy);
    EXPECT_EQ(band->findChild<AppEnvBlockView*>(), env);
    // Shows that the edited name did arrive; without it, the identity checks above would also pass
    // if the second draw had done nothing.
    EXPECT_TRUE(bandSpoken(band->head()).startsWith(QStringLiteral("shop — ")));
}

TEST_F(AppManifestView, AChildlessManifestShowsThePlacardUnderItsHead)
{
    // A port of zero is the one authored attribute, and it yields no chip. The head therefore says
    // App alone, and no chip row is created at all.
    drawDocument(QStringLiteral("::app[port=0]\n::\n"));
    auto* band = window->findChild<AppBlockView*>();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(bandSpoken(band->head()), QStringLiteral("App"));
    EXPECT_EQ(band->chipRows(), nullptr);
    ASSERT_NE(band->placard(), nullptr);
    EXPECT_EQ(band->placard()->label(), QStringLiteral("No child blocks"));
    EXPECT_EQ(band->placard()->detail(), QStringLiteral("the manifest declares itself"));
    // The placard joins the head instead of replacing it, so it has to start below the head's last
    // row.
    EXPECT_GT(band->placard()->y(), band->head()->geometry().bottom());
}

TEST_F(AppManifestView, AThousandNestedManifestsStopAtTheLevelCap)
{
    using VorndocRender::NativeBlock;
    VorndocRender::block::Markdown leaf;
    leaf.content = QStringLiteral("bottom");
    // The chain is built from the inside out, starting with a single Markdown leaf.
    NativeBlock inner(std::move(leaf));
    for (int i = 0; i < 1000; ++i) {
        VorndocRender::block::App app;
        app.name = QStringLiteral("level-%1").arg(1000 - i);
        // Moving hands the chain built so far to its new parent instead of copying a tree that
        // grows on each pass. The next line gives inner a fresh value before it is read again. The
        // first pass makes level-1000, the innermost, and the last makes level-1, the outermost.
        app.children.push_back(std::move(inner));
        inner = NativeBlock(std::move(app));
    }
    renderer->show({inner});
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(window->findChildren<AppBlockView*>().size(), maxDispatchLevel);
    const QList<QWidget*> tooDeep = window->findChildren<QWidget*>(QStringLiteral("vorndoc.nestedTooDeep"));
    ASSERT_EQ(tooDeep.size(), 1);
    EXPECT_EQ(VornDocEnvironment::of(tooDeep[0]).dispatchLevel, maxDispatchLevel);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("vorndoc.markdown")), nullptr);
}

// Shared setup for tests that operate a real gallery page with simulated mouse and keyboard input.
class AppGalleryPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is created, so this comes first.
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
    }
    // The colour scheme is shared between tests, so the forced light scheme is released here to
    // keep it from leaking into the next one.
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
    // The caller owns the returned page and must keep it alive while using any widget found inside
    // it. Events are settled before returning, so sizes are final when a test works out where to
    // click.
    static std::unique_ptr<VornBlockPage> shown(const VornBlockEntry& entry)
    {
        auto page = std::make_unique<VornBlockPage>(entry, VornBlockPage::UsageTab::code);
        page->resize(1000, 900);
        page->show();
        Platform::ViewKit::Testing::settleEvents();
        return page;
    }
};

TEST_F(AppGalleryPage, EveryAppKnobOffLeavesNameSubtitleAndPlacard)
{
    auto page = shown(Catalog::app());
    for (const char* knob : {"binary", "region", "port", "platform", "auth", "children"}) {
        auto* box = page->findChild<QCheckBox*>(QStringLiteral("block.page.app.knobs.") + QString::fromLatin1(knob));
        ASSERT_NE(box, nullptr) << knob;
        // A click toggles, so each box must start checked. One that was already off would be
        // switched on, and the later checks would fail for a misleading reason.
        ASSERT_TRUE(box->isChecked()) << knob;
        // Clicks near the left edge, where the tick box sits. A QCheckBox can be wider than its
        // box and label, and a click on the blank remainder would not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        Platform::ViewKit::Testing::settleEvents();
    }
    QWidget* live = page->findChild<QWidget*>(QStringLiteral("block.page.app.knobs.view"));
    ASSERT_NE(live, nullptr);
    // Searches inside the live preview instead of the whole page, so a manifest shown elsewhere on
    // the page cannot be picked up by mistake.
    auto* band = live->findChild<VornAppManifest*>();
    ASSERT_NE(band, nullptr);
    // Name and subtitle are not among the knobs switched off above, so they must survive all six
    // clicks. Chips and children have gone, which brings up the placard.
    EXPECT_EQ(band->style().name, QStringLiteral("marketplace"));
    EXPECT_EQ(band->chipRows(), nullptr);
    ASSERT_NE(band->subtitle(), nullptr);
    EXPECT_EQ(band->subtitle()->text(), QStringLiteral("The guitar marketplace, as the manifest declares it."));
    ASSERT_NE(band->placard(), nullptr);
    EXPECT_EQ(band->childCount(), 0);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("block.page.app.knobs.code.text"))->text(), Catalog::appKnobCode({}));
}

TEST_F(AppGalleryPage, TheSinglePresetShowsPortAlone)
{
    auto page = shown(Catalog::appEnv());
    auto* set = page->findChild<QComboBox*>(QStringLiteral("block.page.app-env.knobs.set"));
    ASSERT_NE(set, nullptr);
    // One press of Down moves a single entry, so the test depends on starting at Service and on
    // the one-variable preset coming directly after it in the list.
    ASSERT_EQ(set->currentText(), QStringLiteral("Service"));
    set->setFocus();
    QTest::keyClick(set, Qt::Key_Down);
    Platform::ViewKit::Testing::settleEvents();
    auto* card = page->findChild<QWidget*>(QStringLiteral("block.page.app-env.knobs.view"))->findChild<VornAppEnv*>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->rows(), nullptr);
    ASSERT_EQ(card->rows()->rows().size(), 1);
    EXPECT_EQ(card->rows()->shownName(0), QStringLiteral("PORT"));
    // The code panel must follow the preset together with the card, so the preview and its snippet
    // cannot drift apart.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("block.page.app-env.knobs.code.text"))->text(),
              HOST_CODE(VornAppEnv({.vars = VornBlockCatalog::appEnvOneVar()})));
}

// Framed to the gallery's height, the band still gives each child the height its text needs at the width
// it is laid out at: the sample callout's second line is never cut, and a band that fits keeps the frame.
TEST_F(AppManifestView, FramedChildrenGetTheHeightTheirWidthNeeds)
{
    for (const VornBlockExample& example : Catalog::appExamples()) {
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        // The view is built with the frame as its parent, so it is destroyed with the frame at the
        // end of each pass.
        QWidget* framed = example.view(&frame);
        column->addWidget(framed);
        // The stretch takes up spare height, so the framed view is not pulled taller than it asks
        // to be.
        column->addStretch(1);
        // The width is optional on an example and is read here unchecked, so each example in this
        // list must set one. It is fixed before the height is worked out, because wrapped text
        // needs more height as it gets narrower.
        frame.setFixedWidth(static_cast<int>(*example.width));
        frame.show();
        Platform::ViewKit::Testing::settleEvents();
        // As the gallery's page and pictures lay it out: the height the frame's content needs at its width.
        frame.setFixedHeight(column->totalHeightForWidth(frame.width()));
        Platform::ViewKit::Testing::settleEvents();
        auto* manifest = frame.findChild<VornAppManifest*>();
        ASSERT_NE(manifest, nullptr);
        EXPECT_GE(manifest->height(), manifest->heightForWidth(manifest->width())) << example.title.toStdString();
        // Limited to direct children, since those are the widgets the band lays out itself; their
        // inner labels are left to the cards.
        for (QWidget* child : manifest->findChild<QWidget*>(QStringLiteral("appManifest.children"))->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->hasHeightForWidth())
                EXPECT_GE(child->height(), child->heightForWidth(child->width())) << example.title.toStdString();
        // The frame has a least height of 440 for titles with this opening and 240 for the others,
        // and it grows when the band needs more. A band needing 300 gives 440 in the first case
        // and 300 in the second. Rewording such a title moves its example to the 240 case.
        const int least = example.title.startsWith(QStringLiteral("The manifest's children")) ? 440 : 240;
        EXPECT_EQ(framed->height(), std::max(least, manifest->heightForWidth(manifest->width()))) << example.title.toStdString();
    }
}

TEST_F(AppManifestView, GalleryPictures)
{
    // Each set of pictures is taken at the width its own catalog names for its examples.
    grabCardPictures(Catalog::appDeploy(), Catalog::appDeployExampleWidth);
    grabCardPictures(Catalog::appEnv(), Catalog::appEnvExampleWidth);
    grabCardPictures(Catalog::app(), Catalog::appExampleWidth);
}

} // namespace
