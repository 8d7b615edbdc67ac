/*
 * Turns parsed list items into the records of the native output, with one to_native overload per
 * item type. Most overloads hand the item's fields over in the order of the record; the others
 * reshape a value first, such as an action text taken apart, constraints written as text or a
 * nested list passed through convert_items. A flow step holds blocks, so its conversion also needs
 * a nesting depth. No state is kept between calls, and the parsed item is only read.
 */
#include "vorn-parse/src/render_native/ItemRecords.h"

#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"
#include "vorn-parse/src/blocks/widgets/WidgetBlocks.h"
#include "vorn-parse/src/render_md/FieldText.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/NativeValues.h"

namespace vorn_parse::render_native {

namespace {

// Model, schema and form fields all go through here, so the three word a constraint alike. The
// list order is kept, and no constraints give an empty list.
std::vector<std::string> constraint_texts(const std::vector<FieldConstraint>& constraints)
{
    return convert_items(constraints, [](const FieldConstraint& c) { return render_md::constraint_md(c); });
}

} // namespace

// The values in these braces reach the record by position, not by name. Swapping two of the same
// type still compiles but fills the wrong fields, so a change to a record's field order must be
// followed here.
NativeTaskItem to_native(const TaskItem& item) { return {item.done, item.text, item.assignee}; }
NativeFeatureCard to_native(const FeatureCard& item) { return {item.title, item.icon, item.body}; }
NativeStepItem to_native(const StepItem& item) { return {item.title, item.time, item.body}; }
NativeStatItem to_native(const StatItem& item) { return {item.value, item.label, item.color}; }
NativeGalleryItem to_native(const GalleryItem& item) { return {item.src, item.caption, item.alt, item.category}; }
NativeTabBarItem to_native(const TabBarItem& item) { return {item.id, item.label, item.icon, item.unread, item.role}; }
NativeSegmentItem to_native(const SegmentItem& item) { return {item.id, item.label, item.icon, item.tint}; }
NativeFilterField to_native(const FilterField& item) { return {item.label, item.name, item.options}; }
NativeNavItem to_native(const NavItem& item) { return {item.label, item.href, item.icon}; }
// convert_items picks the to_native overload from the type of the links; a section without links
// gives an empty list.
NativeFooterSection to_native(const FooterSection& item) { return {item.heading, convert_items(item.links)}; }

NativeProductItem to_native(const ProductItem& item)
{
    return {item.name,       item.href,      item.emblem,     item.tagline, item.cta1_label,
            item.cta1_href, item.cta2_label, item.cta2_href, item.bg};
}

NativeProductGroup to_native(const ProductGroup& item)
{
    // An absent column count stays absent instead of becoming 0; a present one is converted to the
    // record's 32-bit type by the assignment.
    std::optional<std::uint32_t> cols;
    if (item.cols) cols = *item.cols;
    return {item.label, cols, convert_items(item.items)};
}

NativePostItem to_native(const PostItem& item)
{
    return {item.title, item.href, item.meta, item.excerpt, item.image, item.external};
}

NativeStoreItem to_native(const StoreItem& item)
{
    return {item.name, item.price, item.blurb, item.badge, item.category};
}

NativeCarouselSlide to_native(const CarouselSlide& item) { return {item.title, item.body, item.image, item.alt}; }
NativeRelatedItem to_native(const RelatedItem& item) { return {item.title, item.href, item.relation}; }
NativeCrateEntry to_native(const CrateEntry& item) { return {item.name, item.source, item.features}; }
NativeCrateDep to_native(const CrateDep& item) { return {item.name, item.version, item.features}; }
NativeEnvVar to_native(const EnvVar& item) { return {item.name, item.description, item.required}; }
NativePickerRow to_native(const PickerRow& item) { return {item.core, item.choices, item.info}; }

NativeDropdownOption to_native(const DropdownOption& item)
{
    // The action goes last here, but before the icon in a command item below. An action text
    // "open:/x" arrives as verb "open" and target "/x".
    return {item.label, item.description, item.icon, parse_native_action(item.action)};
}

NativeCommandItem to_native(const CommandItem& item)
{
    return {item.label, item.description, parse_native_action(item.action), item.icon, item.group};
}

NativeChatMessage to_native(const ChatMessage& item)
{
    // Reactions have no to_native overload of their own, so their conversion is given in place as
    // a lambda.
    return {item.side, item.sender, item.timestamp, item.text,
            convert_items(item.reactions, [](const ChatReaction& r) {
                return NativeChatReaction{r.label, r.count, r.mine};
            })};
}

NativeModelField to_native(const ModelField& item)
{
    return {item.name, render_md::model_field_type_md(item.field_type), constraint_texts(item.constraints),
            item.computed};
}

NativeModelField to_native(const SchemaField& item)
{
    // A schema field fills the same record as a model field but has no computed value to give, so
    // that last place stays empty.
    return {item.name, render_md::model_field_type_md(item.field_type), constraint_texts(item.constraints),
            std::nullopt};
}

NativeFormField to_native(const FormField& item)
{
    // The field type is stored as its fixed word, copied into a string that the record owns.
    return {item.label,   item.name,  std::string(word(item.field_type)), item.required, item.placeholder,
            item.options, item.group, constraint_texts(item.constraints)};
}

NativeFlowStep to_native(const FlowStep& step, std::uint32_t depth)
{
    // The step adds no level of its own: in a flow at depth 2, its blocks are converted with 2 as
    // the depth of their container.
    return {step.title, step.repeat, convert_children(step.children, depth), convert_form_fields(step.fields)};
}

NativePerClassU32 per_class(const blocks::PerClassU32& n) { return {n.mobile, n.tablet, n.desktop}; }

std::optional<NativePerClassU32> per_class(const std::optional<blocks::PerClassU32>& numbers)
{
    // Absent numbers stay absent, so a reader can tell them from numbers that are zero.
    if (!numbers) return std::nullopt;
    return per_class(*numbers);
}

std::vector<NativeFormField> convert_form_fields(const std::vector<FormField>& fields)
{
    return convert_items(fields);
}

} // namespace vorn_parse::render_native
