/*
 * Fills a block registry with the kit's views by running one long list of registration calls. The
 * overload that takes a registry does the work: it passes that same object to each view's static
 * registerIn, and to one free function for the field module, and the registry is the only thing
 * the calls are handed. The overload without parameters applies the list to the shared registry
 * behind a once flag. The includes provide the declarations for these calls, so adding a view
 * takes both its header and a line in the list.
 */
#include "VornDocKit/Blocks/KitBlockViews.h"

#include "VornDocKit/Blocks/Action/ActionBlockView.h"
#include "VornDocKit/Blocks/AiContext/AiContextBlockView.h"
#include "VornDocKit/Blocks/AiGenerated/AiGeneratedBlockView.h"
#include "VornDocKit/Blocks/Alternatives/AlternativesBlockView.h"
#include "VornDocKit/Blocks/App/AppBlockView.h"
#include "VornDocKit/Blocks/AppDeploy/AppDeployBlockView.h"
#include "VornDocKit/Blocks/AppEnv/AppEnvBlockView.h"
#include "VornDocKit/Blocks/Auth/AuthBlockView.h"
#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"
#include "VornDocKit/Blocks/Banner/BannerBlockView.h"
#include "VornDocKit/Blocks/BeforeAfter/BeforeAfterBlockView.h"
#include "VornDocKit/Blocks/Bibliography/BibliographyBlockView.h"
#include "VornDocKit/Blocks/Binding/BindingBlockView.h"
#include "VornDocKit/Blocks/BlockEditor/BlockEditorBlockView.h"
#include "VornDocKit/Blocks/Board/BoardBlockView.h"
#include "VornDocKit/Blocks/Booking/BookingBlockView.h"
#include "VornDocKit/Blocks/Build/BuildBlockView.h"
#include "VornDocKit/Blocks/Callout/CalloutBlockView.h"
#include "VornDocKit/Blocks/Carousel/CarouselBlockView.h"
#include "VornDocKit/Blocks/ChatInput/ChatInputSimpleBlockView.h"
#include "VornDocKit/Blocks/ChipInput/ChipInputBlockView.h"
#include "VornDocKit/Blocks/ChatThread/ChatThreadBlockView.h"
#include "VornDocKit/Blocks/Cicd/CicdBlockView.h"
#include "VornDocKit/Blocks/Cite/CiteBlockView.h"
#include "VornDocKit/Blocks/Chart/ChartBlockView.h"
#include "VornDocKit/Blocks/Code/CodeBlockView.h"
#include "VornDocKit/Blocks/CodeEditor/CodeEditorBlockView.h"
#include "VornDocKit/Blocks/AppShell/AppShellBlockView.h"
#include "VornDocKit/Blocks/CommandPalette/CommandPaletteBlockView.h"
#include "VornDocKit/Blocks/Comparison/ComparisonBlockView.h"
#include "VornDocKit/Blocks/Concurrency/ConcurrencyBlockView.h"
#include "VornDocKit/Blocks/Countdown/CountdownBlockView.h"
#include "VornDocKit/Blocks/Cta/CtaBlockView.h"
#include "VornDocKit/Blocks/Crates/CratesBlockView.h"
#include "VornDocKit/Blocks/Css/CssBlockView.h"
#include "VornDocKit/Blocks/Dashboard/DashboardBlockView.h"
#include "VornDocKit/Blocks/Columns/ColumnsBlockView.h"
#include "VornDocKit/Blocks/DataTable/DataTableBlockView.h"
#include "VornDocKit/Blocks/Decision/DecisionBlockView.h"
#include "VornDocKit/Blocks/Deploy/DeployBlockView.h"
#include "VornDocKit/Blocks/DeployUrls/DeployUrlsBlockView.h"
#include "VornDocKit/Blocks/Details/DetailsBlockView.h"
#include "VornDocKit/Blocks/Diagram/DiagramBlockView.h"
#include "VornDocKit/Blocks/Divider/DividerBlockView.h"
#include "VornDocKit/Blocks/Domains/DomainsBlockView.h"
#include "VornDocKit/Blocks/Drawer/DrawerBlockView.h"
#include "VornDocKit/Blocks/DropdownSelect/DropdownSelectBlockView.h"
#include "VornDocKit/Blocks/EditorMount/EditorMountBlockView.h"
#include "VornDocKit/Blocks/Embed/EmbedBlockView.h"
#include "VornDocKit/Blocks/EnvGroup/EnvGroupBlockView.h"
#include "VornDocKit/Blocks/Faq/FaqBlockView.h"
#include "VornDocKit/Blocks/Features/FeaturesBlockView.h"
#include "VornDocKit/Blocks/Feed/FeedBlockView.h"
#include "VornDocKit/Blocks/FieldModuleBlockViews.h"
#include "VornDocKit/Blocks/Figure/FigureBlockView.h"
#include "VornDocKit/Blocks/FilterBar/FilterBarBlockView.h"
#include "VornDocKit/Blocks/Footnote/FootnoteBlockView.h"
#include "VornDocKit/Blocks/Footer/FooterBlockView.h"
#include "VornDocKit/Blocks/Form/FormBlockView.h"
#include "VornDocKit/Blocks/Gallery/GalleryBlockView.h"
#include "VornDocKit/Blocks/Gate/GateBlockView.h"
#include "VornDocKit/Blocks/HealthCheck/HealthCheckBlockView.h"
#include "VornDocKit/Blocks/Hours/HoursBlockView.h"
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "VornDocKit/Blocks/HeroImage/HeroImageBlockView.h"
#include "VornDocKit/Blocks/InfoCard/InfoCardBlockView.h"
#include "VornDocKit/Blocks/InfraDatabase/InfraDatabaseBlockView.h"
#include "VornDocKit/Blocks/Kernel/KernelBlockView.h"
#include "VornDocKit/Blocks/Logo/LogoBlockView.h"
#include "VornDocKit/Blocks/LogoCloud/LogoCloudBlockView.h"
#include "VornDocKit/Blocks/Marquee/MarqueeBlockView.h"
#include "VornDocKit/Blocks/PostGrid/PostGridBlockView.h"
#include "VornDocKit/Blocks/PricingTable/PricingTableBlockView.h"
#include "VornDocKit/Blocks/ProductCard/ProductCardBlockView.h"
#include "VornDocKit/Blocks/ProductGrid/ProductGridBlockView.h"
#include "VornDocKit/Blocks/Quote/QuoteBlockView.h"
#include "VornDocKit/Blocks/Pipeline/PipelineBlockView.h"
#include "VornDocKit/Blocks/Route/RouteBlockView.h"
#include "VornDocKit/Blocks/Schema/SchemaBlockView.h"
#include "VornDocKit/Blocks/Site/SiteBlockView.h"
#include "VornDocKit/Blocks/SmokeChecks/SmokeChecksBlockView.h"
#include "VornDocKit/Blocks/Style/StyleBlockView.h"
#include "VornDocKit/Blocks/Terminal/TerminalBlockView.h"
#include "VornDocKit/Blocks/Use/UseBlockView.h"
#include "VornDocKit/Blocks/Volumes/VolumesBlockView.h"
#include "VornDocKit/Blocks/List/ListBlockView.h"
#include "VornDocKit/Blocks/LogStream/LogStreamBlockView.h"
#include "VornDocKit/Blocks/Metric/MetricBlockView.h"
#include "VornDocKit/Blocks/Modal/ModalBlockView.h"
#include "VornDocKit/Blocks/Model/ModelBlockView.h"
#include "VornDocKit/Blocks/Nav/NavBlockView.h"
#include "VornDocKit/Blocks/NavTree/NavTreeBlockView.h"
#include "VornDocKit/Blocks/Notes/NotesBlockView.h"
#include "VornDocKit/Blocks/Output/OutputBlockView.h"
#include "VornDocKit/Blocks/Page/PageBlockView.h"
#include "VornDocKit/Blocks/Panel/PanelBlockView.h"
#include "VornDocKit/Blocks/PanelSlot/PanelSlotBlockView.h"
#include "VornDocKit/Blocks/Preset/PresetBlockView.h"
#include "VornDocKit/Blocks/ProblemList/ProblemListBlockView.h"
#include "VornDocKit/Blocks/Progress/ProgressBlockView.h"
#include "VornDocKit/Blocks/Qr/QrBlockView.h"
#include "VornDocKit/Blocks/RecipientPicker/RecipientPickerBlockView.h"
#include "VornDocKit/Blocks/Related/RelatedBlockView.h"
#include "VornDocKit/Blocks/RoutedChatInput/RoutedChatInputBlockView.h"
#include "VornDocKit/Blocks/Row/RowBlockView.h"
#include "VornDocKit/Blocks/Section/SectionContainerBlockView.h"
#include "VornDocKit/Blocks/SlideBlockView.h"
#include "VornDocKit/Blocks/SplitPane/SplitPaneBlockView.h"
#include "VornDocKit/Blocks/Search/SearchBlockView.h"
#include "VornDocKit/Blocks/SegmentedControl/SegmentedControlBlockView.h"
#include "VornDocKit/Blocks/Sidebar/SidebarBlockView.h"
#include "VornDocKit/Blocks/Stats/StatsBlockView.h"
#include "VornDocKit/Blocks/Steps/StepsBlockView.h"
#include "VornDocKit/Blocks/Store/StoreBlockView.h"
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"
#include "VornDocKit/Blocks/SuggestionChips/SuggestionChipsBlockView.h"
#include "VornDocKit/Blocks/Summary/SummaryBlockView.h"
#include "VornDocKit/Blocks/TabBar/TabBarBlockView.h"
#include "VornDocKit/Blocks/TabContent/TabContentBlockView.h"
#include "VornDocKit/Blocks/Tabs/TabsBlockView.h"
#include "VornDocKit/Blocks/Tasks/TasksBlockView.h"
#include "VornDocKit/Blocks/Testimonial/TestimonialBlockView.h"
#include "VornDocKit/Blocks/Timeline/TimelineBlockView.h"
#include "VornDocKit/Blocks/Toc/TocBlockView.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarBlockView.h"
#include "VornDocKit/Blocks/Turn/TurnBlockView.h"
#include "VornDocKit/Blocks/VideoBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <mutex>

