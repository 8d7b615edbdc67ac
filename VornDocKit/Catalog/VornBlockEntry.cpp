/*
 * Turns the gallery's records into words, chip texts, hashes and search answers, and gives a page
 * its first knob values. Words go both ways through one table: reading a word back walks the list
 * of cases and compares it with what rawValue writes, so a case missing from its list could be
 * written but not read. The hashes draw on fields that equality also compares, so equal records
 * hash alike. The build counter is the one piece of state here that changes after its first use.
 */
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QHashFunctions>

#include <atomic>

namespace VornDocKit {

QString rawValue(VornComponentKind kind)
{
    return kind == VornComponentKind::block ? QStringLiteral("block") : QStringLiteral("profile");
}

std::optional<VornComponentKind> componentKindFromRaw(QStringView raw)
{
    // The comparison is exact and case-sensitive: "block" gives a kind, while "Block" and the
    // empty text give none.
    for (const VornComponentKind kind : allComponentKinds())
        if (raw == rawValue(kind)) return kind;
    return std::nullopt;
}

const QList<VornComponentKind>& allComponentKinds()
{
    static const QList<VornComponentKind> kinds{VornComponentKind::block, VornComponentKind::profile};
    return kinds;
}

QString rawValue(VornBlockTier tier)
{
    switch (tier) {
    case VornBlockTier::content: return QStringLiteral("content");
    case VornBlockTier::site: return QStringLiteral("site");
    case VornBlockTier::chrome: return QStringLiteral("chrome");
    }
    // Reached only by a value outside the declared cases. With no default label in the switch, a
    // compiler can warn when a new tier has no word.
    return {};
}

QString title(VornBlockTier tier)
{
    switch (tier) {
    case VornBlockTier::content: return QStringLiteral("Content");
    case VornBlockTier::site: return QStringLiteral("Site");
    case VornBlockTier::chrome: return QStringLiteral("Chrome");
    }
    return {};
}

std::optional<VornBlockTier> blockTierFromRaw(QStringView raw)
{
    for (const VornBlockTier tier : allBlockTiers())
        if (raw == rawValue(tier)) return tier;
    return std::nullopt;
}

const QList<VornBlockTier>& allBlockTiers()
{
    static const QList<VornBlockTier> tiers{VornBlockTier::content, VornBlockTier::site, VornBlockTier::chrome};
    return tiers;
}

namespace {
// Atomic because entries may be built on several threads at once. Relaxed order is enough: the
// number guards no other data.
std::atomic<int> entryBuilds{0};
} // namespace

VornBlockEntryBuilds::VornBlockEntryBuilds() noexcept { entryBuilds.fetch_add(1, std::memory_order_relaxed); }

int VornBlockEntryBuilds::total() noexcept { return entryBuilds.load(std::memory_order_relaxed); }

size_t qHash(const VornBlockState::Value& value, size_t seed) { return qHashMulti(seed, value.name, value.value); }

// An attribute named "type" reads "spec · type=". An app-only chip shows the target and leaves the
// reason out.
QString VornBlockProp::Provenance::chip() const
{
    switch (case_) {
    case Case::attribute: return QStringLiteral("spec · ") + payload_ + u'=';
    case Case::itemField: return QStringLiteral("spec item · ") + payload_ + u'=';
    case Case::body: return QStringLiteral("body · ") + payload_;
    case Case::appOnly: return QStringLiteral("app-only → ") + target_;
    case Case::wiring: return QStringLiteral("wiring");
    }
    return {};
}

size_t qHash(const VornBlockProp::Provenance& provenance, size_t seed)
{
    // The case goes in first, so an attribute and an item field of one name start from different
    // seeds. Wiring carries no text and stops there.
    seed = qHashMulti(seed, static_cast<int>(provenance.kind()));
    switch (provenance.kind()) {
    case VornBlockProp::Provenance::Case::wiring: return seed;
    case VornBlockProp::Provenance::Case::appOnly: return qHashMulti(seed, provenance.payload(), provenance.target());
    default: return qHashMulti(seed, provenance.payload());
    }
}

size_t qHash(const VornBlockProp& prop, size_t seed)
{
    return qHashMulti(seed, prop.name, prop.type, prop.provenance, prop.note);
}

size_t qHash(const VornBlockMetric& metric, size_t seed) { return qHashMulti(seed, metric.name, metric.value, metric.unit); }

size_t qHash(const VornBlockKnob& knob, size_t seed)
{
    seed = qHashMulti(seed, knob.name, static_cast<int>(knob.kind.kind));
    if (knob.isToggle()) return qHashMulti(seed, knob.kind.on);
    // The number of options is hashed ahead of them, which marks where the list ends and the
    // default choice begins.
    seed = qHashMulti(seed, knob.kind.options.size());
    for (const QString& option : knob.kind.options) seed = qHashMulti(seed, option);
    return qHashMulti(seed, knob.kind.defaultChoice);
}

VornBlockKnobValues VornBlockKnobValues::defaults(const QList<VornBlockKnob>& knobs)
{
    // Inserting replaces an earlier value of the same name. A toggle and a pick sharing a name
    // both survive, since they live in separate maps.
    VornBlockKnobValues values;
    for (const VornBlockKnob& knob : knobs) {
        if (knob.isToggle())
            values.toggles.insert(knob.name, knob.kind.on);
        else
            values.picks.insert(knob.name, knob.kind.defaultChoice);
    }
    return values;
}

QString VornBlockEntry::kindLabel() const
{
    return (kind == VornComponentKind::block ? QStringLiteral("::") : QStringLiteral("type: ")) + block;
}

bool VornBlockEntry::matches(QStringView query) const
{
    // QString::trimmed drops the Unicode white space and line breaks; toLower is locale-independent.
    const QString needle = query.toString().trimmed().toLower();
    if (needle.isEmpty()) return true;
    const auto has = [&needle](const QString& text) { return text.toLower().contains(needle); };
    // The "::" form is tried for profiles too, so "::spread" finds the profile "spreadsheet"
    // although its own label is "type: spreadsheet". A query of "block" finds every entry whose
    // folder starts with "Blocks/".
    if (has(component) || has(block) || has(kindLabel()) || has(QStringLiteral("::") + block) || has(folder)) return true;
    for (const VornBlockProp& prop : props)
        if (has(prop.name)) return true;
    return false;
}

} // namespace VornDocKit
