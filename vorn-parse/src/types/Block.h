#pragma once
// The typed block: one variant per kind of block, each with its `span`. `Markdown` and `Unknown`
// are built by the scanner; every other variant by the grammar of its kind (src/blocks/).
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"

#include <string>
#include <variant>
#include <vector>

namespace vorn_parse {

struct Block;

// A run of Markdown text between directives, lines as written, without a final LF.
struct Markdown {
    std::string content;
    Span span;
};

// A directive block before its grammar has run, or of a kind no grammar knows.
struct Unknown {
    std::string name;
    AttrMap attrs;
    std::string content;
    Span span;
};

} // namespace vorn_parse

// Records of the kinds, one header per family of grammars. A new family adds its header here and
// its variants to BlockVariant below.
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/slides/SlideBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"
#include "vorn-parse/src/blocks/widgets/WidgetBlocks.h"

namespace vorn_parse {

using BlockVariant = std::variant<
    Markdown, Unknown,
    // built inside the dispatch
    Alternatives, Bibliography, BlockEditor, Cite, Divider, Notes, ProblemList, Qr, SegmentedControl,
    SuggestionChips, Tasks,
    // chrome
    Badge, CommandPalette, DropdownSelect, FilterBar,
    // commerce
    Logo, LogoCloud, Marquee, PostGrid, PricingTable, ProductCard, ProductGrid, Quote, Store, Subscribe, Testimonial,
    // containers
    AppShell, Columns, Drawer, Modal, Page, Panel, PanelSlot, Preset, Section, Sidebar, SplitPane, TabContent,
    // conversation
    Board, ChatInput, ChatInputSimple, ChatThread, ChipInput, RecipientPicker, Turn,
    // data
    Chart, Data, Diagram, Figure,
    // developer cards
    InfraDatabase, Kernel, LogStream, Output, Pipeline, Route, Site, Smoke, Style, Terminal, Use, Volumes,
    // forms
    Action, Flow, Form,
    // lists
    List, RelatedBlock, Row,
    // logic
    Binding, CodeEditor, Compute, Dashboard, Editor, Feed, Metric, Picker, Progress, Schedule, Stats, Steps,
    Summary, Timeline, When,
    // manifest cards
    App, AppDeploy, AppEnv, Auth, Build, Cicd, Concurrency, Crates, Css, Deploy, DeployUrls, Domains, Health, InfraEnv,
    // marketing
    Banner, BeforeAfter, Carousel, Comparison, Cta, Embed, Faq, Features, Footer, Hero, HeroImage, Video,
    // models
    Model, Schema,
    // navigation
    Nav, NavTree, Search, TabBar, Tabs, Toc, Toolbar,
    // slides
    Deck, Slide,
    // text
    AiContext, AiGenerated, Callout, Code, Decision, Details, Footnote, InfoCard,
    // widgets
    Booking, Countdown, Gallery, Gate, Hours>;

struct Block {
    BlockVariant value;

    Block() = default;
    // Copying, moving and destroying visit all the kinds: compiled once, in Block.cpp, rather
    // than in every file that handles blocks.
    Block(const Block& other);
    Block(Block&& other) noexcept(std::is_nothrow_move_constructible_v<BlockVariant>);
    Block& operator=(const Block& other);
    Block& operator=(Block&& other) noexcept(std::is_nothrow_move_assignable_v<BlockVariant>);
    ~Block();
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Block>>>
    Block(T&& variant) : value(std::forward<T>(variant)) {}

    // The span of whatever variant this is.
    Span span() const;

    template <typename T> bool is() const { return std::holds_alternative<T>(value); }
    template <typename T> const T* get_if() const { return std::get_if<T>(&value); }
    template <typename T> T* get_if() { return std::get_if<T>(&value); }
};

// Blocks are moved often (the block list grows, resolution takes and returns them): a record
// that would make every Block large keeps its bulk in a Box.
static_assert(sizeof(Block) <= 256, "a large record belongs in a Box");

} // namespace vorn_parse
