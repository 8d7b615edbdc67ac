/*
 * Builds what the shop shows: a pedal list merged from registered designs, built-in pedals and the
 * catalogue, then grouped by kind and filtered by a search text. Beside it stand fixed boards and
 * bundles, and one board per track role that has both a board name and an EQ shape. The fixed
 * lists and the role boards are made on first use and returned by reference, so they live as long
 * as the program. The last functions shorten a design's note and tell where a listed pedal comes
 * from.
 */
#include "RuruvavOzed/Shop/Shop.h"

#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <set>

namespace RuruvavOzed::Shop {
namespace {

// With no values passed the slot's map stays empty, which leaves the pedal's knobs at rest.
ShopBoard::Slot builtIn(SpacePedal pedal, ParameterValues values = {}) {
    return {ShopRef::builtIn(pedal), SpacePedals::name(pedal), std::move(values)};
}

// The pedals that follow a role's EQ: its dynamics, then its colour.
std::vector<SpacePedal> chainAfterEQ(const TrackRole& role) {
    using P = SpacePedal;
    // The order of each list is the order of the slots on the board. A role without a case gets an
    // empty chain, so its board, if it has one, holds just the EQ.
    switch (TrackRole::Value(role)) {
    case TrackRole::leadVocal: return {P::compressor, P::deesser, P::plate};
    case TrackRole::backingVocal: return {P::compressor, P::deesser};
    case TrackRole::kick: return {P::transient, P::compressor};
    case TrackRole::snare: return {P::transient, P::compressor};
    case TrackRole::hiHat: return {P::transient};
    case TrackRole::toms: return {P::gate, P::compressor};
    case TrackRole::overheads: return {P::compressor};
    case TrackRole::bass: return {P::compressor, P::tape};
    case TrackRole::acoustic: return {P::compressor};
    default: return {};
    }
}

std::string lineFor(const std::string& name) {
    return "The house's " + name + " board: its EQ first, then the dynamics and the colour.";
}

// The catalogue line of a design: its note up to and including the first full stop followed by a space.
std::string noteLead(const std::string& note) {
    // The space is part of the search so that a decimal point does not end the line: "Runs at 4.5
    // volts. Loud." gives "Runs at 4.5 volts." A note whose single full stop is its last character
    // comes back whole.
    const size_t stop = note.find(". ");
    return stop == std::string::npos ? note : note.substr(0, stop + 1);
}

ShopPedal designPedal(const PedalDesign& design) {
    std::string knobs;
    for (const PedalKnob knob : PedalKnobs::shown(design))
        knobs += (knobs.empty() ? "" : " \u00B7 ") + PedalKnobs::name(knob, design);
    // A design is either a drive or a fuzz here: any other kind, or none, counts as fuzz.
    const PedalKind kind = design.kind == std::optional<std::string>("drive") ? PedalKind::drive : PedalKind::fuzz;
    return {design.name, kind, noteLead(design.note), knobs, ProfilePedals::component(design.id), "fuzz-green",
            ShopPedal::Status::here};
}

ShopPedal builtInPedal(SpacePedal pedal) {
    QString shelf = QString::fromStdString(SpacePedals::shelf(pedal));
    // The shelf name lands in the middle of a sentence, hence the small first letter; the check
    // keeps an empty name from being indexed.
    if (!shelf.isEmpty()) shelf[0] = shelf[0].toLower();
    return {SpacePedals::name(pedal), SpacePedals::group(pedal),
            SpacePedals::kind(pedal) + " from the studio's " + shelf.toStdString() + " pedals.", SpacePedals::own(pedal),
            SpacePedals::component(pedal), SpacePedals::paint(pedal), ShopPedal::Status::here};
}

// The catalogue's pedals say their kind in their last word ("Kessyl Echo"); the first one is a fuzz.
PedalKind catalogueKind(const std::string& name) {
    const std::pair<const char*, PedalKind::Value> words[] = {
        {" Drive", PedalKind::drive},    {" Boost", PedalKind::drive},      {" Octave", PedalKind::fuzz},
        {" Echo", PedalKind::delay},     {" Spring", PedalKind::reverb},    {" Vibe", PedalKind::modulation},
        {" Squeeze", PedalKind::dynamics}, {" Wah", PedalKind::filter},     {" Sub", PedalKind::pitch},
    };
    // The leading space in each word demands a word break, so "Kessyl Echo" is a delay but
    // "Reecho" is not. The size test also refuses a name that is nothing but the ending.
    for (const auto& [word, kind] : words)
        if (name.size() > std::string_view(word).size() && name.ends_with(word)) return kind;
    return PedalKind::fuzz;
}

ShopBundle::Entry entry(SpacePedal pedal) { return {ShopRef::builtIn(pedal), SpacePedals::name(pedal)}; }

} // namespace

std::vector<ShopPedal> pedals(const std::vector<PedalDesign>& designs, const std::unordered_set<EffectComponent>& installed) {
    std::vector<ShopPedal> list;
    // A design whose component is not registered is left out, and its name then does not block a
    // catalogue pedal of the same name further down.
    for (const PedalDesign& design : designs)
        if (ProfilePedals::isRegistered(ProfilePedals::component(design.id))) list.push_back(designPedal(design));
    for (const SpacePedal pedal : SpacePedals::allCases()) list.push_back(builtInPedal(pedal));
    // Names gathered so far take precedence over the catalogue, so a pedal already listed as a
    // design or built-in does not appear a second time as a catalogue entry. The comparison is
    // exact, including case. Designs and built-ins are not compared with each other.
    std::set<std::string> listed;
    for (const ShopPedal& p : list) listed.insert(p.name);
    for (const CatalogPedal& p : PedalCatalog::pedals()) {
        if (listed.count(p.name)) continue;
        const bool here = PedalCatalog::status(p, installed) == PedalCatalog::Status::installed;
        list.push_back({p.name, catalogueKind(p.name), p.line, "", p.component, p.paint,
                        here ? ShopPedal::Status::here : ShopPedal::Status::coming});
        // Adding the name here makes the first of two catalogue entries with the same name win.
        listed.insert(p.name);
    }
    return list;
}

std::vector<Group> groups(const std::vector<ShopPedal>& pedals, const std::string& search) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Group> result;
    // The order of the groups is that of PedalKind::allCases, not that of the incoming pedals.
    for (const PedalKind kind : PedalKind::allCases()) {
        Group group{kind, {}};
        for (const ShopPedal& p : pedals)
            if (p.kind == kind && PedalShelf::matches(p.name + " " + p.line + " " + kind.title() + " " + p.own, search))
                group.pedals.push_back(p);
        // Pedals that are here come before those still to come, and within each part names sort
        // without regard to case. So "Zed" that is here stands before "Alpha" that is coming.
        // Names that compare equal keep their incoming order.
        std::stable_sort(group.pedals.begin(), group.pedals.end(), [&](const ShopPedal& a, const ShopPedal& b) {
            if (a.status != b.status) return a.status == ShopPedal::Status::here;
            return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
        });
        // A kind with no matching pedal gets no group, so a search that finds nothing returns an
        // empty list.
        if (!group.pedals.empty()) result.push_back(std::move(group));
    }
    return result;
}

