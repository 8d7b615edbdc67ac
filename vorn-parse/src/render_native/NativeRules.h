/*
 * Declares the overload set that turns one parsed block into one NativeBlock. The static type of
 * the first argument selects the rule, so the dispatcher has to know the concrete variant before
 * it calls. The parsed types come in as forward declarations generated from the list of block
 * kinds, and the rules are defined in the source files named above each group. A new kind needs
 * its entry in that list, a declaration here and a definition in one of those files.
 */
#pragma once
// One native rule per variant of Block, one file per family of kinds: `convert_block` dispatches
// to these with the block's nesting depth.
#include "vorn-parse/src/render_native/generated/NativeBlock.h"

#include <cstdint>

namespace vorn_parse {
// Each entry of the list becomes one forward declaration: an entry whose Variant is Callout gives
// "struct Callout;", and its other three arguments are dropped. A declaration is enough for the
// reference parameters below. The macro is undefined again after the include, so that another file
// can read the same list with a different expansion.
#define VORN_BLOCK_KIND(name, id, Variant, family) struct Variant;
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND
} // namespace vorn_parse

namespace vorn_parse::render_native {

using Depth = std::uint32_t;

// Text, knowledge and citation blocks (ConvertText.cpp).
NativeBlock native_rule(const Callout&, Depth);
// A rule takes its block by const reference and returns the native block by value, so the result
// belongs to the caller. A rule that is declared but not defined shows up only at link time, once
// something calls it.
NativeBlock native_rule(const Code&, Depth);
NativeBlock native_rule(const Decision&, Depth);
NativeBlock native_rule(const Summary&, Depth);
NativeBlock native_rule(const Quote&, Depth);
NativeBlock native_rule(const Details&, Depth);
// The depth is part of the signature whether or not a kind makes use of it, which lets the
// dispatch use one form of call for all variants.
NativeBlock native_rule(const Divider&, Depth);
NativeBlock native_rule(const Footnote&, Depth);
NativeBlock native_rule(const Notes&, Depth);
NativeBlock native_rule(const Cite&, Depth);
NativeBlock native_rule(const Bibliography&, Depth);
NativeBlock native_rule(const AiGenerated&, Depth);
NativeBlock native_rule(const AiContext&, Depth);
NativeBlock native_rule(const Alternatives&, Depth);
NativeBlock native_rule(const Columns&, Depth);
NativeBlock native_rule(const Tabs&, Depth);
NativeBlock native_rule(const Figure&, Depth);
// Video here is the parsed block in vorn_parse. The native video that native_video fills is a
// different type, block::Video.
NativeBlock native_rule(const Video&, Depth);
NativeBlock native_rule(const Tasks&, Depth);
NativeBlock native_rule(const Toc&, Depth);
NativeBlock native_rule(const Turn&, Depth);
NativeBlock native_rule(const InfoCard&, Depth);

// Page structure, app shell and navigation blocks (ConvertStructure.cpp).
NativeBlock native_rule(const Section&, Depth);
// The grouping tells a reader where a definition lives. Overload choice depends on neither the
// group nor the order, so moving a declaration changes nothing for callers.
NativeBlock native_rule(const Page&, Depth);
NativeBlock native_rule(const Slide&, Depth);
NativeBlock native_rule(const SplitPane&, Depth);
NativeBlock native_rule(const Modal&, Depth);
NativeBlock native_rule(const Panel&, Depth);
NativeBlock native_rule(const PanelSlot&, Depth);
NativeBlock native_rule(const Preset&, Depth);
NativeBlock native_rule(const Sidebar&, Depth);
NativeBlock native_rule(const TabContent&, Depth);
NativeBlock native_rule(const AppShell&, Depth);
NativeBlock native_rule(const Drawer&, Depth);
NativeBlock native_rule(const DropdownSelect&, Depth);
NativeBlock native_rule(const CommandPalette&, Depth);
NativeBlock native_rule(const FilterBar&, Depth);
// Not the toolbar::Badge alternative of a toolbar item, which toolbar_item_to_native handles.
NativeBlock native_rule(const Badge&, Depth);
NativeBlock native_rule(const Nav&, Depth);
NativeBlock native_rule(const NavTree&, Depth);
NativeBlock native_rule(const Search&, Depth);
NativeBlock native_rule(const SegmentedControl&, Depth);
NativeBlock native_rule(const TabBar&, Depth);
// toolbar_item_to_native in NativeValues converts a single toolbar item.
NativeBlock native_rule(const Toolbar&, Depth);

// Site, marketing and commerce blocks (ConvertSite.cpp).
NativeBlock native_rule(const Hero&, Depth);
// Kinds with similar names, such as Hero and HeroImage, are separate types with separate rules; a
// change to one does not reach the other.
NativeBlock native_rule(const HeroImage&, Depth);
NativeBlock native_rule(const Banner&, Depth);
NativeBlock native_rule(const Cta&, Depth);
NativeBlock native_rule(const Features&, Depth);
NativeBlock native_rule(const Faq&, Depth);
NativeBlock native_rule(const Footer&, Depth);
NativeBlock native_rule(const BeforeAfter&, Depth);
NativeBlock native_rule(const Comparison&, Depth);
NativeBlock native_rule(const Carousel&, Depth);
NativeBlock native_rule(const Embed&, Depth);
NativeBlock native_rule(const Logo&, Depth);
NativeBlock native_rule(const LogoCloud&, Depth);
NativeBlock native_rule(const Marquee&, Depth);
NativeBlock native_rule(const PostGrid&, Depth);
NativeBlock native_rule(const PricingTable&, Depth);
NativeBlock native_rule(const ProductCard&, Depth);
NativeBlock native_rule(const ProductGrid&, Depth);
NativeBlock native_rule(const Store&, Depth);
NativeBlock native_rule(const Subscribe&, Depth);
NativeBlock native_rule(const Testimonial&, Depth);
NativeBlock native_rule(const Booking&, Depth);
NativeBlock native_rule(const Countdown&, Depth);
NativeBlock native_rule(const Gallery&, Depth);
NativeBlock native_rule(const Gate&, Depth);
NativeBlock native_rule(const Hours&, Depth);

// Data, chart, list and action blocks (ConvertData.cpp).
NativeBlock native_rule(const Data&, Depth);
// chart_type_str gives the text of a ChartType and relies on the numeric order of that
// enumeration.
NativeBlock native_rule(const Chart&, Depth);
NativeBlock native_rule(const Diagram&, Depth);
NativeBlock native_rule(const Metric&, Depth);
NativeBlock native_rule(const Stats&, Depth);
NativeBlock native_rule(const Steps&, Depth);
NativeBlock native_rule(const Progress&, Depth);
NativeBlock native_rule(const Timeline&, Depth);
NativeBlock native_rule(const RelatedBlock&, Depth);
NativeBlock native_rule(const Row&, Depth);
NativeBlock native_rule(const List&, Depth);
NativeBlock native_rule(const Board&, Depth);
NativeBlock native_rule(const ProblemList&, Depth);
NativeBlock native_rule(const Action&, Depth);
// convert_form_fields is the shared conversion for a list of form fields; flow steps use it too,
// so a change there affects both.
NativeBlock native_rule(const Form&, Depth);

// Conversation, editor mount and logic blocks (ConvertLogic.cpp).
NativeBlock native_rule(const ChatThread&, Depth);
NativeBlock native_rule(const ChatInput&, Depth);
NativeBlock native_rule(const ChatInputSimple&, Depth);
NativeBlock native_rule(const ChipInput&, Depth);
NativeBlock native_rule(const SuggestionChips&, Depth);
NativeBlock native_rule(const RecipientPicker&, Depth);
NativeBlock native_rule(const Qr&, Depth);
NativeBlock native_rule(const Binding&, Depth);
NativeBlock native_rule(const BlockEditor&, Depth);
NativeBlock native_rule(const CodeEditor&, Depth);
NativeBlock native_rule(const Dashboard&, Depth);
NativeBlock native_rule(const Editor&, Depth);
NativeBlock native_rule(const Feed&, Depth);
NativeBlock native_rule(const LogStream&, Depth);
NativeBlock native_rule(const Terminal&, Depth);
NativeBlock native_rule(const Picker&, Depth);
NativeBlock native_rule(const When&, Depth);
NativeBlock native_rule(const Compute&, Depth);
// The depth is the flow's own. The FlowStep overload of to_native expects that same number, not
// one more, as the depth of the container around a step's blocks.
NativeBlock native_rule(const Flow&, Depth);
NativeBlock native_rule(const Schedule&, Depth);

// Infrastructure and developer card blocks (ConvertInfra.cpp).
NativeBlock native_rule(const App&, Depth);
NativeBlock native_rule(const AppDeploy&, Depth);
NativeBlock native_rule(const AppEnv&, Depth);
NativeBlock native_rule(const Auth&, Depth);
NativeBlock native_rule(const Build&, Depth);
NativeBlock native_rule(const Cicd&, Depth);
NativeBlock native_rule(const Concurrency&, Depth);
NativeBlock native_rule(const Crates&, Depth);
NativeBlock native_rule(const Css&, Depth);
NativeBlock native_rule(const Deploy&, Depth);
NativeBlock native_rule(const DeployUrls&, Depth);
NativeBlock native_rule(const Domains&, Depth);
NativeBlock native_rule(const InfraEnv&, Depth);
NativeBlock native_rule(const Health&, Depth);
NativeBlock native_rule(const InfraDatabase&, Depth);
NativeBlock native_rule(const Kernel&, Depth);
NativeBlock native_rule(const Model&, Depth);
NativeBlock native_rule(const Output&, Depth);
NativeBlock native_rule(const Pipeline&, Depth);
// http_method_str gives the method in capitals, unlike the other enumeration texts in
// NativeValues.
NativeBlock native_rule(const Route&, Depth);
// Kept apart from Model, as the field conversions are: a schema field's record leaves the computed
// value empty.
NativeBlock native_rule(const Schema&, Depth);
NativeBlock native_rule(const Site&, Depth);
NativeBlock native_rule(const Smoke&, Depth);
NativeBlock native_rule(const Style&, Depth);
NativeBlock native_rule(const Use&, Depth);
NativeBlock native_rule(const Volumes&, Depth);

} // namespace vorn_parse::render_native