namespace VornDocKit {

// Registers into whatever registry the caller passes, so a separate registry can be filled without
// touching the shared one. There is no guard here: calling it twice on one registry runs every
// registration twice. Nothing is returned and no call's outcome is checked, so an exception from
// one registration leaves the earlier ones in place and skips the rest.
void registerKitBlockViews(BlockRegistry& registry)
{
    // The list follows neither the alphabet nor the order of the includes, so search for a view by
    // its class name when checking whether it is present.
    FormBlockView::registerIn(registry);
    ActionBlockView::registerIn(registry);
    DashboardBlockView::registerIn(registry);
    FeedBlockView::registerIn(registry);
    EditorMountBlockView::registerIn(registry);
    CodeEditorBlockView::registerIn(registry);
    // A free function declared in FieldModuleBlockViews.h, in place of a static registerIn on one
    // class; look there for what the field module registers.
    registerFieldModuleBlockViews(registry);
    GateBlockView::registerIn(registry);
    GalleryBlockView::registerIn(registry);
    BookingBlockView::registerIn(registry);
    CountdownBlockView::registerIn(registry);
    HoursBlockView::registerIn(registry);
    RowBlockView::registerIn(registry);
    NavBlockView::registerIn(registry);
    BadgeBlockView::registerIn(registry);
    DropdownSelectBlockView::registerIn(registry);
    SegmentedControlBlockView::registerIn(registry);
    ToolbarBlockView::registerIn(registry);
    TabBarBlockView::registerIn(registry);
    TabsBlockView::registerIn(registry);
    NavTreeBlockView::registerIn(registry);
    SearchBlockView::registerIn(registry);
    TocBlockView::registerIn(registry);
    CommandPaletteBlockView::registerIn(registry);
    AppShellBlockView::registerIn(registry);
    FilterBarBlockView::registerIn(registry);
    NotesBlockView::registerIn(registry);
    CalloutBlockView::registerIn(registry);
    DividerBlockView::registerIn(registry);
    DecisionBlockView::registerIn(registry);
    DetailsBlockView::registerIn(registry);
    CodeBlockView::registerIn(registry);
    BibliographyBlockView::registerIn(registry);
    CiteBlockView::registerIn(registry);
    FootnoteBlockView::registerIn(registry);
    AiContextBlockView::registerIn(registry);
    AiGeneratedBlockView::registerIn(registry);
    TasksBlockView::registerIn(registry);
    AlternativesBlockView::registerIn(registry);
    InfoCardBlockView::registerIn(registry);
    ListBlockView::registerIn(registry);
    ProblemListBlockView::registerIn(registry);
    RelatedBlockView::registerIn(registry);
    // Declared in the ChatInput folder under a longer class name; RoutedChatInputBlockView is a
    // separate class with its own folder and its own call further down.
    ChatInputSimpleBlockView::registerIn(registry);
    BoardBlockView::registerIn(registry);
    SuggestionChipsBlockView::registerIn(registry);
    MetricBlockView::registerIn(registry);
    StatsBlockView::registerIn(registry);
    ProgressBlockView::registerIn(registry);
    StepsBlockView::registerIn(registry);
    TimelineBlockView::registerIn(registry);
    SummaryBlockView::registerIn(registry);
    BindingBlockView::registerIn(registry);
    BlockEditorBlockView::registerIn(registry);
    QrBlockView::registerIn(registry);
    ChatThreadBlockView::registerIn(registry);
    TurnBlockView::registerIn(registry);
    RoutedChatInputBlockView::registerIn(registry);
    ChipInputBlockView::registerIn(registry);
    RecipientPickerBlockView::registerIn(registry);
    ColumnsBlockView::registerIn(registry);
    DataTableBlockView::registerIn(registry);
    ChartBlockView::registerIn(registry);
    DiagramBlockView::registerIn(registry);
    FigureBlockView::registerIn(registry);
    FeaturesBlockView::registerIn(registry);
    HeroBlockView::registerIn(registry);
    HeroImageBlockView::registerIn(registry);
    BannerBlockView::registerIn(registry);
    CtaBlockView::registerIn(registry);
    EmbedBlockView::registerIn(registry);
    ComparisonBlockView::registerIn(registry);
    FaqBlockView::registerIn(registry);
    CarouselBlockView::registerIn(registry);
    BeforeAfterBlockView::registerIn(registry);
    FooterBlockView::registerIn(registry);
    ProductCardBlockView::registerIn(registry);
    ProductGridBlockView::registerIn(registry);
    StoreBlockView::registerIn(registry);
    PricingTableBlockView::registerIn(registry);
    PostGridBlockView::registerIn(registry);
    SubscribeBlockView::registerIn(registry);
    LogoBlockView::registerIn(registry);
    LogoCloudBlockView::registerIn(registry);
    MarqueeBlockView::registerIn(registry);
    QuoteBlockView::registerIn(registry);
    TestimonialBlockView::registerIn(registry);
    // The header for this view sits directly in Blocks, not in a folder of its own.
    VideoBlockView::registerIn(registry);
    InfraDatabaseBlockView::registerIn(registry);
    DeployBlockView::registerIn(registry);
    BuildBlockView::registerIn(registry);
    // Shows what a registration can set up. This call reaches registerAdapter, which adds two
    // functions under block::Kernel::kCase. The first reads the payload, maps it with
    // KernelBlockView::props and creates the view under the given parent. The second maps a later
    // payload the same way and hands it to setInputs on the existing view, which rebuilds only if
    // the props differ. So changing python to rust in a document refreshes the kept widget, while
    // an identical payload leaves it as it is.
    KernelBlockView::registerIn(registry);
    CicdBlockView::registerIn(registry);
    AuthBlockView::registerIn(registry);
    // The class is SectionContainerBlockView although its folder is named Section.
    SectionContainerBlockView::registerIn(registry);
    PageBlockView::registerIn(registry);
    PresetBlockView::registerIn(registry);
    // Like the video view, its header lies directly in Blocks.
    SlideBlockView::registerIn(registry);
    TabContentBlockView::registerIn(registry);
    PanelBlockView::registerIn(registry);
    PanelSlotBlockView::registerIn(registry);
    EnvGroupBlockView::registerIn(registry);
    DeployUrlsBlockView::registerIn(registry);
    ConcurrencyBlockView::registerIn(registry);
    HealthCheckBlockView::registerIn(registry);
    ModelBlockView::registerIn(registry);
    OutputBlockView::registerIn(registry);
    DomainsBlockView::registerIn(registry);
    CratesBlockView::registerIn(registry);
    CssBlockView::registerIn(registry);
    LogStreamBlockView::registerIn(registry);
    AppDeployBlockView::registerIn(registry);
    AppEnvBlockView::registerIn(registry);
    AppBlockView::registerIn(registry);
    RouteBlockView::registerIn(registry);
    SmokeChecksBlockView::registerIn(registry);
    SchemaBlockView::registerIn(registry);
    PipelineBlockView::registerIn(registry);
    TerminalBlockView::registerIn(registry);
    SiteBlockView::registerIn(registry);
    StyleBlockView::registerIn(registry);
    UseBlockView::registerIn(registry);
    VolumesBlockView::registerIn(registry);
    ModalBlockView::registerIn(registry);
    SidebarBlockView::registerIn(registry);
    SplitPaneBlockView::registerIn(registry);
    // Last in the list. A view whose call is missing gets no entry from this function, even when
    // its header is included and it compiles, so a forgotten line shows up only at run time.
    DrawerBlockView::registerIn(registry);
}

// Fills BlockRegistry::shared() on the first successful call; later calls return without
// registering again. The once rule belongs to this overload alone: passing the shared registry
// straight to the other one bypasses the flag and repeats the whole list.
void registerKitBlockViews()
{
    // One flag for the whole process, since it is a function-local static. If several threads
    // arrive together, one runs the list and the others wait in call_once until it has finished,
    // so each of them returns to a filled registry.
    static std::once_flag once;
    // Passing an argument selects the other overload, so this does not call itself; re-entering
    // call_once on the same flag from inside the list would deadlock. If a registration throws,
    // the exception reaches the caller and the flag stays unset, so the next call starts again
    // from the top, on a registry that already holds the entries added before the failure.
    std::call_once(once, [] { registerKitBlockViews(BlockRegistry::shared()); });
}

} // namespace VornDocKit
