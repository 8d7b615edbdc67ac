/*
 * Decides which shelf a pedal belongs on and builds the shelves of the picker. groups first
 * filters by the search text, which includes the shelf title and so depends on kind, then either
 * splits the matches into one group per kind or returns them as a single ordered group. Empty
 * groups are left out, so a search without matches gives an empty list.
 */
#include "RuruvavOzed/Boards/PedalShelf.h"

#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"

#include <QCollator>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace RuruvavOzed {

namespace PedalSorts {
const std::vector<PedalSort>& allCases() {
    static const std::vector<PedalSort> list{PedalSort::kind, PedalSort::name, PedalSort::newest};
    return list;
}
std::string id(PedalSort sort) {
    switch (sort) {
    case PedalSort::kind: return "kind";
    case PedalSort::name: return "name";
    case PedalSort::newest: return "newest";
    }
    return "";
}
std::string title(PedalSort sort) {
    switch (sort) {
    case PedalSort::kind: return "By kind";
    case PedalSort::name: return "By name";
    case PedalSort::newest: return "Newest first";
    }
    return "";
}
} // namespace PedalSorts

namespace SpacePedals {
PedalKind group(SpacePedal pedal) {
    // Indexed by the integer value of the SpacePedal, so the entries must follow that enum's
    // order. Too many entries do not compile, but a missing one does: the tail is then filled with
    // value 0, which is fuzz.
    static const PedalKind::Value table[count] = {
        PedalKind::delay,      PedalKind::modulation, PedalKind::reverb,   PedalKind::modulation, PedalKind::modulation,
        PedalKind::modulation, PedalKind::modulation, PedalKind::reverb,   PedalKind::dynamics,   PedalKind::filter,
        PedalKind::delay,      PedalKind::reverb,     PedalKind::modulation, PedalKind::dynamics, PedalKind::pitch,
        PedalKind::dynamics,   PedalKind::dynamics};
    return table[int(pedal)];
}
} // namespace SpacePedals

namespace PedalShelf {

// A kind set on the pedal itself wins over anything derived. The rest goes from the component to
// the captured family, and ends at other.
PedalKind kind(const Pedal& pedal) {
    if (pedal.kind) return *pedal.kind;
    if (const auto space = SpacePedals::of(pedal.component)) return SpacePedals::group(*space);
    if (const auto design = ProfilePedals::design(pedal.component))
        return design->kind == std::optional<std::string>("drive") ? PedalKind::drive : PedalKind::fuzz;
    if (pedal.component == EffectComponent::eq) return PedalKind::filter;
    if (pedal.component == PedalCatalog::kessyl()) return PedalKind::fuzz;
    if (pedal.capture) {
        const std::string& family = pedal.capture->family;
        if (family == "fuzz" || family == "octave") return PedalKind::fuzz;
        if (family == "drive" || family == "boost") return PedalKind::drive;
    }
    return PedalKind::other;
}

bool matches(const std::string& text, const std::string& search) {
    const QStringList words = QString::fromStdString(search).toLower().split(' ', Qt::SkipEmptyParts);
    const QString lowered = QString::fromStdString(text).toLower();
    return std::all_of(words.begin(), words.end(), [&](const QString& w) { return lowered.contains(w); });
}

std::vector<Group> groups(const std::vector<Pedal>& pedals, const std::string& search, PedalSort sort) {
    std::vector<Pedal> matching;
    // Words may match in any order and inside longer words: "rev pla" finds a pedal named "Plate"
    // on the Reverb shelf.
    for (const Pedal& p : pedals)
        if (matches(p.name + " " + p.componentName + " " + kind(p).title(), search)) matching.push_back(p);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&](std::vector<Pedal>& list) {
        // Stable, so names the collator holds equal, such as "Muff" and "muff", stay in registry
        // order.
        std::stable_sort(list.begin(), list.end(), [&](const Pedal& a, const Pedal& b) {
            return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
        });
    };
    std::vector<Group> result;
    switch (sort) {
    case PedalSort::kind:
        // Shelves come out in allCases order. kind gives one value per pedal, so a pedal lands on
        // one shelf only.
        for (PedalKind k : PedalKind::allCases()) {
            Group g{k, {}};
            for (const Pedal& p : matching)
                if (kind(p) == k) g.pedals.push_back(p);
            byName(g.pedals);
            if (!g.pedals.empty()) result.push_back(std::move(g));
        }
        break;
    case PedalSort::name:
        byName(matching);
        if (!matching.empty()) result.push_back({std::nullopt, std::move(matching)});
        break;
    case PedalSort::newest:
        // No dates are compared: the order is the registry's turned round, so A, B, C becomes C,
        // B, A.
        std::reverse(matching.begin(), matching.end());
        if (!matching.empty()) result.push_back({std::nullopt, std::move(matching)});
        break;
    }
    return result;
}

} // namespace PedalShelf
} // namespace RuruvavOzed
