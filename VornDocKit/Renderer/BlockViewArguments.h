/*
 * Converts block payloads into the argument structs their views are built from. Each `of` fills
 * its struct by position, so the values in its braces must follow the order of the members; two
 * neighbours of the same type that change places still compile and end up in the wrong fields.
 * Optional fields are passed on as they are, absent staying absent, and nothing is validated or
 * defaulted on the way. The structs hold their strings and lists by value, so they can outlive the
 * payload they were made from.
 */
#pragma once
// What the dispatcher hands each block view: the fields of the block's payload, under the same names and
// in the same order, except for the kinds below, whose views take some fields renamed, some dropped, and
// some actions flattened to the text they were written as. A block view registered for one of these kinds
// builds itself from `<Kind>BlockViewArguments::of(payload)`; every other kind takes its payload as it is.
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace VornDocKit {

// The view a kind is drawn by: "CalloutBlockView", "DataTableBlockView", and the few named otherwise
// ("MarkdownBlockView", "RoutedChatInputBlockView", "EditorMountBlockView", "EnvGroupBlockView",
// "HealthCheckBlockView", "SmokeChecksBlockView").
QString blockViewName(VorndocRender::NativeBlock::Case kind);

// A flattened action: absent stays absent, else the action exactly as the document wrote it.
std::optional<QString> flattenedAction(const std::optional<VorndocRender::NativeAction>& action);

// Sidebars converted from a payload get `card`; another mode has to be set on the arguments by the
// code that fills them.
enum class VornSidebarDisplayMode { card, chromeColumn, macWide, macRail };

namespace bv = VorndocRender::block;

struct MarkdownBlockViewArguments {
    QString content;
    static MarkdownBlockViewArguments of(const bv::Markdown& p) { return {p.content}; }
};

// The payload's `open` arrives as isInitiallyExpanded: it describes the starting state, not what
// the reader has toggled since.
struct DetailsBlockViewArguments {
    std::optional<QString> title;
    bool isInitiallyExpanded = false;
    QString content;
    static DetailsBlockViewArguments of(const bv::Details& p) { return {p.title, p.open, p.content}; }
};

// `min` and `max` are renamed to minimum and maximum. All values remain text here, so a view that
// wants to compare or scale them must parse them and cope with text that is no number.
struct MetricBlockViewArguments {
    QString label;
    QString value;
    std::optional<QString> trend;
    std::optional<QString> unit;
    std::optional<QString> minimum;
    std::optional<QString> maximum;
    static MetricBlockViewArguments of(const bv::Metric& p) { return {p.label, p.value, p.trend, p.unit, p.min, p.max}; }
};

// Only `body` changes its name, to bodyText. Price and currency stay two separate optional texts,
// so one can be there without the other.
struct ProductCardBlockViewArguments {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    std::optional<QString> badgeColor;
    QString bodyText;
    std::vector<QString> features;
    std::optional<QString> ctaLabel;
    std::optional<QString> ctaHref;
    std::optional<QString> price;
    std::optional<QString> currency;
    static ProductCardBlockViewArguments of(const bv::ProductCard& p)
    {
        // Most of these ten values are optional strings, so the compiler would not notice a swap;
        // check them against the members one by one when adding a field.
        return {p.title, p.subtitle, p.badge, p.badgeColor, p.body, p.features, p.ctaLabel, p.ctaHref, p.price, p.currency};
    }
};

// `body` becomes requestBody, which keeps it apart from `content`. It stands between auth and
// handler, both optional strings as well, so its place in the braces matters.
struct RouteBlockViewArguments {
    QString method;
    QString path;
    std::optional<QString> auth;
    std::optional<QString> requestBody;
    std::optional<QString> handler;
    QString content;
    static RouteBlockViewArguments of(const bv::Route& p) { return {p.method, p.path, p.auth, p.body, p.handler, p.content}; }
};

struct VideoBlockViewArguments {
    QString src;
    std::optional<QString> poster;
    std::optional<QString> caption;
    std::optional<QString> alt;
    static VideoBlockViewArguments of(const bv::Video& p) { return {p.src, p.poster, p.caption, p.alt}; }
};

// `align` is a plain string handed on unchecked, so the view has to settle what it does with a
// value it does not know.
struct HeroBlockViewArguments {
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    QString align;
    std::optional<QString> image;
    std::vector<VorndocRender::NativeHeroButton> buttons;
    QString content;
    static HeroBlockViewArguments of(const bv::Hero& p)
    {
        return {p.headline, p.subtitle, p.badge, p.align, p.image, p.buttons, p.content};
    }
};

// The child blocks are copied into the arguments, so building them costs more the more children
// the section has.
struct SectionContainerBlockViewArguments {
    std::optional<QString> bg;
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    std::vector<VorndocRender::NativeBlock> children;
    static SectionContainerBlockViewArguments of(const bv::SectionContainer& p)
    {
        return {p.bg, p.headline, p.subtitle, p.children};
    }
};

struct FormBlockViewArguments {
    std::vector<VorndocRender::NativeFormField> fields;
    QString submitLabel;
    static FormBlockViewArguments of(const bv::Form& p) { return {p.fields, p.submitLabel}; }
};

struct ModelBlockViewArguments {
    QString name;
    std::vector<VorndocRender::NativeModelField> fields;
    static ModelBlockViewArguments of(const bv::Model& p) { return {p.name, p.fields}; }
};

// The braces in `of` refuse a narrowing conversion: should the payload's `tiers` become a wider or
// signed type, this stops compiling instead of cutting the value.
struct PickerBlockViewArguments {
    QString bind;
    std::uint32_t tiers = 0;
    std::vector<VorndocRender::NativePickerRow> rows;
    static PickerBlockViewArguments of(const bv::Picker& p) { return {p.bind, p.tiers, p.rows}; }
};

// `tz` is handed on as text; whether it names a usable time zone is not checked here.
struct ScheduleBlockViewArguments {
    QString bind;
    QString tz;
    std::optional<QString> title;
    static ScheduleBlockViewArguments of(const bv::Schedule& p) { return {p.bind, p.tz, p.title}; }
};

// `width` may be absent but `gate` is not optional, so a view gets a gate value in every case.
struct SidebarBlockViewArguments {
    QString position;
    bool collapsible = false;
    std::optional<VorndocRender::NativePerClassU32> width;
    VorndocRender::NativeClassGate gate;
    std::vector<VorndocRender::NativeBlock> children;
    // A sidebar drawn from a document is always a card.
    VornSidebarDisplayMode displayMode = VornSidebarDisplayMode::card;
    static SidebarBlockViewArguments of(const bv::Sidebar& p)
    {
        // The mode is written out last, matching its place as the last member; a member added
        // after it would need its own value here.
        return {p.position, p.collapsible, p.width, p.gate, p.children, VornSidebarDisplayMode::card};
    }
};

// `total` is a plain list, unlike the optional caption, so a table without a total row can only
// say so with an empty one. Nothing here evens out the rows: a view must not assume that each has
// as many cells as there are headers.
struct DataTableBlockViewArguments {
    std::vector<QString> headers;
    std::vector<std::vector<QString>> rows;
    bool sortable = false;
    std::optional<QString> caption;
    std::vector<QString> total;
    // The view's own callback stays empty here; the host's key in the environment is what a table offers.
    HostCallback<const VornDocSpreadsheetRequest&> onOpenAsSpreadsheet;
    static DataTableBlockViewArguments of(const bv::DataTable& p)
    {
        // The closing {} is the empty callback.
        return {p.headers, p.rows, p.sortable, p.caption, p.total, {}};
    }
};

// The three handlers are flattened independently: a tree with only onSelect written gets that
// text, while onRename and onDelete stay absent. `source` is already text and passes straight
// through.
struct NavTreeBlockViewArguments {
    std::optional<QString> source;
    std::optional<QString> onSelect;
    std::optional<QString> onRename;
    std::optional<QString> onDelete;
    static NavTreeBlockViewArguments of(const bv::NavTree& p)
    {
        return {p.source, flattenedAction(p.onSelect), flattenedAction(p.onRename), flattenedAction(p.onDelete)};
    }
};

// `messages` are those carried by the payload itself, copied beside the optional `source`; either
// can be there without the other.
struct ChatThreadBlockViewArguments {
    std::optional<QString> source;
    std::optional<QString> onAction;
    std::optional<QString> onReact;
    std::optional<QString> onDocOpen;
    std::vector<VorndocRender::NativeChatMessage> messages;
    static ChatThreadBlockViewArguments of(const bv::ChatThread& p)
    {
        return {p.source, flattenedAction(p.onAction), flattenedAction(p.onReact), flattenedAction(p.onDocOpen),
                p.messages};
    }
};

// The action reaches the view as its written text, or stays absent when the document gave none.
struct ChatInputSimpleBlockViewArguments {
    std::optional<QString> placeholder;
    std::optional<QString> action;
    static ChatInputSimpleBlockViewArguments of(const bv::ChatInputSimple& p)
    {
        return {p.placeholder, flattenedAction(p.action)};
    }
};

// Here only onChange is an action to flatten; it sits among optional strings, so keep it in fourth
// place, before the chips.
struct ChipInputBlockViewArguments {
    std::optional<QString> label;
    std::optional<QString> placeholder;
    std::optional<QString> source;
    std::optional<QString> onChange;
    std::vector<QString> chips;
    static ChipInputBlockViewArguments of(const bv::ChipInput& p)
    {
        return {p.label, p.placeholder, p.source, flattenedAction(p.onChange), p.chips};
    }
};

// sortDescending is copied even when sortField is absent, so test sortField before using the
// direction.
struct ListBlockViewArguments {
    QString source;
    QString display;
    QString itemTemplate;
    std::vector<QString> filters;
    std::optional<QString> sortField;
    bool sortDescending = false;
    bool preload = false;
    std::optional<QString> stream;
    std::optional<QString> onSelect;
    static ListBlockViewArguments of(const bv::List& p)
    {
        // The line break has no meaning: the nine values still follow the members in order, with
        // preload seventh and the flattened onSelect last.
        return {p.source,  p.display, p.itemTemplate, p.filters, p.sortField, p.sortDescending,
                p.preload, p.stream,  flattenedAction(p.onSelect)};
    }
};

// `mode` is plain text with no enum behind it, so an unknown word gets as far as the view.
struct RecipientPickerBlockViewArguments {
    QString source;
    QString mode;
    std::optional<QString> onSubmit;
    static RecipientPickerBlockViewArguments of(const bv::RecipientPicker& p)
    {
        return {p.source, p.mode, flattenedAction(p.onSubmit)};
    }
};

// An absent onResolve is kept apart from one written as empty text: the first is nullopt, the
// second holds an empty string.
struct QrBlockViewArguments {
    QString mode;
    std::optional<QString> onResolve;
    static QrBlockViewArguments of(const bv::Qr& p) { return {p.mode, flattenedAction(p.onResolve)}; }
};

} // namespace VornDocKit
