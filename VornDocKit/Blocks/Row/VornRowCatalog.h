#pragma once
// The universal row's page in the component gallery: its entry, eight examples, ten named states (the
// row's documented looks), fifteen parameters with where each comes from, thirty-five metrics and eight
// knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct RowKnobProps {
    QString leadingName;
    QString title;
    std::optional<QString> subtitle;
    bool isOpen = false;
    bool isDisabled = false;
    bool isDone = false;
    bool isAction = false;
    bool isUnread = false;
    VornRowStyle::Variant variant = VornRowStyle::Variant::standard;

    // "avatar", "group", "spinner" and "none" are those leadings; any other word is the glyph "folder".
    VornRowLeading leading() const;
    // The leading as host code; meaningless for "none", which prints no leading argument.
    QString leadingCode() const;

    friend bool operator==(const RowKnobProps&, const RowKnobProps&) = default;
};

const VornBlockEntry& row();

inline constexpr double rowExampleWidth = 320;
// The two letters the avatar samples show.
inline const QString rowSampleInitials = QStringLiteral("AL");

// The trailing chevron of the avatar example: "chevron.right" at 11 points, semibold, tertiary.
std::function<QWidget*(QWidget*)> rowChevronTrailing();

const QList<VornBlockExample>& rowExamples();
const QList<VornBlockState>& rowStates();
QList<VornBlockState::Value> rowStateValues(const VornRowStyle& style);
// "regular", "medium", "semibold", "bold", else the weight's number.
QString weightName(QFont::Weight weight);
const QList<VornBlockProp>& rowProps();
const QList<VornBlockMetric>& rowMetrics();
const VornBlockKnobs& rowKnobs();
RowKnobProps rowKnobProps(const VornBlockKnobValues& values);
QString rowKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
