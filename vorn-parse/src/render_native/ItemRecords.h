/*
 * Declares a set of to_native overloads chosen by the item's type, and the convert_items templates
 * that apply them to whole vectors. The parsed types are only declared, which keeps the block
 * headers out of files that include this one. A file that converts a list must include the full
 * item type itself, because the loop walks the vector's elements.
 */
#pragma once
// One parsed list item into its native record; a list converts item by item, in order.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include <cstdint>
#include <vector>

namespace vorn_parse {
struct TaskItem;
struct FeatureCard;
struct StepItem;
struct StatItem;
struct GalleryItem;
struct TabBarItem;
struct SegmentItem;
struct FilterField;
struct NavItem;
struct FooterSection;
struct ProductItem;
struct ProductGroup;
struct PostItem;
struct StoreItem;
struct CarouselSlide;
struct RelatedItem;
struct CrateEntry;
struct CrateDep;
struct EnvVar;
struct PickerRow;
struct DropdownOption;
struct CommandItem;
struct ChatMessage;
struct ModelField;
struct SchemaField;
struct FormField;
struct FlowStep;
namespace blocks {
struct PerClassU32;
}
} // namespace vorn_parse

namespace vorn_parse::render_native {

NativeTaskItem to_native(const TaskItem& item);
NativeFeatureCard to_native(const FeatureCard& item);
NativeStepItem to_native(const StepItem& item);
NativeStatItem to_native(const StatItem& item);
NativeGalleryItem to_native(const GalleryItem& item);
NativeTabBarItem to_native(const TabBarItem& item);
NativeSegmentItem to_native(const SegmentItem& item);
NativeFilterField to_native(const FilterField& item);
NativeNavItem to_native(const NavItem& item);
NativeFooterSection to_native(const FooterSection& item);
NativeProductItem to_native(const ProductItem& item);
NativeProductGroup to_native(const ProductGroup& item);
NativePostItem to_native(const PostItem& item);
NativeStoreItem to_native(const StoreItem& item);
NativeCarouselSlide to_native(const CarouselSlide& item);
NativeRelatedItem to_native(const RelatedItem& item);
NativeCrateEntry to_native(const CrateEntry& item);
NativeCrateDep to_native(const CrateDep& item);
NativeEnvVar to_native(const EnvVar& item);
NativePickerRow to_native(const PickerRow& item);
NativeDropdownOption to_native(const DropdownOption& item);
NativeCommandItem to_native(const CommandItem& item);
NativeChatMessage to_native(const ChatMessage& item);
NativeModelField to_native(const ModelField& item);
NativeModelField to_native(const SchemaField& item);
NativeFormField to_native(const FormField& item);
// The step's blocks are converted as the children of a container at `depth` (the flow's own).
NativeFlowStep to_native(const FlowStep& step, std::uint32_t depth);

// The plain overload converts three numbers; the optional one wraps it and passes absence through.
NativePerClassU32 per_class(const blocks::PerClassU32& numbers);
std::optional<NativePerClassU32> per_class(const std::optional<blocks::PerClassU32>& numbers);

// An ordinary function rather than a template, so a caller can convert a list of form fields while
// FormField is only declared.
std::vector<NativeFormField> convert_form_fields(const std::vector<FormField>& fields);

// Every item of a parsed list through its conversion, in order.
template <typename Item, typename Convert>
auto convert_items(const std::vector<Item>& items, Convert convert)
{
    // The element type is what `convert` returns. The call inside decltype is never run, so
    // front() does no harm on an empty list. `convert` must return by value, since a vector cannot
    // hold references.
    std::vector<decltype(convert(items.front()))> out;
    // One allocation serves the whole list, as the output has exactly one element per item.
    out.reserve(items.size());
    for (const Item& item : items) out.push_back(convert(item));
    return out;
}

template <typename Item>
auto convert_items(const std::vector<Item>& items)
{
    // A to_native overload must be declared above this template to be found: the item types belong
    // to vorn_parse, and lookup through the argument's type does not search the nested
    // render_native namespace.
    return convert_items(items, [](const Item& item) { return to_native(item); });
}

} // namespace vorn_parse::render_native
