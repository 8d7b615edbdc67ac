// The gallery's two indexes: the block index in catalogue order with each kind's section and type
// names, its lookup, search, sections and progress sentence; the profile index; and a first read of the
// block index from many threads at once.
#include "KitTestApp.h"
#include "VornDocKit/Blocks/Action/VornActionCatalog.h"
#include "VornDocKit/Blocks/AiContext/VornAiContextCatalog.h"
#include "VornDocKit/Blocks/AiGenerated/VornAiGeneratedCatalog.h"
#include "VornDocKit/Blocks/Alternatives/VornAlternativesCatalog.h"
#include "VornDocKit/Blocks/App/VornAppManifestCatalog.h"
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployCatalog.h"
#include "VornDocKit/Blocks/AppEnv/VornAppEnvCatalog.h"
#include "VornDocKit/Blocks/AppShell/VornAppShellCatalog.h"
#include "VornDocKit/Blocks/Auth/VornAuthConfigCatalog.h"
#include "VornDocKit/Blocks/Badge/VornBadgeCatalog.h"
#include "VornDocKit/Blocks/Banner/VornBannerCatalog.h"
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterCatalog.h"
#include "VornDocKit/Blocks/Bibliography/VornBibliographyCatalog.h"
#include "VornDocKit/Blocks/Binding/VornBindingCatalog.h"
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditorCatalog.h"
#include "VornDocKit/Blocks/Board/VornBoardCatalog.h"
#include "VornDocKit/Blocks/Booking/VornBookingCatalog.h"
#include "VornDocKit/Blocks/Build/VornBuildConfigCatalog.h"
#include "VornDocKit/Blocks/Callout/VornCalloutCatalog.h"
#include "VornDocKit/Blocks/Carousel/VornCarouselCatalog.h"
#include "VornDocKit/Blocks/Chart/VornChartCatalog.h"
#include "VornDocKit/Blocks/ChatInput/VornChatInputCatalog.h"
#include "VornDocKit/Blocks/ChatThread/VornChatThreadCatalog.h"
#include "VornDocKit/Blocks/ChipInput/VornChipInputCatalog.h"
#include "VornDocKit/Blocks/Cicd/VornCicdCatalog.h"
#include "VornDocKit/Blocks/Cite/VornCiteCatalog.h"
#include "VornDocKit/Blocks/Code/VornCodeCatalog.h"
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorCatalog.h"
#include "VornDocKit/Blocks/Columns/VornColumnsCatalog.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteCatalog.h"
#include "VornDocKit/Blocks/Comparison/VornComparisonCatalog.h"
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyCatalog.h"
#include "VornDocKit/Blocks/Countdown/VornCountdownCatalog.h"
#include "VornDocKit/Blocks/Crates/VornCratesCatalog.h"
#include "VornDocKit/Blocks/Css/VornCssCatalog.h"
#include "VornDocKit/Blocks/Cta/VornCtaCatalog.h"
#include "VornDocKit/Blocks/Dashboard/VornDashboardCatalog.h"
#include "VornDocKit/Blocks/DataTable/VornDataTableCatalog.h"
#include "VornDocKit/Blocks/Decision/VornDecisionCatalog.h"
#include "VornDocKit/Blocks/Deploy/VornDeployCatalog.h"
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsCatalog.h"
#include "VornDocKit/Blocks/Details/VornDetailsCatalog.h"
#include "VornDocKit/Blocks/Diagram/VornDiagramCatalog.h"
#include "VornDocKit/Blocks/Divider/VornDividerCatalog.h"
#include "VornDocKit/Blocks/Domains/VornDomainsCatalog.h"
#include "VornDocKit/Blocks/Drawer/VornDrawerCatalog.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectCatalog.h"
#include "VornDocKit/Blocks/EditorMount/VornEditorMountCatalog.h"
#include "VornDocKit/Blocks/Embed/VornEmbedCatalog.h"
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupCatalog.h"
#include "VornDocKit/Blocks/Faq/VornFaqCatalog.h"
#include "VornDocKit/Blocks/Features/VornFeaturesCatalog.h"
#include "VornDocKit/Blocks/Feed/VornFeedCatalog.h"
#include "VornDocKit/Blocks/Figure/VornFigureCatalog.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarCatalog.h"
#include "VornDocKit/Blocks/Footer/VornFooterCatalog.h"
#include "VornDocKit/Blocks/Footnote/VornFootnoteCatalog.h"
#include "VornDocKit/Blocks/Form/VornFormCatalog.h"
#include "VornDocKit/Blocks/Gallery/VornGalleryCatalog.h"
#include "VornDocKit/Blocks/Gate/VornGateCatalog.h"
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckCatalog.h"
#include "VornDocKit/Blocks/Hero/VornHeroCatalog.h"
#include "VornDocKit/Blocks/HeroImage/VornHeroImageCatalog.h"
#include "VornDocKit/Blocks/Hours/VornHoursCatalog.h"
#include "VornDocKit/Blocks/InfoCard/VornInfoCardCatalog.h"
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseCatalog.h"
#include "VornDocKit/Blocks/Kernel/VornKernelCatalog.h"
#include "VornDocKit/Blocks/List/VornListCatalog.h"
#include "VornDocKit/Blocks/LogStream/VornLogStreamCatalog.h"
#include "VornDocKit/Blocks/Logo/VornLogoCatalog.h"
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudCatalog.h"
#include "VornDocKit/Blocks/Marquee/VornMarqueeCatalog.h"
#include "VornDocKit/Blocks/Metric/VornMetricCatalog.h"
#include "VornDocKit/Blocks/Modal/VornModalCatalog.h"
#include "VornDocKit/Blocks/Model/VornModelCatalog.h"
#include "VornDocKit/Blocks/Nav/VornNavCatalog.h"
#include "VornDocKit/Blocks/NavTree/VornNavTreeCatalog.h"
#include "VornDocKit/Blocks/Notes/VornNotesCatalog.h"
#include "VornDocKit/Blocks/Output/VornOutputCatalog.h"
#include "VornDocKit/Blocks/Page/VornPageCatalog.h"
#include "VornDocKit/Blocks/Panel/VornPanelCatalog.h"
#include "VornDocKit/Blocks/Pipeline/VornPipelineCatalog.h"
#include "VornDocKit/Blocks/PostGrid/VornPostGridCatalog.h"
#include "VornDocKit/Blocks/PricingTable/VornPricingTableCatalog.h"
#include "VornDocKit/Blocks/ProblemList/VornProblemListCatalog.h"
#include "VornDocKit/Blocks/ProductCard/VornProductCardCatalog.h"
#include "VornDocKit/Blocks/ProductGrid/VornProductGridCatalog.h"
#include "VornDocKit/Blocks/Progress/VornProgressCatalog.h"
#include "VornDocKit/Blocks/Qr/VornQrCatalog.h"
#include "VornDocKit/Blocks/Quote/VornQuoteCatalog.h"
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerCatalog.h"
#include "VornDocKit/Blocks/Related/VornRelatedCatalog.h"
#include "VornDocKit/Blocks/Route/VornRouteCatalog.h"
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputCatalog.h"
#include "VornDocKit/Blocks/Row/VornRowCatalog.h"
#include "VornDocKit/Blocks/Schema/VornSchemaCatalog.h"
#include "VornDocKit/Blocks/Search/VornSearchCatalog.h"
#include "VornDocKit/Blocks/Section/VornSectionCatalog.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlCatalog.h"
#include "VornDocKit/Blocks/Sidebar/VornSidebarCatalog.h"
#include "VornDocKit/Blocks/Site/VornSiteConfigCatalog.h"
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksCatalog.h"
#include "VornDocKit/Blocks/SplitPane/VornSplitPaneCatalog.h"
#include "VornDocKit/Blocks/Stats/VornStatsCatalog.h"
#include "VornDocKit/Blocks/Steps/VornStepsCatalog.h"
#include "VornDocKit/Blocks/Store/VornStoreCatalog.h"
#include "VornDocKit/Blocks/Style/VornStyleCatalog.h"
#include "VornDocKit/Blocks/Subscribe/VornSubscribeCatalog.h"
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsCatalog.h"
#include "VornDocKit/Blocks/Summary/VornSummaryCatalog.h"
#include "VornDocKit/Blocks/TabBar/VornTabBarCatalog.h"
#include "VornDocKit/Blocks/TabContent/VornTabContentCatalog.h"
#include "VornDocKit/Blocks/Tabs/VornTabsCatalog.h"
#include "VornDocKit/Blocks/Tasks/VornTasksCatalog.h"
#include "VornDocKit/Blocks/Terminal/VornTerminalCatalog.h"
#include "VornDocKit/Blocks/Testimonial/VornTestimonialCatalog.h"
#include "VornDocKit/Blocks/Timeline/VornTimelineCatalog.h"
#include "VornDocKit/Blocks/Toc/VornTocCatalog.h"
#include "VornDocKit/Blocks/Toolbar/VornToolbarCatalog.h"
#include "VornDocKit/Blocks/Turn/VornTurnCatalog.h"
#include "VornDocKit/Blocks/Use/VornUseCatalog.h"
#include "VornDocKit/Blocks/Volumes/VornVolumesCatalog.h"
#include "VornDocKit/Catalog/VornBlockCatalog.h"
#include "VornDocKit/Catalog/VornProfileCatalog.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookCatalog.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <thread>
#include <vector>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Profiles = VornDocKit::VornProfileCatalog;

