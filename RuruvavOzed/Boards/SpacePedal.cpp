/*
 * Keeps the fixed data of the studio's pedals in one table indexed by the enum's integer value,
 * and makes their units known to a unit registry. The small lookups each read one row, while the
 * resting knob values come from the kernel. component turns a row's code into a unit identity and
 * of searches back from an identity to the pedal, which is how a unit made by a registry learns
 * which pedal it plays. registerInto serves any registry, and registerAll wraps it for the shared
 * one.
 */
#include "RuruvavOzed/Boards/SpacePedal.h"

#include "PedalKit/Look/PedalTypes.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/SpacePedalUnit.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <QString>

#include <mutex>

namespace RuruvavOzed::SpacePedals {
namespace {

// One pedal's fixed data. The table fills it by position, so a new field needs its value at the
// same place in each row.
struct Row {
    const char* name;
    const char* code;
    const char* paint;
    const char* shelf;
    // In seconds: 12 for the rows with a Repeats, Decay or Dwell knob, 0.1 for the others.
    double tail;
    // In the kernel's parameter order: the name at index k labels the parameter that sk_set and
    // sk_default know as k.
    std::array<std::string, 4> knobs;
    const char* own;
};

const char* const timeAndSpace = "Time and space";
const char* const dynamics = "Dynamics and filter";

// The rows must stand in the order of the enum, since row() indexes by its value:
// SpacePedal::reverb is 2 and so finds Canyon. A row out of place would give a pedal another one's
// name and code while its kernel kind still followed the enum. A row too few would still compile
// and leave null strings at the end.
const std::array<Row, count>& rows() {
    static const std::array<Row, count> table{{
        {"Dust", "Stap", "cream", timeAndSpace, 12, {"Time", "Repeats", "Wobble", "Mix"}, "Wobble: the tape's own wow, and a time that is wound to, not jumped to."},
        {"Mirage", "Scho", "blue", timeAndSpace, 0.1, {"Rate", "Depth", "Tone", "Mix"}, "Three voices that wander on their own, so the shimmer never cycles."},
        {"Canyon", "Srev", "orange", timeAndSpace, 12, {"Decay", "Tone", "Drift", "Mix"}, "Drift: two of the room's lines breathe, like heat over a road."},
        {"Heat Wave", "Stre", "red", timeAndSpace, 0.1, {"Rate", "Depth", "Shape", "Sway"}, "Sway: the lows and the highs move out of step with each other."},
        {"Dune", "Spha", "purple", timeAndSpace, 0.1, {"Rate", "Depth", "Feedback", "Mix"}, "Six stages, the two sides a quarter turn apart."},
        {"Jetstream", "Sfla", "silver", timeAndSpace, 0.1, {"Rate", "Depth", "Feedback", "Mix"}, "A sweep that is even in pitch, not in time."},
        {"Tumbleweed", "Svib", "cream", timeAndSpace, 0.1, {"Rate", "Depth", "Rise", "Tone"}, "Rise: the waver is held back at the start of each note."},
        {"Arroyo", "Sspr", "orange", timeAndSpace, 12, {"Dwell", "Tone", "Drip", "Mix"}, "Drip: how much of the tank's wet chirp comes back."},
        {"Mesa Squeeze", "Scmp", "black", dynamics, 0.1, {"Sustain", "Attack", "Blend", "Level"}, "Blend: the untouched pick attack beside the squeezed note."},
        {"Coyote", "Swah", "purple", dynamics, 0.1, {"Sensitivity", "Range", "Peak", "Mix"}, "The pick opens it: the harder the stroke, the higher it goes."},
        {"Switchback", "Sbbd", "black", timeAndSpace, 12, {"Time", "Repeats", "Grain", "Mix"}, "Grain: how few buckets the row has. Every repeat is coarser than the last."},
        {"Salt Flat", "Spla", "silver", timeAndSpace, 12, {"Decay", "Tone", "Thin", "Mix"}, "Thin: the lows are kept out of the plate, so a fuzz under it stays clear."},
        {"Dust Devil", "Svbe", "red", timeAndSpace, 0.1, {"Rate", "Depth", "Lean", "Mix"}, "Lean: the lamp lights faster than it cools, and the throb is lopsided."},
        {"Still Air", "Sgat", "cream", dynamics, 0.1, {"Threshold", "Release", "Depth", "Fade"}, "Fade: the hiss goes first and the note's tail is not chopped."},
        {"Bedrock", "Ssub", "blue", dynamics, 0.1, {"Sub", "Tone", "Growl", "Dry"}, "Growl: the divider's own square edge. One note at a time."},
        {"Dry Wash", "Sdes", "cream", dynamics, 0.1, {"Tune", "Amount", "Width", "Listen"}, "Only the band comes out: the voice under the ess is untouched. Listen plays what is being taken out."},
        {"Thunderhead", "Stra", "black", dynamics, 0.1, {"Attack", "Sustain", "Speed", "Level"}, "Two ears, one fast and one slow: where they disagree is the hit. The middle of every knob is nothing."},
    }};
    return table;
}

// No range check here: the value must be one of the enum's own. An integer from elsewhere should
// come through fromRaw first.
const Row& row(SpacePedal p) { return rows()[size_t(p)]; }

} // namespace

// Built once by counting from 0, which works because the enum's values run without gaps; count has
// to grow with the enum.
const std::array<SpacePedal, count>& allCases() {
    static const std::array<SpacePedal, count> list = [] {
        std::array<SpacePedal, count> l{};
        for (int i = 0; i < count; ++i) l[size_t(i)] = SpacePedal(i);
        return l;
    }();
    return list;
}

// With a count of 17, 16 gives the last pedal, while 17 and -1 give none.
std::optional<SpacePedal> fromRaw(int raw) {
    if (raw < 0 || raw >= count) return std::nullopt;
    return SpacePedal(raw);
}

std::string name(SpacePedal p) { return row(p).name; }
std::string code(SpacePedal p) { return row(p).code; }
std::string paint(SpacePedal p) { return row(p).paint; }
std::string shelf(SpacePedal p) { return row(p).shelf; }
double tailTime(SpacePedal p) { return row(p).tail; }
const std::array<std::string, 4>& knobs(SpacePedal p) { return row(p).knobs; }
std::string own(SpacePedal p) { return row(p).own; }
// Asks the kernel library without needing a kernel instance. The enum's value doubles as the
// kernel's kind number, so the two numberings must agree.
float rest(SpacePedal p, int knob) { return sk_default(uint32_t(p), uint32_t(knob)); }

// The look is found by the display name, so renaming a pedal in the table can also change its
// kind.
std::string kind(SpacePedal p) {
    const auto word = PedalKit::PedalTypes::of(QString::fromStdString(name(p)));
    return word ? word->toStdString() : "Effect";
}

// The code is the pedal's identity towards registries: once it changes, of no longer recognises a
// component that carries the old one.
EffectComponent component(SpacePedal p) {
    return {EffectComponent::code("aufx"), EffectComponent::code(row(p).code), EffectComponent::code("Oxbn")};
}

// Rebuilds each pedal's component and takes the first that matches, so two rows with the same code
// would make the later one unreachable.
std::optional<SpacePedal> of(const EffectComponent& c) {
    for (SpacePedal p : allCases())
        if (component(p) == c) return p;
    return std::nullopt;
}

void registerInto(Platform::Units::UnitRegistry& registry) {
    for (SpacePedal p : allCases()) {
        const EffectComponent c = component(p);
        // The factory captures no pedal: the unit works it out from the description it is handed,
        // so the identity registered here must be one that of can find.
        registry.registerComponent({c.type, c.subType, c.manufacturer}, "Oxbane: " + name(p),
                                   [](const Platform::Units::ComponentDescription& d) {
                                       return std::unique_ptr<Platform::Units::EffectUnit>(new SpacePedalUnit(d));
                                   });
    }
}

void registerAll() {
    // Guards the shared registry alone; registerInto called twice on one registry registers twice.
    // Threads arriving together wait for the first to finish, and if it throws, the next call
    // tries again.
    static std::once_flag once;
    std::call_once(once, [] { registerInto(Platform::Units::UnitRegistry::shared()); });
}

} // namespace RuruvavOzed::SpacePedals
