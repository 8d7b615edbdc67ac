#pragma once
// The pedal screens' kind filter and its chips: the set of switched-off pedal kinds, kept as text
// ("delay,fuzz"), and a row of chips that show every kind ("All") or switch one on and off.
#include "RuruvavOzed/Boards/PedalKind.h"

#include <QString>
#include <QWidget>

#include <set>
#include <vector>

namespace OxbaneStudio {

class ToggleChip;

struct KindFilter {
    std::set<RuruvavOzed::PedalKind> off;

    // Raw kind names separated by ","; pieces that name no kind are ignored.
    static KindFilter fromStored(const QString& text);
    // The raw names of the switched-off kinds, sorted, joined by ",".
    QString stored() const;
    bool isOn(RuruvavOzed::PedalKind kind) const { return !off.count(kind); }
    bool operator==(const KindFilter&) const = default;
};

class KindFilterChips : public QWidget {
    Q_OBJECT
public:
    explicit KindFilterChips(QWidget* parent = nullptr);
    // "All", then one chip per kind; a kind's chip is lit while it is shown and some other is not.
    void show(const KindFilter& filter, const std::vector<RuruvavOzed::PedalKind>& kinds);
    ToggleChip* chip(RuruvavOzed::PedalKind kind) const;
    ToggleChip* allChip() const { return all_; }

signals:
    void edited(const KindFilter& filter);

private:
    KindFilter filter_;
    std::vector<RuruvavOzed::PedalKind> kinds_;
    ToggleChip* all_;
    std::vector<ToggleChip*> chips_;
};

}  // namespace OxbaneStudio