// Made up from the built-in pedals until the shop's own boards come; knobs at their resting values
// unless a slot says otherwise (parameter addresses 0 to 3 are the face's four knobs).
const std::vector<ShopBoard>& boards() {
    using P = SpacePedal;
    // Slot order is the order of the pedals on the board. The tape slot of the first board sets
    // addresses 1 and 3 and leaves the others at rest.
    static const std::vector<ShopBoard> list{
        {"Desert Rock", "Rock", "A squeezed rhythm tone with a short tape slap and a wide room behind it.",
         {builtIn(P::compressor, {}), builtIn(P::tape, {{"1", 2.0f}, {"3", 2.5f}}), builtIn(P::reverb, {})}},
        {"Surf Spring", "Surf", "Drip and wobble: the spring tank up front, the tremolo after it.",
         {builtIn(P::spring, {}), builtIn(P::tremolo, {})}},
        {"Shoegaze", "Shoegaze", "A wall: chorus into flanger into a long, thin plate.",
         {builtIn(P::chorus, {}), builtIn(P::flanger, {}), builtIn(P::plate, {})}},
        {"Dub Echo", "Dub", "The filter follows the pick, the bucket-brigade echo repeats it into the canyon.",
         {builtIn(P::autowah, {}), builtIn(P::analog, {}), builtIn(P::reverb, {})}},
        {"Funk Rhythm", "Funk", "A tight compressor, an envelope filter and a touch of phase for the chops.",
         {builtIn(P::compressor, {}), builtIn(P::autowah, {}), builtIn(P::phaser, {})}},
        {"Blues Room", "Blues", "Even sustain, a gentle vibrato and a small spring.",
         {builtIn(P::compressor, {}), builtIn(P::vibrato, {}), builtIn(P::spring, {})}},
    };
    return list;
}