namespace {

// The markup names in catalogue order, as the gallery lists them.
const QStringList catalogueOrder{
    "row", "callout", "summary", "decision", "code", "data", "diagram", "features", "steps", "page", "hero", "cta",
    "metric", "tasks", "testimonial", "divider", "nav", "form", "figure", "site", "banner", "product-card", "stats",
    "quote", "faq", "footer", "pricing-table", "embed", "chart", "comparison", "hero-image", "gallery", "toc",
    "before-after", "infocard", "cite", "gate", "pipeline", "post-grid", "product-grid", "bibliography", "app-shell",
    "section", "modal", "drawer", "columns", "tab-content", "nav-tree", "details", "list", "tab-bar", "toolbar",
    "search", "tabs", "chat-input-simple", "chat-thread", "chip-input", "filter-bar", "problem-list", "progress",
    "sidebar", "badge", "block-editor", "board", "code-editor", "command-palette", "log-stream", "panel", "qr",
    "recipient-picker", "split-pane", "suggestion-chips", "terminal", "style", "dropdown-select", "route", "action",
    "model", "segmented-control", "app", "logo", "auth", "app-deploy", "booking", "schema", "store", "chat-input",
    "app-env", "binding", "build", "cicd", "concurrency", "crates", "dashboard", "database", "deploy", "deploy-urls",
    "domains", "editor", "env", "feed", "health", "hours", "marquee", "smoke", "use", "volumes", "related", "turn",
    "timeline", "output", "ai-generated", "alternatives", "ai-context", "countdown", "css", "footnote", "kernel",
    "logo-cloud", "subscribe", "notes", "carousel",
};

// The three lists of kinds below split the catalogue by section: 33 here, 54 chrome and 35 content
// make 122. A new kind has to be added to one of them, to the catalogue order and to the member
// table, and the expected sizes change with it.
const QStringList siteKinds{
    "features", "steps", "page", "hero", "cta", "testimonial", "nav", "form", "site", "banner", "product-card",
    "stats", "faq", "footer", "pricing-table", "embed", "comparison", "hero-image", "gallery", "before-after",
    "gate", "pipeline", "post-grid", "product-grid", "logo", "booking", "store", "hours", "marquee", "countdown",
    "logo-cloud", "subscribe", "carousel",
};
// Membership is what counts in these lists. The gallery's order comes from the catalogue list, so
// the order within a section list is not checked.
const QStringList chromeKinds{
    "app-shell", "modal", "drawer", "tab-content", "nav-tree", "list", "tab-bar", "toolbar", "search",
    "chat-input-simple", "chat-thread", "chip-input", "filter-bar", "problem-list", "progress", "sidebar", "badge",
    "block-editor", "board", "code-editor", "command-palette", "log-stream", "panel", "qr", "recipient-picker",
    "suggestion-chips", "terminal", "style", "dropdown-select", "segmented-control", "app", "auth", "app-deploy",
    "chat-input", "app-env", "binding", "build", "cicd", "concurrency", "crates", "dashboard", "database", "deploy",
    "deploy-urls", "domains", "editor", "env", "feed", "health", "smoke", "use", "volumes", "css", "kernel",
};
// Content is also what the index test falls back to for a kind found in neither of the other
// lists. This list lets the test tell a real content kind from one that was forgotten.
const QStringList contentKinds{
    "row", "callout", "summary", "decision", "code", "data", "diagram", "metric", "tasks", "divider", "figure",
    "quote", "chart", "toc", "infocard", "cite", "bibliography", "section", "columns", "details", "tabs",
    "split-pane", "route", "action", "model", "schema", "related", "turn", "timeline", "output", "ai-generated",
    "alternatives", "ai-context", "footnote", "notes",
};

// Each kind's entry member under the name it is called by, in catalogue order.
struct NamedMember {
    const char* name;
    // A plain function pointer: the entry is not fetched when the table is set up, but when the
    // test calls it.
    const VornBlockEntry& (*member)();
};
// Writes the name once and uses it twice, so the text and the function cannot drift apart: row
// becomes the text "row" beside the address of Catalog::row.
#define MEMBER(m) NamedMember{#m, &Catalog::m}
// Position is the only tie between this table and the catalogue order, so both must list the kinds
// in step. The sixth place, for example, holds dataTable here and "data" there. A kind added in
// the middle of one has to go to the same place in the other.
const NamedMember catalogueMembers[] = {
    MEMBER(row), MEMBER(callout), MEMBER(summary), MEMBER(decision), MEMBER(code), MEMBER(dataTable),
    MEMBER(diagram), MEMBER(features), MEMBER(steps), MEMBER(page), MEMBER(hero), MEMBER(cta), MEMBER(metric),
    MEMBER(tasks), MEMBER(testimonial), MEMBER(divider), MEMBER(nav), MEMBER(form), MEMBER(figure), MEMBER(site),
    MEMBER(banner), MEMBER(productCard), MEMBER(stats), MEMBER(quote), MEMBER(faq), MEMBER(footer),
    MEMBER(pricingTable), MEMBER(embed), MEMBER(chart), MEMBER(comparison), MEMBER(heroImage), MEMBER(gallery),
    MEMBER(toc), MEMBER(beforeAfter), MEMBER(infoCard), MEMBER(cite), MEMBER(gate), MEMBER(pipeline),
    MEMBER(postGrid), MEMBER(productGrid), MEMBER(bibliography), MEMBER(appShell), MEMBER(section), MEMBER(modal),
    MEMBER(drawer), MEMBER(columns), MEMBER(tabContent), MEMBER(navTree), MEMBER(details), MEMBER(list),
    MEMBER(tabBar), MEMBER(toolbarButton), MEMBER(search), MEMBER(tabs), MEMBER(chatInput), MEMBER(chatThread),
    MEMBER(chipInput), MEMBER(filterBar), MEMBER(problemList), MEMBER(progress), MEMBER(sidebar), MEMBER(badge),
    MEMBER(blockEditor), MEMBER(board), MEMBER(codeEditor), MEMBER(commandPalette), MEMBER(logStream), MEMBER(panel),
    MEMBER(qr), MEMBER(recipientPicker), MEMBER(splitPane), MEMBER(suggestionChips), MEMBER(terminal), MEMBER(style),
    MEMBER(dropdownSelect), MEMBER(route), MEMBER(action), MEMBER(model), MEMBER(segmentedControl), MEMBER(app),
    MEMBER(logo), MEMBER(auth), MEMBER(appDeploy), MEMBER(booking), MEMBER(schema), MEMBER(store),
    MEMBER(routedChatInput), MEMBER(appEnv), MEMBER(binding), MEMBER(build), MEMBER(cicd), MEMBER(concurrency),
    MEMBER(crates), MEMBER(dashboard), MEMBER(infraDatabase), MEMBER(deploy), MEMBER(deployUrls), MEMBER(domains),
    MEMBER(editorMount), MEMBER(envGroup), MEMBER(feed), MEMBER(healthCheck), MEMBER(hours), MEMBER(marquee),
    MEMBER(smokeChecks), MEMBER(use), MEMBER(volumes), MEMBER(related), MEMBER(turn), MEMBER(timeline),
    MEMBER(output), MEMBER(aiGenerated), MEMBER(alternatives), MEMBER(aiContext), MEMBER(countdown), MEMBER(css),
    MEMBER(footnote), MEMBER(kernel), MEMBER(logoCloud), MEMBER(subscribe), MEMBER(notes), MEMBER(carousel),
};
#undef MEMBER

// "product-card" → "ProductCard".
QString upperCamel(const QString& markupName)
{
    QString name;
    // Only the first letter of each part is raised and the rest is kept as it is, so "ai-context"
    // gives "AiContext" and "toc" gives "Toc". A compound written without a hyphen cannot be
    // split: "infocard" would give "Infocard", which is why it has its own row among the names set
    // apart.
    for (const QString& part : markupName.split(u'-')) name += part.left(1).toUpper() + part.mid(1);
    return name;
}

// Builds the name the upper way and lowers its first letter again: "product-card" gives
// "productCard", and a single word such as "row" comes back unchanged.
QString lowerCamel(const QString& markupName)
{
    const QString upper = upperCamel(markupName);
    return upper.left(1).toLower() + upper.mid(1);
}

// The five names that belong to one kind, held together so that a whole set is compared at once.
struct TypeNames {
    QString member, component, adapter, style, folder;
    // The defaulted comparison goes through all five strings, and one different name makes the
    // sets unequal.
    friend bool operator==(const TypeNames&, const TypeNames&) = default;
};

// The kinds whose names do not all follow the rule, as the gallery writes them.
const QMap<QString, TypeNames> namedApart{
    {"data", {"dataTable", "VornDataTable", "DataTableBlockView", "VornDataTableStyle", "Blocks/DataTable"}},
    {"site", {"site", "VornSiteConfig", "SiteBlockView", "VornSiteConfigStyle", "Blocks/Site"}},
    {"infocard", {"infoCard", "VornInfoCard", "InfoCardBlockView", "VornInfoCardStyle", "Blocks/InfoCard"}},
    {"section", {"section", "VornSection", "SectionContainerBlockView", "VornSectionStyle", "Blocks/Section"}},
    {"toolbar", {"toolbarButton", "VornToolbarButton", "ToolbarBlockView", "VornToolbarButtonStyle", "Blocks/Toolbar"}},
    {"chat-input-simple", {"chatInput", "VornChatInput", "ChatInputSimpleBlockView", "VornChatInputStyle", "Blocks/ChatInput"}},
    {"style", {"style", "VornStyle", "StyleBlockView", "VornStyleTable", "Blocks/Style"}},
    {"app", {"app", "VornAppManifest", "AppBlockView", "VornAppManifestStyle", "Blocks/App"}},
    {"auth", {"auth", "VornAuthConfig", "AuthBlockView", "VornAuthConfigStyle", "Blocks/Auth"}},
    {"chat-input", {"routedChatInput", "VornRoutedChatInput", "RoutedChatInputBlockView", "VornRoutedChatInputStyle",
                    "Blocks/RoutedChatInput"}},
    {"build", {"build", "VornBuildConfig", "BuildBlockView", "VornBuildConfigStyle", "Blocks/Build"}},
    {"database", {"infraDatabase", "VornInfraDatabase", "InfraDatabaseBlockView", "VornInfraDatabaseStyle", "Blocks/InfraDatabase"}},
    {"editor", {"editorMount", "VornEditorMount", "EditorMountBlockView", "VornEditorMountStyle", "Blocks/EditorMount"}},
    {"env", {"envGroup", "VornEnvGroup", "EnvGroupBlockView", "VornEnvGroupStyle", "Blocks/EnvGroup"}},
    {"health", {"healthCheck", "VornHealthCheck", "HealthCheckBlockView", "VornHealthCheckStyle", "Blocks/HealthCheck"}},
    {"smoke", {"smokeChecks", "VornSmokeChecks", "SmokeChecksBlockView", "VornSmokeChecksStyle", "Blocks/SmokeChecks"}},
};

// The table of exceptions is asked first, and only a kind it lacks goes through the naming rule. A
// row there replaces the whole set, so it must spell out all five names even when just one departs
// from the rule, as with "section" and its adapter.
TypeNames expectedNames(const QString& markupName)
{
    if (namedApart.contains(markupName)) return namedApart.value(markupName);
    const QString kind = upperCamel(markupName);
    // For "hero-image" this gives heroImage, VornHeroImage, HeroImageBlockView, VornHeroImageStyle
    // and Blocks/HeroImage.
    return {lowerCamel(markupName), "Vorn" + kind, kind + "BlockView", "Vorn" + kind + "Style", "Blocks/" + kind};
}

// Reduces entries to their markup names in the order given, so that an expected list can be
// compared in content and order together.
QStringList blocksOf(const QList<VornBlockEntry>& entries)
{
    QStringList names;
    for (const VornBlockEntry& entry : entries) names << entry.block;
    return names;
}

TEST(BlockCatalogIndex, EveryKindInOrderWithItsSectionAndNames)
{
    kitTestApp();
    const QList<VornBlockEntry>& all = Catalog::all();
    // These counts check the lists of this test itself, before they are used to judge the index.
    EXPECT_EQ(catalogueOrder.size(), 122);
    EXPECT_EQ(siteKinds.size(), 33);
    EXPECT_EQ(chromeKinds.size(), 54);
    EXPECT_EQ(contentKinds.size(), 35);
    EXPECT_EQ(namedApart.size(), 16);
    // A fatal check: the loop below reads both lists by the same position, which makes sense only
    // when they match in length and order.
    ASSERT_EQ(blocksOf(all), catalogueOrder);
    EXPECT_EQ(all.first().block, "row");
    EXPECT_EQ(all.last().block, "carousel");
    // A set drops repeats, so a size of 122 proves that no markup name is listed twice.
    EXPECT_EQ(QSet<QString>(catalogueOrder.begin(), catalogueOrder.end()).size(), 122);
    // Fatal as well, because the loop indexes this table up to the size of the index.
    ASSERT_EQ(std::size(catalogueMembers), 122u);

    for (qsizetype i = 0; i < all.size(); ++i) {
        const VornBlockEntry& listed = all[i];
        const QString& name = catalogueOrder[i];
        // Adds the kind's name to a failure inside this pass, which would otherwise show only the
        // values that differ.
        SCOPED_TRACE(name.toStdString());
        const TypeNames expected = expectedNames(name);
        // The position in the table is checked by name before the function is called, so a shifted
        // row shows up as a wrong member name.
        EXPECT_EQ(QString::fromLatin1(catalogueMembers[i].name), expected.member);
        const VornBlockEntry& member = catalogueMembers[i].member();
        EXPECT_EQ(member.block, name);
        // The list holds the member's own entry, not a second build of it.
        EXPECT_EQ(listed.summary, member.summary);
        EXPECT_EQ(listed.examples.size(), member.examples.size());
        // An entry does not carry its member name, so the expected one is put in on both sides.
        // This line therefore judges the other four names, and the member name was already
        // compared above.
        EXPECT_EQ((TypeNames{expected.member, listed.component, listed.adapter, listed.style, listed.folder}), expected);
        EXPECT_EQ(listed.kind, VornComponentKind::block);
        EXPECT_EQ(listed.kindLabel(), "::" + name);
        // Site is asked first, then chrome, and everything else becomes content. A kind in none of
        // the lists thus ends up as content here, which the last check of the loop catches.
        const VornBlockTier tier = siteKinds.contains(name)     ? VornBlockTier::site
                                   : chromeKinds.contains(name) ? VornBlockTier::chrome
                                                                : VornBlockTier::content;
        EXPECT_EQ(listed.tier, tier);
        // Must agree in both directions. A kind missing from all three lists falls back to content
        // but is not in the content list, so it fails; a kind listed as both site and content
        // fails too. As every kind is then in some list and the sizes add up to 122, no kind can
        // be in two.
        EXPECT_EQ(contentKinds.contains(name), tier == VornBlockTier::content);
    }
}

TEST(BlockCatalogIndex, ProgressSentence)
{
    kitTestApp();
    // The total is a constant of the catalogue, while the sentence sets the 122 kinds of the index
    // against it. Adding a kind changes the sentence but not the total.
    EXPECT_EQ(Catalog::specBlockTotal, 131);
    EXPECT_EQ(Catalog::progressSentence(), "122 of 131 components");
}

TEST(BlockCatalogIndex, LookupByExactMarkupName)
{
    kitTestApp();
    // The lookup takes the markup name exactly as written, with no trimming, no folding of case,
    // no leading colons and no member name such as productCard. Two rows guard a pair that is
    // easily mixed up: "chat-input" leads to the routed input, and "chat-input-simple" to the
    // plain one.
    const struct {
        const char* name;
        const char* component;  // null: no entry
    } cases[] = {
        {"callout", "VornCallout"},
        {"::callout", nullptr},
        {"Callout", nullptr},
        {" callout", nullptr},
        {"spreadsheet", nullptr},
        {"productCard", nullptr},
        {"product-card", "VornProductCard"},
        {"chat-input", "VornRoutedChatInput"},
        {"chat-input-simple", "VornChatInput"},
        {"video", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The result is a pointer because a name may have no entry. Null is the answer for an
        // unknown name, so callers test it before use.
        const VornBlockEntry* found = Catalog::entry(QString::fromUtf8(c.name));
        if (!c.component) {
            EXPECT_EQ(found, nullptr) << c.name;
            // Without an entry there is nothing more to compare, and going on would read through a
            // null pointer.
            continue;
        }
        // Fatal, since the next two lines read through the pointer.
        ASSERT_NE(found, nullptr) << c.name;
        // Compares the entry's own name too, so a lookup that landed on a neighbour would be
        // noticed.
        EXPECT_EQ(found->block, QString::fromUtf8(c.name));
        EXPECT_EQ(found->component, QString::fromUtf8(c.component));
    }
}

TEST(BlockCatalogIndex, SearchKeepsCatalogueOrder)
{
    kitTestApp();
    // A word of the callout's summary that no name, folder or parameter of any kind holds.
    const QString summaryWord = QStringLiteral("tinted");
    // Guards the last row of the table below. That search must find nothing, which shows that
    // summaries are not searched only as long as the word really is in a summary.
    ASSERT_TRUE(Catalog::callout().summary.contains(summaryWord));
    // Case and outer white space do not matter to a search, and leading colons are dropped, so
    // "::" alone lists everything. A space inside the query is kept: "hero image" does not find
    // "hero-image". The profile prefix "type: " finds no block.
    const struct {
        QString query;
        QStringList blocks;  // empty with `everything`: all 122
        // Defaults to false so that the rows with a plain expected list can leave it out. It
        // separates a search that finds all kinds from one that finds none, since both leave the
        // list empty.
        bool everything = false;
    } cases[] = {
        {"", {}, true},
        {" \n\t ", {}, true},
        {"::", {}, true},
        {"chat-input", {"chat-input-simple", "chat-input"}},
        {"hero", {"hero", "hero-image"}},
        {"hero image", {}},
        {"type: ", {}},
        {"type: spreadsheet", {}},
        {"::callout", {"callout"}},
        {"  CALLOUT\n", {"callout"}},
        {"call", {"callout"}},
        {"blocks/callout", {"callout"}},
        {"vornproductgrid", {"product-grid"}},
        {summaryWord, {}},
    };
    for (const auto& c : cases) {
        const QStringList found = blocksOf(Catalog::filter(c.query));
        // The lists are compared in order. A search for "chat-input" has to give
        // "chat-input-simple" first, as the catalogue does, although the other name is the exact
        // match.
        EXPECT_EQ(found, c.everything ? catalogueOrder : c.blocks) << c.query.toStdString();
    }
}

TEST(BlockCatalogIndex, AParameterNameFindsEveryKindDocumentingIt)
{
    kitTestApp();
    // Names are gathered from the entries themselves, so a parameter added to a kind is covered
    // without a change here. The set keeps a name shared by several kinds from being searched more
    // than once.
    QSet<QString> propNames;
    for (const VornBlockEntry& entry : Catalog::all())
        for (const VornBlockProp& prop : entry.props) propNames.insert(prop.name);
    // With no names the loop below would pass without checking a thing.
    ASSERT_FALSE(propNames.isEmpty());
    for (const QString& name : propNames) {
        // The query is put in lower case while the parameter keeps its own spelling, so a match
        // here also shows that case is ignored.
        const QStringList found = blocksOf(Catalog::filter(name.toLower()));
        // The check goes one way: every kind that documents the parameter must be found. The
        // search may return others as well, because a parameter's name can also be part of a
        // kind's name or folder.
        for (const VornBlockEntry& entry : Catalog::all())
            if (std::any_of(entry.props.begin(), entry.props.end(), [&](const VornBlockProp& p) { return p.name == name; }))
                EXPECT_TRUE(found.contains(entry.block)) << name.toStdString() << " in " << entry.block.toStdString();
    }
}

// Whatever order a list comes in, its sections are reported as content, site, chrome, and those
// with no entry in the list are left out.
TEST(BlockCatalogIndex, SectionsOfAListInSectionOrder)
{
    kitTestApp();
    using Tier = VornBlockTier;
    // Builds a list in the order the names are given, which allows orders the catalogue itself
    // never has. The result of the lookup is read directly, so each name passed in has to be in
    // the index.
    const auto named = [](const QStringList& blocks) {
        QList<VornBlockEntry> entries;
        for (const QString& block : blocks) entries << *Catalog::entry(block);
        return entries;
    };
    const struct {
        const char* what;
        QList<VornBlockEntry> entries;
        QList<Tier> tiers;
    } cases[] = {
        {"the whole index", Catalog::all(), {Tier::content, Tier::site, Tier::chrome}},
        {"nothing", {}, {}},
        {"the search for hero", Catalog::filter(u"hero"), {Tier::site}},
        {"chrome before content", named({"modal", "badge", "callout"}), {Tier::content, Tier::chrome}},
        {"site, chrome, then content", named({"faq", "kernel", "notes", "hero"}), {Tier::content, Tier::site, Tier::chrome}},
    };
    // The row with "faq", "kernel", "notes" and "hero" meets site first and site again at the end,
    // yet the answer starts with content and names site once.
    for (const auto& c : cases) EXPECT_EQ(Catalog::tiers(c.entries), c.tiers) << c.what;
}

TEST(ProfileCatalogIndex, TheWorkbookAloneFoundByItsTypeWord)
{
    kitTestApp();
    // Fatal, because the lines after it read the first entry of the list.
    ASSERT_EQ(Profiles::all().size(), 1);
    EXPECT_EQ(Profiles::all().first().block, Profiles::workbook().block);
    EXPECT_EQ(Profiles::all().first().kind, VornComponentKind::profile);
    EXPECT_EQ(Profiles::all().first().kindLabel(), "type: spreadsheet");

    // As with blocks, the name must match exactly. The key is the word of the document type,
    // "spreadsheet", and neither the component's own word "workbook" nor the full label with its
    // prefix is accepted.
    const struct {
        const char* name;
        bool found;
    } lookups[] = {{"spreadsheet", true}, {"Spreadsheet", false}, {" spreadsheet", false}, {"workbook", false},
                   {"type: spreadsheet", false}, {"", false}};
    for (const auto& c : lookups) {
        const VornBlockEntry* found = Profiles::entry(QString::fromUtf8(c.name));
        EXPECT_EQ(found != nullptr, c.found) << c.name;
        // Guarded because most rows expect no entry, and the component can be read only when there
        // is one.
        if (found) EXPECT_EQ(found->component, "VornWorkbook");
    }

    const QString summaryWord = QStringLiteral("hand-drawn");
    // Makes sure the word is in the summary, so that the failed search for it below shows
    // summaries are left out of the search.
    ASSERT_TRUE(Profiles::workbook().summary.contains(summaryWord));
    // The profile index drops leading colons as the block index does, but it also answers to its
    // label: "type: spr" is enough, as part of "type: spreadsheet". Folder and component words
    // match in any case.
    const struct {
        QString query;
        bool found;
    } searches[] = {{"", true},        {"   ", true},         {"WORKBOOK", true},     {"type: spr", true},
                    {"type: ", true},  {"::", true},         {"::spreadsheet", true}, {"profiles/workbook", true},
                    {summaryWord, false}, {"::callout", false}};
    for (const auto& c : searches)
        EXPECT_EQ(Profiles::filter(c.query).size(), c.found ? 1 : 0) << c.query.toStdString();
    // The block index holds no profile.
    EXPECT_TRUE(Catalog::filter(u"type: ").isEmpty());
}

TEST(ProfileCatalogIndex, GroupTitleAndIdentifier)
{
    // The shown title and the identifier differ only in the capital letter, and each is fixed here
    // as its own string.
    EXPECT_EQ(Profiles::groupTitle(), "Profiles");
    EXPECT_EQ(Profiles::groupID(), "profiles");
}

// Eight threads make the first read at once; a process of its own, so that nothing was built before.
void firstReadsFromEightThreads()
{
    kitTestApp();
    // The counter is read before the catalogue is touched. It has to be 0, otherwise something was
    // already built and the reads below would not be the first.
    const int before = VornBlockEntryBuilds::total();
    constexpr int readers = 8;
    // Holds the threads back until all eight have arrived, so that their reads overlap as far as
    // possible. The count has to equal the number of threads: with one thread too few, the others
    // would wait forever.
    std::latch start(readers);
    // Both vectors get their full size before a thread starts. Each thread then writes its own
    // slot only, so no lock is needed and nothing is moved while threads write.
    std::vector<const QList<VornBlockEntry>*> lists(readers, nullptr);
    std::vector<QStringList> names(readers);
    {
        // The threads join when this vector is destroyed at the closing brace. The inner block is
        // there so that all of them have finished, and their results can be read, before the
        // comparison starts.
        std::vector<std::jthread> threads;
        for (int i = 0; i < readers; ++i)
            threads.emplace_back([&, i] {
                // Nothing of the catalogue may be read above this line, or a thread could build
                // the index before the others are ready.
                start.arrive_and_wait();
                lists[i] = &Catalog::all();
                // The names are read within the thread as well, so each one also walks through the
                // entries right after the shared first build.
                names[i] = blocksOf(*lists[i]);
            });
    }
    bool same = true;
    // Addresses are compared, not contents: all eight threads must have been given the same list,
    // and equal copies would not pass. The names show that each thread saw the list complete and
    // in order.
    for (int i = 0; i < readers; ++i) same = same && lists[i] == lists[0] && names[i] == catalogueOrder;
    // Each of the 122 entries counts once when it is built. If two threads had both built the
    // index, the number would be higher.
    const int built = VornBlockEntryBuilds::total() - before;
    // Reading again, or reading a member, builds nothing more.
    (void)Catalog::all();
    (void)Catalog::callout();
    // Counts from the same starting point, so it must still read 122. Had the member built its own
    // entry again, it would be 123.
    const int again = VornBlockEntryBuilds::total() - before;
    // The conditions are tested by hand because this runs in a child process, where the exit code
    // is what the parent test looks at.
    if (before != 0 || built != 122 || again != 122 || !same) {
        // Prints every number, since the exit code alone does not tell which of the conditions
        // failed.
        std::fprintf(stderr, "built before %d, by the first reads %d, after reading again %d, one list %d\n", before, built,
                     again, same ? 1 : 0);
        std::exit(1);
    }
    // Leaves the process explicitly. A death test counts a normal return from its statement as a
    // failure, so success also needs an exit.
    std::exit(0);
}

TEST(BlockCatalogIndexThreads, EightFirstReadsBuildEachEntryOnceAndShareOneList)
{
    // In this style the child process starts the test program again and runs just this test,
    // instead of continuing from a copy of the current process. Tests that ran earlier have
    // already built the index here, so a plain copy would inherit it and the count before the
    // first read would not be 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so nothing it builds reaches this process. The only result
    // that comes back is the exit code, which has to be 0.
    EXPECT_EXIT(firstReadsFromEightThreads(), ::testing::ExitedWithCode(0), "");
}

} // namespace
