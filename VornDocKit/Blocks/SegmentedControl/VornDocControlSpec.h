#pragma once
// A toolbar item read as a choice control: its label, icon, action, options, selected value and disabled
// flag. The options come from one line of text, comma-separated value=label entries with a leading "!"
// for a disabled one; `encodeOptions` writes a list back in a form `parseOptions` reads with the same
// count, order and flags.
#include <QString>

#include <optional>
#include <vector>

namespace VorndocRender {
struct NativeToolbarItem;
}

namespace VornDocKit {

struct VornDropdownOption;
struct VornSegment;

struct VornDocControlOption {
    QString value;
    QString label;
    bool disabled = false;
    friend bool operator==(const VornDocControlOption&, const VornDocControlOption&) = default;
};

struct VornDocControlSpec {
    std::optional<QString> label;
    std::optional<QString> icon;
    // The item's action as written, untrimmed.
    std::optional<QString> action;
    std::vector<VornDocControlOption> options;
    std::optional<QString> selected;
    bool disabled = false;
    friend bool operator==(const VornDocControlSpec&, const VornDocControlSpec&) = default;

    // Label, icon, the action's text, the parsed options, the value as the selection and the disabled
    // flag; kind, style and colour are not read.
    static VornDocControlSpec fromToolbarItem(const VorndocRender::NativeToolbarItem& item);

    // Pieces split at commas and trimmed of spaces and tabs, blanks dropped; a first "!" disables; the
    // first "=" splits value from label (no trimming around it); an empty label is the value. Never fails.
    static std::vector<VornDocControlOption> parseOptions(const std::optional<QString>& text);
    // Commas and "=" in values and labels become spaces, both are trimmed, and a value sheds its leading
    // "!"s (which would read back as a disabled flag); "!" marks a disabled option.
    static QString encodeOptions(const std::vector<VornDocControlOption>& options);

    // The label of the first option whose value is exactly `selected`.
    std::optional<QString> selectedLabel() const;
    std::vector<VornSegment> segments() const;
    std::vector<VornDropdownOption> dropdownOptions() const;
};

} // namespace VornDocKit