const std::vector<ShopBundle>& bundles() {
    using P = SpacePedal;
    // Entries carry a reference and a shown name but no knob values, unlike the slots of a board.
    static const std::vector<ShopBundle> list{
        {"Ambient Wash", "Shimmer, echo and a long plate for pads and swells.", {entry(P::chorus), entry(P::analog), entry(P::plate)}},
        {"Motion", "Four ways to make a chord move.", {entry(P::tremolo), entry(P::phaser), entry(P::vibe), entry(P::vibrato)}},
        {"Tidy Rhythm", "A gate for the hiss and a compressor for even strums.", {entry(P::gate), entry(P::compressor)}},
        {"Vocal Polish", "The voice's EQ, its compressor, the de-esser and a plate.",
         {{ShopRef::equaliser(), "EQ"}, entry(P::compressor), entry(P::deesser), entry(P::plate)}},
    };
    return list;
}

const std::vector<ShopBoard>& roleBoards() {
    static const std::vector<ShopBoard> boards = [] {
        std::vector<ShopBoard> out;
        for (TrackRole role : TrackRole::allCases()) {
            const auto name = role.boardName();
            const auto shape = EQShape::role(role);
            // A role needs both a name and an EQ shape; lacking either, it has no board and
            // roleBoard returns nothing for it.
            if (!name || !shape) continue;
            // The EQ goes in as the first slot with the role's own values, and the chain is
            // appended behind it at resting values. For hiHat that makes two slots: EQ, then
            // transient.
            ShopBoard board{*name, "Role", lineFor(*name), {{ShopRef::equaliser(), "EQ", shape->values()}}};
            for (SpacePedal pedal : chainAfterEQ(role)) board.slots_.push_back(builtIn(pedal));
            out.push_back(std::move(board));
        }
        return out;
    }();
    return boards;
}

std::optional<ShopBoard> roleBoard(TrackRole role) {
    const auto name = role.boardName();
    if (!name) return std::nullopt;
    // The match is by name, so roles sharing a board name would all get the first such board. The
    // caller receives a copy and may change it without touching the shared list.
    for (const ShopBoard& board : roleBoards())
        if (board.name == *name) return board;
    return std::nullopt;
}

std::string firstSentence(const std::string& note) {
    const auto trimmed = [](const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); };
    std::string text = trimmed(note);
    static const std::string working = "Working name.";
    // The marker is dropped only at the very start, and the second trim removes the space it
    // leaves. "Working name. A fat fuzz. Loud." becomes "A fat fuzz".
    if (text.rfind(working, 0) == 0) text = trimmed(text.substr(working.size()));
    // Unlike noteLead, this cuts at the first full stop whatever follows it, and leaves the stop
    // itself out.
    const size_t stop = text.find('.');
    return stop == std::string::npos ? text : text.substr(0, stop);
}

bool isOurs(const PedalDesign& design) {
    if (design.voices.empty()) return false;
    // A single voice that carries a fit marks a design as not ours. One voice without a fit, or
    // two or more voices of any sort, makes it ours.
    return !(design.voices.size() == 1 && design.voices.front().fit.has_value());
}

PedalOrigin origin(const ShopPedal& pedal) {
    // The catalogue is asked first, by name, so a catalogue pedal keeps that origin even when its
    // component is installed. The component decides only for names the catalogue does not hold.
    const auto& catalogue = PedalCatalog::pedals();
    if (std::any_of(catalogue.begin(), catalogue.end(), [&](const CatalogPedal& c) { return c.name == pedal.name; }))
        return PedalOrigin::catalog;
    // Must come before the lookups below, which dereference the component.
    if (!pedal.component) return PedalOrigin::catalog;
    if (SpacePedals::of(*pedal.component)) return PedalOrigin::builtIn;
    if (const auto design = ProfilePedals::design(*pedal.component)) return isOurs(*design) ? PedalOrigin::builtIn : PedalOrigin::reference;
    return PedalOrigin::catalog;
}

} // namespace RuruvavOzed::Shop
