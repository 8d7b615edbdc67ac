/*
 * Gathers the entries of the listed component kinds into one ordered list and answers questions
 * about it. The included catalogue headers declare the kinds' functions; all() calls those it
 * names and keeps copies. The progress sentence, the lookup by block and the search read that
 * list, so whichever is called first pays for building it. tiers() stands apart: it reads the
 * entries it is handed, so it can describe a filtered result as well as the whole catalogue. A new
 * kind needs both its include and its place in the member list.
 */
#include "VornDocKit/Catalog/VornBlockCatalog.h"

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
#include "VornDocKit/Catalog/VornCatalogLookup.h"

#include <algorithm>
#include <iterator>

namespace VornDocKit::VornBlockCatalog {

// The reference is to a function-local static, so it stays valid between calls, and C++ makes
// other threads wait while the first call builds it. A kind's function must not call all(),
// entry(), filter() or progressSentence() while it builds its entry: that would re-enter the
// initialisation of this static, which is undefined behaviour. If a kind's function throws, the
// static stays uninitialised and the next call runs the build again.
const QList<VornBlockEntry>& all()
{
    // Each kind's member builds its own entry once, behind its own guard; this list copies them once,
    // in catalogue order. The order is the gallery's, neither alphabetical nor by section.
    static const QList<VornBlockEntry> entries = [] {
        using Member = const VornBlockEntry& (*)();
        // A kind is in all() only if its function is named here. Leaving one out still compiles,
        // and the kind is then missing from lookup, search and the progress count; naming one
        // twice would list and count it twice. Member fixes the signature: no arguments, a const
        // VornBlockEntry reference returned. The array holds only addresses, so declaring it
        // builds no entry.
        static constexpr Member members[] = {
            &row, &callout, &summary, &decision, &code, &dataTable, &diagram, &features, &steps, &page, &hero, &cta,
            &metric, &tasks, &testimonial, &divider, &nav, &form, &figure, &site, &banner, &productCard, &stats, &quote,
            &faq, &footer, &pricingTable, &embed, &chart, &comparison, &heroImage, &gallery, &toc, &beforeAfter,
            &infoCard, &cite, &gate, &pipeline, &postGrid, &productGrid, &bibliography, &appShell, &section, &modal,
            &drawer, &columns, &tabContent, &navTree, &details, &list, &tabBar, &toolbarButton, &search, &tabs,
            &chatInput, &chatThread, &chipInput, &filterBar, &problemList, &progress, &sidebar, &badge, &blockEditor,
            &board, &codeEditor, &commandPalette, &logStream, &panel, &qr, &recipientPicker, &splitPane, &suggestionChips,
            &terminal, &style, &dropdownSelect, &route, &action, &model, &segmentedControl, &app, &logo, &auth,
            &appDeploy, &booking, &schema, &store, &routedChatInput, &appEnv, &binding, &build, &cicd, &concurrency,
            &crates, &dashboard, &infraDatabase, &deploy, &deployUrls, &domains, &editorMount, &envGroup, &feed,
            &healthCheck, &hours, &marquee, &smokeChecks, &use, &volumes, &related, &turn, &timeline, &output,
            &aiGenerated, &alternatives, &aiContext, &countdown, &css, &footnote, &kernel, &logoCloud, &subscribe, &notes,
            &carousel,
        };
        QList<VornBlockEntry> copied;
        // std::size counts the array itself, so the reservation follows the list when a kind is
        // added or removed, and the appends below don't reallocate.
        copied.reserve(std::size(members));
        // append() copies, so the entry in all() and the one that volumes() returns are separate
        // objects at different addresses. Code that compares entries by pointer must take both
        // from the same source.
        for (const Member member : members) copied.append(member());
        return copied;
    }();
    return entries;
}

QString progressSentence()
{
    // The first number is the length of the built list, so it moves with each kind added there;
    // specBlockTotal does not follow the list. With 3 entries and a total of 5 this would read "3
    // of 5 components".
    return QString::number(all().size()) + QStringLiteral(" of ") + QString::number(specBlockTotal) + QStringLiteral(" components");
}

// Searching the static list matters because the result is a pointer: one into a temporary list
// would dangle as soon as this function returned.
const VornBlockEntry* entry(QStringView block) { return catalogEntry(all(), block); }

// The matches come back by value, so a caller may sort or trim them without touching the
// catalogue.
QList<VornBlockEntry> filter(QStringView query) { return catalogMatches(all(), query); }

// Looks at the caller's entries and not at all(), so passing the result of filter() gives just the
// tiers that still have a match. An empty list gives an empty result.
QList<VornBlockTier> tiers(const QList<VornBlockEntry>& entries)
{
    QList<VornBlockTier> found;
    // The outer loop runs over the tiers, so the result keeps the order of allBlockTiers() and a
    // tier is not repeated for each entry that shares it. If that order were A, B, C and the
    // entries had tiers C, A, C, the result would be A, C: no entry matches B, and C is appended
    // on its one turn. Looping over the entries instead would give C, A, C, which would need
    // sorting and removal of duplicates.
    for (const VornBlockTier tier : allBlockTiers())
        if (std::any_of(entries.begin(), entries.end(), [tier](const VornBlockEntry& e) { return e.tier == tier; }))
            found.append(tier);
    return found;
}

} // namespace VornDocKit::VornBlockCatalog
