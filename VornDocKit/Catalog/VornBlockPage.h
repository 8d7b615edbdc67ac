#pragma once
// The gallery page of one component: its head (type name, markup label, tier, where its sources live,
// summary), live examples with the host code that builds each, a knob panel that redraws the component
// and reprints its call as the knobs turn, named states beside the values its style resolved, the usage
// sample as host code or as editable markup over its live render, the documented parameters with where
// each comes from, and the layout metrics. Every part is named under "block.page.<block>". The page
// keeps two pieces of view state (the usage tab and the knob values) and stores or sends nothing.
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QScrollArea>

#include <optional>

class QVBoxLayout;

namespace VornDocKit {

class VornBlockPage : public QScrollArea {
    Q_OBJECT
public:
    // `code` names the language of the host-code samples.
    enum class UsageTab { code, vornDoc };
    static QString rawValue(UsageTab tab);
    static std::optional<UsageTab> usageTabFromRaw(QStringView raw);
    static const QList<UsageTab>& allUsageTabs();

    VornBlockPage(VornBlockEntry entry, UsageTab usage, QWidget* parent = nullptr);

    // "block.page." followed by the entry's markup name.
    QString identifierPrefix() const;
    const VornBlockEntry& entry() const { return entry_; }
    UsageTab usage() const { return usage_; }
    void setUsage(UsageTab usage);
    const VornBlockKnobValues& knobValues() const { return knobValues_; }
    void setKnobValues(VornBlockKnobValues values);

    // A whole number in plain digits ("16", "-3"; negative zero "0"); any other number as the shortest
    // decimal text that reads back the same, plainly from 0.0001 up ("0.08", "0.3333333333333333") and
    // with an exponent below ("1e-05", "2.5e-05"); NaN "nan". Outside the 64-bit integers, where a double
    // holds only whole numbers: "inf", "-inf", or the shortest digits with an exponent ("1e+19").
    static QString format(double value);

private:
    QWidget* head();
    QWidget* section(const QString& title, const QString& id, QWidget* content);
    QWidget* examples();
    QWidget* code(const QString& text, const QString& id);
    QWidget* knobsSection(const VornBlockKnobs& knobs);
    QWidget* knobControl(const VornBlockKnob& knob);
    QWidget* states();
    QWidget* usageSection();
    QWidget* props();
    QWidget* metrics();
    // A live view at the first example's width, or its own.
    QWidget* panel(QWidget* view, std::optional<double> width, const QString& id = {});
    std::optional<double> firstExampleWidth() const;
    void showUsage();
    void showKnobs();

    VornBlockEntry entry_;
    UsageTab usage_;
    VornBlockKnobValues knobValues_;
    QWidget* usageContent_ = nullptr;
    QVBoxLayout* usageLayout_ = nullptr;
    QWidget* knobView_ = nullptr;
    QVBoxLayout* knobViewLayout_ = nullptr;
    QWidget* knobCode_ = nullptr;
    QList<QWidget*> knobControls_;
};

} // namespace VornDocKit
